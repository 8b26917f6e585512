#include "my_window.h"

#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/utils.h>

#include <chrono>

#include "config_frame.h"
#include "config_repair.h"
#include "end_notice.h"
#include "images.h"
#include "log_window.h"
#include "popup_msg.h"
#include "sound_player.h"
#include "time_text.h"
#include "wx_text.h"
#include "x11_hot_keys.h"

namespace {

constexpr int kTickTimerId = wxID_HIGHEST + 1;

// A caption with a close box, no resizable border, no minimise or maximise box. wxGTK turns
// wxSIMPLE_BORDER into a window with no decorations at all (no caption, no close box, no way to
// move it), so GTK builds leave that flag out.
#ifdef __WXGTK__
constexpr long kMainStyle = wxCAPTION | wxCLOSE_BOX | wxCLIP_CHILDREN;
#else
constexpr long kMainStyle = wxSIMPLE_BORDER | wxCAPTION | wxCLOSE_BOX | wxCLIP_CHILDREN;
#endif

std::string now_text() { return local_time_text(std::chrono::system_clock::now()); }

wxBitmapButton* image_button(wxWindow* parent, const char* image, const wchar_t* tip) {
    auto* button = new wxBitmapButton(parent, wxID_ANY, load_png(image), wxDefaultPosition,
                                      wxSize(25, 25), wxBORDER_NONE);
    button->SetBackgroundColour(*wxWHITE);
    button->SetToolTip(tip);
    return button;
}

}  // namespace

MyWindow::MyWindow()
    : wxFrame(nullptr, wxID_ANY, L"なぎタイマー", wxDefaultPosition, wxSize(190, 150), kMainStyle) {
    ConfigStartup startup =
        prepare_config(kConfigPath, local_time_stamp(std::chrono::system_clock::now()));
    inifile = std::move(startup.ini);

    SetIcon(load_ico("img/timer.ico"));
    SetBackgroundColour(*wxWHITE);
    build_controls();
    build_layout();
    bind_events();
    shotKeySet();
    tell_about_startup(startup);
}

MyWindow::~MyWindow() = default;

