/*
 * Converts between the stored machine profile and the texts and combo positions of the first
 * machine page. Port, data bits, parity and flow control map to a combo position by offset from
 * their first value. Baud rate and stop bits map by lookup in value arrays that run parallel to
 * the label arrays, so a position and a stored value convert both ways. Text input goes through
 * parsers that clamp into the width of the record field. ClearMachineProfile zero-fills the
 * profile and then restores the port and stop-bit values that a zero-filled record would leave
 * unselected.
 */
#include "settings/machine_fields.h"

#include "common/format.h"
#include "common/input_check.h"
#include "common/units.h"
#include "settings/options_lists.h"
#include "text_ids.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace lvt {
namespace {

// Passed as the kind argument to both vice-jaw conversions, so storing and showing convert the
// height the same way.
constexpr int32_t kLengthKind = 1;

const char16_t* const kPortLabels[] = {u"COM1", u"COM2", u"COM3", u"COM4", u"COM5",
                                       u"COM6", u"COM7", u"COM8", u"COM9", u"COM10"};
const char16_t* const kBaudLabels[] = {u"110",   u"300",   u"600",    u"1200",   u"2400",
                                       u"4800",  u"9600",  u"14400",  u"19200",  u"38400",
                                       u"56000", u"57600", u"115200", u"128000", u"256000"};
// Parallel to kBaudLabels: position 6 shows "9600" and stores 9600.
constexpr uint32_t kBaudRates[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                                   19200, 38400, 56000, 57600, 115200, 128000, 256000};
// The labels start at 4, so the position is DataBits - 4. For example, 8 data bits is position 4.
const char16_t* const kDataBitLabels[] = {u"4", u"5", u"6", u"7", u"8"};
const char16_t* const kParityLabels[] = {u"None", u"Odd", u"Even", u"Mark", u"Space"};
const char16_t* const kStopBitLabels[] = {u"1", u"1.5", u"2"};
// IndexOf compares these floats exactly. 1.0, 1.5 and 2.0 are exact in binary, so a value stored
// from this table is always found again.
constexpr float kStopBits[] = {1.0f, 1.5f, 2.0f};
const char16_t* const kFlowLabels[] = {u"NONE", u"RTS/CTS", u"DTR/DTS", u"Xon/Xoff"};

// StoreSerialCombo indexes kBaudRates and kStopBits with a position checked only against the label
// count, so the two arrays must be the same length.
static_assert(std::size(kBaudLabels) == std::size(kBaudRates), "one label per baud rate");
static_assert(std::size(kStopBitLabels) == std::size(kStopBits), "one label per stop bit value");

struct ComboTable {
    const char16_t* const* labels;
    int32_t count;
};

// For a value outside the enum the count is 0, so SerialComboLabel gives nullptr and
// StoreSerialCombo rejects every position.
ComboTable TableOf(SerialCombo combo) {
    switch (combo) {
    case SerialCombo::Port: return {kPortLabels, int32_t(std::size(kPortLabels))};
    case SerialCombo::BaudRate: return {kBaudLabels, int32_t(std::size(kBaudLabels))};
    case SerialCombo::DataBits: return {kDataBitLabels, int32_t(std::size(kDataBitLabels))};
    case SerialCombo::Parity: return {kParityLabels, int32_t(std::size(kParityLabels))};
    case SerialCombo::StopBits: return {kStopBitLabels, int32_t(std::size(kStopBitLabels))};
    case SerialCombo::FlowControl: return {kFlowLabels, int32_t(std::size(kFlowLabels))};
    }
    return {nullptr, 0};
}

// value - first when it lies in the combo's range, else -1.
int32_t Offset(int64_t value, int64_t first, int32_t count) {
    // Compared in int64 so that unsigned fields cannot wrap. Port 3 with first 1 and count 10
    // gives 2; Port 0 or 11 gives -1.
    return value >= first && value < first + count ? int32_t(value - first) : -1;
}

// Linear search for an exact match, returning the first matching index.
template <typename T, size_t N> int32_t IndexOf(const T (&table)[N], T value) {
    const auto it = std::find(std::begin(table), std::end(table), value);
    return it == std::end(table) ? -1 : int32_t(it - std::begin(table));
}

int HexDigit(char16_t c) {
    if (c >= u'0' && c <= u'9') {
        return c - u'0';
    }
    if (c >= u'a' && c <= u'f') {
        return c - u'a' + 10;
    }
    if (c >= u'A' && c <= u'F') {
        return c - u'A' + 10;
    }
    return -1;
}

bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f';
}

