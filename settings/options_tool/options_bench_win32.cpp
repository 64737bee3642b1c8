// lvt_options_bench: times saving and reading the whole settings record with
// the Windows build's file layer and CNG (run under Wine by
// scripts/bench-options).
//   lvt_options_bench <folder\> [rounds]
#include "settings/options_crypto_win32.h"
#include "settings/options_file_layer_win32.h"
#include "settings/options_tool/options_bench.h"

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fputs("usage: lvt_options_bench <folder\\> [rounds]\n", stderr);
        return 2;
    }
    std::u16string folder(reinterpret_cast<const char16_t*>(argv[1]));
    if (folder.back() != u'\\' && folder.back() != u'/') {
        folder += u'\\';
    }
    const int rounds = argc > 2 ? std::wcstol(argv[2], nullptr, 10) : 10;
    lvt::Win32FileLayer files;
    lvt::CngOptionsCipher cipher;
    return lvt::RunOptionsBench(files, cipher, folder, rounds > 0 ? rounds : 10);
}