void MyWindow::build_controls() {
    panel = new wxPanel(this, wxID_ANY, wxPoint(0, 0), wxSize(190, 150));
    const wxFont preset_font(10, wxFONTFAMILY_SWISS, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    const wchar_t* const tips[] = {
        L"タイマーを開始します。設定したショートカットキー ＋ 1でも開始できます。",
        L"タイマーを開始します。設定したショートカットキー ＋ 2でも開始できます。",
        L"タイマーを開始します。設定したショートカットキー ＋ 3でも開始できます。",
    };
    wxButton** presets[] = {&button1, &button2, &button3};
    for (int i = 0; i < 3; ++i) {
        auto* button = new wxButton(panel, wxID_ANY, wxString(), wxDefaultPosition, wxSize(40, 25),
                                    wxBORDER_NONE);
        button->SetBackgroundColour(*wxWHITE);
        button->SetFont(preset_font);
        button->SetToolTip(tips[i]);
        *presets[i] = button;
    }
    relabel_presets();

    btnStop =
        image_button(panel, "img/pause.png",
                     L"タイマーを停止・再開します。設定したショートカットキー ＋ 9でもできます。");
    stext = new wxStaticText(panel, wxID_ANY, "00:00");
    stext->SetFont(wxFont(30, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL, false,
                          wxString()));
    // GTK measures the label with its old font until it is shown; size it for the large one.
    stext->SetMinSize(stext->GetTextExtent(stext->GetLabel()));
    // Created in this order, which is also the keyboard focus order.
    btnMini = image_button(panel, "img/mini.png", L"最小化");
    btnLog = image_button(panel, "img/log.png", L"ログを表示");
    btnHelp = image_button(panel, "img/help.png", L"ヘルプ");
    btnSetting = image_button(panel, "img/setting.png", L"設定");
}

void MyWindow::build_layout() {
    auto* grid = new wxGridBagSizer(0, 0);

    auto* presets = new wxFlexGridSizer(1, 3, 0, 0);
    for (wxButton* button : {button1, button2, button3}) presets->Add(button, 0, wxALL, 3);
    grid->Add(presets, wxGBPosition(0, 0), wxGBSpan(1, 3), wxEXPAND);

    grid->Add(stext, wxGBPosition(1, 0), wxGBSpan(1, 2), wxTOP | wxLEFT | wxBOTTOM, 5);
    grid->Add(btnStop, wxGBPosition(1, 2), wxGBSpan(1, 1), wxSHAPED | wxALIGN_CENTER);

    auto* small = new wxGridSizer(1, 4, 0, 0);
    for (wxBitmapButton* button : {btnMini, btnLog, btnSetting, btnHelp}) {
        small->Add(button, 1, wxSHAPED | wxALIGN_CENTER);
    }
    grid->Add(small, wxGBPosition(2, 0), wxGBSpan(1, 3), wxEXPAND);

    panel->SetSizer(grid);
    SetClientSize(grid->GetMinSize());
}

void MyWindow::bind_events() {
    button1->Bind(wxEVT_BUTTON, &MyWindow::timer_start1, this);
    button2->Bind(wxEVT_BUTTON, &MyWindow::timer_start2, this);
    button3->Bind(wxEVT_BUTTON, &MyWindow::timer_start3, this);
    btnStop->Bind(wxEVT_BUTTON, &MyWindow::timer_stop, this);
    btnMini->Bind(wxEVT_BUTTON, &MyWindow::miniDis, this);
    btnLog->Bind(wxEVT_BUTTON, &MyWindow::logDis, this);
    btnHelp->Bind(wxEVT_BUTTON, &MyWindow::helpDis, this);
    btnSetting->Bind(wxEVT_BUTTON, &MyWindow::configDis, this);
    // Bound once to the id every countdown's timer carries: each tick reaches OnTimer once,
    // however many countdowns were started before.
    Bind(wxEVT_TIMER, &MyWindow::OnTimer, this, kTickTimerId);
}

void MyWindow::tell_about_startup(const ConfigStartup& startup) {
    wxString text;
    if (!startup.set_aside_path.empty()) {
        text = wxString::Format(
            L"設定ファイル config.ini を読み込めなかったため、%s として保存し、"
            L"読み取れた設定と初期設定で起動しました。",
            from_utf8(startup.set_aside_path));
    } else if (startup.set_aside_failed) {
        text =
            L"設定ファイル config.ini を読み込めず、別名で残すこともできませんでした。"
            L"初期設定で起動します。";
    } else if (startup.write_failed) {
        text =
            L"設定ファイル config.ini を書き込めませんでした（書き込み権限やディスクの空きを"
            L"確認してください）。設定とログは、書き込めるようになったときに保存されます。";
    }
    if (text.empty()) return;
    // After the window is up, so the message has something to stand in front of.
    CallAfter([this, text] { wxMessageBox(text, L"なぎタイマー", wxOK | wxICON_WARNING, this); });
}

void MyWindow::relabel_presets() {
    const char* const keys[] = {"btn1_time", "btn2_time", "btn3_time"};
    wxButton* const buttons[] = {button1, button2, button3};
    for (int i = 0; i < 3; ++i) {
        buttons[i]->SetLabelText(from_utf8(inifile.get("button", keys[i]) + "分"));
    }
}

// --- the countdown ---

void MyWindow::timer_start1(wxCommandEvent&) { start_preset(1); }
void MyWindow::timer_start2(wxCommandEvent&) { start_preset(2); }
void MyWindow::timer_start3(wxCommandEvent&) { start_preset(3); }

void MyWindow::start_preset(int preset) {
    // Read at the moment of the click: a save since the last start takes effect now.
    if (const auto minutes = preset_minutes(inifile, preset)) timer_start(*minutes);
}

void MyWindow::timer_start(long minutes) {
    if (!countdown.start(minutes, now_text())) return;
    show_stop_image("img/pause.png");
    // Replacing the timer stops the abandoned countdown's ticks at once.
    timer = std::make_unique<TickTimer>(this, kTickTimerId);
    timer->start_counting();
}

void MyWindow::timer_stop(wxCommandEvent&) { toggle(); }

void MyWindow::toggle() {
    switch (countdown.toggle()) {
        case ToggleResult::Ignored:
            break;
        case ToggleResult::Paused:
            timer->Stop();
            show_stop_image("img/play.png");
            break;
        case ToggleResult::Resumed:
            timer->start_counting();
            show_stop_image("img/pause.png");
            break;
    }
}

void MyWindow::OnTimer(wxTimerEvent&) {
    const auto tick = countdown.tick();
    if (!tick) return;
    if (!tick->completed) timer->schedule_next();
    stext->SetLabel(tick->label);
    if (tick->completed) {
        timerLog();
        give_end_notice();
    }
}

void MyWindow::timerLog() {
    if (inifile.append_log(countdown.log_entry(now_text())) || told_log_write_failure) return;
    // Told once per run: the entry stays in memory and the next successful write stores it.
    told_log_write_failure = true;
    CallAfter([this] {
        wxMessageBox(
            L"ログを config.ini に保存できませんでした（ディスクの空きや書き込み権限を"
            L"確認してください）。記録は次に保存できたときに書き込まれます。",
            L"なぎタイマー", wxOK | wxICON_WARNING, this);
    });
}

void MyWindow::give_end_notice() {
    const EndNotice notice = end_notice_for(inifile);
    // No device or no playable file: the popup stands in, so the end is never silent.
    if (notice.play_sound && play_wav_to_end(sound_path(notice.sound)) == PlayResult::Played)
        return;
    auto* popup = new PopupMsg(this, from_utf8(inifile.get("timer", "end_message")));
    popup->Show();
}

void MyWindow::show_stop_image(const char* path) {
    btnStop->SetBitmap(load_png(path));
    btnStop->SetBackgroundColour(*wxWHITE);
}

// --- hot keys ---

void MyWindow::shotKeySet() {
    if (!hot_keys) hot_keys = std::make_unique<X11HotKeys>([this](int id) { on_hot_key(id); });
    register_hot_keys(*hot_keys, inifile);
}

void MyWindow::on_hot_key(int id) {
    const auto action = hot_key_action(id);
    if (!action) return;
    switch (*action) {
        case HotKeyAction::StartPreset1:
            return start_preset(1);
        case HotKeyAction::StartPreset2:
            return start_preset(2);
        case HotKeyAction::StartPreset3:
            return start_preset(3);
        case HotKeyAction::Toggle:
            return toggle();
    }
}

// --- the small buttons ---

void MyWindow::miniDis(wxCommandEvent&) { Iconize(true); }

void MyWindow::logDis(wxCommandEvent&) {
    // No owner: it outlives the main window. Top-level windows delete themselves on close.
    (new LogWindow())->Show();
}

void MyWindow::configDis(wxCommandEvent&) { (new ConfigFrame(this))->Show(); }

void MyWindow::helpDis(wxCommandEvent&) {
    const wxString page = wxFileName("help.html").GetAbsolutePath();
    // Not through a shell: the path is passed as one argument whatever it holds.
    const wxLogNull quiet;
    const wxScopedCharBuffer path = page.utf8_str();
    const char* const argv[] = {"xdg-open", path.data(), nullptr};
    wxExecute(argv, wxEXEC_ASYNC);
}
