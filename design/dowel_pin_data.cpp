/*
 * Builds the dowel-pin length table from catalogue text. ParseLengths parses the comma-separated
 * lengths of each metric row, which are stored as whole millimetres. Each inch row's fractions are
 * parsed as inches, or generated as multiples of 5/64 for the row without a list. Its pre-drill
 * comes from the inch reamer table by nominal size. The inch lengths are converted to millimetres
 * through ConvertForStorage only after all rows are written. FillPinLengthTable resets the whole
 * block first, so unused slots and the reserved bytes are 0.
 */
#include "design/dowel_pin_data.h"

#include <cstdlib>

#include "common/units.h"
#include "design/drilling_depth_tables.h"

namespace lvt {

namespace {

// Catalogue row of a metric pin: its diameter, its pre-drill and its standard lengths as text.
struct MetricRowData {
    float diameterMm;
    float preDrillMm; // for the reamed hole, catalogue data
    const char* lengthsMm;
};

// Standard lengths of cylindrical pins by diameter (mm).
// clang-format off
const MetricRowData kMetricRows[kMetricPinRows] = {
    { 1.5f,  1.4f, "4, 5, 6, 8, 10, 12, 14, 16, 18, 20"},
    { 2.0f,  1.9f, "4, 5, 6, 8, 10, 12, 14, 16, 18, 20, 22, 25"},
    { 3.0f,  2.8f, "6, 8, 10, 12, 14, 16, 18, 20, 22, 25, 28, 30, 32, 35, 40, 45, 50"},
    { 4.0f,  3.8f, "8, 10, 12, 14, 16, 18, 20, 22, 25, 28, 30, 32, 35, 40, 45, 50, 55, 60"},
    { 5.0f,  4.8f, "5, 6, 8, 10, 12, 14, 16, 18, 20, 22, 25, 28, 30, 32, 35, 40, 45, 50, 55, 60"},
    { 6.0f,  5.8f, "6, 8, 10, 12, 14, 16, 18, 20, 22, 25, 28, 30, 32, 35, 40, 45, 50, 55, 60"},
    { 8.0f,  7.8f, "8, 10, 12, 14, 16, 18, 20, 22, 25, 28, 30, 32, 35, 40, 45, 50, 55, 60, 70, 80"},
    {10.0f,  9.7f, "10, 12, 14, 16, 18, 20, 22, 25, 28, 30, 32, 35, 40, 45, 50, 55, 60, 70, 80"},
    {12.0f, 11.7f, "12, 14, 16, 18, 20, 22, 25, 28, 30, 32, 35, 40, 45, 50, 55, 60, 70, 80, 90, 100"},
    {16.0f, 15.7f, "16, 18, 20, 22, 25, 28, 30, 32, 35, 40, 45, 50, 55, 60, 70, 80, 90, 100"},
    {20.0f, 19.6f, "20, 22, 25, 28, 30, 32, 35, 40, 45, 50, 55, 60, 70, 80, 90, 100, 110, 120"},
    {25.0f, 24.6f, "25, 28, 30, 32, 35, 40, 45, 50, 55, 60, 70, 80, 90, 100, 110, 120"},
};

// Catalogue row of an inch pin: its diameter in mm, its nominal size in inches and its lengths in
// inches.
struct InchRowData {
    float diameterMm;
    float nominalInch;
    // Inches, whole numbers and fractions as the catalogue writes them; null:
    // the multiples of 5/64 (the 5/64 pin).
    const char* lengthsInch;
};

// Standard lengths of inch pins. The seventh row is a second length series
// of the 3/16 pin (diameter 4.76 mm).
const InchRowData kInchRows[kInchPinRows] = {
    { 1.59f,  0.0625f, "1/16, 1/8, 3/16, 1/4, 5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2"},
    { 1.98f,  0.0781f, nullptr},
    { 2.38f,  0.0938f, "3/32, 1/8, 3/16, 1/4, 5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2"},
    { 3.17f,  0.125f,  "1/8, 3/16, 1/4, 5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2"},
    { 3.97f,  0.1562f, "5/32, 3/16, 1/4, 5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2"},
    { 4.76f,  0.1875f, "3/16, 1/4, 5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2"},
    { 4.76f,  0.1875f, "5/32, 3/16, 1/4, 5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2"},
    { 5.556f, 0.22f,   "7/32, 1/4, 5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2"},
    { 6.35f,  0.25f,   "1/4, 5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, 3"},
    { 7.94f,  0.3125f, "5/16, 3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, 3"},
    { 9.52f,  0.375f,  "3/8, 7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, 3, 3 1/4, 3 1/2"},
    {11.11f,  0.4375f, "7/16, 1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, 3, 3 1/4, 3 1/2"},
    {12.7f,   0.5f,    "1/2, 5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, 3, 3 1/4, 3 1/2, 3 3/4, 4"},
    {15.88f,  0.625f,  "5/8, 3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, 3, 3 1/4, 3 1/2, 3 3/4, 4"},
    {19.05f,  0.75f,   "3/4, 7/8, 1, 1 1/4, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, 3, 3 1/4, 3 1/2, 3 3/4, 4, 4 1/4, 4 1/2"},
    {22.23f,  0.875f,  "7/8, 1, 1 1/8, 1 1/4, 1 3/8, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, 3, 3 1/4, 3 1/2, 3 3/4, 4"},
    {25.4f,   1.0f,    "1, 1 1/8, 1 1/4, 1 3/8, 1 1/2, 1 3/4, 2, 2 1/4, 2 1/2, 2 3/4, 3, 3 1/4, 3 1/2, 3 3/4, 4, 4 1/4, 4 1/2"},
};
// clang-format on

constexpr int kFiveSixtyFourthRowCount = 17;

// Reads a comma-separated list of numbers, each a whole number, a fraction
// ("3/16") or both ("1 3/4"), into out; returns how many were read.
int ParseLengths(const char* text, float* out, int capacity) {
    int count = 0;
    const char* p = text;
    // Stops at the end of the text or once capacity slots are filled, so entries beyond capacity
    // in a long list are dropped.
    while (*p != 0 && count < capacity) {
        char* end = nullptr;
        // strtod reads the whole number or the numerator, and end shows what follows it.
        double value = std::strtod(p, &end);
        // A slash makes it a fraction: "3/16" reads 3, then divides by 16 to give 0.1875.
        if (*end == '/') {
            value /= std::strtod(end + 1, &end);
        } else if (*end == ' ' && end[1] != ',' && end[1] != 0) {
            double numerator = std::strtod(end + 1, &end);
            value += numerator / std::strtod(end + 1, &end);
        }
        out[count++] = static_cast<float>(value);
        p = end;
        // Skips the ", " separator so that p starts at the next number.
        while (*p == ',' || *p == ' ')
            ++p;
    }
    return count;
}

// The tight-fit pre-drill of the inch reamer of that size.
float InchPreDrill(float nominalInch) {
    // A reamer row matches when its nominal size lies within kInchReamerTolerance. The last
    // matching row in table order wins, and no match gives 0.
    const InchReamerRow* row = nullptr;
    for (const InchReamerRow& r : kInchReamerTable)
        if (nominalInch >= r.nominalInch - kInchReamerTolerance &&
            nominalInch <= r.nominalInch + kInchReamerTolerance)
            row = &r;
    return row != nullptr ? row->tightDrillInch : 0.0f;
}

} // namespace

void FillPinLengthTable(PinLengthTable& table) {
    // Resetting first leaves every slot not written below at 0, which marks it as empty.
    table = PinLengthTable{};
    for (int i = 0; i < kMetricPinRows; ++i) {
        MetricPinRow& row = table.Metric[i];
        float lengths[kPinLengthsPerRow] = {};
        const int n = ParseLengths(kMetricRows[i].lengthsMm, lengths, kPinLengthsPerRow);
        for (int j = 0; j < n; ++j)
            row.Lengths[j] = static_cast<int32_t>(lengths[j]);
        row.Diameter = kMetricRows[i].diameterMm;
        row.PreDrillDiameter = kMetricRows[i].preDrillMm;
    }
    for (int i = 0; i < kInchPinRows; ++i) {
        InchPinRow& row = table.Inch[i];
        // Inch lengths stay in inches here until the conversion pass at the end.
        if (kInchRows[i].lengthsInch != nullptr) {
            ParseLengths(kInchRows[i].lengthsInch, row.Lengths, kPinLengthsPerRow);
        } else {
            // The row without a list gets 17 lengths: 5/64, 10/64 and so on up to 85/64 inch
            // (1.328125).
            for (int k = 1; k <= kFiveSixtyFourthRowCount; ++k)
                row.Lengths[k - 1] = static_cast<float>(k * 5.0 / 64.0);
        }
        row.Diameter = kInchRows[i].diameterMm;
        row.NominalInch = kInchRows[i].nominalInch;
        row.PreDrillInch = InchPreDrill(kInchRows[i].nominalInch);
    }
    // Converts in a separate pass after all rows are filled. Only nonzero slots are converted, so
    // empty slots stay 0. Example: 1/4 inch becomes 0.25 * 25.400051 = 6.35001 mm after rounding.
    for (InchPinRow& row : table.Inch) {
        for (float& length : row.Lengths) {
            if (length != 0)
                ConvertForStorage(length, kLengthInch, kConvLength, length);
        }
    }
}

} // namespace lvt
