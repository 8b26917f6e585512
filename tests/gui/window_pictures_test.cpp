// The windows as the user sees them, pixel for pixel: in Japanese they must look exactly as they
// did before the interface could speak another language. The pictures in reference/ were taken
// from the windows as they were then (the counting main window's again once the preset that runs
// was marked with a line under its label); a window whose Japanese texts have not changed must
// match its picture to the last pixel.
#include "window_pictures.h"

#include <gtest/gtest.h>
#include <wx/toplevel.h>

#include <filesystem>
#include <string>

#include "end_popup.h"
#include "gui_test_support.h"
#include "log_window.h"
#include "main_window.h"
#include "test_timer.h"

namespace {

using namespace std::chrono_literals;

const std::string kReferences = SOURCE_DIR "/tests/gui/reference/";

// The log window of a fixed file, the same on every day: the header alone, since the ring's
// entries belong in [timer_log] and these stand where the file's last section ends.
std::string fixed_log() {
    return config_with({{"timer_log/max", "3"}, {"timer_log/current", "3"}}) +
           "log1 = 25分,2026/12/15 09:00:00,2026/12/15 09:25:01\n"
           "log2 = 5分,2026/12/15 09:25:10,2026/12/15 09:30:11\n";
}

class JapaneseWindows : public ::testing::Test {
protected:
    void SetUp() override { keep_pointer_away(); }
    void TearDown() override { close_all_windows(); }

    // The window's picture matches its reference (waiting for it to be drawn as it should).
    void expect_as_before(wxTopLevelWindow* window, const std::string& name) {
        const std::string reference = kReferences + name + ".png";
        ASSERT_TRUE(std::filesystem::exists(reference)) << reference;
        long differing = -1;
        const bool same = wait_until(
            [&] {
                differing = differing_pixels(window_picture(window, "ja_" + name), reference);
                return differing == 0;
            },
            5s, 200ms);
        EXPECT_TRUE(same) << name << ": " << differing << " pixels differ from " << reference;
    }
};

TEST_F(JapaneseWindows, MainWindowIdleAndCountingLookAsBefore) {
    WorkDir dir(config_with({}));
    TestTimer timer;
    MainWindow* window = timer.open_window();
    window->Move(40, 40);
    expect_as_before(window, "main_idle");

    timer.session().start(Preset::Work, StartedBy::Button);
    timer.send_ticks(6);
    expect_as_before(window, "main_counting");
}

TEST_F(JapaneseWindows, LogWindowLooksAsBefore) {
    WorkDir dir(fixed_log());
    auto* window = new LogWindow(nullptr);
    window->Move(40, 40);
    window->Show();
    ASSERT_TRUE(wait_until([window] { return window->IsShownOnScreen(); }));
    expect_as_before(window, "log");
}

TEST_F(JapaneseWindows, EndPopupLooksAsBefore) {
    WorkDir dir(config_with({}));
    TestTimer timer;
    MainWindow* owner = timer.open_window();
    owner->Move(300, 300);
    auto* popup = new EndPopup(owner, L"時間になりました。お疲れさまでした。");
    popup->Move(40, 40);
    popup->Show();
    ASSERT_TRUE(wait_until([popup] { return popup->IsShownOnScreen(); }));
    expect_as_before(popup, "end_popup");
}

}  // namespace
