/*
 * Builds the controls for the sounds and plays them on request through the shared SoundPlayer.
 * Number fields and the tick's check box go through rows_, while the two file fields are filled
 * and read back here by hand. The hear buttons read the fields at the moment of the click, so what
 * sounds is what is typed, saved or not. Choosing a file ends in the same path as its hear button:
 * hear_end() settles the file and the volume, and hear() plays it and reports a failure.
 */
#include "settings_sound_group.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filedlg.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "accessible_names.h"
#include "end_notice.h"
#include "settings_layout.h"
#include "sound_player.h"
#include "sound_settings.h"
#include "ui_text.h"
#include "unicode_text.h"
#include "wx_text.h"

namespace {

// A path as config.ini can keep it: white space at its ends would not survive the file.
std::string kept_path(const wxString& typed) {
    // The string is built while the temporary from utf8_string() still lives, so nothing returned
    // refers to it afterwards.
    return std::string(text::trim(typed.utf8_string()));
}

}  // namespace

// The handlers bound at the end capture this and use the kept field pointers, so the group must
// stay at its address for as long as its buttons can be clicked.
SettingsSoundGroup::SettingsSoundGroup(SettingsLayout& layout, const SettingsForm& form,
                                       SoundPlayer& sounds, std::function<int()> built_in_sound)
    : panel_(layout.panel()),
      sounds_(sounds),
      built_in_sound_(std::move(built_in_sound)),
      rows_(layout.panel()) {
    auto* group =
        new wxStaticBoxSizer(new wxStaticBox(panel_, wxID_ANY, tr("効果音と時計の音"),
                                             wxDefaultPosition, wxDefaultSize, 0, kSoundsBoxName),
                             wxVERTICAL);
    const auto volume = rows_.number_row(
        setting::kVolume, tr("音量（0～100）："), kVolumeLabelName, kVolumeFieldName,
        tr("終了時の効果音と予告の音の大きさです。100でファイルそのままの大きさになります。"));
    // Kept because the end sounds and the warning are both heard at this volume.
    volume_field_ = volume.field;
    group->Add(volume.sizer, 0, wxALL, 3);

    // Four columns, with gaps of 3 between rows and 5 between columns: label, field, choose, hear.
    // Column 1, the path's field, takes the spare width.
    auto* files = new wxFlexGridSizer(4, 3, 5);
    files->AddGrowableCol(1);
    work_end_ = file_row(files, tr("作業時間の終わり："), kWorkEndFileLabelName, kWorkEndFileName,
                         kChooseWorkEndFileName, kHearWorkEndName);
    break_end_ = file_row(files, tr("休憩の終わり："), kBreakEndFileLabelName, kBreakEndFileName,
                          kChooseBreakEndFileName, kHearBreakEndName);
    // Each row's buttons say the same: a screen reader says which end's sound they are for.
    name_for_readers(work_end_.choose, tr("作業時間の終わりの音を選択"));
    name_for_readers(break_end_.choose, tr("休憩の終わりの音を選択"));
    name_for_readers(work_end_.hear, tr("作業時間の終わりの音を試聴"));
    name_for_readers(break_end_.hear, tr("休憩の終わりの音を試聴"));
    group->Add(files, 0, wxEXPAND | wxALL, 3);

    const auto warning = rows_.number_row(
        setting::kWarningSeconds, tr("終了前の予告（0～600秒）："), kWarningLabelName,
        kWarningFieldName,
        tr("期間が終わるこの秒数前に予告の音を鳴らします。0にすると鳴らしません。"));
    wxButton* hear_warning = hear_button(kHearWarningName, tr("予告の音を試聴"));
    // Added to the sizer that number_row() returned, so the button stands on the same line as its
    // field, 8 pixels after it.
    warning.sizer->Add(hear_warning, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    group->Add(warning.sizer, 0, wxALL, 3);

    wxCheckBox* tick = rows_.flag_box(setting::kTick, tr("作業中に時計の音を鳴らす"), kTickName);
    tick->SetToolTip(
        tr("作業時間のあいだ1秒ごとに時計の音を鳴らします。始まってすぐと終わる前は"
           "小さく鳴ります。"));
    group->Add(tick, 0, wxALL, 3);
    const auto tick_volume = rows_.number_row(
        setting::kTickVolume, tr("時計の音の音量（0～100）："), kTickVolumeLabelName,
        kTickVolumeFieldName, tr("時計の音の大きさです。終了時の効果音の音量とは別です。"));
    tick_volume_field_ = tick_volume.field;
    wxButton* hear_tick = hear_button(kHearTickName, tr("時計の音を試聴"));
    tick_volume.sizer->Add(hear_tick, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 8);
    group->Add(tick_volume.sizer, 0, wxALL, 3);
    layout.add_across(group);

    rows_.show(form);
    // rows_ doesn't know the file fields, so show() leaves them alone and they are filled here.
    // ChangeValue() sends no text event, unlike SetValue().
    work_end_.field->ChangeValue(from_utf8(form.text(setting::kWorkEndFile)));
    break_end_.field->ChangeValue(from_utf8(form.text(setting::kBreakEndFile)));

    work_end_.choose->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        choose_file(work_end_.field, tr("作業時間の終わりの音を選択"));
    });
    break_end_.choose->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        choose_file(break_end_.field, tr("休憩の終わりの音を選択"));
    });
    work_end_.hear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { hear_end(work_end_.field); });
    break_end_.hear->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { hear_end(break_end_.field); });
    hear_warning->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        // Plays whatever the seconds field holds, even 0, which turns the warning itself off.
        hear(kWarningSoundPath, volume_in(volume_field_, setting::kVolume));
    });
    hear_tick->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        sounds_.tick(kTickSoundPath, volume_in(tick_volume_field_, setting::kTickVolume));
    });
}

