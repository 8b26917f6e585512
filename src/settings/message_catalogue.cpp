/*
 * Takes a catalogue apart and builds a new one from the entries that hold up. check_catalogue
 * verifies the header and the extent of both tables, then reads each pair through Reader, which
 * applies the bounds and the byte order. One unreadable string rejects the entire file, while
 * differing directives drop just their pair. The pairs kept are views into the caller's bytes
 * until catalogue_of copies them, so those bytes must stay in place during the call.
 */
#include "message_catalogue.h"

#include <cstdint>
#include <cstring>

namespace {

constexpr std::uint32_t kMagic = 0x950412de;
constexpr std::uint32_t kSwappedMagic = 0xde120495;
constexpr std::size_t kHeaderSize = 28;

std::uint32_t swapped(std::uint32_t v) {
    return (v >> 24) | ((v >> 8) & 0xff00) | ((v << 8) & 0xff0000) | (v << 24);
}

class Reader {
public:
    Reader(std::string_view file, bool swap) : file_(file), swap_(swap) {}

    // The 32-bit word at offset, when it lies within the file.
    std::optional<std::uint32_t> word(std::uint64_t offset) const {
        if (offset + 4 > file_.size()) return std::nullopt;
        std::uint32_t v = 0;
        std::memcpy(&v, file_.data() + offset, 4);
        return swap_ ? swapped(v) : v;
    }

    // The string of table entry i: its length and offset must lie within the file, and a NUL
    // must end it there.
    std::optional<std::string_view> string(std::uint64_t table, std::uint32_t i) const {
        const auto length = word(table + 8ULL * i);
        const auto offset = word(table + 8ULL * i + 4);
        if (!length || !offset) return std::nullopt;
        const std::uint64_t end = std::uint64_t{*offset} + *length;
        // The terminator itself must lie within the file, so an end equal to the size fails too:
        // offset 60 and length 5 need at least 66 bytes.
        if (end >= file_.size() || file_[end] != '\0') return std::nullopt;
        return file_.substr(*offset, *length);
    }

private:
    std::string_view file_;
    bool swap_;
};

// A source is "context\x04text" or "text", with "\0plural" after it; a translation holds one
// form, or one per plural form separated by "\0".
std::vector<std::string_view> parts(std::string_view text) {
    // Holds at least one part on return, even for an empty text; directives_match relies on that
    // when it takes size() - 1.
    std::vector<std::string_view> found;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find('\0', at);
        found.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos) return found;
        at = end + 1;
    }
}

// The context is cut off first, so a '%' in it counts for nothing. With the source "%d file\0%d
// files", form 0 is held against the singular and later forms against the plural; a source without
// a plural serves for every form. One differing form rejects the entry.
bool directives_match(std::string_view source, std::string_view translation) {
    if (const std::size_t context = source.find('\x04'); context != std::string_view::npos)
        source.remove_prefix(context + 1);
    const auto sources = parts(source);
    const auto forms = parts(translation);
    for (std::size_t i = 0; i < forms.size(); ++i) {
        // The first form translates the singular, the others the plural.
        const std::string_view original = sources[std::min(i, sources.size() - 1)];
        if (format_directives(forms[i]) != format_directives(original)) return false;
    }
    return true;
}

// Least significant byte first, whatever the host's order: kMagic goes out as de 12 04 95.
void put_word(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xff);
}

std::string catalogue_of(const std::vector<std::pair<std::string_view, std::string_view>>& kept) {
    const auto n = static_cast<std::uint32_t>(kept.size());
    const std::uint32_t originals = kHeaderSize;
    const std::uint32_t translations = originals + 8 * n;
    // With n = 2 the sources' table is at 28, the translations' at 44 and the first string at 60.
    std::uint32_t next = translations + 8 * n;
    std::string head;
    put_word(head, kMagic);
    put_word(head, 0);  // revision
    put_word(head, n);
    put_word(head, originals);
    put_word(head, translations);
    put_word(head, 0);  // no hash table: readers search the sorted sources
    put_word(head, next);
    std::string tables;
    std::string strings;
    // Sources first, then translations, so the tables lie back to back as the header says. Pairs
    // keep the order they came in: leaving some out keeps sorted sources sorted.
    for (const int side : {0, 1}) {
        for (const auto& [source, translation] : kept) {
            const std::string_view text = side == 0 ? source : translation;
            put_word(tables, static_cast<std::uint32_t>(text.size()));
            put_word(tables, next + static_cast<std::uint32_t>(strings.size()));
            strings.append(text);
            strings += '\0';
        }
    }
    return head + tables + strings;
}

}  // namespace

