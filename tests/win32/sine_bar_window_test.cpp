// The sine-bar window in this process, from the program's own dialog
// template, beside a stand-in main window: the height from length and angle,
// the angle from length and height, recalculating the value calculated last,
// the failures with their messages, inch lengths with fractions, the paired
// field menu, the saved inputs, the re-initialisation after the Options
// dialog and the sketch in its place.
#include <windows.h>

#include <objbase.h>
#include <gdiplus.h>

#include "app/app_state.h"
#include "app/messages.h"
#include "app/used_window_data.h"
#include "calculators/sine_bar.h"
#include "calculators/sine_bar_window.h"
#include "common/ui_win32.h"
#include "resources/menu_ids.h"
#include "settings/lvt_options.h"
#include "tests/win32/window_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace lvt {
namespace {

class SineBarWindow : public WindowFixture {
  protected:
    HWND Open() { return sln_ = OpenDialog(IDD_SLN, SineBarDialogProc); }

    // Length, angle and height as the fields show them.
    std::vector<std::wstring> Fields() const {
        return {Text(IDC_SLN_LENGTH), Text(IDC_SLN_ANGLE), Text(IDC_SLN_HEIGHT)};
    }

    void TypeAll(const wchar_t* length, const wchar_t* angle, const wchar_t* height) {
        Type(IDC_SLN_LENGTH, length);
        Type(IDC_SLN_ANGLE, angle);
        Type(IDC_SLN_HEIGHT, height);
    }

    std::string OnlyReport() {
        const std::vector<std::wstring> reports = Reports();
        EXPECT_EQ(reports.size(), 1u);
        return reports.empty() ? std::string() : ReportBytes(reports.back());
    }

    SlnSavedInputs& Saved() { return windowData_->SlnInputs; }

    std::string ReportNames() const {
        std::string names;
        for (const std::wstring& r : Reports()) {
            names += std::string(r.begin(), r.end()) + "\n";
        }
        return names;
    }

