// The main window's side of the options file.
#include "app/main_window.h"

#include "app/messages.h"
#include "settings/options_store_win32.h"

namespace lvt {

LRESULT OnReadOptions(HWND hwnd) {
    AppState* s = Globals().state;
    return s ? HandleReadOptions(hwnd, *s, MainMessageBox) : 0;
}

LRESULT OnSaveOptions(HWND) {
    AppState* s = Globals().state;
    return s ? HandleSaveOptions(*s, MainMessageBox) : 0;
}

// A read that found a save running is retried by a timer of the main window.
bool HandleOptionsTimer(HWND hwnd, WPARAM timerId) {
    if (timerId != kReadOptionsRetryTimer) {
        return false;
    }
    KillTimer(hwnd, kReadOptionsRetryTimer);
    SendMessageW(hwnd, UM_READ_OPTIONS, 0, 0);
    return true;
}

void PrepareOptionsFileAtFirstStart(HWND, AppState&, const std::u16string& dataFolder,
                                    const std::u16string& setupPath) {
    PrepareOptionsFile(setupPath, dataFolder);
}

} // namespace lvt
