#include "settings_goal_group.h"

#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "accessible_names.h"
#include "field_width.h"
#include "settings_layout.h"
#include "statistics_text.h"
#include "ui_text.h"
#include "wx_text.h"

SettingsGoalGroup::SettingsGoalGroup(SettingsLayout& layout, const SettingsForm& form)
    : rows_(layout.panel()) {
    wxWindow* panel = layout.panel();
    auto* group = new wxStaticBoxSizer(
        new wxStaticBox(panel, wxID_ANY,
                        tr("1日の作業目標（曜日の欄：空欄は毎日と同じ、0 は休み）"),
                        wxDefaultPosition, wxDefaultSize, 0, kGoalBoxName),
        wxVERTICAL);
    const wxString tip =
        tr("最後まで終えた作業の時間が、この分数に届いた日を目標の達成とします。0 なら目標はあり"
           "ません。曜日ごとの欄が空ならこの目標、0 ならその曜日は休み（目標がなく、目標の連続も"
           "途切れません）です。");
    const RowControls::NumberRow every_day =
        rows_.number_row(setting::kGoalMinutes, tr("毎日の目標（0～1440分）："), kGoalLabelName,
                         kGoalFieldName, tip);
    group->Add(every_day.sizer, 0, wxALL, 3);

    // A weekday's field under its name, all seven in a row.
    auto* days = new wxFlexGridSizer(2, 7, 2, 5);
    std::array<wxStaticText*, 7> names{};
    for (std::size_t day = 0; day < day_fields_.size(); ++day) {
        // 2026-12-14 was a Monday: the weekday's one character, as the statistics write it.
        names[day] = named_label(panel, from_utf8(weekday_name(Date::from_ymd(2026, 12, 14 + day))),
                                 kDayLabelNames[day]);
        names[day]->SetToolTip(tip);
        days->Add(names[day], 0, wxALIGN_CENTER_HORIZONTAL);
    }
    for (std::size_t day = 0; day < day_fields_.size(); ++day) {
        const Setting& row = *setting::kWeekGoals[day];
        wxTextCtrl* field = named_field(panel, 50, kDayFieldNames[day]);
        field->SetInitialSize(wxSize(field_width(field, "1440", 50), -1));
        field->ChangeValue(from_utf8(form.text(row)));
        field->SetToolTip(tip);
        // Read as the whole weekday's name: one character says little when heard alone.
        name_for_readers(field, wxString::Format(tr("%sの目標（分）"), tr(row.name)));
        days->Add(field, 0, wxALIGN_CENTER_VERTICAL);
        day_fields_[day] = field;
    }
    group->Add(days, 0, wxALL, 3);
    layout.add_further(group);
    rows_.show(form);
}

void SettingsGoalGroup::put_into(SettingsForm& form) {
    rows_.put_into(form);
    for (std::size_t day = 0; day < day_fields_.size(); ++day)
        form.set_text(*setting::kWeekGoals[day], day_fields_[day]->GetValue().utf8_string());
}
