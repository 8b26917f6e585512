#include "settings_window.h"

#include <wx/button.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include <chrono>
#include <utility>

#include "ini_file.h"
#include "screen_room.h"
#include "settings_break_screen_group.h"
#include "settings_controls.h"
#include "settings_cycle_group.h"
#include "settings_end_notice_group.h"
#include "settings_form.h"
#include "settings_goal_group.h"
#include "settings_hooks_group.h"
#include "settings_hot_keys_group.h"
#include "settings_hours_group.h"
#include "settings_language_group.h"
#include "settings_layout.h"
#include "settings_log_group.h"
#include "settings_media_group.h"
#include "settings_presence_group.h"
#include "settings_presets_group.h"
#include "settings_sound_group.h"
#include "timer_session.h"
#include "ui_text.h"
#include "window_keys.h"
#include "wx_text.h"

SettingsWindow::SettingsWindow(wxWindow* owner, const SettingsWindowUses& uses,
                               const wxString& keys_note, std::function<void()> on_saved)
    : wxFrame(owner, wxID_ANY, tr("設定"), wxPoint(100, 100), wxSize(400, 350),
              wxRESIZE_BORDER | wxSYSTEM_MENU | wxCAPTION | wxCLIP_CHILDREN),
      session_(uses.session),
      settings_(uses.settings),
      on_saved_(std::move(on_saved)) {
    build_groups(uses, keys_note);
    // The first field, as the window always began: not the first one the toolkit finds.
    FindWindowByName(SettingsPresetsGroup::kMinutesFieldNames[0], this)->SetFocus();
    // Whether the lock, input and being busy can be followed here decides whether their options
    // can be chosen: asked for now, shown as far as it is known, and followed.
    session_.add_observer(this);
    session_.watch_lock();
    session_.watch_presence();
    lock_changed();
    presence_changed();

    Bind(wxEVT_CLOSE_WINDOW, &SettingsWindow::on_close, this);
    close_on_escape(this, [this] { Destroy(); });
    // Enter saves, as the default button; a focused button takes Enter for itself.
    save_button_->SetDefault();
    Bind(wxEVT_CHAR_HOOK, &SettingsWindow::on_key, this);
}

SettingsWindow::~SettingsWindow() { session_.remove_observer(this); }

template <typename Group, typename... Made>
Group* SettingsWindow::add(Made&&... made) {
    auto group = std::make_unique<Group>(std::forward<Made>(made)...);
    Group* added = group.get();
    groups_.push_back(std::move(group));
    return added;
}

void SettingsWindow::build_groups(const SettingsWindowUses& uses, const wxString& keys_note) {
    auto* panel = new FittingPanel(this);
    content_ = panel;
    SettingsLayout layout(panel);
    layout.add_across(
        named_label(panel, tr("設定を変更したい場合は保存ボタンを押してください。"), kIntroName),
        10);
    // In the order the keys go through them.
    const SettingsForm form = read_form(settings_);
    add<SettingsPresetsGroup>(layout, form);
    add<SettingsLogGroup>(layout, form);
    const auto* end_notice = add<SettingsEndNoticeGroup>(layout, form, uses.sounds);
    add<SettingsHotKeysGroup>(layout, form, keys_note);
    // Below the rows, under the sound they began with.
    add<SettingsSoundGroup>(layout, form, uses.sounds,
                            [end_notice] { return end_notice->chosen_sound(); });
    cycle_ = add<SettingsCycleGroup>(layout, form);
    presence_ = add<SettingsPresenceGroup>(layout, form);
    add<SettingsBreakScreenGroup>(layout, form);
    add<SettingsMediaGroup>(layout, form);
    add<SettingsLanguageGroup>(layout, form);

    auto* cancel_button = new wxButton(panel, wxID_ANY, tr("キャンセル"), wxDefaultPosition,
                                       wxDefaultSize, 0, wxDefaultValidator, kCancelName);
    save_button_ = new wxButton(panel, wxID_ANY, tr("保存"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, kSaveName);
    // After the buttons, as the keys go: the column it opens comes after it.
    more_button_ =
        new wxToggleButton(panel, wxID_ANY, tr("作業時間帯とフック ▸"), wxDefaultPosition,
                           wxDefaultSize, 0, wxDefaultValidator, kMoreName);
    auto* more_row = new wxBoxSizer(wxHORIZONTAL);
    more_row->Add(more_button_);
    layout.add_beside(more_row);
    add<SettingsHoursGroup>(layout, form);
    add<SettingsGoalGroup>(layout, form);
    add<SettingsHooksGroup>(layout, form, uses.hooks, [this](HookEvent event) {
        return sample_call(event, settings_, session_.task(), std::chrono::system_clock::now());
    });
    layout.finish(cancel_button, save_button_);
    further_ = layout.further_column();
    // Hidden until asked for: the window opens as small as it was.
    panel->GetSizer()->Show(further_, false, true);
    fit_within_screen(*this, *panel, false);
    keep_on_screen(*this);

    cancel_button->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Destroy(); });
    save_button_->Bind(wxEVT_BUTTON, &SettingsWindow::on_save_clicked, this);
    more_button_->Bind(wxEVT_TOGGLEBUTTON,
                       [this](wxCommandEvent&) { show_further(more_button_->GetValue()); });
}

