// Why the history could not do what it was asked. Nothing here is shown to anyone: the window
// that asked decides what to tell the user, once.
#pragma once

#include <optional>
#include <string>
#include <utility>

struct HistoryError {
    enum class Kind {
        Missing,       // no history.db (reading only: nothing is made)
        NotAFile,      // a directory, FIFO, device, socket or link loop at history.db: left alone
        DanglingLink,  // history.db links to a place whose folder does not exist: left alone
        ReadOnly,      // the file or its folder may not be written: no history for this run
        NewerVersion,  // written by a newer version of the timer: left alone
        Broken,        // not a history or damaged, and it could not be set aside: left alone
        NoLibrary,     // SQLite could not be loaded
        NoSuchRun,     // no run with that id (removed meanwhile)
        InvalidRun,    // a run the history does not take (minutes out of range, ...)
        Failed,        // the disk or SQLite failed: full disk, I/O error, locked too long, ...
    };
    Kind kind = Kind::Failed;
    std::string path;    // the file concerned
    std::string detail;  // SQLite's or the system's own words, for a details line
};

// Either a value or why there is none.
template <typename T>
class Result {
public:
    Result(T value) : value_(std::move(value)) {}
    Result(HistoryError error) : error_(std::move(error)) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *value_; }
    T& value() { return *value_; }
    const T& operator*() const { return *value_; }
    T& operator*() { return *value_; }
    const T* operator->() const { return &*value_; }
    T* operator->() { return &*value_; }
    const HistoryError& error() const { return error_; }

private:
    std::optional<T> value_;
    HistoryError error_;
};

// What an operation that gives nothing back returns: done, or why not. Reads as Result does: true
// when it was done.
class HistoryStatus {
public:
    HistoryStatus() = default;  // done
    HistoryStatus(HistoryError error) : error_(std::move(error)) {}

    bool ok() const { return !error_.has_value(); }
    const HistoryError& error() const { return *error_; }

private:
    std::optional<HistoryError> error_;
};
