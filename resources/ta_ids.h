#pragma once
// Controls of the dividing-head window (function TA, dialog 720). Shared by
// ta.rc and the portable code of calculators/dividing_head; the window file
// takes them from here too. A label carries the number just below its field.
#define IDD_TA 720

// Inputs.
#define IDC_TA_DIVISIONS 46062
#define IDC_TA_DIVISIONS_LABEL 46061
#define IDC_TA_ANGLE 46080
#define IDC_TA_ANGLE_LABEL 46079
#define IDC_TA_CRANK_RATIO 46074
#define IDC_TA_CRANK_RATIO_LABEL 46073

// Results.
#define IDC_TA_FULL_TURNS 46064
#define IDC_TA_FULL_TURNS_LABEL 46063
#define IDC_TA_HOLES 46066
#define IDC_TA_HOLES_LABEL 46065
#define IDC_TA_ON_CIRCLE 46068
#define IDC_TA_ON_CIRCLE_LABEL 46067

// Group "*Zusatzinfo": the plate circle that would be needed and the angle.
#define IDC_TA_GROUP_EXTRA 46071
#define IDC_TA_NEEDED_CIRCLE 46070
#define IDC_TA_NEEDED_CIRCLE_LABEL 46069
#define IDC_TA_DIVISION_ANGLE 46076
#define IDC_TA_DIVISION_ANGLE_LABEL 46075

// Buttons; "Menü" carries the window code.
#define IDC_TA_CALCULATE 46060
#define IDC_TA_REPORT 46077
#define IDC_TA_AUTO_OPEN 46078
#define IDC_TA_MENU 123
#define IDC_TA_EXIT 46059
