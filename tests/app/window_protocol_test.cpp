/*
 * Checks ApplyHandover, which copies values from a WindowSwitchRequest into the shared AppState
 * when a window opens. The fixture seeds every slot with a recognizable number: 901 to 905,
 * requesting code 999, request values 10 to 16 and flag 1. Each test can then see which slots the
 * target window overwrites, clears or keeps. The request is passed by reference, and the call may
 * clear its flag, so a second call shows the effect of a consumed flag.
 */
#include "app/window_protocol.h"

#include <gtest/gtest.h>

#include <memory>

namespace lvt {
namespace {

struct Fixture : ::testing::Test {
    std::unique_ptr<AppState> state = std::make_unique<AppState>();
    WindowSwitchRequest request = {};
    void SetUp() override {
        *state = AppState{};
        state->Handover0 = 901;
        state->Handover1 = 902;
        state->Handover2 = 903;
        state->Handover3 = 904;
        state->Handover4 = 905;
        state->RequestingWindowCode = 999;
        request.SenderCode = kWindowStft;
        request.HandoverFlag = 1;
        for (uint32_t i = 0; i < 7; ++i) {
            request.HandoverValues[i] = 10 + i;
        }
    }
};

// Opening KSM clears Handover0 and Handover2 only. The other slots, the requesting code and the
// request's flag stay unchanged.
TEST_F(Fixture, EveryOpeningClearsHandover0And2) {
    ApplyHandover(*state, request, kWindowKsm);
    EXPECT_EQ(state->Handover0, 0u);
    EXPECT_EQ(state->Handover2, 0u);
    EXPECT_EQ(state->Handover1, 902u); // the others stay
    EXPECT_EQ(state->RequestingWindowCode, 999u);
    EXPECT_EQ(request.HandoverFlag, 1);
}

// SDR copies request values 0 to 2. The requesting code changes only when value 6 names the
// tool-data window.
TEST_F(Fixture, SdrTakesThreeValuesAndRemembersTheToolDatabase) {
    ApplyHandover(*state, request, kWindowSdr);
    EXPECT_EQ(state->Handover0, 10u);
    EXPECT_EQ(state->Handover1, 11u);
    EXPECT_EQ(state->Handover2, 12u);
    EXPECT_EQ(state->RequestingWindowCode, 999u);
    request.HandoverValues[6] = kWindowTdw;
    ApplyHandover(*state, request, kWindowSdr);
    EXPECT_EQ(state->RequestingWindowCode, 134u);
}

// Flanges take values 0 and 2 only when value 6 names the calculation window; otherwise the
// requesting code and Handover0 end up 0. Handover1 keeps its old value either way.
TEST_F(Fixture, FlangesTakeValuesOnlyFromTheCalculations) {
    ApplyHandover(*state, request, kWindowFla);
    EXPECT_EQ(state->RequestingWindowCode, 0u);
    EXPECT_EQ(state->Handover0, 0u);
    request.HandoverValues[6] = kWindowMic;
    ApplyHandover(*state, request, kWindowFla);
    EXPECT_EQ(state->RequestingWindowCode, 133u);
    EXPECT_EQ(state->Handover0, 10u);
    EXPECT_EQ(state->Handover2, 12u);
    EXPECT_EQ(state->Handover1, 902u);
}

// BTB takes values 3 and 4, copies the flag into the state and clears it in the request.
TEST_F(Fixture, DrillingDepthsTakeValues3And4AndTheFlag) {
    ApplyHandover(*state, request, kWindowBtb);
    EXPECT_EQ(state->Handover3, 13u);
    EXPECT_EQ(state->Handover4, 14u);
    EXPECT_EQ(state->RequestingWindowCode, 127u);
    EXPECT_EQ(state->HandoverFlag, 1);
    EXPECT_EQ(request.HandoverFlag, 0);
}

// With the flag set, the calculation window copies values 3 to 5 and consumes the flag. The second
// call sees flag 0, so it copies nothing and sets the state's flag to 0.
TEST_F(Fixture, CalculationsTakeTheirValuesOnlyWithTheFlag) {
    request.SenderCode = kWindowFla;
    ApplyHandover(*state, request, kWindowMic);
    EXPECT_EQ(state->RequestingWindowCode, 126u);
    EXPECT_EQ(state->HandoverFlag, 1);
    EXPECT_EQ(state->HandoverCalc4, 14u);
    EXPECT_EQ(state->Handover3, 13u);
    EXPECT_EQ(state->HandoverCalc5, 15u);
    EXPECT_EQ(request.HandoverFlag, 0);

    state->HandoverCalc4 = 0;
    ApplyHandover(*state, request, kWindowMic); // flag now cleared
    EXPECT_EQ(state->HandoverFlag, 0);
    EXPECT_EQ(state->HandoverCalc4, 0u);
}

// Opening the tool database records the sending window as the requesting code.
TEST_F(Fixture, ToolDatabaseRemembersTheSender) {
    request.SenderCode = kWindowSdr;
    ApplyHandover(*state, request, kWindowTdw);
    EXPECT_EQ(state->RequestingWindowCode, 120u);
}

} // namespace
} // namespace lvt
