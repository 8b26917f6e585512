#include "timer_app.h"

#include <wx/image.h>

#include <csignal>

#include "break_media.h"
#include "break_screen.h"
#include "control_interface.h"
#include "desktop_goal.h"
#include "desktop_idle_watch.h"
#include "desktop_views.h"
#include "folder_lock.h"
#include "hook_texts.h"
#include "run_history.h"
#include "running_timer.h"
#include "scoped_env.h"
#include "statistics_window.h"
#include "ui_text.h"
#include "window_system.h"

TimerApp::TimerApp(std::unique_ptr<FolderLock> lock, ParsedCommand first)
    : lock_(std::move(lock)), first_(std::move(first)) {}

TimerApp::~TimerApp() = default;

bool TimerApp::Initialize(int& argc, wxChar** argv) {
    // The display is the toolkit's choice: a Wayland session gets a Wayland window (sharp at any
    // scale), an X11 one an X window. Whatever needs X asks which it got.
    // A full disk must make a write fail, not end the program.
    std::signal(SIGXFSZ, SIG_IGN);
    // Nothing here draws with OpenGL, yet on a display it has not seen before GTK opens it to
    // choose a visual: libGL, the software renderer and LLVM, about 100 ms and 50 MB. GTK reads
    // the variable only as it starts; what the timer launches later (the help browser) gets the
    // environment as it was.
    const ScopedEnv no_opengl("GDK_GL", "disable");
    return wxApp::Initialize(argc, argv);
}

bool TimerApp::OnInit() {
    // After every event (each tick among them) the toolkit visits every window with an idle
    // event and a user-interface update: nothing here handles either, so only a window that
    // asks for them gets them.
    wxIdleEvent::SetMode(wxIDLE_PROCESS_SPECIFIED);
    wxUpdateUIEvent::SetMode(wxUPDATE_UI_PROCESS_SPECIFIED);
    wxImage::AddHandler(new wxPNGHandler);
    wxImage::AddHandler(new wxICOHandler);
    name_windows_for_the_desktop_entry();
    const std::string folder = control::current_folder();
    history_ = std::make_unique<RunHistory>(folder);
    timer_ = std::make_unique<RunningTimer>(*history_);
    // A hook that may not be trusted is said once, over the window.
    timer_->hooks().on_refused([this](const std::string& name, HookRefusal why) {
        tell_hook_refused(main_window_.get(), name, why);
    });
    TimerControl& control = *this;
    desktop_ = std::make_unique<DesktopViews>(timer_->session(), timer_->settings(), control,
                                              folder, interface_texts());
    goal_ = std::make_unique<DesktopGoal>(timer_->settings(), history_->zone());
    desktop_->follow_goal(*goal_);
    media_input_ = std::make_unique<DesktopIdleWatch>();
    media_ = std::make_unique<BreakMedia>(
        timer_->session(), timer_->settings(), *media_input_,
        [this](BreakMedia::Change change, const std::vector<std::string>& players) {
            desktop_->media_changed(change, players);
        });
    break_screen_ = std::make_unique<BreakScreen>(timer_->session(), timer_->settings());
    open_main_window();
    run_first_command();
    // The bus and the panel once the window is on its way to the screen: the first connection
    // starts GDBus's thread and its handshake, which would compete for the processor with the
    // window's first drawing.
    CallAfter([this] {
        desktop_->appear();
        media_->follow();
    });
    return true;
}

void TimerApp::run_first_command() {
    TimerSession& session = timer_->session();
    if (first_.command == Command::Start) session.start(first_.preset, StartedBy::CommandLine);
    if (first_.command == Command::Next) session.start_next(StartedBy::CommandLine);
    if (first_.command == Command::Stats) show_statistics();
    if (first_.command == Command::Task) set_task(first_.task);
}

int TimerApp::OnExit() {
    // The players it holds are given back before the timer goes.
    media_.reset();
    media_input_.reset();
    break_screen_.reset();
    desktop_.reset();
    return wxApp::OnExit();
}

MainWindow* TimerApp::open_main_window() {
    if (!main_window_) {
        // A new window starts from config.ini as it is now.
        const ConfigStartup startup = timer_->load_settings();
        TimerControl& control = *this;
        const MainWindowUses uses{timer_->session(), timer_->settings(),     timer_->sounds(),
                                  control,           timer_->history_file(), timer_->hooks()};
        main_window_ = new MainWindow(uses, startup);
        // A Wayland compositor places windows itself.
        if (window_system() == WindowSystem::X11) main_window_->Centre();
    }
    main_window_->Show();
    return main_window_.get();
}

void TimerApp::start_preset(Preset preset, StartedBy by) {
    open_main_window();
    timer_->session().start(preset, by);
}

void TimerApp::start_next(StartedBy by) {
    open_main_window();
    timer_->session().start_next(by);
}

void TimerApp::toggle_pause() {
    // A closed window took its countdown with it: then there is nothing to pause.
    timer_->session().toggle();
}

void TimerApp::show_main_window(const std::string& activation_token) {
    MainWindow* window = open_main_window();
    if (window->IsIconized()) window->Iconize(false);
    present_window(*window, activation_token);
}

bool TimerApp::extend(long minutes) {
    TimerSession& session = timer_->session();
    return session.extend(minutes > 0 ? minutes : session.extend_minutes());
}

void TimerApp::show_statistics() {
    // The history is opened when it is first needed, with the log it is to take over.
    timer_->session().open_history();
    show_statistics_window(*history_);
}

void TimerApp::set_task(const std::string& task) {
    // Named for the work to come: no window needs to open for it.
    timer_->session().set_task(task);
}

void TimerApp::quit() { ExitMainLoop(); }

void TimerApp::pause_for(long minutes) {
    timer_->session().pause_for(std::chrono::minutes(minutes));
}

void TimerApp::pause_until(int minute_of_day) {
    timer_->session().pause_until_time_of_day(minute_of_day);
}

BreakAnswer TimerApp::postpone() { return timer_->session().postpone(); }

BreakAnswer TimerApp::skip() { return timer_->session().skip(); }
