#include "main_window.h"

#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "config_repair.h"
#include "end_notice.h"
#include "end_popup.h"
#include "help_page.h"
#include "history_notices.h"
#include "hot_key_names.h"
#include "images.h"
#include "log_window.h"
#include "painted_label.h"
#include "period_end.h"
#include "picture_button.h"
#include "raise_window.h"
#include "run_history.h"
#include "settings_window.h"
#include "sound_player.h"
#include "time_text.h"
#include "ui_text.h"
#include "wx_text.h"

namespace {

constexpr int kFreshStartTimerId = wxID_HIGHEST + 2;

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

std::chrono::system_clock::time_point now() { return std::chrono::system_clock::now(); }

// The small buttons' pictures, and the words that stand in for them when they cannot be loaded:
// their tooltips' short forms.
constexpr PictureButton::Picture kPausePicture{"img/pause.png", N_("停止")};
constexpr PictureButton::Picture kPlayPicture{"img/play.png", N_("再開")};
constexpr PictureButton::Picture kMinimisePicture{"img/mini.png", N_("最小化")};
constexpr PictureButton::Picture kLogPicture{"img/log.png", N_("ログ")};
constexpr PictureButton::Picture kHelpPicture{"img/help.png", N_("ヘルプ")};
constexpr PictureButton::Picture kSettingsPicture{"img/setting.png", N_("設定")};

}  // namespace

MainWindow::MainWindow(TimerListener* listener, RunHistory* history)
    : wxFrame(nullptr, wxID_ANY, tr("なぎタイマー"), wxDefaultPosition, wxSize(190, 150),
              kMainStyle),
      listener_(listener),
      history_(history),
      fresh_start_timer_(this, kFreshStartTimerId) {
    ConfigStartup startup =
        prepare_config(kConfigPath, local_time_stamp(std::chrono::system_clock::now()));
    settings_ = std::move(startup.ini);
    cycle_.set_long_break_every(cycle_settings(settings_).long_break_every);

    // Found by another copy of the program through the X server by this, not by its title.
    gtk_window_set_role(GTK_WINDOW(GetHandle()), kMainWindowRole);
    SetIcons(load_icons("img/timer.ico"));
    SetBackgroundColour(*wxWHITE);
    build_controls();
    build_layout();
    bind_events();
    register_hot_keys();
    if (cycle_settings(settings_).pause_on_lock) watch_screen_lock();
    report_next_period();
    tell_about_startup(startup);
    tell_about_pictures();
}

MainWindow::~MainWindow() {
    if (listener_ != nullptr) listener_->main_window_closed();
}

void MainWindow::build_controls() {
    panel_ = new wxPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(190, 150));
    const wxFont preset_font(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const wxString tips[] = {
        tr("タイマーを開始します。設定したショートカットキー ＋ 1でも開始できます。"),
        tr("タイマーを開始します。設定したショートカットキー ＋ 2でも開始できます。"),
        tr("タイマーを開始します。設定したショートカットキー ＋ 3でも開始できます。"),
    };
    for (int i = 0; i < kPresetCount; ++i) {
        auto* button = new wxButton(panel_, wxID_ANY, wxString(), wxDefaultPosition, kPresetSize,
                                    wxBORDER_NONE, wxDefaultValidator, kPresetNames[i]);
        button->SetBackgroundColour(*wxWHITE);
        button->SetFont(preset_font);
        button->SetToolTip(tips[i]);
        preset_buttons_[i] = button;
    }
    relabel_presets();

    pause_button_ = new PictureButton(
        panel_, kPausePicture,
        tr("タイマーを停止・再開します。設定したショートカットキー ＋ 9でもできます。"),
        kPauseName);
    remaining_label_ = new PaintedLabel(panel_, "00:00",
                                        wxFont(30, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL,
                                               wxFONTWEIGHT_NORMAL, false, wxString()),
                                        kRemainingName);
    remaining_label_->SetBackgroundColour(*wxWHITE);
    // Created in this order, which is also the keyboard focus order.
    minimise_button_ = new PictureButton(panel_, kMinimisePicture, tr("最小化"), kMinimiseName);
    log_button_ = new PictureButton(panel_, kLogPicture, tr("ログを表示"), kLogName);
    help_button_ = new PictureButton(panel_, kHelpPicture, tr("ヘルプ"), kHelpName);
    settings_button_ = new PictureButton(panel_, kSettingsPicture, tr("設定"), kSettingsName);
}

