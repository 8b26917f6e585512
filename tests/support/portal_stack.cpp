/*
 * Brings up a throw-away portal desktop under one temporary directory: first a PrivateBus, then
 * the services in turn, each started once the one before owns its bus name. They share
 * environment_, which points them at that directory and bus, and one log file, which is quoted
 * when a start fails. A failure goes into problem_ and stops the chain. The destructor ends
 * processes before it unmounts, and unmounts before it deletes the directory.
 */
#include "portal_stack.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "wait_until.h"

namespace {

constexpr const char* kGlobalAccel = "/usr/bin/kglobalaccel5";
constexpr const char* kKdeBackend = "/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde";
constexpr const char* kFrontend = "/usr/libexec/xdg-desktop-portal";
constexpr const char* kFrontendName = "org.freedesktop.portal.Desktop";

// Looks the path up in the kernel's mount table, where the fifth field is the mount point: in "36
// 35 98:0 /mnt1 /mnt2 rw" that is /mnt2. Unlike a stat of the path, this also works when the
// process behind a FUSE mount is dead.
bool mounted(const std::string& path) {
    std::ifstream mounts("/proc/self/mountinfo");
    std::string line;
    while (std::getline(mounts, line)) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point;
        fields >> id >> parent >> device >> root >> point;
        if (point == path) return true;
    }
    return false;
}

}  // namespace

PortalStack::PortalStack(const Options& options) {
    char pattern[] = "/tmp/wbtimer-portal-XXXXXX";
    if (::mkdtemp(pattern) == nullptr) {
        problem_ = "no temporary directory";
        // bus_address(), connect() and bus() dereference bus_ unchecked, so it must be set on this
        // path too.
        bus_ = std::make_unique<PrivateBus>();
        return;
    }
    directory_ = pattern;
    for (const char* sub : {"run", "home", "config", "data", "cache"}) {
        std::filesystem::create_directory(directory_ + "/" + sub);
    }
    ::chmod((directory_ + "/run").c_str(), 0700);
    log_path_ = directory_ + "/stack.log";
    // A throw-away home: kglobalaccel keeps the keys it was given in kglobalshortcutsrc there.
    environment_ = {
        {"XDG_CURRENT_DESKTOP", options.desktop},    {"QT_QPA_PLATFORM", "xcb"},
        {"XDG_RUNTIME_DIR", directory_ + "/run"},    {"HOME", directory_ + "/home"},
        {"XDG_CONFIG_HOME", directory_ + "/config"}, {"XDG_DATA_HOME", directory_ + "/data"},
        {"XDG_CACHE_HOME", directory_ + "/cache"},   {"WAYLAND_DISPLAY", ""},
        {"QT_LOGGING_RULES", "*.debug=false"},
    };
    PrivateBus::Options bus_options;
    bus_options.activation = true;  // the frontend starts the document portal and the like
    bus_options.environment = environment_;
    bus_options.log_path = log_path_;
    bus_ = std::make_unique<PrivateBus>(bus_options);
    if (!bus_->ok()) {
        problem_ = bus_->problem();
        return;
    }
    // Known only once the daemon runs; the programs started below need it to find this bus.
    environment_["DBUS_SESSION_BUS_ADDRESS"] = bus_->address();
    // Each waits for the one before: the backend needs kglobalaccel, and a call to the portal
    // before the frontend owns its name would activate a second frontend.
    start(kGlobalAccel, "org.kde.kglobalaccel") &&
        start(kKdeBackend, "org.freedesktop.impl.portal.desktop.kde") && ensure_frontend();
}

// Waits twice: for the process to end, then for the bus to drop its name. Without the second wait,
// an ensure_frontend() right after could still see the old owner and start nothing.
void PortalStack::kill_frontend() {
    if (frontend_) frontend_->kill(SIGKILL);
    if (frontend_) frontend_->wait(std::chrono::seconds(5));
    frontend_.reset();
    wait_until([this] { return !bus_->has_owner(kFrontendName); }, std::chrono::seconds(5),
               std::chrono::milliseconds(10));
}

bool PortalStack::ensure_frontend() {
    // A frontend that the bus activated counts too; it is not held in frontend_, and the
    // destructor reaches it through end_clients().
    if (bus_->has_owner(kFrontendName)) return true;
    frontend_ =
        std::make_unique<ChildProcess>(std::vector<std::string>{kFrontend},
                                       ChildProcess::Options{environment_, "", log_path_, -1});
    if (bus_->wait_for_name(kFrontendName, std::chrono::seconds(20))) return true;
    problem_ = std::string(kFrontend) + " did not take " + kFrontendName + "; output:\n" + log();
    return false;
}

