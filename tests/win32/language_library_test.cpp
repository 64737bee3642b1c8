// The two language libraries as the program reads them: every text of the
// table comes out of its DLL unchanged (umlauts, "°", "µ", line breaks and
// ids above 65535 included), and the program's lookup returns it.
#include <windows.h>

#include "app/app_state.h"
#include "common/text_table.h"
#include "common/text_win32.h"
#include "common/texts.h"
#include "common/ui_win32.h"
#include "tests/win32/test_support.h"
#include "text_ids.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lvt {
namespace {

struct Library {
    const wchar_t* file;
    const char16_t* TextTableEntry::*text;
};

class LanguageLibrary : public testing::TestWithParam<Library> {
  protected:
    void SetUp() override {
        // Loaded as the program loads it.
        module_ = LoadLibraryW(BesideTest(GetParam().file).c_str());
        ASSERT_NE(module_, nullptr) << "cannot load the library";
        // As at the program's start, whatever other tests left registered.
        RegisterStringLoaderWin32();
    }
    void TearDown() override {
        if (module_) {
            FreeLibrary(module_);
        }
    }
    uint64_t Module() const { return reinterpret_cast<uintptr_t>(module_); }
    HMODULE module_ = nullptr;
};

TEST_P(LanguageLibrary, HoldsEveryTextOfTheTableUnchanged) {
    int compared = 0;
    for (const TextTableEntry* e = TextTableBegin(); e != TextTableEnd(); ++e) {
        char16_t buffer[kToolTipTextCapacity] = {};
        const int32_t n = LoadStringFromModule(Module(), e->id, buffer, kToolTipTextCapacity);
        EXPECT_EQ(std::u16string(buffer, static_cast<size_t>(n)),
                  std::u16string(e->*GetParam().text))
            << "string " << e->id;
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

TEST_P(LanguageLibrary, LookupOfTheProgramReadsIt) {
    auto s = std::make_unique<AppState>();
    s->LanguageModule = Module();
    s->LanguageModuleLoaded = 1;
    const TextTableEntry* unit = FindTextEntry(IDS_UNIT_DEG_MIN);
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(LoadText(*s, IDS_UNIT_DEG_MIN), std::u16string(unit->*GetParam().text));
    EXPECT_EQ(LoadText(*s, IDS_UNIT_DEG_MIN), u"\u00b0/min");
    // An id the library lacks gives an empty text, not the built-in one.
    EXPECT_EQ(LoadText(*s, 1), u"");
}

INSTANTIATE_TEST_SUITE_P(
    BothLanguages, LanguageLibrary,
    testing::Values(Library{L"Lurventiko_Tools_de_de.DLL", &TextTableEntry::german},
                    Library{L"Lurventiko_Tools_en_us.DLL", &TextTableEntry::english}),
    [](const testing::TestParamInfo<Library>& info) {
        return std::string(info.index == 0 ? "German" : "English");
    });

} // namespace
} // namespace lvt
