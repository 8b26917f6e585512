// The settings object: ordered sections of ordered key/value pairs, read from and written to
// config.ini, plus the rolling log kept in its [timer_log] section.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "translatable.h"

enum class LoadStatus {
    Loaded,      // read and valid UTF-8
    Missing,     // no file at that path
    Unreadable,  // exists but could not be read
    NotUtf8,     // read, but invalid sequences were replaced with U+FFFD
    NotRegular,  // a directory, FIFO, device, socket or link loop: never read
    TooLarge,    // a regular file beyond kFileSizeCap: never read
};

// The settings file of the folder the timer runs in.
inline constexpr const char* kConfigFileName = "config.ini";
inline constexpr const char* kConfigPath = "./config.ini";

class IniFile {
public:
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> entries;
    };

    // false if the file cannot be opened; the object is then empty. Remembers path for the
    // log append.
    bool load(const std::string& path);
    bool has(const std::string& section, const std::string& key) const;
    std::string get(const std::string& section, const std::string& key) const;  // "" when absent
    // Stores the value unless the file could not give it back as it is (a line break other than
    // LF, white space at either end of a line, a line that would read as a comment, text that is
    // not UTF-8, ...) or the section does not exist: then returns false and changes nothing.
    bool set(const std::string& section, const std::string& key, const std::string& value);
    // Whether set would store the value: written and loaded again, it reads back the same.
    bool storable(const std::string& section, const std::string& key,
                  const std::string& value) const;
    // false on failure, and without writing when path holds something load refuses to read.
    bool write(const std::string& path) const;
    // The ring append, including the write of the file the object was loaded from (config.ini of
    // the working folder when it was not loaded); false, with nothing changed, for an entry the
    // file cannot hold, and false when the write failed (the entry then stays in memory).
    bool append_log(const std::string& entry);
    std::string list_log() const;  // the ring listing, header line first
    // Every entry the ring holds, in the file's order: the values of the log<n> keys of any
    // number, slots above max included (left from a larger max), which the listing leaves out.
    std::vector<std::string> log_entries() const;

    // Parses text as the contents of a file (what load does after reading).
    void parse(std::string_view contents);
    // The file's text as write produces it.
    std::string serialize() const;

    LoadStatus load_status() const { return status_; }
    // The file the log append writes.
    const std::string& path() const { return path_; }
    bool has_section(const std::string& section) const;
    // Appends an empty section unless one of that name exists.
    void add_section(const std::string& section);
    const std::vector<Section>& sections() const { return sections_; }

private:
    Section* find_section(const std::string& name);
    const Section* find_section(const std::string& name) const;
    void set_in(std::size_t section_index, const std::string& lower_key, std::string value);

    std::vector<Section> sections_;
    // Lookups stay linear in the file's size even for hostile files with many sections or keys.
    std::unordered_map<std::string, std::size_t> section_index_;
    std::vector<std::unordered_map<std::string, std::size_t>> key_index_;
    LoadStatus status_ = LoadStatus::Missing;
    std::string path_ = kConfigPath;
};

std::optional<long> number(
    std::string_view text);  // the number rule: any Unicode Nd digits, nothing else
std::optional<bool> flag(std::string_view text);  // the flag rule

inline constexpr const char* kLogHeader = N_("時間,開始時間,終了時間");
