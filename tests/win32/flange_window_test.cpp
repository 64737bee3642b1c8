// The flange window in this process, from the program's own dialog template,
// beside a stand-in main window: the layout of each flange type, the field
// hand-ins, a calculation with its fields, messages and report, the origin
// choice, the paired edit menu, the preview, the holes as NC code on the
// clipboard, the DXF export through the real save dialog, the hand-over to
// the calculations plug-in and back, inch input and the saved part.
#include <windows.h>

#include <commctrl.h>

#include "app/app_state.h"
#include "app/messages.h"
#include "app/used_window_data.h"
#include "common/ui_win32.h"
#include "design/dxf_file_win32.h"
#include "design/dxf_writer.h"
#include "design/flange.h"
#include "design/flange_window.h"
#include "resources/fla_ids.h"
#include "resources/menu_ids.h"
#include "settings/lvt_options.h"
#include "tests/file_bytes.h"
#include "tests/win32/window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace lvt {
namespace {

namespace fs = std::filesystem;

constexpr UINT kOptionsChanged = 2391;

bool Has(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A coordinate row of the report.
std::string Row(int number, double x, double y) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "P%04d X: %8.3f  / Y: %8.3f", number, x, y);
    return buffer;
}

std::string FileText(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------- save dialog

// How the test answers the save dialog: the name typed, the 0-based entry of
// the type list (-1 leaves it), or cancel. Message boxes on the way (the
// question before a file is replaced, the window's own) are answered with
// "Yes" where they have it, else OK, and remembered.
struct SaveAnswer {
    std::wstring name;
    int filter = -1;
    bool cancel = false;
};

struct SaveDialogSeen {
    bool dialog = false;
    std::wstring filters; // the type list, entries joined by "|"
    std::vector<std::wstring> boxes;
};

SaveAnswer g_answer;
SaveDialogSeen g_seen;
std::vector<HWND> g_handled;

HWND FindChild(HWND parent, int id, const wchar_t* className) {
    struct Search {
        int id;
        const wchar_t* className;
        HWND found;
    } search = {id, className, nullptr};
    EnumChildWindows(
        parent,
        [](HWND child, LPARAM lp) -> BOOL {
            auto* s = reinterpret_cast<Search*>(lp);
            wchar_t name[64] = {};
            GetClassNameW(child, name, 64);
            if (GetDlgCtrlID(child) == s->id && lstrcmpiW(name, s->className) == 0) {
                s->found = child;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::wstring WindowTextOf(HWND hwnd) {
    wchar_t text[1024] = {};
    GetWindowTextW(hwnd, text, 1024);
    return text;
}

void AnswerSaveDialog(HWND dialog) {
    g_seen.dialog = true;
    HWND types = GetDlgItem(dialog, 1136); // cmb1
    const LRESULT n = SendMessageW(types, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        wchar_t text[128] = {};
        SendMessageW(types, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        g_seen.filters += (i ? L"|" : L"") + std::wstring(text);
    }
    if (g_answer.cancel) {
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        return;
    }
    if (g_answer.filter >= 0) {
        SendMessageW(types, CB_SETCURSEL, static_cast<WPARAM>(g_answer.filter), 0);
        SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(1136, CBN_SELENDOK),
                     reinterpret_cast<LPARAM>(types));
    }
    SetWindowTextW(FindChild(dialog, 1148, L"Edit"), g_answer.name.c_str()); // the name
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
}

BOOL CALLBACK FindDialogs(HWND top, LPARAM) {
    DWORD pid = 0;
    GetWindowThreadProcessId(top, &pid);
    if (pid != GetCurrentProcessId() || !IsWindowVisible(top) ||
        std::find(g_handled.begin(), g_handled.end(), top) != g_handled.end()) {
        return TRUE;
    }
    if (GetDlgItem(top, 1136)) {
        g_handled.push_back(top);
        AnswerSaveDialog(top);
    } else if (HWND text = GetDlgItem(top, 0xFFFF)) { // a message box
        g_handled.push_back(top);
        g_seen.boxes.push_back(WindowTextOf(top) + L": " + WindowTextOf(text));
        PostMessageW(top, WM_COMMAND, GetDlgItem(top, IDYES) ? IDYES : IDOK, 0);
    }
    return TRUE;
}

void CALLBACK PollDialogs(HWND, UINT, UINT_PTR, DWORD) {
    EnumWindows(FindDialogs, 0);
}

SaveDialogSeen WithSaveDialog(const SaveAnswer& answer, const std::function<void()>& action) {
    g_answer = answer;
    g_seen = SaveDialogSeen();
    g_handled.clear();
    const UINT_PTR timer = SetTimer(nullptr, 0, 50, PollDialogs);
    action();
    KillTimer(nullptr, timer);
    return g_seen;
}

// ---------------------------------------------------------------- fixture

class FlangeWindow : public WindowFixture {
  protected:
    void SetUp() override {
        WindowFixture::SetUp();
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        dxfDir_ = fs::path(temp) / (L"lvt_flange_dxf_" + std::to_wstring(GetCurrentProcessId()));
        fs::create_directories(dxfDir_);
    }
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(dxfDir_, ignored);
        WindowFixture::TearDown();
    }

    HWND Open() { return OpenDialog(IDD_FLA, FlangeDialogProc); }
    FlaSavedInputs& Saved() { return windowData_->FlaInputs; }

    // Leaving a field, as the focus moving on would.
    void Leave(int id) {
        SendMessageW(dialog_, WM_COMMAND, MAKEWPARAM(id, EN_KILLFOCUS),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog_, id)));
    }

    void ChooseType(int type) { Select(IDC_FLA_TYPE, type); }
    std::vector<std::wstring> TypeTexts() const { return Items(IDC_FLA_TYPE); }

    // The style, as the window may not be on the screen yet.
    bool Shown(int id) const {
        return (GetWindowLongW(GetDlgItem(dialog_, id), GWL_STYLE) & WS_VISIBLE) != 0;
    }

    // The round flange of the examples: 6 holes of 10 mm on 100 mm, the
    // angle filled in by leaving the count field.
    void TypeRoundFlange() {
        Type(IDC_FLA_COUNT_A, L"6");
        Leave(IDC_FLA_COUNT_A);
        Type(IDC_FLA_PITCH_CIRCLE_A, L"100");
        Type(IDC_FLA_HOLE_A, L"10");
    }

    // The preview as it paints into a bitmap of its client size.
    struct Picture {
        std::vector<COLORREF> pixels;
        int width = 0, height = 0;
        bool Black(int x, int y) const {
            return x >= 0 && y >= 0 && x < width && y < height &&
                   pixels[static_cast<size_t>(y * width + x)] == RGB(0, 0, 0);
        }
        // Black within one pixel: the pen may land on either side.
        bool BlackNear(int x, int y) const {
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    if (Black(x + dx, y + dy)) {
                        return true;
                    }
                }
            }
            return false;
        }
        int BlackCount() const {
            return static_cast<int>(std::count(pixels.begin(), pixels.end(), RGB(0, 0, 0)));
        }
    };
    Picture PreviewPicture() {
        const PrintedClient printed = PrintClient(GetDlgItem(dialog_, IDC_FLA_PREVIEW_AREA));
        Picture p;
        p.width = printed.width;
        p.height = printed.height;
        p.pixels = printed.pixels;
        return p;
    }

    fs::path dxfDir_;
};

