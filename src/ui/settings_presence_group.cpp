/*
 * Builds the static box with the idle minutes, two check boxes and two notes that start hidden,
 * then fills the rows from the form. The pointers kept on the way let show_detectable() grey the
 * controls and swap the notes later, as often as the answer changes.
 */
#include "settings_presence_group.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "settings_layout.h"
#include "ui_text.h"

namespace {

// Hidden from the start, so the sizer gives it no room until show_detectable() shows it.
wxStaticText* note(wxWindow* panel, const wxString& text, const char* name) {
    wxStaticText* shown = named_label(panel, text, name);
    shown->Hide();
    return shown;
}

}  // namespace

SettingsPresenceGroup::SettingsPresenceGroup(SettingsLayout& layout, const SettingsForm& form)
    : rows_(layout.panel()) {
    wxWindow* panel = layout.panel();
    auto* group =
        new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, tr("離席と取り込み中"),
                                             wxDefaultPosition, wxDefaultSize, 0, kPresenceBoxName),
                             wxVERTICAL);
    const auto idle =
        rows_.number_row(setting::kIdlePauseMinutes, tr("離席とみなすまでの時間（0～60分）："),
                         kIdleMinutesLabelName, kIdleMinutesFieldName,
                         tr("作業時間中にこの時間キーボードやマウスの操作がないと作業時間を一時停止"
                            "し、最後の操作からの時間を戻します。操作すると続きから再開します。0に"
                            "すると一時停止しません。"));
    group->Add(idle.sizer, 0, wxALL, 3);
    idle_minutes_label_ = idle.label;
    idle_minutes_field_ = idle.field;

    start_on_input_box_ =
        rows_.flag_box(setting::kStartWorkOnActivity, tr("休憩のあと、最初の操作で作業を開始する"),
                       kStartWorkOnActivityName);
    start_on_input_box_->SetToolTip(
        tr("「作業を自動で開始する」がオンのとき、休憩が終わってもすぐには始めず、キーボードか"
           "マウスを操作したときに作業時間を開始します。"));
    group->Add(start_on_input_box_, 0, wxALL, 3);
    idle_note_ = note(panel, tr("このデスクトップでは操作の有無を検出できません。"), kIdleNoteName);
    // Under the option's text, not its box.
    group->Add(idle_note_, 0, wxLEFT, 26);

    quiet_box_ =
        rows_.flag_box(setting::kQuietWhenBusy, tr("取り込み中は終了時の効果音とメッセージを待つ"),
                       kQuietWhenBusyName);
    quiet_box_->SetToolTip(
        tr("通知を停止しているときや全画面表示の間は、終了時の効果音とメッセージを出さずに待ち、"
           "終わってから出します。ログ、履歴、通知はいつも通りです。"));
    group->Add(quiet_box_, 0, wxALL, 3);
    busy_note_ =
        note(panel, tr("このデスクトップでは取り込み中かどうかを検出できません。"), kBusyNoteName);
    group->Add(busy_note_, 0, wxLEFT, 26);
    layout.add_beside(group);
    rows_.show(form);
}

// Enabling is repeated on each call, but the notes are touched only when one has to change. After
// construction both are hidden, so (true, true) returns false. Then (false, true) shows the idle
// note and returns true, and the same call again returns false, which spares the window a needless
// layout. IsShown() tells the note's own flag, so this also works before the window is on screen.
bool SettingsPresenceGroup::show_detectable(bool idle, bool busy) {
    idle_minutes_label_->Enable(idle);
    idle_minutes_field_->Enable(idle);
    start_on_input_box_->Enable(idle);
    quiet_box_->Enable(busy);
    if (idle_note_->IsShown() == !idle && busy_note_->IsShown() == !busy) return false;
    idle_note_->Show(!idle);
    busy_note_->Show(!busy);
    return true;
}
