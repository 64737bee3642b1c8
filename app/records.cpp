// Brings every shared record into one translation unit of both builds, so the
// layout checks in the headers run for g++ and for mingw-w64 alike, and ties
// the records to the block sizes the main window allocates.
#include "app/app_state.h"
#include "app/used_window_data.h"
#include "design/dowel_pin_data.h"
#include "nc/nc_text_buffer.h"
#include "plugin/mic_calc_list.h"
#include "settings/lvt_options.h"
#include "tools/tool_record.h"

#include <type_traits>

namespace lvt {

static_assert(sizeof(LVT_Options) == kOptionsStoredSize, "stored settings record");
static_assert(sizeof(LVT_Options) + 100 == kOptionsBlockSize, "settings block tail");
static_assert(sizeof(NcTextBuffer) == kNcTextBufferSize, "NC text block");
static_assert(sizeof(MicCalcList) == kMicCalcListSize, "calculations list");
static_assert(sizeof(UsedWindowData) == kUsedWindowDataSize, "window data block");
static_assert(sizeof(PinLengthTable) == kDowelPinDataSize, "dowel-pin block");

// The blocks are zero-filled raw memory and copied byte for byte (options
// file, plug-in), so the records must be plain bytes with no hidden members.
template <typename T>
constexpr bool kIsPlainRecord =
    std::is_trivially_copyable<T>::value&& std::is_standard_layout<T>::value;

static_assert(kIsPlainRecord<AppState>, "AppState");
static_assert(kIsPlainRecord<WindowSwitchRequest>, "WindowSwitchRequest");
static_assert(kIsPlainRecord<LVT_Options>, "LVT_Options");
static_assert(kIsPlainRecord<NcTextBuffer>, "NcTextBuffer");
static_assert(kIsPlainRecord<MicCalcList>, "MicCalcList");
static_assert(kIsPlainRecord<UsedWindowData>, "UsedWindowData");
static_assert(kIsPlainRecord<PinLengthTable>, "PinLengthTable");

} // namespace lvt