// ---------------------------------------------------------------- opening

// Type 0, circle A, the centre: only what a round flange with one circle
// needs; report, DXF and auto-open wait for a calculation; the origin buttons
// sit with their circles on the markers of the sketch.
TEST_F(FlangeWindow, FirstOpeningShowsTheRoundFlangeAndMarksTheSavedPartValid) {
    options_->OpenReportsAutomatically = 1;
    ASSERT_TRUE(Open());
    const std::vector<std::wstring> types = TypeTexts();
    ASSERT_EQ(types.size(), 9u);
    EXPECT_EQ(types[0], L"*Flansch, rund, 1 Lochkreis");
    EXPECT_EQ(types[8], L"*Flansch, beliebige Form, 1 Lochkreis, Sektion");
    EXPECT_EQ(SendDlgItemMessageW(dialog_, IDC_FLA_TYPE, CB_GETCURSEL, 0, 0), 0);
    for (int id : {IDC_FLA_COUNT_A, IDC_FLA_AUTO_A, IDC_FLA_OUTER, IDC_FLA_INNER,
                   IDC_FLA_ORIGIN_CENTRE, IDC_FLA_ORIGIN_USER}) {
        EXPECT_TRUE(Shown(id)) << id;
    }
    for (int id : {IDC_FLA_COUNT_B, IDC_FLA_SHOW_A, IDC_FLA_SHOW_B, IDC_FLA_COLLAR,
                   IDC_FLA_ORIGIN_X, IDC_FLA_ORIGIN_TOP_LEFT, IDC_FLA_PREVIEW_AREA}) {
        EXPECT_FALSE(Shown(id)) << id;
    }
    EXPECT_TRUE(Checked(IDC_FLA_ORIGIN_CENTRE));
    EXPECT_TRUE(Checked(IDC_FLA_AUTO_OPEN)); // from the settings
    for (uint16_t id : kFlaEnabledAfterCalculation) {
        EXPECT_FALSE(Enabled(id)) << id;
    }
    EXPECT_EQ(Text(IDC_FLA_PITCH_CIRCLE_LABEL), L"*Lochkreis-Durchmesser [mm]:");
    EXPECT_NE(state_->PictureStream, 0u); // the sketch was found and read

    for (const FlaMarker& m : kFlaOriginMarkers) {
        RECT r = {};
        GetWindowRect(GetDlgItem(dialog_, m.controlId), &r);
        MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_LE(std::abs((r.left + r.right) / 2 - m.x), 1) << m.controlId;
        EXPECT_LE(std::abs((r.top + r.bottom) / 2 - m.y), 1) << m.controlId;
    }
    EXPECT_EQ(Saved().Valid, 1);
    EXPECT_EQ(Saved().FlangeType, 0);
    EXPECT_EQ(Saved().OriginChoice, 5);
    EXPECT_EQ(Saved().AutoOpen, 1);
    EXPECT_TRUE(MainMessageNumbers().empty());
}

// ---------------------------------------------------------------- calculation

