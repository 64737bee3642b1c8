#pragma once
// Tool records of a machine's tool database. They live inside MachineProfile
// and are stored byte for byte in the options file, so the layout is fixed.
#include <cstddef>
#include <cstdint>

namespace lvt {

constexpr int kToolRecordsPerMachine = 500;

// One tool. Record k holds tool number k + 1. Texts are zero-terminated UTF-16;
// lengths in mm, cutting speed in m/min, feeds in mm or mm/min, speed in rpm.
struct ToolRecord {
    char16_t NcData[128]; // text of the tool call, tool word to end of line
    char16_t Description[128];
    char16_t Maker[64];
    char16_t ArticleNumber[32];
    char16_t Category[64]; // tool type chosen from menu 452
    uint8_t reserved0832[32];
    char16_t ChangeDate[16];  // DD.MM.YYYY
    char16_t CurrentDate[16]; // DD.MM.YYYY; non-empty = tool slot occupied
    char16_t ImagePath[256];
    uint32_t ImageRotation; // quarter turns clockwise, 0..3
    float Length;
    float Radius; // the dialog shows twice this as diameter
    float LengthTolerance;
    float RadiusTolerance;
    uint16_t TeethCount;
    uint8_t reserved1462[2];
    float CuttingSpeed;
    float FeedPerRevolution;
    float AxialFeedPerRevolution;
    float FeedPerTooth;
    float AxialFeed;
    float Feed;
    float SpindleSpeed;
    float AngleRadius;
    uint8_t reserved1496[84];
};

static_assert(sizeof(ToolRecord) == 1580, "ToolRecord size");
static_assert(alignof(ToolRecord) == 4, "ToolRecord packs at 1,580-byte steps");
static_assert(offsetof(ToolRecord, NcData) == 0, "NcData");
static_assert(offsetof(ToolRecord, Description) == 256, "Description");
static_assert(offsetof(ToolRecord, Maker) == 512, "Maker");
static_assert(offsetof(ToolRecord, ArticleNumber) == 640, "ArticleNumber");
static_assert(offsetof(ToolRecord, Category) == 704, "Category");
static_assert(offsetof(ToolRecord, reserved0832) == 832, "reserved0832");
static_assert(offsetof(ToolRecord, ChangeDate) == 864, "ChangeDate");
static_assert(offsetof(ToolRecord, CurrentDate) == 896, "CurrentDate");
static_assert(offsetof(ToolRecord, ImagePath) == 928, "ImagePath");
static_assert(offsetof(ToolRecord, ImageRotation) == 1440, "ImageRotation");
static_assert(offsetof(ToolRecord, Length) == 1444, "Length");
static_assert(offsetof(ToolRecord, Radius) == 1448, "Radius");
static_assert(offsetof(ToolRecord, LengthTolerance) == 1452, "LengthTolerance");
static_assert(offsetof(ToolRecord, RadiusTolerance) == 1456, "RadiusTolerance");
static_assert(offsetof(ToolRecord, TeethCount) == 1460, "TeethCount");
static_assert(offsetof(ToolRecord, reserved1462) == 1462, "reserved1462");
static_assert(offsetof(ToolRecord, CuttingSpeed) == 1464, "CuttingSpeed");
static_assert(offsetof(ToolRecord, FeedPerRevolution) == 1468, "FeedPerRevolution");
static_assert(offsetof(ToolRecord, AxialFeedPerRevolution) == 1472, "AxialFeedPerRevolution");
static_assert(offsetof(ToolRecord, FeedPerTooth) == 1476, "FeedPerTooth");
static_assert(offsetof(ToolRecord, AxialFeed) == 1480, "AxialFeed");
static_assert(offsetof(ToolRecord, Feed) == 1484, "Feed");
static_assert(offsetof(ToolRecord, SpindleSpeed) == 1488, "SpindleSpeed");
static_assert(offsetof(ToolRecord, AngleRadius) == 1492, "AngleRadius");
static_assert(offsetof(ToolRecord, reserved1496) == 1496, "reserved1496");

// The 500 tools of one machine profile.
struct ToolDatabase {
    ToolRecord Records[kToolRecordsPerMachine];
};

static_assert(sizeof(ToolDatabase) == 790000, "ToolDatabase size");

} // namespace lvt
