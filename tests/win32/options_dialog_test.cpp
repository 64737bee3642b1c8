// The Options dialog in this process, from the program's own templates,
// beside a stand-in main window that records what reaches it: what the
// end-to-end scenarios do not reach (Cancel, the working copies, the serial
// sets, the port test, the tanks, unchanged lists in inches) and the texts
// with and without a language library. No test opens a serial device: the
// port test runs on port numbers no system has.
#include <windows.h>

#include <commctrl.h>
#include <prsht.h>

#include "app/app_state.h"
#include "app/messages.h"
#include "common/ui_win32.h"
#include "nc/serial_link_win32.h"
#include "resources/options_ids.h"
#include "settings/lvt_options.h"
#include "settings/options_dialog.h"
#include "settings/options_port_test_win32.h"
#include "tests/win32/window_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace lvt {
namespace {

std::wstring TextOf(HWND hwnd) {
    wchar_t buffer[1024] = {};
    GetWindowTextW(hwnd, buffer, 1024);
    return buffer;
}

// ---------------------------------------------------------------- fixture

constexpr float kSpeeds[] = {250, 400, 630};
constexpr int kApplyButton = 0x3021;

class OptionsDialog : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        writesOptions_ = true;
        state_->UsedWindowData = nullptr; // the sheet works on the settings alone
        state_->Language = kGerman;
        state_->StartupPage = kWindowSdr;
        state_->MainWindowRect = {40, 30, 600, 500};
        MachineProfile& m = machine();
        std::memcpy(m.SpindleSpeeds, kSpeeds, sizeof kSpeeds);
        for (SerialPortSettings* set : {&m.SendPort, &m.ReceivePort}) {
            set->Port = 0; // "COM0": no system has it
            set->BaudRate = 9600;
            set->DataBits = 8;
            set->StopBits = 1.0f;
        }
        m.ReceivePort.XOnChar = 0x11;
        options_->CalculationLevel = 1;
        options_->SafetyValue = 1.0f;
    }

    void TearDown() override {
        if (IsWindow(sheet_)) {
            DestroyWindow(sheet_);
        }
        WindowFixture::TearDown();
    }

    void UseEnglish() { LoadEnglish(); }

    MachineProfile& machine() { return options_->Machines[0]; }

    void Open() {
        sheet_ = CreateOptionsSheet(main_, *state_);
        ASSERT_TRUE(sheet_);
    }

    HWND Page(int index) {
        PropSheet_SetCurSel(sheet_, nullptr, index);
        return PropSheet_GetCurrentPageHwnd(sheet_);
    }

    bool Closed() const { return PropSheet_GetCurrentPageHwnd(sheet_) == nullptr; }

    static std::wstring Field(HWND page, int id) { return TextOf(GetDlgItem(page, id)); }

    // Typing: a multi-line edit reports WM_SETTEXT to nobody, the user's
    // typing reports EN_CHANGE.
    static void Type(HWND page, int id, const wchar_t* text) {
        HWND edit = GetDlgItem(page, id);
        SetWindowTextW(edit, text);
        if (GetWindowLongW(edit, GWL_STYLE) & ES_MULTILINE) {
            SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, EN_CHANGE),
                         reinterpret_cast<LPARAM>(edit));
        }
    }

    // Chosen from the opened list: the selection changes, the list closes.
    static void Choose(HWND page, int id, int position) {
        Browse(page, id, position);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_CLOSEUP),
                     reinterpret_cast<LPARAM>(GetDlgItem(page, id)));
    }
    // An arrow key on the closed list: the selection changes, nothing closes.
    static void Browse(HWND page, int id, int position) {
        HWND combo = GetDlgItem(page, id);
        SendMessageW(combo, CB_SETCURSEL, static_cast<WPARAM>(position), 0);
        SendMessageW(page, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(combo));
    }

    static void Click(HWND window, int id) { SendMessageW(GetDlgItem(window, id), BM_CLICK, 0, 0); }

    bool ApplyEnabled() const { return IsWindowEnabled(GetDlgItem(sheet_, kApplyButton)); }
    void Apply() { Click(sheet_, kApplyButton); }

    HWND sheet_ = nullptr;
};

std::wstring TabText(HWND sheet, int index) {
    wchar_t buffer[128] = {};
    TCITEMW item = {};
    item.mask = TCIF_TEXT;
    item.pszText = buffer;
    item.cchTextMax = 128;
    TabCtrl_GetItem(PropSheet_GetTabControl(sheet), index, &item);
    return buffer;
}

// ---------------------------------------------------------------- the sheet

