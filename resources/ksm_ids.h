#pragma once
// Controls of the coolant-mixing window (function KSM, window code 122,
// dialog 710). Shared by ksm.rc, calculators/coolant_mixing.{h,cpp} and the
// window's dialog procedure; the numbers are written only here.
#define IDD_KSM 710

// Calculation mode (drop-down list with separators).
#define IDC_KSM_MODE 45963

// Inputs and their labels.
#define IDC_KSM_ACTUAL_VOLUME 45917
#define IDC_KSM_ACTUAL_VOLUME_LABEL 45918
#define IDC_KSM_TARGET_VOLUME 45919
#define IDC_KSM_TARGET_VOLUME_LABEL 45920
#define IDC_KSM_ACTUAL_CONCENTRATION 45921
#define IDC_KSM_ACTUAL_CONCENTRATION_LABEL 45922
#define IDC_KSM_TARGET_CONCENTRATION 45923
#define IDC_KSM_TARGET_CONCENTRATION_LABEL 45924

// Read-only results and their labels.
#define IDC_KSM_REMOVE 45965
#define IDC_KSM_REMOVE_LABEL 45966
#define IDC_KSM_ONE_PERCENT 45967
#define IDC_KSM_ONE_PERCENT_LABEL 45968
#define IDC_KSM_WATER 45925
#define IDC_KSM_WATER_LABEL 45926
#define IDC_KSM_CONCENTRATE 45927
#define IDC_KSM_CONCENTRATE_LABEL 45928
#define IDC_KSM_MIXER 45929
#define IDC_KSM_MIXER_LABEL 45930
#define IDC_KSM_REFILL 45970
#define IDC_KSM_REFILL_LABEL 45972
#define IDC_KSM_TOTAL 45969
#define IDC_KSM_TOTAL_LABEL 45971

// Tank estimation. The edit fields of the chosen method are created by the
// window at run time (they are not part of the template); their labels are
// painted beside them.
#define IDC_KSM_GROUP_TANK 45957
#define IDC_KSM_TANK_BY_DIMENSIONS 45959
#define IDC_KSM_TANK_BY_VOLUME 45960
#define IDC_KSM_ESTIMATE 45962
#define IDC_KSM_TANK_LENGTH 45942
#define IDC_KSM_TANK_WIDTH 45944
#define IDC_KSM_FILL_HEIGHT 45946
#define IDC_KSM_CORNER_RADIUS 45979
#define IDC_KSM_VOLUME_PER_HEIGHT_UNIT 45956
#define IDC_KSM_HEIGHT_UNIT 45982

// Refractometer.
#define IDC_KSM_GROUP_REFRACTOMETER 45958
#define IDC_KSM_FACTOR 45974
#define IDC_KSM_FACTOR_LABEL 45973
#define IDC_KSM_APPLY_REFRACTOMETER 45975

// Buttons; "Menü" carries the window code.
#define IDC_KSM_CALCULATE 45910
#define IDC_KSM_REPORT 45976
#define IDC_KSM_AUTO_OPEN 45977
#define IDC_KSM_MENU 122
#define IDC_KSM_EXIT 45980
