/*
 * Builds two check boxes in one static box and keeps the second enabled only while the first is
 * checked. The form's values go in once both boxes exist, and after that each click on the first
 * box updates the second.
 */
#include "settings_media_group.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "settings_layout.h"
#include "ui_text.h"

SettingsMediaGroup::SettingsMediaGroup(SettingsLayout& layout, const SettingsForm& form)
    : rows_(layout.panel()) {
    wxWindow* panel = layout.panel();
    auto* group =
        new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, tr("メディアプレーヤー"),
                                             wxDefaultPosition, wxDefaultSize, 0, kMediaBoxName),
                             wxVERTICAL);
    pause_box_ = rows_.flag_box(setting::kPauseMediaAtBreaks,
                                tr("休憩中は再生中のメディアを一時停止する"), kPauseAtBreaksName);
    pause_box_->SetToolTip(
        tr("休憩が始まると、再生中のメディアプレーヤー（MPRISに対応したもの）を一時停止します。"
           "休憩が終わるか作業を始めると、一時停止したままのものだけを再開します。途中で再生や停止"
           "をしたり閉じたりしたものはそのままです。"));
    group->Add(pause_box_, 0, wxALL, 3);
    resume_box_ = rows_.flag_box(setting::kResumeMediaAtInput, tr("休憩後、最初の操作で再開する"),
                                 kResumeAtInputName);
    resume_box_->SetToolTip(
        tr("休憩が終わってもすぐには再開せず、キーボードかマウスを操作したときに再開します。"
           "自分で作業を開始したときはすぐに再開します。"));
    group->Add(resume_box_, 0, wxALL, 3);
    layout.add_beside(group);
    rows_.show(form);
    // Setting a check box from code sends no wxEVT_CHECKBOX, so the first state is worked out
    // here, after show() and not before it.
    follow_pause_box();
    pause_box_->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { follow_pause_box(); });
}

// Only enables or greys the box; its check mark stays as it was.
void SettingsMediaGroup::follow_pause_box() { resume_box_->Enable(pause_box_->GetValue()); }
