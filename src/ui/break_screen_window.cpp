#include "break_screen_window.h"

#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "countdown.h"
#include "layer_shell.h"
#include "ui_text.h"
#include "window_system.h"
#include "wx_text.h"

namespace {

// Light text on a dark ground whatever the theme: the screen reads the same in light and dark.
const wxColour kGround(0x1e, 0x2a, 0x33);
const wxColour kDimmed(0x0b, 0x0f, 0x12);
const wxColour kText(0xf2, 0xf2, 0xf2);
const wxColour kQuietText(0xc8, 0xd2, 0xd8);

std::string text(const char* source) { return tr(source).utf8_string(); }

wxStaticText* text_line(wxWindow* parent, const char* name, int points, bool bold, bool quiet) {
    auto* line = new wxStaticText(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                  wxALIGN_CENTRE_HORIZONTAL, name);
    wxFont font = line->GetFont();
    font.SetPointSize(points);
    if (bold) font.MakeBold();
    line->SetFont(font);
    line->SetForegroundColour(quiet ? kQuietText : kText);
    return line;
}

}  // namespace

BreakScreenWindow::BreakScreenWindow(GdkMonitor* monitor, int monitor_index, bool main,
                                     const BreakScreenActions& actions)
    : wxFrame(nullptr, wxID_ANY, tr("休憩"), wxDefaultPosition, wxDefaultSize,
              wxBORDER_NONE | wxSTAY_ON_TOP | wxFRAME_NO_TASKBAR, kName),
      monitor_(monitor),
      monitor_index_(monitor_index),
      main_(main),
      actions_(actions) {
    g_object_ref(monitor_);
    GtkWidget* window = GetHandle();
    // A window the toolkit made of fixed size the window manager would not make full screen.
    gtk_window_set_resizable(GTK_WINDOW(window), TRUE);
    if (layer_shell_offered()) {
        // A layer surface is chosen before the window is realized.
        if (gtk_widget_get_realized(window)) gtk_widget_unrealize(window);
        layer_surface_ = cover_output(GTK_WINDOW(window), monitor_);
    }
    // The size the compositor gives it, from the start: the toolkit keeps to its own otherwise.
    GdkRectangle area{};
    gdk_monitor_get_geometry(monitor_, &area);
    SetSize(area.width, area.height);
    panel_ = new wxPanel(this, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                         wxTAB_TRAVERSAL | wxWANTS_CHARS);
    panel_->SetBackgroundColour(main_ ? kGround : kDimmed);
    if (main_) build_content();
    // The keys as the window has them, before the toolkit hands them to a control: whichever has
    // the focus, or none.
    g_signal_connect(window, "event", G_CALLBACK(on_event), this);
    // A focus set before the window was on the screen may not have held.
    Bind(wxEVT_ACTIVATE, [this](wxActivateEvent& event) {
        if (event.GetActive() && FindFocus() == nullptr) focus_first();
        event.Skip();
    });
}

BreakScreenWindow::~BreakScreenWindow() { g_object_unref(monitor_); }

void BreakScreenWindow::build_content() {
    title_ = text_line(panel_, kTitleName, 22, false, false);
    time_ = text_line(panel_, kTimeName, 72, false, false);
    next_ = text_line(panel_, kNextName, 16, false, true);
    task_ = text_line(panel_, kTaskName, 16, false, true);
    hint_ = text_line(panel_, kHintName, 13, false, true);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    start_ = add_button(panel_, kStartName);
    postpone_ = add_button(panel_, kPostponeName);
    skip_ = add_button(panel_, kSkipName);
    hold_skip_ = add_button(panel_, kHoldSkipName);
    lock_ = add_button(panel_, kLockName);
    postpone_->SetLabel(tr("休憩を延ばす"));
    skip_->SetLabel(tr("スキップ"));
    hold_skip_->SetLabel(tr("長押しでスキップ"));
    lock_->SetLabel(tr("画面をロック"));
    for (wxButton* button : {start_, postpone_, skip_, hold_skip_, lock_})
        buttons->Add(button, 0, wxALL, 8);
    start_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { act(actions_.start_break); });
    postpone_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { act(actions_.postpone); });
    skip_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { act(actions_.skip); });
    lock_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { act(actions_.lock); });

    // The firm level's skip: held with the pointer, or with Space or Enter while it has the focus.
    const auto holding = [this](bool) { show_hint(); };
    held_skip_ = std::make_unique<HeldPress>(
        kHoldFor, [this] { actions_.skip(); }, holding);
    held_chord_ = std::make_unique<HeldPress>(
        kHoldFor, [this] { actions_.emergency_exit(); }, holding);
    hold_skip_->Bind(wxEVT_LEFT_DOWN, [this](wxMouseEvent& event) {
        if (gate_.open()) held_skip_->press();
        event.Skip();
    });
    for (const auto type : {wxEVT_LEFT_UP, wxEVT_LEAVE_WINDOW}) {
        hold_skip_->Bind(type, [this](wxMouseEvent& event) {
            held_skip_->release();
            event.Skip();
        });
    }

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->AddStretchSpacer();
    for (wxStaticText* line : {title_, time_, next_, task_})
        column->Add(line, 0, wxALIGN_CENTRE_HORIZONTAL | wxALL, 6);
    column->Add(buttons, 0, wxALIGN_CENTRE_HORIZONTAL | wxTOP, 24);
    column->Add(hint_, 0, wxALIGN_CENTRE_HORIZONTAL | wxALL, 12);
    column->AddStretchSpacer();
    panel_->SetSizer(column);
}

