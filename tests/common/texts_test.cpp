/*
 * Tests LookupText, which asks the loader set by SetStringLoader for an id's text when a library
 * is loaded, and otherwise returns the built-in fallback. The recording loader keeps its last
 * call's arguments and can report a length other than the real one. The fixture therefore resets
 * that shared state and installs the loader before each test, and removes it afterwards.
 */
#include "common/texts.h"
#include "text_ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>

namespace lvt {
namespace {

struct LoaderCall {
    uint64_t module = 0;
    uint32_t id = 0;
    int32_t capacity = 0;
};
LoaderCall g_lastCall;
std::u16string g_libraryText;
// INT32_MIN means "report the real count"; any other value in g_reportedLength is returned in its
// place.
constexpr int32_t kRealLength = INT32_MIN;
int32_t g_reportedLength = kRealLength;

int32_t RecordingLoader(uint64_t module, uint32_t id, char16_t* buffer, int32_t capacity) {
    g_lastCall = LoaderCall{module, id, capacity};
    const int32_t n = std::min<int32_t>(static_cast<int32_t>(g_libraryText.size()), capacity - 1);
    std::copy(g_libraryText.begin(), g_libraryText.begin() + n, buffer);
    buffer[n] = u'\0';
    return g_reportedLength != kRealLength ? g_reportedLength : n;
}

class TextLookup : public testing::Test {
  protected:
    void SetUp() override {
        g_lastCall = LoaderCall{};
        g_libraryText.clear();
        g_reportedLength = kRealLength;
        SetStringLoader(RecordingLoader);
    }
    void TearDown() override { SetStringLoader(nullptr); }
};

// The module handle, the id and the default capacity must reach the loader unchanged.
TEST_F(TextLookup, LoadedLibraryIsTheOnlySource) {
    g_libraryText = u"Calculate";
    EXPECT_EQ(LookupText(true, 0x7ff612340000ull, IDS_CALCULATE), u"Calculate");
    EXPECT_EQ(g_lastCall.module, 0x7ff612340000ull);
    EXPECT_EQ(g_lastCall.id, IDS_CALCULATE);
    EXPECT_EQ(g_lastCall.capacity, kTextCapacity);
    // A library without the ID gives an empty text, not the fallback.
    g_libraryText.clear();
    EXPECT_EQ(LookupText(true, 1, IDS_CALCULATE), u"");
}

TEST_F(TextLookup, WithoutLibraryTheBuiltInFallbackIsUsed) {
    g_libraryText = u"never read";
    EXPECT_EQ(LookupText(false, 1, IDS_CALCULATE), u"*Berechnen");
    EXPECT_EQ(g_lastCall.id, 0u);
    EXPECT_EQ(LookupText(false, 1, 1), u"");
}

// The default capacity yields at most 255 characters and kToolTipTextCapacity at most 511, each
// keeping one slot for the terminator; a capacity of 5 also cuts the fallback, to "*Ber".
TEST_F(TextLookup, TextIsCutToTheBuffer) {
    g_libraryText = std::u16string(600, u'a');
    EXPECT_EQ(LookupText(true, 1, 5), std::u16string(255, u'a'));
    EXPECT_EQ(LookupText(true, 1, 5, kToolTipTextCapacity), std::u16string(511, u'a'));
    EXPECT_EQ(LookupText(false, 1, IDS_CALCULATE, 5), u"*Ber");
}

// The reported length is clamped to the range 0 to capacity minus one: 100000 with capacity 8
// gives 7 characters, and a negative length gives an empty text.
TEST_F(TextLookup, ALoaderReportingTooMuchIsClamped) {
    g_libraryText = u"abc";
    g_reportedLength = 100000;
    EXPECT_EQ(LookupText(true, 1, 5, 8).size(), 7u);
    g_reportedLength = 0x7fffffff;
    EXPECT_EQ(LookupText(true, 1, 5).size(), 255u);
    g_reportedLength = -5;
    g_libraryText = u"abc";
    EXPECT_EQ(LookupText(true, 1, 5), u"");
}

// With no loader installed, library lookups are empty and the fallback still works.
TEST(TextLookupWithoutLoader, LibraryTextsAreEmpty) {
    SetStringLoader(nullptr);
    EXPECT_EQ(LookupText(true, 1, IDS_CALCULATE), u"");
    EXPECT_EQ(LookupText(false, 1, IDS_CALCULATE), u"*Berechnen");
}

} // namespace
} // namespace lvt
