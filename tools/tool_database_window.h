#pragma once
// The tool database window (function TDW, window code 134, dialog 433).
#include <windows.h>

#include <functional>
#include <string>

namespace lvt {

// Dialog procedure of the modeless window; the creation parameter is the
// AppState*.
INT_PTR CALLBACK ToolDatabaseDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// The file the user chooses for an import (save = false) or export, or an
// empty text when the choice was cancelled. Replaced by the tests, which
// also keep the file manager from opening after an export.
struct ToolFileChooser {
    std::function<std::u16string(HWND owner, bool save, int format)> choose;
    bool showInFileManager = true;
};
ToolFileChooser& ToolFileChooserForWindow();

} // namespace lvt
