#include "ini_file.h"

#include <sys/stat.h>

#include <algorithm>
#include <iterator>

#include "atomic_write.h"
#include "file_reader.h"
#include "percent_codec.h"
#include "unicode_text.h"

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr const char* kLogSection = "timer_log";

// Only the end message is free text a user types; it alone goes through the percent codec,
// which keeps files written by the interpolating reader of earlier versions readable.
bool is_percent_coded(const std::string& section, const std::string& key) {
    return section == "timer" && key == "end_message";
}

// Splits at LF, CRLF or a lone CR.
std::vector<std::string_view> split_lines(std::string_view s) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\n' && s[i] != '\r') continue;
        lines.push_back(s.substr(start, i - start));
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
        start = i + 1;
    }
    if (start < s.size()) lines.push_back(s.substr(start));
    return lines;
}

bool is_comment(std::string_view trimmed) {
    return !trimmed.empty() && (trimmed.front() == '#' || trimmed.front() == ';');
}

// A canonical slot number ("log12", not "log012"), as the listing names slots.
std::optional<long> slot_number(const std::string& key) {
    if (key.size() < 4 || key.compare(0, 3, "log") != 0 || key[3] == '0') return std::nullopt;
    for (std::size_t i = 3; i < key.size(); ++i) {
        if (key[i] < '0' || key[i] > '9') return std::nullopt;
    }
    return number(std::string_view(key).substr(3));
}

// Later lines of a value are written behind a tab so that they read back as continuation lines.
void append_value(std::string& out, const std::string& value) {
    for (char ch : value) {
        out += ch;
        if (ch == '\n') out += '\t';
    }
}

// The value as the file would give it back once written: a reference can bring in white space
// at line ends or lines that read as comments, which the format cannot hold.
std::string as_read_back(const std::string& value) {
    std::string file = "[v]\nv = ";
    append_value(file, value);
    IniFile probe;
    probe.parse(file + "\n");
    return probe.get("v", "v");
}

}  // namespace

IniFile::Section* IniFile::find_section(const std::string& name) {
    const auto it = section_index_.find(name);
    return it == section_index_.end() ? nullptr : &sections_[it->second];
}

const IniFile::Section* IniFile::find_section(const std::string& name) const {
    const auto it = section_index_.find(name);
    return it == section_index_.end() ? nullptr : &sections_[it->second];
}

bool IniFile::has_section(const std::string& section) const {
    return find_section(section) != nullptr;
}

void IniFile::add_section(const std::string& section) {
    if (has_section(section)) return;
    section_index_.emplace(section, sections_.size());
    sections_.push_back(Section{section, {}});
    key_index_.emplace_back();
}

void IniFile::set_in(std::size_t section_index, const std::string& lower_key, std::string value) {
    auto& keys = key_index_[section_index];
    auto& entries = sections_[section_index].entries;
    const auto it = keys.find(lower_key);
    if (it != keys.end()) {
        entries[it->second].second = std::move(value);
        return;
    }
    keys.emplace(lower_key, entries.size());
    entries.emplace_back(lower_key, std::move(value));
}

bool IniFile::has(const std::string& section, const std::string& key) const {
    const auto it = section_index_.find(section);
    if (it == section_index_.end()) return false;
    return key_index_[it->second].count(text::to_lower(key)) != 0;
}

std::string IniFile::get(const std::string& section, const std::string& key) const {
    const auto it = section_index_.find(section);
    if (it == section_index_.end()) return {};
    const auto& keys = key_index_[it->second];
    const auto k = keys.find(text::to_lower(key));
    return k == keys.end() ? std::string() : sections_[it->second].entries[k->second].second;
}

bool IniFile::storable(const std::string& section, const std::string& key,
                       const std::string& value) const {
    if (!has_section(section)) return false;
    // Asking the reader itself covers every rule of the format, present and future.
    IniFile probe;
    probe.add_section(section);
    probe.set_in(0, text::to_lower(key), value);
    IniFile back;
    back.parse(probe.serialize());
    return back.load_status() == LoadStatus::Loaded && back.sections().size() == 1 &&
           back.has(section, key) && back.get(section, key) == value;
}

bool IniFile::set(const std::string& section, const std::string& key, const std::string& value) {
    if (!storable(section, key, value)) return false;
    set_in(section_index_.at(section), text::to_lower(key), value);
    return true;
}

bool IniFile::load(const std::string& path) {
    *this = IniFile();
    path_ = path;
    FileBytes file = read_regular_file(path, kFileSizeCap);
    switch (file.status) {
        case ReadStatus::Read:
            parse(file.bytes);
            return true;
        case ReadStatus::Missing:
            status_ = LoadStatus::Missing;
            break;
        case ReadStatus::NotRegular:
            status_ = LoadStatus::NotRegular;
            break;
        case ReadStatus::TooLarge:
            status_ = LoadStatus::TooLarge;
            break;
        case ReadStatus::Unreadable:
            status_ = LoadStatus::Unreadable;
            break;
    }
    return false;
}