// wcstol(text, nullptr, 16) of the Windows runtime (32-bit long): leading
// white space, a sign, an optional "0x", hex digits; 0 without digits; the
// long range on overflow.
int64_t ParseHexLikeWcstol(std::u16string_view t) {
    size_t i = 0;
    while (i < t.size() && IsSpace(t[i])) {
        ++i;
    }
    bool negative = false;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    // "0x" is skipped only when a hex digit follows it, so "0x" alone reads the leading 0 and
    // gives 0.
    if (i + 2 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X') &&
        HexDigit(t[i + 2]) >= 0) {
        i += 2;
    }
    int64_t value = 0;
    bool overflow = false;
    for (; i < t.size() && HexDigit(t[i]) >= 0; ++i) {
        value = value * 16 + HexDigit(t[i]);
        // Capping at 0x80000000 stops the value from growing while still letting "-80000000" give
        // the exact minimum. "80000000" without a sign caps to 0x7FFFFFFF below, and anything
        // larger sets the overflow flag.
        if (value > 0x80000000LL) {
            overflow = true;
            value = 0x80000000LL;
        }
    }
    if (overflow || (!negative && value > 0x7FFFFFFFLL)) {
        return negative ? -0x80000000LL : 0x7FFFFFFFLL;
    }
    return negative ? -value : value;
}

} // namespace

int32_t SerialComboCount(SerialCombo combo) {
    return TableOf(combo).count;
}

const char16_t* SerialComboLabel(SerialCombo combo, int32_t position) {
    const ComboTable t = TableOf(combo);
    return position >= 0 && position < t.count ? t.labels[position] : nullptr;
}

int32_t SerialComboPosition(SerialCombo combo, const SerialPortSettings& set) {
    switch (combo) {
    case SerialCombo::Port: return Offset(set.Port, 1, SerialComboCount(combo));
    case SerialCombo::BaudRate: return IndexOf(kBaudRates, set.BaudRate);
    case SerialCombo::DataBits: return Offset(set.DataBits, 4, SerialComboCount(combo));
    case SerialCombo::Parity: return Offset(set.Parity, 0, SerialComboCount(combo));
    case SerialCombo::StopBits: return IndexOf(kStopBits, set.StopBits);
    case SerialCombo::FlowControl: return Offset(set.FlowControl, 0, SerialComboCount(combo));
    }
    return -1;
}

bool StoreSerialCombo(SerialCombo combo, int32_t position, SerialPortSettings& set, bool sendSet) {
    // An out-of-range position, such as -1 from an empty selection, leaves the set as it is and
    // reports the current state.
    if (position < 0 || position >= SerialComboCount(combo)) {
        return XOnXOffFieldsEnabled(set);
    }
    switch (combo) {
    case SerialCombo::Port: set.Port = uint8_t(position + 1); break;
    case SerialCombo::BaudRate: set.BaudRate = kBaudRates[position]; break;
    case SerialCombo::DataBits: set.DataBits = uint32_t(position + 4); break;
    case SerialCombo::Parity: set.Parity = uint32_t(position); break;
    case SerialCombo::StopBits: set.StopBits = kStopBits[position]; break;
    case SerialCombo::FlowControl: {
        set.FlowControl = uint8_t(position);
        // Only the flag for the set's own direction changes; the other direction's flag in the
        // same set keeps its value.
        const uint32_t xon = position == kFlowControlXOnXOff ? 1 : 0;
        (sendSet ? set.XOnXOffOut : set.XOnXOffIn) = xon;
        break;
    }
    }
    return XOnXOffFieldsEnabled(set);
}

bool XOnXOffFieldsEnabled(const SerialPortSettings& set) {
    return set.FlowControl == kFlowControlXOnXOff;
}

std::u16string FormatXOnXOffChar(uint8_t c) {
    return Format("0x%02X", c);
}

bool StoreXOnXOffChar(std::u16string_view text, uint8_t& c) {
    const int64_t v = ParseHexLikeWcstol(text);
    // Values below 0 and above 255 are rejected, so "-1" and "0x100" (256) both leave c unchanged.
    if (v < 0 || v > 255) {
        return false;
    }
    c = uint8_t(v);
    return true;
}