// Leaving the count fills the angle; "Berechnen" resolves the pitch, proposes
// the outer diameter, writes the report with the holes clockwise from the top
// and enables report, DXF and auto-open. "Auto" turns the first hole by half
// the spacing.
TEST_F(FlangeWindow, CalculationFillsTheMissingSizesAndListsTheHoles) {
    EnableReports(L"FLA");
    ASSERT_TRUE(Open());
    TypeRoundFlange();
    EXPECT_EQ(Text(IDC_FLA_ANGLE_A), L" 60.00");
    Press(IDC_FLA_CALCULATE);
    EXPECT_EQ(Text(IDC_FLA_PITCH_A), L" 50.00");
    EXPECT_EQ(Text(IDC_FLA_OUTER), L"112.00");
    EXPECT_EQ(Text(IDC_FLA_PITCH_CIRCLE_A), L"100.00");
    for (uint16_t id : kFlaEnabledAfterCalculation) {
        EXPECT_TRUE(Enabled(id)) << id;
    }
    std::vector<std::string> lines = NewestReport();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], "*Flansche");
    EXPECT_TRUE(Has(lines, "*DXF-Datei: *keine"));
    EXPECT_TRUE(Has(lines, Row(1, 0, 0)));
    EXPECT_TRUE(Has(lines, Row(2, 0, 50)));
    EXPECT_TRUE(Has(lines, Row(3, 43.301, 25)));
    EXPECT_TRUE(Has(lines, Row(5, 0, -50)));
    EXPECT_TRUE(Has(lines, Row(7, -43.301, 25)));
    EXPECT_FALSE(Has(lines, Row(8, 0, 0)));

    CheckDlgButton(dialog_, IDC_FLA_AUTO_A, BST_CHECKED);
    Press(IDC_FLA_AUTO_A);
    Press(IDC_FLA_CALCULATE);
    EXPECT_EQ(Text(IDC_FLA_OFFSET_A), L" 30.00");
    lines = NewestReport();
    EXPECT_TRUE(Has(lines, Row(2, 25, 43.301)));

    Press(IDC_FLA_EXIT);
    EXPECT_EQ(MainMessageNumbers(), std::vector<UINT>{UM_EXIT_REQUEST});
    EXPECT_EQ(Saved().HoleCountA, 6);
    EXPECT_FLOAT_EQ(Saved().PitchA, 50);
    EXPECT_FLOAT_EQ(Saved().OuterDiameter, 112);
    EXPECT_FLOAT_EQ(Saved().AngleOffsetA, 30);
    EXPECT_EQ(Saved().AutoOffsetA, 1);
}

// Leaving an angle that divides the circle gives the count; one that does
// not gives 0 (the count field takes whole numbers only).
TEST_F(FlangeWindow, LeavingTheAngleGivesTheCount) {
    ASSERT_TRUE(Open());
    const struct {
        const wchar_t* angle;
        const wchar_t* count;
    } cases[] = {{L"45", L"8"}, {L"51.43", L"7"}, {L"50", L"0"}};
    for (const auto& c : cases) {
        Type(IDC_FLA_ANGLE_A, c.angle);
        Leave(IDC_FLA_ANGLE_A);
        EXPECT_EQ(Text(IDC_FLA_COUNT_A), c.count) << c.angle;
    }
}

// The checks in order: a failure of circle A, then the missing count of B;
// the caption is the error caption, the window counts as calculated, the
// record has no holes (no NC code), and the fields stay as typed.
TEST_F(FlangeWindow, FailedChecksShowTheirMessagesInOrderAndComputeNoHoles) {
    ASSERT_TRUE(Open());
    ChooseType(2); // round, two circles
    Type(IDC_FLA_PITCH_CIRCLE_A, L"100");
    Type(IDC_FLA_HOLE_A, L"10");
    const std::vector<SeenBox> boxes = WithBoxAnswers(IDOK, [&] { Press(IDC_FLA_CALCULATE); });
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].caption, L"*Error");
    EXPECT_EQ(boxes[0].text, L"*Lochkreis A: Anzahl der Bohrungen fehlt.");
    EXPECT_EQ(boxes[0].owner, dialog_);
    EXPECT_EQ(boxes[1].text, L"*Lochkreis B: Anzahl der Bohrungen fehlt.");
    EXPECT_TRUE(Enabled(IDC_FLA_REPORT));
    EXPECT_EQ(Text(IDC_FLA_PITCH_CIRCLE_A), L"100");

    // Over 100 holes: the point-list message with its own caption.
    ChooseType(0);
    Type(IDC_FLA_COUNT_A, L"101");
    Leave(IDC_FLA_COUNT_A);
    Type(IDC_FLA_OUTER, L"200");
    SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_FLA_CALCULATE); });
    EXPECT_EQ(box.caption, L"Error");
    EXPECT_EQ(box.text, L"Anzahl der Bohrungen LK1 zu gro0 f\u00fcr Punkteliste");
    ASSERT_TRUE(CopyLongTextToClipboard(dialog_, u"before"));
    Press(IDC_FLA_COPY_NC);
    EXPECT_EQ(ClipboardText(dialog_), u"before");

    Type(IDC_FLA_COUNT_A, L"100");
    Leave(IDC_FLA_COUNT_A);
    box = WithBoxAnswer(IDOK, [&] { Press(IDC_FLA_CALCULATE); });
    EXPECT_FALSE(box.found) << box.text;
}

