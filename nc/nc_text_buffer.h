#pragma once
// The NC text block: the NC program as bytes and as UTF-16, the report text
// buffer of the function windows, and the colouring state of the editor.
// Allocated once at start-up and worked on in place; gaps stay zero. Every
// window's report code addresses ReportText and its narrow copy in this block.
#include <cstddef>
#include <cstdint>

namespace lvt {

constexpr uint32_t kNcTextCapacity = 10240000; // bytes of text, UTF-16 units of wide text
constexpr uint32_t kReportTextChars = 3584;
constexpr uint32_t kNcColourRunCapacity = 500000;
constexpr uint32_t kNcChangedLineCapacity = 500000;

// One coloured character range of the editor text.
struct NcColourRun {
    uint32_t Start;
    uint32_t End;
    uint32_t Colour; // 0x00BBGGRR
};

static_assert(sizeof(NcColourRun) == 12, "NcColourRun size");

// The block is 4 modulo 8 bytes long while holding 8-byte slots, so natural
// alignment would round it up by 4; packing at 4 keeps the allocated size. The
// 8-byte slots still sit at 8-byte aligned offsets.
#pragma pack(push, 4)
struct NcTextBuffer {
    char Text[kNcTextCapacity]; // zero-terminated
    uint32_t ByteCount;         // bytes in Text, set after every reception
    char16_t WideText[kNcTextCapacity];
    uint8_t reserved30720004[46964112];
    char ReportTextNarrow[kReportTextChars]; // ANSI copy of ReportText for writing
    char16_t ReportText[kReportTextChars];
    char16_t FilePath[256]; // file the text was loaded from
    uint32_t LineCount;     // CR LF pairs in WideText
    uint32_t WideLength;    // UTF-16 units in WideText
    uint8_t reserved77695388[4];
    uint64_t Editor; // editor control window handle
    char16_t* WideTextPointer;
    NcColourRun ColourRuns[kNcColourRunCapacity];
    uint32_t RunCount;
    uint32_t ChangedLines[kNcChangedLineCapacity]; // 1 = edited since the last colouring
    uint32_t DirtyStart;
    uint32_t DirtyEnd;
    uint8_t reserved85695420[120];
};
#pragma pack(pop)

static_assert(sizeof(void*) == 8, "pointer slots are 8 bytes");
static_assert(sizeof(NcTextBuffer) == 85695540, "NcTextBuffer size");
static_assert(offsetof(NcTextBuffer, Text) == 0, "Text");
static_assert(offsetof(NcTextBuffer, ByteCount) == 10240000, "ByteCount");
static_assert(offsetof(NcTextBuffer, WideText) == 10240004, "WideText");
static_assert(offsetof(NcTextBuffer, reserved30720004) == 30720004, "reserved30720004");
static_assert(offsetof(NcTextBuffer, ReportTextNarrow) == 77684116, "ReportTextNarrow");
static_assert(offsetof(NcTextBuffer, ReportText) == 77687700, "ReportText");
static_assert(offsetof(NcTextBuffer, ReportTextNarrow) + kReportTextChars ==
                  offsetof(NcTextBuffer, ReportText),
              "the narrow copy lies directly before ReportText");
static_assert(offsetof(NcTextBuffer, FilePath) == 77694868, "FilePath");
static_assert(offsetof(NcTextBuffer, LineCount) == 77695380, "LineCount");
static_assert(offsetof(NcTextBuffer, WideLength) == 77695384, "WideLength");
static_assert(offsetof(NcTextBuffer, reserved77695388) == 77695388, "reserved77695388");
static_assert(offsetof(NcTextBuffer, Editor) == 77695392, "Editor");
static_assert(offsetof(NcTextBuffer, WideTextPointer) == 77695400, "WideTextPointer");
static_assert(offsetof(NcTextBuffer, ColourRuns) == 77695408, "ColourRuns");
static_assert(offsetof(NcTextBuffer, RunCount) == 83695408, "RunCount");
static_assert(offsetof(NcTextBuffer, ChangedLines) == 83695412, "ChangedLines");
static_assert(offsetof(NcTextBuffer, DirtyStart) == 85695412, "DirtyStart");
static_assert(offsetof(NcTextBuffer, DirtyEnd) == 85695416, "DirtyEnd");
static_assert(offsetof(NcTextBuffer, reserved85695420) == 85695420, "reserved85695420");

} // namespace lvt
