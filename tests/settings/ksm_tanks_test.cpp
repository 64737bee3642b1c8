/*
 * Tests the tank entries of a machine profile. Typed texts are converted into metric floats when
 * stored, and inch texts are kept as typed. They are turned back into texts in a chosen length and
 * volume unit when shown. The store-as-new, store-selected, delete and apply functions work on the
 * five entries of the first machine, and the KsmSelectedTank index decides which entry they touch.
 * Each test builds its own Fixture, so options and state start fresh. The last tests check the
 * delete question and the unit labels.
 */
#include "settings/ksm_tanks.h"

#include "common/units.h"
#include "common/volume_units.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace lvt {
namespace {

// Volume unit numbers as the tests pass them. The expected MaxFill values (80 l gives 80000, 1 US
// gallon gives 3785.41) show that volumes are stored in millilitres.
constexpr int32_t kLitre = 0;
constexpr int32_t kMillilitre = 1;
constexpr int32_t kGallonUs = 2;

// Options and state live on the heap. machine() returns the first machine profile, the one every
// test edits.
struct Fixture {
    std::unique_ptr<LVT_Options> options{new LVT_Options()};
    std::unique_ptr<AppState> state{new AppState()};
    MachineProfile& machine() { return options->Machines[0]; }
};

// Fills every text field with fixed values. The refractometer factor uses a decimal comma, "1,2",
// which must be read as 1.2.
TankTexts Tank(const char16_t* name) {
    TankTexts t;
    t.name = name;
    t.productName = u"Emulsion";
    t.length = u"600";
    t.width = u"400";
    t.cornerRadius = u"10";
    t.maxFill = u"80";
    t.volumePerHeightUnit = u"2.4";
    t.heightUnit = u"10";
    t.targetConcentration = u"5";
    t.refractometerFactor = u"1,2";
    return t;
}

std::vector<std::u16string> Names(const MachineProfile& m) {
    return TankListNames(m);
}

} // namespace

TEST(KsmTanks, StoredValuesAreMetric) {
    Fixture f;
    KsmTankEntry& e = f.machine().KsmTanks[0];
    StoreTankEntry(e, Tank(u"Tank A"), kLengthMetric, kLitre);
    EXPECT_EQ(std::u16string(e.TankName), u"Tank A");
    EXPECT_EQ(std::u16string(e.ProductName), u"Emulsion");
    EXPECT_EQ(e.Length, 600.0f);
    EXPECT_EQ(e.Width, 400.0f);
    EXPECT_EQ(e.CornerRadius, 10.0f);
    EXPECT_EQ(e.HeightUnit, 10.0f);
    // The 80 typed in litres is stored as 80000 ml. VolumePerHeightUnit 2.4 l likewise becomes
    // 2400.
    EXPECT_EQ(e.MaxFill, 80000.0f);
    EXPECT_FLOAT_EQ(e.VolumePerHeightUnit, 2400.0f);
    EXPECT_EQ(e.TargetConcentration, 5.0f);
    EXPECT_FLOAT_EQ(e.RefractometerFactor, 1.2f);
    // In millimetres no text is kept, so the used flag stays 0 and the text stays empty.
    EXPECT_EQ(e.LengthTextUsed, 0);
    EXPECT_EQ(e.LengthText[0], 0);

    const TankTexts shown = ShowTankEntry(e, kLengthMetric, kLitre);
    // Shown with three decimals and at least six characters: 80 becomes "80.000", while 2.4 gets a
    // leading blank, " 2.400".
    EXPECT_EQ(shown.length, u"600.000");
    EXPECT_EQ(shown.maxFill, u"80.000");
    EXPECT_EQ(shown.volumePerHeightUnit, u" 2.400");
    EXPECT_EQ(shown.refractometerFactor, u" 1.200");
    // The same millilitre value shown with unit 1 gives 80000.000.
    EXPECT_EQ(ShowTankEntry(e, kLengthMetric, kMillilitre).maxFill, u"80000.000");
}

