// The calculations library loaded as the program loads it, its dialog driven
// in process on the blocks of a test's own.
#include "tests/win32/window_fixture.h"

#include "app/messages.h"
#include "common/ui_win32.h"
#include "plugin/mic_calc_list.h"
#include "plugin/plugin_api.h"
#include "resources/mic_ids.h"
#include "settings/lvt_options.h"

#include <cstring>
#include <string>

namespace lvt {
namespace {

// Input edit IDs step by two from IDC_MIC_INPUT1, and result IDs likewise from IDC_MIC_RESULT1;
// the labels used below follow the same step, so label 4 is IDC_MIC_INPUT_LABEL1 + 6.
constexpr int kInput1 = IDC_MIC_INPUT1, kInput2 = IDC_MIC_INPUT1 + 2, kInput3 = IDC_MIC_INPUT1 + 4,
              kInput4 = IDC_MIC_INPUT1 + 6;
constexpr int kResult1 = IDC_MIC_RESULT1, kResult2 = IDC_MIC_RESULT1 + 2,
              kResult3 = IDC_MIC_RESULT1 + 4, kResult4 = IDC_MIC_RESULT1 + 6;

class CalculationsDialog : public WindowFixture {
  protected:
    // The calculation list block is put into state_ before the dialog opens, so the dialog finds
    // it; the library is loaded from beside the test binary and its entry is looked up by name.
    void SetUp() override {
        WindowFixture::SetUp();
        list_ = static_cast<MicCalcList*>(AllocateTestBlock(sizeof(MicCalcList)));
        ASSERT_TRUE(list_);
        state_->MicCalcList = list_;
        library_ = LoadLibraryW(BesideTest(kCommonLibraryFile).c_str());
        ASSERT_TRUE(library_);
        show_ = reinterpret_cast<CalculationsEntry>(
            reinterpret_cast<void*>(GetProcAddress(library_, kCommonEntry)));
        ASSERT_TRUE(show_);
    }
    void TearDown() override {
        // The dialog procedure lives in the library, so the window is destroyed before
        // FreeLibrary; the list block is freed last because the dialog writes into it until it
        // closes.
        CloseWindow();
        WindowFixture::TearDown();
        if (library_) {
            FreeLibrary(library_);
        }
        FreeTestBlock(list_);
    }
    HWND OpenWindow() {
        // The entry receives the main window and the shared state and returns the dialog handle
        // every helper uses.
        dialog_ = show_(main_, state_);
        return dialog_;
    }
    void CloseWindow() {
        if (dialog_ && IsWindow(dialog_)) {
            // Asking the dialog to save its inputs before destroying it keeps what it would keep
            // on a normal close, which the reopening tests rely on.
            SendMessageW(dialog_, kMicSaveInputs, 0, 0);
            DestroyWindow(dialog_);
        }
        dialog_ = nullptr;
    }
    // A selection as the user makes it in the drop-down list.
    void Select(const wchar_t* name) {
        HWND combo = GetDlgItem(dialog_, IDC_MIC_COMBO);
        const LRESULT at =
            SendMessageW(combo, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(name));
        ASSERT_NE(at, CB_ERR) << std::string(name, name + wcslen(name)).c_str();
        SendMessageW(combo, CB_SETCURSEL, at, 0);
        SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(IDC_MIC_COMBO, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }
    // The control's handle goes in lParam, as a real control's notification carries it.
    void Notify(int id, int code) {
        SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, code),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog_, id)));
    }
    std::wstring ComboItem(int i) const {
        wchar_t text[256] = {};
        SendMessageW(GetDlgItem(dialog_, IDC_MIC_COMBO), CB_GETLBTEXT, i,
                     reinterpret_cast<LPARAM>(text));
        return text;
    }
    int ComboCount() const {
        return static_cast<int>(
            SendMessageW(GetDlgItem(dialog_, IDC_MIC_COMBO), CB_GETCOUNT, 0, 0));
    }
    // CF_TEXT holds code-page bytes; each byte is widened on its own, so only ASCII texts compare
    // exactly. "<not open>" distinguishes a busy clipboard from an empty one.
    std::wstring Clipboard() {
        if (!OpenClipboard(dialog_)) {
            return L"<not open>";
        }
        std::wstring out;
        if (HANDLE h = GetClipboardData(CF_TEXT)) {
            const char* p = static_cast<const char*>(GlobalLock(h));
            out = std::wstring(p, p + std::strlen(p));
            GlobalUnlock(h);
        }
        CloseClipboard();
        return out;
    }
    void Calculate() { Press(IDC_MIC_CALCULATE); }

    MicCalcList* list_ = nullptr;
    HMODULE library_ = nullptr;
    CalculationsEntry show_ = nullptr;
};

