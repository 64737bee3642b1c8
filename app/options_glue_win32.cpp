// The main window's side of the options file.
#include "app/main_window.h"

#include "settings/options_store_win32.h"

namespace lvt {

LRESULT OnReadOptions(HWND hwnd) {
    AppState* s = Globals().state;
    // Only the first read after the allocation finds the record untouched; a
    // read deferred by a running save takes the ordinary way.
    const bool recordIsZero = Globals().optionsRecordZero;
    Globals().optionsRecordZero = false;
    return s ? HandleReadOptions(hwnd, *s, MainMessageBox, recordIsZero) : 0;
}

LRESULT OnSaveOptions(HWND) {
    AppState* s = Globals().state;
    return s ? HandleSaveOptions(*s, MainMessageBox) : 0;
}

void PrepareOptionsFileAtFirstStart(HWND, AppState&, const std::u16string& dataFolder,
                                    const std::u16string& setupPath) {
    PrepareOptionsFile(setupPath, dataFolder);
}

} // namespace lvt
