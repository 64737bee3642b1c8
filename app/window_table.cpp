#include "app/window_table.h"

#include "app/messages.h"

namespace lvt {
namespace {

const FunctionWindowInfo kWindows[] = {
    {120, UM_OPEN_SDR, 690, 1, 2386, u"SDR", 66910},
    {121, UM_OPEN_RS232, 700, 3, 2387, u"RS232", 66912},
    {122, UM_OPEN_KSM, 710, 2, 2388, u"KSM", 66911},
    {123, UM_OPEN_TA, 720, 10, 2389, u"TA", 66914},
    {126, UM_OPEN_FLA, 830, 9, 2391, u"FLA", 66919},
    {127, UM_OPEN_STFT, 820, 8, 2392, u"STFT", 66918},
    {128, UM_OPEN_SLN, 780, 11, 2393, u"SLN", 66913},
    {129, UM_OPEN_BTB, 790, 7, 2400, u"BTB", 66915},
    {130, UM_OPEN_AMDWS, 800, 6, 2401, u"AMDWS", 66916},
    {131, UM_OPEN_PSH, 810, 4, 2402, u"PSH", 66917},
    {133, UM_OPEN_MIC, 850, 5, 2404, u"MIC", 66920},
    {134, UM_OPEN_TDW, 433, 13, 4865, u"TDW", 66977},
    {140, UM_OPEN_GAL, 860, 16, 4914, u"GAL", 67030},
};

} // namespace

const FunctionWindowInfo* WindowTableBegin() {
    return kWindows;
}
const FunctionWindowInfo* WindowTableEnd() {
    return kWindows + sizeof kWindows / sizeof kWindows[0];
}

const FunctionWindowInfo* FindWindowByCode(uint32_t code) {
    for (const FunctionWindowInfo& w : kWindows) {
        if (w.code == code) {
            return &w;
        }
    }
    return nullptr;
}

const FunctionWindowInfo* FindWindowByOpenMessage(uint32_t message) {
    for (const FunctionWindowInfo& w : kWindows) {
        if (w.openMessage == message) {
            return &w;
        }
    }
    return nullptr;
}

uint32_t NormaliseStartPage(uint32_t startupPage) {
    return (startupPage == 0 || startupPage == 9999999) ? 120 : startupPage;
}

} // namespace lvt
