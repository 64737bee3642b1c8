#pragma once
// Controls of the eccentric-turning window (function AMDWS, window code 130,
// dialog 800). Shared by amdws.rc, calculators/eccentric_turning.* and the
// window's dialog procedure; these numbers are written nowhere else.
#define IDD_AMDWS 800

// Fields and their labels. The labels of the offset and of the producible
// diameter change with the mode.
#define IDC_AMDWS_OFFSET_LABEL 46356
#define IDC_AMDWS_OFFSET 46357 // read-only in mode 1
#define IDC_AMDWS_DIAMETER_LABEL 46358
#define IDC_AMDWS_DIAMETER 46359
#define IDC_AMDWS_THICKNESS_LABEL 46360
#define IDC_AMDWS_THICKNESS 46361 // read-only in mode 1
#define IDC_AMDWS_ERROR_LABEL 46366
#define IDC_AMDWS_ERROR 46367 // expected set-up error, result only
#define IDC_AMDWS_PRODUCIBLE_LABEL 46368
#define IDC_AMDWS_PRODUCIBLE 46369 // read-only in mode 2

// Mode: the producible diameter as an input (1) or only for information (2).
#define IDC_AMDWS_MODE_INPUT 46370
#define IDC_AMDWS_MODE_INFO 46371

// Buttons; "Menü" carries the window code.
#define IDC_AMDWS_CALCULATE 46362
#define IDC_AMDWS_REPORT 46363
#define IDC_AMDWS_AUTO_OPEN 46364
#define IDC_AMDWS_EXIT 46365
#define IDC_AMDWS_MENU 130
