// A library that someone could leave where a program looks for its own: in
// the working directory or a folder on PATH, under the name of one of the
// program's libraries. Its DllMain leaves a marker, so a scenario sees
// whether any code of it ran.
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH) {
        HANDLE h = CreateFileW(L"C:\\lvt-planted-library-ran.txt", GENERIC_WRITE, 0, nullptr,
                               CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h != INVALID_HANDLE_VALUE) {
            DWORD written = 0;
            WriteFile(h, "ran\r\n", 5, &written, nullptr);
            CloseHandle(h);
        }
    }
    return TRUE;
}
