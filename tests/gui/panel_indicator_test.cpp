// The item in the desktop's panel, read and driven through a stand-in panel on the test's private
// session bus, as a real panel reads and drives it.
#include "panel_indicator.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <gtk/gtkx.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>

#include "gui_test_support.h"
#include "panel_watcher.h"
#include "scoped_env.h"
#include "ui_text.h"

namespace {

using namespace std::chrono_literals;

const std::array<std::string, 3> kPresetLabels = {"25分", "5分", "15分"};
const std::string kIcon = std::string(SOURCE_DIR) + "/packaging/icons/32x32/wbtimer.png";

// What reaches standard error while the object lives: the item must stay silent, whatever the bus
// holds.
class CapturedStderr {
public:
    CapturedStderr() : file_(std::tmpfile()), saved_(::dup(STDERR_FILENO)) {
        std::fflush(stderr);
        ::dup2(::fileno(file_), STDERR_FILENO);
    }
    ~CapturedStderr() {
        restore();
        std::fclose(file_);
    }
    CapturedStderr(const CapturedStderr&) = delete;
    CapturedStderr& operator=(const CapturedStderr&) = delete;

    std::string text() {
        restore();
        std::string text;
        std::rewind(file_);
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, file_)) > 0) text.append(buffer, n);
        return text;
    }

private:
    void restore() {
        if (saved_ < 0) return;
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
    }
    std::FILE* file_;
    int saved_;
};

// An old-style tray icon on the display: what the indicator library puts up by itself when no
// panel host answers.
bool tray_icon_shown() {
    GList* windows = gtk_window_list_toplevels();
    bool found = false;
    for (GList* at = windows; at != nullptr; at = at->next) {
        if (GTK_IS_PLUG(at->data)) found = true;
    }
    g_list_free(windows);
    return found;
}

// The presets, the next period, the task's submenu, pause and resume, the pause for a while's
// submenu, the extension, the window, the statistics, quit.
constexpr std::size_t kMenuEntries = 11;

std::vector<std::string> entry_labels(const PanelItem& item) {
    std::vector<std::string> labels;
    for (const PanelMenuEntry& entry : item.menu()) {
        if (!entry.separator && entry.visible) labels.push_back(entry.label);
    }
    return labels;
}

std::vector<std::string> members(const std::vector<BusSignal>& signals, std::size_t from) {
    std::vector<std::string> names;
    for (std::size_t i = from; i < signals.size(); ++i) names.push_back(signals[i].member);
    return names;
}

class PanelIndicatorTest : public ::testing::Test {
protected:
    // Every test checks that nothing was written to standard error.
    void TearDown() override {
        indicator.reset();
        wait_for(100ms);
        EXPECT_EQ(stderr_capture.text(), "");
    }

    // The indicator, with actions that record what they were asked to do.
    void create(const std::string& icon = kIcon, const Translator& texts = source_texts()) {
        PanelActions actions;
        actions.start_preset = [this](Preset preset) {
            calls.push_back("preset " + std::to_string(preset_number(preset)));
        };
        actions.start_next = [this] { calls.push_back("next"); };
        actions.toggle = [this] { calls.push_back("toggle"); };
        actions.show_window = [this] { calls.push_back("show window"); };
        actions.show_statistics = [this] { calls.push_back("show statistics"); };
        actions.quit = [this] { calls.push_back("quit"); };
        actions.extend = [this] { calls.push_back("extend"); };
        actions.pause_for = [this](long minutes) {
            calls.push_back("pause for " + std::to_string(minutes));
        };
        actions.pause_until_tomorrow = [this] { calls.push_back("pause until tomorrow"); };
        indicator = std::make_unique<PanelIndicator>(icon, std::move(actions), texts);
        indicator->set_preset_labels(kPresetLabels);
        indicator->set_extend_label("5分延長");
        indicator->set_pause_until_label("明日の09:00まで");
    }

    // A panel host and the indicator's item in it.
    PanelItem published() {
        if (!indicator) create();
        if (!watcher) watcher = std::make_unique<PanelWatcher>();
        EXPECT_TRUE(watcher->owns_name());
        auto item = watcher->wait_for_item();
        if (!item) throw std::runtime_error("the item never registered");
        // Registered before its menu could be read: wait for that too.
        wait_until([&] { return entry_labels(*item).size() == kMenuEntries; }, 10s);
        return *item;
    }