// "Erm." beside the pitch-circle diameter: from count and pitch, or the
// message with the built-in caption "*Fehler".
TEST_F(FlangeWindow, PitchCircleFromCountAndPitch) {
    ASSERT_TRUE(Open());
    Type(IDC_FLA_PITCH_A, L"50");
    SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_FLA_PITCH_CIRCLE_FROM_PITCH); });
    ASSERT_TRUE(box.found);
    EXPECT_EQ(box.caption, L"*Fehler");
    EXPECT_EQ(box.text, L"*F\u00fcr die Ermittlung des Lochkreis-Durchmessers muss die Anzahl der "
                        L"Bohrungen und der Bohrungs-Stich angeben werden");
    Type(IDC_FLA_COUNT_A, L"6");
    Press(IDC_FLA_PITCH_CIRCLE_FROM_PITCH);
    EXPECT_EQ(Text(IDC_FLA_PITCH_CIRCLE_A), L"100.00");
    EXPECT_EQ(Text(IDC_FLA_ANGLE_A), L" 60.00");
}

// ---------------------------------------------------------------- types and origin

// Two circles show the circle buttons and one set of fields at a time; the
// collar types the collar; the sector its centre fields with its own labels
// and tips and no origin buttons.
TEST_F(FlangeWindow, EachTypeShowsItsControlsLabelsAndTips) {
    ASSERT_TRUE(Open());
    ChooseType(3); // round, two circles, collar
    EXPECT_TRUE(Shown(IDC_FLA_SHOW_A));
    EXPECT_TRUE(Shown(IDC_FLA_COLLAR));
    EXPECT_TRUE(Checked(IDC_FLA_SHOW_A));
    EXPECT_TRUE(Shown(IDC_FLA_COUNT_A));
    EXPECT_FALSE(Shown(IDC_FLA_COUNT_B));
    Press(IDC_FLA_SHOW_B);
    EXPECT_FALSE(Shown(IDC_FLA_COUNT_A));
    EXPECT_TRUE(Shown(IDC_FLA_COUNT_B));
    EXPECT_TRUE(Shown(IDC_FLA_OFFSET_B_LABEL));
    EXPECT_FALSE(Shown(IDC_FLA_OFFSET_A_LABEL));

    Type(IDC_FLA_COLLAR, L"30");
    ChooseType(8); // sector
    EXPECT_EQ(Text(IDC_FLA_COLLAR), L"  0.00");
    EXPECT_TRUE(Shown(IDC_FLA_COUNT_A)); // one circle: always A
    EXPECT_FALSE(Shown(IDC_FLA_AUTO_A));
    EXPECT_FALSE(Shown(IDC_FLA_OUTER));
    EXPECT_TRUE(Shown(IDC_FLA_ORIGIN_X));
    for (const FlaMarker& m : kFlaOriginMarkers) {
        EXPECT_FALSE(Shown(m.controlId)) << m.controlId;
    }
    EXPECT_EQ(Text(IDC_FLA_ORIGIN_X_LABEL), L"*Lochkreismitte X:");
    EXPECT_EQ(Text(IDC_FLA_ANGLE_LABEL), L"*Winkel zwischen Bohrungen [ \u00b0 ]:");

    // The tips follow the type: the angle of circle A is the sixth.
    auto tip = [&](int control, uint32_t slot) {
        MSG msg;
        const DWORD end = GetTickCount() + 2000;
        while (!state_->ToolTipWindows[ToolTipIndex(kWindowFla, slot)] && GetTickCount() < end) {
            while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
                DispatchMessageW(&msg);
            }
            Sleep(10);
        }
        HWND window = reinterpret_cast<HWND>(
            static_cast<uintptr_t>(state_->ToolTipWindows[ToolTipIndex(kWindowFla, slot)]));
        wchar_t text[512] = {};
        TTTOOLINFOW info = {};
        info.cbSize = TTTOOLINFOW_V2_SIZE;
        info.hwnd = dialog_;
        info.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(dialog_, control));
        info.lpszText = text;
        SendMessageW(window, TTM_GETTEXTW, 512, reinterpret_cast<LPARAM>(&info));
        return std::wstring(text);
    };
    EXPECT_EQ(tip(IDC_FLA_ANGLE_A, 5), L"*Winkel zwischen benachbarten Bohrungen der Sektion");
    ChooseType(4);
    EXPECT_EQ(tip(IDC_FLA_ANGLE_A, 5),
              L"*Winkel zwischen benachbarten Bohrungen; beim Vollkreis 360\u00b0 / Anzahl");
    EXPECT_EQ(Text(IDC_FLA_ANGLE_LABEL), L"*Winkel Bohrungen [ \u00b0 ]:");
    EXPECT_TRUE(Checked(IDC_FLA_ORIGIN_BOTTOM_LEFT)); // the sector chose it
    EXPECT_TRUE(Shown(IDC_FLA_ORIGIN_TOP_RIGHT));
}

