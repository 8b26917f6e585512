// What the main window's tests share: finding its controls, and a window opened for each test.
#pragma once

#include <gtest/gtest.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <utility>

#include "end_popup.h"
#include "gui_test_support.h"
#include "main_window.h"
#include "test_timer.h"

namespace main_window_test {

using namespace std::chrono_literals;

// After a state is reached, long enough for a doubled action to show.
inline constexpr auto kSecondLook = 300ms;

inline std::string label_of(wxWindow* text) { return text->GetLabel().utf8_string(); }

inline wxButton* preset(MainWindow* w, int n) {
    return named<wxButton>(w, MainWindow::kPresetNames[n - 1]);
}
inline wxWindow* remaining(MainWindow* w) { return named<wxWindow>(w, MainWindow::kRemainingName); }
inline std::string remaining_text(MainWindow* w) { return label_of(remaining(w)); }
inline wxBitmapButton* small_button(MainWindow* w, const char* name) {
    return named<wxBitmapButton>(w, name);
}
inline wxBitmapButton* pause_button(MainWindow* w) {
    return small_button(w, MainWindow::kPauseName);
}
inline wxButton* ok_button(EndPopup* popup) { return named<wxButton>(popup, EndPopup::kOkName); }

// Whether the pause button shows the image in the file, pixel for pixel.
inline bool shows_image(MainWindow* w, const char* path) {
    const wxImage shown = pause_button(w)->GetBitmap().ConvertToImage();
    const wxImage file(path, wxBITMAP_TYPE_PNG);
    return shown.IsOk() && file.IsOk() && shown.GetSize() == file.GetSize() &&
           std::equal(shown.GetData(), shown.GetData() + 3 * file.GetWidth() * file.GetHeight(),
                      file.GetData());
}

class MainWindowTest : public ::testing::Test {
protected:
    // The timer and its windows go before the folder they work in.
    void TearDown() override {
        timer_.reset();
        dir_.reset();
    }

    // The test's folder with this config.ini (a WorkDir's), instead of the one before.
    template <typename Config>
    WorkDir& use_folder(Config&& config) {
        timer_.reset();
        dir_.reset();
        dir_ = std::make_unique<WorkDir>(std::forward<Config>(config));
        return *dir_;
    }

    // The timer of the folder the test made, and its window; the one before goes.
    MainWindow* open_main() {
        timer_ = std::make_unique<TestTimer>();
        MainWindow* window = timer_->open_window();
        window->Centre();
        wait_until([window] { return window->IsShownOnScreen(); });
        return window;
    }
    TestTimer& timer() { return *timer_; }
    const Countdown& countdown() { return timer_->countdown(); }

private:
    std::unique_ptr<WorkDir> dir_;
    std::unique_ptr<TestTimer> timer_;
};

}  // namespace main_window_test