    CapturedStderr stderr_capture;
    std::unique_ptr<PanelWatcher> watcher;
    std::unique_ptr<PanelIndicator> indicator;
    std::vector<std::string> calls;
};

TEST_F(PanelIndicatorTest, WithoutAHostShowsNothingAndAppearsWhenOneComes) {
    create();
    indicator->show_status(true, "24:59");
    // Longer than the library waits before it would fall back to a tray icon.
    wait_for(500ms);
    EXPECT_FALSE(indicator->is_published());
    EXPECT_FALSE(tray_icon_shown());

    // What was shown while no host was there is what the host finds.
    const PanelItem item = published();
    EXPECT_TRUE(indicator->is_published());
    EXPECT_EQ(item.text("XAyatanaLabel"), "24:59");
    EXPECT_EQ(item.text("Title"), "24:59 - なぎタイマー");

    // The host goes: still no tray icon of its own. A host that comes later finds the item.
    watcher.reset();
    wait_for(500ms);
    EXPECT_FALSE(tray_icon_shown());
    indicator->show_status(true, "24:58");
    const PanelItem again = published();
    EXPECT_EQ(again.text("XAyatanaLabel"), "24:58");
    EXPECT_FALSE(tray_icon_shown());
}

TEST_F(PanelIndicatorTest, WithoutASessionBusNothingFails) {
    const TestDir runtime;
    const struct {
        const char* address;
        const char* runtime_dir;
    } buses[] = {
        {"unix:path=/nonexistent/bus", nullptr},
        {"not an address", nullptr},
        // No address at all and no bus in the runtime folder.
        {nullptr, runtime.path().c_str()},
    };
    for (const auto& bus : buses) {
        const ScopedEnv address("DBUS_SESSION_BUS_ADDRESS", bus.address);
        const ScopedEnv runtime_dir("XDG_RUNTIME_DIR", bus.runtime_dir);
        create();
        indicator->show_status(true, "10:00");
        indicator->set_preset_labels({"1分", "2分", "3分"});
        wait_for(300ms);
        EXPECT_FALSE(indicator->is_published());
        EXPECT_FALSE(tray_icon_shown());
        indicator.reset();
    }
}

TEST_F(PanelIndicatorTest, LabelAndTitleFollowTheCountdown) {
    const PanelItem item = published();
    const struct {
        bool counting;
        const char* remaining;
        const char* label;
        const char* title;
    } cases[] = {
        {false, "00:00", "", "なぎタイマー"},  // idle
        {true, "25:00", "25:00", "25:00 - なぎタイマー"},
        {true, "24:59", "24:59", "24:59 - なぎタイマー"},
        {true, "120:00", "120:00", "120:00 - なぎタイマー"},
        {false, "00:00", "", "なぎタイマー"},  // finished
        {true, "00:09", "00:09", "00:09 - なぎタイマー"},
    };
    for (const auto& c : cases) {
        indicator->show_status(c.counting, c.remaining);
        EXPECT_EQ(item.wait_for_text("XAyatanaLabel", c.label), c.label) << c.remaining;
        EXPECT_EQ(item.text("Title"), c.title) << c.remaining;
    }
    EXPECT_EQ(item.text("Status"), "Active");
    EXPECT_EQ(item.text("IconName"), kIcon);
}

// The menu's own entries and the program's name in the user's language; the presets' labels come
// as the main window shows them.
TEST_F(PanelIndicatorTest, SpeaksTheUsersLanguage) {
    use_language(Language::English);
    create(kIcon, interface_texts());
    const PanelItem item = published();
    EXPECT_EQ(entry_labels(item),
              (std::vector<std::string>{"25分", "5分", "15分", "Start the next period", "Task",
                                        "Pause or resume", "Pause for a while", "5分延長",
                                        "Show the window", "Statistics", "Quit"}));
    indicator->show_status(true, "24:59");
    EXPECT_EQ(item.wait_for_text("XAyatanaLabel", "24:59"), "24:59");
    EXPECT_EQ(item.text("Title"), "24:59 - Work and Break Timer");
    use_language(Language::Japanese);
}

