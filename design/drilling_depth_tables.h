#pragma once
// Catalogue data of the drilling-depth window: reaming allowances and
// pre-drills for reamers, and the core holes of metric and UNC/UNF threads.
// The rows themselves are in drilling_depth_tables.cpp, one table per kind,
// written as the workshop tables print them.
#include <cstddef>
#include <cstdint>

namespace lvt {

// Metric reaming allowances (the undersize of the pre-drilled hole) by reamer
// diameter D: a row applies when fromMm < D <= toMm; the first row also takes
// D = fromMm. Unused allowance slots are 0.
constexpr int kAllowancesPerRow = 4;
struct ReamingAllowanceRow {
    float fromMm;
    float toMm;
    float allowancesMm[kAllowancesPerRow];
};
constexpr int kReamingAllowanceRows = 10;
extern const ReamingAllowanceRow kReamingAllowanceTable[kReamingAllowanceRows];

// Inch reamers by nominal size N: the allowances for a tight and a loose fit
// and the pre-drills for both, all in inches. A reamer matches a row when its
// size lies within N +- kInchReamerTolerance.
struct InchReamerRow {
    const char16_t* size; // as the workshop names it, "5/16"
    float nominalInch;
    float tightAllowanceInch;
    float looseAllowanceInch;
    float tightDrillInch;
    float looseDrillInch;
};
constexpr int kInchReamerRows = 16;
constexpr float kInchReamerTolerance = 0.005f;
extern const InchReamerRow kInchReamerTable[kInchReamerRows];

// Metric threads: designation as the list shows it, core hole, nominal
// diameter and pitch in mm.
struct MetricThreadRow {
    const char16_t* designation;
    float coreHoleMm;
    float nominalMm;
    float pitchMm;
    bool fine;
};
constexpr int kMetricThreadRows = 24;
extern const MetricThreadRow kMetricThreadTable[kMetricThreadRows];

// UNC and UNF threads: designation, tap drill and nominal diameter in inches,
// threads per inch.
struct InchThreadRow {
    const char16_t* designation;
    float tapDrillInch;
    float nominalInch;
    uint32_t threadsPerInch;
};
constexpr int kInchThreadRows = 28;
extern const InchThreadRow kInchThreadTable[kInchThreadRows];

} // namespace lvt
