#pragma once
// The function windows: window code, open message, dialog template, window
// slot, options-changed message and report folder.
#include <cstdint>

namespace lvt {

struct FunctionWindowInfo {
    uint32_t code;           // StartupPage, CurrentWindowCode, "Menü" button and menu resource
    uint32_t openMessage;    // UM_OPEN_...
    uint32_t dialogTemplate; // in the executable (MIC: in the plug-in)
    uint32_t slot;           // index into AppState.WindowSlots
    uint32_t optionsChanged; // sent to the window after the Options dialog changed something
    const char16_t* folder;  // report folder
    uint32_t menuTextId;     // name of the function in menus and the start-page list
};

// nullptr for a code outside the table.
const FunctionWindowInfo* FindWindowByCode(uint32_t code);
const FunctionWindowInfo* FindWindowByOpenMessage(uint32_t message);
const FunctionWindowInfo* WindowTableBegin();
const FunctionWindowInfo* WindowTableEnd();

// "0 and 9999999 become 120".
uint32_t NormaliseStartPage(uint32_t startupPage);

} // namespace lvt