    HWND sln_ = nullptr;
};

TEST_F(SineBarWindow, FirstOpeningTakesTheAutoOpenFlagFromTheSettings) {
    options_->OpenReportsAutomatically = 1;
    ASSERT_TRUE(Open());
    EXPECT_EQ(Fields(), (std::vector<std::wstring>{L"", L"", L""}));
    EXPECT_TRUE(Checked(IDC_SLN_AUTO_OPEN));
    EXPECT_EQ(Saved().Valid, 1);
    EXPECT_TRUE(MainMessageNumbers().empty());
}

// The labels carry the unit of the unit system in use.
TEST_F(SineBarWindow, LabelsFromTheLibraryCarryTheUnit) {
    LoadEnglish();
    options_->LengthUnit = 1;
    ASSERT_TRUE(Open());
    wchar_t title[64] = {};
    GetWindowTextW(sln_, title, 64);
    EXPECT_STREQ(title, L"Sine bar");
    EXPECT_EQ(Text(IDC_SLN_LENGTH_LABEL), L"Length L in");
    EXPECT_EQ(Text(IDC_SLN_ANGLE_LABEL), L"Angle \u03b1 \u00b0");
    EXPECT_EQ(Text(IDC_SLN_HEIGHT_LABEL), L"Gauge-block height h in");
}

// A computed value is written into its own field; with all three set the
// value computed last is computed again from the other two.
TEST_F(SineBarWindow, HeightAndAngleAreComputedAndRecomputed) {
    EnableReports(L"SLN");
    ASSERT_TRUE(Open());
    TypeAll(L"100", L"30", L"");
    Press(IDC_SLN_CALCULATE);
    EXPECT_EQ(Fields(), (std::vector<std::wstring>{L"100", L"30", L"50.000"}));
    Type(IDC_SLN_ANGLE, L"45");
    Press(IDC_SLN_CALCULATE);
    EXPECT_EQ(Text(IDC_SLN_HEIGHT), L"70.711");
    Type(IDC_SLN_LENGTH, L"200");
    Choose(IDM_EDIT_SLN_CALCULATE); // "*Berechnen" of the field menu
    EXPECT_EQ(Text(IDC_SLN_HEIGHT), L"141.421");

    // The other way round: the angle from the height.
    TypeAll(L"100", L"0", L"50");
    Press(IDC_SLN_CALCULATE);
    EXPECT_EQ(Text(IDC_SLN_ANGLE), L"30.000");
    Type(IDC_SLN_HEIGHT, L"100");
    Press(IDC_SLN_CALCULATE);
    EXPECT_EQ(Text(IDC_SLN_ANGLE), L"90.000");
    EXPECT_EQ(Reports().size(), 5u) << ReportNames();
}

TEST_F(SineBarWindow, ReportOfTheHeight) {
    EnableReports(L"SLN");
    ASSERT_TRUE(Open());
    TypeAll(L"100", L"30", L"");
    Press(IDC_SLN_CALCULATE);
    const std::string text = OnlyReport();
    const std::string br = text.find("\r\n") != std::string::npos ? "\r\n" : "\r";
    auto line = [&](std::string label, const std::string& value) {
        label.resize(61, ' ');
        return label + "\t: " + value + br;
    };
    const std::string expected =
        "*Sinuslineal" + br + "*Berechnung der Unterlegh\xF6he" + br + std::string(69, '-') + br +
        "*Eingaben" + br + br + line("*L\xE4nge Sinuslineal", "100.00") + line("*Winkel", "30.00") +
        br + "*Ergebnisse" + br + br + line("*Unterlegh\xF6he", "50.00") + br;
    // Title, stamp line, then the lines of the height.
    const size_t stampEnd = text.find(br, text.find(br) + br.size());
    ASSERT_NE(stampEnd, std::string::npos);
    EXPECT_EQ(text.substr(0, text.find(br) + br.size()), "*Sinuslineal" + br);
    EXPECT_EQ(text.substr(stampEnd + br.size()), expected.substr(expected.find("*Berechnung")))
        << text;
}

// Each failure names its cause in a message (stop icon, the window as owner
// without a library), clears the field it would have computed and leaves no
// report.
TEST_F(SineBarWindow, FailuresShowTheirMessageAndWriteNoReport) {
    EnableReports(L"SLN");
    ASSERT_TRUE(Open());
    struct Case {
        const wchar_t* length;
        const wchar_t* angle;
        const wchar_t* height;
        const wchar_t* message;
        std::vector<std::wstring> fields;
    };
    const Case cases[] = {
        {L"",
         L"30",
         L"50",
         L"*Es kann entweder die Unterlegh\u00f6he\noder der Winkel berechnet werden",
         {L"", L"30", L"50"}},
        {L"100",
         L"90.001",
         L"",
         L"*Eingabewerte \u00fcberpr\u00fcfen, wahrscheinlich ist der Winkel zu gro\u00df",
         {L"100", L"90.001", L"0.000"}},
        {L"100",
         L"",
         L"100.001",
         L"*Eingabewerte \u00fcberpr\u00fcfen, wahrscheinlich ist die Unterlegh\u00f6he zu "
         L"gro\u00df",
         {L"100", L"0.000", L"100.001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case #" << (&c - cases));
        TypeAll(c.length, c.angle, c.height);
        const SeenBox box = WithBoxAnswer(IDOK, [&] { Press(IDC_SLN_CALCULATE); });
        ASSERT_TRUE(box.found);
        EXPECT_EQ(box.caption, L"*ERROR");
        EXPECT_EQ(box.text, c.message);
        EXPECT_EQ(box.owner, sln_);
        EXPECT_EQ(Fields(), c.fields);
    }
    EXPECT_TRUE(Reports().empty());
    // The cleared value counts as 0: the next "*Berechnen" computes it.
    TypeAll(L"100", L"", L"50");
    Press(IDC_SLN_CALCULATE);
    EXPECT_EQ(Text(IDC_SLN_ANGLE), L"30.000");
    EXPECT_EQ(Reports().size(), 1u);
}

// Positions in the paired menu (the separator counts).
constexpr int kPairedClearFieldPosition = 4;
constexpr int kPairedClearPosition = 5;

// "*Korrespondierende Felder löschen" is offered on angle and height only and
// sets both to 0, so that the other one is computed next.
TEST_F(SineBarWindow, PairedFieldMenuClearsAngleAndHeight) {
    ASSERT_TRUE(Open());
    TypeAll(L"100", L"30", L"");
    Press(IDC_SLN_CALCULATE);
    // The length's menu has no such item: it is read and closed.
    const SeenMenu plain = UseFieldMenu(IDC_SLN_LENGTH);
    EXPECT_EQ(plain.ids, (std::vector<UINT>{IDM_EDIT_SLN_CALCULATE, 0, IDM_EDIT_SLN_COPY,
                                            IDM_EDIT_SLN_PASTE, IDM_EDIT_SLN_CLEAR}));
    EXPECT_EQ(Fields(), (std::vector<std::wstring>{L"100", L"30", L"50.000"}));

    const SeenMenu paired = UseFieldMenu(IDC_SLN_HEIGHT, kPairedClearPosition);
    ASSERT_EQ(paired.ids.size(), 6u);
    EXPECT_EQ(paired.ids[kPairedClearPosition], static_cast<UINT>(IDM_EDIT_SLN_CLEAR_PAIR));
    EXPECT_EQ(Fields(), (std::vector<std::wstring>{L"100", L"0", L"0"}));
    Type(IDC_SLN_HEIGHT, L"25");
    Press(IDC_SLN_CALCULATE);
    EXPECT_EQ(Text(IDC_SLN_ANGLE), L"14.478");

    // "*Feld löschen" leaves a blank, which counts as 0.
    EXPECT_EQ(UseFieldMenu(IDC_SLN_ANGLE, kPairedClearFieldPosition).ids.at(4),
              static_cast<UINT>(IDM_EDIT_SLN_CLEAR));
    EXPECT_EQ(Text(IDC_SLN_ANGLE), L" ");
    Type(IDC_SLN_HEIGHT, L"50");
    Press(IDC_SLN_CALCULATE);
    EXPECT_EQ(Text(IDC_SLN_ANGLE), L"30.000");
}

// Lengths in inches, fractions included; they are saved in mm.
TEST_F(SineBarWindow, InchLengthsTakeFractionsAndAreSavedInMillimetres) {
    EnableReports(L"SLN");
    options_->LengthUnit = 1;
    ASSERT_TRUE(Open());
    TypeAll(L"5", L"30", L"");
    Press(IDC_SLN_CALCULATE);
    EXPECT_EQ(Text(IDC_SLN_HEIGHT), L"2.500");
    const SeenBox none = WithBoxAnswer(IDOK, [&] { TypeAll(L"4 1/2", L"0", L"1/2"); });
    EXPECT_FALSE(none.found);
    Press(IDC_SLN_CALCULATE);
    EXPECT_EQ(Text(IDC_SLN_ANGLE), L"6.379"); // asin(0.5 / 4.5)
    EXPECT_EQ(Reports().size(), 2u);
    EXPECT_NE(ReportBytes(Reports().back()).find("\t: 4.50"), std::string::npos);

    // A character that no length takes is removed, and the message says so.
    const SeenBox box = WithBoxAnswer(IDOK, [&] { Type(IDC_SLN_LENGTH, L"4 1/2x"); });
    ASSERT_TRUE(box.found);
    EXPECT_EQ(box.caption, L"ERROR");
    EXPECT_EQ(box.text, L"*Unerlaubte Zeichen im Eingabefeld!");
    EXPECT_EQ(Text(IDC_SLN_LENGTH), L"4 1/2");

    Press(IDC_SLN_EXIT);
    EXPECT_EQ(MainMessageNumbers(), std::vector<UINT>{UM_EXIT_REQUEST});
    EXPECT_NEAR(Saved().LengthMm, 4.5f * 25.400051f, 1e-3f);
    EXPECT_NEAR(Saved().HeightMm, 0.5f * 25.400051f, 1e-4f);
    EXPECT_NEAR(Saved().Angle, 6.379f, 5e-4f);
}

// The saved inputs come back at the next opening with their auto-open flag;
// after the Options dialog in the unit then set, with the settings' flag.
TEST_F(SineBarWindow, SavedInputsComeBackAndAfterTheOptionsInTheNewUnit) {
    ASSERT_TRUE(Open());
    TypeAll(L"127", L"30", L"");
    Press(IDC_SLN_CALCULATE);
    SendMessageW(GetDlgItem(sln_, IDC_SLN_AUTO_OPEN), BM_CLICK, 0, 0);
    Press(IDC_SLN_EXIT);
    EXPECT_EQ(Saved().LengthMm, 127.0f);
    EXPECT_EQ(Saved().Angle, 30.0f);
    EXPECT_NEAR(Saved().HeightMm, 63.5f, 1e-4f);
    EXPECT_EQ(Saved().AutoOpen, 1);
    DestroyWindow(sln_);

    ASSERT_TRUE(Open());
    EXPECT_EQ(Fields(), (std::vector<std::wstring>{L"127.000", L"30.000", L"63.500"}));
    EXPECT_TRUE(Checked(IDC_SLN_AUTO_OPEN));

    // The Options dialog saves the inputs first (the kit does), then the unit
    // changes: the same set-up in inches.
    options_->LengthUnit = 1;
    options_->OpenReportsAutomatically = 0;
    SendMessageW(sln_, 2393, 0, reinterpret_cast<LPARAM>(state_));
    EXPECT_EQ(Fields(), (std::vector<std::wstring>{L"5.000", L"30.000", L"2.500"}));
    EXPECT_FALSE(Checked(IDC_SLN_AUTO_OPEN));
    // Nothing is marked as computed after a restore: all three set, nothing to do.
    Type(IDC_SLN_ANGLE, L"45");
    Press(IDC_SLN_CALCULATE);
    EXPECT_EQ(Text(IDC_SLN_HEIGHT), L"2.500");
}

// ---------------------------------------------------------------- sketch

bool Dark(uint8_t r, uint8_t g, uint8_t b) {
    return r < 200 || g < 200 || b < 200;
}

// The bounding box of the dark pixels.
struct Box {
    LONG left = LONG_MAX, top = LONG_MAX, right = -1, bottom = -1;
    void Add(LONG x, LONG y) {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, x);
        bottom = std::max(bottom, y);
    }
    // Within a pixel: the edges of a drawing are smoothed.
    bool Near(const Box& o) const {
        return std::abs(left - o.left) <= 1 && std::abs(top - o.top) <= 1 &&
               std::abs(right - o.right) <= 1 && std::abs(bottom - o.bottom) <= 1;
    }
};

// The sketch is drawn at (100, 90) in its own pixel size, and no control
// covers it.
TEST_F(SineBarWindow, SketchIsPaintedAtItsPlaceBesideTheControls) {
    GdiplusSession gdiplus;
    gdiplus.Start();
    Gdiplus::Bitmap* png = LoadPicture(program_, kSlnSketchResource, *state_);
    ASSERT_NE(png, nullptr);
    const LONG w = static_cast<LONG>(png->GetWidth()), h = static_cast<LONG>(png->GetHeight());
    Box drawn;
    for (LONG y = 0; y < h; ++y) {
        for (LONG x = 0; x < w; ++x) {
            Gdiplus::Color c;
            png->GetPixel(x, y, &c);
            if (Dark(c.GetR(), c.GetG(), c.GetB())) {
                drawn.Add(x + kSlnSketchX, y + kSlnSketchY);
            }
        }
    }
    delete png;
    ASSERT_GE(drawn.right, 0);

    ASSERT_TRUE(Open());
    RECT client = {};
    GetClientRect(sln_, &client);
    const RECT sketch = {kSlnSketchX, kSlnSketchY, kSlnSketchX + w, kSlnSketchY + h};
    EXPECT_GE(client.right, sketch.right);
    EXPECT_GE(client.bottom, sketch.bottom);
    for (HWND c = GetWindow(sln_, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        RECT r = {}, overlap = {};
        GetWindowRect(c, &r);
        MapWindowPoints(nullptr, sln_, reinterpret_cast<POINT*>(&r), 2);
        EXPECT_FALSE(IntersectRect(&overlap, &r, &sketch)) << "control " << GetDlgCtrlID(c);
    }

    // Painted into a white bitmap of the client's size.
    const PrintedClient printed = PrintClient(sln_);
    ASSERT_FALSE(printed.pixels.empty());
    Box painted;
    for (int y = 0; y < printed.height; ++y) {
        for (int x = 0; x < printed.width; ++x) {
            const COLORREF c = printed.At(x, y);
            if (Dark(GetRValue(c), GetGValue(c), GetBValue(c))) {
                painted.Add(x, y);
            }
        }
    }
    EXPECT_TRUE(painted.Near(drawn))
        << painted.left << "," << painted.top << " - " << painted.right << "," << painted.bottom;
}

} // namespace
} // namespace lvt
