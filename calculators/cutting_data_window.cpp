// The cutting-data window: reads its fields into CuttingDataInputs, lets the
// calculation module work and writes the results, the report and the saved
// inputs. What every function window does alike (position, colours, tool
// tips, "Menü", "Beenden", machine selection, Options hand-over) is done by
// the shared function-window helper, which sees every message first.
#include "calculators/cutting_data_window.h"

#include "app/app_state.h"
#include "app/messages.h"
#include "app/used_window_data.h"
#include "app/window_menus.h"
#include "calculators/cutting_data.h"
#include "common/format.h"
#include "common/function_window_win32.h"
#include "common/input_check.h"
#include "common/text_win32.h"
#include "common/typed_value.h"
#include "common/ui_win32.h"
#include "common/wstr_win32.h"
#include "nc/nc_text_buffer.h"
#include "reports/report_writer.h"
#include "reports/report_writer_win32.h"
#include "resources/sdr_ids.h"
#include "settings/lvt_options.h"

#include <array>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <vector>

namespace lvt {
namespace {

// The template and the calculation module name the controls alike.
static_assert(IDC_SDR_DIAMETER == kSdrDiameter && IDC_SDR_CUTTING_SPEED == kSdrCuttingSpeed &&
                  IDC_SDR_FEED_PER_REV == kSdrFeedPerRevolution &&
                  IDC_SDR_FEED_PER_TOOTH == kSdrFeedPerTooth &&
                  IDC_SDR_TOOTH_COUNT == kSdrToothCount &&
                  IDC_SDR_PLUNGE_PERCENT == kSdrPlungePercent &&
                  IDC_SDR_DWELL_REVS == kSdrDwellRevolutions &&
                  IDC_SDR_ROTARY_RADIUS == kSdrRotaryRadius,
              "input fields");
static_assert(
    IDC_SDR_TH_FEED == kSdrTheoreticalFeedRate && IDC_SDR_TH_PLUNGE == kSdrTheoreticalPlungeFeed &&
        IDC_SDR_TH_SPEED == kSdrTheoreticalSpeed && IDC_SDR_CO_FEED == kSdrCorrectedFeedRate &&
        IDC_SDR_CO_PLUNGE == kSdrCorrectedPlungeFeed && IDC_SDR_STEP_SPEED == kSdrStepSpeed &&
        IDC_SDR_CO_CUTTING_SPEED == kSdrCorrectedCuttingSpeed &&
        IDC_SDR_TH_DWELL == kSdrTheoreticalDwell && IDC_SDR_CO_DWELL == kSdrCorrectedDwell &&
        IDC_SDR_TH_ROTARY == kSdrTheoreticalRotaryFeed &&
        IDC_SDR_CO_ROTARY == kSdrCorrectedRotaryFeed,
    "result fields");
static_assert(IDC_SDR_BASIS_PER_REV == kSdrBasisFeedPerRevolution &&
                  IDC_SDR_BASIS_PER_TOOTH == kSdrBasisFeedPerTooth &&
                  IDC_SDR_BASIS_AXIAL == kSdrBasisAxialFeed &&
                  IDC_SDR_BASIS_SPEED_ONLY == kSdrBasisSpeedOnly &&
                  IDC_SDR_STEP_HIGHER == kSdrStepHigher &&
                  IDC_SDR_STEP_NEAREST == kSdrStepNearest && IDC_SDR_STEP_LOWER == kSdrStepLower,
              "radio buttons");
static_assert(IDC_SDR_CALCULATE == kSdrCalculate && IDC_SDR_MORE == kSdrMore &&
                  IDC_SDR_MENU == kSdrMenu && IDC_SDR_MENU == kWindowSdr &&
                  IDC_SDR_EXIT == kSdrExit,
              "buttons");
static_assert(kSpindleSpeedCount == kSpeedStepCount, "speed list length");

constexpr int kSdrReportKind = 8;

// ---------------------------------------------------------------- tables

// An input field and the value it feeds: a decimal or a whole number.
struct InputField {
    int id;
    float CuttingDataInputs::*decimal;
    int32_t CuttingDataInputs::*whole;
};

constexpr InputField kInputFields[] = {
    {kSdrDiameter, &CuttingDataInputs::diameter, nullptr},
    {kSdrCuttingSpeed, &CuttingDataInputs::cuttingSpeed, nullptr},
    {kSdrFeedPerRevolution, &CuttingDataInputs::feedPerRevolution, nullptr},
    {kSdrFeedPerTooth, &CuttingDataInputs::feedPerTooth, nullptr},
    {kSdrToothCount, nullptr, &CuttingDataInputs::toothCount},
    {kSdrPlungePercent, nullptr, &CuttingDataInputs::plungePercent},
    {kSdrDwellRevolutions, &CuttingDataInputs::dwellRevolutions, nullptr},
    {kSdrRotaryRadius, &CuttingDataInputs::rotaryRadius, nullptr},
};

constexpr int kResultFields[] = {
    kSdrTheoreticalFeedRate,   kSdrTheoreticalPlungeFeed, kSdrTheoreticalSpeed,
    kSdrCorrectedFeedRate,     kSdrCorrectedPlungeFeed,   kSdrStepSpeed,
    kSdrCorrectedCuttingSpeed, kSdrTheoreticalDwell,      kSdrCorrectedDwell,
    kSdrTheoreticalRotaryFeed, kSdrCorrectedRotaryFeed,
};

// Texts put on the controls when a language library is loaded. Labels with a
// unit kind get the unit of the active unit system after a blank.
constexpr int32_t kNoUnit = 0;
struct ControlText {
    int id;
    uint32_t stringId;
    int32_t unitKind;
};

constexpr ControlText kControlTexts[] = {
    {IDC_SDR_DIAMETER_LABEL, kSdrLabelDiameter, 1},
    {IDC_SDR_CUTTING_SPEED_LABEL, kSdrLabelCuttingSpeed, 4},
    {IDC_SDR_FEED_PER_REV_LABEL, kSdrLabelFeedPerRevolution, 7},
    {IDC_SDR_FEED_PER_TOOTH_LABEL, kSdrLabelFeedPerTooth, 2}, // mm or inch per tooth
    {IDC_SDR_TOOTH_COUNT_LABEL, kSdrLabelToothCount, kNoUnit},
    {IDC_SDR_PLUNGE_PERCENT_LABEL, kSdrLabelPlungePercent, kNoUnit},
    {IDC_SDR_DWELL_REVS_LABEL, kSdrLabelDwellRevolutions, kNoUnit},
    {IDC_SDR_ROTARY_RADIUS_LABEL, kSdrLabelRotaryRadius, 1},
    {IDC_SDR_GROUP_THEORETICAL, kSdrGroupTheoretical, kNoUnit},
    {IDC_SDR_TH_FEED_LABEL, kSdrLabelFeedRate, 3},
    {IDC_SDR_TH_PLUNGE_LABEL, kSdrLabelPlungeFeed, 3},
    {IDC_SDR_TH_SPEED_LABEL, kSdrLabelSpeed, 14},
    {IDC_SDR_GROUP_CORRECTED, kSdrGroupCorrected, kNoUnit},
    {IDC_SDR_CO_FEED_LABEL, kSdrLabelFeedRate, 3},
    {IDC_SDR_CO_PLUNGE_LABEL, kSdrLabelPlungeFeed, 3},
    {IDC_SDR_STEP_SPEED_LABEL, kSdrLabelStepSpeed, 14},
    {IDC_SDR_CO_CUTTING_SPEED_LABEL, kSdrLabelCuttingSpeed, 4},
    {IDC_SDR_GROUP_DWELL, kSdrGroupDwell, kNoUnit},
    {IDC_SDR_TH_DWELL_LABEL, kSdrLabelTheoretical, kNoUnit},
    {IDC_SDR_CO_DWELL_LABEL, kSdrLabelCorrected, kNoUnit},
    {IDC_SDR_GROUP_ROTARY, kSdrGroupRotary, kNoUnit},
    {IDC_SDR_TH_ROTARY_LABEL, kSdrLabelTheoretical, kNoUnit},
    {IDC_SDR_CO_ROTARY_LABEL, kSdrLabelCorrected, kNoUnit},
    {IDC_SDR_GROUP_BASIS, kSdrGroupBasis, kNoUnit},
    {kSdrBasisFeedPerRevolution, kSdrRadioFeedPerRevolution, kNoUnit},
    {kSdrBasisFeedPerTooth, kSdrRadioFeedPerTooth, kNoUnit},
    {kSdrBasisAxialFeed, kSdrRadioAxialFeed, kNoUnit},
    {kSdrBasisSpeedOnly, kSdrRadioSpeedOnly, kNoUnit},
    {IDC_SDR_GROUP_STEP, kSdrGroupStep, kNoUnit},
    {kSdrStepHigher, kSdrRadioStepHigher, kNoUnit},
    {kSdrStepNearest, kSdrRadioStepNearest, kNoUnit},
    {kSdrStepLower, kSdrRadioStepLower, kNoUnit},
    {kSdrCalculate, kSdrTextCalculate, kNoUnit},
    {kSdrMore, kSdrTextMore, kNoUnit},
    {kSdrMenu, kSdrTextMenu, kNoUnit},
    {kSdrExit, kSdrTextExit, kNoUnit},
};

struct BasisButton {
    int id;
    FeedMode mode;
};
constexpr BasisButton kBasisButtons[] = {
    {kSdrBasisFeedPerRevolution, FeedMode::PerRevolution},
    {kSdrBasisFeedPerTooth, FeedMode::PerTooth},
    {kSdrBasisAxialFeed, FeedMode::AxialPerRevolution},
    {kSdrBasisSpeedOnly, FeedMode::SpeedOnly},
};
constexpr int kFirstBasisButton = kSdrBasisFeedPerRevolution;
constexpr int kLastBasisButton = kSdrBasisSpeedOnly;

struct StepButton {
    int id;
    SpeedStepChoice choice;
};
constexpr StepButton kStepButtons[] = {
    {kSdrStepHigher, SpeedStepChoice::OneHigher},
    {kSdrStepNearest, SpeedStepChoice::Nearest},
    {kSdrStepLower, SpeedStepChoice::OneLower},
};
constexpr int kFirstStepButton = kSdrStepNearest; // 45651..45653
constexpr int kLastStepButton = kSdrStepHigher;

// ---------------------------------------------------------------- state

struct SdrWindow {
    AppState* state = nullptr;
    CuttingDataInputs inputs; // as typed, in the display units
    bool calculated = false;
    bool autoOpen = false;
    // Opened from the tool data dialog: its values are loaded once and the
    // "*Mehr..." menu offers the way back.
    bool openedFromToolData = false;
    std::optional<CuttingDataResults> results; // of the last calculation
};

SdrWindow* WindowOf(HWND hwnd) {
    return reinterpret_cast<SdrWindow*>(GetWindowLongPtrW(hwnd, DWLP_USER));
}

const InputField* FindInputField(int id) {
    for (const InputField& f : kInputFields) {
        if (f.id == id) {
            return &f;
        }
    }
    return nullptr;
}

// ---------------------------------------------------------------- fields

// A field that already shows the text is left alone: setting it would cost a
// round trip to the window server and a change notification. The inputs
// follow the field texts through EN_CHANGE, so an unchanged text has nothing
// new to parse.
void SetFieldText(HWND hwnd, int id, const std::u16string& text) {
    HWND field = GetDlgItem(hwnd, id);
    if (!field) {
        return;
    }
    wchar_t current[kInputTextMax] = {};
    GetWindowTextW(field, current, static_cast<int>(kInputTextMax));
    if (U(current) != text) {
        SetWindowTextW(field, W(text.c_str()));
    }
}

void SetFieldTexts(HWND hwnd, const std::vector<SdrFieldText>& texts) {
    for (const SdrFieldText& t : texts) {
        SetFieldText(hwnd, t.controlId, t.text);
    }
}

std::u16string FieldText(HWND hwnd, int id) {
    wchar_t buffer[kInputTextMax] = {};
    GetDlgItemTextW(hwnd, id, buffer, static_cast<int>(kInputTextMax));
    return U(buffer);
}

// The repaired text goes back into the field; its own EN_CHANGE then parses it.
void WriteBack(HWND hwnd, int id, const std::u16string& text) {
    SetFieldText(hwnd, id, text);
    const WPARAM end = text.size();
    SendDlgItemMessageW(hwnd, id, EM_SETSEL, end, static_cast<LPARAM>(end));
}

// Every input field takes positive numbers only; the tooth count and the
// plunge percentage whole ones.
void OnFieldChanged(HWND hwnd, SdrWindow& w, const InputField& f) {
    std::u16string text = FieldText(hwnd, f.id);
    const bool whole = f.whole != nullptr;
    const TypedValue v =
        ParseTypedValue(text, whole ? kParseInteger : kParseDecimal, whole, kCheckPositive);
    if (v.changed) {
        WriteBack(hwnd, f.id, text);
        return;
    }
    if (whole) {
        w.inputs.*f.whole = static_cast<int32_t>(v.value);
    } else {
        w.inputs.*f.decimal = static_cast<float>(v.value);
    }
}

void ClearResultFields(HWND hwnd) {
    for (int id : kResultFields) {
        SetFieldText(hwnd, id, u"");
    }
}

// ---------------------------------------------------------------- settings

const float* SpeedStepsOf(const AppState& s) {
    return s.Options ? ActiveMachine(*s.Options).SpindleSpeeds : nullptr;
}

void ReadSettings(SdrWindow& w) {
    const LVT_Options* o = w.state->Options;
    w.inputs.lengthUnit = o && o->LengthUnit == 1 ? 1 : 0;
    w.autoOpen = o && o->OpenReportsAutomatically != 0;
}

SdrSavedInputs* SavedPart(AppState& s) {
    return s.UsedWindowData ? &s.UsedWindowData->SdrInputs : nullptr;
}

void SaveInputs(const SdrWindow& w) {
    if (SdrSavedInputs* part = SavedPart(*w.state)) {
        SaveCuttingDataInputs(w.inputs, w.calculated, w.autoOpen, *part);
    }
}

void SetDwellDefault(HWND hwnd, const SdrWindow& w) {
    if (const LVT_Options* o = w.state->Options) {
        SetFieldText(hwnd, kSdrDwellRevolutions,
                     Format("%4.1f", ActiveMachine(*o).DwellRevolutions));
    }
}

// The report's title text is also the window's title.
void LocaliseTexts(HWND hwnd, const SdrWindow& w) {
    const AppState& s = *w.state;
    if (!s.LanguageModuleLoaded) {
        return;
    }
    SetWindowTextW(hwnd, ToW(LoadText(s, kSdrTextTitle)).c_str());
    for (const ControlText& t : kControlTexts) {
        if (t.unitKind == kNoUnit) {
            SetControlText(hwnd, t.id, s, t.stringId);
        } else {
            SetControlTextWithUnit(hwnd, t.id, s, w.inputs.lengthUnit, t.stringId, t.unitKind);
        }
    }
}

// ---------------------------------------------------------------- modes

int BasisButtonOf(FeedMode mode) {
    for (const BasisButton& b : kBasisButtons) {
        if (b.mode == mode) {
            return b.id;
        }
    }
    return kSdrBasisSpeedOnly;
}

int StepButtonOf(SpeedStepChoice choice) {
    for (const StepButton& b : kStepButtons) {
        if (b.choice == choice) {
            return b.id;
        }
    }
    return kSdrStepNearest;
}

void SelectStep(HWND hwnd, SdrWindow& w, SpeedStepChoice choice) {
    w.inputs.stepChoice = choice;
    CheckRadioInRange(hwnd, kFirstStepButton, kLastStepButton, StepButtonOf(choice));
}

// The mode, its radio button and which fields it enables; the field texts
// stay as they are.
void ApplyFeedMode(HWND hwnd, SdrWindow& w, FeedMode mode) {
    w.inputs.feedMode = mode;
    CheckRadioInRange(hwnd, kFirstBasisButton, kLastBasisButton, BasisButtonOf(mode));
    for (const SdrControlEnable& e : FeedModeEnabling(mode)) {
        HWND control = GetDlgItem(hwnd, e.controlId);
        if (control && (IsWindowEnabled(control) != FALSE) != e.enabled) {
            EnableWindow(control, e.enabled ? TRUE : FALSE);
        }
    }
}

// A basis radio button: the mode with its plunge percentage (and the zeros of
// the speed-only mode), back to the nearest step; nothing is calculated.
void SwitchFeedMode(HWND hwnd, SdrWindow& w, FeedMode mode) {
    ApplyFeedMode(hwnd, w, mode);
    SetFieldTexts(hwnd, FeedModeSwitchTexts(mode));
    SelectStep(hwnd, w, SpeedStepChoice::Nearest);
}

// ---------------------------------------------------------------- calculation

bool WriteCuttingDataReport(AppState& s, const CuttingDataResults& r) {
    if (!s.NcTextBuffer) {
        return false;
    }
    const std::u16string stamp = FormatReportDateTime(LocalReportTime(), s.Language);
    const TextLookup texts = [&s](uint32_t id) { return LoadText(s, id); };
    const std::u16string report = BuildCuttingDataReport(r, texts, stamp, GetReportLineBreak());
    char16_t* buffer = s.NcTextBuffer->ReportText;
    ClearReportText(buffer);
    AppendReportText(buffer, report);
    CopyToFixedText(s.ReportStampText, kReportPathChars, stamp);
    return WriteReport(kSdrReportKind, s);
}

// Without a diameter or a cutting speed nothing changes: no result, no report.
void Calculate(HWND hwnd, SdrWindow& w) {
    const float* speeds = SpeedStepsOf(*w.state);
    if (!speeds) {
        return;
    }
    std::optional<CuttingDataResults> r = CalculateCuttingData(w.inputs, speeds);
    if (!r) {
        return;
    }
    SetFieldTexts(hwnd, CuttingDataResultTexts(*r));
    w.calculated = true;
    w.results = r;
    if (WriteCuttingDataReport(*w.state, *r) && w.autoOpen) {
        OpenLastReport(*w.state);
    }
}

void CalculateAtNearestStep(HWND hwnd, SdrWindow& w) {
    SelectStep(hwnd, w, SpeedStepChoice::Nearest);
    Calculate(hwnd, w);
}

// ---------------------------------------------------------------- set-up

// Saved inputs in display units; a calculated state is calculated again.
void RestoreInputs(HWND hwnd, SdrWindow& w, const SdrSavedInputs& saved) {
    const SdrRestoredInputs r = RestoreCuttingDataInputs(saved, w.inputs.lengthUnit);
    SetFieldTexts(hwnd, r.fields);
    ApplyFeedMode(hwnd, w, r.mode);
    SelectStep(hwnd, w, r.stepChoice);
    w.calculated = r.calculated;
    if (r.calculated) {
        Calculate(hwnd, w);
    }
}

// The tool's values replace the inputs; results of earlier inputs would no
// longer belong to them and are cleared. Nothing is calculated.
void LoadToolValues(HWND hwnd, SdrWindow& w) {
    std::optional<ToolDataLoad> load =
        LoadFromToolData(w.state->CuttingDataExchange, w.inputs.lengthUnit);
    if (!load) {
        return;
    }
    ClearResultFields(hwnd);
    w.results.reset();
    ApplyFeedMode(hwnd, w, load->mode);
    SetFieldTexts(hwnd, load->fields);
    SelectStep(hwnd, w, SpeedStepChoice::Nearest);
}

// Defaults of the unit system, then the saved inputs when there are any.
// The first initialisation stores the defaults, which makes the saved part
// valid.
void Initialise(HWND hwnd, SdrWindow& w) {
    ReadSettings(w);
    LocaliseTexts(hwnd, w);
    SetFieldTexts(hwnd, CuttingDataDefaultTexts(w.inputs.lengthUnit));
    SetDwellDefault(hwnd, w);
    SelectStep(hwnd, w, SpeedStepChoice::Nearest);
    SdrSavedInputs* saved = SavedPart(*w.state);
    if (saved && saved->Valid) {
        RestoreInputs(hwnd, w, *saved);
        return;
    }
    SwitchFeedMode(hwnd, w, FeedMode::SpeedOnly);
    SaveInputs(w);
}

// ---------------------------------------------------------------- hooks

bool SaveInputsHook(HWND hwnd, AppState&) {
    if (const SdrWindow* w = WindowOf(hwnd)) {
        SaveInputs(*w);
    }
    return true;
}

// After the Options dialog: unit, texts, the profile's dwell default, then
// the saved inputs once more.
void OptionsChangedHook(HWND hwnd, AppState&) {
    SdrWindow* w = WindowOf(hwnd);
    if (!w) {
        return;
    }
    ReadSettings(*w);
    LocaliseTexts(hwnd, *w);
    SetDwellDefault(hwnd, *w);
    if (SdrSavedInputs* saved = SavedPart(*w->state); saved && saved->Valid) {
        RestoreInputs(hwnd, *w, *saved);
    }
}

const ToolTipSpec* ToolTipSpecs() {
    static const std::array<ToolTipSpec, std::size(kSdrToolTips)> specs = [] {
        std::array<ToolTipSpec, std::size(kSdrToolTips)> out{};
        for (size_t i = 0; i < out.size(); ++i) {
            out[i] = {kSdrToolTips[i].controlId, kSdrToolTips[i].stringId,
                      static_cast<uint32_t>(i)};
        }
        return out;
    }();
    return specs.data();
}

FunctionWindowHooks Hooks() {
    FunctionWindowHooks h;
    h.code = kWindowSdr;
    h.exitButtonId = kSdrExit;
    h.toolTips = ToolTipSpecs();
    h.toolTipCount = std::size(kSdrToolTips);
    h.saveInputs = SaveInputsHook;
    h.optionsChanged = OptionsChangedHook;
    return h;
}

// ---------------------------------------------------------------- "*Mehr..."

void AppendItem(HMENU menu, UINT id, const AppState& s, uint32_t textId, UINT flags = 0) {
    const std::wstring text = ToW(LoadText(s, textId));
    AppendMenuW(menu, MF_STRING | flags, id, text.c_str());
}

HMENU ReturnMenu(const AppState& s) {
    HMENU back = CreatePopupMenu();
    if (back) {
        AppendItem(back, kSdrCmdReturnTheoretical, s, kSdrMenuReturnTheoretical);
        AppendItem(back, kSdrCmdReturnStep, s, kSdrMenuReturnStep);
        AppendItem(back, kSdrCmdReturnWithoutData, s, kSdrMenuReturnWithoutData);
    }
    return back;
}

// The chosen entry comes back as WM_COMMAND (lParam 0).
void ShowMoreMenu(HWND hwnd, const SdrWindow& w) {
    const AppState& s = *w.state;
    HMENU menu = CreatePopupMenu();
    if (!menu) {
        return;
    }
    AppendItem(menu, kSdrCmdOpenReport, s, kSdrMenuOpenReport);
    AppendItem(menu, kSdrCmdAutoOpen, s, kSdrMenuAutoOpen, w.autoOpen ? MF_CHECKED : 0);
    AppendItem(menu, kSdrCmdCalculations, s, kSdrTextCalculations);
    if (w.openedFromToolData) {
        if (HMENU back = ReturnMenu(s)) {
            const std::wstring text = ToW(LoadText(s, kSdrMenuReturn));
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(back), text.c_str());
        }
    }
    RECT r = {};
    GetWindowRect(GetDlgItem(hwnd, kSdrMore), &r);
    TrackPopupMenu(menu, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, r.left, r.bottom, 0, hwnd,
                   nullptr);
    DestroyMenu(menu); // with the sub-menu
}

// The report of the last results, written anew; nothing before a calculation.
void OpenReport(HWND, SdrWindow& w) {
    if (w.results && WriteCuttingDataReport(*w.state, *w.results)) {
        OpenLastReport(*w.state);
    }
}

void ToggleAutoOpen(HWND, SdrWindow& w) {
    w.autoOpen = !w.autoOpen;
    LVT_Options* o = w.state->Options;
    const uint8_t flag = w.autoOpen ? 1 : 0;
    if (!o || o->OpenReportsAutomatically == flag) {
        return;
    }
    o->OpenReportsAutomatically = flag;
    o->SaveRequired = 1;
    SendMessageW(reinterpret_cast<HWND>(static_cast<uintptr_t>(w.state->MainWindow)),
                 UM_SAVE_OPTIONS, 0, 0);
}

// The main window closes this window while the request is sent: nothing of
// it may be used afterwards.
void HandOver(HWND hwnd, SdrWindow& w, uint32_t target) {
    AppState& s = *w.state;
    SaveInputs(w);
    WindowSwitchRequest request = {};
    RequestFunctionWindow(hwnd, s, kWindowSdr, target, request);
}

void OpenCalculations(HWND hwnd, SdrWindow& w) {
    HandOver(hwnd, w, kWindowMic);
}

// The results go into the exchange block; the tool database window reopens
// the tool data dialog, which takes them over.
void ReturnToToolDataDialog(HWND hwnd, SdrWindow& w, ToolDataReturn choice) {
    const float* speeds = SpeedStepsOf(*w.state);
    if (!w.openedFromToolData || !speeds) {
        return;
    }
    ReturnToToolData(w.inputs, speeds, choice, w.state->CuttingDataExchange);
    HandOver(hwnd, w, kWindowTdw);
}

void ReturnTheoretical(HWND hwnd, SdrWindow& w) {
    ReturnToToolDataDialog(hwnd, w, ToolDataReturn::TheoreticalValues);
}
void ReturnStep(HWND hwnd, SdrWindow& w) {
    ReturnToToolDataDialog(hwnd, w, ToolDataReturn::StepValues);
}
void ReturnWithoutData(HWND hwnd, SdrWindow& w) {
    ReturnToToolDataDialog(hwnd, w, ToolDataReturn::WithoutData);
}

struct MenuEntry {
    UINT id;
    void (*run)(HWND, SdrWindow&);
};
constexpr MenuEntry kMoreMenu[] = {
    {kSdrCmdOpenReport, OpenReport},         {kSdrCmdAutoOpen, ToggleAutoOpen},
    {kSdrCmdCalculations, OpenCalculations}, {kSdrCmdReturnTheoretical, ReturnTheoretical},
    {kSdrCmdReturnStep, ReturnStep},         {kSdrCmdReturnWithoutData, ReturnWithoutData},
};

// ---------------------------------------------------------------- field menu

// "*Feld löschen" leaves a single blank, which counts as 0.
bool OnFieldMenuCommand(HWND hwnd, SdrWindow& w, UINT id) {
    const EditMenu* menu = FindEditMenu(kWindowSdr);
    if (!menu) {
        return false;
    }
    const int field = MenuFieldId(hwnd);
    if (id == menu->calculate) {
        CalculateAtNearestStep(hwnd, w);
    } else if (id == menu->copy) {
        CopyFieldToClipboard(hwnd, field);
    } else if (id == menu->paste) {
        PasteFieldFromClipboard(hwnd, field);
    } else if (id == menu->clearField) {
        SetFieldText(hwnd, field, u" ");
    } else {
        return false;
    }
    return true;
}

void AttachInputMenus(HWND hwnd, const AppState& s) {
    const EditMenu* menu = FindEditMenu(kWindowSdr);
    if (!menu) {
        return;
    }
    int ids[std::size(kInputFields)];
    for (size_t i = 0; i < std::size(kInputFields); ++i) {
        ids[i] = kInputFields[i].id;
    }
    AttachFieldMenus(hwnd, ids, std::size(ids), menu->menu, s);
}

// ---------------------------------------------------------------- messages

bool OnMenuCommand(HWND hwnd, SdrWindow& w, UINT id) {
    for (const MenuEntry& e : kMoreMenu) {
        if (e.id == id) {
            e.run(hwnd, w);
            return true;
        }
    }
    return OnFieldMenuCommand(hwnd, w, id);
}

bool OnButton(HWND hwnd, SdrWindow& w, int id) {
    if (id == kSdrCalculate) {
        CalculateAtNearestStep(hwnd, w);
        return true;
    }
    if (id == kSdrMore) {
        ShowMoreMenu(hwnd, w);
        return true;
    }
    for (const BasisButton& b : kBasisButtons) {
        if (b.id == id) {
            SwitchFeedMode(hwnd, w, b.mode);
            return true;
        }
    }
    for (const StepButton& b : kStepButtons) {
        if (b.id == id) {
            SelectStep(hwnd, w, b.choice);
            Calculate(hwnd, w);
            return true;
        }
    }
    return false;
}

INT_PTR OnCommand(HWND hwnd, SdrWindow& w, WPARAM wp, LPARAM lp) {
    const int id = LOWORD(wp);
    const UINT code = HIWORD(wp);
    if (lp == 0) { // menu entries; accelerators (code 1) are not the window's
        return code == 0 && OnMenuCommand(hwnd, w, static_cast<UINT>(id));
    }
    if (code == EN_CHANGE) {
        if (const InputField* f = FindInputField(id)) {
            OnFieldChanged(hwnd, w, *f);
            return TRUE;
        }
        return FALSE;
    }
    return code == BN_CLICKED && OnButton(hwnd, w, id);
}

// The tool data dialog's request holds for this opening only: the opener code
// stays in AppState until another hand-over replaces it, and a later opening
// from the menu must not load the tool's values over the saved inputs again.
INT_PTR OnInitDialog(HWND hwnd, LPARAM lp) {
    AppState* s = reinterpret_cast<AppState*>(lp);
    SdrWindow* w = s ? new (std::nothrow) SdrWindow : nullptr;
    if (!w) {
        return TRUE;
    }
    w->state = s;
    SetWindowLongPtrW(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(w));
    FunctionWindowInit(hwnd, *s, Hooks());
    w->openedFromToolData = s->RequestingWindowCode == kSdrOpenedFromToolData;
    if (w->openedFromToolData) {
        s->RequestingWindowCode = 0;
    }
    AttachInputMenus(hwnd, *s);
    Initialise(hwnd, *w);
    if (w->openedFromToolData) {
        LoadToolValues(hwnd, *w);
    }
    return TRUE;
}

void Detach(HWND hwnd, SdrWindow* w) {
    SetWindowLongPtrW(hwnd, DWLP_USER, 0);
    delete w;
}

INT_PTR Dispatch(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        return OnInitDialog(hwnd, lp);
    }
    INT_PTR result = 0;
    if (FunctionWindowHandleMessage(hwnd, msg, wp, lp, &result)) {
        return result;
    }
    SdrWindow* w = WindowOf(hwnd);
    if (!w) {
        return FALSE;
    }
    switch (msg) {
    case WM_COMMAND: return OnCommand(hwnd, *w, wp, lp);
    case WM_NCDESTROY: Detach(hwnd, w); return FALSE;
    default: return FALSE;
    }
}

} // namespace

INT_PTR CALLBACK CuttingDataDialogProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    try {
        return Dispatch(hwnd, msg, wp, lp);
    } catch (...) {
        OutputDebugStringW(L"Lurventiko cutting data: a message handler failed\n");
        return FALSE;
    }
}

} // namespace lvt
