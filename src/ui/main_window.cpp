#include "main_window.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <algorithm>

#include "end_popup.h"
#include "focus_mark.h"
#include "help_page.h"
#include "history_notices.h"
#include "images.h"
#include "ini_file.h"
#include "log_window.h"
#include "painted_label.h"
#include "picture_button.h"
#include "running_period_text.h"
#include "settings_window.h"
#include "startup_notices.h"
#include "task_dialog.h"
#include "task_menu.h"
#include "timer_control.h"
#include "timer_hot_keys.h"
#include "timer_session.h"
#include "ui_text.h"
#include "window_colours.h"
#include "window_system.h"
#include "wx_text.h"

namespace {

// The time while the timer paused itself (the user away, the screen locked): a grey that still
// reads on the white window (5:1), apart from the dark of the user's own pause.
const wxColour kTimersOwnPauseColour(0x6e, 0x6e, 0x6e);

// text as it reads inside markup.
wxString markup_text(wxString text) {
    text.Replace("&", "&amp;");
    text.Replace("<", "&lt;");
    text.Replace(">", "&gt;");
    return text;
}

// The preset buttons' size, and the room their label keeps from either side.
const wxSize kPresetSize(40, 25);
constexpr int kPresetLabelMargin = 2;

// A caption with a close box, no resizable border, no minimise or maximise box. wxGTK turns
// wxSIMPLE_BORDER into a window with no decorations at all (no caption, no close box, no way to
// move it), so GTK builds leave that flag out.
#ifdef __WXGTK__
constexpr long kMainStyle = wxCAPTION | wxCLOSE_BOX | wxCLIP_CHILDREN;
#else
constexpr long kMainStyle = wxSIMPLE_BORDER | wxCAPTION | wxCLOSE_BOX | wxCLIP_CHILDREN;
#endif

// The small buttons' pictures, the words that stand in for them when they cannot be loaded (their
// tooltips' short forms), and what a screen reader calls them.
constexpr PictureButton::Picture kPausePicture{"img/pause.png", N_("停止"), N_("一時停止")};
constexpr PictureButton::Picture kPlayPicture{"img/play.png", N_("再開"), N_("再開")};
constexpr PictureButton::Picture kMinimisePicture{"img/mini.png", N_("最小化"), N_("最小化")};
constexpr PictureButton::Picture kLogPicture{"img/log.png", N_("ログ"), N_("ログ")};
constexpr PictureButton::Picture kHelpPicture{"img/help.png", N_("ヘルプ"), N_("ヘルプ")};
constexpr PictureButton::Picture kSettingsPicture{"img/setting.png", N_("設定"), N_("設定")};

}  // namespace

MainWindow::MainWindow(const MainWindowUses& uses, const ConfigStartup& startup)
    : wxFrame(nullptr, wxID_ANY, tr("なぎタイマー"), wxDefaultPosition, wxSize(190, 150),
              kMainStyle),
      session_(uses.session),
      settings_(uses.settings),
      sounds_(uses.sounds),
      hooks_(uses.hooks),
      control_(uses.control),
      history_file_(uses.history_file),
      hot_keys_(std::make_unique<TimerHotKeys>(uses.session, this, uses.settings)) {
    // Found by another copy of the program through the X server by this, not by its title.
    if (window_system() == WindowSystem::X11)
        gtk_window_set_role(GTK_WINDOW(GetHandle()), kMainWindowRole);
    SetIcons(load_icons("img/timer.ico"));
    SetBackgroundColour(*wxWHITE);
    build_controls();
    build_layout();
    bind_events();
    // Told the presets' labels and the countdown at once.
    session_.add_observer(this);
    hot_keys_->bind(settings_);

    // Told here that nothing will be stored, or that config.ini could not be written: the user
    // need not hear it again at the first completion.
    told_log_write_failure_ = startup.left_alone() || startup.write_failed;
    tell_later(config_startup_notice(startup));
    tell_later(missing_pictures_notice(
        {pause_button_, minimise_button_, log_button_, settings_button_, help_button_}));
}

MainWindow::~MainWindow() {
    session_.remove_observer(this);
    // The countdown belongs to the window: its ticks never reach a closed one.
    session_.end_with_window();
}

