#include "settings_hours_group.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "accessible_names.h"
#include "field_width.h"
#include "settings_controls.h"
#include "settings_layout.h"
#include "ui_text.h"
#include "wx_text.h"

namespace {

// Room for two ranges and a third begun, at any font.
constexpr const char* kRangesGuide = "09:00-12:00 13:00-18:00";

}  // namespace

SettingsHoursGroup::SettingsHoursGroup(SettingsLayout& layout, const SettingsForm& form) {
    wxWindow* panel = layout.panel();
    auto* group =
        new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, tr("作業時間帯"), wxDefaultPosition,
                                             wxDefaultSize, 0, kHoursBoxName),
                             wxVERTICAL);
    const wxString tip =
        tr("作業時間帯の外では、期間が自動で始まることも、離席で一時停止することもありません。"
           "作業時間帯の中で始まった期間は最後まで続きます。時間帯のない曜日は休みです（どの曜日"
           "にもなければ、いつでも作業時間帯です）。日をまたぐ時間帯は 22:00-02:00+1 のように"
           "書きます。");
    auto* days = new wxFlexGridSizer(2, 2, 5);
    for (std::size_t day = 0; day < day_fields_.size(); ++day) {
        const Setting& row = *setting::kWeekHours[day];
        wxStaticText* label = named_label(panel, tr(row.name), kDayLabelNames[day]);
        wxTextCtrl* field = named_field(panel, 170, kDayFieldNames[day]);
        field->SetInitialSize(wxSize(field_width(field, kRangesGuide, 170), -1));
        field->ChangeValue(from_utf8(form.text(row)));
        label_for_readers(label, field);
        label->SetToolTip(tip);
        field->SetToolTip(tip);
        days->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        days->Add(field, 0, wxALIGN_CENTER_VERTICAL);
        day_fields_[day] = field;
    }
    group->Add(days, 0, wxALL, 3);

    auto* pause_row = new wxBoxSizer(wxHORIZONTAL);
    wxStaticText* pause_label =
        named_label(panel, tr("「明日まで」一時停止したときの再開時刻："), kPauseUntilLabelName);
    pause_until_field_ = named_field(panel, 50, kPauseUntilFieldName);
    pause_until_field_->SetInitialSize(wxSize(field_width(pause_until_field_, "00:00", 50), -1));
    pause_until_field_->ChangeValue(from_utf8(form.text(setting::kPauseUntilTomorrow)));
    label_for_readers(pause_label, pause_until_field_);
    const wxString pause_tip =
        tr("パネルのメニューの「しばらく一時停止」で「明日の…まで」を選ぶと、"
           "この時刻に自動で再開します。");
    pause_label->SetToolTip(pause_tip);
    pause_until_field_->SetToolTip(pause_tip);
    pause_row->Add(pause_label, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    pause_row->Add(pause_until_field_, 0, wxALIGN_CENTER_VERTICAL);
    group->Add(pause_row, 0, wxALL, 3);
    layout.add_further(group);
}

void SettingsHoursGroup::put_into(SettingsForm& form) {
    for (std::size_t day = 0; day < day_fields_.size(); ++day)
        form.set_text(*setting::kWeekHours[day], day_fields_[day]->GetValue().utf8_string());
    form.set_text(setting::kPauseUntilTomorrow, pause_until_field_->GetValue().utf8_string());
}