void MainWindow::build_layout() {
    auto* grid = new wxGridBagSizer(0, 0);

    auto* presets = new wxFlexGridSizer(1, 3, 0, 0);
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
    for (int i = 0; i < kPresetCount; ++i) {
        preset_buttons_[i]->Bind(wxEVT_BUTTON, [this, i](wxCommandEvent&) { start_preset(i + 1); });
    }
    pause_button_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { toggle_pause(); });
    minimise_button_->Bind(wxEVT_BUTTON, &MainWindow::on_minimise_clicked, this);
    log_button_->Bind(wxEVT_BUTTON, &MainWindow::on_log_clicked, this);
    help_button_->Bind(wxEVT_BUTTON, &MainWindow::on_help_clicked, this);
    settings_button_->Bind(wxEVT_BUTTON, &MainWindow::on_settings_clicked, this);
    // Bound once to the id every countdown's timer carries: each tick reaches on_tick once,
    // however many countdowns were started before.
    Bind(wxEVT_TIMER, &MainWindow::on_tick, this, kTickTimerId);
    Bind(
        wxEVT_TIMER, [this](wxTimerEvent&) { report_next_period(); }, kFreshStartTimerId);
}

void MainWindow::tell_about_startup(const ConfigStartup& startup) {
    const auto absolute = [](const std::string& path) {
        return wxFileName(from_utf8(path)).GetAbsolutePath();
    };
    const wxString file = absolute(startup.path);
    wxString text;
    if (startup.status == LoadStatus::NotRegular) {
        text = wxString::Format(tr("設定ファイル %s は通常のファイルではないため読み込めません。"
                                   "初期設定で起動します。設定とログは保存されません。"),
                                file);
    } else if (startup.status == LoadStatus::TooLarge) {
        text =
            wxString::Format(tr("設定ファイル %s は大きすぎる（64 MB を超える）ため読み込めません。"
                                "初期設定で起動します。設定とログは保存されません。"),
                             file);
    } else if (!startup.set_aside_path.empty()) {
        text = wxString::Format(tr("設定ファイル %s を読み込めなかったため、%s として保存し、"
                                   "読み取れた設定と初期設定で起動しました。"),
                                file, absolute(startup.set_aside_path));
    } else if (startup.set_aside_failed) {
        text =
            wxString::Format(tr("設定ファイル %s を読み込めず、別名で残すこともできませんでした。"
                                "初期設定で起動します。"),
                             file);
    } else if (startup.write_failed) {
        text = wxString::Format(
            tr("設定ファイル %s を書き込めませんでした（書き込み権限やディスクの空きを"
               "確認してください）。設定とログは、書き込めるようになったときに保存されます。"),
            file);
    }
    // Told here that nothing will be stored, the user need not hear it again at the first
    // completion.
    told_log_write_failure_ = startup.left_alone();
    if (text.empty()) return;
    // After the window is up, so the message has something to stand in front of.
    CallAfter(
        [this, text] { wxMessageBox(text, tr("なぎタイマー"), wxOK | wxICON_WARNING, this); });
}

void MainWindow::tell_about_pictures() {
    wxString missing;
    for (const PictureButton* button :
         {pause_button_, minimise_button_, log_button_, settings_button_, help_button_}) {
        if (button->shows_picture()) continue;
        if (!missing.empty()) missing += tr("、");
        missing += wxFileName(button->picture_path()).GetAbsolutePath();
    }
    if (missing.empty()) return;
    const wxString folder = wxFileName("img").GetAbsolutePath();
    const wxString text =
        wxFileName::DirExists(folder)
            ? wxString::Format(tr("画像 %s を読み込めなかったため、そのボタンには画像の代わりに"
                                  "文字を表示します。"),
                               missing)
            : wxString::Format(tr("画像のフォルダー %s が見つからないため、ボタンには画像の代わりに"
                                  "文字を表示します。"),
                               folder);
    CallAfter(
        [this, text] { wxMessageBox(text, tr("なぎタイマー"), wxOK | wxICON_WARNING, this); });
}

