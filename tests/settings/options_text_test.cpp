/*
 * Tests the text form of the LVT_Options record. FormatOptionsText writes a record as "name =
 * value" lines under [General], [Machine n] and [Raw] sections, and ParseOptionsText reads such
 * text back into a record in place, reporting failures through an OptionsTextError with a line
 * number and message. A formatted record must parse back to identical bytes, named lines must land
 * in the matching members, and each malformed line must be refused with its own number. The
 * DefaultOptions fixture parses the shipped default options file and checks that the settings it
 * yields follow the conventions readers rely on.
 */
#include "settings/options_text.h"

#include "settings/lvt_options.h"
#include "settings/options_file_format.h"
#include "tests/file_bytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace lvt {

namespace {

// The record reaches at least offset 9673550 (reserved9673550), so it lives on the heap; the
// parentheses value-initialize it, which zeroes it when LVT_Options has no user-provided
// constructor, and the "zero" round trip starts from such a fresh record.
std::unique_ptr<LVT_Options> NewOptions() {
    return std::unique_ptr<LVT_Options>(new LVT_Options());
}

// Byte view of the whole record, used to fill it with random bytes and to check [Raw] writes at
// record offsets.
uint8_t* Bytes(LVT_Options& o) {
    return reinterpret_cast<uint8_t*>(&o);
}

// Copies the text and its terminating zero, so the caller must keep text.size() + 1 within the
// field's length.
void SetText(char16_t* field, const std::u16string& text) {
    std::memcpy(field, text.c_str(), (text.size() + 1) * sizeof(char16_t));
}

// Compares every byte, including reserved areas and anything after a text's terminator, so the
// text form must carry all of them. An ASSERT failure here returns only from this helper; `what`
// names the record in the failure message.
void ExpectRoundTrip(const LVT_Options& original, const char* what) {
    const std::string text = FormatOptionsText(original);
    auto back = NewOptions();
    OptionsTextError error;
    ASSERT_TRUE(ParseOptionsText(text, *back, &error))
        << what << ": line " << error.line << ": " << error.message;
    EXPECT_EQ(std::memcmp(back.get(), &original, sizeof original), 0) << what;
}

} // namespace

// Whatever the record holds, its text form reads back to the same bytes.
TEST(OptionsText, TextFormReadsBackToTheSameRecord) {
    auto typical = NewOptions();
    // Gives reserved0000 the bytes 0 to 15.
    for (uint8_t i = 0; i < 16; ++i) {
        typical->reserved0000[i] = i;
    }
    MachineProfile& m = typical->Machines[9];
    // Quotes, a backslash, a newline, a tab, non-ASCII letters and a character outside the 16-bit
    // range (stored as a surrogate pair) all have to survive writing and reading.
    SetText(m.MachineName, u"Dreh \"Mitte\" \\ Halle 2\n\t\u00e4\u00f6\u00fc\u00df \U0001F527");
    // A lone high surrogate cannot be written as UTF-8, and 0x7F is a control character, so the
    // writer needs some other form for both.
    SetText(m.KsmTanks[4].ProductName, std::u16string(1, char16_t(0xD800)) + u"x\u007f");
    m.SpindleSpeeds[0] = 12.5f;
    m.SpindleSpeeds[2] = 0.1f;      // a zero inside a list
    m.SpindleSpeeds[249] = 3.4e38f; // the last element
    m.ViceJawHeight = -0.0f;
    m.DwellRevolutions = std::nanf("0x12345"); // a payload the text cannot name
    m.HoleCircles[359] = 65535;
    m.ToolDatabase.Records[499].Length = 123.456f;
    SetText(m.ToolDatabase.Records[0].NcData, u"T1 M6");
    m.NcColours[1] = {255, 0, 0};
    // Fills the last slot with a non-zero, so the field has no terminating zero anywhere.
    m.ParallelBlocks[0].Text[255] = u'x'; // no terminator in the field
    m.MachineName[200] = u'y';            // bytes after the terminator
    typical->reserved9660169[100] = 0xAB;
    typical->PageModified[3] = 1;
    typical->reserved9673550[1] = 0xFF;
    ExpectRoundTrip(*typical, "typical");

    auto random = NewOptions();
    // A fixed seed makes a failing random record the same on every run.
    std::mt19937 rng(20261213);
    uint8_t* b = Bytes(*random);
    // Every byte gets a random value, so floats, counts and texts all hold arbitrary bit patterns.
    for (size_t i = 0; i < sizeof(LVT_Options); ++i) {
        b[i] = static_cast<uint8_t>(rng());
    }
    ExpectRoundTrip(*random, "random");

    auto zero = NewOptions();
    ExpectRoundTrip(*zero, "zero"); // prefix zero: written as raw bytes
}

