// Measures the time from process start to the first visible top-level
// window with a given title prefix, for several programs in turn:
//   start_time <runs> <exe> <title-prefix> [<exe> <title-prefix> ...]
// The programs take turns run by run, so that a slower or faster spell of the
// machine falls on all of them alike. Prints one line per program with the
// median, the minimum and the maximum in milliseconds.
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

struct Program {
    std::wstring exe;
    std::wstring title;
    std::vector<double> times;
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
    if (!CreateProcessW(exe.c_str(), &cmd[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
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
    if (argc < 4 || argc % 2 != 0) {
        fwprintf(stderr,
                 L"usage: start_time <runs> <exe> <title-prefix> [<exe> <title-prefix>...]\n");
        return 2;
    }
    const int runs = _wtoi(argv[1]);
    if (runs < 1) {
        fwprintf(stderr, L"runs must be at least 1\n");
        return 2;
    }
    std::vector<Program> programs;
    for (int i = 2; i + 1 < argc; i += 2) {
        programs.push_back({argv[i], argv[i + 1], {}});
    }
    for (int run = 0; run < runs; ++run) {
        for (Program& p : programs) {
            const double ms = RunOnce(p.exe, p.title);
            if (ms < 0) {
                fwprintf(stderr, L"no visible window \"%ls\" appeared\n", p.title.c_str());
                return 1;
            }
            p.times.push_back(ms);
            Sleep(300); // let the instance end before the next start
        }
    }
    for (Program& p : programs) {
        std::sort(p.times.begin(), p.times.end());
        printf("median_ms %.1f min_ms %.1f max_ms %.1f\n", p.times[p.times.size() / 2],
               p.times.front(), p.times.back());
    }
    return 0;
}