TEST_F(OptionsDialog, OpensAtTheWindowPositionWithBuiltInTextsAndChangesNothing) {
    Open();
    EXPECT_EQ(TextOf(sheet_), L"*Lurventiko Tools 2025 Optionen");
    EXPECT_EQ(TabText(sheet_, 0), L"*Optionen Allgemein");
    EXPECT_EQ(TabText(sheet_, 1), L"*Maschinenfunktionen 1");
    EXPECT_EQ(TabText(sheet_, 2), L"*Maschinenfunktionen 2");
    RECT r;
    GetWindowRect(sheet_, &r);
    EXPECT_EQ(r.left, 40);
    EXPECT_EQ(r.top, 30);
    EXPECT_TRUE(GetWindowLongW(sheet_, GWL_EXSTYLE) & WS_EX_APPWINDOW);

    // Showing the values of every page is no change of the user's.
    const HWND general = Page(0);
    const HWND machine1 = Page(1);
    Page(2);
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_EQ(options_->PageModified[0] + options_->PageModified[1] + options_->PageModified[2], 0);
    EXPECT_EQ(options_->SaveRequired, 0);
    EXPECT_EQ(Field(general, IDC_OPT_START_PAGE), L"*Schnittdaten Berechnung");
    EXPECT_EQ(Field(general, IDC_OPT_SAFETY), L"1.00");
    // Without a library the machine pages keep the template's labels.
    EXPECT_EQ(Field(machine1, IDC_M1_VICE_LABEL), L"*Backenhöhe Schraubstock:");
    EXPECT_EQ(Field(machine1, IDC_M1_SPEEDS), L"250.0; 400.0; 630.0");

    Click(sheet_, IDOK);
    EXPECT_TRUE(Closed());
}

TEST_F(OptionsDialog, LibraryTextsWithTheUnitOfTheLengthUnit) {
    UseEnglish();
    options_->LengthUnit = 1;
    Open();
    EXPECT_EQ(TextOf(sheet_), L"Lurventiko Tools 2025 Options");
    EXPECT_EQ(TabText(sheet_, 1), L"Machine functions 1");
    const HWND general = Page(0);
    EXPECT_EQ(Field(general, IDC_OPT_START_PAGE_LABEL), L"Start page:");
    EXPECT_EQ(Field(general, IDC_OPT_SAFETY_LABEL), L"Safety allowance for calculations in");
    EXPECT_EQ(Field(general, IDC_OPT_LANGUAGE), L"English");
    EXPECT_EQ(Field(general, IDC_OPT_LENGTH_UNIT), L"Inch");
    const HWND machine1 = Page(1);
    EXPECT_EQ(Field(machine1, IDC_M1_VICE_LABEL), L"Vice jaw height in");
    EXPECT_EQ(Field(machine1, IDC_M1_TEST), L"Test");
    const HWND machine2 = Page(2);
    EXPECT_EQ(Field(machine2, IDC_M2_TANK_LENGTH_LABEL), L"Tank length in");
    EXPECT_EQ(Field(machine2, IDC_M2_COLOUR1), L"Colour 1");
    EXPECT_FALSE(ApplyEnabled());
}

// ---------------------------------------------------------------- general page

TEST_F(OptionsDialog, CancelRestoresTheFourGeneralValues) {
    Open();
    const HWND page = Page(0);
    Choose(page, IDC_OPT_START_PAGE, 13);
    EXPECT_EQ(options_->StartWithLastWindow, 1);
    Choose(page, IDC_OPT_START_PAGE, 2);
    EXPECT_EQ(state_->StartupPage, 122u);
    EXPECT_EQ(options_->StartWithLastWindow, 0);
    Choose(page, IDC_OPT_LANGUAGE, 1);
    EXPECT_EQ(state_->Language, 44u);
    SetDlgItemTextW(page, IDC_OPT_SAFETY, L"2,5");
    EXPECT_FLOAT_EQ(options_->SafetyValue, 2.5f);
    EXPECT_EQ(options_->PageModified[0], 1);
    EXPECT_TRUE(ApplyEnabled());

    options_->SaveRequired = 1;
    Click(sheet_, IDCANCEL);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(state_->StartupPage, 120u);
    EXPECT_EQ(state_->Language, 49u);
    EXPECT_FLOAT_EQ(options_->SafetyValue, 1.0f);
    EXPECT_EQ(options_->StartWithLastWindow, 0);
    EXPECT_EQ(options_->SaveRequired, 0);
    EXPECT_FALSE(MainGot(UM_SAVE_OPTIONS));
}

