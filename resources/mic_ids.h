#pragma once
// Controls and resources of the calculations window (function MIC, dialog
// 850), which lives in the calculations plug-in. Shared by the plug-in's
// mic.rc, its portable logic and its dialog procedure.
#define IDD_MIC 850

#define IDC_MIC_SEARCH_LABEL 46633
#define IDC_MIC_SEARCH 46634
#define IDC_MIC_COMBO_LABEL 46607
#define IDC_MIC_COMBO 46606

// Input row r (0..4): label IDC_MIC_INPUT_LABEL1 + 2r, field + 2r; result
// rows likewise from IDC_MIC_RESULT_LABEL1.
#define IDC_MIC_INPUT_LABEL1 46608
#define IDC_MIC_INPUT1 46609
#define IDC_MIC_RESULT_LABEL1 46618
#define IDC_MIC_RESULT1 46619

#define IDC_MIC_CALCULATE 46628
#define IDC_MIC_COPY 46631
#define IDC_MIC_EXIT 46632
#define IDC_MIC_BACK 46635
// "Menü" carries the window code.
#define IDC_MIC_MENU 133

// Popup menu of "Menü" (the plug-in's own resource) and its commands.
#define IDR_MIC_MENU 133
#define IDM_MIC_SDR 400
#define IDM_MIC_KSM 401
#define IDM_MIC_RS232 402
#define IDM_MIC_TA 403
#define IDM_MIC_OPTIONS 404
#define IDM_MIC_STFT 406
#define IDM_MIC_FLA 407
#define IDM_MIC_SLN 408
#define IDM_MIC_BTB 409
#define IDM_MIC_AMDWS 410
#define IDM_MIC_PSH 411
#define IDM_MIC_TDW 413
#define IDM_MIC_GAL 414

// Sketches (PNG resources of the plug-in).
#define IDR_MIC_SKETCH_PITCH 908
#define IDR_MIC_SKETCH_BORE_CENTRE 909
#define IDR_MIC_SKETCH_TORQUE_V1 910
#define IDR_MIC_SKETCH_TORQUE_V2 911
