#pragma once
// Controls of the drilling-depth window (dialog 790). Shared by btb.rc and the
// portable module design/drilling_depths; the only place these numbers are
// written.
#define IDD_BTB 790

// Modes.
#define IDC_BTB_MODE_DRILLING 46300
#define IDC_BTB_MODE_REAMING 46301
#define IDC_BTB_MODE_THREAD 46302

// Hole or reamer diameter; in the thread mode the thread box takes its place.
#define IDC_BTB_DIAMETER 46307
#define IDC_BTB_DIAMETER_LABEL 46308
#define IDC_BTB_THREAD 46342
#define IDC_BTB_THREAD_LABEL 46303
#define IDC_BTB_DEPTH 46309
#define IDC_BTB_DEPTH_LABEL 46310
#define IDC_BTB_POINT_ANGLE 46331
#define IDC_BTB_POINT_ANGLE_LABEL 46332
// Reamer chamfer height, or tap lead-in in the thread mode.
#define IDC_BTB_CHAMFER 46333
#define IDC_BTB_CHAMFER_LABEL 46337
#define IDC_BTB_LEAD_IN_LENGTH 46353
#define IDC_BTB_LEAD_IN_PITCHES 46354

// Reaming choices: a box and a free value for "*Custom" each.
#define IDC_BTB_UNDERSIZE 46312
#define IDC_BTB_UNDERSIZE_LABEL 46313
#define IDC_BTB_UNDERSIZE_FREE 46314
#define IDC_BTB_DRILL 46315
#define IDC_BTB_DRILL_LABEL 46316
#define IDC_BTB_DRILL_FREE 46317
// Core hole of the chosen thread, beside the pre-drill label.
#define IDC_BTB_CORE_HOLE 46343

// Rounding: check box and step.
#define IDC_BTB_ROUND_DRILLING 46323
#define IDC_BTB_DRILLING_STEP 46322
#define IDC_BTB_ROUND_REAMING 46320
#define IDC_BTB_REAMING_STEP 46319

#define IDC_BTB_SAFETY 46338
#define IDC_BTB_SAFETY_LABEL 46339
#define IDC_BTB_APPROACH 46350
#define IDC_BTB_APPROACH_LABEL 46351
#define IDC_BTB_WORKPIECE_HEIGHT 46347
#define IDC_BTB_WORKPIECE_HEIGHT_LABEL 46346
#define IDC_BTB_THROUGH_HOLE 46348

// Results.
#define IDC_BTB_DRILLING_DEPTH 46327
#define IDC_BTB_DRILLING_DEPTH_LABEL 46328
#define IDC_BTB_REAMING_DEPTH 46329
#define IDC_BTB_REAMING_DEPTH_LABEL 46330
#define IDC_BTB_POINT_LENGTH 46352
#define IDC_BTB_POINT_LENGTH_LABEL 46355

// Buttons; "Menü" carries the window code.
#define IDC_BTB_CALCULATE 46336
#define IDC_BTB_REPORT 46335
#define IDC_BTB_AUTO_OPEN 46334
#define IDC_BTB_BACK 46345
#define IDC_BTB_EXIT 46344
#define IDC_BTB_MENU 129