TEST(KsmTanks, InchTextsAreKeptAsTyped) {
    Fixture f;
    KsmTankEntry& e = f.machine().KsmTanks[0];
    TankTexts t = Tank(u"Tank B");
    t.length = u"23 5/8";
    t.width = u"15.75";
    t.cornerRadius = u"";
    t.heightUnit = u"1/2";
    t.maxFill = u"1";
    StoreTankEntry(e, t, kLengthInch, kGallonUs);
    // 23 5/8 is 23.625 in. Times the roughly 25.40005 mm per inch these expectations imply, that
    // gives 600.0762 mm.
    EXPECT_FLOAT_EQ(e.Length, 600.0762f); // 23.625 in
    EXPECT_EQ(std::u16string(e.LengthText), u"23 5/8");
    EXPECT_EQ(e.LengthTextUsed, 1);
    EXPECT_EQ(std::u16string(e.WidthText), u"15.75");
    EXPECT_EQ(e.WidthTextUsed, 1);
    // An empty text stores 0 and keeps no text.
    EXPECT_EQ(e.CornerRadiusTextUsed, 0); // nothing typed: the value is shown
    EXPECT_EQ(e.CornerRadius, 0.0f);
    // Half an inch is 12.70003 mm by the same factor.
    EXPECT_FLOAT_EQ(e.HeightUnit, 12.70003f);
    EXPECT_FLOAT_EQ(e.MaxFill, 3785.41f);

    const TankTexts inch = ShowTankEntry(e, kLengthInch, kGallonUs);
    EXPECT_EQ(inch.length, u"23 5/8");
    EXPECT_EQ(inch.width, u"15.75");
    // Without a kept text, the value is formatted in inches with three decimals and padded like
    // the metric texts.
    EXPECT_EQ(inch.cornerRadius, u" 0.000");
    EXPECT_EQ(inch.heightUnit, u" 0.500");
    EXPECT_EQ(inch.maxFill, u" 1.000");
    // In millimetres the typed inch texts are not shown.
    EXPECT_EQ(ShowTankEntry(e, kLengthMetric, kGallonUs).length, u"600.076");
}

// Each new entry goes into the place after the last used one and becomes the selected one. A sixth
// entry is refused with AllUsed.
TEST(KsmTanks, NewEntriesFollowTheLastUsedOneUpToFive) {
    Fixture f;
    MachineProfile& m = f.machine();
    const char16_t* names[] = {u"A", u"B", u"C", u"D", u"E"};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(StoreTankAsNew(m, Tank(names[i]), kLengthMetric, kLitre),
                  TankStoreResult::Stored);
        EXPECT_EQ(m.KsmSelectedTank, uint32_t(i));
        EXPECT_EQ(UsedTankCount(m), i + 1);
    }
    EXPECT_EQ(Names(m), (std::vector<std::u16string>{u"A", u"B", u"C", u"D", u"E"}));
    auto before = std::unique_ptr<MachineProfile>(new MachineProfile(m));
    EXPECT_EQ(StoreTankAsNew(m, Tank(u"F"), kLengthMetric, kLitre), TankStoreResult::AllUsed);
    // Comparing the whole profile byte by byte shows that a refused store changes nothing, the
    // selection included.
    EXPECT_EQ(std::memcmp(&m, before.get(), sizeof m), 0);
}

// An empty name is refused with NameMissing before anything is written, so Length stays 0.
TEST(KsmTanks, NewEntryNeedsAName) {
    Fixture f;
    EXPECT_EQ(StoreTankAsNew(f.machine(), Tank(u""), kLengthMetric, kLitre),
              TankStoreResult::NameMissing);
    EXPECT_EQ(UsedTankCount(f.machine()), 0);
    EXPECT_EQ(f.machine().KsmTanks[0].Length, 0.0f);
}

TEST(KsmTanks, EditedEntryIsStoredIntoTheSelectedOne) {
    Fixture f;
    MachineProfile& m = f.machine();
    StoreTankAsNew(m, Tank(u"A"), kLengthMetric, kLitre);
    StoreTankAsNew(m, Tank(u"B"), kLengthMetric, kLitre);
    m.KsmSelectedTank = 0;
    TankTexts edited = Tank(u"A2");
    edited.length = u"700";
    EXPECT_EQ(StoreSelectedTank(m, edited, kLengthMetric, kLitre), TankStoreResult::Stored);
    EXPECT_EQ(Names(m), (std::vector<std::u16string>{u"A2", u"B"}));
    EXPECT_EQ(m.KsmTanks[0].Length, 700.0f);
    // Selection 5 is past the five entries, so there is nothing to store into.
    m.KsmSelectedTank = 5;
    EXPECT_EQ(StoreSelectedTank(m, edited, kLengthMetric, kLitre), TankStoreResult::NoEntry);
}

