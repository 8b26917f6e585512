#include "settings_end_notice_group.h"

#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/textctrl.h>

#include <string>

#include "accessible_names.h"
#include "end_notice.h"
#include "field_width.h"
#include "settings_controls.h"
#include "settings_layout.h"
#include "sound_player.h"
#include "ui_text.h"

namespace {

// A row of its own for a radio box, which keeps its own width there.
wxSizer* row_of(wxWindow* box) {
    auto* row = new wxBoxSizer(wxVERTICAL);
    row->Add(box, 0, 0, 0);
    return row;
}

}  // namespace

SettingsEndNoticeGroup::SettingsEndNoticeGroup(SettingsLayout& layout, const SettingsForm& form,
                                               SoundPlayer& sounds)
    : sounds_(sounds) {
    wxWindow* panel = layout.panel();
    const wxString end_actions[] = {tr("効果音を再生する"), tr("メッセージを表示する")};
    end_action_choice_ = new wxRadioBox(panel, wxID_ANY, tr("タイマー終了後の動作"),
                                        wxDefaultPosition, wxDefaultSize, 2, end_actions, 0,
                                        wxRA_HORIZONTAL, wxDefaultValidator, kEndActionName);
    layout.add_across(row_of(end_action_choice_));

    const wxString sound_names[] = {tr("学校のチャイム"), tr("着信音"), tr("ピンポーン")};
    sound_choice_ =
        new wxRadioBox(panel, wxID_ANY, tr("効果音の選択"), wxDefaultPosition, wxDefaultSize, 3,
                       sound_names, 0, wxRA_HORIZONTAL, wxDefaultValidator, kSoundName);
    layout.add_across(row_of(sound_choice_));

    auto* message_frame = new wxStaticBox(panel, wxID_ANY, tr("終了メッセージ(50文字まで)"));
    auto* message_box = new wxStaticBoxSizer(message_frame, wxHORIZONTAL);
    end_message_field_ = named_field(panel, 250, kEndMessageName);
    name_for_readers(end_message_field_, message_frame->GetLabel());
    // The message a fresh file holds, whole at any font.
    end_message_field_->SetInitialSize(
        wxSize(field_width(end_message_field_, tr(kDefaultEndMessage), 250), -1));
    message_box->Add(end_message_field_, 0, 0, 0);
    layout.add_across(message_box);

    show(form);
    end_action_choice_->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { enable_for_end_action(); });
    sound_choice_->Bind(wxEVT_RADIOBOX, [this](wxCommandEvent&) { preview_sound(); });
}

void SettingsEndNoticeGroup::show(const SettingsForm& form) {
    end_action_choice_->SetSelection(form.choice(setting::kEndAction) - 1);
    sound_choice_->SetSelection(form.choice(setting::kSound) - 1);
    previewed_sound_ = form.choice(setting::kSound);
    end_message_field_->ChangeValue(shown_end_message(form.text(setting::kEndMessage)));
    limit_length(end_message_field_, setting::kEndMessage.max_length);
    enable_for_end_action();
}

void SettingsEndNoticeGroup::put_into(SettingsForm& form) {
    form.set_choice(setting::kEndAction, end_action_choice_->GetSelection() + 1);
    form.set_choice(setting::kSound, sound_choice_->GetSelection() + 1);
    // A pasted line break cannot live in the one-line message, nor white space at its ends in
    // the file: the field shows what will be stored.
    const std::string message =
        normalize_end_message(stored_end_message(end_message_field_->GetValue()));
    end_message_field_->ChangeValue(shown_end_message(message));
    form.set_text(setting::kEndMessage, message);
}

int SettingsEndNoticeGroup::chosen_sound() const { return sound_choice_->GetSelection() + 1; }

void SettingsEndNoticeGroup::enable_for_end_action() {
    const bool show_message = end_action_choice_->GetSelection() == 1;
    for (unsigned i = 0; i < sound_choice_->GetCount(); ++i)
        sound_choice_->Enable(i, !show_message);
    end_message_field_->Enable(show_message);
}

void SettingsEndNoticeGroup::preview_sound() {
    // GTK reports a click on the item already selected too; only a new choice is previewed.
    const int chosen = sound_choice_->GetSelection() + 1;
    if (chosen == previewed_sound_) return;
    previewed_sound_ = chosen;
    sounds_.play(sound_path(chosen));
}