wxButton* BreakScreenWindow::add_button(wxWindow* parent, const char* name) {
    auto* button = new wxButton(parent, wxID_ANY, "", wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, name);
    // Read from across the desk.
    wxFont font = button->GetFont();
    font.SetPointSize(14);
    button->SetFont(font);
    return button;
}

void BreakScreenWindow::appear() {
    Show();
    if (!layer_surface_) {
        // Full screen on its own monitor: the window manager or compositor puts it there.
        GtkWindow* window = GTK_WINDOW(GetHandle());
        gtk_window_fullscreen_on_monitor(window, gtk_window_get_screen(window), monitor_index_);
    }
    if (main_) {
        // Asked once it is on the screen: a window manager decides on the focus as it maps one.
        // A layer surface is the compositor's to focus: presenting it would ask again and again.
        if (!layer_surface_)
            g_signal_connect(GetHandle(), "map-event", G_CALLBACK(on_mapped), this);
    }
    focus_first();
}

void BreakScreenWindow::focus_first() {
    // The keys come to a window only through a control with the focus: the first button shown,
    // else the ground itself (the strict screen and the dimmed ones have none).
    wxWindow* first = panel_;
    for (wxWindow* button : {start_, postpone_, skip_, hold_skip_, lock_}) {
        if (button != nullptr && button->IsShown() && first == panel_) first = button;
    }
    first->SetFocus();
}

int BreakScreenWindow::on_mapped(GtkWidget*, GdkEvent*, void* data) {
    auto* self = static_cast<BreakScreenWindow*>(data);
    take_focus(*self);
    return FALSE;
}

void BreakScreenWindow::show(const BreakScreenShown& shown) {
    shown_ = shown;
    if (!main_) return;
    const BreakScreenView& view = shown.view;
    const bool offer = view.shows == BreakScreenShows::Offer;
    const PresetFacts& facts = facts_of(view.break_preset);
    title_->SetLabel(offer ? tr("作業時間が終わりました") : tr(facts.name));
    next_->SetLabel(offer ? tr("休憩を始めましょう") : tr("このあとは作業です"));
    task_->SetLabel(view.task.empty() ? wxString()
                                      : from_utf8(fill(text(N_("作業内容：%s")), {view.task})));
    task_->Show(!view.task.empty());
    start_->SetLabel(tr(facts.start_label));
    start_->Show(offer);
    const auto minutes = static_cast<unsigned long>(shown.postpone_minutes);
    postpone_->SetLabel(from_utf8(fill(tr_plural("%s分延ばす", "%s分延ばす", minutes).utf8_string(),
                                       {std::to_string(minutes)})));
    postpone_->Show(view.may_postpone);
    skip_->Show(view.may_skip);
    hold_skip_->Show(view.skip_by_holding);
    lock_->Show(shown.can_lock);
    show_time(shown.seconds_left);
    show_hint();
    panel_->Layout();
}

void BreakScreenWindow::show_time(long seconds_left) {
    shown_.seconds_left = seconds_left;
    if (main_) time_->SetLabel(remaining_text(seconds_left));
}

void BreakScreenWindow::show_hint() {
    if (!main_) return;
    const BreakScreenView& view = shown_.view;
    wxString hint;
    if ((held_skip_ && held_skip_->holding()) || (held_chord_ && held_chord_->holding())) {
        hint = tr("そのまま押し続けてください…");
    } else if (view.level == BreakLevel::Gentle) {
        // An offered break has not begun: nothing goes on without the screen but the wait.
        hint = view.shows == BreakScreenShows::Offer
                   ? tr("Esc キーでこの画面を閉じます。")
                   : tr("Esc キーでこの画面を閉じます。休憩は続きます。");
    } else if (view.level == BreakLevel::Firm) {
        const auto left = static_cast<unsigned long>(std::max(0L, view.postpones_left));
        hint = tr("スキップするには、ボタンを3秒押し続けてください。") + "\n" +
               (left > 0
                    ? from_utf8(fill(tr_plural("あと%s回延ばせます。", "あと%s回延ばせます。", left)
                                         .utf8_string(),
                                     {std::to_string(left)}))
                    : tr("続けて延ばせる回数を使い切りました。"));
    } else {
        hint = from_utf8(fill(text(N_("緊急のときは %s を3秒押し続けると休憩を終えます。")),
                              {kEmergencyChordName}));
    }
    hint_->SetLabel(hint);
    panel_->Layout();
}

void BreakScreenWindow::act(const std::function<void()>& action) {
    // What a user typing as the screen came did not mean for it.
    if (!gate_.open() || !action) return;
    action();
}

int BreakScreenWindow::on_event(GtkWidget*, GdkEvent* event, void* data) {
    auto* self = static_cast<BreakScreenWindow*>(data);
    if (event->type == GDK_KEY_PRESS) return self->key_pressed(&event->key);
    if (event->type == GDK_KEY_RELEASE) self->key_released(&event->key);
    return FALSE;
}

bool BreakScreenWindow::key_pressed(const GdkEventKey* key) {
    // Swallowed in the first seconds, as if never typed.
    if (!gate_.open()) return true;
    const BreakScreenView& view = shown_.view;
    if (key->keyval == GDK_KEY_Escape) {
        if (view.may_hide) actions_.hide();
        return true;
    }
    if (main_ && view.level == BreakLevel::Strict && is_emergency_chord(key)) {
        held_chord_->press();
        return true;
    }
    if (main_ && activates(key) && FindFocus() == hold_skip_) {
        held_skip_->press();
        return true;
    }
    return false;
}

void BreakScreenWindow::key_released(const GdkEventKey* key) {
    if (held_chord_ && ends_emergency_chord(key)) held_chord_->release();
    if (held_skip_ && activates(key)) held_skip_->release();
}
