// The task as it is kept: one line, no control characters, no white space at its ends, at most 50
// code points; the same rule wherever a task comes from.
#include "task_text.h"

#include <gtest/gtest.h>

namespace {

TEST(TaskText, IsOneLineWithoutControlsOrSpaceAtItsEnds) {
    const std::pair<const char*, const char*> cases[] = {
        {"資料作成", "資料作成"},
        {"  資料作成　", "資料作成"},  // U+3000 at the end too
        {"", ""},
        {" \t\r\n ", ""},
        {"two\r\nlines", "two lines"},  // CRLF as one space, as the end message has it
        {"two\rlines\n", "two lines"},
        {"a\u2028b\u2029c\u0085d", "a b c d"},
        {"tab\there", "tab here"},
        {"esc\x1b[31mred", "esc [31mred"},
        {"del\x7f c1\xc2\x9b", "del  c1"},
        {"a,b \"c\" =d @e", "a,b \"c\" =d @e"},  // the user's own: nothing else changes
        {"a  b", "a  b"},
    };
    for (const auto& [typed, kept] : cases) EXPECT_EQ(normalize_task(typed), kept) << typed;
}

TEST(TaskText, FitsUpToFiftyCodePointsOfText) {
    EXPECT_TRUE(task_fits(""));
    EXPECT_TRUE(task_fits(std::string(50, 'x')));
    EXPECT_FALSE(task_fits(std::string(51, 'x')));
    // Characters, not bytes: fifty kanji are 150 bytes.
    std::string kanji;
    for (int i = 0; i < 50; ++i) kanji += "作";
    EXPECT_TRUE(task_fits(kanji));
    EXPECT_FALSE(task_fits(kanji + "x"));
    EXPECT_FALSE(task_fits("\xff"));
    EXPECT_FALSE(task_fits("ab\xed\xa0\x80"));  // a surrogate
    EXPECT_EQ(kTaskMostCodePoints, 50u);
}

}  // namespace