void MainWindow::build_controls() {
    panel_ = new wxPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(190, 150));
    const wxFont preset_font(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    // Every button is white by design, so its text is dark whatever the theme. Asked of the theme
    // once: the toolkit makes a widget to tell a control's default colour each time it is asked.
    const wxColour button_text = readable_on(*wxWHITE, wxButton::GetClassDefaultAttributes().colFg);
    for (const Preset preset : kPresets) {
        auto* button =
            new wxButton(panel_, wxID_ANY, wxString(), wxDefaultPosition, kPresetSize,
                         wxBORDER_NONE, wxDefaultValidator, kPresetNames[preset_index(preset)]);
        button->SetBackgroundColour(*wxWHITE);
        button->SetForegroundColour(button_text);
        button->SetFont(preset_font);
        button->SetToolTip(tr(facts_of(preset).button_tip));
        preset_buttons_[preset_index(preset)] = button;
    }

    pause_button_ = new PictureButton(
        panel_, kPausePicture,
        tr("タイマーを停止・再開します。設定したショートカットキー ＋ 9でもできます。"), kPauseName,
        button_text);
    remaining_label_ = new PaintedLabel(panel_, "00:00",
                                        wxFont(30, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                                               wxFONTWEIGHT_NORMAL, false, wxString()),
                                        kRemainingName);
    remaining_label_->SetBackgroundColour(*wxWHITE);
    time_colour_ = readable_on(*wxWHITE, remaining_label_->GetForegroundColour());
    remaining_label_->SetForegroundColour(time_colour_);
    // Created in the order they stand in, which is also the order Tab goes through them.
    minimise_button_ =
        new PictureButton(panel_, kMinimisePicture, tr("最小化"), kMinimiseName, button_text);
    log_button_ = new PictureButton(panel_, kLogPicture, tr("ログを表示"), kLogName, button_text);
    settings_button_ =
        new PictureButton(panel_, kSettingsPicture, tr("設定"), kSettingsName, button_text);
    help_button_ = new PictureButton(panel_, kHelpPicture, tr("ヘルプ"), kHelpName, button_text);
    for (wxWindow* button : std::initializer_list<wxWindow*>{
             preset_buttons_[0], preset_buttons_[1], preset_buttons_[2], pause_button_,
             minimise_button_, log_button_, settings_button_, help_button_})
        show_focus_mark(button);
}

void MainWindow::build_layout() {
    auto* grid = new wxGridBagSizer(0, 0);

    auto* presets = new wxFlexGridSizer(1, kPresetCount, 0, 0);
    for (wxButton* button : preset_buttons_) presets->Add(button, 0, wxALL, 3);
    grid->Add(presets, wxGBPosition(0, 0), wxGBSpan(1, 3), wxEXPAND);

    grid->Add(remaining_label_, wxGBPosition(1, 0), wxGBSpan(1, 2), wxTOP | wxLEFT | wxBOTTOM, 5);
    grid->Add(pause_button_, wxGBPosition(1, 2), wxGBSpan(1, 1), wxSHAPED | wxALIGN_CENTER);

    auto* small = new wxGridSizer(1, 4, 0, 0);
    for (PictureButton* button : {minimise_button_, log_button_, settings_button_, help_button_}) {
        small->Add(button, 1, wxSHAPED | wxALIGN_CENTER);
    }
    grid->Add(small, wxGBPosition(2, 0), wxGBSpan(1, 3), wxEXPAND);

    panel_->SetSizer(grid);
    SetClientSize(grid->GetMinSize());
}

void MainWindow::bind_events() {
    for (const Preset preset : kPresets) {
        preset_buttons_[preset_index(preset)]->Bind(wxEVT_BUTTON, [this, preset](wxCommandEvent&) {
            session_.start(preset, StartedBy::Button);
        });
    }
    pause_button_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { session_.toggle(); });
    minimise_button_->Bind(wxEVT_BUTTON, &MainWindow::on_minimise_clicked, this);
    log_button_->Bind(wxEVT_BUTTON, &MainWindow::on_log_clicked, this);
    help_button_->Bind(wxEVT_BUTTON, &MainWindow::on_help_clicked, this);
    settings_button_->Bind(wxEVT_BUTTON, &MainWindow::on_settings_clicked, this);
    // A right click on the time, or the menu key or Shift+F10 wherever the focus is in the
    // window (the time is no stop of Tab's): the event comes up from the control to the panel.
    panel_->Bind(wxEVT_CONTEXT_MENU, &MainWindow::on_context_menu, this);
}