bool PortalStack::start(const std::string& program, const std::string& bus_name) {
    // Stored before the wait, so that the destructor also stops a program that never took its
    // name.
    parts_.push_back(std::make_unique<ChildProcess>(
        std::vector<std::string>{program}, ChildProcess::Options{environment_, "", log_path_, -1}));
    if (bus_->wait_for_name(bus_name, std::chrono::seconds(20))) return true;
    problem_ = program + " did not take " + bus_name + "; output:\n" + log();
    return false;
}

PortalStack::~PortalStack() {
    // The frontend first, so that no session outlives its backend.
    if (frontend_) frontend_->stop();
    // In reverse order of starting, so the backend is stopped before the kglobalaccel it needs.
    for (auto it = parts_.rbegin(); it != parts_.rend(); ++it) (*it)->stop();
    if (bus_) bus_->end_clients();
    const std::string documents = directory_ + "/run/doc";
    // Comes after end_clients(), which ends the document portal that serves this mount. The check
    // for an empty directory_ matters: without it the path would be /run/doc, outside the stack.
    if (!directory_.empty() && mounted(documents)) {
        ChildProcess unmount({"/bin/fusermount3", "-u", "-z", documents});
        wait_until([&] { return !unmount.running(); }, std::chrono::seconds(3),
                   std::chrono::milliseconds(10));
        if (mounted(documents)) ::umount2(documents.c_str(), MNT_DETACH);
    }
    bus_.reset();
    // A mount still in place keeps the directory: remove_all would descend into the mounted file
    // system and delete there.
    if (!directory_.empty() && !mounted(directory_ + "/run/doc")) {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
}

std::string PortalStack::log() const {
    std::ifstream in(log_path_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> PortalStack::components() const {
    std::vector<std::string> paths;
    GDBusConnection* connection = connect();
    if (connection == nullptr) return paths;
    GVariant* reply = g_dbus_connection_call_sync(connection, "org.kde.kglobalaccel",
                                                  "/kglobalaccel", "org.kde.KGlobalAccel",
                                                  "allComponents", nullptr, G_VARIANT_TYPE("(ao)"),
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (reply != nullptr) {
        GVariantIter* iter = nullptr;
        g_variant_get(reply, "(ao)", &iter);
        // Points into reply, so each path is copied into the vector before reply is released.
        const gchar* path = nullptr;
        while (g_variant_iter_loop(iter, "&o", &path)) paths.emplace_back(path);
        g_variant_iter_free(iter);
        g_variant_unref(reply);
    }
    g_object_unref(connection);
    return paths;
}

std::vector<PortalStack::GlobalShortcut> PortalStack::shortcuts(
    const std::string& component_path) const {
    std::vector<GlobalShortcut> list;
    GDBusConnection* connection = connect();
    if (connection == nullptr) return list;
    // The call checks the reply's type, so a reply of another shape gives nullptr and the
    // unpacking below cannot meet a mismatch. The caller gets an empty list then, as for a
    // component without shortcuts.
    GVariant* reply = g_dbus_connection_call_sync(
        connection, "org.kde.kglobalaccel", component_path.c_str(),
        "org.kde.kglobalaccel.Component", "allShortcutInfos", nullptr,
        G_VARIANT_TYPE("(a(ssssssaiai))"), G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (reply != nullptr) {
        GVariantIter* iter = nullptr;
        g_variant_get(reply, "(a(ssssssaiai))", &iter);
        const gchar* action = nullptr;
        const gchar* description = nullptr;
        const gchar* component = nullptr;
        GVariantIter* keys = nullptr;
        GVariantIter* defaults = nullptr;
        // The three & strings point into reply and are copied into shortcut; the next three are
        // skipped with nullptr. The loop itself frees keys and defaults on its next round, so
        // leaving it early would leak both.
        while (g_variant_iter_loop(iter, "(&s&s&ssssaiai)", &action, &description, &component,
                                   nullptr, nullptr, nullptr, &keys, &defaults)) {
            GlobalShortcut shortcut{action, description, component, {}};
            gint32 key = 0;
            while (g_variant_iter_loop(keys, "i", &key)) shortcut.keys.push_back(key);
            list.push_back(std::move(shortcut));
        }
        g_variant_iter_free(iter);
        g_variant_unref(reply);
    }
    g_object_unref(connection);
    return list;
}
