#pragma once
// Controls of the RS232 window (function RS232, dialog 700): NC program
// editor, file buttons, send and the transfer menu. The editor is made at run
// time at client pixel (20, 40), 760 x 440.
#define IDD_RS232 700

#define IDC_RS232_SEND 45860
#define IDC_RS232_LOAD 45861
#define IDC_RS232_EDITOR 45862
#define IDC_RS232_SAVE_EDIT 45863 // "Speichern" (internal editor) or "Editieren"
#define IDC_RS232_MORE 45864
#define IDC_RS232_MENU 121
#define IDC_RS232_EXIT 45878

// The transfer menu ("Mehr...").
#define IDR_MENU_RS232_TRANSFER 169
#define IDM_RS232_RENUMBER 45865
#define IDM_RS232_ARM_RECEPTION 45866
#define IDM_RS232_COLOUR_TEXT 45869
#define IDM_RS232_UPDATE_TOOLS 45875
#define IDM_RS232_STOP_WAITING 45877
#define IDM_RS232_ABORT 45879

// The renumbering dialog (dialog 430), opened from the transfer menu. The
// cancel button lies below the normal dialog area; counting enlarges the
// dialog to show it and the marquee bar, made at run time.
#define IDD_RENUMBER 430
#define IDC_RENUMBER_CURRENT 46736
#define IDC_RENUMBER_CURRENT_LABEL 46737
#define IDC_RENUMBER_NEW 46738
#define IDC_RENUMBER_NEW_LABEL 46739
#define IDC_RENUMBER_START 46740
#define IDC_RENUMBER_START_LABEL 46741
#define IDC_RENUMBER_COUNT 46742
#define IDC_RENUMBER_STEP_SPIN 46743
#define IDC_RENUMBER_STEP 46744
#define IDC_RENUMBER_STEP_LABEL 46745
#define IDC_RENUMBER_CLOSE 46746
#define IDC_RENUMBER_CANCEL 46748
#define IDC_RENUMBER_MARQUEE 54514