// A square with its corner as origin: choosing the corner after a
// calculation calculates again, and the report counts from the corner. The
// user point shows its fields; the centre writes 0 into them.
TEST_F(FlangeWindow, OriginChoiceRecalculatesAndMovesTheCoordinates) {
    EnableReports(L"FLA");
    ASSERT_TRUE(Open());
    ChooseType(4); // square, one circle
    TypeRoundFlange();
    Type(IDC_FLA_OUTER, L"120");
    Press(IDC_FLA_CALCULATE);
    EXPECT_TRUE(Has(NewestReport(), Row(2, 0, 50)));

    Press(IDC_FLA_ORIGIN_BOTTOM_LEFT);
    std::vector<std::string> lines = NewestReport();
    EXPECT_TRUE(Has(lines, Row(1, 60, 60)));
    EXPECT_TRUE(Has(lines, Row(2, 60, 110)));
    EXPECT_FALSE(Shown(IDC_FLA_ORIGIN_X));

    Press(IDC_FLA_ORIGIN_USER);
    EXPECT_TRUE(Checked(IDC_FLA_ORIGIN_USER));
    EXPECT_TRUE(Shown(IDC_FLA_ORIGIN_X));
    Type(IDC_FLA_ORIGIN_X, L"10");
    Type(IDC_FLA_ORIGIN_Y, L"-5");
    Press(IDC_FLA_CALCULATE);
    EXPECT_TRUE(Has(NewestReport(), Row(2, 10, 45)));

    Press(IDC_FLA_ORIGIN_CENTRE);
    EXPECT_EQ(Text(IDC_FLA_ORIGIN_X), L"0");
    EXPECT_EQ(Text(IDC_FLA_ORIGIN_Y), L"0");
    EXPECT_FALSE(Shown(IDC_FLA_ORIGIN_X));
    EXPECT_TRUE(Has(NewestReport(), Row(2, 0, 50)));
    Press(IDC_FLA_EXIT);
    EXPECT_EQ(Saved().OriginChoice, 5);
    EXPECT_EQ(Saved().FlangeType, 4);
}

// ---------------------------------------------------------------- edit menu

// Exactly the coupled fields offer "clear the corresponding fields"; from a
// pitch-circle diameter it clears that and the pitch, from a count the count,
// the angle and the pitch, and the next calculation sees the zeros.
TEST_F(FlangeWindow, PairedMenuClearsTheCorrespondingSizes) {
    ASSERT_TRUE(Open());
    for (int id : {IDC_FLA_COUNT_A, IDC_FLA_PITCH_CIRCLE_A, IDC_FLA_HOLE_A, IDC_FLA_PITCH_A,
                   IDC_FLA_ANGLE_A, IDC_FLA_OFFSET_A, IDC_FLA_COUNTERBORE_A, IDC_FLA_OUTER}) {
        const SeenMenu menu = UseFieldMenu(id);
        ASSERT_GE(menu.items.size(), 5u) << id;
        if (IsCoupledField(static_cast<uint16_t>(id))) {
            EXPECT_EQ(menu.items.back(), L"*Korrespondierende Felder l\u00f6schen") << id;
        } else {
            EXPECT_EQ(menu.items.back(), L"*Feld l\u00f6schen") << id;
        }
    }
    TypeRoundFlange();
    Type(IDC_FLA_PITCH_A, L"50");
    const SeenMenu onCircle = UseFieldMenu(IDC_FLA_PITCH_CIRCLE_A);
    UseFieldMenu(IDC_FLA_PITCH_CIRCLE_A, static_cast<int>(onCircle.items.size()) - 1);
    EXPECT_EQ(Text(IDC_FLA_PITCH_CIRCLE_A), L"0");
    EXPECT_EQ(Text(IDC_FLA_PITCH_A), L"0");
    EXPECT_EQ(Text(IDC_FLA_COUNT_A), L"6");
    UseFieldMenu(IDC_FLA_COUNT_A, static_cast<int>(onCircle.items.size()) - 1);
    EXPECT_EQ(Text(IDC_FLA_COUNT_A), L"0");
    EXPECT_EQ(Text(IDC_FLA_ANGLE_A), L"0");
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_FLA_CALCULATE); });
    EXPECT_EQ(box.text, L"*Lochkreis A: Anzahl der Bohrungen fehlt.");
}

// Typed characters: counts take digits only, sizes no sign, offsets and the
// user origin a minus.
TEST_F(FlangeWindow, FieldsRepairWhatTheirKindDoesNotTake) {
    ASSERT_TRUE(Open());
    Type(IDC_FLA_COUNT_A, L"6.5");
    EXPECT_EQ(Text(IDC_FLA_COUNT_A), L"6");
    // A length field names the refused character.
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Type(IDC_FLA_HOLE_A, L"-10"); });
    EXPECT_EQ(box.text, L"*Unerlaubte Zeichen im Eingabefeld!");
    EXPECT_EQ(Text(IDC_FLA_HOLE_A), L"");
    Type(IDC_FLA_OFFSET_A, L"-15,5");
    Press(IDC_FLA_ORIGIN_USER);
    Type(IDC_FLA_ORIGIN_Y, L"-5");
    EXPECT_EQ(Text(IDC_FLA_ORIGIN_Y), L"-5");
    Press(IDC_FLA_EXIT);
    EXPECT_EQ(Saved().HoleDiameterA, 0);
    EXPECT_FLOAT_EQ(Saved().AngleOffsetA, -15.5f);
    EXPECT_FLOAT_EQ(Saved().OriginY, -5);
}

// ---------------------------------------------------------------- preview

