#pragma once
// Drilling, reaming and tapping depths (function BTB, window code 129, dialog
// 790): how deep to drill so that a hole keeps its usable depth despite the
// drill point, how deep to ream, and for a thread how deep to drill the core
// hole and to tap. Three modes: drilling, reaming (pre-drill, then ream) and
// thread core hole (pre-drill, then tap).
//
// Everything here is portable: the depth rules, the reaming and thread
// choices, the window's state and what each user action changes in it, the
// texts of the fields, which controls a mode shows, the report, the saved
// inputs and the hand-over back to the window that opened this one (the
// dowel-pin window opens it locked in the reaming mode). The dialog procedure
// only reads its fields into DrillingDepthState, calls these functions and
// writes what they return.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "app/used_window_data.h"
#include "design/drilling_depth_tables.h"
#include "design/window_texts.h"
#include "reports/report_lines.h"
#include "resources/btb_ids.h"

namespace lvt {

enum class DepthMode : uint8_t { Drilling = 1, Reaming = 2, ThreadCoreHole = 3 };

// How the tap lead-in field counts: as a length, or as a number of pitches of
// the chosen thread. None: neither radio button is set.
enum class LeadInKind : uint8_t { None = 0, Length = 1, Pitches = 2 };

// A point angle of 0 stands for the usual twist drill.
constexpr float kStandardPointAngle = 118.0f;

// The report kind of the report writer (folder "BTB\", prefix "BTB Report_").
constexpr int kBtbReportKind = 2;

// ---------------------------------------------------------------- depth rules
// All lengths in mm. A step is the rounding step in the display unit
// (lengthUnit 0 mm, 1 inch); 0 means no rounding.

// depthMm raised to the next multiple of step, counted in the display unit (in
// inch mode the depth is first cut to four decimals of an inch), back in mm.
// A depth that already lies on a multiple stays there.
double RoundUpToStep(double depthMm, double step, uint8_t lengthUnit);

struct DrilledDepth {
    double depthMm;       // point length + base + safety, rounded up by the step
    double pointLengthMm; // length of the drill point cone; below 0.001 taken as 0
};

// Nothing when the angle lies outside 90..180 degrees or the drill diameter
// is not greater than 0.
std::optional<DrilledDepth> DrillingDepth(double baseMm, double safetyMm, double drillMm,
                                          double angleDegrees, double step, uint8_t lengthUnit);

struct RoundedDepth {
    double depthMm;
    double additionMm; // what the rounding added (0 without a step)
};

// Reaming depth: base + chamfer height, rounded up by the step.
RoundedDepth ReamingDepth(double baseMm, double chamferMm, double step, uint8_t lengthUnit);
// Tapping depth: thread depth + lead-in, rounded up by the step.
RoundedDepth TappingDepth(double threadDepthMm, double leadInMm, double step, uint8_t lengthUnit);

// The pre-drill for a reamed hole of x mm: x rounded to a multiple of 0.1 for
// 1 <= x <= 10, of 0.25 for 10 < x <= 50 (halves away from zero), else 0; then
// cut to two decimals.
double DrillSuggestion(double x);

// ---------------------------------------------------------------- reaming choices

// The metric allowances for a reamer of diameterMm; nullptr outside the table.
const ReamingAllowanceRow* FindReamingAllowances(float diameterMm);
// The inch reamer row of a size in inches; nullptr when no row matches.
const InchReamerRow* FindInchReamer(float diameterInch);

enum class UndersizeChoice : uint8_t { Table, TightFit, LooseFit, Custom };

struct UndersizeEntry {
    UndersizeChoice choice;
    float allowance; // display unit; 0 for Custom (the free value counts)
    std::u16string text;
};

// The undersize list for a reamer diameter in the display unit: millimetre
// mode one entry per allowance of the table ("-0.200"), inch mode the tight
// and the loose fit of the size; then "*Custom". Only "*Custom" when the
// diameter has no row.
std::vector<UndersizeEntry> UndersizeEntries(float diameter, uint8_t lengthUnit,
                                             const TextLookup& texts);

struct DrillEntry {
    bool custom;
    float diameter; // display unit; 0 for Custom (the free value counts)
    std::u16string text;
};

// The pre-drill list: the suggestion ("%.2f" mm, "%.4f" inch), then
// "*Custom". allowance is the undersize u in use (display unit, positive).
std::vector<DrillEntry> DrillEntries(float diameter, UndersizeChoice undersize, float allowance,
                                     uint8_t lengthUnit, const TextLookup& texts);

// ---------------------------------------------------------------- thread list

constexpr int kThreadListCapacity = 40;
constexpr int kThreadDesignationChars = 256;

// One thread of the list. For inch threads the core hole is the tap drill, and
// the inch fields are filled; metric threads leave them 0.
struct ThreadRecord {
    char16_t Designation[kThreadDesignationChars];
    float CoreHoleMm;
    float NominalMm;
    float PitchMm;
    float TapDrillInch;
    float NominalInch;
    uint32_t ThreadsPerInch;
    float PitchInch;
    uint8_t ComboPosition; // where the designation was inserted into the thread box
    uint8_t reserved541[3];
};

static_assert(sizeof(ThreadRecord) == 544, "ThreadRecord size");
static_assert(offsetof(ThreadRecord, CoreHoleMm) == 512, "CoreHoleMm");
static_assert(offsetof(ThreadRecord, ComboPosition) == 540, "ComboPosition");

struct ThreadList {
    ThreadRecord Records[kThreadListCapacity]; // unused records zero
};

// Fills the list for the unit system (metric threads, or the UNC then the UNF
// threads) and returns the box order: entry i of the thread box shows record
// order[i]. Each designation goes before the first entry with a larger
// nominal diameter, so the box is sorted by diameter and equal diameters keep
// the order of the table.
std::vector<int> BuildThreadList(uint8_t lengthUnit, ThreadList& list);

// The first record whose designation contains text; nullptr when none does.
const ThreadRecord* FindThread(const ThreadList& list, std::u16string_view text);

// ---------------------------------------------------------------- window state

// The values of the edit fields as typed, in the display unit (the angle in
// degrees).
struct DepthFields {
    float diameter = 0;        // hole (drilling) or reamer (reaming) diameter
    float depth = 0;           // usable depth, reaming depth or thread depth
    float pointAngle = 0;      // 0 becomes 118 at the calculation
    float chamfer = 0;         // reamer chamfer height; tap lead-in in the thread mode
    float undersizeFree = 0;   // the undersize for "*Custom"
    float drillFree = 0;       // the pre-drill for "*Custom"; when not 0 it always counts
    float drillingStep = 0;    // 0 while its box is not ticked
    float reamingStep = 0;     // the tapping step in the thread mode
    float safety = 0;          // added below the usable depth
    float approach = 0;        // la, added to the depths shown
    float workpieceHeight = 0; // the depth of a through hole
};

// The results as the fields last showed them, in mm. The report is built
// from these; a calculation that stops keeps them.
struct DepthResults {
    double drillingDepthMm = 0; // field 46327
    double pointLengthMm = 0;   // field 46352
    double reamingDepthMm = 0;  // field 46329: reaming depth + la, or the tapping depth
    double allowanceMm = 0;     // undersize u of the last reaming calculation
    double drillMm = 0;         // pre-drill of the last reaming calculation
    double leadInMm = 0;        // tap lead-in n of the last thread calculation
    // What goes back to the dowel-pin window: the drilling depth and the
    // reaming depth of the reaming mode without the approach la, since that
    // window measures its depths from the workpiece surface.
    double returnDrillingMm = 0;
    double returnReamingMm = 0;
};

struct DrillingDepthState {
    uint8_t lengthUnit = 0;
    DepthMode mode = DepthMode::Drilling;
    LeadInKind leadIn = LeadInKind::Length;
    bool throughHole = false;
    bool roundDrilling = false;
    bool roundReaming = false; // rounds the tapping depth in the thread mode
    DepthFields fields;
    std::vector<UndersizeEntry> undersizes; // the undersize box
    int undersizePos = 0;
    std::vector<DrillEntry> drills; // the pre-drill box
    int drillPos = 0;
    ThreadList threads{};
    std::vector<int> threadOrder; // thread box entry -> record of threads
    int threadPos = -1;           // thread box entry; -1 none chosen
    bool calculated = false;
    bool autoOpen = false;
    uint32_t callerCode = 0; // RequestingWindowCode when the window opened
    bool handover = false;   // opened with hand-over values: "*Zurück" is shown
    bool locked = false;     // opened from the dowel-pin window: reaming only
    DepthResults results;
};

// The chosen thread; nullptr when none is chosen.
const ThreadRecord* ChosenThread(const DrillingDepthState& s);

// ---------------------------------------------------------------- messages

enum class DepthMessage : uint8_t {
    None,
    ChamferZero,         // "*Fasenhöhe / Anschnitt der Reibahle darf nicht 0 sein."
    LeadInZero,          // "*Anschnitt des Gewindebohrers darf nicht 0 sein."
    WorkpieceHeightZero, // "*Die Werkstückdicke darf nicht 0 sein."
    PointDeeperDrilling, // drill point not shorter than the hole (drilling mode)
    PointDeeper,         // the same in the reaming and thread modes
};

MessageSpec DepthMessageSpec(DepthMessage m);

// ---------------------------------------------------------------- actions
// What an action asks the window to do besides writing texts.
struct DepthUpdate {
    std::vector<FieldText> texts; // fields to write
    bool listsChanged = false;    // refill the undersize, pre-drill and thread boxes
                                  // from the state and select their positions
    bool layoutChanged = false;   // apply DepthVisibility and, with a library, DepthLabels
    bool recalculate = false;     // the window had been calculated: calculate again
    DepthMessage message = DepthMessage::None;
};

struct DepthOpening {
    uint8_t lengthUnit = 0;
    bool openReportsAutomatically = false;
    uint32_t requestingCode = 0; // AppState.RequestingWindowCode
    bool handoverFlag = false;   // AppState.HandoverFlag
    uint32_t handover3 = 0;      // AppState.Handover3: a float, the pin diameter (display unit)
};

// The state when the window opens: defaults, or the saved inputs when their
// valid byte is set; locked in the reaming mode when the dowel-pin window
// hands over a diameter. Sets the valid byte of part. The window then writes
// DepthInputTexts, fills the boxes, applies the layout and, when calculated is
// set, calculates.
DrillingDepthState OpenDrillingDepths(const DepthOpening& o, BtbSavedInputs& part,
                                      const TextLookup& texts);

// The texts of every edit field and of the core-hole display.
std::vector<FieldText> DepthInputTexts(const DrillingDepthState& s);

// Which controls the state shows (mode, locked, through hole, rounding boxes,
// "*Custom" choices, "*Zurück").
std::vector<ControlShow> DepthVisibility(const DrillingDepthState& s);

// The library texts of the controls; the thread mode relabels the reaming
// depth, the chamfer field and the reaming rounding box.
std::vector<ControlLabel> DepthLabels(DepthMode mode);

// A mode radio button. Nothing changes while the window is locked. Entering a
// mode resets the safety value; the reaming mode rebuilds the undersize and
// pre-drill lists, the thread mode the thread list.
DepthUpdate SelectDepthMode(DrillingDepthState& s, DepthMode mode, const TextLookup& texts);

// The diameter was typed: in the reaming mode the undersize and pre-drill
// lists follow it.
DepthUpdate SetDepthDiameter(DrillingDepthState& s, float diameter, const TextLookup& texts);
DepthUpdate ChooseUndersize(DrillingDepthState& s, int pos, const TextLookup& texts);
DepthUpdate SetUndersizeFree(DrillingDepthState& s, float value, const TextLookup& texts);
DepthUpdate ChooseDrill(DrillingDepthState& s, int pos);
DepthUpdate ChooseThread(DrillingDepthState& s, int pos);
DepthUpdate SetRoundDrilling(DrillingDepthState& s, bool on);
DepthUpdate SetRoundReaming(DrillingDepthState& s, bool on);
DepthUpdate SetThroughHole(DrillingDepthState& s, bool on);

// "*Berechnen" and every recalculation. Afterwards the window repaints,
// builds the report and, with auto-open, opens it, whatever the outcome.
DepthUpdate CalculateDrillingDepths(DrillingDepthState& s);

// ---------------------------------------------------------------- report
std::u16string BuildDrillingDepthReport(const DrillingDepthState& s, const TextLookup& texts,
                                        std::u16string_view dateStamp,
                                        std::u16string_view lineBreak);

// ---------------------------------------------------------------- saved inputs
void SaveDrillingDepthInputs(const DrillingDepthState& s, BtbSavedInputs& part);

// ---------------------------------------------------------------- "*Zurück"
// The window that opened this one, when the return serves it; nothing for
// any other code.
std::optional<uint32_t> DepthReturnTarget(uint32_t callerCode);

// Sets the hand-over part of the request that reopens the caller: for the
// dowel-pin window the drilling and the reaming depth (mm, as floats) in
// values 0 and 1 with the flag set; no values for the others.
void FillDepthReturn(const DrillingDepthState& s, WindowSwitchRequest& request);

// ---------------------------------------------------------------- tool tips
extern const ToolTipText kBtbToolTips[10];

// ---------------------------------------------------------------- sketch
// A sectional sketch of workpiece, hole and drill point in a unit box (x to
// the right, y downward, 0..1 each), which the window scales to its picture
// area: the workpiece, the usable part of the hole and the drill point cone
// drawn with the point angle. Proportions follow the diameter and depth; the
// whole drawing is scaled to fit the box.
struct SketchPoint {
    float x;
    float y;
};
struct DrillingSketch {
    SketchPoint workpiece[2]; // top-left, bottom-right
    SketchPoint hole[2];      // the cylindrical part of the hole
    SketchPoint cone[3];      // left, right, tip
    bool valid = false;       // nothing to draw (no diameter or depth)
};
DrillingSketch BuildDrillingSketch(const DrillingDepthState& s);

} // namespace lvt
