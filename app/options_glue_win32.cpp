// The main window's side of the options file.
#include "app/main_window.h"

namespace lvt {

LRESULT OnReadOptions(HWND) {
    return 0;
}

LRESULT OnSaveOptions(HWND) {
    return 0;
}

void PrepareOptionsFileAtFirstStart(HWND, AppState&, const std::u16string&, const std::u16string&) {
}

} // namespace lvt
