#pragma once
// Controls of the flange window (dialog 830). Shared by fla.rc and the flange
// module (design/flange.h), which names every field, label and button by these
// macros only.
#define IDD_FLA 830

// Flange type.
#define IDC_FLA_TYPE 46530
#define IDC_FLA_TYPE_LABEL 46537

// Hole circles: circle A (inner) and circle B (outer) have their fields at the
// same place; only the set of the shown circle is visible. The labels are
// shared, except those of the angle offsets.
#define IDC_FLA_GROUP_CIRCLE 46533
#define IDC_FLA_SHOW_A 46531
#define IDC_FLA_SHOW_B 46532
#define IDC_FLA_COUNT_A 46507
#define IDC_FLA_COUNT_B 46517
#define IDC_FLA_COUNT_LABEL 46508
#define IDC_FLA_PITCH_CIRCLE_A 46515
#define IDC_FLA_PITCH_CIRCLE_B 46525
#define IDC_FLA_PITCH_CIRCLE_LABEL 46516
#define IDC_FLA_HOLE_A 46509
#define IDC_FLA_HOLE_B 46519
#define IDC_FLA_HOLE_LABEL 46510
#define IDC_FLA_PITCH_A 46552
#define IDC_FLA_PITCH_B 46554
#define IDC_FLA_PITCH_LABEL 46553
#define IDC_FLA_ANGLE_A 46558
#define IDC_FLA_ANGLE_B 46560
#define IDC_FLA_ANGLE_LABEL 46559
#define IDC_FLA_OFFSET_A 46513
#define IDC_FLA_OFFSET_B 46523
#define IDC_FLA_OFFSET_A_LABEL 46514
#define IDC_FLA_OFFSET_B_LABEL 46524
#define IDC_FLA_COUNTERBORE_A 46511
#define IDC_FLA_COUNTERBORE_B 46521
#define IDC_FLA_COUNTERBORE_LABEL 46512
#define IDC_FLA_AUTO_A 46555
#define IDC_FLA_AUTO_B 46556
// "Erm." beside the pitch-circle diameter: the diameter from count and pitch.
#define IDC_FLA_PITCH_CIRCLE_FROM_PITCH 46568
// "Erm." beside the pitch: the pitch calculation of the calculations plug-in.
#define IDC_FLA_PITCH_FROM_CALCULATIONS 46562

// Flange.
#define IDC_FLA_GROUP_FLANGE 46536
#define IDC_FLA_OUTER 46534
#define IDC_FLA_OUTER_LABEL 46535
#define IDC_FLA_INNER 46538
#define IDC_FLA_INNER_LABEL 46539
#define IDC_FLA_COLLAR 46540
#define IDC_FLA_COLLAR_LABEL 46557
#define IDC_FLA_ORIGIN_X 46548
#define IDC_FLA_ORIGIN_X_LABEL 46549
#define IDC_FLA_ORIGIN_Y 46550
#define IDC_FLA_ORIGIN_Y_LABEL 46551

// Origin choice: radio buttons placed on the sketch.
#define IDC_FLA_ORIGIN_CENTRE 46541
#define IDC_FLA_ORIGIN_USER 46542
#define IDC_FLA_ORIGIN_TOP_LEFT 46543
#define IDC_FLA_ORIGIN_TOP_RIGHT 46544
#define IDC_FLA_ORIGIN_BOTTOM_LEFT 46545
#define IDC_FLA_ORIGIN_BOTTOM_RIGHT 46546

// Buttons; "Menü" carries the window code.
#define IDC_FLA_CALCULATE 46526
#define IDC_FLA_REPORT 46527
#define IDC_FLA_DXF 46528
#define IDC_FLA_AUTO_OPEN 46529
#define IDC_FLA_COPY_NC 46563
#define IDC_FLA_PREVIEW 46564
#define IDC_FLA_ZOOM_IN 46565
#define IDC_FLA_ZOOM_OUT 46566
#define IDC_FLA_ZOOM_RESET 46567
// The preview: a child window the window makes itself (not in the template).
#define IDC_FLA_PREVIEW_AREA 46569
#define IDC_FLA_EXIT 46561
#define IDC_FLA_MENU 126

// PNG sketches of the flange types.
#define IDB_FLA_ROUND_ONE 903
#define IDB_FLA_ROUND_TWO 904
#define IDB_FLA_SQUARE_ONE 905
#define IDB_FLA_SQUARE_TWO 906
#define IDB_FLA_SECTOR 918