TEST_F(OptionsDialog, ApplyOfTheGeneralPageSavesAndKeepsTheValues) {
    Open();
    const HWND page = Page(0);
    Click(page, IDC_OPT_OPEN_REPORTS);
    Click(page, IDC_OPT_COPY_UNITS);
    Choose(page, IDC_OPT_VOLUME_UNIT, 2);
    Choose(page, IDC_OPT_LEVEL, 1);
    EXPECT_EQ(options_->OpenReportsAutomatically, 1);
    EXPECT_EQ(options_->CopyUnitsToClipboard, 1);
    EXPECT_EQ(options_->VolumeUnit, 2);
    EXPECT_EQ(options_->VolumeUnitChangedFlag, 1);
    EXPECT_EQ(options_->CalculationLevel, 2);
    Apply();
    ASSERT_FALSE(MainMessages().empty());
    EXPECT_EQ(MainMessages().back().message, UM_SAVE_OPTIONS);
    EXPECT_EQ(MainMessages().back().saveRequired, 1);
    EXPECT_EQ(options_->PageModified[0], 0);
    EXPECT_FALSE(ApplyEnabled());
    EXPECT_FALSE(Closed());
}

TEST_F(OptionsDialog, SafetyValueLosesWrongCharactersAsTyped) {
    options_->LengthUnit = 1;
    Open();
    const HWND page = Page(0);
    SetDlgItemTextW(page, IDC_OPT_SAFETY, L"1,5x");
    EXPECT_EQ(Field(page, IDC_OPT_SAFETY), L"1.5");
    SetDlgItemTextW(page, IDC_OPT_SAFETY, L"1");
    EXPECT_FLOAT_EQ(options_->SafetyValue, 25.40005f); // typed in inches, stored in mm
}

TEST_F(OptionsDialog, ServiceButtonsAskTheMainWindow) {
    Open();
    const HWND page = Page(0);
    Click(page, IDC_OPT_DATA_FOLDER);
    Click(page, IDC_OPT_MANUAL);
    Click(page, IDC_OPT_SUPPORT);
    Click(page, IDC_OPT_ABOUT);
    ASSERT_EQ(MainMessages().size(), 4u);
    EXPECT_EQ(MainMessages()[0].message, UM_OPEN_DATA_FOLDER);
    EXPECT_EQ(MainMessages()[1].message, UM_OPEN_MANUAL);
    EXPECT_EQ(MainMessages()[2].message, UM_SUPPORT_MAIL);
    EXPECT_EQ(MainMessages()[3].message, UM_SHOW_ABOUT);
    EXPECT_FALSE(ApplyEnabled());
}

// Browsing through the closed list with the arrow keys asks nothing; the
// question comes when the page is applied, and "No" keeps the unit.
TEST_F(OptionsDialog, LengthUnitIsAskedForWhenTheChoiceIsFinal) {
    Open();
    const HWND page = Page(0);
    const SeenBox browsing = WithBoxAnswer(IDNO, [&] { Browse(page, IDC_OPT_LENGTH_UNIT, 1); });
    EXPECT_FALSE(browsing.found);
    const SeenBox no = WithBoxAnswer(IDNO, [&] { Apply(); });
    ASSERT_TRUE(no.found);
    EXPECT_EQ(no.caption, L"*Frage");
    EXPECT_EQ(SendDlgItemMessageW(page, IDC_OPT_LENGTH_UNIT, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(options_->LengthUnit, 0);
    EXPECT_EQ(options_->RestartRequired, 0);

    Browse(page, IDC_OPT_LENGTH_UNIT, 1);
    const SeenBox yes = WithBoxAnswer(IDYES, [&] { Apply(); });
    ASSERT_TRUE(yes.found);
    EXPECT_EQ(options_->LengthUnit, 1);
    EXPECT_EQ(options_->RestartRequired, 1);
}

TEST_F(OptionsDialog, LengthUnitNeedsARestartTheUserConfirms) {
    Open();
    const HWND page = Page(0);
    const SeenBox no = WithBoxAnswer(IDNO, [&] { Choose(page, IDC_OPT_LENGTH_UNIT, 1); });
    ASSERT_TRUE(no.found);
    EXPECT_EQ(no.caption, L"*Frage");
    EXPECT_EQ(no.owner, sheet_); // a child page cannot own a window: its sheet does
    EXPECT_EQ(SendDlgItemMessageW(page, IDC_OPT_LENGTH_UNIT, CB_GETCURSEL, 0, 0), 0);
    EXPECT_EQ(options_->LengthUnit, 0);
    EXPECT_EQ(options_->RestartRequired, 0);
    EXPECT_FALSE(Closed());

    const SeenBox yes = WithBoxAnswer(IDYES, [&] { Choose(page, IDC_OPT_LENGTH_UNIT, 1); });
    ASSERT_TRUE(yes.found);
    EXPECT_EQ(options_->LengthUnit, 1);
    EXPECT_EQ(options_->RestartRequired, 1);
    // The file written before the restart carries RestartRequired.
    ASSERT_FALSE(MainMessages().empty());
    EXPECT_EQ(MainMessages().front().message, UM_SAVE_OPTIONS);
    EXPECT_EQ(MainMessages().front().saveRequired, 1);
    EXPECT_EQ(MainMessages().front().restartRequired, 1);
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!PropSheet_IsDialogMessage(sheet_, &msg)) {
            DispatchMessageW(&msg);
        }
    }
    EXPECT_TRUE(Closed());
}

