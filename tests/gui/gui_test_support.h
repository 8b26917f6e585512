// Support for tests that drive the real windows on an X display. Waiting is the support library's
// wait_until: wxGTK's loop is GLib's default context, so it runs the windows too.
#pragma once

#include <sys/types.h>
#include <wx/modalhook.h>
#include <wx/toplevel.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_process.h"
#include "command.h"
#include "scoped_env.h"
#include "test_dir.h"
#include "wait_until.h"

// Moves a top-level window and waits until the X server has it there, so that a click that
// follows lands where the test means it to.
void move_to(wxWindow* window, int x, int y);

// Moves the pointer over the middle of the window, through the X server, as a person would, and
// returns once the toolkit has handled what that made the X server send.
void hover(wxWindow* window);

// A real mouse click in the middle of the window (through the X server), handled by the toolkit
// when it returns.
void click(wxWindow* window);

// Returns once the toolkit has read and handled every event the X server sent it so far.
void settle_input();

// Whether a one-line field's text fits in its text area, with nothing scrolled out of sight.
bool shows_whole(wxWindow* field);
// Whether all that a one-line field draws of its text is in sight, from its start: the blank a last
// glyph such as a full-width 。 leaves beside it may fall outside.
bool draws_whole(wxWindow* field);

// The text of the tooltip on the screen now; "" when none is shown.
std::string shown_tooltip();

// Holds the modifiers down ("ctrl+alt", or "" for none), taps the key (an X keysym name) and
// releases them: through the X server, as a person would, wherever the focus is.
void press(const std::string& modifiers, const std::string& key);

// Saves the whole screen to screenshots/NAME.png in the build tree, for looking at.
void screenshot(const std::string& name);

// A window manager (openbox) on the test's display while the object lives: iconising and
// activating windows need one.
class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;

private:
    pid_t pid_ = -1;
};

// Sounds played while the object lives go to the file at path (SDL's disk driver) instead of a
// device, written as fast as they are played, or in real time when asked.
class RecordedSound {
public:
    enum class Pace { AtOnce, RealTime };
    explicit RecordedSound(const std::string& path, Pace pace = Pace::AtOnce);

    // How many bytes of sound have been written so far.
    std::uintmax_t bytes() const;
    // Whether a whole WAV file from the source tree has been played, give or take a header.
    bool played_whole(const std::string& wav) const;

private:
    std::string path_;
    ScopedEnv driver_;
    ScopedEnv file_;
    ScopedEnv delay_;
};

// The real program with these arguments.
class Program : public ChildProcess {
public:
    explicit Program(const std::vector<std::string>& arguments = {},
                     const std::map<std::string, std::string>& environment = {},
                     const std::string& folder = {});
};

// The X ids of the program's windows that are shown now.
std::vector<std::string> visible_program_windows();
// Waits until exactly count of them are shown (at most 10 s) and returns them.
std::vector<std::string> wait_for_windows(std::size_t count);

// A complete config.ini, the defaults with the given values replaced: {"section/key", value}.
std::string config_with(const std::map<std::string, std::string>& values);

// A temporary working directory holding the program's img/, sound/ and help pages and the given
// config.ini (none when nullptr).
class WorkDir : public TestDir {
public:
    explicit WorkDir(const std::optional<std::string>& config);
    explicit WorkDir(const char* config)
        : WorkDir(config == nullptr ? std::nullopt : std::optional<std::string>(config)) {}
    explicit WorkDir(const std::string& config) : WorkDir(std::optional<std::string>(config)) {}

    // Puts a sound of the test's own at sound/NAME. The folder's sound/ is then a copy of the
    // program's: until then it is a link into the source tree, which no test may change.
    void put_sound(const std::string& name, const std::string& contents);
};

// Every top-level window of type T that is open now.
template <typename T>
std::vector<T*> open_windows() {
    std::vector<T*> found;
    for (wxWindow* window : wxTopLevelWindows) {
        if (auto* typed = dynamic_cast<T*>(window); typed != nullptr && !typed->IsBeingDeleted()) {
            found.push_back(typed);
        }
    }
    return found;
}

// The control of type T called name (SetName) in window, or a failed test.
wxWindow* find_named(wxWindow* window, const char* name);
template <typename T>
T* named(wxWindow* window, const char* name) {
    auto* found = dynamic_cast<T*>(find_named(window, name));
    if (found == nullptr) throw std::runtime_error(std::string("no control of that kind: ") + name);
    return found;
}

// Destroys every top-level window and lets the toolkit finish deleting them.
void close_all_windows();

// Answers every modal dialog (message boxes included) with OK instead of showing it, and keeps
// what each said.
class DialogRecorder : public wxModalDialogHook {
public:
    struct Shown {
        std::string caption;
        std::string message;
    };
    DialogRecorder() { Register(); }
    ~DialogRecorder() override { Unregister(); }
    std::vector<Shown> shown;

protected:
    int Enter(wxDialog* dialog) override;
    void Exit(wxDialog*) override {}
};