// Adds exactly four items to rows, one for each column of the grid; one more or fewer would shift
// the rows after it.
SettingsSoundGroup::FileRow SettingsSoundGroup::file_row(wxSizer* rows, const wxString& label,
                                                         const char* label_name,
                                                         const char* field_name,
                                                         const char* choose_name,
                                                         const char* hear_name) {
    FileRow row;
    wxStaticText* shown_label = named_label(panel_, label, label_name);
    row.field = named_field(panel_, 120, field_name);
    // Empty, the field says what sounds in its place.
    row.field->SetHint(tr("内蔵の音"));
    label_for_readers(shown_label, row.field);
    const wxString tip =
        tr("この期間が終わったときに鳴らす音声ファイル（WAV、Ogg Vorbis、Opus、FLAC、MP3）です。"
           "空欄のとき、または再生できないファイルのときは「効果音の選択」の音が鳴ります。");
    shown_label->SetToolTip(tip);
    row.field->SetToolTip(tip);
    row.choose = new wxButton(panel_, wxID_ANY, tr("選択…"), wxDefaultPosition, wxDefaultSize,
                              wxBU_EXACTFIT, wxDefaultValidator, choose_name);
    // No name for screen readers yet: the constructor gives it one, together with the choose
    // button's.
    row.hear = hear_button(hear_name, wxString());
    rows->Add(shown_label, 0, wxALIGN_CENTER_VERTICAL);
    rows->Add(row.field, 1, wxALIGN_CENTER_VERTICAL | wxEXPAND);
    rows->Add(row.choose, 0, wxALIGN_CENTER_VERTICAL);
    rows->Add(row.hear, 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

wxButton* SettingsSoundGroup::hear_button(const char* name, const wxString& what) {
    auto* button = new wxButton(panel_, wxID_ANY, tr("試聴"), wxDefaultPosition, wxDefaultSize,
                                wxBU_EXACTFIT, wxDefaultValidator, name);
    // Every such button says the same: a screen reader says which sound it plays.
    if (!what.empty()) name_for_readers(button, what);
    return button;
}

// The trimmed path goes back into the field as well as into the form, so the window shows what
// would be stored: " a.wav " becomes "a.wav", and a field of blanks becomes empty, which means the
// built-in sound.
void SettingsSoundGroup::put_into(SettingsForm& form) {
    rows_.put_into(form);
    // Pairs hold the address of each Setting, so no row is copied.
    for (const auto& [field, row] : {std::make_pair(work_end_.field, &setting::kWorkEndFile),
                                     std::make_pair(break_end_.field, &setting::kBreakEndFile)}) {
        const std::string path = kept_path(field->GetValue());
        field->ChangeValue(from_utf8(path));
        form.set_text(*row, path);
    }
}

void SettingsSoundGroup::choose_file(wxTextCtrl* field, const wxString& title) {
    // Splits the present path so that the dialog opens in its folder with its name filled in; an
    // empty field gives two empty strings.
    const wxFileName current(field->GetValue());
    wxFileDialog dialog(panel_, title, current.GetPath(), current.GetFullName(),
                        tr("音声ファイル") +
                            " (*.wav, *.ogg, *.opus, *.flac, *.mp3)|"
                            "*.wav;*.WAV;*.ogg;*.OGG;*.oga;*.opus;*.flac;*.FLAC;*.mp3;*.MP3|" +
                            tr("すべてのファイル") + "|*",
                        wxFD_OPEN | wxFD_FILE_MUST_EXIST);
    // On cancel the field keeps its path and nothing is played.
    if (dialog.ShowModal() != wxID_OK) return;
    const std::string path = dialog.GetPath().utf8_string();
    // Checked before the field is changed, so a refused file leaves the earlier choice in place.
    if (!sound_file_storable(path)) {
        wxMessageBox(tr("このファイルの名前は設定に保存できません。別の名前のファイルを選んで"
                        "ください。"),
                     tr("設定"), wxOK | wxICON_WARNING, panel_);
        return;
    }
    field->ChangeValue(from_utf8(path));
    // A long path doesn't fit the field; with the cursor at the end, the file's name is the part
    // in view.
    field->SetInsertionPointEnd();
    // A new choice is heard, as a built-in sound's is.
    hear_end(field);
}

// An empty or blank field falls back to the built-in sound, which is asked for on each call
// because the user may have picked another in the window since.
void SettingsSoundGroup::hear_end(wxTextCtrl* field) {
    const std::string path = kept_path(field->GetValue());
    hear(path.empty() ? sound_path(built_in_sound_()) : path,
         volume_in(volume_field_, setting::kVolume));
}

// Waits on a message box when the sound can't be played, one text for a bad file and one for a
// missing device; with other results it returns without a word.
void SettingsSoundGroup::hear(const std::string& path, int volume) {
    const PlayResult result = sounds_.play(path, volume);
    if (result == PlayResult::Unplayable) {
        wxMessageBox(from_utf8(fill(tr("%s を再生できません。WAV、Ogg Vorbis、Opus、FLAC、MP3 の"
                                       "ファイルを選んでください。時間になったときは、代わりに"
                                       "内蔵の音が鳴ります。")
                                        .utf8_string(),
                                    {path})),
                     tr("設定"), wxOK | wxICON_WARNING, panel_);
    } else if (result == PlayResult::NoDevice) {
        wxMessageBox(tr("音を再生できません。音声の出力装置を確認してください。"), tr("設定"),
                     wxOK | wxICON_WARNING, panel_);
    }
}

// Text that is no number, or a number out of the row's range, isn't clamped but replaced by the
// default: with a range of 0 to 100, "70" gives 70, while "150" and an empty field give the row's
// fallback. The full volume is used only if the fallback is no number either. The field itself is
// left as typed, since complaining about it is the job of saving, not of listening.
int SettingsSoundGroup::volume_in(wxTextCtrl* field, const Setting& row) const {
    const auto typed = number(field->GetValue().utf8_string());
    const long volume = typed && *typed >= row.min && *typed <= row.max
                            ? *typed
                            : number(row.fallback).value_or(SoundPlayer::kFullVolume);
    return static_cast<int>(volume);
}