// "Vorschau" widens the window by 420 pixels and shows the preview beside the
// template; the flange is drawn about the centre with pens one pixel wide,
// and the zoom scales it.
TEST_F(FlangeWindow, PreviewWidensTheWindowAndDrawsTheScaledFlange) {
    ASSERT_TRUE(Open());
    TypeRoundFlange();
    Press(IDC_FLA_CALCULATE); // outer diameter 112: 2 pixels per mm
    RECT before = {};
    GetWindowRect(dialog_, &before);
    Press(IDC_FLA_PREVIEW);
    RECT after = {};
    GetWindowRect(dialog_, &after);
    EXPECT_EQ(after.right - after.left, before.right - before.left + kFlaPreviewWidening);
    EXPECT_TRUE(Shown(IDC_FLA_PREVIEW_AREA));
    RECT area = {};
    GetWindowRect(GetDlgItem(dialog_, IDC_FLA_PREVIEW_AREA), &area);
    MapWindowPoints(nullptr, dialog_, reinterpret_cast<POINT*>(&area), 2);
    EXPECT_EQ(area.left, kFlaPreviewLeft);
    EXPECT_EQ(area.top, kFlaPreviewTop);
    EXPECT_EQ(area.right - area.left, kFlaPreviewWidth);
    EXPECT_EQ(area.bottom - area.top, kFlaPreviewHeight);

    Picture p = PreviewPicture();
    const int cx = p.width / 2;
    const int cy = p.height / 2;
    EXPECT_TRUE(p.BlackNear(cx + 112, cy));      // outer circle, radius 56 mm
    EXPECT_TRUE(p.BlackNear(cx, cy - 100 + 10)); // top hole (0, 50), radius 5 mm
    EXPECT_FALSE(p.Black(cx, cy));               // no bore
    Press(IDC_FLA_ZOOM_IN);
    p = PreviewPicture();
    EXPECT_TRUE(p.BlackNear(cx + 123, cy)); // 2.2 pixels per mm
    EXPECT_FALSE(p.BlackNear(cx + 112, cy));
    Press(IDC_FLA_ZOOM_RESET);
    EXPECT_TRUE(PreviewPicture().BlackNear(cx + 112, cy));

    ChooseType(1); // another type wipes the calculation: nothing to draw
    EXPECT_EQ(PreviewPicture().BlackCount(), 0);
    Press(IDC_FLA_PREVIEW);
    GetWindowRect(dialog_, &after);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_FALSE(Shown(IDC_FLA_PREVIEW_AREA));
}

// ---------------------------------------------------------------- NC code

// "NC kopieren": the type as a comment, then a G81 block per hole in the
// order of the report, as text on the clipboard.
TEST_F(FlangeWindow, HolesGoToTheClipboardAsNcCode) {
    ASSERT_TRUE(Open());
    TypeRoundFlange();
    Press(IDC_FLA_CALCULATE);
    Press(IDC_FLA_COPY_NC);
    EXPECT_EQ(ClipboardText(dialog_), u"(*Flansch, rund, 1 Lochkreis)\r\n"
                                      u"G81 X0.000 Y50.000\r\n"
                                      u"G81 X43.301 Y25.000\r\n"
                                      u"G81 X43.301 Y-25.000\r\n"
                                      u"G81 X0.000 Y-50.000\r\n"
                                      u"G81 X-43.301 Y-25.000\r\n"
                                      u"G81 X-43.301 Y25.000\r\n");

    // 100 holes: far more than a field's 255 bytes, all of them.
    Type(IDC_FLA_COUNT_A, L"100");
    Leave(IDC_FLA_COUNT_A);
    Type(IDC_FLA_PITCH_A, L"0");
    Type(IDC_FLA_OUTER, L"0");
    Press(IDC_FLA_CALCULATE);
    Press(IDC_FLA_COPY_NC);
    const std::u16string nc = ClipboardText(dialog_);
    EXPECT_EQ(std::count(nc.begin(), nc.end(), u'\n'), 101);
    // Each hole is turned from the rounded one before: the last one shows
    // what the roundings add up to.
    EXPECT_EQ(nc.rfind(u"G81 X-3.147 Y49.897\r\n"), nc.size() - 21);
}

// ---------------------------------------------------------------- DXF

// "DXF erstellen": calculated again, then the save dialog with the filters
// of the display unit; the file in millimetres with LF line ends; the report
// then names it, and the saved part keeps it.
TEST_F(FlangeWindow, DxfGoesThroughTheSaveDialogIntoAFile) {
    EnableReports(L"FLA");
    ASSERT_TRUE(Open());
    TypeRoundFlange();
    Press(IDC_FLA_CALCULATE);
    Type(IDC_FLA_COUNTERBORE_A, L"16"); // taken by the new calculation
    const fs::path file = dxfDir_ / L"round.dxf";
    const SaveDialogSeen seen = WithSaveDialog({file.wstring()}, [&] { Press(IDC_FLA_DXF); });
    ASSERT_TRUE(seen.dialog);
    EXPECT_EQ(seen.filters, L"DXF Datei mm  (*.dxf)|DXF Datei inch (*.dxf)|All Files (*.*)");
    EXPECT_TRUE(seen.boxes.empty());
    EXPECT_EQ(state_->FileDialogActive, 0);
    const std::string dxf = FileText(file);
    EXPECT_EQ(dxf.rfind("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$INSUNITS\n70\n4\n", 0),
              0u);
    EXPECT_NE(dxf.find("0\nCIRCLE\n8\nCircleLayer\n10\n0.000\n20\n0.000\n40\n0.000\n"),
              std::string::npos); // the bore, also without one
    EXPECT_NE(dxf.find("10\n43.301\n20\n-25.000\n40\n8.000\n"), std::string::npos); // counterbore
    EXPECT_EQ(dxf.find('\r'), std::string::npos);
    EXPECT_EQ(dxf.substr(dxf.size() - 7), "\n0\nEOF\n");
    EXPECT_FALSE(fs::exists(dxfDir_ / L"round.dxf.tmp"));

    // The report of the next calculation (the button would open Notepad).
    Press(IDC_FLA_CALCULATE);
    EXPECT_TRUE(Has(NewestReport(), "*DXF-Datei: " + file.string()));
    Press(IDC_FLA_EXIT);
    const std::u16string saved(Saved().LastDxfFile);
    EXPECT_EQ(fs::path(std::wstring(saved.begin(), saved.end())), file);
}