std::vector<std::string> format_directives(std::string_view text) {
    static constexpr std::string_view kFlags = "#0- +'I";
    static constexpr std::string_view kLengths = "hlLqjzt";
    static constexpr std::string_view kConversions = "diouxXeEfFgGaAcspnmC";
    std::vector<std::string> found;
    for (std::size_t at = text.find('%'); at != std::string_view::npos; at = text.find('%', at)) {
        std::size_t i = at + 1;
        if (i < text.size() && text[i] == '%') {
            at = i + 1;
            continue;
        }
        std::string directive = "%";
        // An argument's position, "1$", is part of what it reads.
        std::size_t digits = i;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
        // Digits are a position only before a '$': in "%10d" i stays put, and the width loop below
        // skips them.
        if (digits > i && digits < text.size() && text[digits] == '$') {
            directive.append(text.substr(i, digits + 1 - i));
            i = digits + 1;
        }
        while (i < text.size() && kFlags.find(text[i]) != std::string_view::npos) ++i;
        while (i < text.size() &&
               ((text[i] >= '0' && text[i] <= '9') || text[i] == '*' || text[i] == '.')) {
            if (text[i] == '*') directive += '*';  // a width read from the arguments
            ++i;
        }
        while (i < text.size() && kLengths.find(text[i]) != std::string_view::npos)
            directive += text[i++];
        if (i < text.size() && kConversions.find(text[i]) != std::string_view::npos) {
            directive += text[i++];
        } else {
            // Reached by "100%" or "5%)", which give "%?": the translation then needs the same
            // entry at the same place in its list.
            directive += '?';
        }
        found.push_back(directive);
        // Resumes at the first character not taken, which may be a '%' that begins the next
        // directive.
        at = i;
    }
    return found;
}

std::optional<CheckedCatalogue> check_catalogue(std::string_view file) {
    if (file.size() < kHeaderSize) return std::nullopt;
    std::uint32_t magic = 0;
    std::memcpy(&magic, file.data(), 4);
    // Compared in the host's order: a reversed magic means the other words are reversed too, so
    // Reader swaps them.
    if (magic != kMagic && magic != kSwappedMagic) return std::nullopt;
    const Reader read(file, magic == kSwappedMagic);
    const auto revision = read.word(4);
    const auto count = read.word(8);
    const auto originals = read.word(12);
    const auto translations = read.word(16);
    if (!revision || *revision != 0 || !count || !originals || !translations) return std::nullopt;
    // Both tables within the file, before any of their entries is read.
    const std::uint64_t table_size = 8ULL * *count;
    // The sums are 64-bit: a count of 0x20000000, whose table size would wrap to 0 in 32 bits, is
    // measured as 4 GiB.
    if (*originals + table_size > file.size() || *translations + table_size > file.size())
        return std::nullopt;

    std::vector<std::pair<std::string_view, std::string_view>> kept;
    CheckedCatalogue checked;
    for (std::uint32_t i = 0; i < *count; ++i) {
        const auto source = read.string(*originals, i);
        const auto translation = read.string(*translations, i);
        if (!source || !translation) return std::nullopt;
        // The header (the empty source) says how the catalogue is written; it is no text.
        if (source->empty() || directives_match(*source, *translation)) {
            kept.emplace_back(*source, *translation);
        } else {
            ++checked.dropped;
        }
    }
    // Rebuilt even when nothing was dropped, so the result has one layout and byte order whatever
    // came in.
    checked.file = catalogue_of(kept);
    return checked;
}