// Opening registers the window with the main window, records caller code 133 and marks the first
// opening. It shows the first of 18 calculations with one input and three results. The master list
// in the block holds all 18 entries indexed by calculation number.
TEST_F(CalculationsDialog, FirstOpeningShowsTheAngleConversionAndRegisters) {
    ASSERT_TRUE(OpenWindow());
    EXPECT_TRUE(MainGot(UM_REGISTER_PLUGIN_WINDOW));
    EXPECT_EQ(state_->OptionsCallerCode, 133u);
    EXPECT_EQ(windowData_->MicOpenedBefore, 1);
    EXPECT_EQ(ComboCount(), 18);
    EXPECT_EQ(Text(IDC_MIC_COMBO), L"*Dezimal Winkelgrad zu Grad Min Sek");
    EXPECT_EQ(Text(IDC_MIC_INPUT_LABEL1), L"*Winkel in Dezimalgrad:");
    EXPECT_TRUE(Visible(kInput1));
    EXPECT_FALSE(Visible(kInput2));
    EXPECT_TRUE(Visible(kResult3));
    EXPECT_FALSE(Visible(kResult4));
    EXPECT_EQ(Text(kResult1), L"0");
    EXPECT_FALSE(Visible(IDC_MIC_BACK));
    // Every calculation of the catalogue is in the block the program keeps.
    EXPECT_EQ(std::u16string(list_->MicMasterList[17].Name), u"*Bohrungsmittelpunkt ermitteln");
    EXPECT_EQ(list_->MicMasterList[17].CalcId, 17);
}

// Tip handles are stored as integers in a table indexed by window and slot. Slots 43 to 49 exist
// from opening. Slot 0 appears only for the calculation that needs it and is removed again when
// the selection changes, while the fixed slots stay.
TEST_F(CalculationsDialog, ToolTipsInTheirSlots) {
    LoadEnglish();
    ASSERT_TRUE(OpenWindow());
    auto tip = [&](uint32_t slot) {
        return reinterpret_cast<HWND>(
            static_cast<uintptr_t>(state_->ToolTipWindows[ToolTipIndex(kWindowMic, slot)]));
    };
    for (uint32_t slot = 43; slot < 50; ++slot) {
        EXPECT_TRUE(IsWindow(tip(slot))) << slot;
    }
    EXPECT_EQ(tip(0), nullptr);
    Select(L"Inch to mm");
    EXPECT_TRUE(IsWindow(tip(0)));
    EXPECT_TRUE(IsWindow(tip(45)));
    Select(L"mm to inch");
    EXPECT_EQ(tip(0), nullptr);
    EXPECT_TRUE(IsWindow(tip(49)));
}

// 1.3 decimal degrees is 1° and 0.3 × 60 = 18 minutes with 0 seconds; the input is redisplayed
// with three decimals. After kMicOptionsChanged with units switched on, 10 Nm × about 0.7376 gives
// 7.38 and the copy carries the unit.
TEST_F(CalculationsDialog, CalculatesAndCopiesTheResultLine) {
    ASSERT_TRUE(OpenWindow());
    Type(kInput1, L"1.3");
    Calculate();
    EXPECT_EQ(Text(kResult1), L"1");
    EXPECT_EQ(Text(kResult2), L"18");
    EXPECT_EQ(Text(kResult3), L"0");
    EXPECT_EQ(Text(kInput1), L" 1.300");
    Press(IDC_MIC_COPY);
    EXPECT_EQ(Clipboard(), L"1 18 0* ");

    // With units, as the setting asks.
    options_->CopyUnitsToClipboard = 1;
    SendMessageW(dialog_, kMicOptionsChanged, 0, reinterpret_cast<LPARAM>(state_));
    Select(L"*Nm zu Footpounds");
    Type(kInput1, L"10");
    Calculate();
    Press(IDC_MIC_COPY);
    EXPECT_EQ(Clipboard(), L"  7.38 Ft.Lbs.");
}

