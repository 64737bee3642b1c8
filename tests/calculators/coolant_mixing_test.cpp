/*
 * Tests the coolant-mixing calculator from its mode list to its saved record: which fields each
 * mode enables, unit conversion, the amounts of every mode with worked numbers, failure checks and
 * their messages, refractometer readings, tank volume estimates, field and label texts, the report
 * and the saved inputs. Most tests build a KsmInputs with Inputs and run CalculateCoolantMix, then
 * compare either the shown amounts in the chosen volume unit or the amounts in millilitres. Text
 * lookups take an id; TestText makes each id visible in the output, and BuiltIn checks the
 * fallback texts. The report and saved-input tests pin exact layouts: padding widths, dash counts
 * and byte offsets.
 */
#include "calculators/coolant_mixing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/format.h"
#include "common/text_table.h"
#include "common/unit_labels.h"
#include "resources/ksm_ids.h"
#include "text_ids.h"

namespace lvt {
namespace {

// Volume unit indices as the conversion functions take them; they match the order of the unit
// names checked in KsmUnits, where index 0 is litre, 1 millilitre and 2 gallon US.
constexpr uint8_t kLitre = 0, kMillilitre = 1, kGallonUs = 2;

// Returns "T" followed by the decimal id, so id 65278 gives "T65278"; expected strings then name
// the id that reached each place, whatever the real wording of that text is.
std::u16string TestText(uint32_t id) {
    return u"T" + std::u16string(Format("%u", id));
}

// Gives the fallback text of an id; an id without one yields an empty string, as the mode-list
// test checks for one of the library-only modes.
std::u16string BuiltIn(uint32_t id) {
    return FallbackText(id);
}

// Concentrations are in percent and volumes in the given unit, litre by default; every other
// member of KsmInputs keeps its default, so tests that need a refractometer factor set it
// afterwards.
KsmInputs Inputs(KsmMode mode, float vi, float vt, float ci, float ct, uint8_t unit = kLitre) {
    KsmInputs in;
    in.mode = mode;
    in.actualVolume = vi;
    in.targetVolume = vt;
    in.actualConcentration = ci;
    in.targetConcentration = ct;
    in.volumeUnit = unit;
    return in;
}

// The kind check is a non-fatal expectation, so a case that fails or has nothing to do is reported
// but the results are still returned and the caller's own checks run on them.
KsmResults Calculated(const KsmInputs& in) {
    const KsmOutcome out = CalculateCoolantMix(in);
    EXPECT_EQ(out.kind, KsmOutcomeKind::Calculated);
    return out.results;
}

using Texts = std::vector<std::pair<uint16_t, std::u16string>>;

// Reduces field texts to (control id, text) pairs, so whole lists compare with one EXPECT_EQ and a
// mismatch prints every pair.
Texts Pairs(const std::vector<KsmFieldText>& fields) {
    Texts out;
    for (const KsmFieldText& f : fields)
        out.emplace_back(f.controlId, f.text);
    return out;
}

// ---------------------------------------------------------------- mode list

TEST(KsmModeList, SeparatorsAndTheTwoLibraryOnlyModes) {
    // Renders a mode list as one string: "-" for a separator, otherwise the entry's text followed
    // by a blank, so "T65278 -T65279" reads as entry, separator, entry.
    const auto list = [](bool library) {
        std::u16string s;
        for (const KsmModeEntry& e : KsmModeList(library))
            s += e.separator ? u"-" : TestText(e.textId) + u" ";
        return s;
    };
    // Without a library the list has eight entries, six modes and two separators at positions 0 to
    // 7; with a library two more modes make ten entries.
    EXPECT_EQ(list(false), u"T65278 -T65279 T65280 T65281 -T65282 T65283 ");
    EXPECT_EQ(list(true), u"T65278 -T65279 T65280 T65281 -T65282 T65283 T65284 T65285 ");
    // In both lists the separators sit at positions 1 and 5, so each mode's number equals its
    // position in the list; that is why other tests cast the positions 0, 2, 3, 4, 6, 7, 8 and 9
    // to KsmMode.
    for (const KsmModeEntry& e : KsmModeList(true))
        EXPECT_EQ(e.separator, e.position == 1 || e.position == 5) << e.position;
    // The two modes without a built-in text appear only with a library.
    EXPECT_EQ(BuiltIn(IDS_KSM_MODE_LOWER_WITH_ONE_PERCENT), u"");
    EXPECT_EQ(BuiltIn(IDS_KSM_MODE_NEW_EMULSION), u"*Neue Emulsion ansetzen");
    // The separator text is exactly 41 dashes.
    EXPECT_EQ(std::u16string(kKsmModeSeparator), std::u16string(41, u'-'));
}

// KsmModeAtPosition turns a list position into a mode, given how many entries the list holds. A
// separator gives the mode after it (position 1 gives Raise, 5 gives LowerWithWater); a position
// at or past the entry count, or CB_ERR, gives no mode.
TEST(KsmModeList, ChoosingASeparatorSelectsTheEntryAfterIt) {
    const struct {
        int position, entries;
        std::optional<KsmMode> mode;
    } cases[] = {
        {0, 8, KsmMode::NewEmulsion},
        {1, 8, KsmMode::Raise},
        {4, 8, KsmMode::RaiseToVolume},
        {5, 8, KsmMode::LowerWithWater},
        {7, 8, KsmMode::LowerWithWaterSameVolume},
        {8, 8, std::nullopt}, // no library: the list ends after 7
        {8, 10, KsmMode::LowerWithOnePercent},
        {9, 10, KsmMode::ReplaceWithOnePercent},
        {10, 10, std::nullopt},
        {-1, 10, std::nullopt}, // CB_ERR
    };
    // Each case gives its position in the failure output, so a wrong row can be found.
    for (const auto& c : cases)
        EXPECT_EQ(KsmModeAtPosition(c.position, c.entries), c.mode) << c.position;
}

// A saved position that is a mode in the offered list comes back as that mode; the separators 1
// and 5, positions past the list such as 10 or 255, and the library-only position 8 when no
// library is present all fall back to NewEmulsion.
TEST(KsmModeList, ASavedPositionTheListDoesNotOfferBecomesMode0) {
    EXPECT_EQ(KsmModeOrDefault(4, false), KsmMode::RaiseToVolume);
    EXPECT_EQ(KsmModeOrDefault(9, true), KsmMode::ReplaceWithOnePercent);
    for (int p : {1, 5, 10, 255})
        EXPECT_EQ(KsmModeOrDefault(p, true), KsmMode::NewEmulsion) << p;
    EXPECT_EQ(KsmModeOrDefault(8, false), KsmMode::NewEmulsion);
}

// ---------------------------------------------------------------- enabling

TEST(KsmModeEnabling, FieldsByMode) {
    // Actual vol., actual conc., target vol., target conc., remove, 1 % em.,
    // water, concentrate, mixer, refill, total, tank estimation.
    const struct {
        // The mode whose enabled fields the row lists.
        KsmMode mode;
        // Twelve characters, '1' for enabled and '0' for disabled, in the field order of the
        // comment above; e.g. NewEmulsion turns off both actual fields, remove, 1 % emulsion and
        // the tank estimation.
        const char* on;
    } table[] = {
        {KsmMode::NewEmulsion, "001100111110"},
        {KsmMode::Raise, "110100010111"},
        {KsmMode::RaiseSameVolume, "110110010111"},
        {KsmMode::RaiseToVolume, "111100111111"},
        {KsmMode::LowerWithWater, "110100100111"},
        {KsmMode::LowerWithWaterSameVolume, "110110100111"},
        {KsmMode::LowerWithOnePercent, "110101000111"},
        {KsmMode::ReplaceWithOnePercent, "110111000111"},
    };
    // The eleven controls behind the first eleven characters; the twelfth is checked against the
    // estimate button and the three tank controls.
    const uint16_t fields[] = {IDC_KSM_ACTUAL_VOLUME, IDC_KSM_ACTUAL_CONCENTRATION,
                               IDC_KSM_TARGET_VOLUME, IDC_KSM_TARGET_CONCENTRATION,
                               IDC_KSM_REMOVE,        IDC_KSM_ONE_PERCENT,
                               IDC_KSM_WATER,         IDC_KSM_CONCENTRATE,
                               IDC_KSM_MIXER,         IDC_KSM_REFILL,
                               IDC_KSM_TOTAL};
    // Each mode is checked under both estimation methods, since the enabled states must not depend
    // on the method.
    for (const auto& row : table) {
        for (KsmEstimationMethod method :
             {KsmEstimationMethod::InnerDimensions, KsmEstimationMethod::VolumePerHeightUnit}) {
            // The list holds one entry per control the chosen method creates, each with its
            // enabled flag.
            const auto enabling = KsmModeEnabling(row.mode, method);
            // Returns '?' for a control the list does not hold, so a missing field shows up in the
            // compared string rather than as a silent default.
            auto state = [&](uint16_t id) {
                for (const KsmControlEnable& e : enabling)
                    if (e.controlId == id)
                        return e.enabled ? '1' : '0';
                return '?';
            };
            // Collects the states in the order of the row string, so one comparison covers all
            // eleven fields.
            std::string got;
            for (uint16_t id : fields)
                got += state(id);
            // Appends the estimate button as the twelfth character.
            got += state(IDC_KSM_ESTIMATE);
            // The mode number is printed on a mismatch.
            EXPECT_EQ(got, row.on) << static_cast<int>(row.mode);
            // The tank-selection buttons and the fill height are enabled exactly when the estimate
            // button is, that is when row.on[11] is '1'.
            for (uint16_t id :
                 {IDC_KSM_TANK_BY_DIMENSIONS, IDC_KSM_TANK_BY_VOLUME, IDC_KSM_FILL_HEIGHT})
                EXPECT_EQ(state(id), row.on[11]);
            // Only the fields the method creates are listed.
            const bool dims = method == KsmEstimationMethod::InnerDimensions;
            // The corner radius field exists only for the inner-dimensions method.
            EXPECT_EQ(state(IDC_KSM_CORNER_RADIUS) != '?', dims);
            // The height unit field exists only for the volume-per-height-unit method.
            EXPECT_EQ(state(IDC_KSM_HEIGHT_UNIT) != '?', !dims);
        }
    }
}

// ---------------------------------------------------------------- units

TEST(KsmUnits, VolumeFactorsAndThreeDecimalRounding) {
    // Millilitres per unit, in the order of the unit index; index 0 is litre at 1000 ml and index
    // 1 millilitre at 1 ml.
    const double factors[] = {1000,    1,       3785.41, 4546.09, 473.176,
                              568.261, 946.353, 1136.52, 29.5735, 28.4131};
    // The unit names in the same index order, brackets included, as the labels show them.
    const char16_t* names[] = {
        u"[Liter]",    u"[Milliliter]", u"[Gallon US]", u"[Gallon Imp]",     u"[Pint US]",
        u"[Pint Imp]", u"[Quart US]",   u"[Quart Imp]", u"[Fluid Ounce US]", u"[Fluid Ounce Imp]"};
    // One fluid ounce keeps three decimals of its factor: 29.5735 (stored just
    // below the half) becomes 29.573 ml, 28.4131 becomes 28.413 ml.
    const float oneUnitMl[] = {1000,     1,        3785.41f, 4546.09f, 473.176f,
                               568.261f, 946.353f, 1136.52f, 29.573f,  28.413f};
    // For each of the ten units: one unit converts to its factor kept to three decimals, twice the
    // factor in ml converts back to exactly 2 units, and the name matches.
    for (uint8_t u = 0; u < 10; ++u) {
        EXPECT_FLOAT_EQ(KsmVolumeToMl(1, u), oneUnitMl[u]) << int(u);
        EXPECT_FLOAT_EQ(KsmVolumeFromMl(static_cast<float>(factors[u]) * 2, u), 2) << int(u);
        EXPECT_EQ(std::u16string(KsmVolumeUnitName(u)), names[u]);
    }
    // Three decimals: a litre value is kept to the millilitre, ml values to
    // 1/1000 ml; half a unit of the third decimal rounds up.
    EXPECT_FLOAT_EQ(KsmVolumeFromMl(1052.6316f, kLitre), 1.053f);
    // 1234.4 ml is 1.2344 l, kept as 1.234 since the fourth decimal rounds down.
    EXPECT_FLOAT_EQ(KsmVolumeFromMl(1234.4f, kLitre), 1.234f);
    // Converting to ml also keeps three decimals: 0.0123456 ml becomes 0.012 ml.
    EXPECT_FLOAT_EQ(KsmVolumeToMl(0.0123456f, kMillilitre), 0.012f);
    // 2.5 × 3785.41 = 9463.525 ml needs no rounding at three decimals.
    EXPECT_FLOAT_EQ(KsmVolumeToMl(2.5f, kGallonUs), 9463.525f);
    // 1000 / 3785.41 = 0.26417 gallons, kept as 0.264.
    EXPECT_FLOAT_EQ(KsmVolumeFromMl(1000, kGallonUs), 0.264f);
    // Lengths as everywhere: 25.400051 mm per inch, five decimals.
    EXPECT_FLOAT_EQ(KsmLengthToMm(10, 1), 254.0005f);
    // 254 / 25.400051 = 9.9999799, which rounds to 9.99998 at five decimals; length unit 1 is
    // inch.
    EXPECT_FLOAT_EQ(KsmLengthFromMm(254, 1), 9.99998f);
    // Length unit 0 is the millimetre, so 400 stays 400.
    EXPECT_FLOAT_EQ(KsmLengthToMm(400, 0), 400);
}

// ---------------------------------------------------------------- calculation

struct MixCase {
    // Shown in the failure output to name the case.
    const char* name;
    // The calculator input, built with Inputs.
    KsmInputs in;
    // Shown amounts: remove, 1 %, water, concentrate, refill, total; mixer.
    float remove, onePercent, water, concentrate, refill, total, mixer;
};

TEST(CalculateCoolantMix, ModesWithWorkedExamples) {
    using M = KsmMode;
    // The mixer column is the concentrate's share of what is refilled: 5 of 100 is 5 %, and for
    // 150 l at 5 % raised to 200 l at 10 % the target holds 20 l of concentrate against 7.5 l
    // already in the tank, so 12.5 l of concentrate in a 50 l refill is 25 %; modes that refill a
    // single kind of liquid show 0.
    const MixCase cases[] = {
        {"new emulsion, 100 l at 5 %", Inputs(M::NewEmulsion, 0, 100, 0, 5), 0, 0, 95, 5, 100, 100,
         5},
        // The actual values are not part of a fresh mix.
        {"new emulsion ignores the actual values", Inputs(M::NewEmulsion, 80, 100, 3, 5), 0, 0, 95,
         5, 100, 100, 5},
        {"raise 100 l from 4 to 5 %: (5 - 4) / 0.95", Inputs(M::Raise, 100, 0, 4, 5), 0, 0, 0,
         1.053f, 1.053f, 101.053f, 0},
        {"raise with equal concentrations adds nothing", Inputs(M::Raise, 100, 0, 5, 5), 0, 0, 0, 0,
         0, 100, 0},
        {"raise, same volume, 100 l from 4 to 5 %: 1 / 0.96",
         Inputs(M::RaiseSameVolume, 100, 0, 4, 5), 1.042f, 0, 0, 1.042f, 1.042f, 100, 0},
        // The supplier's example: 150 l at 5 % raised to 200 l at 10 %.
        {"raise to 200 l at 10 % from 150 l at 5 %", Inputs(M::RaiseToVolume, 150, 200, 5, 10), 0,
         0, 37.5f, 12.5f, 50, 200, 25},
        {"raise to volume with the same concentration", Inputs(M::RaiseToVolume, 150, 200, 5, 5), 0,
         0, 47.5f, 2.5f, 50, 200, 5},
        {"lower 100 l from 6 to 5 % with water", Inputs(M::LowerWithWater, 100, 0, 6, 5), 0, 0, 20,
         0, 20, 120, 0},
        {"lower with water, same volume, 100 l from 6 to 5 %",
         Inputs(M::LowerWithWaterSameVolume, 100, 0, 6, 5), 16.667f, 0, 16.667f, 0, 16.667f, 100,
         0},
        // 1 % emulsion: (6 - 5) / (5 - 1) of the volume.
        {"lower 100 l from 6 to 5 % with 1 % emulsion",
         Inputs(M::LowerWithOnePercent, 100, 0, 6, 5), 0, 25, 0, 0, 25, 125, 0},
        {"lower with 1 % emulsion to the same concentration",
         Inputs(M::LowerWithOnePercent, 100, 0, 5, 5), 0, 0, 0, 0, 0, 100, 0},
        {"replace with 1 % emulsion, 100 l from 6 to 5 %",
         Inputs(M::ReplaceWithOnePercent, 100, 0, 6, 5), 20, 20, 0, 0, 20, 100, 0},
        {"replace down to 1 %: the whole volume", Inputs(M::ReplaceWithOnePercent, 100, 0, 5, 1),
         100, 100, 0, 0, 100, 100, 0},
        // 1 gallon US is 3785.41 ml inside; shown in gallons again.
        {"gallons US: 2 gal from 8 to 5 % with water",
         Inputs(M::LowerWithWater, 2, 0, 8, 5, kGallonUs), 0, 0, 1.2f, 0, 1.2f, 3.2f, 0},
        {"gallons US: new emulsion of 55 gal at 6 %",
         Inputs(M::NewEmulsion, 0, 55, 0, 6, kGallonUs), 0, 0, 51.7f, 3.3f, 55, 55, 6},
        {"millilitres: 500 ml from 4 to 5 %", Inputs(M::Raise, 500, 0, 4, 5, kMillilitre), 0, 0, 0,
         5.263f, 5.263f, 505.263f, 0},
    };
    // The expected values are the shown amounts after rounding to three decimals, e.g. 1.0526
    // shown as 1.053, so a tolerance of 1e-4 only allows float noise.
    for (const MixCase& c : cases) {
        const KsmResults r = Calculated(c.in);
        const KsmAmounts& a = r.shown;
        EXPECT_NEAR(a.remove, c.remove, 1e-4) << c.name;
        EXPECT_NEAR(a.onePercent, c.onePercent, 1e-4) << c.name;
        EXPECT_NEAR(a.water, c.water, 1e-4) << c.name;
        EXPECT_NEAR(a.concentrate, c.concentrate, 1e-4) << c.name;
        EXPECT_NEAR(a.refill, c.refill, 1e-4) << c.name;
        EXPECT_NEAR(a.total, c.total, 1e-4) << c.name;
        EXPECT_NEAR(r.mixerPercent, c.mixer, 1e-4) << c.name;
    }
}

// The same example in millilitres, compared exactly: 150 l is 150000 ml and every amount here is a
// whole number of millilitres.
TEST(CalculateCoolantMix, SupplierExampleInMillilitres) {
    const KsmResults r = Calculated(Inputs(KsmMode::RaiseToVolume, 150, 200, 5, 10));
    EXPECT_EQ(r.actualVolumeMl, 150000);
    EXPECT_EQ(r.targetVolumeMl, 200000);
    EXPECT_EQ(r.ml.concentrate, 12500);
    EXPECT_EQ(r.ml.water, 37500);
    EXPECT_EQ(r.ml.refill, 50000);
    EXPECT_EQ(r.ml.total, 200000);
}

// A target concentration of 0 yields NothingToDo with no failure in each mode, even where the
// mode's own rules would object, e.g. Raise from 5 % to 0 % would otherwise be TargetBelowActual.
TEST(CalculateCoolantMix, TargetConcentration0DoesNothing) {
    // The eight mode numbers; 1 and 5 are separator positions and name no mode.
    for (int p : {0, 2, 3, 4, 6, 7, 8, 9}) {
        // Both volumes are non-zero so that only the zero target decides the outcome.
        const KsmOutcome out = CalculateCoolantMix(Inputs(static_cast<KsmMode>(p), 100, 200, 5, 0));
        EXPECT_EQ(out.kind, KsmOutcomeKind::NothingToDo) << p;
        EXPECT_EQ(out.failure, KsmFailure::None) << p;
    }
}

// Feeding a result back into the tank: what stays of the old emulsion, plus
// concentrate, water and 1 % emulsion, must hold the target concentration to
// within 0.1 ml of concentrate, and add up to the total volume.
struct Balance {
    double concentrateOff; // ml of concentrate beyond (or short of) the target
    double volumeOff;      // ml the amounts differ from the total
    double refillOff;      // ml the amounts put in differ from the refill
};

// Recomputes the tank in double precision from the millilitre results. For the supplier's example:
// 150000 ml is kept, it carries 7500 ml of concentrate, adding 12500 ml gives 20000 ml in 200000
// ml, exactly 10 %, so all three differences are 0.
Balance FeedBack(const KsmResults& r) {
    const KsmInputs& in = r.inputs;
    const KsmAmounts& a = r.ml;
    // A new emulsion starts from an empty tank, since its actual values are not part of the mix.
    const double start = in.mode == KsmMode::NewEmulsion ? 0.0 : r.actualVolumeMl;
    const double kept = start - a.remove;
    const double concentrate =
        in.actualConcentration / 100.0 * kept + a.concentrate + 0.01 * a.onePercent;
    // The cast makes the whole sum double, so adding three floats adds no rounding of its own to
    // the check.
    const double added = static_cast<double>(a.concentrate) + a.water + a.onePercent;
    const double volume = kept + added;
    // Each difference is in millilitres, target minus result where a sign matters.
    return {concentrate - in.targetConcentration / 100.0 * volume, volume - a.total,
            added - a.refill};
}

// Eight modes, 8 actual and 8 target volumes and 15 × 15 concentrations give 115200 inputs; only
// those that calculate and stay within 1e6 ml are balanced.
TEST(CalculateCoolantMix, EveryModeReachesTheTargetConcentration) {
    const float volumes[] = {0.25f, 1, 7.3f, 50, 150, 200, 333.3f, 1000};
    // The list includes the limits 0.5, 1, 2 and 100 % so the boundary rules of each mode are
    // crossed.
    const float concentrations[] = {0.5f, 1, 1.5f, 2, 3, 3.7f, 5, 6, 8, 10, 12.5f, 20, 50, 99, 100};
    int calculated = 0;
    for (int p : {0, 2, 3, 4, 6, 7, 8, 9}) {
        const KsmMode mode = static_cast<KsmMode>(p);
        for (float vi : volumes)
            for (float vt : volumes)
                for (float ci : concentrations)
                    for (float ct : concentrations) {
                        // Adding concentrate can never make 100 %; the divisor
                        // guard then gives 0 (see RaiseTo100PercentGivesNothing).
                        if (mode == KsmMode::Raise && ct == 100 && ci < 100)
                            continue;
                        const KsmOutcome out = CalculateCoolantMix(Inputs(mode, vi, vt, ci, ct));
                        // Beyond 1000 l single precision resolves less than
                        // 0.1 ml (raising 150 l from 0.5 to 99 % takes 14775 l
                        // of concentrate).
                        if (out.kind != KsmOutcomeKind::Calculated || out.results.ml.total > 1e6f)
                            continue;
                        // Counts the balanced cases so the filters below cannot empty the test
                        // unnoticed.
                        ++calculated;
                        const Balance b = FeedBack(out.results);
                        // Names the full input in the failure output, since one mismatch in 115200
                        // inputs is otherwise hard to find.
                        const std::string what = "mode " + std::to_string(p) + " vi " +
                                                 std::to_string(vi) + " vt " + std::to_string(vt) +
                                                 " ci " + std::to_string(ci) + " ct " +
                                                 std::to_string(ct);
                        // ASSERT stops at the first mismatch instead of printing thousands of
                        // related ones.
                        ASSERT_LE(std::fabs(b.concentrateOff), 0.1) << what;
                        ASSERT_LE(std::fabs(b.volumeOff), 0.1) << what;
                        ASSERT_LE(std::fabs(b.refillOff), 0.1) << what;
                    }
    }
    // The final check that enough of the grid was really balanced.
    EXPECT_GT(calculated, 10000);
}

// In this case the 100 l already in the tank are the whole result: 100000 ml in total and no
// concentrate.
TEST(CalculateCoolantMix, RaiseTo100PercentGivesNothing) {
    // The divisor 1 - ct/100 is 0: the formula's guard gives no concentrate,
    // although the target is out of reach rather than reached.
    const KsmResults r = Calculated(Inputs(KsmMode::Raise, 100, 0, 5, 100));
    // Exactly 0, not just near it.
    EXPECT_EQ(r.ml.concentrate, 0);
    EXPECT_EQ(r.ml.total, 100000);
    // Equal concentrations of 100 % need nothing, correctly.
    EXPECT_EQ(Calculated(Inputs(KsmMode::Raise, 100, 0, 100, 100)).ml.concentrate, 0);
}

// Modes 2 and 8 are Raise and LowerWithOnePercent.
TEST(CalculateCoolantMix, EqualConcentrationsAddExactlyNothing) {
    // Modes 2 and 8 accept a target equal to the actual concentration. The
    // two terms of their differences must cancel exactly, or the fields show
    // "-0.00" for some volumes.
    int checked = 0;
    // About 73 volumes and 18 concentrations per mode, roughly 2600 cases in all.
    for (int p : {2, 8})
        for (float v = 0.3f; v < 2000; v *= 1.13f)
            for (float c = 2.0f; c < 60; c *= 1.21f) {
                const KsmResults r = Calculated(Inputs(static_cast<KsmMode>(p), v, 0, c, c));
                // Exact equality: a refill of -0.0001 would already fail.
                EXPECT_EQ(r.ml.refill, 0) << p << " " << v << " " << c;
                // Nothing is added, so the total equals the actual volume to the millilitre.
                EXPECT_EQ(r.ml.total, r.actualVolumeMl) << p << " " << v << " " << c;
                // Any minus sign in the result texts, such as in "-0.00", fails the case.
                for (const KsmFieldText& f : KsmResultTexts(r))
                    ASSERT_EQ(f.text.find(u'-'), std::u16string::npos) << p << " " << v;
                ++checked;
            }
    EXPECT_GT(checked, 1000);
}

// In the same-volume modes an amount is first removed and the same amount of one liquid is put
// back, so the refill equals that one amount exactly.
TEST(CalculateCoolantMix, SameVolumeModesCountWhatIsPutInAsRefill) {
    const KsmResults r3 = Calculated(Inputs(KsmMode::RaiseSameVolume, 100, 0, 4, 5));
    EXPECT_EQ(r3.ml.refill, r3.ml.concentrate);
    const KsmResults r7 = Calculated(Inputs(KsmMode::LowerWithWaterSameVolume, 100, 0, 6, 5));
    EXPECT_EQ(r7.ml.refill, r7.ml.water);
    const KsmResults r9 = Calculated(Inputs(KsmMode::ReplaceWithOnePercent, 100, 0, 6, 5));
    EXPECT_EQ(r9.ml.refill, r9.ml.onePercent);
}

// ---------------------------------------------------------------- failures

TEST(CalculateCoolantMix, FailuresByMode) {
    using M = KsmMode;
    using F = KsmFailure;
    // All cases use 100 l actual and 200 l target volume, so only the concentrations decide.
    const struct {
        // The mode whose rules are checked.
        KsmMode mode;
        // Actual and target concentration in percent.
        float ci, ct;
        // The failure the calculator must report.
        KsmFailure failure;
    } cases[] = {
        {M::Raise, 5, 4, F::TargetBelowActual},
        {M::RaiseToVolume, 5, 4, F::TargetBelowActual},
        {M::RaiseSameVolume, 5, 4, F::TargetBelowActual},
        {M::RaiseSameVolume, 5, 5, F::TargetBelowActual}, // mode 3: also equal
        {M::LowerWithWater, 5, 6, F::TargetNotBelowActual},
        {M::LowerWithWater, 5, 5, F::TargetNotBelowActual},
        {M::LowerWithOnePercent, 5, 1.9f, F::TargetBelowTwoPercent},
        {M::LowerWithOnePercent, 1.5f, 1.8f, F::TargetBelowTwoPercent}, // first row wins
        {M::LowerWithOnePercent, 5, 6, F::TargetAboveActual},
        {M::ReplaceWithOnePercent, 5, 0.5f, F::TargetBelowOnePercent},
        {M::ReplaceWithOnePercent, 0.5f, 0.8f, F::TargetAboveActual},
        {M::ReplaceWithOnePercent, 5, 6, F::TargetAboveActual},
        {M::ReplaceWithOnePercent, 5, 5, F::TargetEqualsActual},
        {M::ReplaceWithOnePercent, 0.5f, 0.5f, F::TargetEqualsActual},
        {M::LowerWithWaterSameVolume, 5, 6, F::TargetAboveActual},
        {M::LowerWithWaterSameVolume, 5, 5, F::TargetEqualsActual},
        {M::NewEmulsion, 0, 101, F::ConcentrationAbove100},
        {M::Raise, 101, 102, F::ConcentrationAbove100},
        {M::LowerWithWater, 120, 5, F::ConcentrationAbove100},
    };
    // Printing mode and both concentrations identifies the row that failed.
    for (const auto& c : cases) {
        const KsmOutcome out = CalculateCoolantMix(Inputs(c.mode, 100, 200, c.ci, c.ct));
        EXPECT_EQ(out.kind, KsmOutcomeKind::Failed) << int(c.mode) << " " << c.ci << " " << c.ct;
        EXPECT_EQ(out.failure, c.failure) << int(c.mode) << " " << c.ci << " " << c.ct;
    }
    // The limits themselves are allowed.
    EXPECT_EQ(CalculateCoolantMix(Inputs(M::LowerWithOnePercent, 100, 0, 5, 2)).kind,
              KsmOutcomeKind::Calculated);
    // A target of exactly 100 % is allowed for a new emulsion; only values above 100 fail.
    EXPECT_EQ(CalculateCoolantMix(Inputs(M::NewEmulsion, 0, 10, 0, 100)).kind,
              KsmOutcomeKind::Calculated);
}

// The second case: 150 l reduced to a 100 l target would need a refill of -50 l, which is also
// reported as a target volume too small.
TEST(CalculateCoolantMix, Mode4TargetVolumeTooSmall) {
    // 150 l at 5 % cannot become 155 l at 10 %: 8 l of concentrate would
    // need -3 l of water.
    const KsmOutcome out = CalculateCoolantMix(Inputs(KsmMode::RaiseToVolume, 150, 155, 5, 10));
    // Failed outcome rather than negative amounts.
    EXPECT_EQ(out.kind, KsmOutcomeKind::Failed);
    EXPECT_EQ(out.failure, KsmFailure::TargetVolumeTooSmall);
    // A smaller target volume than the tank holds: also too small.
    EXPECT_EQ(CalculateCoolantMix(Inputs(KsmMode::RaiseToVolume, 150, 100, 5, 5)).failure,
              KsmFailure::TargetVolumeTooSmall);
}

// A refill of nothing also means a mixer share of 0.
TEST(CalculateCoolantMix, Mode4SameVolumeAndConcentrationIsNoFailure) {
    // The two single-precision terms of the concentrate do not cancel exactly
    // for every volume; a water amount that is negative only by that rounding
    // is no failure.
    int checked = 0;
    // About 28 volumes times 7 concentrations, roughly 196 cases.
    for (float v = 0.5f; v < 3000; v *= 1.37f)
        for (float c : {0.5f, 1.0f, 2.0f, 3.7f, 5.0f, 8.0f, 12.5f}) {
            // Same volume and same concentration: nothing is to be added.
            const KsmOutcome out = CalculateCoolantMix(Inputs(KsmMode::RaiseToVolume, v, v, c, c));
            ASSERT_EQ(out.kind, KsmOutcomeKind::Calculated) << v << " " << c;
            // The water amount is reported as exactly 0, not as a small negative rounding residue.
            EXPECT_EQ(out.results.ml.water, 0);
            EXPECT_EQ(out.results.ml.refill, 0);
            EXPECT_EQ(out.results.mixerPercent, 0);
            // The total is the refill plus the actual volume in millilitres.
            EXPECT_EQ(out.results.ml.total, out.results.ml.refill + out.results.actualVolumeMl);
            ++checked;
        }
    EXPECT_GT(checked, 100);
}

// Each failure maps to a message text, an icon and what happens to the shown results: too-low or
// out-of-range inputs clear them, while the three failures for a target above, equal to or below 1
// % of the actual leave them as they are.
TEST(KsmFailureMessage, TextCaptionIconAndResults) {
    using F = KsmFailure;
    using A = KsmResultsAfter;
    const struct {
        KsmFailure failure;
        uint32_t text;
        KsmIcon icon;
        KsmResultsAfter after;
    } rows[] = {
        {F::TargetBelowActual, IDS_KSM_TARGET_BELOW_ACTUAL, KsmIcon::Information, A::Cleared},
        {F::TargetNotBelowActual, IDS_KSM_TARGET_NOT_BELOW_ACTUAL, KsmIcon::Information,
         A::Cleared},
        {F::TargetBelowTwoPercent, IDS_KSM_TARGET_BELOW_TWO_PERCENT, KsmIcon::Information,
         A::Cleared},
        {F::TargetBelowOnePercent, IDS_KSM_TARGET_BELOW_ONE_PERCENT, KsmIcon::Information,
         A::Unchanged},
        {F::TargetAboveActual, IDS_KSM_CHOOSE_RAISING_FUNCTION, KsmIcon::Information, A::Unchanged},
        {F::TargetEqualsActual, IDS_KSM_TARGET_EQUALS_ACTUAL, KsmIcon::Information, A::Unchanged},
        {F::TargetVolumeTooSmall, IDS_KSM_TARGET_VOLUME_TOO_SMALL, KsmIcon::Stop, A::Cleared},
        {F::ConcentrationAbove100, IDS_KSM_CONCENTRATION_ABOVE_100, KsmIcon::Information,
         A::Cleared},
    };
    for (const auto& row : rows) {
        // No failure message writes a report.
        const KsmMessage& m = KsmFailureMessage(row.failure);
        EXPECT_EQ(m.textId, row.text);
        EXPECT_EQ(m.icon, row.icon);
        EXPECT_EQ(m.results, row.after);
        EXPECT_FALSE(m.writesReport);
        // Each failure text has a built-in fallback, so a message shows even without a library.
        EXPECT_FALSE(BuiltIn(m.textId).empty());
        // The Stop icon also chooses the caption.
        const bool stop = row.icon == KsmIcon::Stop;
        // The mode messages: text 67557 with a library, "Fehler" without.
        EXPECT_EQ(KsmMessageCaption(m, true), stop ? IDS_KSM_ERROR_CAPTION : IDS_ERROR_CAPTION);
        // Without a library the caption comes from the built-in texts: "*ERROR" for Stop and
        // "Fehler" for the information icon.
        EXPECT_EQ(BuiltIn(KsmMessageCaption(m, false)), stop ? u"*ERROR" : u"Fehler");
    }
    EXPECT_EQ(BuiltIn(IDS_KSM_TARGET_BELOW_ACTUAL),
              u"*Eingabefehler: Sollkonzentration ist kleiner oder gleich Istkonzentration!");
    EXPECT_EQ(BuiltIn(IDS_KSM_TARGET_VOLUME_TOO_SMALL),
              u"*Konzentrationserhöhung für neues Volumen zu groß!");
    // The separate input-check message, shown with a Stop icon and therefore the "*ERROR" caption
    // without a library.
    EXPECT_EQ(BuiltIn(kKsmCheckInputsMessage.textId), u"*Eingabewerte überprüfen!");
    EXPECT_EQ(kKsmCheckInputsMessage.icon, KsmIcon::Stop);
    EXPECT_EQ(BuiltIn(KsmMessageCaption(kKsmCheckInputsMessage, false)), u"*ERROR");
}

// ---------------------------------------------------------------- refractometer

TEST(KsmConcentrations, ReadingTimesFactorIsTheConcentration) {
    // Field values default to 0 and refractometer mode is off until set.
    KsmConcentrations c;
    c.refractometerMode = true;
    // The supplier's example: a reading of 5 with factor 1.6 is 8 %.
    TypeConcentration(c, KsmConcentrationField::Target, 5, 1.6f);
    // 5 × 1.6 = 8 %; the typed value is kept as the reading and as the typed value, and the
    // target's typed flag is set.
    EXPECT_FLOAT_EQ(c.target, 8);
    EXPECT_FLOAT_EQ(c.targetReading, 5);
    EXPECT_FLOAT_EQ(c.typedTarget, 5);
    EXPECT_TRUE(c.typedTargetFlag);
    EXPECT_FALSE(c.typedActualFlag);
    TypeConcentration(c, KsmConcentrationField::Actual, 2.5f, 1.6f);
    // 2.5 × 1.6 = 4 %.
    EXPECT_FLOAT_EQ(c.actual, 4);
    // With the refractometer on the fields show the readings, not the concentrations, formatted
    // six wide with two decimals.
    EXPECT_EQ(Pairs(KsmConcentrationTexts(c)), (Texts{{IDC_KSM_ACTUAL_CONCENTRATION, u"  2.50"},
                                                      {IDC_KSM_TARGET_CONCENTRATION, u"  5.00"}}));
}

TEST(KsmConcentrations, WithoutRefractometerTheTypedValueIsTheConcentration) {
    KsmConcentrations c;
    // Without the refractometer the typed value is the concentration itself and no reading is
    // kept.
    TypeConcentration(c, KsmConcentrationField::Actual, 4.5f, 1.6f);
    EXPECT_FLOAT_EQ(c.actual, 4.5f);
    EXPECT_FLOAT_EQ(c.actualReading, 0);
    // Evaluating leaves the concentration at 4.5 % and the typed flag down.
    EvaluateConcentrations(c, 1.6f);
    EXPECT_FLOAT_EQ(c.actual, 4.5f);
    EXPECT_FALSE(c.typedActualFlag);
}

// Typing into a field stores its value where the calculation takes it.
TEST(KsmTypedInputs, EachFieldStoresItsOwnValue) {
    // Each row names an input control and where its typed value must land.
    const struct {
        // The control the value is typed into.
        int id;
        // A member of the state, or nullptr when the value belongs to the tank fields.
        float CoolantMixState::*member;
        // A member of the tank fields, used when the state member is nullptr.
        float KsmTankFields::*tankMember;
    } cases[] = {
        {IDC_KSM_ACTUAL_VOLUME, &CoolantMixState::actualVolume, nullptr},
        {IDC_KSM_TARGET_VOLUME, &CoolantMixState::targetVolume, nullptr},
        {IDC_KSM_FACTOR, &CoolantMixState::refractometerFactor, nullptr},
        {IDC_KSM_TANK_LENGTH, nullptr, &KsmTankFields::length},
        {IDC_KSM_TANK_WIDTH, nullptr, &KsmTankFields::width},
        {IDC_KSM_FILL_HEIGHT, nullptr, &KsmTankFields::fillHeight},
        {IDC_KSM_CORNER_RADIUS, nullptr, &KsmTankFields::cornerRadius},
        {IDC_KSM_HEIGHT_UNIT, nullptr, &KsmTankFields::heightUnit},
        {IDC_KSM_VOLUME_PER_HEIGHT_UNIT, nullptr, &KsmTankFields::volumePerHeightUnit},
    };
    // A fresh state for each row, so a value written to the wrong member cannot satisfy a later
    // row.
    for (const auto& c : cases) {
        CoolantMixState s;
        TypeCoolantInput(s, c.id, 12.5f);
        // Exactly one of the two member pointers is set per row.
        const float stored = c.member ? s.*c.member : s.tank.*c.tankMember;
        EXPECT_FLOAT_EQ(stored, 12.5f) << c.id;
    }
    CoolantMixState s;
    s.refractometerFactor = 1.6f;
    s.concentrations.refractometerMode = true;
    // Concentration fields go through the refractometer conversion with the state's factor.
    TypeCoolantInput(s, IDC_KSM_TARGET_CONCENTRATION, 5);
    EXPECT_FLOAT_EQ(s.concentrations.target, 8); // a reading times the factor
    TypeCoolantInput(s, IDC_KSM_ACTUAL_CONCENTRATION, 2.5f);
    EXPECT_FLOAT_EQ(s.concentrations.actual, 4);
    // A control that is no input field changes nothing; the actual volume keeps its default of 0.
    TypeCoolantInput(s, IDC_KSM_CALCULATE, 99); // no input field
    EXPECT_FLOAT_EQ(s.actualVolume, 0);
}

// A length kept as typed in inch is dropped once its field is typed into.
TEST(KsmTypedInputs, TypingATankLengthDropsItsKeptText) {
    // Kept texts are what the user typed in inch, with fractions, before it became a number.
    CoolantMixState s;
    s.tank.lengthText = u"10 1/2";
    s.tank.widthText = u"5 1/4";
    s.tank.cornerRadiusText = u"1/8";
    // The fill height has no kept text, so typing it leaves the others alone.
    TypeCoolantInput(s, IDC_KSM_FILL_HEIGHT, 3);
    EXPECT_EQ(s.tank.lengthText, u"10 1/2");
    TypeCoolantInput(s, IDC_KSM_TANK_LENGTH, 10.75f);
    TypeCoolantInput(s, IDC_KSM_TANK_WIDTH, 5);
    TypeCoolantInput(s, IDC_KSM_CORNER_RADIUS, 0.25f);
    // Each of length, width and corner radius clears only its own kept text.
    EXPECT_TRUE(s.tank.lengthText.empty());
    EXPECT_TRUE(s.tank.widthText.empty());
    EXPECT_TRUE(s.tank.cornerRadiusText.empty());
}

TEST(KsmTypedInputs, BusyFlagIsUpOnlyWhileRecomputing) {
    // On the heap, as the settings structure is large.
    auto o = std::make_unique<LVT_Options>();
    o->KsmBusyFlag = 0;
    {
        // The flag is 1 while a scope object lives and goes back to 0 when it ends.
        KsmBusyScope busy(o.get());
        EXPECT_EQ(o->KsmBusyFlag, 1);
    }
    EXPECT_EQ(o->KsmBusyFlag, 0);
    // Constructing and destroying a scope with no settings must not touch anything.
    KsmBusyScope without(nullptr); // no settings: nothing to flag
}

// Switching on divides each concentration by the factor: 4 / 1.6 = 2.5 and 8 / 1.6 = 5.
TEST(KsmConcentrations, SwitchingOnTurnsConcentrationsIntoReadings) {
    KsmConcentrations c;
    TypeConcentration(c, KsmConcentrationField::Actual, 4, 1.6f);
    TypeConcentration(c, KsmConcentrationField::Target, 8, 1.6f);
    SwitchRefractometerMode(c, true, 1.6f);
    EXPECT_FLOAT_EQ(c.actualReading, 2.5f);
    EXPECT_FLOAT_EQ(c.targetReading, 5);
    // Evaluating multiplies the readings back, returning the same concentrations.
    EvaluateConcentrations(c, 1.6f);
    EXPECT_FLOAT_EQ(c.actual, 4);
    EXPECT_FLOAT_EQ(c.target, 8);
    // Off again: the fields show the concentrations.
    SwitchRefractometerMode(c, false, 1.6f);
    EXPECT_EQ(Pairs(KsmConcentrationTexts(c)), (Texts{{IDC_KSM_ACTUAL_CONCENTRATION, u"  4.00"},
                                                      {IDC_KSM_TARGET_CONCENTRATION, u"  8.00"}}));
    // A factor of 0 gives readings of 0, not a division by zero.
    SwitchRefractometerMode(c, true, 0);
    EXPECT_EQ(c.actualReading, 0);
    EXPECT_EQ(c.targetReading, 0);
}

// The factor is applied when the calculation is prepared, not only when a value is typed: the
// reading 5 first gave 8 % with 1.6, and with the factor changed to 1.2 the inputs hold 5 × 1.2 =
// 6 %.
TEST(KsmConcentrations, AFactorChangedAfterTypingCounts) {
    CoolantMixState s;
    s.refractometerFactor = 1.6f;
    s.concentrations.refractometerMode = true;
    TypeConcentration(s.concentrations, KsmConcentrationField::Target, 5, s.refractometerFactor);
    s.refractometerFactor = 1.2f;
    // The prepared inputs also carry the current factor, which the report prints.
    const KsmInputs in = PrepareCalculation(s);
    EXPECT_FLOAT_EQ(in.targetConcentration, 6);
    EXPECT_FLOAT_EQ(in.refractometerFactor, 1.2f);
}

// The second argument is the refractometer mode; on, both concentration labels ask for readings
// instead.
TEST(KsmConcentrations, LabelsSwapWithTheMode) {
    EXPECT_EQ(KsmConcentrationLabel(KsmConcentrationField::Actual, false),
              IDS_KSM_LABEL_ACTUAL_CONCENTRATION);
    EXPECT_EQ(KsmConcentrationLabel(KsmConcentrationField::Target, false),
              IDS_KSM_LABEL_TARGET_CONCENTRATION);
    EXPECT_EQ(KsmConcentrationLabel(KsmConcentrationField::Actual, true),
              IDS_KSM_LABEL_ACTUAL_READING);
    EXPECT_EQ(KsmConcentrationLabel(KsmConcentrationField::Target, true),
              IDS_KSM_LABEL_TARGET_READING);
}

// ---------------------------------------------------------------- tank

KsmTankFields Tank(float l, float w, float h, float r) {
    // Only the inner-dimensions fields are set; the per-height-unit fields keep their defaults.
    KsmTankFields t;
    t.length = l;
    t.width = w;
    t.fillHeight = h;
    t.cornerRadius = r;
    return t;
}

TEST(EstimateTankVolume, InnerDimensionsWithCornerRadius) {
    // Length unit and volume unit are the third and fourth arguments of EstimateTankVolume.
    const auto by = [](const KsmTankFields& t, uint8_t lu, uint8_t vu) {
        return EstimateTankVolume(KsmEstimationMethod::InnerDimensions, t, lu, vu);
    };
    // 1000 × 500 × 400 mm³ = 200000000 mm³ = 200000 ml = 200 l.
    const KsmEstimate square = by(Tank(1000, 500, 400, 0), 0, kLitre);
    EXPECT_EQ(square.error, KsmEstimateError::None);
    EXPECT_FLOAT_EQ(square.volumeMl, 200000);
    EXPECT_FLOAT_EQ(square.volume, 200);
    // Four corners of r = 50 take 4 * 400 * (2500 - 1963.5) / 1000 = 858.4 ml.
    const KsmEstimate rounded = by(Tank(1000, 500, 400, 50), 0, kLitre);
    // Each rounded corner removes the square r² minus the quarter circle π r² / 4 from the floor
    // area.
    EXPECT_NEAR(square.volumeMl - rounded.volumeMl, 858.4, 0.05);
    // 200000 - 858.4 = 199141.6 ml, shown as 199.142 l.
    EXPECT_FLOAT_EQ(rounded.volume, 199.142f);
    // Inch: 40 x 20 x 16 in is 12800 in^3 = 209.76 l; shown in gallons US.
    const KsmEstimate inch = by(Tank(40, 20, 16, 0), 1, kGallonUs);
    // One cubic inch is 25.400051³ / 1000 = 16.387163 ml.
    EXPECT_NEAR(inch.volumeMl, 12800 * 16.387163, 0.1);
    // 12800 × 16.387163 = 209755.7 ml, divided by 3785.41 gives 55.412 gallons.
    EXPECT_NEAR(inch.volume, 55.412, 0.0005);
}

TEST(EstimateTankVolume, VolumePerHeightUnit) {
    // Fill height and height unit are lengths, the volume per height unit is a volume in the
    // display unit.
    KsmTankFields t;
    t.fillHeight = 400;
    t.heightUnit = 10;
    t.volumePerHeightUnit = 5; // litres per 10 mm
    const KsmEstimate e = EstimateTankVolume(KsmEstimationMethod::VolumePerHeightUnit, t, 0, 0);
    EXPECT_EQ(e.error, KsmEstimateError::None);
    // 400 mm / 10 mm = 40 height units of 5 l each, 200 l.
    EXPECT_FLOAT_EQ(e.volumeMl, 200000);
    EXPECT_FLOAT_EQ(e.volume, 200);
    // In inch and gallons: 12 in at 1.5 gal per inch.
    t.fillHeight = 12;
    t.heightUnit = 1;
    t.volumePerHeightUnit = 1.5f;
    // 12 in / 1 in × 1.5 gallons = 18 gallons, so the volume per unit is read in gallons when the
    // volume unit is gallons.
    EXPECT_FLOAT_EQ(
        EstimateTankVolume(KsmEstimationMethod::VolumePerHeightUnit, t, 1, kGallonUs).volume, 18);
}

// Each case leaves one required value at 0, or a corner radius wider than half the width; all must
// fail before any volume is computed.
TEST(EstimateTankVolume, MissingValuesAreRefused) {
    const struct {
        const char* name;
        KsmEstimationMethod method;
        KsmTankFields t;
    } cases[] = {
        {"no length", KsmEstimationMethod::InnerDimensions, Tank(0, 500, 400, 0)},
        {"no width", KsmEstimationMethod::InnerDimensions, Tank(1000, 0, 400, 0)},
        {"no fill height", KsmEstimationMethod::InnerDimensions, Tank(1000, 500, 0, 0)},
        {"corner radius beyond half the width", KsmEstimationMethod::InnerDimensions,
         Tank(1000, 500, 400, 251)},
        {"no fill height per unit", KsmEstimationMethod::VolumePerHeightUnit,
         [] {
             KsmTankFields t;
             t.heightUnit = 10;
             t.volumePerHeightUnit = 5;
             return t;
         }()},
        {"no volume per unit", KsmEstimationMethod::VolumePerHeightUnit,
         [] {
             KsmTankFields t;
             t.fillHeight = 400;
             t.heightUnit = 10;
             return t;
         }()},
        // A height unit of 0 would give a volume of 0 and overwrite the actual
        // volume.
        {"no height unit", KsmEstimationMethod::VolumePerHeightUnit,
         [] {
             KsmTankFields t;
             t.fillHeight = 400;
             t.volumePerHeightUnit = 5;
             return t;
         }()},
    };
    // The name in the output identifies the refused case.
    for (const auto& c : cases)
        EXPECT_EQ(EstimateTankVolume(c.method, c.t, 0, 0).error, KsmEstimateError::MissingValues)
            << c.name;
    // A radius of exactly half the width is a tank with round ends.
    EXPECT_EQ(
        EstimateTankVolume(KsmEstimationMethod::InnerDimensions, Tank(1000, 500, 400, 250), 0, 0)
            .error,
        KsmEstimateError::None);
}

// Copies src with its terminating zero into a fixed char16_t field of the settings; the field must
// hold the whole text.
void SetText(char16_t* dst, const char16_t* src) {
    std::memcpy(dst, src, (std::char_traits<char16_t>::length(src) + 1) * sizeof(char16_t));
}

TEST(KsmTank, CurrentTankAndMachineEntry) {
    // Static and value-initialised, so every field not set below starts at zero.
    static LVT_Options options{}; // large: not on the stack
    options.KsmLength = 1000;
    options.KsmWidth = 500;
    options.KsmCornerRadius = 20;
    options.KsmHeightUnit = 10;
    options.KsmVolumePerHeightUnit = 5000;
    options.KsmRefractometerFactor = 1.6f;
    SetText(options.KsmLengthText, u"39 3/8");
    options.KsmLengthTextUsed = 1;
    SetText(options.KsmWidthText, u"ignored");
    // The current tank comes from the settings, lengths in mm and volumes in ml.
    const KsmTankValues cur = KsmCurrentTank(options);
    EXPECT_EQ(cur.lengthMm, 1000);
    EXPECT_EQ(cur.heightUnitMm, 10);
    EXPECT_EQ(cur.volumePerHeightUnitMl, 5000);
    // A kept text is taken only when its Used flag is set.
    EXPECT_EQ(cur.lengthText, u"39 3/8");
    EXPECT_EQ(cur.widthText, u""); // its flag is not set

    // A machine profile keeps its own list of tanks and the index of the selected one.
    MachineProfile& m = options.Machines[3];
    EXPECT_FALSE(KsmMachineTank(m)); // entry 0 unused
    KsmTankEntry& e = m.KsmTanks[1];
    SetText(e.TankName, u"Tank 2");
    e.Length = 800;
    e.Width = 400;
    e.CornerRadius = 30;
    e.HeightUnit = 20;
    e.VolumePerHeightUnit = 6400;
    e.RefractometerFactor = 1.1f;
    SetText(e.CornerRadiusText, u"1 3/16");
    e.CornerRadiusTextUsed = 1;
    // Selects the entry just filled in, whose values must come back as a tank.
    m.KsmSelectedTank = 1;
    const auto t = KsmMachineTank(m);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->lengthMm, 800);
    EXPECT_EQ(t->heightUnitMm, 20);
    EXPECT_FLOAT_EQ(t->refractometerFactor, 1.1f);
    EXPECT_EQ(t->cornerRadiusText, u"1 3/16");
    // Index 7 gives no tank either.
    m.KsmSelectedTank = 7;
    EXPECT_FALSE(KsmMachineTank(m));
}

TEST(KsmTank, ApplyAndShowInDisplayUnits) {
    // Values as the settings keep them: millimetres and millilitres.
    KsmTankValues t;
    // 40 in × 25.400051 mm; the width, corner radius and height unit are 20 in, 1 in and 1 in.
    t.lengthMm = 1016.002f; // 40 in
    t.widthMm = 508.001f;
    t.cornerRadiusMm = 25.40005f;
    t.heightUnitMm = 25.40005f;
    // One gallon US, so one gallon per inch in display units.
    t.volumePerHeightUnitMl = 3785.41f;
    t.refractometerFactor = 1.125f;
    t.widthText = u"20";
    CoolantMixState s;
    s.lengthUnit = 1;
    s.volumeUnit = kGallonUs;
    s.tank.fillHeight = 16;
    // Converts every tank value into the state's display units, inch and gallons here, and takes
    // the factor.
    ApplyTank(s, t);
    EXPECT_FLOAT_EQ(s.tank.length, 40);
    // The fill height is not part of a stored tank, so it keeps what was typed.
    EXPECT_FLOAT_EQ(s.tank.fillHeight, 16); // the fill height stays
    EXPECT_FLOAT_EQ(s.tank.volumePerHeightUnit, 1);
    // In inch mode the width shows its kept text "20" unchanged; the others are formatted, the
    // factor with the three decimals it needs.
    EXPECT_EQ(Pairs(KsmTankTexts(s)), (Texts{{IDC_KSM_TANK_LENGTH, u" 40.00"},
                                             {IDC_KSM_TANK_WIDTH, u"20"},
                                             {IDC_KSM_FILL_HEIGHT, u" 16.00"},
                                             {IDC_KSM_CORNER_RADIUS, u"  1.00"},
                                             {IDC_KSM_FACTOR, u" 1.125"}}));
    // With the per-unit method the texts list fill height, volume per unit, height unit and factor
    // instead.
    s.method = KsmEstimationMethod::VolumePerHeightUnit;
    EXPECT_EQ(Pairs(KsmTankTexts(s)), (Texts{{IDC_KSM_FILL_HEIGHT, u" 16.00"},
                                             {IDC_KSM_VOLUME_PER_HEIGHT_UNIT, u"  1.00"},
                                             {IDC_KSM_HEIGHT_UNIT, u"  1.00"},
                                             {IDC_KSM_FACTOR, u" 1.125"}}));
    // In metric mode a text typed in inch is not shown.
    s.lengthUnit = 0;
    s.method = KsmEstimationMethod::InnerDimensions;
    // Index 1 is the width; in millimetre mode the kept text is ignored and its stored value
    // formatted.
    EXPECT_EQ(KsmTankTexts(s)[1].text, u" 20.00");
}

TEST(KsmTank, FieldSlotsOfTheMethods) {
    // Collects the control ids of the slots in their order.
    const auto ids = [](KsmEstimationMethod m) {
        std::vector<uint16_t> out;
        for (const KsmTankFieldSlot& s : KsmTankFieldSlots(m))
            out.push_back(s.controlId);
        return out;
    };
    EXPECT_EQ(ids(KsmEstimationMethod::InnerDimensions),
              (std::vector<uint16_t>{IDC_KSM_TANK_LENGTH, IDC_KSM_TANK_WIDTH, IDC_KSM_FILL_HEIGHT,
                                     IDC_KSM_CORNER_RADIUS}));
    EXPECT_EQ(ids(KsmEstimationMethod::VolumePerHeightUnit),
              (std::vector<uint16_t>{IDC_KSM_FILL_HEIGHT, IDC_KSM_VOLUME_PER_HEIGHT_UNIT,
                                     IDC_KSM_HEIGHT_UNIT}));
    // Each slot also names its label text and the kind of unit the label appends.
    const auto slots = KsmTankFieldSlots(KsmEstimationMethod::VolumePerHeightUnit);
    EXPECT_EQ(slots[1].labelId, IDS_KSM_LABEL_VOLUME_PER_HEIGHT_UNIT);
    EXPECT_EQ(slots[1].unit, KsmUnitOf::Volume);
    EXPECT_EQ(slots[2].labelId, IDS_KSM_LABEL_HEIGHT_UNIT);
}

// ---------------------------------------------------------------- field texts

TEST(KsmFieldTexts, ResultsInTheirFieldsWithTwoDecimals) {
    // The supplier's example again, results in the order of the fields.
    const KsmResults r = Calculated(Inputs(KsmMode::RaiseToVolume, 150, 200, 5, 10));
    EXPECT_EQ(Pairs(KsmResultTexts(r)), (Texts{{IDC_KSM_REMOVE, u"  0.00"},
                                               {IDC_KSM_ONE_PERCENT, u"  0.00"},
                                               {IDC_KSM_WATER, u" 37.50"},
                                               {IDC_KSM_CONCENTRATE, u" 12.50"},
                                               {IDC_KSM_MIXER, u" 25.00"},
                                               {IDC_KSM_REFILL, u" 50.00"},
                                               {IDC_KSM_TOTAL, u"200.00"}}));
    // Seven fields, all showing zero, to clear the results.
    const Texts zeros = Pairs(KsmZeroResultTexts());
    ASSERT_EQ(zeros.size(), 7u);
    for (const auto& z : zeros)
        EXPECT_EQ(z.second, u"  0.00");
    // Two decimals of the gallon value: 1.053 l is "1.05".
    EXPECT_EQ(KsmResultTexts(Calculated(Inputs(KsmMode::Raise, 100, 0, 4, 5)))[3].text, u"  1.05");
}

// Input texts show at least two decimals and as many more as the value needs, up to five,
// right-aligned in six characters; 1500 and 199.142 need seven and are not cut.
TEST(KsmFieldTexts, InputValuesKeepTheirDecimals) {
    const struct {
        float v;
        const char16_t* text;
    } cases[] = {{0, u"  0.00"},         {5, u"  5.00"},       {0.1f, u"  0.10"},
                 {1.125f, u" 1.125"},    {12.345f, u"12.345"}, {199.142f, u"199.142"},
                 {9.99998f, u"9.99998"}, {1500, u"1500.00"}};
    for (const auto& c : cases)
        EXPECT_EQ(KsmInputText(c.v), c.text) << c.v;
}

// Only the fields of the default estimation method are listed, so the tank part is length, width,
// fill height and corner radius.
TEST(KsmFieldTexts, EveryInputFieldOfTheState) {
    CoolantMixState s;
    s.actualVolume = 150;
    s.targetVolume = 200;
    s.refractometerFactor = 1.6f;
    s.concentrations.actual = 5;
    s.concentrations.target = 10;
    s.tank = Tank(1000, 500, 400, 50);
    EXPECT_EQ(Pairs(KsmInputTexts(s)), (Texts{{IDC_KSM_ACTUAL_VOLUME, u"150.00"},
                                              {IDC_KSM_TARGET_VOLUME, u"200.00"},
                                              {IDC_KSM_ACTUAL_CONCENTRATION, u"  5.00"},
                                              {IDC_KSM_TARGET_CONCENTRATION, u" 10.00"},
                                              {IDC_KSM_TANK_LENGTH, u"1000.00"},
                                              {IDC_KSM_TANK_WIDTH, u"500.00"},
                                              {IDC_KSM_FILL_HEIGHT, u"400.00"},
                                              {IDC_KSM_CORNER_RADIUS, u" 50.00"},
                                              {IDC_KSM_FACTOR, u"  1.60"}}));
}

TEST(KsmFieldTexts, LabelsCarryTheirUnits) {
    // Wraps BuiltIn as a TextLookup.
    const TextLookup builtIn = [](uint32_t id) { return BuiltIn(id); };
    // The label text, a blank and the unit name of the chosen unit.
    EXPECT_EQ(KsmLabelText(builtIn, IDS_KSM_LABEL_ACTUAL_VOLUME, KsmUnitOf::Volume, 0, kGallonUs),
              u"*Istmenge Mischung: [Gallon US]");
    // The two length units give different unit text ids: 1 gives T67381, 0 gives T67390.
    EXPECT_EQ(KsmLabelText(TestText, IDS_KSM_LABEL_TANK_LENGTH, KsmUnitOf::Length, 1, 0),
              u"T65228 T67381");
    EXPECT_EQ(KsmLabelText(TestText, IDS_KSM_LABEL_TANK_LENGTH, KsmUnitOf::Length, 0, 0),
              u"T65228 T67390");
    // A label without a unit is the text alone, with no trailing blank.
    EXPECT_EQ(KsmLabelText(TestText, IDS_KSM_LABEL_MIXER, KsmUnitOf::None, 0, 0), u"T65209");
    // The concentration labels follow the refractometer mode.
    const auto labels = KsmLabels(true);
    bool found = false;
    for (const KsmLabel& l : labels)
        if (l.controlId == IDC_KSM_TARGET_CONCENTRATION_LABEL) {
            EXPECT_EQ(l.textId, IDS_KSM_LABEL_TARGET_READING);
            found = true;
        }
    EXPECT_TRUE(found);
}

// ---------------------------------------------------------------- report

const std::u16string kDash69(69, u'-');
const std::u16string kDash44(44, u'-');
// Passed to the report builder, which writes it as given on the second line.
const std::u16string kStamp = u"13.12.2026_21:53";

// A value line: the label padded to 61 characters, "\t: ", the value.
std::u16string V(uint32_t id, const std::u16string& value) {
    // The tab and colon follow the padded label, so the values line up.
    return PadReportLabel(TestText(id)) + u"\t: " + value;
}

// Ends every line with "\r", the break these tests give the builder, so the expected text ends
// with a break as the report does.
std::u16string Join(const std::vector<std::u16string>& lines) {
    std::u16string out;
    for (const std::u16string& l : lines)
        out += l + u"\r";
    return out;
}

TEST(CoolantMixReport, NewEmulsionWithRefractometerFactor) {
    // A new emulsion, so only the target values appear among the inputs.
    KsmInputs in = Inputs(KsmMode::NewEmulsion, 0, 100, 0, 5);
    // A non-zero factor adds the target reading and the factor to the report.
    in.refractometerFactor = 1.6f;
    const std::vector<std::u16string> lines = {
        u"T66911",
        kStamp,
        u"",
        u"T65236",
        kDash69,
        u"",
        u"T65237",
        V(IDS_KSM_REPORT_TARGET_VOLUME, u"100.00"),
        V(IDS_KSM_REPORT_TARGET_CONCENTRATION, u"  5.00"),
        V(IDS_KSM_REPORT_TARGET_READING, u"  3.12"), // 5 / 1.6 = 3.125
        u"",
        V(IDS_KSM_REPORT_FACTOR, u"  1.60"),
        kDash44,
        u"T65242",
        V(IDS_KSM_REPORT_WATER, u" 95.00"),
        V(IDS_KSM_REPORT_CONCENTRATE, u"  5.00"),
        V(IDS_KSM_REPORT_MIXER, u"  5.00"),
        u"",
        u"",
        V(IDS_KSM_REPORT_REFILL, u"100.00"),
        V(IDS_KSM_REPORT_TOTAL, u"100.00"),
        u"",
        u"",
        kDash69,
        u"T65248",
        u"",
        u"T65249T65254"};
    // The arguments are the results, the text lookup, the stamp and the line break.
    EXPECT_EQ(BuildCoolantMixReport(Calculated(in), TestText, kStamp, u"\r"), Join(lines));
}

// No factor: no reading and no factor line; the concentrate is listed before the water here, the
// other way round from the new emulsion.
TEST(CoolantMixReport, RaiseToVolumeWithoutFactor) {
    const std::vector<std::u16string> lines = {u"T66911",
                                               kStamp,
                                               u"",
                                               u"T65257",
                                               kDash69,
                                               u"",
                                               u"T65237",
                                               V(IDS_KSM_REPORT_ACTUAL_VOLUME, u"150.00"),
                                               V(IDS_KSM_REPORT_ACTUAL_CONCENTRATION, u"  5.00"),
                                               V(IDS_KSM_REPORT_TARGET_VOLUME, u"200.00"),
                                               V(IDS_KSM_REPORT_TARGET_CONCENTRATION, u" 10.00"),
                                               kDash44,
                                               u"T65242",
                                               V(IDS_KSM_REPORT_CONCENTRATE, u" 12.50"),
                                               V(IDS_KSM_REPORT_WATER, u" 37.50"),
                                               u"",
                                               V(IDS_KSM_REPORT_REFILL, u" 50.00"),
                                               V(IDS_KSM_REPORT_TOTAL, u"200.00"),
                                               u"",
                                               u"",
                                               kDash69,
                                               u"T65248",
                                               u"",
                                               u"T65258T65254"};
    EXPECT_EQ(BuildCoolantMixReport(Calculated(Inputs(KsmMode::RaiseToVolume, 150, 200, 5, 10)),
                                    TestText, kStamp, u"\r"),
              Join(lines));
}

// From the results heading on, by mode: the amount lines and the closing.
TEST(CoolantMixReport, ResultLinesAndClosingByMode) {
    using M = KsmMode;
    // Each case gives the inputs, the amount lines this mode reports and its closing lines.
    const struct {
        // Actual 100 l in each case, which the checks below rely on.
        KsmInputs in;
        // The mode's own amount lines, between the results heading and the blank before refill.
        std::vector<std::u16string> amounts;
        // The same-volume modes close with a single blank; the others add the closing text T65254.
        std::vector<std::u16string> closing;
    } cases[] = {
        {Inputs(M::Raise, 100, 0, 4, 5),
         {V(IDS_KSM_REPORT_CONCENTRATE, u"  1.05")},
         {u"", u"T65254"}},
        {Inputs(M::RaiseSameVolume, 100, 0, 4, 5),
         {V(IDS_KSM_REPORT_REMOVE_FOR_CONCENTRATE, u"  1.04"),
          V(IDS_KSM_REPORT_CONCENTRATE, u"  1.04")},
         {u""}},
        {Inputs(M::LowerWithWater, 100, 0, 6, 5),
         {V(IDS_KSM_REPORT_WATER, u" 20.00")},
         {u"", u"T65254"}},
        {Inputs(M::LowerWithWaterSameVolume, 100, 0, 6, 5),
         {V(IDS_KSM_REPORT_REMOVE, u" 16.67"), V(IDS_KSM_REPORT_WATER, u" 16.67")},
         {u""}},
        {Inputs(M::LowerWithOnePercent, 100, 0, 6, 5),
         {V(IDS_KSM_REPORT_ONE_PERCENT, u" 25.00")},
         {u"", u"T65254"}},
        {Inputs(M::ReplaceWithOnePercent, 100, 0, 6, 5),
         {V(IDS_KSM_REPORT_REMOVE, u" 20.00"), V(IDS_KSM_REPORT_ONE_PERCENT, u" 20.00")},
         {u""}},
    };
    // The common tail is built around the per-case lines: heading, amounts, blank, refill, total,
    // two blanks, dashes, closing heading, closing.
    for (const auto& c : cases) {
        const KsmResults r = Calculated(c.in);
        std::vector<std::u16string> lines = {u"T65242"};
        lines.insert(lines.end(), c.amounts.begin(), c.amounts.end());
        lines.push_back(u"");
        // Refill and total use the same six-wide, two-decimal format as the report.
        lines.push_back(V(IDS_KSM_REPORT_REFILL, Format("%6.2f", r.shown.refill)));
        lines.push_back(V(IDS_KSM_REPORT_TOTAL, Format("%6.2f", r.shown.total)));
        lines.insert(lines.end(), {u"", u"", kDash69, u"T65248"});
        lines.insert(lines.end(), c.closing.begin(), c.closing.end());
        const std::u16string text = BuildCoolantMixReport(r, TestText, kStamp, u"\r");
        // The tail is compared from the results heading to the end.
        const size_t results = text.find(u"T65242\r");
        ASSERT_NE(results, std::u16string::npos);
        EXPECT_EQ(text.substr(results), Join(lines)) << int(c.in.mode);
        // The mode title after the heading, and the other modes' inputs.
        const uint32_t titles[] = {0,
                                   0,
                                   IDS_KSM_REPORT_RAISE,
                                   IDS_KSM_REPORT_RAISE_SAME_VOLUME,
                                   IDS_KSM_REPORT_RAISE_TO_VOLUME,
                                   0,
                                   IDS_KSM_REPORT_LOWER_WITH_WATER,
                                   IDS_KSM_REPORT_LOWER_WITH_WATER_SAME_VOLUME,
                                   IDS_KSM_REPORT_LOWER_WITH_ONE_PERCENT,
                                   IDS_KSM_REPORT_REPLACE_WITH_ONE_PERCENT};
        // The heading T66911 and its break take 7 characters, the stamp's break one more, so the
        // break of the blank line sits at the stamp's length plus 8, right before the mode title
        // and its 69 dashes.
        EXPECT_EQ(text.find(u"\r" + TestText(titles[int(c.in.mode)]) + u"\r" + kDash69),
                  kStamp.size() + 8)
            << int(c.in.mode);
        // Every mode here reports its 100 l actual volume.
        EXPECT_NE(text.find(V(IDS_KSM_REPORT_ACTUAL_VOLUME, u"100.00")), std::u16string::npos);
        EXPECT_EQ(text.find(u"T65238"), std::u16string::npos); // no target volume
    }
}

TEST(CoolantMixReport, BuiltInTextsReadAsSentences) {
    // Built-in texts with a "\r\n" break.
    const std::u16string text = BuildCoolantMixReport(
        Calculated(Inputs(KsmMode::NewEmulsion, 0, 100, 0, 5)),
        [](uint32_t id) { return BuiltIn(id); }, kStamp, u"\r\n");
    // The report starts with the built-in heading, the stamp, a blank line and the mode title.
    EXPECT_EQ(
        text.rfind(u"*KSM Berechnung\r\n" + kStamp + u"\r\n\r\n*Neue Emulsion ansetzen\r\n", 0),
        0u);
    const size_t water = text.find(u"*Wasser hinzufügen");
    ASSERT_NE(water, std::u16string::npos);
    // The label is padded to 61 characters, so the tab and the value follow right after it.
    EXPECT_EQ(text.substr(water + 61, 11), u"\t:  95.00\r\n");
    // The closing texts follow each other directly: the first ends in a blank.
    EXPECT_NE(text.find(u"einrühren. *Konzentration"), std::u16string::npos);
    // No bare "\r" pairs: every line break is the given "\r\n".
    EXPECT_EQ(text.find(u"\r\r"), std::u16string::npos);
    // The report ends with a line break.
    EXPECT_EQ(text.substr(text.size() - 2), u"\r\n");
}

TEST(CoolantMixReport, StaysWithinTheReportBuffer) {
    KsmInputs in = Inputs(KsmMode::RaiseToVolume, 150, 200, 5, 10);
    in.refractometerFactor = 1.6f;
    // A break of 100 characters and 255-character texts push every line to its longest.
    const std::u16string lineBreak(100, u'\n');
    const std::u16string text = BuildCoolantMixReport(
        Calculated(in), [](uint32_t) { return std::u16string(255, u'x'); }, kStamp, lineBreak);
    // The length is pinned at exactly 3583 characters.
    EXPECT_EQ(text.size(), 3583u);
}

// ---------------------------------------------------------------- saved inputs

CoolantMixState SampleState() {
    // Mode 7 with the per-unit method and the refractometer on: the readings 5 and 4 times the
    // factor 1.6 give the concentrations 8 and 6.4 %, and only the target is flagged as typed.
    CoolantMixState s;
    s.mode = KsmMode::LowerWithWaterSameVolume;
    s.method = KsmEstimationMethod::VolumePerHeightUnit;
    s.actualVolume = 150;
    s.targetVolume = 200;
    s.refractometerFactor = 1.6f;
    s.concentrations.actual = 8;
    s.concentrations.target = 6.4f;
    s.concentrations.typedActual = 5;
    s.concentrations.typedTarget = 4;
    s.concentrations.actualReading = 5;
    s.concentrations.targetReading = 4;
    s.concentrations.typedTargetFlag = true;
    s.concentrations.refractometerMode = true;
    s.tank = Tank(1000, 500, 400, 50);
    s.tank.heightUnit = 10;
    s.tank.volumePerHeightUnit = 5;
    s.autoOpen = true;
    s.lengthUnit = 0;
    s.volumeUnit = kLitre;
    return s;
}

TEST(CoolantMixSavedInputs, RoundTrip) {
    // Zero-initialised, as bytes the save does not write must stay zero.
    KsmSavedInputs part{};
    const CoolantMixState s = SampleState();
    SaveCoolantMixInputs(s, part);
    // Saving marks the record as valid.
    EXPECT_EQ(part.Valid, 1);
    // Restored with length unit 0, litres, no library and an auto-open setting of true.
    const CoolantMixState r = RestoreCoolantMixInputs(part, 0, kLitre, false, true);
    EXPECT_EQ(r.mode, s.mode);
    EXPECT_EQ(r.method, s.method);
    // All input texts compare equal, so each value came back in the same unit.
    EXPECT_EQ(Pairs(KsmInputTexts(r)), Pairs(KsmInputTexts(s)));
    EXPECT_FLOAT_EQ(r.concentrations.actual, 8);
    EXPECT_FLOAT_EQ(r.concentrations.target, 6.4f);
    EXPECT_FLOAT_EQ(r.concentrations.typedActual, 5);
    EXPECT_FLOAT_EQ(r.concentrations.typedTarget, 4);
    EXPECT_FALSE(r.concentrations.typedActualFlag);
    EXPECT_TRUE(r.concentrations.typedTargetFlag);
    EXPECT_TRUE(r.concentrations.refractometerMode);
    EXPECT_FLOAT_EQ(r.tank.heightUnit, 10);
    EXPECT_FLOAT_EQ(r.tank.volumePerHeightUnit, 5);
    // Equals the last argument of the restore, true here.
    EXPECT_TRUE(r.autoOpen);
    // The auto-open box always starts from the settings.
    EXPECT_FALSE(RestoreCoolantMixInputs(part, 0, kLitre, false, false).autoOpen);
}

TEST(CoolantMixSavedInputs, BytesInTheirPlaces) {
    KsmSavedInputs part{};
    CoolantMixState s = SampleState();
    // Set only to check it is written to the record but not restored.
    s.programmaticUpdate = true;
    SaveCoolantMixInputs(s, part);
    // Compares the raw layout: 17 four-byte floats at offsets 0 to 67, then one byte per flag.
    unsigned char bytes[sizeof part];
    std::memcpy(bytes, &part, sizeof part);
    const auto f32 = [&](size_t offset) {
        float v;
        std::memcpy(&v, bytes + offset, 4);
        return v;
    };
    // The saved values in record order: volumes, concentrations, factor, tank values and the typed
    // values and readings.
    const float floats[17] = {150, 200, 8, 6.4f, 1.6f, 1000, 500, 400, 5,
                              50,  10,  5, 4,    8,    6.4f, 5,   4};
    // Each float is read at offset 4 × i.
    for (size_t i = 0; i < 17; ++i)
        EXPECT_FLOAT_EQ(f32(4 * i), floats[i]) << i;
    // Dimensions, per unit, typed actual, typed target, programmatic, mode,
    // refractometer, auto-open, valid, length unit, volume unit.
    const unsigned char flags[] = {0, 1, 0, 1, 1, 7, 1, 1, 1, 0, 0};
    // The flag bytes from offset 68; mode 7 sits at 73 and the valid flag at 76.
    for (size_t i = 0; i < sizeof flags; ++i)
        EXPECT_EQ(bytes[68 + i], flags[i]) << 68 + i;
    // Everything from byte 79 through byte 127 stays zero.
    for (size_t i = 79; i < 128; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    // The flag a window sets only while writing its fields never survives.
    EXPECT_FALSE(RestoreCoolantMixInputs(part, 0, kLitre, false, false).programmaticUpdate);
}

TEST(CoolantMixSavedInputs, ValuesSavedInOtherUnitsAreConverted) {
    KsmSavedInputs part{};
    // The record holds units 0 and 0, so restoring into inch and gallons converts every value.
    SaveCoolantMixInputs(SampleState(), part); // litres, millimetres
    const CoolantMixState r = RestoreCoolantMixInputs(part, 1, kGallonUs, false, false);
    // 150 / 3.78541 = 39.626 gallons; 200 l gives 52.834.
    EXPECT_NEAR(r.actualVolume, 39.626, 0.0005); // 150 l
    EXPECT_NEAR(r.targetVolume, 52.834, 0.0005);
    // 5 l per height unit is 1.321 gallons.
    EXPECT_NEAR(r.tank.volumePerHeightUnit, 1.321, 0.0005);
    // 1000 mm / 25.400051 = 39.37 in; the 10 mm height unit gives 0.3937 in.
    EXPECT_NEAR(r.tank.length, 39.37, 0.0001);
    EXPECT_NEAR(r.tank.heightUnit, 0.3937, 0.0001);
    // Concentrations and the factor have no unit.
    EXPECT_FLOAT_EQ(r.refractometerFactor, 1.6f);
    EXPECT_FLOAT_EQ(r.concentrations.target, 6.4f);
}

TEST(CoolantMixSavedInputs, AModeTheListLacksBecomesMode0) {
    KsmSavedInputs part{};
    CoolantMixState s = SampleState();
    s.mode = KsmMode::LowerWithOnePercent;
    SaveCoolantMixInputs(s, part);
    // The fourth argument says a library is present; mode 8 survives only then.
    EXPECT_EQ(RestoreCoolantMixInputs(part, 0, 0, true, false).mode, KsmMode::LowerWithOnePercent);
    EXPECT_EQ(RestoreCoolantMixInputs(part, 0, 0, false, false).mode, KsmMode::NewEmulsion);
    // A separator position written into the record also falls back to NewEmulsion.
    part.ModeIndex = 5;
    EXPECT_EQ(RestoreCoolantMixInputs(part, 0, 0, true, false).mode, KsmMode::NewEmulsion);
}

} // namespace
} // namespace lvt