void IniFile::parse(std::string_view raw) {
    std::string path = std::move(path_);
    *this = IniFile();
    path_ = std::move(path);
    if (raw.substr(0, kBom.size()) == kBom) raw.remove_prefix(kBom.size());
    bool invalid = false;
    const std::string contents = text::sanitize_utf8(raw, &invalid);
    status_ = invalid ? LoadStatus::NotUtf8 : LoadStatus::Loaded;

    // The value being read: its key, its section, its key line's indentation and its lines.
    std::optional<std::size_t> section;
    std::string key;
    std::size_t key_indent = 0;
    std::vector<std::string> value_lines;
    bool in_value = false;

    const auto finish_value = [&] {
        if (!in_value) return;
        std::string joined;
        for (std::size_t i = 0; i < value_lines.size(); ++i) {
            if (i != 0) joined += '\n';
            joined += value_lines[i];
        }
        set_in(*section, key, std::string(text::trim_end(joined)));
        in_value = false;
        value_lines.clear();
    };

    for (const std::string_view line : split_lines(contents)) {
        const std::string_view trimmed = text::trim(line);
        if (is_comment(trimmed)) continue;
        if (trimmed.empty()) {
            if (in_value) value_lines.emplace_back();
            continue;
        }
        const std::size_t indent = text::indentation(line);
        if (in_value && indent > key_indent) {
            value_lines.emplace_back(trimmed);
            continue;
        }
        finish_value();
        if (trimmed.front() == '[') {
            const auto close = trimmed.find(']', 1);
            if (close != std::string_view::npos && close > 1) {
                const std::string name(trimmed.substr(1, close - 1));
                add_section(name);
                section = section_index_.at(name);
                continue;
            }
        }
        const auto delimiter = trimmed.find_first_of("=:");
        if (!section || delimiter == std::string_view::npos) continue;  // nowhere to put it
        key = text::to_lower(text::trim(trimmed.substr(0, delimiter)));
        if (key.empty()) continue;
        value_lines.assign(1, std::string(text::trim(trimmed.substr(delimiter + 1))));
        key_indent = indent;
        in_value = true;
    }
    finish_value();

    for (std::size_t s = 0; s < sections_.size(); ++s) {
        for (auto& [k, value] : sections_[s].entries) {
            if (!is_percent_coded(sections_[s].name, k)) continue;
            const auto& keys = key_index_[s];
            const auto& entries = sections_[s].entries;
            value = as_read_back(
                decode_percent(value, [&](const std::string& name) -> std::optional<std::string> {
                    const auto it = keys.find(name);
                    if (it == keys.end()) return std::nullopt;
                    return entries[it->second].second;
                }));
        }
    }
}

std::string IniFile::serialize() const {
    std::string out;
    for (const auto& section : sections_) {
        out += '[';
        out += section.name;
        out += "]\n";
        for (const auto& [key, raw] : section.entries) {
            const std::string value =
                is_percent_coded(section.name, key) ? encode_percent(raw) : raw;
            out += key;
            out += " = ";
            append_value(out, value);
            out += '\n';
        }
        out += '\n';
    }
    return out;
}

bool IniFile::write(const std::string& path) const {
    // A file too large to have been read was never loaded, so writing would replace it with
    // settings that hold none of it. (What is not a regular file the writer refuses itself.)
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        static_cast<unsigned long long>(st.st_size) > kFileSizeCap) {
        return false;
    }
    return write_file_atomically(path, serialize());
}

bool IniFile::append_log(const std::string& entry) {
    add_section(kLogSection);
    const std::string stored = get(kLogSection, "current");
    if (!set(kLogSection, "log" + stored, entry)) return false;
    long c = number(stored).value_or(0);
    const auto max = number(get(kLogSection, "max"));
    if (!max || c >= *max) c = 0;
    set(kLogSection, "current", std::to_string(c + 1));
    return write(path_);
}

std::string IniFile::list_log() const {
    std::string text = std::string(kLogHeader) + "\n";
    const auto max = number(get(kLogSection, "max"));
    const Section* log = find_section(kLogSection);
    if (!max || *max <= 0 || log == nullptr) return text;
    const long m = *max;
    long c = number(get(kLogSection, "current")).value_or(1);
    if (c > m || c < 1) c = 1;

    // The listing visits slots c, c+1, ..., m, 1, ..., c-1 and puts each found entry in front:
    // ordering the existing slots by that visiting order gives the same text without walking
    // every slot of a (possibly huge, hand-edited) max.
    std::vector<std::pair<long, const std::string*>> found;
    for (const auto& [key, value] : log->entries) {
        const auto n = slot_number(key);
        if (n && *n >= 1 && *n <= m) found.emplace_back((*n - c + m) % m, &value);
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first > b.first; });
    for (const auto& [order, value] : found) {
        text += *value;
        text += '\n';
    }
    return text;
}

std::vector<std::string> IniFile::log_entries() const {
    std::vector<std::string> entries;
    const Section* log = find_section(kLogSection);
    if (log == nullptr) return entries;
    for (const auto& [key, value] : log->entries) {
        // As the append names slots: "log" and the number current holds, in whatever digits.
        if (key.size() > 3 && key.compare(0, 3, "log") == 0 &&
            number(std::string_view(key).substr(3)))
            entries.push_back(value);
    }
    return entries;
}

std::optional<long> number(std::string_view text) { return text::decimal_value(text); }

std::optional<bool> flag(std::string_view value) {
    static constexpr std::string_view kSet[] = {"y", "yes", "t", "true", "on", "1"};
    static constexpr std::string_view kClear[] = {"n", "no", "f", "false", "off", "0"};
    const std::string lower = text::to_lower(value);
    if (std::find(std::begin(kSet), std::end(kSet), lower) != std::end(kSet)) return true;
    if (std::find(std::begin(kClear), std::end(kClear), lower) != std::end(kClear)) return false;
    return std::nullopt;
}