// The field's context menu has five items: 0 Calculate, 2 Copy, 3 Paste, 4 Clear field. Pasted
// text is parsed as if typed, and 7.38 Nm converts to 5.44 foot-pounds.
TEST_F(CalculationsDialog, FieldMenuCalculatesCopiesPastesAndClears) {
    LoadEnglish();
    ASSERT_TRUE(OpenWindow());
    Select(L"Nm to foot-pounds");
    Type(kInput1, L"10");
    const SeenMenu menu = UseFieldMenu(kInput1, 0); // "Calculate"
    ASSERT_EQ(menu.items.size(), 5u);
    EXPECT_EQ(menu.items[0], L"Calculate");
    EXPECT_EQ(Text(kResult1), L"  7.38");
    UseFieldMenu(kResult1, 2); // "Copy": the field's text
    EXPECT_EQ(Clipboard(), L"  7.38");
    UseFieldMenu(kInput1, 4); // "Clear field"
    EXPECT_EQ(Text(kInput1), L" ");
    UseFieldMenu(kInput1, 3); // "Paste", parsed as typed
    EXPECT_EQ(Text(kInput1), L"  7.38");
    Calculate();
    EXPECT_EQ(Text(kResult1), L"  5.44");
}

// Letter A gives 5.9436 mm. An unknown size gives 0.0000 and copying then puts an empty text
// rather than the earlier result. Typing 105 is clamped to 104 in the field itself.
TEST_F(CalculationsDialog, NoResultLeavesNothingOldToCopy) {
    ASSERT_TRUE(OpenWindow());
    Select(L"*US Drill Bit Size zu mm");
    Type(kInput1, L"A");
    Calculate();
    EXPECT_EQ(Text(kResult1), L" 5.9436");
    Type(kInput1, L"No5");
    Calculate();
    EXPECT_EQ(Text(kResult1), L" 0.0000");
    Press(IDC_MIC_COPY);
    EXPECT_EQ(Clipboard(), L"");
    Type(kInput1, L"105");
    EXPECT_EQ(Text(kInput1), L"104");
    Calculate();
    EXPECT_EQ(Text(kResult1), L" 0.0787");
}

// Dropping the list down or focusing it must not count as a selection change, so the three inputs
// survive until Calculate. The real switch to V2 zeroes both the fields and the values behind
// them, so calculating then gives 0.00.
TEST_F(CalculationsDialog, SwitchingCalculationsZeroesTheValuesBehindTheFields) {
    ASSERT_TRUE(OpenWindow());
    Select(L"*Drehmomentoffset bei ER / OZ V1");
    Type(kInput1, L"50");
    Type(kInput2, L"100");
    Type(kInput3, L"25");
    // Opening the list or focusing it is no selection: the inputs stay.
    Notify(IDC_MIC_COMBO, CBN_DROPDOWN);
    Notify(IDC_MIC_COMBO, CBN_SETFOCUS);
    Calculate();
    EXPECT_EQ(Text(kResult1), L" 40.00");
    Select(L"*Drehmomentoffset bei ER / OZ V2");
    EXPECT_EQ(Text(kInput1), L"0");
    Calculate(); // nothing behind the zeros
    EXPECT_EQ(Text(kResult1), L"  0.00");
}

// The search matches regardless of case and keeps 7 entries, selecting the first and showing its
// labels. The edit selection 15 to 19 marks "Inch" after the 15 characters of "*mm zu Fraktal-".
// No match disables the list and hides inputs and results.
TEST_F(CalculationsDialog, SearchNarrowsTheListAndEscapeClearsIt) {
    ASSERT_TRUE(OpenWindow());
    Type(IDC_MIC_SEARCH, L"inch");
    EXPECT_EQ(ComboCount(), 7);
    EXPECT_EQ(ComboItem(0), L"*mm zu Fraktal-Inch");
    EXPECT_EQ(Text(IDC_MIC_INPUT_LABEL1), L"*Millimeter:");
    DWORD from = 0, to = 0;
    SendMessageW(GetDlgItem(dialog_, IDC_MIC_COMBO), CB_GETEDITSEL, reinterpret_cast<WPARAM>(&from),
                 reinterpret_cast<LPARAM>(&to));
    EXPECT_EQ(from, 15u);
    EXPECT_EQ(to, 19u);
    EXPECT_EQ(std::u16string(windowData_->MicSearchText), u"inch");

    Type(IDC_MIC_SEARCH, L"xyz");
    EXPECT_FALSE(Enabled(IDC_MIC_COMBO));
    EXPECT_FALSE(Visible(kInput1));
    EXPECT_FALSE(Visible(kResult1));

    // Escape is marked as held while IDCANCEL arrives, so the dialog treats it as clearing the
    // search rather than closing; no exit request reaches the main window. The key state is reset
    // afterwards so later code does not see Escape held.
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[VK_ESCAPE] = 0x80;
    SetKeyboardState(keys);
    Notify(IDCANCEL, BN_CLICKED);
    keys[VK_ESCAPE] = 0;
    SetKeyboardState(keys);
    EXPECT_EQ(Text(IDC_MIC_SEARCH), L"");
    EXPECT_TRUE(Enabled(IDC_MIC_COMBO));
    EXPECT_EQ(ComboCount(), 18);
    EXPECT_TRUE(Visible(kInput1));
    EXPECT_FALSE(MainGot(UM_EXIT_REQUEST));
}

