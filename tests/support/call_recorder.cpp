/*
 * Connects to a message bus as one more client, asks the bus for copies of other clients' method
 * calls and answers, and joins each answer to the call it belongs to. Messages arrive in a filter
 * on GDBus's worker thread, which records them under a mutex; the test's thread takes the same
 * mutex to count or copy records. Calls are kept in a growing list, with an index of those still
 * unanswered. An answer is kept only if its call was recorded first.
 */
#include "call_recorder.h"

CallRecorder::CallRecorder(const std::string& address, const std::string& interface)
    : interface_(interface) {
    connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
    if (connection_ == nullptr) return;
    own_name_ = g_dbus_connection_get_unique_name(connection_);
    // Installed before the match rules, so that nothing the rules let through arrives unrecorded.
    filter_id_ = g_dbus_connection_add_filter(connection_, &CallRecorder::filter, this, nullptr);
    const std::string calls = "type='method_call',interface='" + interface + "',eavesdrop='true'";
    // Answers carry no interface, so the bus cannot narrow them down: they are all asked for, and
    // keep() drops those that match no recorded call.
    for (const std::string& rule : {calls, std::string("type='method_return',eavesdrop='true'"),
                                    std::string("type='error',eavesdrop='true'")}) {
        GVariant* reply = g_dbus_connection_call_sync(
            connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
            "AddMatch", g_variant_new("(s)", rule.c_str()), nullptr, G_DBUS_CALL_FLAGS_NONE, 5000,
            nullptr, nullptr);
        if (reply != nullptr) g_variant_unref(reply);
    }
}

CallRecorder::~CallRecorder() {
    if (connection_ == nullptr) return;
    g_dbus_connection_remove_filter(connection_, filter_id_);
    g_dbus_connection_close_sync(connection_, nullptr, nullptr);
    g_object_unref(connection_);
    // Each record holds its own references to the arguments and the reply, taken in keep(), and
    // they are given back here.
    for (Record& call : calls_) {
        if (call.arguments != nullptr) g_variant_unref(call.arguments);
        if (call.reply != nullptr) g_variant_unref(call.reply);
    }
}

GDBusMessage* CallRecorder::filter(GDBusConnection*, GDBusMessage* message, gboolean incoming,
                                   gpointer data) {
    // What this connection sends itself, such as its AddMatch calls, passes through untouched.
    if (!incoming) return message;
    auto* self = static_cast<CallRecorder*>(data);
    const char* to = g_dbus_message_get_destination(message);
    // Only what is heard from others' conversations is dropped after it is kept: left to GDBus,
    // a call meant for another would be answered from here with an error, overtaking the real
    // answer.
    const bool overheard = to != nullptr && self->own_name_ != to;
    {
        const std::lock_guard<std::mutex> lock(self->mutex_);
        self->keep(message);
    }
    // A filter owns the message it is given: it either hands it on by returning it, or releases it
    // and returns nullptr.
    if (overheard) {
        g_object_unref(message);
        return nullptr;
    }
    return message;
}

// Files a call as a new record, or completes the record an answer belongs to. Other message types,
// such as signals, are ignored.
void CallRecorder::keep(GDBusMessage* message) {
    const GDBusMessageType type = g_dbus_message_get_message_type(message);
    const char* sender = g_dbus_message_get_sender(message);
    if (type == G_DBUS_MESSAGE_TYPE_METHOD_CALL) {
        const char* interface = g_dbus_message_get_interface(message);
        if (interface == nullptr || interface_ != interface || sender == nullptr) return;
        Record call;
        call.member = g_dbus_message_get_member(message);
        call.sender = sender;
        GVariant* body = g_dbus_message_get_body(message);
        // The body belongs to the message, which filter() may release right afterwards, so a
        // reference is taken.
        call.arguments = body != nullptr ? g_variant_ref(body) : nullptr;
        // Serials are unique only within one connection: two clients may both send a call numbered
        // 7, so the sender is part of the key. The size before push_back is the new record's
        // index, which stays right when the vector moves its elements.
        waiting_[{sender, g_dbus_message_get_serial(message)}] = calls_.size();
        calls_.push_back(call);
    } else if (type == G_DBUS_MESSAGE_TYPE_METHOD_RETURN || type == G_DBUS_MESSAGE_TYPE_ERROR) {
        const char* destination = g_dbus_message_get_destination(message);
        if (destination == nullptr) return;
        // An answer is addressed to the caller, so its destination and reply serial form the key
        // under which the call was stored.
        const auto found = waiting_.find({destination, g_dbus_message_get_reply_serial(message)});
        if (found == waiting_.end()) return;
        Record& call = calls_[found->second];
        waiting_.erase(found);
        call.answered = true;
        if (type == G_DBUS_MESSAGE_TYPE_ERROR) {
            const char* name = g_dbus_message_get_error_name(message);
            call.error = name != nullptr ? name : "?";
        } else if (GVariant* body = g_dbus_message_get_body(message)) {
            call.reply = g_variant_ref(body);
        }
    }
}

std::size_t CallRecorder::count(const std::string& member) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    std::size_t n = 0;
    for (const Record& call : calls_) n += member.empty() || call.member == member;
    return n;
}

CallRecorder::Call CallRecorder::call(const std::string& member, std::size_t n) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const Record& record : calls_) {
        if (!member.empty() && record.member != member) continue;
        // Counts n down over the matching records: with n = 1 the first match is passed over and
        // the second returned.
        if (n-- > 0) continue;
        // The copy gets references of its own, so its values do not depend on the recorder's.
        const auto ref = [](GVariant* value) {
            return glib::Variant(value != nullptr ? g_variant_ref(value) : nullptr);
        };
        return Call{record.member,     record.sender, ref(record.arguments),
                    ref(record.reply), record.error,  record.answered};
    }
    return {};
}