std::array<std::string, kPresetCount> MainWindow::preset_labels() const {
    std::array<std::string, kPresetCount> labels;
    for (int preset = 1; preset <= kPresetCount; ++preset)
        labels[preset - 1] = preset_label(settings_, preset, interface_texts());
    return labels;
}

void MainWindow::relabel_presets() {
    const auto labels = preset_labels();
    bool grew = false;
    for (int i = 0; i < 3; ++i) {
        wxButton* button = preset_buttons_[i];
        button->SetLabelText(from_utf8(labels[i]));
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
    if (grew && panel_->GetSizer() != nullptr) {
        panel_->Layout();
        SetClientSize(panel_->GetSizer()->GetMinSize());
    }
    if (listener_ != nullptr) listener_->presets_changed(labels);
}

void MainWindow::apply_saved_settings() {
    relabel_presets();
    register_hot_keys();
    const CycleSettings cycle = cycle_settings(settings_);
    cycle_.set_long_break_every(cycle.long_break_every);
    if (cycle.pause_on_lock) watch_screen_lock();
    report_next_period();
}

void MainWindow::open_history() {
    if (history_ != nullptr) open_history_once(*history_, settings_, this);
}

// --- the countdown ---

void MainWindow::start_preset(int preset, StartedBy by) {
    if (const auto period = period_of_preset(preset)) start_period(*period, by);
}

void MainWindow::start_next(StartedBy by) { start_period(next_period(), by); }

Period MainWindow::next_period() const { return cycle_.next(now()); }

void MainWindow::start_period(Period period, StartedBy by) {
    // Read at the moment of the click: a save since the last start takes effect now.
    const int preset = preset_of(period);
    const auto minutes = preset_minutes(settings_, preset);
    if (!minutes || !start_countdown(preset, *minutes, by)) return;
    period_ = period;
    cycle_.started(period, now());
    // Whatever was held back for the unlock, the user has chosen now.
    start_after_unlock_.reset();
    paused_by_lock_ = false;
    if (listener_ != nullptr) listener_->period_started(period, by == StartedBy::Automatic);
    report_next_period();
}

bool MainWindow::start_countdown(int preset, long minutes, StartedBy by) {
    const auto started = now();
    if (!countdown_.start(minutes, local_time_text(started))) return false;
    run_start_ = RunStart{started, preset, minutes, by};
    pause_button_->show(kPausePicture);
    // Replacing the timer stops the abandoned countdown's ticks at once.
    tick_timer_ = std::make_unique<TickTimer>(this, kTickTimerId);
    tick_timer_->start_counting();
    expect_end();
    report_countdown();
    return true;
}

void MainWindow::expect_end() {
    // The first tick comes a second from now and shows the counter; the one that shows 00:00
    // completes.
    ends_at_ = std::chrono::system_clock::now() + std::chrono::seconds(countdown_.counter() + 1);
}

void MainWindow::toggle_pause() {
    // The user's own pause or resume: an unlock later leaves it as it is.
    if (pause_or_resume() != ToggleResult::Ignored) paused_by_lock_ = false;
}

ToggleResult MainWindow::pause_or_resume() {
    const ToggleResult result = countdown_.toggle();
    switch (result) {
        case ToggleResult::Ignored:
            return result;
        case ToggleResult::Paused:
            tick_timer_->Stop();
            ends_at_.reset();
            pause_button_->show(kPlayPicture);
            cycle_.paused(now());
            break;
        case ToggleResult::Resumed:
            tick_timer_->start_counting();
            expect_end();
            pause_button_->show(kPausePicture);
            cycle_.resumed(now());
            break;
    }
    report_countdown();
    report_next_period();
    return result;
}

void MainWindow::on_tick(wxTimerEvent&) {
    const auto tick = countdown_.tick();
    if (!tick) return;
    if (tick->completed) {
        ends_at_.reset();
    } else {
        tick_timer_->schedule_next();
    }
    remaining_label_->SetLabel(tick->label);
    report_countdown();
    if (tick->completed) finish_period();
}

void MainWindow::finish_period() {
    cycle_.finished(now());
    log_finished_run();
    const bool sound_plays = give_end_notice();

    const CycleSettings cycle = cycle_settings(settings_);
    PeriodEnd end;
    end.ended = period_;
    end.minutes = countdown_.minutes_text();
    end.message = shown_end_message(settings_.get("timer", "end_message")).utf8_string();
    end.next = next_period();
    end.next_minutes = settings_.get("button", preset_key(preset_of(end.next)));
    end.follow_up = follow_up_for(cycle, end.next, session_locked());
    end.notify = cycle.notify;
    end.sound_plays = sound_plays;
    // Told before the next period starts, so that the notification of this end is the one the
    // start finds.
    if (listener_ != nullptr) listener_->period_ended(end);
    report_next_period();

    if (end.follow_up == FollowUp::StartsNow) {
        start_period(end.next, StartedBy::Automatic);
    } else if (end.follow_up == FollowUp::AfterUnlock) {
        start_after_unlock_ = end.next;
    }
}

void MainWindow::report_state() {
    if (listener_ == nullptr) return;
    listener_->presets_changed(preset_labels());
    report_countdown();
    listener_->next_period_changed(next_period());
}

void MainWindow::report_countdown() {
    if (listener_ != nullptr) listener_->countdown_changed(countdown_, ends_at_);
}

void MainWindow::report_next_period() {
    const auto at = now();
    if (listener_ != nullptr) listener_->next_period_changed(cycle_.next(at));
    fresh_start_timer_.Stop();
    if (const auto fresh = cycle_.fresh_start_at(at)) {
        const auto wait = std::chrono::ceil<std::chrono::milliseconds>(*fresh - at).count();
        fresh_start_timer_.StartOnce(static_cast<int>(std::max<long long>(wait, 1)));
    }
}

void MainWindow::log_finished_run() {
    const auto ended = std::chrono::system_clock::now();
    // A history opened now takes over the log as it was before this run, which is recorded
    // below: opened after the entry, it would have it twice.
    open_history();
    // The log first: the history can always take over from it, never the other way round.
    if (!settings_.append_log(countdown_.log_entry(local_time_text(ended))) &&
        !told_log_write_failure_) {
        // Told once per run: the entry stays in memory and the next successful write stores it.
        told_log_write_failure_ = true;
        CallAfter([this] {
            wxMessageBox(
                tr("ログを config.ini に保存できませんでした（ディスクの空きや書き込み権限を"
                   "確認してください）。記録は次に保存できたときに書き込まれます。"),
                tr("なぎタイマー"), wxOK | wxICON_WARNING, this);
        });
    }
    record_in_history(ended);
}

void MainWindow::record_in_history(std::chrono::system_clock::time_point ended) {
    if (history_ == nullptr || !run_start_) return;
    // The log entry's own time points, cut to seconds as its texts are, so that the next start's
    // import knows the run for the one recorded here.
    FinishedRun run;
    run.start = history_->zone().at(run_start_->at);
    run.end = history_->zone().at(ended);
    run.minutes = run_start_->minutes;
    run.preset = static_cast<Preset>(run_start_->preset);
    run.started_by = run_start_->by;
    const HistoryStatus failed = history_->record(run);
    // Without a history at all, opening it has said why.
    if (!failed || told_history_failure_ || history_->store() == nullptr) return;
    told_history_failure_ = true;
    const wxString text = history_write_notice(*failed);
    CallAfter(
        [this, text] { wxMessageBox(text, tr("なぎタイマー"), wxOK | wxICON_WARNING, this); });
}

bool MainWindow::give_end_notice() {
    const EndNotice notice = end_notice_for(settings_);
    // No device or no playable file: the popup stands in, so the end is never silent.
    if (notice.action == EndAction::PlaySound &&
        sound_player_.play(sound_path(notice.sound)) == PlayResult::Playing)
        return true;
    auto* popup = new EndPopup(this, shown_end_message(settings_.get("timer", "end_message")));
    popup->Show();
    return false;
}

// --- the screen lock ---

void MainWindow::watch_screen_lock() {
    if (!screen_lock_) {
        screen_lock_ = std::make_unique<ScreenLock>([this] { on_screen_lock_changed(); });
    }
}

void MainWindow::on_screen_lock_changed() {
    for (wxWindow* window : wxTopLevelWindows) {
        if (window->GetParent() == this) show_lock_detectable_in(window);
    }
    if (screen_lock_->locked()) {
        if (countdown_.state() == CountdownState::Running &&
            pauses_while_locked(cycle_settings(settings_), period_) &&
            pause_or_resume() == ToggleResult::Paused) {
            paused_by_lock_ = true;
        }
        return;
    }
    // Only what the lock paused goes on: a pause of the user's own stays.
    if (paused_by_lock_ && countdown_.state() == CountdownState::Paused) pause_or_resume();
    paused_by_lock_ = false;
    if (const auto held = start_after_unlock_) start_period(*held, StartedBy::Automatic);
}

void MainWindow::show_lock_detectable_in(wxWindow* window) {
    auto* settings = dynamic_cast<SettingsWindow*>(window);
    if (settings == nullptr || !screen_lock_) return;
    // Until the desktop has answered, the option stays open.
    settings->show_lock_detectable(screen_lock_->source() != LockSource::None);
}

// --- hot keys ---

void MainWindow::register_hot_keys() {
    if (!hot_keys_) {
        hot_keys_ = std::make_unique<DesktopHotKeys>(
            [this](HotKeyAction action) { on_hot_key(action); },
            [this](const HotKeyHolding& holding) { on_hot_keys_held(holding); }, interface_texts());
    }
    hot_keys_->bind(settings_);
}

wxString MainWindow::hot_keys_note() const {
    const HotKeyHolding& holding = hot_keys_->holding();
    if (holding.holder == HotKeyHolding::Holder::Desktop) {
        // Where the desktop holds the keys, the boxes are only a wish: say where they live.
        // Broken by hand, since wrapping needs spaces, which Japanese text does not have.
        return tr(
            "このデスクトップでは、ショートカットキーはデスクトップの設定で\n"
            "決まります。上で選んだキーは候補として伝えられます。");
    }
    if (holding.refused.empty()) return wxString();
    return wxString::Format(
        tr("ショートカットキー %s は登録できませんでした\n"
           "（ほかのプログラムが使っている可能性があります）。"),
        from_utf8(hot_keys_text(holding.modifiers, holding.refused, interface_texts())));
}

void MainWindow::on_hot_keys_held(const HotKeyHolding& holding) {
    if (!holding.portal_problem.empty() && holding.holder != HotKeyHolding::Holder::Desktop) {
        std::fprintf(stderr, "wbtimer: the shortcuts portal did not bind the keys (%s); %s\n",
                     holding.portal_problem.c_str(),
                     holding.holder == HotKeyHolding::Holder::Grabs ? "using X11 grabs"
                                                                    : "X11 grabs were refused too");
    }
    if (holding.refused.empty()) return;
    // Told once for each set of keys that cannot be had: saving the same again says nothing new.
    const std::string keys = hot_keys_text(holding.modifiers, holding.refused, interface_texts());
    if (keys == told_refused_keys_) return;
    told_refused_keys_ = keys;
    const wxString text = wxString::Format(
        tr("ショートカットキー %s を登録できませんでした。ほかのプログラムが同じキーを使っている"
           "可能性があります。設定画面で別の組み合わせを選べます。"),
        from_utf8(keys));
    CallAfter(
        [this, text] { wxMessageBox(text, tr("なぎタイマー"), wxOK | wxICON_WARNING, this); });
}

void MainWindow::on_hot_key(HotKeyAction action) {
    if (action.toggles()) {
        toggle_pause();
    } else {
        start_preset(action.preset, StartedBy::HotKey);
    }
}

// --- the small buttons ---

void MainWindow::on_minimise_clicked(wxCommandEvent&) { Iconize(true); }

void MainWindow::on_log_clicked(wxCommandEvent&) {
    // No owner: it outlives the main window. Top-level windows delete themselves on close.
    (new LogWindow(history_))->Show();
}

void MainWindow::on_settings_clicked(wxCommandEvent&) {
    // Owned by this window, so it never outlives the settings it edits.
    auto* window = new SettingsWindow(this, settings_, sound_player_, hot_keys_note(),
                                      [this] { apply_saved_settings(); });
    // Whether the lock can be followed here decides whether its option can be chosen.
    watch_screen_lock();
    show_lock_detectable_in(window);
    window->Show();
}

void MainWindow::on_help_clicked(wxCommandEvent&) { open_help_page(this); }
