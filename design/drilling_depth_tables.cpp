#include "design/drilling_depth_tables.h"

namespace lvt {

// clang-format off
const ReamingAllowanceRow kReamingAllowanceTable[kReamingAllowanceRows] = {
    // D from   to (mm)   allowances (mm)
    {  0.8f,    1.2f,    {0.05f}},
    {  1.2f,    1.6f,    {0.05f, 0.1f}},
    {  1.6f,    3.0f,    {0.15f}},
    {  3.0f,    5.0f,    {0.1f, 0.2f}},
    {  5.0f,   10.0f,    {0.2f, 0.3f}},
    { 10.0f,   20.0f,    {0.2f, 0.3f, 0.4f}},
    { 20.0f,   50.0f,    {0.3f, 0.4f, 0.5f}},
    { 50.0f,   70.0f,    {0.5f, 0.6f, 0.7f, 0.8f}},
    { 70.0f,  120.0f,    {1.0f, 1.1f, 1.2f}},
    {120.0f,  150.0f,    {1.3f, 1.4f, 1.5f}},
};

// The loose-fit pre-drill of 5/8 is 41/64 (0.6406): like its neighbours
// (33/64 for 1/2, 49/64 for 3/4, 57/64 for 7/8) one 64th above the size.
const InchReamerRow kInchReamerTable[kInchReamerRows] = {
    // size    N         allowance tight, loose   drill tight, loose
    {u"1/16",  0.0625f,  0.00125f,  0.003125f,    0.0595f, 0.0635f},
    {u"5/64",  0.0781f,  0.001562f, 0.003905f,    0.0785f, 0.0810f},
    {u"3/32",  0.0938f,  0.001876f, 0.00469f,     0.0935f, 0.0960f},
    {u"1/8",   0.125f,   0.0025f,   0.00625f,     0.1200f, 0.1285f},
    {u"5/32",  0.1562f,  0.003124f, 0.00781f,     0.1570f, 0.1590f},
    {u"3/16",  0.1875f,  0.00375f,  0.009375f,    0.1850f, 0.1890f},
    {u"7/32",  0.2188f,  0.004376f, 0.01094f,     0.2210f, 0.2280f},
    {u"1/4",   0.25f,    0.005f,    0.0125f,      0.2344f, 0.2570f},
    {u"5/16",  0.3125f,  0.00625f,  0.015625f,    0.2812f, 0.3160f},
    {u"3/8",   0.375f,   0.0075f,   0.01875f,     0.3437f, 0.3770f},
    {u"7/16",  0.4375f,  0.00875f,  0.021875f,    0.3906f, 0.4219f},
    {u"1/2",   0.5f,     0.01f,     0.025f,       0.4531f, 0.5156f},
    {u"5/8",   0.625f,   0.0125f,   0.03125f,     0.5937f, 0.6406f},
    {u"3/4",   0.75f,    0.015f,    0.0375f,      0.7031f, 0.7656f},
    {u"7/8",   0.875f,   0.0175f,   0.04375f,     0.8281f, 0.8906f},
    {u"1",     1.0f,     0.02f,     0.05f,        0.9219f, 1.0156f},
};

// In the order the thread list is filled: by nominal diameter, the fine
// thread before the coarse one of the same diameter.
const MetricThreadRow kMetricThreadTable[kMetricThreadRows] = {
    // designation     core   nominal  pitch   fine
    {u"M3x0,5 M",      2.5f,   3.0f,   0.5f,   false},
    {u"M3,5x0,6 M",    2.9f,   3.5f,   0.6f,   false},
    {u"M4x0.5 MF",     3.5f,   4.0f,   0.5f,   true},
    {u"M4x0,7 M",      3.3f,   4.0f,   0.7f,   false},
    {u"M5x0.5 MF",     4.5f,   5.0f,   0.5f,   true},
    {u"M5x0,8 M",      4.2f,   5.0f,   0.8f,   false},
    {u"M6x0.75 MF",    5.2f,   6.0f,   0.75f,  true},
    {u"M6x1.0 M",      5.0f,   6.0f,   1.0f,   false},
    {u"M7x0.75 MF",    6.2f,   7.0f,   0.75f,  true},
    {u"M8x1 MF",       7.0f,   8.0f,   1.0f,   true},
    {u"M8x1.25 M",     6.8f,   8.0f,   1.25f,  false},
    {u"M9x1 MF",       8.0f,   9.0f,   1.0f,   true},
    {u"M10x1 MF",      9.0f,  10.0f,   1.0f,   true},
    {u"M10x1.5 M",     8.5f,  10.0f,   1.5f,   false},
    {u"M12x1.5 MF",   10.5f,  12.0f,   1.5f,   true},
    {u"M12x1.75 M",   10.2f,  12.0f,   1.75f,  false},
    {u"M14x1.5 MF",   12.5f,  14.0f,   1.5f,   true},
    {u"M14x2.0 M",    12.0f,  14.0f,   2.0f,   false},
    {u"M16x1.5 MF",   14.5f,  16.0f,   1.5f,   true},
    {u"M16x2.0 M",    14.0f,  16.0f,   2.0f,   false},
    {u"M18x2 MF",     16.0f,  18.0f,   2.0f,   true},
    {u"M18x2.5 M",    15.5f,  18.0f,   2.5f,   false},
    {u"M20x2 MF",     18.0f,  20.0f,   2.0f,   true},
    {u"M20x2.5 M",    17.5f,  20.0f,   2.5f,   false},
};

// The UNC threads first, then the UNF threads.
const InchThreadRow kInchThreadTable[kInchThreadRows] = {
    // designation     tap drill  nominal   TPI
    {u"4-40 UNC",      0.0890f,   0.1120f,  40},
    {u"6-32 UNC",      0.1065f,   0.1360f,  32},
    {u"8-32 UNC",      0.1360f,   0.1640f,  32},
    {u"10-24 UNC",     0.1495f,   0.1900f,  24},
    {u"1/4-20 UNC",    0.2010f,   0.2500f,  20},
    {u"5/16-18 UNC",   0.2570f,   0.3125f,  18},
    {u"3/8-16 UNC",    0.3130f,   0.3750f,  16},
    {u"7/16-14 UNC",   0.3680f,   0.4375f,  14},
    {u"1/2-13 UNC",    0.4220f,   0.5000f,  13},
    {u"9/16-12 UNC",   0.4840f,   0.5625f,  12},
    {u"5/8-11 UNC",    0.5310f,   0.6250f,  11},
    {u"3/4-10 UNC",    0.6560f,   0.7500f,  10},
    {u"7/8-9 UNC",     0.7660f,   0.8750f,   9},
    {u"1-8 UNC",       0.8750f,   1.0000f,   8},
    {u"4-48 UNF",      0.0935f,   0.1120f,  48},
    {u"6-40 UNF",      0.1130f,   0.1360f,  40},
    {u"8-36 UNF",      0.1360f,   0.1640f,  36},
    {u"10-32 UNF",     0.1590f,   0.1900f,  32},
    {u"1/4-28 UNF",    0.2130f,   0.2500f,  28},
    {u"5/16-24 UNF",   0.2720f,   0.3125f,  24},
    {u"3/8-24 UNF",    0.3320f,   0.3750f,  24},
    {u"7/16-20 UNF",   0.3910f,   0.4375f,  20},
    {u"1/2-20 UNF",    0.4530f,   0.5000f,  20},
    {u"9/16-18 UNF",   0.5160f,   0.5625f,  18},
    {u"5/8-18 UNF",    0.5780f,   0.6250f,  18},
    {u"3/4-16 UNF",    0.6880f,   0.7500f,  16},
    {u"7/8-14 UNF",    0.8130f,   0.8750f,  14},
    {u"1-14 UNF",      0.9380f,   1.0000f,  14},
};
// clang-format on

} // namespace lvt