void MainWindow::tell_later(const wxString& text) {
    if (text.empty()) return;
    // After the window is up, so the message has something to stand in front of.
    CallAfter(
        [this, text] { wxMessageBox(text, tr("なぎタイマー"), wxOK | wxICON_WARNING, this); });
}

// --- what the session tells ---

void MainWindow::countdown_changed(const Countdown& countdown,
                                   std::optional<std::chrono::system_clock::time_point>) {
    remaining_label_->SetLabel(countdown.shown_time());
    const bool paused = countdown.state() == CountdownState::Paused;
    if (paused != shows_play_) {
        pause_button_->show(paused ? kPlayPicture : kPausePicture);
        shows_play_ = paused;
    }
    show_what_runs(countdown);
}

void MainWindow::show_what_runs(const Countdown& countdown) {
    const CountdownState state = countdown.state();
    const std::optional<Preset> running =
        state == CountdownState::Running || state == CountdownState::Paused
            ? session_.running_preset()
            : std::nullopt;
    if (running != marked_preset_) {
        const std::optional<Preset> was = marked_preset_;
        marked_preset_ = running;
        if (was) show_preset_label(*was);
        if (running) show_preset_label(*running);
    }
    // Each tick comes here: the texts are made only when what they say changed.
    const PauseReason pause = session_.pause_reason();
    const auto place = running ? session_.place_in_round() : std::nullopt;
    const ShownPeriod shown{running, place ? place->number : 0, place ? place->of : 0, pause};
    if (shown == shown_) return;
    shown_ = shown;
    const wxString period = running ? running_period_text(*running, place) : wxString();
    const wxString why = pause_reason_text(pause);
    const wxString said = why.empty() ? period : period + "\n" + why;
    remaining_label_->set_description(said);
    remaining_label_->SetToolTip(said);
    // A pause the timer made itself is greyed, apart from the user's own.
    remaining_label_->SetForegroundColour(why.empty() ? time_colour_ : kTimersOwnPauseColour);
    remaining_label_->Refresh();
}

void MainWindow::presets_changed(const std::array<std::string, kPresetCount>& labels) {
    bool grew = false;
    for (const Preset preset : kPresets) {
        wxButton* button = preset_buttons_[preset_index(preset)];
        preset_labels_[preset_index(preset)] = from_utf8(labels[preset_index(preset)]);
        show_preset_label(preset);
        // The buttons keep their size while the label fits (every Japanese one the defaults
        // give), and widen for one that does not, such as "25 min": never cut off.
        const wxSize text = button->GetTextExtent(button->GetLabelText());
        const wxSize needed(std::max(kPresetSize.x, text.x + 2 * kPresetLabelMargin),
                            std::max(kPresetSize.y, text.y));
        if (needed != button->GetMinSize()) {
            button->SetMinSize(needed);
            grew = true;
        }
    }
    if (grew) {
        panel_->Layout();
        SetClientSize(panel_->GetSizer()->GetMinSize());
    }
    // A save may have changed the round's length.
    show_what_runs(session_.countdown());
}

void MainWindow::show_preset_label(Preset preset) {
    wxButton* button = preset_buttons_[preset_index(preset)];
    const wxString& label = preset_labels_[preset_index(preset)];
    // A thin line under the label of the preset that runs: nothing moves, and it reads.
    if (marked_preset_ == preset) {
        button->SetLabelMarkup("<u>" + markup_text(label) + "</u>");
    } else {
        button->SetLabelText(label);
    }
}

void MainWindow::end_message_due(const std::string& message) {
    // The window's own end notice when no sound plays: an end is never silent. In front of the
    // timer's other windows, or it may go unseen behind the statistics.
    auto* popup = new EndPopup(this, from_utf8(message));
    popup->Show();
    popup->Raise();
    this_ends_popups_.emplace_back(popup);
}

