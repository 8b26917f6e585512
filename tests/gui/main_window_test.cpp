// The main window as a person uses it: what it shows, its buttons, its help page.
#include "main_window.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <sys/stat.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/iconbndl.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

#include "end_popup.h"
#include "gui_test_support.h"
#include "log_window.h"
#include "main_window_fixture.h"
#include "scoped_env.h"
#include "settings_window.h"

namespace {

using namespace main_window_test;

// A preset's label is the configured text itself followed by 分, not a number read and printed
// again: "05" has to show as "05分", with its zero. The other two presets are left to what
// config_with gives them. use_folder has to come before open_main, which builds the timer of the
// folder made last.
TEST_F(MainWindowTest, LooksAsSpecifiedBeforeAnyCountdown) {
    use_folder(config_with({{"button/btn1_time", "05"}}));
    MainWindow* w = open_main();
    EXPECT_EQ(w->GetTitle().utf8_string(), "なぎタイマー");
    const long style = w->GetWindowStyleFlag();
    // The first three flags are part of wxWidgets' default frame style, so a window created with
    // that style unchanged would fail here.
    EXPECT_FALSE(style & wxRESIZE_BORDER);
    EXPECT_FALSE(style & wxMINIMIZE_BOX);
    EXPECT_FALSE(style & wxMAXIMIZE_BOX);
    EXPECT_TRUE(style & wxCLOSE_BOX);
    EXPECT_TRUE(style & wxCAPTION);
    EXPECT_EQ(preset(w, 1)->GetLabel().utf8_string(), "05分");
    EXPECT_EQ(preset(w, 2)->GetLabel().utf8_string(), "5分");
    EXPECT_EQ(preset(w, 3)->GetLabel().utf8_string(), "15分");
    EXPECT_EQ(remaining_text(w), "00:00");
    // The remaining time is the large text of the window.
    EXPECT_GE(remaining(w)->GetTextExtent("00:00").y,
              2 * preset(w, 1)->GetTextExtent(preset(w, 1)->GetLabel()).y);
    EXPECT_TRUE(shows_image(w, "img/pause.png"));
    for (const char* name :
         {MainWindow::kPauseName, MainWindow::kMinimiseName, MainWindow::kLogName,
          MainWindow::kHelpName, MainWindow::kSettingsName}) {
        // Each image is measured against its own button's client area; one that fills it exactly
        // still passes.
        const wxSize image = small_button(w, name)->GetBitmap().GetSize();
        const wxSize room = small_button(w, name)->GetClientSize();
        EXPECT_TRUE(image.x <= room.x && image.y <= room.y) << name << ": the image is cut off";
    }

    // Created in the order they stand in: the bottom row left to right.
    const wxWindowList& children = preset(w, 1)->GetParent()->GetChildren();
    // wxWidgets keeps children in the order they were created, and that is also the default order
    // of the Tab key. The whole list is compared, so a control added, removed or created in
    // another place fails the test until the expected list follows.
    std::vector<wxWindow*> order(children.begin(), children.end());
    const std::vector<wxWindow*> expected = {
        preset(w, 1),
        preset(w, 2),
        preset(w, 3),
        pause_button(w),
        remaining(w),
        small_button(w, MainWindow::kMinimiseName),
        small_button(w, MainWindow::kLogName),
        small_button(w, MainWindow::kSettingsName),
        small_button(w, MainWindow::kHelpName),
    };
    EXPECT_EQ(order, expected);

    // Every control fits in the window.
    const wxRect client(wxPoint(0, 0), w->GetClientSize());
    // A control's rectangle is relative to its parent, so this comparison takes the parent's
    // origin to be that of the window's client area.
    for (wxWindow* child : expected) {
        EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetName();
    }
    screenshot("main_window");
}

// A preset's label is shown whole for the widest values it may hold.
TEST_F(MainWindowTest, PresetLabelsAreShownWhole) {
    // The second value is 60 in full-width digits, which take more room than the ASCII ones. The
    // label must keep them as they were written, not turn them into "60".
    for (const char* minutes : {"60", "\uFF16\uFF10"}) {
        use_folder(config_with({{"button/btn2_time", minutes}}));
        MainWindow* w = open_main();
        // The text and widths are read from the GTK label inside the button, as the button's own
        // size would not show whether its text is cut. The type is asserted first because the
        // casts below depend on it.
        GtkWidget* label = gtk_bin_get_child(GTK_BIN(preset(w, 2)->GetHandle()));
        ASSERT_TRUE(GTK_IS_LABEL(label));
        EXPECT_EQ(gtk_label_get_text(GTK_LABEL(label)), std::string(minutes) + "分");
        // The second argument would return the minimum width, which can be less than the text
        // needs when a label may shorten it; only the natural width is asked for.
        int needed = 0;
        gtk_widget_get_preferred_width(label, nullptr, &needed);
        EXPECT_LE(needed, gtk_widget_get_allocated_width(label)) << minutes << ": cut off";
        close_all_windows();
    }
}

// What a person sees when the pointer rests on each button.
TEST_F(MainWindowTest, EachButtonTellsWhatItDoesWhenThePointerRestsOnIt) {
    use_folder(config_with({}));
    MainWindow* w = open_main();
    const std::pair<const char*, const char*> tips[] = {
        {MainWindow::kPresetNames[0],
         "タイマーを開始します。設定したショートカットキー ＋ 1でも開始できます。"},
        {MainWindow::kPresetNames[1],
         "タイマーを開始します。設定したショートカットキー ＋ 2でも開始できます。"},
        {MainWindow::kPresetNames[2],
         "タイマーを開始します。設定したショートカットキー ＋ 3でも開始できます。"},
        {MainWindow::kPauseName,
         "タイマーを停止・再開します。設定したショートカットキー ＋ 9でもできます。"},
        {MainWindow::kMinimiseName, "最小化"},
        {MainWindow::kLogName, "ログを表示"},
        {MainWindow::kHelpName, "ヘルプ"},
        {MainWindow::kSettingsName, "設定"},
    };
    // The tooltip comes up only after a delay, so it is polled for. The eight texts all differ, so
    // one still showing from the button before cannot pass for the next.
    for (const auto& [name, tip] : tips) {
        hover(find_named(w, name));
        EXPECT_TRUE(wait_until([&] { return shown_tooltip() == tip; }))
            << name << " shows \"" << shown_tooltip() << "\"";
    }
}

TEST_F(MainWindowTest, ClickStartsTheCountdownAndTheToggleSwapsTheImage) {
    use_folder(config_with({{"button/btn1_time", "1"}}));
    MainWindow* w = open_main();
    click(preset(w, 1));
    EXPECT_EQ(remaining_text(w), "00:00");  // untouched until the first tick
    // The first tick shows the full minute and the second takes one off it: 00:00, then 01:00,
    // then 00:59.
    ASSERT_TRUE(wait_until([&] { return remaining_text(w) == "01:00"; }, 3s));
    ASSERT_TRUE(wait_until([&] { return remaining_text(w) == "00:59"; }, 3s));
    screenshot("main_window_running");

    // The image tells what a click would do: pause while running, play while paused. Idle and
    // running therefore look alike.
    EXPECT_TRUE(shows_image(w, "img/pause.png"));

    click(pause_button(w));
    EXPECT_TRUE(wait_until([&] { return countdown().state() == CountdownState::Paused; }));
    wait_for(kSecondLook);  // a click that toggled twice would be running again
    EXPECT_EQ(countdown().state(), CountdownState::Paused);
    EXPECT_TRUE(shows_image(w, "img/play.png"));
    const std::string paused_at = remaining_text(w);
    click(pause_button(w));
    EXPECT_TRUE(wait_until([&] { return countdown().state() == CountdownState::Running; }));
    wait_for(kSecondLook);
    EXPECT_EQ(countdown().state(), CountdownState::Running);
    EXPECT_TRUE(shows_image(w, "img/pause.png"));
    // The state alone does not prove that time moves again; the text has to leave the value it was
    // paused at, for example from 00:58 to 00:57.
    ASSERT_TRUE(wait_until([&] { return remaining_text(w) != paused_at; }, 3s));
}

// Whether the button's label is drawn with a line under it, as GTK has it.
bool underlined_label(wxButton* button) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(button->GetHandle()));
    if (child == nullptr || !GTK_IS_LABEL(child)) return false;
    const std::string shown = gtk_label_get_label(GTK_LABEL(child));
    return gtk_label_get_use_markup(GTK_LABEL(child)) && shown.rfind("<u>", 0) == 0;
}

