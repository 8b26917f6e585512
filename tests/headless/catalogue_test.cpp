// The catalogues: every text the program shows has its English translation, and the Japanese
// texts are those the program showed before it could speak English. tests/i18n/texts_before.pot
// lists every Japanese text in the sources as they were then (extracted from all their string
// literals); what has been added since, and what is no longer a text of its own, is listed with
// the reason beside those.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "po_file.h"

namespace {

// A text is its source and, where it has one, its context.
std::string key(const PoEntry& entry) { return entry.msgctxt + '\x04' + entry.msgid; }

std::map<std::string, PoEntry> by_key(const std::vector<PoEntry>& entries) {
    std::map<std::string, PoEntry> map;
    for (const PoEntry& entry : entries) map.emplace(key(entry), entry);
    return map;
}

std::set<std::string> msgids(const std::string& path) {
    std::set<std::string> set;
    for (const PoEntry& entry : read_po(path)) set.insert(entry.msgid);
    return set;
}

TEST(Catalogue, EveryTextHasAnEnglishTranslation) {
    const auto texts = read_po(POT_PATH);
    ASSERT_GT(texts.size(), 100u) << "the extraction found almost nothing";
    const auto english = by_key(read_po(EN_PO_PATH));
    for (const PoEntry& text : texts) {
        const auto found = english.find(key(text));
        if (found == english.end()) {
            ADD_FAILURE() << "no English for: " << text.msgid;
            continue;
        }
        const PoEntry& translation = found->second;
        EXPECT_FALSE(translation.fuzzy) << "fuzzy: " << text.msgid;
        EXPECT_EQ(translation.msgid_plural, text.msgid_plural) << text.msgid;
        // Plural texts have English's two forms; the others one.
        EXPECT_EQ(translation.msgstr.size(), text.msgid_plural.empty() ? 1u : 2u) << text.msgid;
        for (const std::string& msgstr : translation.msgstr)
            EXPECT_FALSE(msgstr.empty()) << "empty English for: " << text.msgid;
    }
}

TEST(Catalogue, EnglishHasNoTextTheProgramNoLongerShows) {
    const auto texts = by_key(read_po(POT_PATH));
    for (const PoEntry& translation : read_po(EN_PO_PATH))
        EXPECT_TRUE(texts.count(key(translation))) << "not in the program: " << translation.msgid;
}

TEST(Catalogue, JapaneseTextsAreThoseShownBefore) {
    const auto texts = msgids(POT_PATH);
    const auto before = msgids(I18N_DIR "/texts_before.pot");
    const auto added = msgids(I18N_DIR "/texts_added.po");
    const auto gone = msgids(I18N_DIR "/texts_not_in_catalogue.po");
    for (const std::string& text : texts) {
        EXPECT_TRUE(before.count(text) || added.count(text))
            << "a Japanese text that was not there before, nor is listed as added: " << text;
        EXPECT_FALSE(before.count(text) && added.count(text)) << "listed as added: " << text;
    }
    for (const std::string& text : before) {
        EXPECT_TRUE(texts.count(text) || gone.count(text))
            << "a text shown before is missing from the catalogue: " << text;
        EXPECT_FALSE(texts.count(text) && gone.count(text))
            << "in the catalogue, yet listed as not: " << text;
    }
    for (const std::string& text : added) EXPECT_TRUE(texts.count(text)) << "stale: " << text;
    for (const std::string& text : gone) EXPECT_TRUE(before.count(text)) << "stale: " << text;
}

// The desktop entry and the AppStream metadata carry both languages themselves: where their
// Japanese is a text of the catalogue, their English is the catalogue's.
TEST(Catalogue, DesktopEntryAndMetadataSayWhatTheProgramSays) {
    const auto english = by_key(read_po(EN_PO_PATH));
    std::vector<std::pair<std::string, std::string>> pairs;  // English, Japanese
    {
        std::ifstream entry(SOURCE_DIR "/packaging/org.wbtimer.timer.desktop");
        std::string line;
        std::string name;
        while (std::getline(entry, line)) {
            if (line.rfind("Name=", 0) == 0) name = line.substr(5);
            if (line.rfind("Name[ja]=", 0) == 0) pairs.emplace_back(name, line.substr(9));
        }
    }
    {
        std::ifstream file(SOURCE_DIR "/packaging/org.wbtimer.timer.metainfo.xml");
        const std::string xml((std::istreambuf_iterator<char>(file)), {});
        std::smatch en;
        std::smatch ja;
        ASSERT_TRUE(std::regex_search(xml, en, std::regex("<name>([^<]*)</name>")));
        ASSERT_TRUE(std::regex_search(xml, ja, std::regex("<name xml:lang=\"ja\">([^<]*)</name>")));
        pairs.emplace_back(en[1], ja[1]);
    }
    int compared = 0;
    for (const auto& [en, ja] : pairs) {
        const auto found = english.find(key(PoEntry{"", ja, "", {}, false}));
        if (found == english.end()) continue;
        ++compared;
        EXPECT_EQ(found->second.msgstr.at(0), en) << ja;
    }
    // The program's name and the panel's actions at least.
    EXPECT_GE(compared, 5);
}

}  // namespace
