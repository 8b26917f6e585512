/*
 * Drives real windows and child processes for the GUI tests and supplies the folders, settings and
 * recordings they work on. Simulated mouse input goes out through the X server, and settle_input()
 * then runs GLib's loop until its effects are handled, so click() builds on hover() and both build
 * on settle_input(). Key presses, screenshots and window searches go through command-line tools
 * instead. Waits for something to appear or vanish poll with wait_until, which keeps the toolkit
 * running meanwhile. WorkDir links to the source tree, and config_with() produces the text for its
 * config.ini.
 */
#include "gui_test_support.h"

#include <fcntl.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/uiaction.h>

#include <filesystem>

#include "config_repair.h"

void move_to(wxWindow* window, int x, int y) {
    window->Move(x, y);
    wait_until([&] { return window->GetScreenPosition().x == x || window->GetPosition().x == x; });
}

// Passing False to XSync keeps the events that arrive in the queue; True would discard them. The
// loop then iterates without blocking and ends as soon as GLib has nothing ready.
void settle_input() {
    // A round trip on the toolkit's own connection: whatever the X server sent it before the
    // reply (the simulated input's events, the window manager's moves) is then read in.
    XSync(gdk_x11_get_default_xdisplay(), False);
    while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

void hover(wxWindow* window) {
    wait_until([window] { return window->IsShownOnScreen(); });
    settle_input();  // where the window manager put it
    const wxRect rect = window->GetScreenRect();
    // For a left edge of 100 and a width of 51 the pointer goes to x = 125, in screen coordinates.
    const wxPoint middle(rect.GetLeft() + rect.GetWidth() / 2,
                         rect.GetTop() + rect.GetHeight() / 2);
    // The simulator's own connection is closed with it, which waits for the X server.
    wxUIActionSimulator().MouseMove(middle);
    settle_input();
}

void click(wxWindow* window) {
    hover(window);
    // The simulated click lands wherever the pointer is, so hover() has to come first.
    wxUIActionSimulator().MouseClick();
    settle_input();
}

namespace {

// Walks the widget tree depth first and appends to text, so several labels come out joined with
// nothing between them.
void append_label_texts(GtkWidget* widget, std::string& text) {
    if (GTK_IS_LABEL(widget)) text += gtk_label_get_text(GTK_LABEL(widget));
    if (!GTK_IS_CONTAINER(widget)) return;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    for (GList* at = children; at != nullptr; at = at->next) {
        append_label_texts(GTK_WIDGET(at->data), text);
    }
    // The list is a fresh copy that the caller must free; the widgets in it still belong to their
    // container.
    g_list_free(children);
}

}  // namespace

// Compares the layout's logical width, which includes the blank beside glyphs, with the text area.
// An empty field has width 0 and gives false. The window must be a one-line text control, since
// its handle is used as a GtkEntry.
bool shows_whole(wxWindow* field) {
    GtkEntry* entry = GTK_ENTRY(field->GetHandle());
    int width = 0;
    pango_layout_get_pixel_size(gtk_entry_get_layout(entry), &width, nullptr);
    GdkRectangle area{};
    gtk_entry_get_text_area(entry, &area);
    return width > 0 && width <= area.width;
}

// Measures the ink, the pixels really drawn, where shows_whole() takes the logical width. With a
// text area of 98, ink starting at 2 and 94 wide ends at 96 and passes, even if the logical width
// is 104.
bool draws_whole(wxWindow* field) {
    GtkEntry* entry = GTK_ENTRY(field->GetHandle());
    PangoRectangle ink{};
    pango_layout_get_pixel_extents(gtk_entry_get_layout(entry), &ink, nullptr);
    int scrolled = 0;
    g_object_get(entry, "scroll-offset", &scrolled, nullptr);
    GdkRectangle area{};
    gtk_entry_get_text_area(entry, &area);
    // Nothing scrolled out at the start, and the drawing's end within the text area.
    return ink.width > 0 && scrolled == 0 && ink.x + ink.width <= area.width;
}

std::string shown_tooltip() {
    std::string text;
    GList* windows = gtk_window_list_toplevels();
    for (GList* at = windows; at != nullptr; at = at->next) {
        GtkWidget* window = GTK_WIDGET(at->data);
        // GTK shows a tooltip in a popup window of its own, made when one is first needed.
        if (gtk_widget_get_visible(window) &&
            std::string(G_OBJECT_TYPE_NAME(window)) == "GtkTooltipWindow") {
            append_label_texts(window, text);
        }
    }
    g_list_free(windows);
    return text;
}

void press(const std::string& modifiers, const std::string& key) {
    std::string down;
    std::string up;
    std::size_t start = 0;
    while (start < modifiers.size()) {
        const std::size_t end = modifiers.find('+', start);
        const std::string m = modifiers.substr(start, end == std::string::npos ? end : end - start);
        down += " keydown " + m;
        // Each release goes in front of the earlier ones, so the modifiers come up in reverse
        // order: "ctrl+alt" with key "t" gives "keydown ctrl keydown alt key t keyup alt keyup
        // ctrl".
        up = " keyup " + m + up;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    run("xdotool" + down + " key " + key + up);
}

void screenshot(const std::string& name) {
    std::filesystem::create_directories(SCREENSHOT_DIR);
    run("import -window root '" SCREENSHOT_DIR "/" + name + ".png' 2>/dev/null");
}

namespace {

// A file of this process's that does not exist yet.
std::string fresh_path(const std::string& stem) {
    // The counter separates calls within one process and the process id separates test processes
    // that share the temporary directory.
    static int made = 0;
    return (std::filesystem::temp_directory_path() /
            (stem + "-" + std::to_string(::getpid()) + "-" + std::to_string(++made)))
        .string();
}

}  // namespace

WindowManager::WindowManager() {
    // Openbox runs its startup command once it manages the display and the windows on it:
    // windows mapped before that would not be managed.
    const std::string ready = fresh_path("window-manager-ready");
    const std::string startup = "touch '" + ready + "'";
    pid_ = ::fork();
    if (pid_ == 0) {
        ::execlp("openbox", "openbox", "--sm-disable", "--startup", startup.c_str(),
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    wait_until([&] { return std::filesystem::exists(ready); }, std::chrono::seconds(10),
               std::chrono::milliseconds(10));
    std::filesystem::remove(ready);
}

// Waiting after the signal reaps the child, so openbox has ended by the time the destructor
// returns.
WindowManager::~WindowManager() {
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
}

namespace {

std::vector<std::string> with_program(const std::vector<std::string>& arguments) {
    std::vector<std::string> command{PROGRAM_PATH};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return command;
}

}  // namespace

// Only environment variables change here, so the object must exist before SDL opens its audio
// device.
RecordedSound::RecordedSound(const std::string& path, Pace pace)
    : path_(path),
      driver_("SDL_AUDIODRIVER", "disk"),
      file_("SDL_DISKAUDIOFILE", path.c_str()),
      delay_("SDL_DISKAUDIODELAY", pace == Pace::AtOnce ? "0" : nullptr) {}

// A recording that does not exist yet counts as 0 bytes instead of throwing.
std::uintmax_t RecordedSound::bytes() const {
    std::error_code error;
    const auto size = std::filesystem::file_size(path_, error);
    return error ? 0 : size;
}

// The 44 bytes are the plain WAV header, which is never played, and 100 more may be lacking: a
// file of 16044 bytes counts as played from 15900 bytes on.
bool RecordedSound::played_whole(const std::string& wav) const {
    const auto size = std::filesystem::file_size(std::string(SOURCE_DIR) + "/" + wav);
    return bytes() + 100 >= size - 44;
}

Program::Program(const std::vector<std::string>& arguments,
                 const std::map<std::string, std::string>& environment, const std::string& folder)
    : ChildProcess(with_program(arguments), Options{environment, folder, "", -1}) {}

std::vector<std::string> visible_program_windows() {
    std::string ids;
    run("xdotool search --onlyvisible --classname wbtimer 2>/dev/null", &ids);
    std::vector<std::string> list;
    // Takes one id per newline-ended line: "123\n456\n" gives two ids, and empty output gives an
    // empty list.
    for (std::size_t at = 0, end; (end = ids.find('\n', at)) != std::string::npos; at = end + 1) {
        list.push_back(ids.substr(at, end - at));
    }
    return list;
}

// The condition stores each look, so the result is the last list seen. After a timeout its size
// differs from count, which the caller has to check.
std::vector<std::string> wait_for_windows(std::size_t count) {
    std::vector<std::string> windows;
    // Each look starts xdotool: looked at ten times a second.
    wait_until([&] { return (windows = visible_program_windows()).size() == count; },
               std::chrono::seconds(10), std::chrono::milliseconds(100));
    return windows;
}

// Repairing an empty IniFile fills in the defaults. The given values are set afterwards, so they
// are written unrepaired, even odd ones a test wants. "timer_log/max" splits at its first slash
// into section "timer_log" and key "max".
std::string config_with(const std::map<std::string, std::string>& values) {
    IniFile ini;
    repair_settings(ini);
    for (const auto& [where, value] : values) {
        const auto slash = where.find('/');
        ini.set(where.substr(0, slash), where.substr(slash + 1), value);
    }
    return ini.serialize();
}

WorkDir::WorkDir(const std::optional<std::string>& config) {
    namespace fs = std::filesystem;
    for (const char* name : {"img", "sound", "help.html", "help.en.html"}) {
        fs::create_symlink(fs::path(SOURCE_DIR) / name, fs::path(path()) / name);
    }
    if (config) write_file(file("config.ini"), *config);
}

void WorkDir::put_sound(const std::string& name, const std::string& contents) {
    namespace fs = std::filesystem;
    const fs::path sounds = fs::path(path()) / "sound";
    // Removing the link leaves the source tree's folder alone. A second call finds a real
    // directory and skips the copy, so sounds put there earlier stay.
    if (fs::is_symlink(sounds)) {
        fs::remove(sounds);
        fs::copy(fs::path(SOURCE_DIR) / "sound", sounds);
    }
    write_file((sounds / name).string(), contents);
}

wxWindow* find_named(wxWindow* window, const char* name) {
    wxWindow* found = wxWindow::FindWindowByName(name, window);
    if (found == nullptr) throw std::runtime_error(std::string("no control named ") + name);
    return found;
}

void close_all_windows() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (!window->IsBeingDeleted()) window->Destroy();
    }
    // A destroyed top-level window is normally deleted only in idle handling, so the loop must run
    // until the list is empty.
    wait_until([] { return wxTopLevelWindows.empty(); });
}

int DialogRecorder::Enter(wxDialog* dialog) {
    Shown seen;
    seen.caption = dialog->GetTitle().utf8_string();
    if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
        seen.message = box->GetMessage().utf8_string();
    shown.push_back(seen);
    // Any result other than wxID_NONE keeps the dialog from being shown and becomes what
    // ShowModal() returns.
    return wxID_OK;
}
