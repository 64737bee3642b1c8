/*
 * Helpers for the in-process window tests. They provide committed blocks from VirtualAlloc, paths
 * beside the test executable, and the program image loaded only for its resources. They also
 * register a window class whose hidden popup acts as the main window; the class must be registered
 * before the window is created.
 */
#include "tests/win32/test_support.h"

namespace lvt {

void* AllocateTestBlock(size_t size) {
    return VirtualAlloc(nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

void FreeTestBlock(void* block) {
    if (block) {
        VirtualFree(block, 0, MEM_RELEASE);
    }
}

std::wstring BesideTest(const wchar_t* file) {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring dir(path);
    // With no separator in the path, find_last_of gives npos, npos + 1 wraps to zero, and the bare
    // file name comes back.
    return dir.substr(0, dir.find_last_of(L"\\/") + 1) + file;
}

HMODULE LoadProgramResources() {
    return LoadLibraryExW(BesideTest(L"Lurventiko_Tools64.exe").c_str(), nullptr,
                          LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
}

void RegisterTestMainClass(const wchar_t* className, WNDPROC proc) {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = className;
    RegisterClassW(&wc);
}

HWND CreateTestMainWindow(const wchar_t* className) {
    return CreateWindowExW(0, className, L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                           GetModuleHandleW(nullptr), nullptr);
}

} // namespace lvt