// Leaving the field with fewer than three decimals shows the message, answered with OK, and
// empties the field. 3.175 mm is exactly 1/8 inch, hence results 1 and 8, and the fourth result
// stays hidden.
TEST_F(CalculationsDialog, MissingDecimalPlacesAreReportedAndTheFieldEmptied) {
    ASSERT_TRUE(OpenWindow());
    Select(L"*mm zu Fraktal-Inch");
    Type(kInput1, L"1.5");
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Notify(kInput1, EN_KILLFOCUS); });
    EXPECT_TRUE(box.found);
    EXPECT_EQ(box.text, L"*Es sind mindestens 3 Nachkommastellen erforderlich!");
    EXPECT_EQ(Text(kInput1), L"");
    Type(kInput1, L"3.175");
    Notify(kInput1, EN_KILLFOCUS);
    Calculate();
    EXPECT_EQ(Text(kResult2), L"1");
    EXPECT_EQ(Text(kResult3), L"8");
    EXPECT_FALSE(Visible(kResult4));
}

// Closing saves the search, selection and inputs. The stored combo position is then set to 255,
// past the 7-entry list, and reopening must still restore the entry by its calculation number.
TEST_F(CalculationsDialog, ReopeningRestoresSearchSelectionAndInputsByCalculationNumber) {
    ASSERT_TRUE(OpenWindow());
    Type(IDC_MIC_SEARCH, L"inch");
    Select(L"*Inch zu mm");
    Type(kInput1, L"2");
    CloseWindow();
    // A position stored from an earlier, different list must not be trusted.
    windowData_->MicComboPosition = 255;

    ASSERT_TRUE(OpenWindow());
    EXPECT_EQ(Text(IDC_MIC_SEARCH), L"inch");
    EXPECT_EQ(ComboCount(), 7);
    EXPECT_EQ(Text(IDC_MIC_COMBO), L"*Inch zu mm");
    EXPECT_EQ(Text(kInput1), L" 2.000");
    Calculate();
    EXPECT_EQ(Text(kResult1), L" 50.80");
}

// The flanges window hands over calculation 14, the pitch, with 8.0 as its value, which fills
// inputs 1 and 2. Flag and calculation are cleared on opening so a later opening does not repeat
// the handover. Back returns 14.0 in value 0, the handed-over 3 in value 2 and sender 133 in value
// 6. The inputs are saved first.
TEST_F(CalculationsDialog, PitchHandOverFromTheFlangesWindowAndBack) {
    state_->RequestingWindowCode = kWindowFla;
    state_->HandoverFlag = 1;
    state_->HandoverCalc4 = 14;
    state_->Handover3 = HandoverBits(8.0f);
    state_->HandoverCalc5 = 3;
    ASSERT_TRUE(OpenWindow());
    EXPECT_EQ(state_->HandoverFlag, 0);
    EXPECT_EQ(state_->HandoverCalc4, 0u);
    EXPECT_EQ(Text(IDC_MIC_COMBO), L"*Stichmaß");
    EXPECT_EQ(Text(kInput1), L"  8.00");
    EXPECT_EQ(Text(kInput2), L"  8.00");
    EXPECT_TRUE(Visible(IDC_MIC_BACK));
    Type(kInput3, L"6");
    EXPECT_FALSE(Enabled(kInput4)); // the distances exclude each other
    Calculate();
    EXPECT_EQ(Text(kResult1), L" 14.00");

    Type(kInput3, L"0");
    EXPECT_TRUE(Enabled(kInput4));
    Press(IDC_MIC_BACK);
    const MainMessage& back = MainMessages().back();
    EXPECT_EQ(back.message, static_cast<UINT>(UM_OPEN_FLA));
    EXPECT_EQ(back.request.SenderCode, 133u);
    EXPECT_EQ(HandoverFloat(back.request.HandoverValues[0]), 14.0f);
    EXPECT_EQ(back.request.HandoverValues[2], 3u);
    EXPECT_EQ(back.request.HandoverValues[6], 133u);
    EXPECT_EQ(windowData_->MicValuesSaved, 1);
    EXPECT_FLOAT_EQ(windowData_->MicFloatInputs[0], 8.0f);
}