TEST_F(PanelIndicatorTest, MenuEntriesRunTheirActions) {
    const PanelItem item = published();
    EXPECT_EQ(entry_labels(item),
              (std::vector<std::string>{"25分", "5分", "15分", "次を開始", "作業内容",
                                        "一時停止・再開", "しばらく一時停止", "5分延長",
                                        "ウィンドウを表示", "統計", "終了"}));
    indicator->show_status(true, "03:00");
    const struct {
        const char* entry;
        const char* call;
    } cases[] = {
        {"5分", "preset 2"},
        {"25分", "preset 1"},
        {"15分", "preset 3"},
        {"次を開始", "next"},
        {"一時停止・再開", "toggle"},
        {"5分延長", "extend"},
        {"ウィンドウを表示", "show window"},
        {"統計", "show statistics"},
        {"終了", "quit"},
    };
    for (const auto& c : cases) {
        const auto entry = item.entry(c.entry);
        ASSERT_TRUE(entry) << c.entry;
        calls.clear();
        ASSERT_TRUE(item.click(entry->id)) << c.entry;
        EXPECT_TRUE(wait_until([&] { return !calls.empty(); }, 10s)) << c.entry;
        EXPECT_EQ(calls, std::vector<std::string>{c.call}) << c.entry;
    }
}

// The pause for a while's submenu: its entries, the last with the hour it is given, each asking
// for its pause; the hour follows the settings.
TEST_F(PanelIndicatorTest, PauseForAWhileOffersItsSpansAndTheHourTomorrow) {
    const PanelItem item = published();
    const auto submenu = item.entry("しばらく一時停止");
    ASSERT_TRUE(submenu);
    EXPECT_TRUE(submenu->submenu);
    const auto labels = [&] {
        std::vector<std::string> shown;
        for (const PanelMenuEntry& entry : item.menu(submenu->id)) shown.push_back(entry.label);
        return shown;
    };
    EXPECT_TRUE(wait_until([&] { return labels().size() == 4; }, 10s));
    EXPECT_EQ(labels(), (std::vector<std::string>{"30分間", "1時間", "2時間", "明日の09:00まで"}));
    const struct {
        std::size_t entry;
        const char* call;
    } cases[] = {{0, "pause for 30"},
                 {1, "pause for 60"},
                 {2, "pause for 120"},
                 {3, "pause until tomorrow"}};
    for (const auto& c : cases) {
        calls.clear();
        ASSERT_TRUE(item.click(item.menu(submenu->id).at(c.entry).id)) << c.call;
        EXPECT_TRUE(wait_until([&] { return !calls.empty(); }, 10s)) << c.call;
        EXPECT_EQ(calls, std::vector<std::string>{c.call});
    }
    indicator->set_pause_until_label("明日の07:30まで");
    EXPECT_TRUE(wait_until([&] { return labels().back() == "明日の07:30まで"; }, 10s));
}

TEST_F(PanelIndicatorTest, PauseEntryIsGreyedWhenNothingCanBePaused) {
    const PanelItem item = published();
    const auto toggle_enabled = [&] { return item.entry("一時停止・再開").value().enabled; };
    for (const bool can_toggle : {false, true, false, true}) {
        indicator->show_status(can_toggle, "12:00");
        EXPECT_TRUE(wait_until([&] { return toggle_enabled() == can_toggle; }, 10s)) << can_toggle;
    }
    // A greyed entry that a panel clicks anyway does nothing.
    indicator->show_status(false, "00:00");
    ASSERT_TRUE(wait_until([&] { return !toggle_enabled(); }, 10s));
    ASSERT_TRUE(item.click(item.entry("一時停止・再開")->id));
    ASSERT_TRUE(item.click(item.entry("ウィンドウを表示")->id));
    ASSERT_TRUE(wait_until([&] { return !calls.empty(); }, 10s));
    wait_for(100ms);
    EXPECT_EQ(calls, std::vector<std::string>{"show window"});
}

TEST_F(PanelIndicatorTest, NewPresetLabelsRelabelTheMenu) {
    const PanelItem item = published();
    indicator->set_preset_labels({"50分", "10分", "0分"});
    indicator->set_extend_label("10分延長");
    const std::vector<std::string> expected = {"50分",
                                               "10分",
                                               "0分",
                                               "次を開始",
                                               "作業内容",
                                               "一時停止・再開",
                                               "しばらく一時停止",
                                               "10分延長",
                                               "ウィンドウを表示",
                                               "統計",
                                               "終了"};
    EXPECT_TRUE(wait_until([&] { return entry_labels(item) == expected; }, 10s));
    EXPECT_EQ(entry_labels(item), expected);
    // The relabelled entry still starts its preset.
    ASSERT_TRUE(item.click(item.entry("10分")->id));
    EXPECT_TRUE(wait_until([&] { return !calls.empty(); }, 10s));
    EXPECT_EQ(calls, std::vector<std::string>{"preset 2"});
}

