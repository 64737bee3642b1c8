#pragma once
// The function windows, one row each: the only place where a window is
// declared. The window table, the report kinds, the data and report folders
// and the dialog procedures of the program are all derived from these rows.
//
// Adding a window: its row here (with its dialog procedure), its logic file,
// its window file and its .rc template; nothing else names it.
//
// Columns:
//   code       window code: StartupPage, CurrentWindowCode, the "*Menü"
//              button, the popup menu resource and the tool-tip row
//   NAME       function code: report folder under the data folder
//   open       UM_OPEN_... message of the main window
//   template   dialog template (the calculations window's is in the plug-in)
//   slot       index into AppState.WindowSlots
//   changed    options-changed message sent after the Options dialog
//   kind       report kind (1..13), prefix: report file prefix
//   extra      a further data folder of the function (or nullptr)
//   keep       1: old reports are never deleted from its folder
//   text       name of the function in menus and the start-page list
//   procedure  dialog procedure in the program; NoDialogProcedure while the
//              window is not part of the program
#include "app/messages.h"
#include "text_ids.h"

// clang-format off
#define LVT_FUNCTION_WINDOWS(X)                                                                  \
/*  code NAME   open           template slot changed kind prefix            extra              keep text             procedure */ \
X(  122, KSM,   UM_OPEN_KSM,   710,     2,   2388,   4,   u"KSS Report_",   nullptr,           0,   IDS_WINDOW_KSM,   CoolantMixingDialogProc) \
X(  121, RS232, UM_OPEN_RS232, 700,     3,   2387,   7,   u"RS232 Report_", nullptr,           0,   IDS_WINDOW_RS232, Rs232DialogProc)       \
X(  120, SDR,   UM_OPEN_SDR,   690,     1,   2386,   8,   u"SDR Report_",   nullptr,           0,   IDS_WINDOW_SDR,   CuttingDataDialogProc) \
X(  131, PSH,   UM_OPEN_PSH,   810,     4,   2402,   6,   u"PSH Report_",   nullptr,           0,   IDS_WINDOW_PSH,   ParallelBlocksDialogProc) \
X(  130, AMDWS, UM_OPEN_AMDWS, 800,     6,   2401,   1,   u"AMDWS Report_", nullptr,           0,   IDS_WINDOW_AMDWS, EccentricTurningDialogProc) \
X(  129, BTB,   UM_OPEN_BTB,   790,     7,   2400,   2,   u"BTB Report_",   nullptr,           0,   IDS_WINDOW_BTB,   DrillingDepthsDialogProc) \
X(  126, FLA,   UM_OPEN_FLA,   830,     9,   2391,   3,   u"FLA Report_",   nullptr,           0,   IDS_WINDOW_FLA,   FlangeDialogProc)      \
X(  133, MIC,   UM_OPEN_MIC,   850,     5,   2404,   5,   u"MIC Report_",   nullptr,           0,   IDS_WINDOW_MIC,   NoDialogProcedure)     \
X(  127, STFT,  UM_OPEN_STFT,  820,     8,   2392,   9,   u"STFT Report_",  nullptr,           0,   IDS_WINDOW_STFT,  DowelPinsDialogProc) \
X(  123, TA,    UM_OPEN_TA,    720,     10,  2389,   10,  u"TA Report_",    nullptr,           0,   IDS_WINDOW_TA,    DividingHeadDialogProc) \
X(  128, SLN,   UM_OPEN_SLN,   780,     11,  2393,   11,  u"SLN Report_",   nullptr,           0,   IDS_WINDOW_SLN,   SineBarDialogProc)     \
X(  134, TDW,   UM_OPEN_TDW,   433,     13,  4865,   12,  u"TDW Report_",   u"ToolsDatabase",  0,   IDS_WINDOW_TDW,   ToolDatabaseDialogProc) \
X(  140, GAL,   UM_OPEN_GAL,   860,     16,  4914,   13,  u"GAL Report_",   nullptr,           1,   IDS_WINDOW_GAL,   CutToLengthDialogProc)
// clang-format on
