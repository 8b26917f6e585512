// Takes a picture of every window in both languages, from fixed settings, log and history, so
// that two versions of the program can be compared pixel for pixel and the windows looked at.
// Not a test: it asserts nothing. Usage (through tools/pictures): take_pictures FOLDER
#include <glib.h>
#include <wx/app.h>
#include <wx/choice.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "end_popup.h"
#include "gui_test_support.h"
#include "history_fixture.h"
#include "log_window.h"
#include "main_window.h"
#include "settings_window.h"
#include "statistics_window.h"
#include "statistics_year_window.h"
#include "task_dialog.h"
#include "test_timer.h"
#include "ui_text.h"
#include "window_pictures.h"

namespace {

using namespace std::chrono_literals;

// Set by main as the application object. Its OnRun is never called: main drives the pictures
// itself and uses OnInit only for the set-up.
class PictureApp : public wxApp {
public:
    bool OnInit() override {
        // wxImage reads and writes a format only once its handler is registered, and it takes
        // ownership of the handler.
        wxImage::AddHandler(new wxPNGHandler);
        wxImage::AddHandler(new wxICOHandler);
        return true;
    }
};

// As in the window tests: wxGTK asks for its idle handling only when an event comes.
gboolean wake_idle_handling(gpointer) {
    wxWakeUpIdle();
    // Keeps the source alive, so it fires again at each interval until main removes it.
    return G_SOURCE_CONTINUE;
}

// Puts the window at a fixed place, so that its position does not differ between runs, and hands
// the same pointer back so that the call can stand inside take().
template <typename T>
T* shown(T* window) {
    window->Move(40, 40);
    window->Show();
    wait_until([window] { return window->IsShownOnScreen(); });
    return window;
}

// Names each picture by language code and window name, so both languages share one folder without
// overwriting each other.
class Pictures {
public:
    Pictures(std::string folder, Language language)
        : folder_(std::move(folder)), prefix_(language_code(language)) {}

    void take(wxTopLevelWindow* window, const std::string& name) const {
        // A pointer left over the window could light up a button or open a tooltip, and the pause
        // lets pending drawing finish before the picture.
        keep_pointer_away();
        wait_for(200ms);
        const std::string taken = window_picture(window, prefix_ + "_" + name);
        keep(taken, name);
    }
    // The screen around window, with what it opened over it.
    void take_around(wxTopLevelWindow* window, const wxSize& more, const std::string& name) const {
        const wxRect rect = window->GetScreenRect();
        keep(
            screen_picture(wxRect(rect.GetPosition(), rect.GetSize() + more), prefix_ + "_" + name),
            name);
    }

private:
    void keep(const std::string& taken, const std::string& name) const {
        // Overwriting lets the same folder be used for a second run; without it copy_file would
        // throw on the first name already there.
        std::filesystem::copy_file(taken, folder_ + "/" + prefix_ + "_" + name + ".png",
                                   std::filesystem::copy_options::overwrite_existing);
    }

