/*
 * Copies the hand-over values of a window switch request into AppState for the window about to
 * open. ApplyHandover first zeroes Handover0 and Handover2, then picks a helper by target code. A
 * target with no case keeps only that reset. Some helpers also look at the sender's code, which
 * the request carries in HandoverValues[6].
 */
#include "app/window_protocol.h"

namespace lvt {
namespace {

void HandoverToSdr(AppState& s, const WindowSwitchRequest& r) {
    s.Handover0 = r.HandoverValues[0];
    s.Handover1 = r.HandoverValues[1];
    s.Handover2 = r.HandoverValues[2];
    // Only a tool-database sender sets the requester; any other sender leaves RequestingWindowCode
    // as it was.
    if (r.HandoverValues[6] == kWindowTdw) {
        s.RequestingWindowCode = kWindowTdw;
    }
}

// Without a calculations sender, the FLA window gets no requester and keeps the zeroed Handover0
// and Handover2.
void HandoverToFla(AppState& s, const WindowSwitchRequest& r) {
    s.RequestingWindowCode = 0;
    if (r.HandoverValues[6] == kWindowMic) {
        s.Handover0 = r.HandoverValues[0];
        s.Handover2 = r.HandoverValues[2];
        s.RequestingWindowCode = kWindowMic;
    }
}

void HandoverToStft(AppState& s, const WindowSwitchRequest& r) {
    s.Handover0 = r.HandoverValues[0];
    s.Handover1 = r.HandoverValues[1];
    s.Handover2 = r.HandoverValues[2];
}

// The flag moves from the request into AppState, and the request's copy ends at 0.
void HandoverToBtb(AppState& s, WindowSwitchRequest& r) {
    s.Handover3 = r.HandoverValues[3];
    s.Handover4 = r.HandoverValues[4];
    s.RequestingWindowCode = r.SenderCode;
    s.HandoverFlag = r.HandoverFlag;
    r.HandoverFlag = 0;
}

void HandoverToMic(AppState& s, WindowSwitchRequest& r) {
    s.RequestingWindowCode = r.SenderCode;
    // Only a flag of exactly 1 brings the three values along.
    if (r.HandoverFlag == 1) {
        s.HandoverFlag = 1;
        s.HandoverCalc4 = r.HandoverValues[4];
        s.Handover3 = r.HandoverValues[3];
        s.HandoverCalc5 = r.HandoverValues[5];
    } else {
        s.HandoverFlag = 0;
    }
    r.HandoverFlag = 0;
}

} // namespace

void ApplyHandover(AppState& s, WindowSwitchRequest& r, uint32_t targetCode) {
    s.Handover0 = 0;
    s.Handover2 = 0;
    switch (targetCode) {
    case kWindowSdr: HandoverToSdr(s, r); break;
    case kWindowFla: HandoverToFla(s, r); break;
    case kWindowStft: HandoverToStft(s, r); break;
    case kWindowBtb: HandoverToBtb(s, r); break;
    case kWindowMic: HandoverToMic(s, r); break;
    case kWindowTdw: s.RequestingWindowCode = r.SenderCode; break;
    default: break;
    }
}

} // namespace lvt