// Giving both pitch distances at once is a contradiction: the box appears and the result is 0.00.
// For thermal expansion, 1000 mm × (70 − 20) K × 11.5e-6 gives 0.575 mm, a new length of 1000.575.
// A difference of 110 K exceeds the 100 K allowed, so the box appears and the old results stay.
TEST_F(CalculationsDialog, ContradictingPitchAndTooMuchHeatingAreReported) {
    ASSERT_TRUE(OpenWindow());
    Select(L"*Stichmaß");
    Type(kInput1, L"8");
    Type(kInput2, L"10");
    Type(kInput3, L"5");
    Type(kInput4, L"24");
    SeenBox box = WithBoxAnswer(IDOK, [&] { Calculate(); });
    EXPECT_EQ(box.text, L"*Eingabewerte überprüfen!");
    EXPECT_EQ(Text(kResult1), L"  0.00");

    Select(L"*Temperaturabhängige Längenausdehnunen");
    EXPECT_EQ(Text(IDC_MIC_INPUT_LABEL1 + 6), L"*Ausdehnungskoeffizient [10^-6/K]:");
    Type(kInput1, L"1000");
    Type(kInput2, L"20");
    Type(kInput3, L"70");
    Type(kInput4, L"11.5");
    Calculate();
    EXPECT_EQ(Text(kResult1), L" 0.575");
    EXPECT_EQ(Text(kResult2), L"1000.575");
    Type(kInput3, L"130");
    box = WithBoxAnswer(IDOK, [&] { Calculate(); });
    EXPECT_EQ(box.text, L"*Bei Erwärmung nur Temperaturdifferenzen bis 100 K zulässig!");
    EXPECT_EQ(box.caption, L"*Fehler");
    EXPECT_EQ(Text(kResult2), L"1000.575"); // left as it was
}

// Choosing another window from the menu saves the inputs before the open request goes to the main
// window.
TEST_F(CalculationsDialog, MenuSwitchesWindowsAfterSavingTheInputs) {
    ASSERT_TRUE(OpenWindow());
    Type(kInput1, L"12.5");
    Choose(IDM_MIC_SDR);
    const MainMessage& open = MainMessages().back();
    EXPECT_EQ(open.message, static_cast<UINT>(UM_OPEN_SDR));
    EXPECT_EQ(open.request.SenderCode, 133u);
    EXPECT_EQ(windowData_->MicValuesSaved, 1);
    EXPECT_FLOAT_EQ(windowData_->MicFloatInputs[0], 12.5f);
}

// The language is loaded before opening, so caption, buttons, the first combo entry and the labels
// of a later selection all come from it.
TEST_F(CalculationsDialog, EnglishTexts) {
    LoadEnglish();
    ASSERT_TRUE(OpenWindow());
    wchar_t caption[256];
    GetWindowTextW(dialog_, caption, 256);
    EXPECT_EQ(std::wstring(caption), L"Calculations - conversions and formulas");
    EXPECT_EQ(Text(IDC_MIC_CALCULATE), L"Calculate");
    EXPECT_EQ(Text(IDC_MIC_COMBO), L"Decimal degrees to deg min sec");
    Select(L"Thermal expansion of length");
    EXPECT_EQ(Text(IDC_MIC_INPUT_LABEL1 + 6), L"Expansion coefficient [10^-6/K]:");
    EXPECT_EQ(Text(IDC_MIC_RESULT_LABEL1 + 4), L"Ratio new / old");
}

} // namespace
} // namespace lvt
