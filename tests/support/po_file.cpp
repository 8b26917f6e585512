/*
 * Reads a gettext catalogue line by line into PoEntry values. Each keyword line fills one field
 * and leaves continued pointing at it, so that the bare quoted lines below are appended there. A
 * blank line or the end of the file closes the entry, which is kept only if its msgid is not
 * empty.
 */
#include "po_file.h"

#include <fstream>
#include <stdexcept>

namespace {

// The text of the quoted string on the line, escapes resolved.
std::string unquote(const std::string& line) {
    // The outermost quotes bound the text, so an escaped quote inside survives: "a\"b" gives a"b.
    // A line with fewer than two quotes gives an empty string.
    const std::size_t open = line.find('"');
    const std::size_t close = line.rfind('"');
    if (open == std::string::npos || close <= open) return {};
    std::string text;
    for (std::size_t i = open + 1; i < close; ++i) {
        if (line[i] != '\\' || i + 1 == close) {
            text += line[i];
            continue;
        }
        const char escaped = line[++i];
        text += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped == 'r' ? '\r' : escaped;
    }
    return text;
}

bool starts(const std::string& line, const char* word) { return line.rfind(word, 0) == 0; }

}  // namespace

std::vector<PoEntry> read_po(const std::string& path) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path);
    std::vector<PoEntry> entries;
    // Entries are separated by blank lines.
    PoEntry entry;
    bool has_msgid = false;
    std::string* continued = nullptr;
    const auto finish = [&] {
        // The header can only be told apart here: a long text may also start with msgid "" and get
        // its words from the lines below.
        if (has_msgid && !entry.msgid.empty()) entries.push_back(entry);
        entry = PoEntry();
        has_msgid = false;
        continued = nullptr;
    };
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty()) {
            finish();
        } else if (starts(line, "#,")) {
            if (line.find("fuzzy") != std::string::npos) entry.fuzzy = true;
        } else if (starts(line, "#")) {
            continued = nullptr;  // comments, obsolete entries (#~) included
        } else if (starts(line, "msgctxt")) {
            entry.msgctxt = unquote(line);
            continued = &entry.msgctxt;
        } else if (starts(line, "msgid_plural")) {
            // Tested before msgid, which is a prefix of this keyword and would take the line.
            entry.msgid_plural = unquote(line);
            continued = &entry.msgid_plural;
        } else if (starts(line, "msgid")) {
            has_msgid = true;
            entry.msgid = unquote(line);
            continued = &entry.msgid;
        } else if (starts(line, "msgstr")) {
            entry.msgstr.push_back(unquote(line));
            // Set anew after each push_back, which may move the earlier strings.
            continued = &entry.msgstr.back();
        } else if (starts(line, "\"") && continued != nullptr) {
            *continued += unquote(line);
        }
    }
    finish();
    return entries;
}