void WriteFileAged(const std::wstring& path, int days) {
    HANDLE f = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER t{{now.dwLowDateTime, now.dwHighDateTime}};
    t.QuadPart -= static_cast<ULONGLONG>(days) * 24 * 3600 * 10000000ULL;
    const FILETIME aged{t.LowPart, t.HighPart};
    SetFileTime(f, nullptr, nullptr, &aged);
    CloseHandle(f);
}

TEST_F(OptionsDialog, DeletesReportsOlderThanTheChosenAgeExceptCutToLength) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring data = std::wstring(temp) + L"lvt_options_reports\\";
    for (const wchar_t* dir : {L"", L"SDR", L"GAL"}) {
        CreateDirectoryW((data + dir).c_str(), nullptr);
    }
    WriteFileAged(data + L"SDR\\old.txt", 31);
    WriteFileAged(data + L"SDR\\recent.txt", 29);
    WriteFileAged(data + L"GAL\\old.txt", 40);
    std::memcpy(state_->DataPath, data.c_str(), (data.size() + 1) * sizeof(wchar_t));
    Open();
    const HWND page = Page(0);
    EXPECT_EQ(Field(page, IDC_OPT_REPORT_AGE), L"*3 Tage");
    Choose(page, IDC_OPT_REPORT_AGE, 2); // 30 days
    Click(page, IDC_OPT_DELETE_REPORTS);
    EXPECT_EQ(GetFileAttributesW((data + L"SDR\\old.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW((data + L"SDR\\recent.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesW((data + L"GAL\\old.txt").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_OPT_DELETE_REPORTS)));
    EXPECT_FALSE(ApplyEnabled());
    for (const wchar_t* f : {L"SDR\\recent.txt", L"GAL\\old.txt"}) {
        DeleteFileW((data + f).c_str());
    }
    for (const wchar_t* dir : {L"SDR", L"GAL", L""}) {
        RemoveDirectoryW((data + dir).c_str());
    }
}

// ---------------------------------------------------------------- machine page 1

TEST_F(OptionsDialog, SendAndReceiveSetsWithTheirXOnXOffFields) {
    Open();
    const HWND page = Page(1);
    EXPECT_TRUE(IsDlgButtonChecked(page, IDC_M1_SEND));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_M1_TIMEOUT)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_M1_XON_CHAR)));

    Click(page, IDC_M1_RECEIVE);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_M1_TIMEOUT)));
    Choose(page, IDC_M1_FLOW, 3); // Xon/Xoff
    EXPECT_EQ(machine().ReceivePort.FlowControl, 3);
    EXPECT_EQ(machine().ReceivePort.XOnXOffIn, 1u);
    EXPECT_EQ(machine().SendPort.FlowControl, 0);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_M1_XON_CHAR)));
    EXPECT_EQ(Field(page, IDC_M1_XON_CHAR), L"0x11");

    SetDlgItemTextW(page, IDC_M1_XOFF_CHAR, L"1B");
    EXPECT_EQ(machine().ReceivePort.XOffChar, 0x1B);
    SetDlgItemTextW(page, IDC_M1_XOFF_LIMIT, L"70000");
    EXPECT_EQ(machine().ReceivePort.XOffLimit, 65535);
    EXPECT_EQ(Field(page, IDC_M1_XOFF_LIMIT), L"65535");
    Choose(page, IDC_M1_BAUD, 14);
    EXPECT_EQ(machine().ReceivePort.BaudRate, 256000u);

    Choose(page, IDC_M1_FLOW, 1);
    EXPECT_EQ(machine().ReceivePort.XOnXOffIn, 0u);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_M1_XON_CHAR)));

    Click(page, IDC_M1_SEND);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_M1_TIMEOUT)));
    EXPECT_EQ(Field(page, IDC_M1_BAUD), L"9600");
    EXPECT_EQ(options_->PageModified[1], 1);
}