// Each tick sends the new title and the new label and nothing more; repeating what is shown sends
// nothing, so an idle timer costs the panel nothing.
TEST_F(PanelIndicatorTest, OnlyChangesReachThePanel) {
    const PanelItem item = published();
    indicator->show_status(true, "25:00");
    ASSERT_TRUE(item.sync());
    std::size_t before = watcher->signals().size();

    for (int i = 0; i < 50; ++i) {
        indicator->show_status(true, "25:00");
        indicator->set_preset_labels(kPresetLabels);
    }
    ASSERT_TRUE(item.sync());
    EXPECT_EQ(members(watcher->signals(), before), std::vector<std::string>{});

    for (const char* remaining : {"24:59", "24:58"}) {
        before = watcher->signals().size();
        indicator->show_status(true, remaining);
        ASSERT_TRUE(item.sync());
        EXPECT_EQ(members(watcher->signals(), before),
                  (std::vector<std::string>{"NewTitle", "XAyatanaNewLabel"}))
            << remaining;
    }

    indicator->show_status(false, "00:00");
    ASSERT_TRUE(item.sync());
    before = watcher->signals().size();
    for (int i = 0; i < 50; ++i) indicator->show_status(false, "00:00");
    ASSERT_TRUE(item.sync());
    EXPECT_EQ(members(watcher->signals(), before), std::vector<std::string>{});
}

TEST_F(PanelIndicatorTest, AnActionMayDestroyTheIndicator) {
    PanelActions actions;
    actions.quit = [this] {
        calls.push_back("quit");
        indicator.reset();
    };
    indicator = std::make_unique<PanelIndicator>(kIcon, std::move(actions));
    const PanelItem item = published();
    const auto quit = item.entry("終了");
    ASSERT_TRUE(quit);
    // A double click: usually both are queued before either runs, and the second must not reach
    // the destroyed indicator; if the first ran already, the second finds no menu and fails.
    item.click(quit->id, 2);
    EXPECT_TRUE(wait_until([&] { return indicator == nullptr; }, 10s));
    wait_for(200ms);
    EXPECT_EQ(calls, std::vector<std::string>{"quit"});
}

TEST_F(PanelIndicatorTest, IconIsAFileOrAThemeName) {
    namespace fs = std::filesystem;
    const TestDir dir;  // the working directory
    fs::create_directory(dir.file("img"));
    fs::copy_file(kIcon, dir.file("img/panel.png"));
    fs::create_directory(dir.file("img/folder.png"));
    const struct {
        std::string given;
        std::string shown;
    } cases[] = {
        {kIcon, kIcon},
        {"img/panel.png", dir.file("img/panel.png")},
        {"./img/../img/panel.png", dir.file("img/panel.png")},
        {"img/missing.png", "wbtimer"},  // the installed theme icon stands in
        {"img/folder.png", "wbtimer"},   // not a file
        {"alarm-clock", "alarm-clock"},  // a theme name as it is
    };
    for (const auto& c : cases) {
        create(c.given);
        const PanelItem item = published();
        EXPECT_EQ(item.wait_for_text("IconName", c.shown), c.shown) << c.given;
        // A fresh panel for each: the next item may come on another connection.
        indicator.reset();
        watcher.reset();
    }
}

// The stand-in panel as the program's tests use it: the item lives in another process, which the
// quit entry ends.
TEST_F(PanelIndicatorTest, StandInPanelDrivesAnItemInAnotherProcess) {
    watcher = std::make_unique<PanelWatcher>();
    ChildProcess holder({TEST_BIN_DIR "/panel_item_holder", "12:34"});
    const auto item = watcher->wait_for_item();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->wait_for_text("XAyatanaLabel", "12:34"), "12:34");
    EXPECT_EQ(item->text("Title"), "12:34 - なぎタイマー");
    const auto quit = item->entry("終了");
    ASSERT_TRUE(quit);
    EXPECT_TRUE(item->click(quit->id));
    EXPECT_EQ(holder.exit_code(10s), 0) << "the quit entry did not end the process";
    EXPECT_EQ(holder.errors(), "");
    // The panel forgets an item whose process has gone.
    EXPECT_TRUE(wait_until([&] { return watcher->items().empty(); }, 10s));
}

}  // namespace