TEST(OptionsText, NamedFieldsLandAtTheirOffsets) {
    const std::string text = "[General]\n"
                             "CalculationLevel = 2\n"
                             "PageModified = 1; 0; 1\n"
                             "[Machine 3]\r\n"
                             "MachineName = \"Fr\\u00E4se\"\n"
                             "ReceivePort.XOnChar = 0x11\n"
                             "NcColours[2] = 1; 2; 3\n"
                             "NcColourKeywordLists[3] = \"( )\"\n"
                             "Tools[7].TeethCount = 4\n"
                             "[Raw]\n"
                             "16 = AA BB\n";
    auto o = NewOptions();
    OptionsTextError error;
    ASSERT_TRUE(ParseOptionsText(text, *o, &error)) << error.line << ": " << error.message;
    EXPECT_EQ(o->CalculationLevel, 2);
    EXPECT_EQ(o->PageModified[0], 1);
    EXPECT_EQ(o->PageModified[2], 1);
    // The test expects reserved0000[15] to read 15 after parsing, although no line in the text
    // names it.
    EXPECT_EQ(o->reserved0000[15], 15);
    const MachineProfile& m = o->Machines[3];
    EXPECT_EQ(std::u16string(m.MachineName), u"Fr\u00e4se");
    EXPECT_EQ(m.ReceivePort.XOnChar, 0x11);
    EXPECT_EQ(m.NcColours[2].Blue, 3);
    EXPECT_EQ(std::u16string(m.NcColourKeywordLists[3]), u"( )");
    EXPECT_EQ(m.ToolDatabase.Records[7].TeethCount, 4);
    // [Raw] keys are byte offsets from the record's start, so "16 = AA BB" writes offsets 16 and
    // 17.
    EXPECT_EQ(Bytes(*o)[16], 0xAA); // raw bytes at record offsets
    EXPECT_EQ(Bytes(*o)[17], 0xBB);
}