TEST_F(OptionsDialog, ListsAreStoredOnApplyAndAFailingListKeepsThePageOpen) {
    Open();
    const HWND page = Page(1);
    Type(page, IDC_M1_SPEEDS, L"1400; 2000; 710; 2000");
    Type(page, IDC_M1_HOLES, L"20; 15; 20");
    SetDlgItemTextW(page, IDC_M1_CRANK, L"40");
    Apply();
    EXPECT_FLOAT_EQ(machine().SpindleSpeeds[0], 710);
    EXPECT_FLOAT_EQ(machine().SpindleSpeeds[1], 1400);
    EXPECT_FLOAT_EQ(machine().SpindleSpeeds[2], 2000);
    EXPECT_FLOAT_EQ(machine().SpindleSpeeds[3], 0);
    EXPECT_EQ(machine().HoleCircles[0], 15);
    EXPECT_EQ(machine().HoleCircles[1], 20);
    EXPECT_EQ(machine().CrankTurnsPerHeadTurn, 40);
    EXPECT_TRUE(MainGot(UM_SAVE_OPTIONS));
    EXPECT_EQ(Field(page, IDC_M1_SPEEDS), L"710.0; 1400.0; 2000.0");
    EXPECT_EQ(options_->PageModified[1], 0);

    Type(page, IDC_M1_SPEEDS, L"500; 300");
    Type(page, IDC_M1_BLOCKS, L"0.0x0.0; 10x8; 10x10; 8x10");
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Click(sheet_, IDOK); });
    ASSERT_TRUE(box.found);
    EXPECT_EQ(box.text, L"*Eingabe der Parallelstücke überprüfen!\n"
                        L"Bei einem Eintrag ist die Tiefe größer, als die Höhe! ");
    EXPECT_FALSE(Closed());
    EXPECT_EQ(options_->PageModified[1], 1);
    EXPECT_FLOAT_EQ(machine().ParallelBlocks[1].Height, 0); // nothing of the failing list
    EXPECT_FLOAT_EQ(machine().SpindleSpeeds[0], 300);       // the speeds came before it
}

TEST_F(OptionsDialog, AListTheUserDidNotChangeIsNotReadBackFromItsRoundedText) {
    // 10 x 8 mm is shown as 0.394 x 0.315 in; reading that back would store
    // 10.0076 mm.
    options_->LengthUnit = 1;
    machine().ParallelBlocks[1].Height = 10.0f;
    machine().ParallelBlocks[1].Height2 = 8.0f;
    Open();
    const HWND page = Page(1);
    SetDlgItemTextW(page, IDC_M1_NAME, L"Fräse 2");
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(machine().MachineName)), L"Fräse 2");
    Apply();
    EXPECT_EQ(machine().ParallelBlocks[1].Height, 10.0f);
    EXPECT_EQ(machine().ParallelBlocks[1].Height2, 8.0f);
    EXPECT_EQ(machine().SpindleSpeeds[0], 250.0f);
}

