// The catalogue as it is checked before the toolkit reads it: the real English catalogue passes
// whole, any cut of it is refused, and a translation whose directives are not its source's is
// left out while the others stay.
#include "message_catalogue.h"

#include <gtest/gtest.h>

#include "command.h"
#include "test_dir.h"

namespace {

// The English catalogue as the build compiles it.
std::string english_catalogue(const TestDir& dir) {
    const std::string mo = dir.file("en.mo");
    EXPECT_EQ(run("msgfmt -o '" + mo + "' '" EN_PO_PATH "'"), 0);
    return read_file(mo);
}

// A catalogue made from these entries by msgfmt, without its checks, as a catalogue from
// elsewhere may be.
std::string catalogue_of(const TestDir& dir, const std::string& entries) {
    write_file(dir.file("made.po"),
               "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n" + entries);
    EXPECT_EQ(run("msgfmt -o '" + dir.file("made.mo") + "' '" + dir.file("made.po") + "'"), 0);
    return read_file(dir.file("made.mo"));
}

TEST(MessageCatalogue, TheEnglishCataloguePassesWholeAndAgainAsWritten) {
    const TestDir dir;
    const std::string whole = english_catalogue(dir);
    ASSERT_GT(whole.size(), 10000u);
    const auto checked = check_catalogue(whole);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->dropped, 0);
    const auto again = check_catalogue(checked->file);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->file, checked->file);
}

// An interrupted install or copy, a full disk: whatever the cut, the catalogue is refused, never
// read beyond its end.
TEST(MessageCatalogue, ACutCatalogueIsRefusedWhereverItIsCut) {
    const TestDir dir;
    const std::string whole = english_catalogue(dir);
    // Every cut in its head and in its last bytes, where the last string and its end are, and
    // some between.
    for (std::size_t cut = 0; cut < whole.size(); cut += cut < 200 ? 1 : 250) {
        EXPECT_FALSE(check_catalogue(std::string_view(whole).substr(0, cut))) << cut;
    }
    for (std::size_t cut = whole.size() - 300; cut < whole.size(); ++cut) {
        EXPECT_FALSE(check_catalogue(std::string_view(whole).substr(0, cut))) << cut;
    }
    // A table pointing beyond the end, and strings without their end.
    std::string far = whole;
    far[16] = '\xff';  // the translations' table
    EXPECT_FALSE(check_catalogue(far));
    std::string unterminated = whole;
    unterminated.back() = 'x';
    EXPECT_FALSE(check_catalogue(unterminated));
    EXPECT_FALSE(check_catalogue("not a catalogue at all, though long enough for a header"));
}

TEST(MessageCatalogue, ATranslationWhoseDirectivesDifferIsLeftOut) {
    const TestDir dir;
    const std::string made = catalogue_of(
        dir,
        "msgid \"%s分\"\nmsgstr \"%d min\"\n\n"    // another type
        "msgid \"%s（%s分）\"\nmsgstr \"%s\"\n\n"  // one too few
        "msgid \"作業\"\nmsgstr \"Work %s\"\n\n"   // one too many
        "msgid \"%s時間\"\nmsgstr \"%s h\"\n\n"    // as its source
        "msgid \"50%%\"\nmsgstr \"50 %%\"\n\n"     // no directive either side
        "msgid \"%s回\"\nmsgid_plural \"%s回\"\nmsgstr[0] \"%s run\"\nmsgstr[1] \"%s runs\"\n\n"
        "msgid \"%s件\"\nmsgid_plural \"%s件\"\nmsgstr[0] \"one\"\nmsgstr[1] \"%s\"\n\n");
    const auto checked = check_catalogue(made);
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->dropped, 4);
    // What is kept is itself a whole catalogue.
    const auto again = check_catalogue(checked->file);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->dropped, 0);
    EXPECT_NE(checked->file.find("%s h"), std::string::npos);
    EXPECT_NE(checked->file.find("%s runs"), std::string::npos);
    EXPECT_EQ(checked->file.find("%d min"), std::string::npos);
}

TEST(MessageCatalogue, FormatDirectives) {
    using D = std::vector<std::string>;
    const std::pair<const char*, D> cases[] = {
        {"no directive", {}},
        {"%s分", {"%s"}},
        {"%s（%s分）", {"%s", "%s"}},
        {"100%%", {}},
        {"%5.2f and %-10ld", {"%f", "%ld"}},
        {"%2$s then %1$s", {"%2$s", "%1$s"}},
        {"%*d", {"%*d"}},
        {"%", {"%?"}},
        {"50%!", {"%?"}},
        {"50% off", {"%o"}},  // as printf reads it: a space flag and an octal
    };
    for (const auto& [text, directives] : cases)
        EXPECT_EQ(format_directives(text), directives) << text;
}

}  // namespace