// Each case gives the text, the line the error must name and a piece of the message, which may sit
// anywhere inside the full message.
TEST(OptionsText, BadLinesAreRefusedWithTheirNumber) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    };
    const Case cases[] = {
        {"LengthUnit = 1", 1, "a value before the first section"},
        {"[General]\nLenghtUnit = 1", 2, "unknown field 'LenghtUnit'"},
        {"[General]\nLengthUnit = 256", 2, "'256' is larger than 255"},
        {"[General]\nLengthUnit = -1", 2, "'-1' is not a whole number of 0 or more"},
        {"[General]\nSafetyValue = 1,5", 2, "'1,5' is not a number"},
        {"[General]\nLengthUnit", 2, "expected 'name = value'"},
        {"[Machine 10]", 1, "unknown section [Machine 10]"},
        {"[Machine 0]\nMachineName = Fraese", 2, "a text must stand in double quotes"},
        {"[Machine 0]\nMachineName = \"a\"b\"", 2, "a double quote inside a text"},
        {"[Machine 0]\nMachineName = \"\\q\"", 2, "unknown escape \\q"},
        {"[Machine 0]\nMachineName = \"\\u0000\"", 2, "a text cannot hold the character 0"},
        {"[Machine 0]\nMachineName = \"\xC3\"", 2, "the text is not valid UTF-8"},
        {"[Machine 0]\nNcToolLengthFormat = \"T00\"\nParallelBlocks[250].Height = 1", 3,
         "index out of range"},
        {"[Machine 0]\nParallelBlocks.Height = 1", 2, "'ParallelBlocks' needs an index"},
        {"[Machine 0]\nParallelBlocks[1] = 1", 2, "needs a part name"},
        {"[Machine 0]\nViceJawHeight[1] = 1", 2, "'ViceJawHeight' has no parts"},
        {"[Machine 0]\nNcColours[0] = 1; 2; 3; 4", 2, "more than 3 values"},
        {"[Machine 0]\nSpindleSpeeds = 40;; 63", 2, "a value is missing"},
        {"[Raw]\n9673551 = 01 02", 2, "raw bytes outside the record"},
        {"[Raw]\n10 = 1 2", 2, "raw bytes are two hexadecimal digits each"},
    };
    // Each case parses into a new record, so bytes written by an earlier case cannot affect a
    // later one.
    for (const Case& c : cases) {
        auto o = NewOptions();
        OptionsTextError error;
        EXPECT_FALSE(ParseOptionsText(c.text, *o, &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        // The check is a substring search, so the parser may add context around the expected
        // words.
        EXPECT_NE(error.message.find(c.message), std::string::npos)
            << c.text << " gave: " << error.message;
    }
    // A text of exactly 255 characters fits a 256-character field; 256 do not.
    auto o = NewOptions();
    OptionsTextError error;
    // 255 characters plus the terminating zero fill a 256-slot field exactly; one more character
    // must fail with "longer than 255".
    EXPECT_TRUE(ParseOptionsText("[Machine 0]\nMachineName = \"" + std::string(255, 'a') + "\"", *o,
                                 &error));
    EXPECT_FALSE(ParseOptionsText("[Machine 0]\nMachineName = \"" + std::string(256, 'a') + "\"",
                                  *o, &error));
    EXPECT_NE(error.message.find("longer than 255"), std::string::npos);
}

// The settings a fresh installation starts with.
class DefaultOptions : public ::testing::Test {
  protected:
    // The defaults are read from the source tree; an ASSERT failure in SetUp stops the test before
    // its body runs.
    void SetUp() override {
        options_ = NewOptions();
        OptionsTextError error;
        ASSERT_TRUE(ParseOptionsText(ReadText(LVT_SOURCE_DIR "/settings/default_options.txt"),
                                     *options_, &error))
            << "line " << error.line << ": " << error.message;
    }
    std::unique_ptr<LVT_Options> options_;
};

TEST_F(DefaultOptions, GeneralSettings) {
    const LVT_Options& o = *options_;
    EXPECT_EQ(o.LengthUnit, 0); // millimetres
    EXPECT_EQ(o.VolumeUnit, 0); // litres
    EXPECT_EQ(o.CurrentMachine, 0);
    EXPECT_EQ(o.CalculationLevel, 1); // the standard calculations library
    EXPECT_EQ(o.OpenReportsAutomatically, 0);
    EXPECT_EQ(o.SaveRequired, 0);
    EXPECT_EQ(o.RestartRequired, 0);
    EXPECT_GE(o.SafetyValue, 0.0f);
}

// The lists follow the conventions every reader relies on: ascending,
// distinct, packed from the first entry (parallel blocks from entry 1).
TEST_F(DefaultOptions, MachineZeroIsAUsableMillingMachine) {
    // Speeds count up to the first zero entry, never past kSpindleSpeedCount.
    const MachineProfile& m = options_->Machines[0];
    EXPECT_NE(m.MachineName[0], 0);
    int speeds = 0;
    while (speeds < kSpindleSpeedCount && m.SpindleSpeeds[speeds] != 0) {
        ++speeds;
    }
    EXPECT_GE(speeds, 10);
    for (int i = 1; i < speeds; ++i) {
        EXPECT_GT(m.SpindleSpeeds[i], m.SpindleSpeeds[i - 1]);
    }
    // Every entry after the first zero must also be zero, so the list is packed from the front.
    for (int i = speeds; i < kSpindleSpeedCount; ++i) {
        EXPECT_EQ(m.SpindleSpeeds[i], 0);
    }
    EXPECT_EQ(m.CrankTurnsPerHeadTurn, 40);
    const uint16_t standardPlates[] = {15, 16, 17, 18, 19, 20, 21, 23, 27,
                                       29, 31, 33, 37, 39, 41, 43, 47, 49};
    // The first 18 hole circles must equal standardPlates in order, and all later ones must be
    // zero.
    for (size_t i = 0; i < kHoleCircleCount; ++i) {
        EXPECT_EQ(m.HoleCircles[i], i < 18 ? standardPlates[i] : 0);
    }
    // Entry 0 stays empty, and the block count starts at 1 because the list begins at entry 1.
    EXPECT_EQ(m.ParallelBlocks[0].Height, 0);
    EXPECT_EQ(m.ParallelBlocks[0].Height2, 0);
    int blocks = 1;
    while (m.ParallelBlocks[blocks].Height != 0) {
        EXPECT_LT(m.ParallelBlocks[blocks].Height2, m.ParallelBlocks[blocks].Height);
        if (blocks > 1) {
            // Heights rise from entry 2 on, so entry blocks - 1 is the tallest block, which the
            // vice jaw must exceed.
            EXPECT_GT(m.ParallelBlocks[blocks].Height, m.ParallelBlocks[blocks - 1].Height);
        }
        ++blocks;
    }
    EXPECT_GE(blocks, 6);
    EXPECT_GT(m.ViceJawHeight, m.ParallelBlocks[blocks - 1].Height);
    EXPECT_NE(m.KsmTanks[0].TankName[0], 0);
    EXPECT_EQ(m.KsmTanks[1].TankName[0], 0);
    EXPECT_GT(m.KsmTanks[0].MaxFill, 0);
    EXPECT_EQ(m.EditorMode, 1);
    EXPECT_NE(m.NcLineNumberFormat[0], 0);
    EXPECT_NE(m.NcToolLengthFormat[0], 0);
}

TEST_F(DefaultOptions, SerialSettingsAreValuesTheOptionsPageOffers) {
    const uint32_t rates[] = {110,   300,   600,   1200,  2400,   4800,   9600,  14400,
                              19200, 38400, 56000, 57600, 115200, 128000, 256000};
    // Both ports of machine 0 must hold values from the ranges and the rate list given here.
    for (const SerialPortSettings* p :
         {&options_->Machines[0].ReceivePort, &options_->Machines[0].SendPort}) {
        EXPECT_GE(p->Port, 1);
        EXPECT_LE(p->Port, 10);
        EXPECT_NE(std::find(std::begin(rates), std::end(rates), p->BaudRate), std::end(rates));
        EXPECT_GE(p->DataBits, 4u);
        EXPECT_LE(p->DataBits, 8u);
        // StopBits is a float, so 1.5 can be compared exactly with these three literals.
        EXPECT_TRUE(p->StopBits == 1.0f || p->StopBits == 1.5f || p->StopBits == 2.0f);
        EXPECT_LE(p->Parity, 4u);
        EXPECT_LE(p->FlowControl, 3);
    }
}

// The keyword table is what the Options dialog would derive from the four
// lists: words of lists 1-3 in their list's colour, list 4 as pairs.
TEST_F(DefaultOptions, KeywordTableMatchesTheLists) {
    const MachineProfile& m = options_->Machines[0];
    std::vector<std::u16string> words;
    std::vector<uint32_t> colours;
    uint32_t list4Start = 0;
    // When list 3 (the fourth list) begins, list4Start takes the number of words gathered so far,
    // which is its first keyword's index.
    for (int list = 0; list < 4; ++list) {
        if (list == 3) {
            list4Start = static_cast<uint32_t>(words.size());
        }
        std::u16string text(m.NcColourKeywordLists[list]);
        size_t start = 0;
        // Words are split on single spaces; two spaces in a row give an empty piece, which is
        // skipped.
        while (start < text.size()) {
            size_t end = text.find(u' ', start);
            if (end == std::u16string::npos) {
                end = text.size();
            }
            if (end > start) {
                words.push_back(text.substr(start, end - start));
                const NcColour& c = m.NcColours[list];
                // The colour is packed red into the low byte, then green, then blue: red 255,
                // green 0, blue 0 gives 0xFF.
                colours.push_back(c.Red | c.Green << 8 | c.Blue << 16);
            }
            start = end + 1;
        }
    }
    ASSERT_FALSE(words.empty());
    // NcKeywordLast and NcKeywordLast2 both hold the index of the last word, not the word count.
    EXPECT_EQ(m.NcKeywordLast, words.size() - 1);
    EXPECT_EQ(m.NcKeywordLast2, words.size() - 1);
    EXPECT_EQ(m.NcKeywordList4Start, list4Start);
    EXPECT_EQ((words.size() - list4Start) % 2, 0u); // list 4 holds pairs
    for (size_t i = 0; i < kNcKeywordCount; ++i) {
        const NcKeywordEntry& e = m.NcKeywords[i];
        // Entries past the last word must start with a zero character.
        if (i >= words.size()) {
            EXPECT_EQ(e.Keyword[0], 0);
            continue;
        }
        EXPECT_EQ(std::u16string(e.Keyword), words[i]) << i;
        EXPECT_EQ(e.Colour, colours[i]) << i;
        // Used is 1 exactly for the entries from list 4.
        EXPECT_EQ(e.Used, i >= list4Start ? 1 : 0) << i;
    }
}

} // namespace lvt
