#pragma once
// The single fields of the first machine page: vice-jaw height, crank turns,
// the serial combo boxes of the shown set (send or receive), the XOn/XOff
// characters and limits, the time-outs, and "*Maschine löschen".
#include <cstdint>
#include <string>
#include <string_view>

#include "common/typed_value.h"
#include "settings/lvt_options.h"
#include "settings/options_messages.h"

namespace lvt {

// ---------------------------------------------------------------- serial combos

enum class SerialCombo : uint8_t { Port, BaudRate, DataBits, Parity, StopBits, FlowControl };

constexpr int32_t kFlowControlXOnXOff = 3;

// Number of entries of the combo and the label at a position ("COM1",
// "9600", "8", "None", "1.5", "Xon/Xoff"); nullptr outside the list.
int32_t SerialComboCount(SerialCombo combo);
const char16_t* SerialComboLabel(SerialCombo combo, int32_t position);

// Position of the set's stored value in the combo; -1 when the value is not
// in the list (for example a zero-filled profile), so nothing is selected.
int32_t SerialComboPosition(SerialCombo combo, const SerialPortSettings& set);

// Stores the chosen position into the set. For the flow control it also sets
// XOnXOffOut (send set) or XOnXOffIn (receive set) to 1 for Xon/Xoff and to 0
// otherwise. A position outside the list changes nothing. Returns whether the
// XOn/XOff fields are enabled afterwards.
bool StoreSerialCombo(SerialCombo combo, int32_t position, SerialPortSettings& set, bool sendSet);

// The XOn/XOff fields are enabled only for Xon/Xoff flow control.
bool XOnXOffFieldsEnabled(const SerialPortSettings& set);

// "0x11"
std::u16string FormatXOnXOffChar(uint8_t c);
// Hexadecimal as wcstol base 16 reads it ("11", "0x11"); stored only when 0
// to 255. Returns whether it was stored.
bool StoreXOnXOffChar(std::u16string_view text, uint8_t& c);

struct LimitInput {
    uint16_t value = 0;
    bool rewrite = false; // the field shows a different number now: write FormatInt(value)
};
// "XOn Buff:" / "XOff Buff:" read like _wtoi; 65536 or more is kept as 65535,
// below 0 as 0.
LimitInput ParseXOnXOffLimit(std::u16string_view text);

// "*Timeout:" and "RS232 T.out:" read like _wtoi; below 0 counts as 0.
uint32_t ParseTimeout(std::u16string_view text);

// "%i"
std::u16string FormatInt(int64_t value);

// What the serial part of the page shows for a set.
struct SerialSetView {
    int32_t positions[6]; // by SerialCombo
    bool xonXoffEnabled;
    std::u16string xonChar, xoffChar;   // "0x%02X"
    std::u16string xonLimit, xoffLimit; // "%i"
    std::u16string timeoutMinutes;      // "%i"
};
SerialSetView ShowSerialSet(const SerialPortSettings& set);

// ---------------------------------------------------------------- mechanics

// "*Umd. Kurbel für 1 Teilkopf Umd.:" read like _wtoi; the record holds one
// byte, so the value is kept within 0 to 255.
uint8_t ParseCrankTurns(std::u16string_view text);

// Vice-jaw height as typed: in inch mode with inch fractions ("1 3/4", check
// mode 9), in metric mode a positive decimal (check mode 1). The text is
// repaired in place; value is in the display unit.
InchValue ParseViceJawHeight(std::u16string& text, int32_t lengthUnit);
float ViceJawForStorage(double displayValue, int32_t lengthUnit);
// The stored height in the display unit, "%6.3f".
std::u16string FormatViceJawHeight(float mm, int32_t lengthUnit);

// The single fields of the page as texts.
struct MachinePage1View {
    std::u16string machineName;
    std::u16string speeds, parallelBlocks, holeCircles; // FormatSpeedList ...
    std::u16string crankTurns;                          // "%i"
    std::u16string viceJawHeight;                       // FormatViceJawHeight
    std::u16string transferTimeout;                     // "%i"
};
MachinePage1View ShowMachinePage1(const MachineProfile& machine, int32_t lengthUnit);

// "*Maschine löschen": the whole profile zero-filled, then both serial sets
// COM1 with one stop bit.
void ClearMachineProfile(MachineProfile& machine);

// Asked before "*Maschine löschen": the whole profile goes, its 500 tools too.
extern const PageMessage kClearMachineQuestion;

} // namespace lvt