// Cancel and "All Files (*.*)" write nothing and say nothing; the second
// entry writes inch, the first entry of inch mode is inch.
TEST_F(FlangeWindow, DxfFilterGivesTheUnitAndAllFilesWritesNothing) {
    ASSERT_TRUE(Open());
    TypeRoundFlange();
    Press(IDC_FLA_CALCULATE);
    const fs::path cancelled = dxfDir_ / L"cancelled.dxf";
    SaveDialogSeen seen =
        WithSaveDialog({cancelled.wstring(), -1, true}, [&] { Press(IDC_FLA_DXF); });
    EXPECT_TRUE(seen.dialog);
    const fs::path all = dxfDir_ / L"all.dxf";
    seen = WithSaveDialog({all.wstring(), 2}, [&] { Press(IDC_FLA_DXF); });
    EXPECT_TRUE(seen.dialog);
    EXPECT_TRUE(seen.boxes.empty());
    EXPECT_TRUE(fs::is_empty(dxfDir_));

    const fs::path inch = dxfDir_ / L"inch.dxf";
    WithSaveDialog({inch.wstring(), 1}, [&] { Press(IDC_FLA_DXF); });
    const std::string dxf = FileText(inch);
    EXPECT_NE(dxf.find("$INSUNITS\n70\n1\n"), std::string::npos);
    EXPECT_NE(dxf.find("10\n0.000\n20\n1.969\n40\n0.197\n"), std::string::npos); // (0, 50) r 5
}

// A file that cannot be replaced (another program holds it without sharing
// deletion) keeps its content; the window says so and does not name it as
// the last DXF file.
TEST_F(FlangeWindow, FailedDxfWriteKeepsTheEarlierFileAndSaysSo) {
    EnableReports(L"FLA");
    ASSERT_TRUE(Open());
    TypeRoundFlange();
    Press(IDC_FLA_CALCULATE);
    const fs::path file = dxfDir_ / L"held.dxf";
    std::ofstream(file, std::ios::binary) << "earlier drawing";
    HANDLE held = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const SaveDialogSeen seen = WithSaveDialog({file.wstring()}, [&] { Press(IDC_FLA_DXF); });
    CloseHandle(held);
    ASSERT_EQ(seen.boxes.size(), 2u);
    EXPECT_NE(seen.boxes[0].find(L"replace"), std::wstring::npos); // answered "Yes"
    EXPECT_EQ(seen.boxes[1], L"*Error: *Die DXF-Datei konnte nicht geschrieben werden.");
    EXPECT_EQ(FileText(file), "earlier drawing");
    EXPECT_FALSE(fs::exists(dxfDir_ / L"held.dxf.tmp"));
    Press(IDC_FLA_CALCULATE);
    EXPECT_TRUE(Has(NewestReport(), "*DXF-Datei: *keine"));
}

// The adapter alone: ANSI bytes as given, an existing file replaced whole,
// nothing for an empty name or a folder that does not exist.
TEST_F(FlangeWindow, DxfFileIsWrittenInTheAnsiCodePage) {
    const fs::path file = dxfDir_ / L"plain.dxf";
    std::ofstream(file, std::ios::binary) << std::string(5000, 'x');
    ASSERT_TRUE(WriteDxfFile(file.u16string(), u"0\nCIRCLE\n8\n\u00c4\n"));
    if (GetACP() == 1252) {
        EXPECT_EQ(FileText(file), "0\nCIRCLE\n8\n\xc4\n");
    }
    EXPECT_EQ(fs::file_size(file), 13u);
    // A name of the longest accepted length: the new file beside it has a
    // longer one than MAX_PATH.
    fs::path deep = dxfDir_;
    while (deep.wstring().size() < 200) {
        deep /= std::wstring(40, L'd');
    }
    fs::create_directories(deep);
    const fs::path longest =
        deep / std::wstring(kDxfPathMaxChars - deep.wstring().size() - 1, L'n');
    ASSERT_EQ(longest.wstring().size(), kDxfPathMaxChars);
    ASSERT_TRUE(WriteDxfFile(longest.u16string(), u"0\nEOF\n"));
    EXPECT_EQ(FileText(longest), "0\nEOF\n");

    EXPECT_FALSE(WriteDxfFile(u"", u"0\nEOF\n"));
    EXPECT_FALSE(WriteDxfFile((dxfDir_ / L"missing" / L"a.dxf").u16string(), u"0\nEOF\n"));
}

// ---------------------------------------------------------------- plug-in