void SettingsWindow::show_further(bool shown) {
    more_button_->SetValue(shown);
    more_button_->SetLabel(shown ? tr("作業時間帯とフック ◂") : tr("作業時間帯とフック ▸"));
    save_button_->GetParent()->GetSizer()->Show(further_, shown, true);
    fit_to_groups();
}

bool SettingsWindow::wrong_further_on(const SettingsForm& values) {
    // The same form with the column's rows at their defaults, which are valid: whatever is
    // wrong then is elsewhere.
    SettingsForm elsewhere = values;
    for (const Setting* row : setting::kWeekHours) elsewhere.set_text(*row, row->fallback);
    for (const Setting* row : setting::kWeekGoals) elsewhere.set_text(*row, row->fallback);
    for (const Setting* row :
         {&setting::kPauseUntilTomorrow, &setting::kHookTimeout, &setting::kGoalMinutes})
        elsewhere.set_text(*row, row->fallback);
    return validate_form(elsewhere) != validate_form(values);
}

SettingsForm SettingsWindow::form_from_groups() {
    SettingsForm form;
    for (const auto& group : groups_) group->put_into(form);
    return form;
}

void SettingsWindow::fit_to_groups() {
    content_->Layout();
    fit_within_screen(*this, *content_, false);
}

void SettingsWindow::lock_changed() {
    // Until the desktop has answered, the option stays open.
    if (cycle_->show_lock_detectable(session_.lock_detectable().value_or(true))) fit_to_groups();
}

void SettingsWindow::presence_changed() {
    if (presence_->show_detectable(session_.idle_detectable().value_or(true),
                                   session_.busy_detectable().value_or(true)))
        fit_to_groups();
}

void SettingsWindow::on_save_clicked(wxCommandEvent&) {
    const SettingsForm values = form_from_groups();
    const std::string errors = validate_form(values, interface_texts());
    if (!errors.empty()) {
        // What is wrong is shown along with what it says.
        if (!more_button_->GetValue() && wrong_further_on(values)) show_further(true);
        wxMessageBox(from_utf8(errors), tr("設定エラー"), wxOK | wxCENTRE, this);
        return;
    }
    if (!store_form(settings_, values)) {
        wxMessageBox(tr("終了メッセージに保存できない文字が含まれています。"), tr("設定エラー"),
                     wxOK | wxCENTRE, this);
        return;
    }
    if (!settings_.write(kConfigPath)) {
        // The new settings still apply to this run; the next successful write stores them.
        wxMessageBox(
            wxString::Format(tr("設定を %s に保存できませんでした。ディスクの空きや書き込み"
                                "権限を確認してください。変更はこのまま使われ、次に保存"
                                "できたときに書き込まれます。"),
                             wxFileName(kConfigPath).GetAbsolutePath()),
            tr("設定"), wxOK | wxICON_WARNING, this);
    }
    session_.settings_changed();
    on_saved_();
    Destroy();
}

// The key hook sees a key before the focused control does, so Enter saves from a text field too.
// With a modifier held, or with a button focused, the key is passed on: Enter on the cancel button
// cancels and does not save.
void SettingsWindow::on_key(wxKeyEvent& event) {
    const bool enter = event.GetKeyCode() == WXK_RETURN || event.GetKeyCode() == WXK_NUMPAD_ENTER;
    if (!enter || event.HasAnyModifiers() || dynamic_cast<wxButton*>(FindFocus()) != nullptr) {
        event.Skip();
        return;
    }
    // Sends the save button the event a click would send, so both ways run through
    // on_save_clicked(). The key itself is not skipped, so the focused control does not act on it
    // as well.
    wxCommandEvent save(wxEVT_BUTTON, save_button_->GetId());
    save.SetEventObject(save_button_);
    save_button_->ProcessWindowEvent(save);
}

void SettingsWindow::on_close(wxCloseEvent& event) {
    // The window closes through its buttons only; the owner's closing destroys it directly.
    if (event.CanVeto()) {
        event.Veto();
    } else {
        Destroy();
    }
}