// A full list is shown with all of its entries and goes through the page
// unchanged; a list with more entries than the profile holds, or longer than
// its field, is refused as a whole and the profile keeps what it had.
TEST_F(OptionsDialog, FullListsRoundTripAndOverlongListsAreRefused) {
    for (int i = 0; i < kSpindleSpeedCount; ++i) {
        machine().SpindleSpeeds[i] = 100.0f + 10.0f * static_cast<float>(i);
    }
    const std::vector<float> full(std::begin(machine().SpindleSpeeds),
                                  std::end(machine().SpindleSpeeds));
    Open();
    const HWND page = Page(1);
    HWND speeds = GetDlgItem(page, IDC_M1_SPEEDS);
    std::wstring shown(static_cast<size_t>(GetWindowTextLengthW(speeds)) + 1, L'\0');
    shown.resize(
        static_cast<size_t>(GetWindowTextW(speeds, shown.data(), static_cast<int>(shown.size()))));
    EXPECT_EQ(shown.substr(0, 13), L"100.0; 110.0;");
    EXPECT_EQ(shown.substr(shown.size() - 8), L"; 2590.0");
    SetDlgItemTextW(page, IDC_M1_NAME, L"Drehbank");
    Apply();
    EXPECT_EQ(
        std::vector<float>(std::begin(machine().SpindleSpeeds), std::end(machine().SpindleSpeeds)),
        full);

    // The same 250 speeds typed again in another order are stored again.
    std::wstring reversed;
    for (int i = kSpindleSpeedCount - 1; i >= 0; --i) {
        reversed += std::to_wstring(100 + 10 * i) + L"; ";
    }
    Type(page, IDC_M1_SPEEDS, reversed.c_str());
    EXPECT_TRUE(WithBoxAnswers(IDOK, [&] { Apply(); }).empty());
    EXPECT_EQ(
        std::vector<float>(std::begin(machine().SpindleSpeeds), std::end(machine().SpindleSpeeds)),
        full);

    // 300 speeds pasted.
    std::wstring pasted;
    for (int i = 0; i < 300; ++i) {
        pasted += std::to_wstring(1000 + i) + L"; ";
    }
    Type(page, IDC_M1_SPEEDS, pasted.c_str());
    SeenBox box = WithBoxAnswer(IDOK, [&] { Apply(); });
    ASSERT_TRUE(box.found);
    EXPECT_EQ(box.text, L"*Zu viele Drehzahlen: höchstens 250 Stufen. Es wurde nichts übernommen.");
    EXPECT_EQ(machine().SpindleSpeeds[0], 100.0f);
    EXPECT_EQ(machine().SpindleSpeeds[249], 2590.0f);

    // A paste longer than the field: the field keeps a fragment, which is
    // refused. (A field of 100 characters stands in for the real limit,
    // which an edit control under Wine fills only slowly.)
    Type(page, IDC_M1_SPEEDS, L"");
    SendDlgItemMessageW(page, IDC_M1_SPEEDS, EM_LIMITTEXT, 100, 0);
    const std::wstring huge = pasted.substr(0, 200);
    SendDlgItemMessageW(page, IDC_M1_SPEEDS, EM_REPLACESEL, TRUE,
                        reinterpret_cast<LPARAM>(huge.c_str()));
    box = WithBoxAnswer(IDOK, [&] { Apply(); });
    ASSERT_TRUE(box.found);
    EXPECT_EQ(box.text, L"*Die Liste ist länger, als das Feld fasst. Es wurde nichts übernommen.");
    EXPECT_EQ(machine().SpindleSpeeds[0], 100.0f);
    EXPECT_EQ(machine().SpindleSpeeds[1], 110.0f);
}

TEST_F(OptionsDialog, ClearingTheMachineAsksFirstAndLeavesCom1AndOneStopBit) {
    std::memcpy(machine().MachineName, u"Drehbank", 18);
    machine().ToolDatabase.Records[0].NcData[0] = u'T';
    Open();
    const HWND page = Page(1);
    const SeenBox no = WithBoxAnswer(IDNO, [&] { Click(page, IDC_M1_CLEAR_MACHINE); });
    ASSERT_TRUE(no.found);
    EXPECT_EQ(no.caption, L"*Frage");
    EXPECT_EQ(std::u16string(machine().MachineName), u"Drehbank");
    EXPECT_EQ(machine().ToolDatabase.Records[0].NcData[0], u'T');
    EXPECT_EQ(options_->PageModified[1], 0);

    WithBoxAnswer(IDYES, [&] { Click(page, IDC_M1_CLEAR_MACHINE); });
    EXPECT_EQ(machine().MachineName[0], 0);
    EXPECT_EQ(machine().ToolDatabase.Records[0].NcData[0], 0);
    EXPECT_FLOAT_EQ(machine().SpindleSpeeds[0], 0);
    EXPECT_EQ(machine().SendPort.Port, 1);
    EXPECT_EQ(machine().ReceivePort.StopBits, 1.0f);
    EXPECT_EQ(Field(page, IDC_M1_NAME), L"");
    EXPECT_EQ(Field(page, IDC_M1_PORT), L"COM1");
    EXPECT_EQ(options_->PageModified[1], 1);
}

TEST_F(OptionsDialog, PortTestWithoutAPortShowsNoLinesAndStopsCleanly) {
    Open();
    const HWND page = Page(1);
    Click(page, IDC_M1_TEST); // "COM0" cannot be opened: no message
    EXPECT_EQ(Field(page, IDC_M1_TEST), L"*Stop");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_M1_CTS)));
    EXPECT_EQ(state_->ComPort, 0u);
    Sleep(60);
    MSG msg;
    while (PeekMessageW(&msg, page, 0, 0, PM_REMOVE)) {
        DispatchMessageW(&msg);
    }
    EXPECT_FALSE(IsDlgButtonChecked(page, IDC_M1_CONNECTED));
    Click(page, IDC_M1_TEST);
    EXPECT_EQ(Field(page, IDC_M1_TEST), L"*Test");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_M1_CTS)));

    Click(page, IDC_M1_TEST); // running again when the sheet closes
    Click(sheet_, IDOK);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(Field(page, IDC_M1_TEST), L"*Test");
}