    std::string folder_;
    std::string prefix_;
};

// Walks the windows in one fixed order, since each step builds on the state the last one left. The
// folder, history and timer are declared in that order, so they are destroyed in reverse and the
// timer never outlives the history it follows.
void take_all(const std::string& folder, Language language) {
    WorkDir dir(config_with({{"button/btn2_time", "0"},
                             {"timer/end_type", "2"},
                             {"timer_log/max", "3"},
                             {"timer_log/current", "3"}}) +
                "log1 = 25分,2026/12/15 09:00:00,2026/12/15 09:25:01\n"
                "log2 = 5分,2026/12/15 09:25:10,2026/12/15 09:30:11\n");
    HistoryFixture history(dir.path());
    history.fill_year();
    // The user's own words, in the user's language.
    const std::array<std::string, 4> tasks =
        language == Language::Japanese
            ? std::array<std::string, 4>{"資料作成", "メール対応", "設計レビュー", "勉強会の準備"}
            : std::array<std::string, 4>{"Report draft", "Email", "Design review",
                                         "Study group prep"};
    history.name_tasks(tasks);
    use_language(language);
    const Pictures pictures(folder, language);

    TestTimer timer(&history.history());
    MainWindow* main = shown(timer.open_window());
    pictures.take(main, "main_idle");
    timer.session().start(Preset::Work, StartedBy::Button);
    // Six ticks delivered at once give the same remaining time in every run, without waiting six
    // seconds.
    timer.send_ticks(6);
    pictures.take(main, "main_counting");
    timer.session().toggle();
    pictures.take(main, "main_paused");

    // The time's menu; a picture of it over the window, then away with it.
    timer.session().set_task(tasks[0]);
    bool menu_taken = false;
    // Runs while the menu is open: takes the picture, closes the menu with Escape, then sets the
    // flag that the wait below watches.
    std::function<void()> take_menu = [&] {
        wait_for(200ms);
        pictures.take_around(main, wxSize(220, 170), "main_task_menu");
        press("", "Escape");
        menu_taken = true;
    };
    // In the menu's own loop, which the toolkit's posted calls do not reach.
    const auto on_menu = [&](wxMenuEvent& event) {
        // Lets the window's other handlers of this event run too.
        event.Skip();
        // The event comes as the menu opens, so the picture is put off to an idle callback. It
        // gets a pointer to the local take_menu, which stays valid because this function waits for
        // menu_taken before going on.
        g_idle_add(
            [](gpointer take) {
                (*static_cast<std::function<void()>*>(take))();
                // One shot: the callback must not take the picture again.
                return G_SOURCE_REMOVE;
            },
            &take_menu);
    };
    main->Bind(wxEVT_MENU_OPEN, on_menu);
    hover(find_named(main, MainWindow::kRemainingName));
    wxUIActionSimulator().MouseClick(wxMOUSE_BTN_RIGHT);
    wait_until([&] { return menu_taken; });
    // Unbind finds a functor by its address, which is why the handler has a name; left bound, it
    // would fire for later menus.
    main->Unbind(wxEVT_MENU_OPEN, on_menu);
    {
        // Shown without ShowModal, so the code runs on; the block destroys the dialog before the
        // next step.
        TaskDialog dialog(main, tr("作業内容"), tasks[0], timer.session().offered_tasks());
        pictures.take(shown(&dialog), "task_dialog");
    }

    click(find_named(main, MainWindow::kSettingsName));
    wait_until([] { return open_windows<SettingsWindow>().size() == 1; });
    // Until the desktop has said whether it tells the lock, the window may still change.
    wait_for(1500ms);
    pictures.take(shown(open_windows<SettingsWindow>().front()), "settings");
    open_windows<SettingsWindow>().front()->Destroy();

    pictures.take(shown(new LogWindow(nullptr)), "log");

    show_statistics_window(history.history());
    wait_until([] { return !open_windows<StatisticsWindow>().empty(); });
    StatisticsWindow* statistics = shown(open_windows<StatisticsWindow>().front());
    const std::pair<StatisticsWindow::Span, const char*> spans[] = {
        {StatisticsWindow::Span::Days7, "statistics_7_days"},
        {StatisticsWindow::Span::Days30, "statistics_30_days"},
        {StatisticsWindow::Span::Months12, "statistics_12_months"}};
    for (const auto& [span, name] : spans) {
        auto* range = static_cast<wxChoice*>(find_named(statistics, StatisticsWindow::kRangeName));
        // SetSelection sends no event, so the choice event is built and processed by hand. The
        // Span values serve as the indices of the choice's entries, so the two orders must agree.
        range->SetSelection(static_cast<int>(span));
        wxCommandEvent chosen(wxEVT_CHOICE, range->GetId());
        chosen.SetInt(static_cast<int>(span));
        chosen.SetEventObject(range);
        range->GetEventHandler()->ProcessEvent(chosen);
        pictures.take(statistics, name);
    }
    // The year at a glance, from the statistics window's button.
    click(find_named(statistics, StatisticsWindow::kYearName));
    wait_until([] { return !open_windows<StatisticsYearWindow>().empty(); });
    pictures.take(shown(open_windows<StatisticsYearWindow>().front()), "statistics_year");

    // The settings above give the second button a time of 0, so the popup is awaited without
    // sending any ticks.
    timer.session().start(Preset::ShortBreak, StartedBy::Button);
    wait_until([] { return !open_windows<EndPopup>().empty(); });
    pictures.take(shown(open_windows<EndPopup>().front()), "end_popup");
    close_all_windows();
    use_language(Language::Japanese);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: take_pictures FOLDER\n");
        return 2;
    }
    // Resolved at the start, so that a later change of working folder cannot redirect the
    // pictures.
    const std::string folder = std::filesystem::absolute(argv[1]).string();
    std::filesystem::create_directories(folder);
    wxApp::SetInstance(new PictureApp);
    // A count of 1 shows the toolkit only the program's name, not the folder.
    int wx_argc = 1;
    if (!wxEntryStart(wx_argc, argv) || !wxTheApp->CallOnInit()) return 2;
    const guint idle_wake = g_timeout_add(10, wake_idle_handling, nullptr);
    {
        wxGUIEventLoop loop;
        // The loop is made active but never run: the waits in take_all turn GLib's main context,
        // while toolkit code that asks for the active loop finds this one.
        const wxEventLoopActivator active(&loop);
        for (const Language language : {Language::Japanese, Language::English})
            take_all(folder, language);
    }
    // Removed before the cleanup, so that the callback cannot call into a toolkit already shut
    // down.
    g_source_remove(idle_wake);
    wxTheApp->OnExit();
    wxEntryCleanup();
    return 0;
}
