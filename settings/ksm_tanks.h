#pragma once
// The coolant tank entries of a machine (at most five) as the second machine
// page edits them. An entry with an empty TankName is unused; used entries
// are kept together from index 0, so the position in the page's tank list is
// the entry index and KsmSelectedTank names both.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "settings/lvt_options.h"
#include "settings/options_messages.h"

#include "text_ids.h"

namespace lvt {

// The tank fields of the page as texts: lengths in the display length unit
// (inch fractions allowed in inch mode), volumes in the display volume unit.
struct TankTexts {
    std::u16string name;
    std::u16string productName;
    std::u16string length;
    std::u16string width;
    std::u16string cornerRadius;
    std::u16string maxFill;
    std::u16string volumePerHeightUnit;
    std::u16string heightUnit;
    std::u16string targetConcentration;
    std::u16string refractometerFactor;
};

// Number of used entries (the used ones stand from index 0 on).
int32_t UsedTankCount(const MachineProfile& machine);
// TankName of every used entry, in order: the page's tank list.
std::vector<std::u16string> TankListNames(const MachineProfile& machine);

// The entry shown as texts: lengths "%6.3f" in the display unit, or in inch
// mode the text as typed when its flag is set; volumes "%6.3f" in the volume
// unit; concentration and factor "%6.3f".
TankTexts ShowTankEntry(const KsmTankEntry& entry, int32_t lengthUnit, int32_t volumeUnit);

// Stores the typed values into entry: lengths and volumes converted for
// storage; in inch mode the length, width and corner-radius texts are kept as
// typed with their flags set (cleared in metric mode).
void StoreTankEntry(KsmTankEntry& entry, const TankTexts& texts, int32_t lengthUnit,
                    int32_t volumeUnit);

enum class TankStoreResult : uint8_t { Stored, AllUsed, NameMissing, NoEntry };

// "*Neu speichern": stores into the entry after the last used one and selects
// it (KsmSelectedTank). Nothing is stored when all five are used or the name
// is empty (an entry without a name would count as unused at once).
TankStoreResult StoreTankAsNew(MachineProfile& machine, const TankTexts& texts, int32_t lengthUnit,
                               int32_t volumeUnit);

// Apply of an edited entry: stores into the selected entry (KsmSelectedTank);
// NoEntry when it names no entry.
TankStoreResult StoreSelectedTank(MachineProfile& machine, const TankTexts& texts,
                                  int32_t lengthUnit, int32_t volumeUnit);

// "*Übernehmen": the selected entry becomes the coolant window's current tank
// (the Ksm* values of the settings) and KsmRefreshPending is set. Returns
// false (and changes nothing) when KsmSelectedTank names no entry.
bool ApplyTankToCoolantWindow(LVT_Options& options, const MachineProfile& machine, AppState& state);

// "*Eintrag löschen" asks first (this question).
extern const PageMessage kDeleteTankQuestion;
// Yes: the selected entry is removed, the entries after it move up by one so
// that the used ones stay together, and entry 0 is selected. Returns false
// when KsmSelectedTank names no entry.
bool DeleteSelectedTank(MachineProfile& machine);

// The short name of a volume unit (0..9) for labels, as a text ID ("l",
// "gal (US)", ...); litres for a unit outside 0..9.
uint32_t VolumeUnitShortTextId(int32_t volumeUnit);

// A label with its unit in brackets before its closing colon:
// "Max. Füllmenge:" and "l" give "Max. Füllmenge [l]:".
std::u16string LabelWithBracketedUnit(std::u16string_view label, std::u16string_view unit);

} // namespace lvt