// The window says what runs: a line under the running preset's label, and the period and its
// place in the round as the time's tooltip and to a screen reader. A pause of the user's own
// looks as the time always does.
TEST_F(MainWindowTest, ItSaysWhatRuns) {
    use_folder(config_with({{"button/btn1_time", "1"}, {"cycle/long_break_every", "4"}}));
    MainWindow* w = open_main();
    const wxColour time_colour = remaining(w)->GetForegroundColour();
    const auto underlined = [w] {
        std::string marks;
        for (int n = 1; n <= kPresetCount; ++n) marks += underlined_label(preset(w, n)) ? '_' : '.';
        return marks;
    };
    EXPECT_EQ(underlined(), "...");
    EXPECT_EQ(remaining(w)->GetToolTipText(), "");
    const wxSize size = preset(w, 1)->GetSize();
    click(preset(w, 1));
    ASSERT_TRUE(wait_until([&] { return underlined() == "_.."; }));
    EXPECT_EQ(preset(w, 1)->GetSize(), size) << "the mark moves nothing";
    EXPECT_EQ(remaining(w)->GetToolTipText().utf8_string(), "作業 1/4");
    click(pause_button(w));
    ASSERT_TRUE(wait_until([&] { return countdown().state() == CountdownState::Paused; }));
    EXPECT_EQ(underlined(), "_..") << "paused, it is still the one that runs";
    EXPECT_EQ(remaining(w)->GetForegroundColour(), time_colour);
    screenshot("main_window_says_what_runs");
    // The work ended, the break after it is the first of the round too.
    timer().session().toggle();
    timer().send_ticks(61);
    ASSERT_EQ(countdown().state(), CountdownState::Finished);
    EXPECT_EQ(underlined(), "...");
    // Started as its button starts it (the end's message stands over the buttons).
    timer().session().start(Preset::ShortBreak, StartedBy::Button);
    EXPECT_EQ(underlined(), "._.");
    EXPECT_EQ(remaining(w)->GetToolTipText().utf8_string(), "短い休憩 1/4");
}

