#pragma once
// The dowel-pin block: standard pin lengths per pin diameter, filled once at
// start-up. Row i of a set belongs to entry i of the diameter list of the same
// length unit.
#include <cstddef>
#include <cstdint>

namespace lvt {

constexpr int kPinLengthsPerRow = 20;
constexpr int kMetricPinRows = 12;
constexpr int kInchPinRows = 17;

struct MetricPinRow {
    int32_t Lengths[kPinLengthsPerRow]; // mm, filled slots first and ascending, empty 0
    float Diameter;                     // mm
    float PreDrillDiameter;             // mm, catalogue data
};

static_assert(sizeof(MetricPinRow) == 88, "MetricPinRow size");
static_assert(offsetof(MetricPinRow, Diameter) == 80, "Diameter");

struct InchPinRow {
    float Lengths[kPinLengthsPerRow]; // mm (typed in inch, converted once), empty 0
    float Diameter;                   // mm, rounded to 0.01
    float NominalInch;                // catalogue data
    float PreDrillInch;               // catalogue data
};

static_assert(sizeof(InchPinRow) == 92, "InchPinRow size");
static_assert(offsetof(InchPinRow, Diameter) == 80, "Diameter");

struct PinLengthTable {
    MetricPinRow Metric[kMetricPinRows];
    InchPinRow Inch[kInchPinRows]; // directly after the metric set
    uint8_t reserved2620[100];
};

static_assert(sizeof(PinLengthTable) == 2720, "PinLengthTable size");
static_assert(offsetof(PinLengthTable, Metric) == 0, "Metric");
static_assert(offsetof(PinLengthTable, Inch) == 1056, "Inch");
static_assert(offsetof(PinLengthTable, reserved2620) == 2620, "reserved2620");

// Fills the block with the standard pin lengths (done once, when the block
// has been allocated at start-up). The inch lengths are converted to mm once,
// after the whole table is written, as every typed inch value is.
void FillPinLengthTable(PinLengthTable& table);

} // namespace lvt
