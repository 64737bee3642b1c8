/*
 * Converts a machine's coolant tank entries between their stored form (mm, ml, fixed 256-character
 * UTF-16 fields) and the page's texts, and keeps the used entries packed from index 0.
 * ShowTankEntry formats an entry for the page and StoreTankEntry parses the texts back.
 * StoreTankAsNew and StoreSelectedTank pick the slot, using UsedTankCount or KsmSelectedTank.
 * ApplyTankToCoolantWindow copies the selected entry into the settings' current-tank fields.
 * DeleteSelectedTank closes the gap so that the packing still holds.
 */
#include "settings/ksm_tanks.h"

#include "common/format.h"
#include "common/input_check.h"
#include "common/typed_value.h"
#include "common/units.h"
#include "common/volume_units.h"
#include "text_ids.h"

#include <algorithm>
#include <cstring>

namespace lvt {

const PageMessage kDeleteTankQuestion = {IDS_OPTIONS_DELETE_TANK_QUESTION,
                                         u"*Eintrag wirklich l\u00f6schen?",
                                         IDS_QUESTION,
                                         u"*Frage",
                                         PageMessageIcon::Question,
                                         PageMessageOwner::Page,
                                         true};

namespace {

constexpr int32_t kLengthKind = 1;
// Matches the char16_t[256] text fields of KsmTankEntry and LVT_Options.
constexpr size_t kTextChars = 256;

// Stops at the first zero or after 256 characters, so a field without a terminator gives all 256
// characters and is not read past its end.
std::u16string FieldText(const char16_t* field) {
    return std::u16string(field, std::find(field, field + kTextChars, u'\0'));
}

// Keeps at most 255 characters and zero-fills the rest. The field therefore always ends in a zero
// and no tail of an older, longer text survives; a 300-character name keeps its first 255.
void CopyText(char16_t* dst, std::u16string_view text) {
    const size_t n = std::min(text.size(), kTextChars - 1);
    std::copy_n(text.data(), n, dst);
    std::fill(dst + n, dst + kTextChars, u'\0');
}

bool IsUsed(const KsmTankEntry& e) {
    return e.TankName[0] != u'\0';
}

// In inch mode with the flag set, the typed text (for example a fraction) is shown as it was
// entered. Otherwise the stored mm value is converted and formatted with three decimals.
std::u16string ShowLength(float mm, const char16_t* typed, uint8_t typedUsed, int32_t lengthUnit) {
    if (lengthUnit == kLengthInch && typedUsed) {
        return FieldText(typed);
    }
    float shown = 0;
    ConvertForDisplay(mm, lengthUnit, kLengthKind, shown);
    return Format("%6.3f", shown);
}

// A typed length: the value in mm, and in inch mode the text as typed.
void StoreLength(const std::u16string& typed, int32_t lengthUnit, float& mm, char16_t* text,
                 uint8_t& textUsed) {
    const bool inch = lengthUnit == kLengthInch;
    std::u16string checked = typed;
    // ParseInchText takes the string by reference and may rewrite it, which is why a copy is
    // passed. Inch mode accepts fractions; metric mode checks for a positive value.
    const InchValue v = ParseInchText(checked, inch, inch ? kCheckInchFraction : kCheckPositive);
    ConvertForStorage(v.value, lengthUnit, kLengthKind, mm);
    // A blank inch field keeps no text, so that 0 is shown rather than nothing.
    const bool keep = inch && checked.find_first_not_of(u' ') != std::u16string::npos;
    CopyText(text, keep ? std::u16string_view(checked) : std::u16string_view());
    textUsed = keep ? 1 : 0;
}

// Works on a copy because the parser takes a mutable string; only the parsed value is used.
double ParseDecimal(const std::u16string& typed) {
    std::u16string checked = typed;
    return ParseTypedValue(checked, kParseDecimal, false, kCheckPositive).value;
}

// Only the range 0..4 is checked, not whether the slot holds a used entry.
bool SelectedIndex(const MachineProfile& machine, int32_t& index) {
    if (machine.KsmSelectedTank >= uint32_t(kKsmTankCount)) {
        return false;
    }
    index = int32_t(machine.KsmSelectedTank);
    return true;
}

} // namespace

// Counting stops at the first unused entry, so entries after a gap are not counted.
int32_t UsedTankCount(const MachineProfile& machine) {
    int32_t n = 0;
    while (n < kKsmTankCount && IsUsed(machine.KsmTanks[n])) {
        ++n;
    }
    return n;
}

std::vector<std::u16string> TankListNames(const MachineProfile& machine) {
    std::vector<std::u16string> names;
    // The bound is recomputed on each pass; the machine does not change inside the loop.
    for (int32_t i = 0; i < UsedTankCount(machine); ++i) {
        names.push_back(FieldText(machine.KsmTanks[i].TankName));
    }
    return names;
}

TankTexts ShowTankEntry(const KsmTankEntry& e, int32_t lengthUnit, int32_t volumeUnit) {
    TankTexts t;
    t.name = FieldText(e.TankName);
    t.productName = FieldText(e.ProductName);
    t.length = ShowLength(e.Length, e.LengthText, e.LengthTextUsed, lengthUnit);
    t.width = ShowLength(e.Width, e.WidthText, e.WidthTextUsed, lengthUnit);
    t.cornerRadius =
        ShowLength(e.CornerRadius, e.CornerRadiusText, e.CornerRadiusTextUsed, lengthUnit);
    // HeightUnit has no typed-text field, so a null text with flag 0 always takes the formatted
    // path and FieldText never sees the null.
    t.heightUnit = ShowLength(e.HeightUnit, nullptr, 0, lengthUnit);
    t.maxFill = Format("%6.3f", VolumeForDisplay(e.MaxFill, volumeUnit));
    t.volumePerHeightUnit = Format("%6.3f", VolumeForDisplay(e.VolumePerHeightUnit, volumeUnit));
    t.targetConcentration = Format("%6.3f", e.TargetConcentration);
    t.refractometerFactor = Format("%6.3f", e.RefractometerFactor);
    return t;
}

void StoreTankEntry(KsmTankEntry& e, const TankTexts& t, int32_t lengthUnit, int32_t volumeUnit) {
    CopyText(e.TankName, t.name);
    CopyText(e.ProductName, t.productName);
    StoreLength(t.length, lengthUnit, e.Length, e.LengthText, e.LengthTextUsed);
    StoreLength(t.width, lengthUnit, e.Width, e.WidthText, e.WidthTextUsed);
    StoreLength(t.cornerRadius, lengthUnit, e.CornerRadius, e.CornerRadiusText,
                e.CornerRadiusTextUsed);
    // Parsed like the other lengths, but no text or flag is stored for it.
    std::u16string heightUnit = t.heightUnit;
    const InchValue h =
        ParseInchText(heightUnit, lengthUnit == kLengthInch,
                      lengthUnit == kLengthInch ? kCheckInchFraction : kCheckPositive);
    ConvertForStorage(h.value, lengthUnit, kLengthKind, e.HeightUnit);
    e.MaxFill = float(VolumeForStorage(ParseDecimal(t.maxFill), volumeUnit));
    e.VolumePerHeightUnit =
        float(VolumeForStorage(ParseDecimal(t.volumePerHeightUnit), volumeUnit));
    e.TargetConcentration = float(ParseDecimal(t.targetConcentration));
    e.RefractometerFactor = float(ParseDecimal(t.refractometerFactor));
}

TankStoreResult StoreTankAsNew(MachineProfile& machine, const TankTexts& texts, int32_t lengthUnit,
                               int32_t volumeUnit) {
    if (texts.name.empty()) {
        return TankStoreResult::NameMissing;
    }
    // The new entry goes into the first unused slot: with three used entries, slot 3 is written
    // and becomes the selection.
    const int32_t index = UsedTankCount(machine);
    if (index >= kKsmTankCount) {
        return TankStoreResult::AllUsed;
    }
    StoreTankEntry(machine.KsmTanks[index], texts, lengthUnit, volumeUnit);
    machine.KsmSelectedTank = uint32_t(index);
    return TankStoreResult::Stored;
}

TankStoreResult StoreSelectedTank(MachineProfile& machine, const TankTexts& texts,
                                  int32_t lengthUnit, int32_t volumeUnit) {
    int32_t index = 0;
    if (!SelectedIndex(machine, index)) {
        return TankStoreResult::NoEntry;
    }
    StoreTankEntry(machine.KsmTanks[index], texts, lengthUnit, volumeUnit);
    return TankStoreResult::Stored;
}

bool ApplyTankToCoolantWindow(LVT_Options& options, const MachineProfile& machine,
                              AppState& state) {
    int32_t index = 0;
    if (!SelectedIndex(machine, index)) {
        return false;
    }
    const KsmTankEntry& e = machine.KsmTanks[index];
    options.KsmLength = e.Length;
    options.KsmWidth = e.Width;
    // Copies the whole 256-character arrays, including their zero fill, because the sizes of both
    // fields are equal.
    std::memcpy(options.KsmLengthText, e.LengthText, sizeof options.KsmLengthText);
    std::memcpy(options.KsmWidthText, e.WidthText, sizeof options.KsmWidthText);
    options.KsmLengthTextUsed = e.LengthTextUsed;
    options.KsmWidthTextUsed = e.WidthTextUsed;
    options.KsmCornerRadius = e.CornerRadius;
    options.KsmHeightUnit = e.HeightUnit;
    options.KsmMaxFill = e.MaxFill;
    options.KsmVolumePerHeightUnit = e.VolumePerHeightUnit;
    options.KsmRefractometerFactor = e.RefractometerFactor;
    options.KsmTargetConcentration = e.TargetConcentration;
    // Set only after all fields are copied, so the refresh sees a complete tank.
    state.KsmRefreshPending = 1;
    return true;
}

bool DeleteSelectedTank(MachineProfile& machine) {
    int32_t index = 0;
    if (!SelectedIndex(machine, index)) {
        return false;
    }
    // The entries after it move up so that the used ones stay together and
    // the list position remains the entry index. EntryIndex belongs to the
    // slot, not to the tank.
    for (int32_t i = index; i + 1 < kKsmTankCount; ++i) {
        const uint8_t slotIndex = machine.KsmTanks[i].EntryIndex;
        machine.KsmTanks[i] = machine.KsmTanks[i + 1];
        machine.KsmTanks[i].EntryIndex = slotIndex;
    }
    KsmTankEntry& last = machine.KsmTanks[kKsmTankCount - 1];
    const uint8_t lastIndex = last.EntryIndex;
    // Zeroing clears TankName, so the freed last slot counts as unused.
    std::memset(&last, 0, sizeof last);
    last.EntryIndex = lastIndex;
    // Entry 0 is selected even when the deletion left no used entries.
    machine.KsmSelectedTank = 0;
    return true;
}

uint32_t VolumeUnitShortTextId(int32_t volumeUnit) {
    // Position in this table is the volume unit number 0..9, so the order must follow the volume
    // unit table.
    constexpr uint32_t kShort[] = {
        IDS_UNIT_SHORT_LITER,         IDS_UNIT_SHORT_MILLILITER,
        IDS_UNIT_SHORT_GALLON_US,     IDS_UNIT_SHORT_GALLON_IMPERIAL,
        IDS_UNIT_SHORT_PINT_US,       IDS_UNIT_SHORT_PINT_IMPERIAL,
        IDS_UNIT_SHORT_QUART_US,      IDS_UNIT_SHORT_QUART_IMPERIAL,
        IDS_UNIT_SHORT_FLUID_OUNCE_US, IDS_UNIT_SHORT_FLUID_OUNCE_IMPERIAL};
    // For example, unit 3 gives the imperial gallon; -1 or 10 gives litres.
    return volumeUnit >= 0 && volumeUnit < 10 ? kShort[volumeUnit] : kShort[0];
}

std::u16string LabelWithBracketedUnit(std::u16string_view label, std::u16string_view unit) {
    // Trailing spaces are trimmed first, so "Max. Füllmenge:  " is still recognised as ending in a
    // colon.
    size_t end = label.size();
    while (end > 0 && label[end - 1] == u' ') {
        --end;
    }
    const bool colon = end > 0 && label[end - 1] == u':';
    std::u16string out(label.substr(0, colon ? end - 1 : end));
    // Spaces before the colon are dropped too: "Länge :" with "mm" gives "Länge [mm]:", and
    // "Breite " without a colon gives "Breite [mm]".
    while (!out.empty() && out.back() == u' ') {
        out.pop_back();
    }
    out += u" [";
    out += unit;
    out += colon ? u"]:" : u"]";
    return out;
}

} // namespace lvt