TEST_F(MainWindowTest, ToggleBeforeAnyStartDoesNothing) {
    use_folder(config_with({}));
    MainWindow* w = open_main();
    click(pause_button(w));
    // Clicks are handled in their order: once the preset's has been, the pause's was too.
    click(preset(w, 1));
    ASSERT_TRUE(wait_until([&] { return countdown().state() == CountdownState::Running; }));
    // Running is seen before the first tick, and until that tick the text stays as it was when
    // idle.
    EXPECT_EQ(remaining_text(w), "00:00");
    EXPECT_TRUE(shows_image(w, "img/pause.png"));
}

// Minutes more than a countdown holds: the click says so, and nothing starts.
TEST_F(MainWindowTest, APresetTooLongToCountIsToldNotStarted) {
    // The recorder exists before the window does, so a dialog raised at start-up would be counted
    // too and fail the message check below.
    use_folder(config_with({{"button/btn1_time", "99999999"}}));
    DialogRecorder dialogs;
    MainWindow* w = open_main();
    click(preset(w, 1));
    ASSERT_TRUE(wait_until([&] { return dialogs.shown.size() == 1; }));
    EXPECT_EQ(dialogs.shown[0].message,
              "作業時間（99999999分）は長すぎるため開始できません。71582788分以下にしてください。");
    // The refusal leaves the countdown as it was, with no start to undo.
    EXPECT_EQ(countdown().state(), CountdownState::Idle);
}

