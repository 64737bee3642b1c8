/*
 * Checks the built-in text table: its entries run by strictly increasing id, which also rules out
 * duplicates. A known id yields its fallback text, and an unknown id yields an empty text and no
 * entry.
 */
#include "common/text_table.h"
#include "text_ids.h"

#include <gtest/gtest.h>

#include <string>

namespace lvt {

TEST(TextTable, IsSortedWithoutDuplicates) {
    for (const TextTableEntry* e = TextTableBegin(); e + 1 < TextTableEnd(); ++e) {
        EXPECT_LT(e->id, (e + 1)->id);
    }
}

TEST(TextTable, FallbackOfKnownAndUnknownIds) {
    EXPECT_EQ(std::u16string(FallbackText(IDS_EXIT_QUESTION)), u"*Lurventiko Tools beenden?");
    EXPECT_EQ(std::u16string(FallbackText(IDS_MENU_SELECT_MACHINE)), u"*Maschine w\u00e4hlen...");
    EXPECT_EQ(std::u16string(FallbackText(1)), u"");
    EXPECT_EQ(FindTextEntry(1), nullptr);
}

} // namespace lvt
