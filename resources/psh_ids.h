#pragma once
// Controls of the parallel-blocks window (dialog 810). Shared by psh.rc and
// the portable module calculators/parallel_blocks.h, which names the fields
// whose texts it builds by these numbers.
#define IDD_PSH 810

// Input fields and their labels.
#define IDC_PSH_WORKPIECE_DEPTH 46407
#define IDC_PSH_WORKPIECE_DEPTH_LABEL 46406
#define IDC_PSH_WORKPIECE_HEIGHT 46409
#define IDC_PSH_WORKPIECE_HEIGHT_LABEL 46408
#define IDC_PSH_JAW_HEIGHT 46411
#define IDC_PSH_JAW_HEIGHT_LABEL 46410
#define IDC_PSH_SIDE_DEPTH 46413
#define IDC_PSH_SIDE_DEPTH_LABEL 46412
#define IDC_PSH_OVERHANG 46419
#define IDC_PSH_OVERHANG_LABEL 46418

// Read-only result fields and their labels.
#define IDC_PSH_RECOMMENDED 46415
#define IDC_PSH_RECOMMENDED_LABEL 46414
#define IDC_PSH_REQUIRED 46431
#define IDC_PSH_REQUIRED_LABEL 46430
#define IDC_PSH_HEIGHT_ABOVE 46423
#define IDC_PSH_HEIGHT_ABOVE_LABEL 46422
#define IDC_PSH_DEPTH_BELOW 46421
#define IDC_PSH_DEPTH_BELOW_LABEL 46420
#define IDC_PSH_PERCENT 46427
#define IDC_PSH_PERCENT_LABEL 46426
#define IDC_PSH_CLEARANCE 46425
#define IDC_PSH_CLEARANCE_LABEL 46424

// The available parallels of the window's machine.
#define IDC_PSH_LIST 54512

// Buttons; "Menü" carries the window code.
#define IDC_PSH_DETERMINE 46417
#define IDC_PSH_UPDATE 46416
#define IDC_PSH_REPORT 46428
#define IDC_PSH_AUTO_OPEN 46429
#define IDC_PSH_EXIT 46432
#define IDC_PSH_MENU 131

// Frame of the schematic view: an invisible static whose rectangle the window
// passes to BuildParallelBlocksView and paints into.
#define IDC_PSH_VIEW 46433