// An xdg-open of the test's own: it records its arguments and ends with the given status.
void stub_xdg_open(const WorkDir& dir, int status) {
    const std::string stub_dir = dir.file("stub");
    std::filesystem::create_directories(stub_dir);
    // The script writes one argument per line and replaces the file at each call, so "opened"
    // holds the last launch only.
    write_file(stub_dir + "/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"" +
                                           dir.file("opened") + "\"\nexit " +
                                           std::to_string(status) + "\n");
    // Without the execute permission the search through PATH would not run the script.
    std::filesystem::permissions(stub_dir + "/xdg-open", std::filesystem::perms::owner_all);
}

TEST_F(MainWindowTest, HelpOpensTheAbsolutePathWithXdgOpen) {
    WorkDir& dir = use_folder(config_with({}));
    stub_xdg_open(dir, 0);
    // The stub's folder stands first, so it is found before an xdg-open installed on the system.
    ScopedEnv path("PATH", dir.file("stub") + ":" + std::getenv("PATH"));
    DialogRecorder dialogs;
    MainWindow* w = open_main();
    click(small_button(w, MainWindow::kHelpName));
    // The shell creates the file before printf fills it, so the wait is for content, not for
    // existence.
    ASSERT_TRUE(wait_until([&] { return !read_file(dir.file("opened")).empty(); }));
    // Exact equality also rules out a second argument, which would add a line.
    EXPECT_EQ(read_file(dir.file("opened")), dir.path() + "/help.html\n");
    // Leaves a dialog wrongly raised after the opener has ended the time to appear.
    wait_for(300ms);
    EXPECT_TRUE(dialogs.shown.empty());
}

TEST_F(MainWindowTest, HelpThatCannotBeOpenedSaysWhereItWasLookedFor) {
    WorkDir& dir = use_folder(config_with({}));
    ScopedEnv path("PATH", dir.file("stub") + ":" + std::getenv("PATH"));
    DialogRecorder dialogs;
    MainWindow* w = open_main();

    // No browser: the opener fails, and says so only once it has ended.
    stub_xdg_open(dir, 3);
    click(small_button(w, MainWindow::kHelpName));
    ASSERT_TRUE(wait_until([&] { return dialogs.shown.size() == 1; }));
    EXPECT_NE(dialogs.shown[0].message.find(dir.path() + "/help.html"), std::string::npos)
        << dialogs.shown[0].message;
    // Shows that the stub really ran, so the dialog came from its exit status 3 and not from a
    // launch that never happened.
    EXPECT_FALSE(read_file(dir.file("opened")).empty());

    // No page: nothing is launched.
    std::filesystem::remove(dir.file("opened"));
    std::filesystem::remove(dir.file("help.html"));
    click(small_button(w, MainWindow::kHelpName));
    ASSERT_TRUE(wait_until([&] { return dialogs.shown.size() == 2; }));
    EXPECT_NE(dialogs.shown[1].message.find(dir.path() + "/help.html"), std::string::npos);
    wait_for(300ms);
    // The file was removed above, so finding it now could only mean a new launch.
    EXPECT_FALSE(std::filesystem::exists(dir.file("opened")));
}

TEST_F(MainWindowTest, WindowIconHasEverySizeOfTheIconFile) {
    use_folder(config_with({}));
    MainWindow* w = open_main();
    const wxIconBundle& icons = w->GetIcons();
    std::vector<int> sizes;
    for (size_t i = 0; i < icons.GetIconCount(); ++i) {
        const wxIcon icon = icons.GetIconByIndex(i);
        EXPECT_EQ(icon.GetWidth(), icon.GetHeight());
        sizes.push_back(icon.GetWidth());
    }
    // Order and count matter as well as the sizes: a repeated size or another order in the bundle
    // fails.
    EXPECT_EQ(sizes, (std::vector<int>{16, 32, 48}));
}

TEST_F(MainWindowTest, MinimiseButtonIconisesTheWindow) {
    use_folder(config_with({}));
    // On X11 a window is iconised by the window manager, at the window's request; with none
    // running, the request would go unanswered. It is started before the window opens, so that it
    // manages the window from the first.
    const WindowManager wm;
    MainWindow* w = open_main();
    wait_for(300ms);
    click(small_button(w, MainWindow::kMinimiseName));
    EXPECT_TRUE(wait_until([&] { return w->IsIconized(); }));
}

}  // namespace