// "Erm." beside the pitch saves the inputs and asks for the plug-in's pitch
// calculation with the hole diameter and the shown circle; the pitch it
// returns lands in that circle's field and counts for the calculation.
TEST_F(FlangeWindow, PitchComesFromTheCalculationsPlugIn) {
    ASSERT_TRUE(Open());
    ChooseType(2);
    Press(IDC_FLA_SHOW_B);
    Type(IDC_FLA_HOLE_B, L"12");
    Type(IDC_FLA_COUNT_B, L"8");
    Press(IDC_FLA_PITCH_FROM_CALCULATIONS);
    ASSERT_EQ(MainMessageNumbers(), std::vector<UINT>{UM_OPEN_MIC});
    const WindowSwitchRequest& r = MainMessages()[0].request;
    EXPECT_EQ(r.SenderCode, static_cast<uint32_t>(kWindowFla));
    EXPECT_EQ(r.HandoverFlag, 1);
    EXPECT_EQ(HandoverFloat(r.HandoverValues[3]), 12.0f);
    EXPECT_EQ(r.HandoverValues[4], kMicPitchCalculation);
    EXPECT_EQ(r.HandoverValues[5], 2u);
    EXPECT_EQ(Saved().HoleCountB, 8); // saved before
    EXPECT_EQ(Saved().ShownCircle, 2);
    EXPECT_FALSE(IsWindow(dialog_)); // the stand-in closed it

    state_->RequestingWindowCode = kWindowMic;
    state_->Handover0 = HandoverBits(37.5f);
    state_->Handover2 = 2;
    ASSERT_TRUE(Open());
    EXPECT_EQ(SendDlgItemMessageW(dialog_, IDC_FLA_TYPE, CB_GETCURSEL, 0, 0), 2);
    EXPECT_TRUE(Checked(IDC_FLA_SHOW_B));
    EXPECT_EQ(Text(IDC_FLA_PITCH_B), L" 37.50");
    EXPECT_EQ(Text(IDC_FLA_HOLE_B), L"12.00");
    Press(IDC_FLA_EXIT);
    EXPECT_FLOAT_EQ(Saved().PitchB, 37.5f);
}

// ---------------------------------------------------------------- units

// Inch mode: fractions in length fields, results shown back in inch, the
// saved part in mm; the DXF in mm is the second entry.
TEST_F(FlangeWindow, InchModeTakesFractionsAndSavesMillimetres) {
    options_->LengthUnit = 1;
    ASSERT_TRUE(Open());
    Type(IDC_FLA_COUNT_A, L"4");
    Leave(IDC_FLA_COUNT_A);
    Type(IDC_FLA_PITCH_CIRCLE_A, L"4");
    Type(IDC_FLA_HOLE_A, L"1/2");
    EXPECT_EQ(Text(IDC_FLA_HOLE_A), L"1/2");
    Press(IDC_FLA_CALCULATE);
    EXPECT_EQ(Text(IDC_FLA_PITCH_A), L"  2.83");
    EXPECT_EQ(Text(IDC_FLA_OUTER), L"  4.58");

    const fs::path file = dxfDir_ / L"mm.dxf";
    const SaveDialogSeen seen = WithSaveDialog({file.wstring(), 1}, [&] { Press(IDC_FLA_DXF); });
    EXPECT_EQ(seen.filters, L"DXF Datei inch  (*.dxf)|DXF Datei mm (*.dxf)|All Files (*.*)");
    const std::string dxf = FileText(file);
    EXPECT_NE(dxf.find("$INSUNITS\n70\n4\n"), std::string::npos);
    EXPECT_NE(dxf.find("10\n0.000\n20\n50.800\n40\n6.350\n"), std::string::npos);

    Press(IDC_FLA_EXIT);
    EXPECT_NEAR(Saved().PitchCircleDiameterA, 101.6002f, 0.0001f);
    EXPECT_NEAR(Saved().HoleDiameterA, 12.70003f, 0.0001f);
}

// After the Options dialog the texts come from the library, the inputs and
// the calculation stay.
TEST_F(FlangeWindow, OptionsChangedBringsTheLibraryTextsAndKeepsTheInputs) {
    ASSERT_TRUE(Open());
    ChooseType(5);
    TypeRoundFlange();
    Type(IDC_FLA_OUTER, L"120");
    Type(IDC_FLA_COLLAR, L"40");
    Press(IDC_FLA_CALCULATE);
    Choose(IDM_FLA_OPTIONS);
    ASSERT_TRUE(MainGot(UM_SHOW_OPTIONS));
    LoadEnglish();
    SendMessageW(dialog_, kOptionsChanged, 0, reinterpret_cast<LPARAM>(state_));
    EXPECT_EQ(TypeTexts()[5], L"Flange, square, 1 pitch circle, spigot");
    EXPECT_EQ(SendDlgItemMessageW(dialog_, IDC_FLA_TYPE, CB_GETCURSEL, 0, 0), 5);
    EXPECT_EQ(Text(IDC_FLA_PITCH_CIRCLE_LABEL), L"Pitch-circle diameter mm");
    EXPECT_EQ(Text(IDC_FLA_COLLAR_LABEL), L"Spigot diameter mm");
    EXPECT_EQ(Text(IDC_FLA_CALCULATE), L"Calculate");
    EXPECT_EQ(Text(IDC_FLA_COLLAR), L"40.00");
    EXPECT_TRUE(Shown(IDC_FLA_COLLAR));
    EXPECT_TRUE(Enabled(IDC_FLA_DXF));
}

} // namespace
} // namespace lvt