TEST(PortTest, PostsTheLinesUntilStoppedAndClosesOnlyItsOwnPort) {
    AppState* s = static_cast<AppState*>(calloc(1, sizeof(AppState)));
    LVT_Options* o = static_cast<LVT_Options*>(AllocateTestBlock(sizeof(LVT_Options)));
    s->Options = o;
    s->ComPort = 0x1234; // a port some other part of the program holds
    HWND target = CreateWindowExW(0, L"Static", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                  GetModuleHandleW(nullptr), nullptr);
    {
        PortTest test;
        ASSERT_TRUE(test.Start(target, *s, u"LVT_NO_SUCH_PORT", PortOpenRequest{}));
        EXPECT_TRUE(test.running());
        EXPECT_FALSE(test.portOpen());
        MSG msg;
        int statuses = 0;
        LPARAM run = 0;
        // The first two arrive within milliseconds, or seconds on a busy machine.
        const ULONGLONG end = GetTickCount64() + 5000;
        while (statuses < 2 && GetTickCount64() < end) {
            Sleep(10);
            while (PeekMessageW(&msg, target, kPortStatusMessage, kPortStatusMessage, PM_REMOVE)) {
                EXPECT_EQ(msg.wParam, 0u);
                run = msg.lParam;
                ++statuses;
            }
        }
        EXPECT_GE(statuses, 2); // cleared, then the first reading
        EXPECT_TRUE(test.IsCurrent(run));
        test.Stop();
        EXPECT_FALSE(test.running());
        EXPECT_FALSE(test.IsCurrent(run));
    }
    EXPECT_EQ(s->ComPort, 0x1234u);
    DestroyWindow(target);
    FreeTestBlock(o);
    free(s);
}

TEST(SerialLink, APortThatCannotBeOpenedLeavesTheSharedHandle) {
    AppState* s = static_cast<AppState*>(calloc(1, sizeof(AppState)));
    LVT_Options* o = static_cast<LVT_Options*>(AllocateTestBlock(sizeof(LVT_Options)));
    s->Options = o;
    EXPECT_FALSE(OpenComPort(*s, u"LVT_NO_SUCH_PORT", PortOpenRequest{}));
    EXPECT_EQ(s->ComPort, 0u);
    EXPECT_EQ(ComDevicePath(u"COM10"), L"\\\\.\\COM10");
    const ModemLines lines = ModemLinesOf(MS_DSR_ON | MS_RLSD_ON);
    EXPECT_FALSE(lines.cts);
    EXPECT_TRUE(lines.dsr);
    EXPECT_TRUE(lines.rlsd);
    EXPECT_TRUE(lines.connected());
    EXPECT_FALSE(ModemLinesOf(0).connected());
    FreeTestBlock(o);
    free(s);
}

// ---------------------------------------------------------------- machine page 2

TEST_F(OptionsDialog, EditorCheckBoxesSetTheMode) {
    machine().EditorMode = 1;
    Open();
    const HWND page = Page(2);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_M2_SELECT_EDITOR)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_M2_NOTEPAD)));
    Click(page, IDC_M2_EXTERNAL_EDITOR);
    EXPECT_EQ(machine().EditorMode, 2);
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page, IDC_M2_SELECT_EDITOR)));
    Click(page, IDC_M2_NOTEPAD);
    EXPECT_EQ(machine().EditorMode, 3);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page, IDC_M2_SELECT_EDITOR)));
    Click(page, IDC_M2_EXTERNAL_EDITOR);
    EXPECT_EQ(machine().EditorMode, 1);
    EXPECT_FALSE(IsDlgButtonChecked(page, IDC_M2_NOTEPAD));
}

TEST_F(OptionsDialog, AnUnchangedNcPageIsNotStoredFromItsRoundedFields) {
    machine().DwellRevolutions = 2.126f; // shown as "2.13"
    Open();
    const HWND page = Page(2);
    EXPECT_EQ(Field(page, IDC_M2_DWELL), L"2.13");
    Click(sheet_, IDOK);
    EXPECT_TRUE(Closed());
    EXPECT_EQ(machine().DwellRevolutions, 2.126f);
    EXPECT_FALSE(MainGot(UM_SAVE_OPTIONS));
}

