// Listens in on a private bus (its policy allows it) and keeps every call to one interface with
// its answer, in the order they were made: what a client asked of a service, seen from outside
// both. Its connection works on GDBus's own thread, so it hears while the test waits in any way.
#pragma once

#include <gio/gio.h>

#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "glib_ptr.h"

class CallRecorder {
public:
    struct Call {
        std::string member;
        std::string sender;
        glib::Variant arguments;
        glib::Variant reply;  // nothing until answered, or when refused
        std::string error;    // the error's name, when refused
        bool answered = false;
    };

    CallRecorder(const std::string& address, const std::string& interface);
    ~CallRecorder();
    CallRecorder(const CallRecorder&) = delete;
    CallRecorder& operator=(const CallRecorder&) = delete;

    bool ok() const { return connection_ != nullptr; }

    // How many calls of member were made so far ("" for any).
    std::size_t count(const std::string& member = "") const;
    // The n-th call (0 first) of member ("" for any) as it is now; an empty Call when there is
    // none.
    Call call(const std::string& member, std::size_t n) const;

private:
    static GDBusMessage* filter(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                                gpointer data);
    void keep(GDBusMessage* message);  // with the mutex held

    std::string interface_;
    GDBusConnection* connection_ = nullptr;
    std::string own_name_;
    guint filter_id_ = 0;
    mutable std::mutex mutex_;
    struct Record {
        std::string member;
        std::string sender;
        GVariant* arguments = nullptr;
        GVariant* reply = nullptr;
        std::string error;
        bool answered = false;
    };
    std::vector<Record> calls_;
    std::map<std::pair<std::string, guint32>, std::size_t> waiting_;  // (sender, serial) -> call
};