LimitInput ParseXOnXOffLimit(std::u16string_view text) {
    const int32_t v = ParseIntLikeWtoi(text);
    LimitInput r;
    // Clamped into the uint16 field. 70000 becomes 65535 and -5 becomes 0, and both set rewrite,
    // because the comparison happens in int after promotion.
    r.value = uint16_t(std::clamp(v, 0, 65535));
    r.rewrite = r.value != v;
    return r;
}

uint32_t ParseTimeout(std::u16string_view text) {
    // A negative entry is stored as 0 rather than wrapping to a large unsigned value.
    return uint32_t(std::max(ParseIntLikeWtoi(text), 0));
}

std::u16string FormatInt(int64_t value) {
    return Format("%i", static_cast<long long>(value));
}

SerialSetView ShowSerialSet(const SerialPortSettings& set) {
    SerialSetView v{};
    // Relies on the enumerators running from 0 to 5 in the order of the positions array.
    for (int i = 0; i < 6; ++i) {
        v.positions[i] = SerialComboPosition(static_cast<SerialCombo>(i), set);
    }
    v.xonXoffEnabled = XOnXOffFieldsEnabled(set);
    v.xonChar = FormatXOnXOffChar(set.XOnChar);
    v.xoffChar = FormatXOnXOffChar(set.XOffChar);
    v.xonLimit = FormatInt(set.XOnLimit);
    v.xoffLimit = FormatInt(set.XOffLimit);
    v.timeoutMinutes = FormatInt(set.TimeoutMinutes);
    return v;
}

uint8_t ParseCrankTurns(std::u16string_view text) {
    // The record field is one byte, so 300 is stored as 255 and -1 as 0.
    return uint8_t(std::clamp(ParseIntLikeWtoi(text), 0, 255));
}

InchValue ParseViceJawHeight(std::u16string& text, int32_t lengthUnit) {
    const bool inch = lengthUnit == kLengthInch;
    // Inch mode accepts inch fractions, and metric mode accepts only positive values.
    InchValue v = ParseInchText(text, inch, inch ? kCheckInchFraction : kCheckPositive);
    // Only inch input tells the user about removed characters.
    v.showInvalidCharacters = inch && v.showInvalidCharacters;
    return v;
}

float ViceJawForStorage(double displayValue, int32_t lengthUnit) {
    float mm = 0;
    ConvertForStorage(displayValue, lengthUnit, kLengthKind, mm);
    return mm;
}

std::u16string FormatViceJawHeight(float mm, int32_t lengthUnit) {
    float shown = 0;
    ConvertForDisplay(mm, lengthUnit, kLengthKind, shown);
    // Width 6 with three decimals: 12.5 becomes "12.500" and 1.5 becomes " 1.500".
    return Format("%6.3f", shown);
}

MachinePage1View ShowMachinePage1(const MachineProfile& machine, int32_t lengthUnit) {
    MachinePage1View v;
    const char16_t* name = machine.MachineName;
    // Reads up to the first NUL but stops after 256 characters, so an unterminated name still
    // ends.
    v.machineName.assign(name, std::find(name, name + 256, u'\0'));
    v.speeds = FormatSpeedList(machine);
    v.parallelBlocks = FormatParallelBlockList(machine, lengthUnit);
    v.holeCircles = FormatHoleCircleList(machine);
    v.crankTurns = FormatInt(machine.CrankTurnsPerHeadTurn);
    v.viceJawHeight = FormatViceJawHeight(machine.ViceJawHeight, lengthUnit);
    v.transferTimeout = FormatInt(machine.TransferTimeout);
    return v;
}

void ClearMachineProfile(MachineProfile& machine) {
    // Zero-filling comes first, so the two defaults below must follow it or they would be cleared
    // again.
    std::memset(&machine, 0, sizeof machine);
    for (SerialPortSettings* set : {&machine.SendPort, &machine.ReceivePort}) {
        set->Port = 1;
        set->StopBits = 1.0f;
    }
}

const PageMessage kClearMachineQuestion = {
    IDS_OPTIONS_CLEAR_MACHINE_QUESTION,
    u"*Maschine mit allen Daten und Werkzeugen l\u00f6schen?",
    IDS_QUESTION,
    u"*Frage",
    PageMessageIcon::Question,
    PageMessageOwner::Page,
    true};

} // namespace lvt