TEST_F(OptionsDialog, KeywordListErrorKeepsThePageOpenAndTheListsAsTheyWere) {
    std::memcpy(machine().NcColourKeywordLists[3], u"( )", 8);
    Open();
    const HWND page = Page(2);
    Type(page, IDC_M2_KEYWORDS4, L"( ) [ ] { } <");
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Apply(); });
    ASSERT_TRUE(box.found);
    EXPECT_EQ(box.caption, L"Error");
    EXPECT_EQ(box.owner, main_);
    EXPECT_EQ(std::u16string(machine().NcColourKeywordLists[3]), u"( )");
    EXPECT_FALSE(MainGot(UM_SAVE_OPTIONS));

    Type(page, IDC_M2_KEYWORDS4, L"( ) [ ] { }");
    Apply();
    EXPECT_EQ(std::u16string(machine().NcColourKeywordLists[3]), u"( ) [ ] { }");
    EXPECT_EQ(machine().NcKeywordLast - machine().NcKeywordList4Start, 5u);
    EXPECT_TRUE(MainGot(UM_SAVE_OPTIONS));
}

TEST_F(OptionsDialog, TankEntriesStoredAppliedAndDeleted) {
    Open();
    const HWND page = Page(2);
    SetDlgItemTextW(page, IDC_M2_TANK_NAME, L"Tank A");
    SetDlgItemTextW(page, IDC_M2_TANK_LENGTH, L"600x");
    EXPECT_EQ(Field(page, IDC_M2_TANK_LENGTH), L"600");
    SetDlgItemTextW(page, IDC_M2_TANK_WIDTH, L"400");
    SetDlgItemTextW(page, IDC_M2_TANK_MAX_FILL, L"80");
    Click(page, IDC_M2_TANK_STORE_NEW);
    EXPECT_EQ(std::u16string(machine().KsmTanks[0].TankName), u"Tank A");
    EXPECT_FLOAT_EQ(machine().KsmTanks[0].Length, 600);
    EXPECT_FLOAT_EQ(machine().KsmTanks[0].MaxFill, 80000); // litres typed, ml stored
    EXPECT_EQ(SendDlgItemMessageW(page, IDC_M2_TANKS, CB_GETCOUNT, 0, 0), 1);

    SetDlgItemTextW(page, IDC_M2_TANK_NAME, L"Tank B");
    Click(page, IDC_M2_TANK_STORE_NEW);
    EXPECT_EQ(machine().KsmSelectedTank, 1u);
    Click(page, IDC_M2_TANK_APPLY);
    EXPECT_EQ(state_->KsmRefreshPending, 1);
    EXPECT_FLOAT_EQ(options_->KsmLength, 600);
    EXPECT_FLOAT_EQ(options_->KsmMaxFill, 80000);
    EXPECT_TRUE(MainGot(UM_SAVE_OPTIONS));

    const SeenBox no = WithBoxAnswer(IDNO, [&] { Click(page, IDC_M2_TANK_DELETE); });
    ASSERT_TRUE(no.found);
    EXPECT_EQ(no.caption, L"*Frage");
    EXPECT_EQ(std::u16string(machine().KsmTanks[1].TankName), u"Tank B");
    WithBoxAnswer(IDYES, [&] { Click(page, IDC_M2_TANK_DELETE); });
    EXPECT_EQ(machine().KsmTanks[1].TankName[0], 0);
    EXPECT_EQ(machine().KsmSelectedTank, 0u);
    EXPECT_EQ(Field(page, IDC_M2_TANK_NAME), L"Tank A");
}

// The tank volumes are typed in the volume unit of the general page; their
// labels say which, and follow a change of it on the same sheet.
TEST_F(OptionsDialog, TankVolumeLabelsShowTheVolumeUnit) {
    options_->VolumeUnit = 0;
    Open();
    HWND machine2 = Page(2);
    EXPECT_EQ(Field(machine2, IDC_M2_TANK_MAX_FILL_LABEL), L"*KSM Tank max. F\u00fcllmenge [l]:");
    EXPECT_EQ(Field(machine2, IDC_M2_TANK_VOLUME_LABEL), L"*Tank Volumen/H\u00f6heneinheit [l]:");
    Choose(Page(0), IDC_OPT_VOLUME_UNIT, 2);
    machine2 = Page(2);
    EXPECT_EQ(Field(machine2, IDC_M2_TANK_MAX_FILL_LABEL),
              L"*KSM Tank max. F\u00fcllmenge [gal (US)]:");
    const HWND machine1 = Page(1);
    EXPECT_EQ(Field(machine1, IDC_M1_TOUT_MINUTES_UNIT), L"*min");
}

} // namespace
} // namespace lvt
