/*
 * Builds the box of options for the cycle of work and breaks, its controls tied to their settings
 * through RowControls, and fills them from the form once all are made. One line in it is no
 * setting: a note that screen locks cannot be detected. It starts hidden, and show_lock_detectable
 * later switches it together with the option it explains.
 */
#include "settings_cycle_group.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <initializer_list>

#include "settings_layout.h"
#include "ui_text.h"

SettingsCycleGroup::SettingsCycleGroup(SettingsLayout& layout, const SettingsForm& form)
    : rows_(layout.panel()) {
    wxWindow* panel = layout.panel();
    auto* group =
        new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, tr("作業と休憩のサイクル"),
                                             wxDefaultPosition, wxDefaultSize, 0, kCycleBoxName),
                             wxVERTICAL);
    const auto every =
        rows_.number_row(setting::kLongBreakEvery, tr("長い休憩までの回数（0～99）："),
                         kLongBreakEveryLabelName, kLongBreakEveryFieldName,
                         tr("作業時間をこの回数終えるごとに、短い休憩の代わりに長い休憩が来ます。"
                            "0にすると長い休憩は来ません。"));
    group->Add(every.sizer, 0, wxALL, 3);

    auto* auto_start_breaks_box =
        rows_.flag_box(setting::kAutoStartBreaks, tr("休憩を自動で開始する"), kAutoStartBreaksName);
    auto* auto_start_work_box =
        rows_.flag_box(setting::kAutoStartWork, tr("作業を自動で開始する"), kAutoStartWorkName);
    pause_on_lock_box_ = rows_.flag_box(
        setting::kPauseOnLock, tr("画面のロック中は作業時間を一時停止する"), kPauseOnLockName);
    pause_on_lock_box_->SetToolTip(
        tr("ロック中は作業時間が止まり、解除すると続きから再開します。休憩はそのまま進みます。"
           "自動で開始する期間は、ロックが解除されるまで待ちます。"));
    lock_note_ =
        named_label(panel, tr("このデスクトップでは画面のロックを検出できません。"), kLockNoteName);
    lock_note_->Hide();
    auto* notify_box =
        rows_.flag_box(setting::kNotify, tr("終了時にデスクトップ通知を表示する"), kNotifyName);
    notify_box->SetToolTip(
        tr("効果音やメッセージに加えて、次の期間を開始するボタンの付いた通知を表示します。"));
    // The pause option comes last here so that the note, added next, stands directly under it.
    for (wxWindow* item : std::initializer_list<wxWindow*>{
             auto_start_breaks_box, auto_start_work_box, pause_on_lock_box_}) {
        group->Add(item, 0, wxALL, 3);
    }
    // Under the option's text, not its box.
    group->Add(lock_note_, 0, wxLEFT, 26);
    group->Add(notify_box, 0, wxALL, 3);
    const auto extend =
        rows_.number_row(setting::kExtendMinutes, tr("延長する時間（1～60分）："),
                         kExtendMinutesLabelName, kExtendMinutesFieldName,
                         tr("作業時間の終わりの通知の「延長」ボタンと、パネルのメニューの"
                            "「延長」が加える時間です。"));
    group->Add(extend.sizer, 0, wxALL, 3);
    layout.add_beside(group);
    // Has to follow the last number_row and flag_box call, since it fills only the controls
    // recorded by then.
    rows_.show(form);
}

// Returns whether the note appeared or vanished, which changes the room the group needs; laying
// out again is left to the caller. With the note still hidden, true enables the box and returns
// false; a first false disables the box, shows the note and returns true, and a second false
// returns false. Disabling leaves the box's tick as it was.
bool SettingsCycleGroup::show_lock_detectable(bool detectable) {
    pause_on_lock_box_->Enable(detectable);
    if (lock_note_->IsShown() == !detectable) return false;
    lock_note_->Show(!detectable);
    return true;
}