void MainWindow::period_started(const PeriodRun& run) {
    // A period the timer started, by itself or from the end's notification, answers the
    // messages before it: they need not pile up. The message of the end that started it stays
    // when the period started by itself; a preset the user chose leaves every end its own.
    const auto close_all = [](std::vector<wxWeakRef<EndPopup>>& popups) {
        for (const wxWeakRef<EndPopup>& popup : popups) {
            if (popup) popup->Close();
        }
        popups.clear();
    };
    if (run.automatic() || run.started_by == StartedBy::Notification) close_all(earlier_popups_);
    if (run.started_by == StartedBy::Notification) close_all(this_ends_popups_);
    earlier_popups_.insert(earlier_popups_.end(), this_ends_popups_.begin(),
                           this_ends_popups_.end());
    this_ends_popups_.clear();
    // Those the user closed are gone.
    earlier_popups_.erase(std::remove_if(earlier_popups_.begin(), earlier_popups_.end(),
                                         [](const wxWeakRef<EndPopup>& popup) { return !popup; }),
                          earlier_popups_.end());
}

void MainWindow::start_refused(Preset preset) {
    tell_later(from_utf8(
        fill(tr("%s（%s分）は長すぎるため開始できません。%s分以下にしてください。").utf8_string(),
             {tr(facts_of(preset).name).utf8_string(), preset_minutes_text(settings_, preset),
              std::to_string(Countdown::kMostMinutes)})));
}

void MainWindow::run_not_stored(RunStore where) {
    bool& told = where == RunStore::Log ? told_log_write_failure_ : told_history_failure_;
    // Told once per run of the program: the log keeps the entry in memory and writes it with the
    // next one that can be stored; the log holds what the history missed.
    if (told) return;
    told = true;
    tell_later(where == RunStore::Log
                   ? tr("ログを config.ini に保存できませんでした（ディスクの空きや書き込み権限を"
                        "確認してください）。記録は次に保存できたときに書き込まれます。")
                   : history_write_notice(history_file_));
}

void MainWindow::end_sound_replaced(const std::string& file) {
    // The session tells each file once.
    tell_later(
        from_utf8(fill(tr("%s を再生できなかったため、代わりに内蔵の音を鳴らしました。設定で "
                          "WAV、Ogg Vorbis、Opus、FLAC、MP3 のファイルを選んでください。")
                           .utf8_string(),
                       {file})));
}

// --- the task ---

void MainWindow::on_context_menu(wxContextMenuEvent& event) {
    const bool from_keys = event.GetPosition() == wxDefaultPosition;
    if (!from_keys && event.GetEventObject() != remaining_label_) {
        event.Skip();
        return;
    }
    // From the keys, under the time, where the pointer would have opened it.
    const wxPoint on_screen =
        from_keys ? remaining_label_->ClientToScreen(wxPoint(0, remaining_label_->GetSize().y))
                  : event.GetPosition();
    choose_task(ScreenToClient(on_screen));
}

void MainWindow::choose_task(const wxPoint& at) {
    // The recent tasks are the history's: it opens when first wanted, as for the statistics.
    session_.open_history();
    const TimerSession& session = session_;
    TaskMenu menu(session.task(), session.offered_tasks());
    const auto choice = menu.choice_of(GetPopupMenuSelectionFromUser(menu, at));
    if (!choice) return;
    if (choice->ask) {
        ask_for_task();
    } else {
        session_.set_task(choice->task);
    }
}

void MainWindow::ask_for_task() {
    const TimerSession& session = session_;
    if (const auto task =
            ::ask_for_task(this, tr("作業内容"), session.task(), session.offered_tasks()))
        session_.set_task(*task);
}

// --- the small buttons ---

void MainWindow::on_minimise_clicked(wxCommandEvent&) { Iconize(true); }

void MainWindow::on_log_clicked(wxCommandEvent&) {
    // No owner: it outlives the main window. Top-level windows delete themselves on close.
    (new LogWindow([&control = control_] { control.show_statistics(); }))->Show();
}

void MainWindow::on_settings_clicked(wxCommandEvent&) {
    // Owned by this window, so it never outlives the settings it edits.
    (new SettingsWindow(this, {session_, settings_, sounds_, hooks_}, hot_keys_->note(), [this] {
        hot_keys_->bind(settings_);
    }))->Show();
}

void MainWindow::on_help_clicked(wxCommandEvent&) { open_help_page(this); }
