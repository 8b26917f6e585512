// What the tests of the interface's languages share: a language spoken while an object lives, a
// larger desktop font, reading a window's texts back, and the fixture that opens the timer of the
// test's folder.
#pragma once

#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <memory>
#include <string>

#include "gui_test_support.h"
#include "main_window.h"
#include "settings_window.h"
#include "test_timer.h"
#include "ui_text.h"
#include "window_pictures.h"

namespace languages_test {

using W = SettingsWindow;

// The windows speak language while the object lives; Japanese again after.
class Speaking {
public:
    explicit Speaking(Language language) { use_language(language); }
    ~Speaking() { use_language(Language::Japanese); }
    Speaking(const Speaking&) = delete;
    Speaking& operator=(const Speaking&) = delete;
};

// The desktop's font at a larger size while the object lives, as a user who needs larger text
// sets it; windows made meanwhile take it.
class LargerDesktopFont {
public:
    LargerDesktopFont() {
        GtkSettings* settings = gtk_settings_get_default();
        gchar* name = nullptr;
        g_object_get(settings, "gtk-font-name", &name, nullptr);
        before_ = name != nullptr ? name : "";
        g_free(name);
        g_object_set(settings, "gtk-font-name", "Sans 16", nullptr);
    }
    ~LargerDesktopFont() {
        g_object_set(gtk_settings_get_default(), "gtk-font-name", before_.c_str(), nullptr);
    }
    LargerDesktopFont(const LargerDesktopFont&) = delete;
    LargerDesktopFont& operator=(const LargerDesktopFont&) = delete;

private:
    std::string before_;
};

inline std::string utf8(const wxString& text) { return text.utf8_string(); }
inline std::string label(wxWindow* window, const char* name) {
    return utf8(named<wxWindow>(window, name)->GetLabel());
}
inline std::string tip(wxWindow* window, const char* name) {
    return utf8(named<wxWindow>(window, name)->GetToolTipText());
}

template <typename T>
T* shown(T* window) {
    window->Show();
    EXPECT_TRUE(wait_until([window] { return window->IsShownOnScreen(); }));
    return window;
}

inline W* open_settings(MainWindow* main) {
    click(named<wxWindow>(main, MainWindow::kSettingsName));
    EXPECT_TRUE(wait_until([] { return open_windows<W>().size() == 1; }));
    return shown(open_windows<W>().front());
}

class Languages : public ::testing::Test {
protected:
    void SetUp() override { keep_pointer_away(); }
    // The timer and its windows go before the folder they work in.
    void TearDown() override {
        close_timer();
        dir_.reset();
    }

    // The test's folder with this config.ini (a WorkDir's), instead of the one before.
    template <typename Config>
    WorkDir& use_folder(Config&& config) {
        close_timer();
        dir_.reset();
        dir_ = std::make_unique<WorkDir>(std::forward<Config>(config));
        return *dir_;
    }

    // The timer of the folder the test made, and its window; one at a time.
    MainWindow* open_main() {
        timer_ = std::make_unique<TestTimer>();
        return timer_->open_window();
    }
    void start(Preset preset) { timer_->session().start(preset, StartedBy::Button); }
    // Every window goes with it.
    void close_timer() {
        timer_.reset();
        close_all_windows();
    }
    void expect_no_window_cut_off(const std::string& where);

    std::unique_ptr<WorkDir> dir_;
    std::unique_ptr<TestTimer> timer_;
};

}  // namespace languages_test
