// Measures the time from process start to the first visible top-level
// window with a given title prefix: start_time <exe> <title-prefix> <runs>.
// Prints one line per run and the median in milliseconds.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

struct Search {
    std::wstring prefix;
    DWORD pid;
    bool found;
};

BOOL CALLBACK Check(HWND hwnd, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    wchar_t title[256] = {};
    if (pid == s->pid && IsWindowVisible(hwnd) && GetWindowTextW(hwnd, title, 256) > 0 &&
        std::wstring(title).rfind(s->prefix, 0) == 0) {
        s->found = true;
        return FALSE;
    }
    return TRUE;
}

double RunOnce(const std::wstring& exe, const std::wstring& prefix) {
    LARGE_INTEGER freq, t0, t1;
    QueryPerformanceFrequency(&freq);
    STARTUPINFOW si = {};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi = {};
    std::wstring cmd = L"\"" + exe + L"\"";
    QueryPerformanceCounter(&t0);
    if (!CreateProcessW(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        return -1;
    }
    Search s{prefix, pi.dwProcessId, false};
    for (int i = 0; i < 20000 && !s.found; ++i) {
        EnumWindows(Check, reinterpret_cast<LPARAM>(&s));
        if (!s.found) {
            Sleep(1);
        }
    }
    QueryPerformanceCounter(&t1);
    TerminateProcess(pi.hProcess, 0);
    WaitForSingleObject(pi.hProcess, 5000);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return s.found ? 1000.0 * (t1.QuadPart - t0.QuadPart) / freq.QuadPart : -1;
}

} // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 4) {
        fwprintf(stderr, L"usage: start_time <exe> <title-prefix> <runs>\n");
        return 2;
    }
    int runs = _wtoi(argv[3]);
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        double ms = RunOnce(argv[1], argv[2]);
        if (ms < 0) {
            fwprintf(stderr, L"no visible window \"%ls\" appeared\n", argv[2]);
            return 1;
        }
        times.push_back(ms);
        Sleep(300); // let the previous instance end before the next start
    }
    std::sort(times.begin(), times.end());
    printf("median_ms %.1f min_ms %.1f max_ms %.1f\n", times[times.size() / 2], times.front(),
           times.back());
    return 0;
}
