/*
 * Builds the break screen's box of controls and carries their values from the form and back. The
 * constructor makes the controls, places the box in the layout and fills in the values last.
 * Number rows go through RowControls, which remembers the setting behind each field; the mode
 * choice is handled here, its position serving as the index into the setting's words in both
 * directions.
 */
#include "settings_break_screen_group.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>

#include "accessible_names.h"
#include "settings_layout.h"
#include "ui_text.h"

SettingsBreakScreenGroup::SettingsBreakScreenGroup(SettingsLayout& layout, const SettingsForm& form)
    : rows_(layout.panel()) {
    wxWindow* panel = layout.panel();
    auto* group =
        new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, tr("休憩画面"), wxDefaultPosition,
                                             wxDefaultSize, 0, kBoxName),
                             wxVERTICAL);
    // In the order of the row's words.
    const wxString modes[] = {tr("表示しない"), tr("ゆるやか"), tr("しっかり"), tr("厳格")};
    // Compares the counts only: with two names swapped it still compiles, and the choice would
    // then store another mode than the one it shows.
    static_assert(std::size(modes) == std::size(setting::kBreakScreenModes), "a name a mode");
    mode_ =
        new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     static_cast<int>(std::size(modes)), modes, 0, wxDefaultValidator, kModeName);
    name_for_readers(mode_, tr("休憩画面"));
    mode_->SetToolTip(
        tr("休憩のあいだ、すべての画面に休憩画面を表示します。ゆるやか：延長とスキップができ、"
           "Esc で閉じられます。しっかり：延長は続けて数回まで、スキップはボタンの長押しです。"
           "厳格：緊急時の終了だけができます。画面のロック中、通知の停止中、ほかのアプリの"
           "全画面表示中は表示しません。"));
    group->Add(mode_, 0, wxALL, 3);
    const auto minutes = rows_.number_row(
        setting::kPostponeMinutes, tr("休憩を延ばす時間（1～30分）："), kPostponeMinutesLabelName,
        kPostponeMinutesFieldName, tr("延ばすと、終わった作業時間がこの時間だけ続きます。"));
    group->Add(minutes.sizer, 0, wxALL, 3);
    const auto in_a_row =
        rows_.number_row(setting::kPostponesInARow, tr("続けて延ばせる回数（0～9）："),
                         kPostponesInARowLabelName, kPostponesInARowFieldName,
                         tr("「しっかり」のとき、休憩を取らずに続けて延ばせる回数です。"));
    group->Add(in_a_row.sizer, 0, wxALL, 3);
    layout.add_beside(group);

    // A stored word that matches none leaves the first entry selected, and put_into then writes
    // the first word in its place.
    mode_->SetSelection(0);
    const std::string mode = form.text(setting::kBreakScreenMode);
    for (int i = 0; i < setting::kBreakScreenMode.word_count; ++i) {
        if (mode == setting::kBreakScreenMode.words[i]) mode_->SetSelection(i);
    }
    rows_.show(form);
}

void SettingsBreakScreenGroup::put_into(SettingsForm& form) {
    rows_.put_into(form);
    // GetSelection gives wxNOT_FOUND, which is -1, when nothing is selected; raised to 0 it stays
    // a valid index.
    form.set_text(setting::kBreakScreenMode,
                  setting::kBreakScreenMode.words[std::max(mode_->GetSelection(), 0)]);
}
