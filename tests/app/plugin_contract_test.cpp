// The calculations library and the program share AppState and the blocks
// behind it byte for byte. This suite runs in the native build and, compiled
// by the Windows compiler that builds the program and the plug-in, under
// Wine: every field the plug-in touches lies where a customer library built
// from the published layout expects it.
#include "app/app_state.h"
#include "app/used_window_data.h"
#include "plugin/mic_calc_list.h"
#include "settings/lvt_options.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace lvt {
namespace {

struct FieldOffset {
    const char* name;
    size_t actual;
    size_t expected;
};

#define LVT_FIELD(type, field, offset)                                                             \
    { #type "." #field, offsetof(type, field), offset }

TEST(PluginContract, FieldsThePluginUsesLieAtTheirPublishedOffsets) {
    const FieldOffset fields[] = {
        LVT_FIELD(AppState, RequestingWindowCode, 0),
        LVT_FIELD(AppState, MainWindow, 8),
        LVT_FIELD(AppState, Instance, 24),
        LVT_FIELD(AppState, LanguageModule, 40),
        LVT_FIELD(AppState, Options, 64),
        LVT_FIELD(AppState, MainWindowRect, 72),
        LVT_FIELD(AppState, ToolTipWindows, 88),
        LVT_FIELD(AppState, MicCalcList, 18096),
        LVT_FIELD(AppState, OptionsCallerCode, 18620),
        LVT_FIELD(AppState, UsedWindowData, 27600),
        LVT_FIELD(AppState, HandoverFlag, 52896),
        LVT_FIELD(AppState, HandoverCalc4, 52900),
        LVT_FIELD(AppState, Handover3, 52916),
        LVT_FIELD(AppState, HandoverCalc5, 52932),
        LVT_FIELD(AppState, MessageBoxPending, 53968),
        LVT_FIELD(AppState, ToolTipText, 123276),
        LVT_FIELD(MicCalcList, MicMasterList, 0),
        LVT_FIELD(MicCalcList, MicDisplayList, 9252),
        LVT_FIELD(MicCalcList, MicMatchFlags, 18504),
        LVT_FIELD(MicCalcEntry, CalcId, 512),
        LVT_FIELD(UsedWindowData, MicFloatInputs, 3864),
        LVT_FIELD(UsedWindowData, MicIntInputs, 3940),
        LVT_FIELD(UsedWindowData, MicComboPosition, 3978),
        LVT_FIELD(UsedWindowData, MicCalcId, 3979),
        LVT_FIELD(UsedWindowData, MicSearchText, 3982),
        LVT_FIELD(UsedWindowData, MicOpenedBefore, 4495),
        LVT_FIELD(UsedWindowData, MicValuesSaved, 5760),
        LVT_FIELD(LVT_Options, CopyUnitsToClipboard, 9660168),
        LVT_FIELD(LVT_Options, CalculationLevel, 9673549),
        LVT_FIELD(WindowSwitchRequest, HandoverFlag, 24),
        LVT_FIELD(WindowSwitchRequest, HandoverValues, 28),
    };
    for (const FieldOffset& f : fields) {
        EXPECT_EQ(f.actual, f.expected) << f.name;
    }
    EXPECT_EQ(sizeof(AppState), 146204u);
    EXPECT_EQ(sizeof(MicCalcList), 18624u);
    EXPECT_EQ(sizeof(UsedWindowData), 5864u);
    EXPECT_EQ(sizeof(WindowSwitchRequest), 56u);
}

#undef LVT_FIELD

} // namespace
} // namespace lvt