// Applying copies the selected entry (here the second one, typed in inches) into the options' Ksm
// fields, kept texts and used flags included, and sets KsmRefreshPending.
TEST(KsmTanks, ApplyingMakesTheEntryTheCoolantWindowsTank) {
    Fixture f;
    MachineProfile& m = f.machine();
    StoreTankAsNew(m, Tank(u"A"), kLengthMetric, kLitre);
    TankTexts b = Tank(u"B");
    b.length = u"39 3/8";
    b.width = u"20";
    StoreTankAsNew(m, b, kLengthInch, kLitre);
    ASSERT_EQ(m.KsmSelectedTank, 1u);
    EXPECT_TRUE(ApplyTankToCoolantWindow(*f.options, m, *f.state));
    const LVT_Options& o = *f.options;
    const KsmTankEntry& e = m.KsmTanks[1];
    EXPECT_EQ(o.KsmLength, e.Length);
    EXPECT_EQ(o.KsmWidth, e.Width);
    EXPECT_EQ(std::u16string(o.KsmLengthText), u"39 3/8");
    EXPECT_EQ(std::u16string(o.KsmWidthText), u"20");
    EXPECT_EQ(o.KsmLengthTextUsed, 1);
    EXPECT_EQ(o.KsmWidthTextUsed, 1);
    EXPECT_EQ(o.KsmCornerRadius, e.CornerRadius);
    EXPECT_EQ(o.KsmHeightUnit, e.HeightUnit);
    // 80000 comes from the 80 litres typed in Tank.
    EXPECT_EQ(o.KsmMaxFill, 80000.0f);
    EXPECT_FLOAT_EQ(o.KsmVolumePerHeightUnit, 2400.0f);
    EXPECT_FLOAT_EQ(o.KsmRefractometerFactor, 1.2f);
    EXPECT_EQ(o.KsmTargetConcentration, 5.0f);
    EXPECT_EQ(f.state->KsmRefreshPending, 1);

    Fixture none;
    // Selection 7 names no entry, so applying fails and no refresh is requested.
    none.machine().KsmSelectedTank = 7;
    EXPECT_FALSE(ApplyTankToCoolantWindow(*none.options, none.machine(), *none.state));
    EXPECT_EQ(none.state->KsmRefreshPending, 0);
}

// Deleting removes the selected entry, moves the later ones down and clears the freed last place.
// Here the selection moves from 1 to 0.
TEST(KsmTanks, DeletingKeepsTheUsedEntriesTogether) {
    Fixture f;
    MachineProfile& m = f.machine();
    for (const char16_t* n : {u"A", u"B", u"C"}) {
        StoreTankAsNew(m, Tank(n), kLengthMetric, kLitre);
    }
    m.KsmSelectedTank = 1;
    EXPECT_TRUE(DeleteSelectedTank(m));
    EXPECT_EQ(Names(m), (std::vector<std::u16string>{u"A", u"C"}));
    EXPECT_EQ(m.KsmSelectedTank, 0u);
    EXPECT_EQ(m.KsmTanks[2].TankName[0], 0);
    EXPECT_EQ(m.KsmTanks[2].Length, 0.0f);
    // The freed place is used by the next new entry.
    EXPECT_EQ(StoreTankAsNew(m, Tank(u"D"), kLengthMetric, kLitre), TankStoreResult::Stored);
    EXPECT_EQ(Names(m), (std::vector<std::u16string>{u"A", u"C", u"D"}));
    // Selection 9 names no entry: nothing is deleted and the count stays 3.
    m.KsmSelectedTank = 9;
    EXPECT_FALSE(DeleteSelectedTank(m));
    EXPECT_EQ(UsedTankCount(m), 3);
}

// Resolved with false and 0, the question gives its built-in texts.
TEST(KsmTanks, DeleteQuestion) {
    const PageMessageTexts t = ResolvePageMessage(kDeleteTankQuestion, false, 0);
    EXPECT_EQ(t.text, u"*Eintrag wirklich l\u00f6schen?");
    EXPECT_EQ(t.caption, u"*Frage");
    EXPECT_TRUE(kDeleteTankQuestion.yesNo);
    EXPECT_EQ(kDeleteTankQuestion.icon, PageMessageIcon::Question);
    EXPECT_EQ(kDeleteTankQuestion.owner, PageMessageOwner::Page);
}

} // namespace lvt

namespace lvt {

// The unit goes in brackets before a trailing colon, and a blank before the colon is dropped.
// Without a colon the bracket is appended. Unit 10 is past the list and falls back to the litre
// text.
TEST(KsmTankLabels, VolumeLabelsCarryTheirUnit) {
    EXPECT_EQ(LabelWithBracketedUnit(u"Max. Füllmenge:", u"l"), u"Max. Füllmenge [l]:");
    EXPECT_EQ(LabelWithBracketedUnit(u"Volume per height unit: ", u"gal (US)"),
              u"Volume per height unit [gal (US)]:");
    EXPECT_EQ(LabelWithBracketedUnit(u"*Tank Volumen", u"ml"), u"*Tank Volumen [ml]");
    EXPECT_EQ(VolumeUnitShortTextId(0), uint32_t(IDS_UNIT_SHORT_LITER));
    EXPECT_EQ(VolumeUnitShortTextId(9), uint32_t(IDS_UNIT_SHORT_FLUID_OUNCE_IMPERIAL));
    EXPECT_EQ(VolumeUnitShortTextId(10), uint32_t(IDS_UNIT_SHORT_LITER));
}

} // namespace lvt
