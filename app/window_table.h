#pragma once
// The function windows as a table (from the rows of app/window_registry.h):
// window code, open message, dialog template, window slot, options-changed
// message, report kind and folders, and the name of the function.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace lvt {

struct FunctionWindowInfo {
    uint32_t code;           // StartupPage, CurrentWindowCode, "Menü" button and menu resource
    uint32_t openMessage;    // UM_OPEN_...
    uint32_t dialogTemplate; // in the executable (MIC: in the plug-in)
    uint32_t slot;           // index into AppState.WindowSlots
    uint32_t optionsChanged; // sent to the window after the Options dialog changed something
    const char16_t* folder;  // report folder (the function code)
    uint32_t menuTextId;     // name of the function in menus and the start-page list
    int reportKind;          // 1..13
    const char16_t* reportPrefix;
    const char16_t* extraFolder; // a further data folder of the function, or nullptr
    bool keepReports;            // its old reports are never deleted
};

// nullptr for a code outside the table.
const FunctionWindowInfo* FindWindowByCode(uint32_t code);
const FunctionWindowInfo* FindWindowByOpenMessage(uint32_t message);
// nullptr for a report kind no window has.
const FunctionWindowInfo* FindWindowByReportKind(int kind);
const FunctionWindowInfo* WindowTableBegin();
const FunctionWindowInfo* WindowTableEnd();

// The data folders of the functions in creation order: each window's report
// folder followed by its further folder.
std::vector<std::u16string> FunctionDataFolders();
// The folders whose old reports are deleted.
std::vector<std::u16string> CleanedReportFolders();

// "0 and 9999999 become 120".
uint32_t NormaliseStartPage(uint32_t startupPage);

} // namespace lvt
