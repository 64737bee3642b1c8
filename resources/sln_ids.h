#pragma once
// Controls of the sine-bar window (function SLN, dialog 780). Shared by
// sln.rc and the portable code of calculators/sine_bar; the window file takes
// them from here too. A label carries the number just below its field.
#define IDD_SLN 780

// The three quantities of the set-up; each is an input or, when left at 0,
// the result.
#define IDC_SLN_LENGTH 46257
#define IDC_SLN_LENGTH_LABEL 46256
#define IDC_SLN_ANGLE 46259
#define IDC_SLN_ANGLE_LABEL 46258
#define IDC_SLN_HEIGHT 46261
#define IDC_SLN_HEIGHT_LABEL 46260

// Buttons; "Menü" carries the window code.
#define IDC_SLN_CALCULATE 46262
#define IDC_SLN_REPORT 46263
#define IDC_SLN_AUTO_OPEN 46264
#define IDC_SLN_MENU 128
#define IDC_SLN_EXIT 46265

// PNG sketch of the set-up, painted at client pixel (100, 90); the template
// keeps that area (300 x 170 pixels) free of controls.
#define IDR_SLN_SKETCH 902
