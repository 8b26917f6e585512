// The end of one of GIO's asynchronous calls, handed to an object that may be gone by then: the
// callback owns what it needs, and the asker's cancellable (cancelled as the asker goes) says
// whether anyone is still there to be told.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <utility>

#include "glib_ptr.h"

class AsyncReply {
public:
    // Runs on the main loop when the call ends, unless the cancellable was cancelled first.
    using Done = std::function<void(GObject* source, GAsyncResult* result)>;

    // The user data of a call whose callback is AsyncReply::deliver.
    static gpointer to(GCancellable* cancellable, Done done) {
        return new AsyncReply{glib::ref(cancellable), std::move(done)};
    }

    static void deliver(GObject* source, GAsyncResult* result, gpointer data) {
        const std::unique_ptr<AsyncReply> reply(static_cast<AsyncReply*>(data));
        if (g_cancellable_is_cancelled(reply->cancellable_.get())) return;
        reply->done_(source, result);
    }

    // The same as an idle callback, with neither source nor result: for an answer known at once
    // that is still to come from the main loop.
    static gboolean idle(gpointer data) {
        deliver(nullptr, nullptr, data);
        return G_SOURCE_REMOVE;
    }

private:
    AsyncReply(glib::Object<GCancellable> cancellable, Done done)
        : cancellable_(std::move(cancellable)), done_(std::move(done)) {}

    glib::Object<GCancellable> cancellable_;
    Done done_;
};
