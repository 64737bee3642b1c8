#pragma once
// Controls of the cut-to-length window (function GAL, window code 140,
// dialog 860). Shared by gal.rc, calculators/cut_to_length.* and the window's
// dialog procedure; these numbers are written nowhere else.
#define IDD_GAL 860

// Mode: parting off on the lathe, cutting on the milling machine from the
// left or from the right (a drop-down list).
#define IDC_GAL_MODE 46956

// Where the axis origin lies, and what face B is (milling only).
#define IDC_GAL_ORIGIN_LEFT 46957
#define IDC_GAL_ORIGIN_RIGHT 46958
#define IDC_GAL_FACE_RAW 46976
#define IDC_GAL_FACE_USABLE 46977

// Inputs and their labels.
#define IDC_GAL_GROUP_INPUTS 46978
#define IDC_GAL_TARGET_LABEL 46962
#define IDC_GAL_TARGET 46963 // A
#define IDC_GAL_STOCK_LABEL 46964
#define IDC_GAL_STOCK 46965 // C, milling only
#define IDC_GAL_START_LABEL 46968
#define IDC_GAL_START 46969 // B, an axis coordinate (may be negative)
#define IDC_GAL_TOOL_LABEL 46970
#define IDC_GAL_TOOL 46971 // T: tool width on the lathe, cutter diameter on the mill
#define IDC_GAL_ALLOWANCE_LABEL 46982
#define IDC_GAL_ALLOWANCE 46983 // U, finishing allowance, milling only

// Results and their labels.
#define IDC_GAL_GROUP_RESULTS 46979
#define IDC_GAL_CUT_LABEL 46966
#define IDC_GAL_CUT 46967 // X, the cut coordinate
#define IDC_GAL_INFEED_LABEL 46980
#define IDC_GAL_INFEED 46981 // Z, milling only

// Buttons; "Menü" carries the window code.
#define IDC_GAL_CALCULATE 46972
#define IDC_GAL_REPORT 46973
#define IDC_GAL_AUTO_OPEN 46974
#define IDC_GAL_EXIT 46975
#define IDC_GAL_MENU 140

// Sketches (PNG resources) by mode and origin.
#define IDB_GAL_LATHE_ORIGIN_LEFT 912
#define IDB_GAL_LATHE_ORIGIN_RIGHT 913
#define IDB_GAL_MILL_RIGHT_ORIGIN_LEFT 914
#define IDB_GAL_MILL_RIGHT_ORIGIN_RIGHT 915
#define IDB_GAL_MILL_LEFT_ORIGIN_LEFT 916
#define IDB_GAL_MILL_LEFT_ORIGIN_RIGHT 917
