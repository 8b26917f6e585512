/*
 * Builds the settings form out of native controls, fills it from the stored settings and, on
 * saving, carries the edited values back. The constructor creates the controls first, then loads a
 * SettingsForm into them, then binds the events. number_field() and flag_box() record each control
 * with its Setting in two tables, and show_form() and form_from_controls() walk those tables, so
 * both directions cover the same controls. Edits live in the controls until the save button is
 * used. They are then normalized, validated, stored and written in that order, and a refused value
 * leaves the window open.
 */
#include "settings_window.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>

#include "accessible_names.h"
#include "end_notice.h"
#include "field_width.h"
#include "interface_language.h"
#include "ui_text.h"
#include "window_keys.h"
#include "wx_text.h"

namespace {

wxTextCtrl* field(wxWindow* parent, int width, const char* name) {
    return new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(width, -1), 0,
                          wxDefaultValidator, name);
}

wxStaticText* label(wxWindow* parent, const wxString& text, const char* name) {
    return new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, name);
}

// GTK cuts a field's text down to its maximum length, but a hand-edited value must be shown whole
// so the user can see and correct it: such a field gets its limit once it has been shortened.
void limit_length(wxTextCtrl* field, unsigned long max) {
    // The present text already fits, so the limit cuts nothing. With a max of 3, "200" gets its
    // limit at once, while "1000" goes on to the handler below and stays whole.
    if (field->GetValue().length() <= max) {
        field->SetMaxLength(max);
        return;
    }
    // The handler is bound to the field it captures, so it cannot outlive that pointer. A second
    // call on a field still too long would bind a second handler; show_form(), which makes these
    // calls, runs once, from the constructor.
    field->Bind(wxEVT_TEXT, [field, max](wxCommandEvent& event) {
        // Lets the event travel on, so that watching the length does not keep it from other
        // handlers.
        event.Skip();
        if (field->GetValue().length() <= max) field->SetMaxLength(max);
    });
}

// A field for numbers up to max is as long as max is.
unsigned long digits_of(long max) { return std::to_string(max).size(); }

}  // namespace

// The size given here is provisional, as build_controls() ends by fitting the window to its
// contents. The style leaves out the close box, in keeping with on_close(), which refuses an
// ordinary request to close.
SettingsWindow::SettingsWindow(wxWindow* owner, IniFile& settings, SoundPlayer& sounds,
                               const wxString& keys_note, std::function<void()> on_saved)
    : wxFrame(owner, wxID_ANY, tr("設定"), wxPoint(100, 100), wxSize(400, 350),
              wxRESIZE_BORDER | wxSYSTEM_MENU | wxCAPTION | wxCLIP_CHILDREN),
      settings_(settings),
      sounds_(sounds),
      on_saved_(std::move(on_saved)) {
    // Must come first: everything below uses control pointers and tables that are empty until the
    // controls are built.
    build_controls(keys_note);
    show_form(read_form(settings_));
    // The first field, as the window always began: not the first one the toolkit finds.
    FindWindowByName(kMinutesFieldNames[0], this)->SetFocus();
    // Setting a radio box's selection from code sends no event, so the loaded choice has to be
    // applied by hand. It comes after show_form(), because it reads the selection made there.
    enable_for_end_action();

    end_action_choice_->Bind(wxEVT_RADIOBOX, &SettingsWindow::on_end_action_changed, this);
    sound_choice_->Bind(wxEVT_RADIOBOX, &SettingsWindow::on_sound_changed, this);
    save_button_->Bind(wxEVT_BUTTON, &SettingsWindow::on_save_clicked, this);
    cancel_button_->Bind(wxEVT_BUTTON, &SettingsWindow::on_cancel_clicked, this);
    Bind(wxEVT_CLOSE_WINDOW, &SettingsWindow::on_close, this);
    // Escape calls Destroy() directly, since a mere Close() would be vetoed by on_close(). Edits
    // not yet saved are dropped.
    close_on_escape(this, [this] { Destroy(); });
    // Enter saves, as the default button; a focused button takes Enter for itself.
    save_button_->SetDefault();
    Bind(wxEVT_CHAR_HOOK, &SettingsWindow::on_key, this);
}

// Fills columns 0 to 3 from top to bottom, with row as the next free row, and puts the later
// groups into column 4. A new row belongs before the later groups are added, because their span is
// computed from row.
void SettingsWindow::build_controls(const wxString& keys_note) {
    auto* panel = new wxPanel(this);
    auto* grid = new wxGridBagSizer(0, 0);
    // A grid bag sizer has separate Add() overloads for sizers and windows, so the item's real
    // type picks the one to call. Whatever is not a sizer is cast to a window unchecked: pass
    // nothing else.
    const auto add = [grid](wxObject* item, int row, int column, int columns, int border) {
        const wxGBPosition at(row, column);
        const wxGBSpan span(1, columns);
        if (auto* sizer = dynamic_cast<wxSizer*>(item)) {
            grid->Add(sizer, at, span, wxALL, border);
        } else {
            grid->Add(static_cast<wxWindow*>(item), at, span, wxALL, border);
        }
    };

    add(label(panel, tr("設定を変更したい場合は保存ボタンを押してください。"), kIntroName), 0, 0, 4,
        10);
    // A row for each preset: a label and its field. The long break's border is 3, the others' 5.
    int row = 1;
    for (const Preset preset : kPresets) {
        const PresetFacts& facts = facts_of(preset);
        const std::size_t i = preset_index(preset);
        wxStaticText* minutes_label = label(panel, tr(facts.minutes_label), kMinutesLabelNames[i]);
        wxTextCtrl* minutes = number_field(panel, facts.minutes, kMinutesFieldNames[i]);
        label_for_readers(minutes_label, minutes);
        add(minutes_label, row, 0, 1, 10);
        // The label above took the same row; only adding the field moves row on. Swapping the two
        // calls would put the label one row too low.
        add(minutes, row++, 1, 1, preset == Preset::LongBreak ? 3 : 5);
    }
    wxStaticText* log_size_label =
        label(panel, tr("ログの最大保存数（200まで）："), kLogSizeLabelName);
    wxTextCtrl* log_size = number_field(panel, setting::kLogSize, kLogSizeFieldName);
    label_for_readers(log_size_label, log_size);
    add(log_size_label, row, 0, 1, 10);
    add(log_size, row++, 1, 1, 5);

    const wxString end_actions[] = {tr("効果音を再生する"), tr("メッセージを表示する")};
    end_action_choice_ = new wxRadioBox(panel, wxID_ANY, tr("タイマー終了後の動作"),
                                        wxDefaultPosition, wxDefaultSize, 2, end_actions, 0,
                                        wxRA_HORIZONTAL, wxDefaultValidator, kEndActionName);
    auto* end_action_row = new wxBoxSizer(wxVERTICAL);
    end_action_row->Add(end_action_choice_, 0, 0, 0);
    add(end_action_row, row++, 0, 4, 5);

    const wxString sounds[] = {tr("学校のチャイム"), tr("着信音"), tr("ピンポーン")};
    sound_choice_ =
        new wxRadioBox(panel, wxID_ANY, tr("効果音の選択"), wxDefaultPosition, wxDefaultSize, 3,
                       sounds, 0, wxRA_HORIZONTAL, wxDefaultValidator, kSoundName);
    auto* sound_row = new wxBoxSizer(wxVERTICAL);
    sound_row->Add(sound_choice_, 0, 0, 0);
    add(sound_row, row++, 0, 4, 5);

    auto* message_frame = new wxStaticBox(panel, wxID_ANY, tr("終了メッセージ(50文字まで)"));
    auto* message_box = new wxStaticBoxSizer(message_frame, wxHORIZONTAL);
    end_message_field_ = field(panel, 250, kEndMessageName);
    // A box's title is not tied to the field inside it, so the field is given the same words as
    // its spoken name.
    name_for_readers(end_message_field_, message_frame->GetLabel());
    // The message a fresh file holds, whole at any font.
    end_message_field_->SetInitialSize(
        wxSize(field_width(end_message_field_, tr(kDefaultEndMessage), 250), -1));
    message_box->Add(end_message_field_, 0, 0, 0);
    add(message_box, row++, 0, 4, 5);

    auto* keys_box = new wxStaticBoxSizer(
        new wxStaticBox(panel, wxID_ANY,
                        tr("下記のキーと数字の1、2、3を同時に押すと、タイマーを開始します。")),
        wxHORIZONTAL);
    const char* const modifier_labels[] = {"Alt", "Ctrl", "Shift", "Windows"};
    // The labels and the control names are matched to kModifierSettings by position. The loop's
    // length comes from kModifierSettings alone, so another modifier needs an entry in all three
    // tables, at the same place.
    for (std::size_t i = 0; i < std::size(kModifierSettings); ++i) {
        keys_box->Add(
            flag_box(panel, kModifierSettings[i].flag, modifier_labels[i], kModifierNames[i]), 0, 0,
            0);
    }
    add(keys_box, row++, 0, 4, 5);

    // An empty note takes no row at all, so the buttons move up by one.
    if (!keys_note.empty()) {
        add(label(panel, keys_note, kKeysNoteName), row++, 0, 4, 5);
    }
    // Beside everything that was there before, down to the buttons' row, so that none of it
    // moves and the window stays low enough for a small screen.
    auto* later = new wxBoxSizer(wxVERTICAL);
    later->Add(build_cycle_group(panel), 0, wxBOTTOM | wxEXPAND, 5);
    later->Add(build_presence_group(panel), 0, wxBOTTOM | wxEXPAND, 5);
    later->Add(build_language_group(panel), 0, wxEXPAND);
    // At this point row is the buttons' row, not yet used, and rows count from 0, so the span is
    // row + 1. With three presets and no keys note, row is 9 and the groups span ten rows, 0 to 9;
    // a keys note makes it 10 and eleven rows.
    grid->Add(later, wxGBPosition(0, 4), wxGBSpan(row + 1, 1), wxALL, 5);
    cancel_button_ = new wxButton(panel, wxID_ANY, tr("キャンセル"), wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, kCancelName);
    // Neither button advances row, so cancel and save stand side by side in the last row.
    add(cancel_button_, row, 0, 1, 5);
    save_button_ = new wxButton(panel, wxID_ANY, tr("保存"), wxDefaultPosition, wxDefaultSize, 0,
                                wxDefaultValidator, kSaveName);
    add(save_button_, row, 1, 1, 5);

    panel->SetSizer(grid);
    // Replaces the constructor's provisional size. The minimum is known only now that all the rows
    // and groups are in the grid.
    SetClientSize(grid->GetMinSize());
}

// Returns the group's sizer for build_controls() to place. Most check boxes here need no member,
// since flag_box() has recorded them for loading and saving; the lock option is kept because
// show_lock_detectable() greys it later.
wxSizer* SettingsWindow::build_cycle_group(wxWindow* panel) {
    auto* group =
        new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, tr("作業と休憩のサイクル"),
                                             wxDefaultPosition, wxDefaultSize, 0, kCycleBoxName),
                             wxVERTICAL);
    group->Add(number_row(panel, setting::kLongBreakEvery, tr("長い休憩までの回数（0～99）："),
                          kLongBreakEveryLabelName, kLongBreakEveryFieldName,
                          tr("作業時間をこの回数終えるごとに、短い休憩の代わりに長い休憩が来ます。"
                             "0にすると長い休憩は来ません。")),
               0, wxALL, 3);

    auto* auto_start_breaks_box = flag_box(panel, setting::kAutoStartBreaks,
                                           tr("休憩を自動で開始する"), kAutoStartBreaksName);
    auto* auto_start_work_box =
        flag_box(panel, setting::kAutoStartWork, tr("作業を自動で開始する"), kAutoStartWorkName);
    pause_on_lock_box_ = flag_box(panel, setting::kPauseOnLock,
                                  tr("画面のロック中は作業時間を一時停止する"), kPauseOnLockName);
    pause_on_lock_box_->SetToolTip(
        tr("ロック中は作業時間が止まり、解除すると続きから再開します。休憩はそのまま進みます。"
           "自動で開始する期間は、ロックが解除されるまで待ちます。"));
    lock_note_ =
        label(panel, tr("このデスクトップでは画面のロックを検出できません。"), kLockNoteName);
    // Stays hidden unless show_lock_detectable(false) is called, so the option looks available
    // while the answer is still unknown.
    lock_note_->Hide();
    auto* notify_box =
        flag_box(panel, setting::kNotify, tr("終了時にデスクトップ通知を表示する"), kNotifyName);
    notify_box->SetToolTip(
        tr("効果音やメッセージに加えて、次の期間を開始するボタンの付いた通知を表示します。"));
    for (wxWindow* item : std::initializer_list<wxWindow*>{
             auto_start_breaks_box, auto_start_work_box, pause_on_lock_box_}) {
        group->Add(item, 0, wxALL, 3);
    }
    // Under the option's text, not its box.
    group->Add(lock_note_, 0, wxLEFT, 26);
    group->Add(notify_box, 0, wxALL, 3);
    group->Add(number_row(panel, setting::kExtendMinutes, tr("延長する時間（1～60分）："),
                          kExtendMinutesLabelName, kExtendMinutesFieldName,
                          tr("作業時間の終わりの通知の「延長」ボタンと、パネルのメニューの"
                             "「延長」が加える時間です。")),
               0, wxALL, 3);
    return group;
}

// Returns only the sizer. A caller that needs the field afterwards finds it by field_name, as
// build_presence_group() does. The tip is set on both parts, so that pointing at either the label
// or the field shows it.
wxSizer* SettingsWindow::number_row(wxWindow* panel, const Setting& setting, const wxString& text,
                                    const char* label_name, const char* field_name,
                                    const wxString& tip) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* shown = label(panel, text, label_name);
    auto* entry = number_field(panel, setting, field_name);
    label_for_readers(shown, entry);
    shown->SetToolTip(tip);
    entry->SetToolTip(tip);
    row->Add(shown, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 5);
    row->Add(entry, 0, wxALIGN_CENTER_VERTICAL);
    return row;
}

// Keeps the address of setting, not a copy, and reads it again when the form is loaded and saved.
// Pass an object that outlives the window, never a temporary.
wxTextCtrl* SettingsWindow::number_field(wxWindow* panel, const Setting& setting,
                                         const char* name) {
    wxTextCtrl* created = field(panel, 50, name);
    // The largest number it takes, whole at any font.
    created->SetInitialSize(wxSize(field_width(created, std::to_string(setting.max), 50), -1));
    // This entry is what makes the field take part in loading and saving: a number field created
    // without it would stay blank and its input would be ignored.
    number_fields_.emplace_back(created, &setting);
    return created;
}

// The counterpart of number_field() for flags, with the same demand on the lifetime of setting.
// Callers may drop the returned pointer, as the entry in flag_boxes_ is enough for loading and
// saving.
wxCheckBox* SettingsWindow::flag_box(wxWindow* panel, const Setting& setting, const wxString& text,
                                     const char* name) {
    auto* created = new wxCheckBox(panel, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0,
                                   wxDefaultValidator, name);
    flag_boxes_.emplace_back(created, &setting);
    return created;
}

wxSizer* SettingsWindow::build_language_group(wxWindow* panel) {
    auto* group =
        new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, tr("表示言語"), wxDefaultPosition,
                                             wxDefaultSize, 0, kLanguageBoxName),
                             wxHORIZONTAL);
    // In the order of kLanguageSettings. Each language is named in itself, in every language.
    const wxString choices[] = {tr("自動"), L"日本語", "English"};
    language_choice_ = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, choices,
                                    0, wxDefaultValidator, kLanguageName);
    // The choice has no label of its own, only the title of the box around it, so that title is
    // repeated as its spoken name.
    name_for_readers(language_choice_, tr("表示言語"));
    group->Add(language_choice_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    group->Add(label(panel, tr("次回の起動から反映されます"), kLanguageNoteName), 0,
               wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 8);
    return group;
}

// The option is enabled or greyed on each call, but the layout is touched only when the note has
// to change. A first call with true finds the note hidden, as wanted, and returns early, leaving
// the window's size alone.
void SettingsWindow::show_lock_detectable(bool detectable) {
    pause_on_lock_box_->Enable(detectable);
    if (lock_note_->IsShown() == !detectable) return;
    lock_note_->Show(!detectable);
    auto* panel = lock_note_->GetParent();
    panel->Layout();
    // The note changes the height the panel needs, so the window is fitted again after the layout.
    // A size set by the user is lost at that moment.
    SetClientSize(panel->GetSizer()->GetMinSize());
}

// Loads the form into the controls without setting off their handlers: ChangeValue(),
// SetSelection() and SetValue() of a check box send no events. Hence no sound is previewed while
// the window opens.
void SettingsWindow::show_form(const SettingsForm& form) {
    for (const auto& [field, setting] : number_fields_) {
        field->ChangeValue(from_utf8(form.text(*setting)));
        // The limit follows the value, because limit_length() decides by the text now in the
        // field. A setting whose max is 200 gets room for 3 characters; whether the number is in
        // range is left to validation when saving.
        limit_length(field, digits_of(setting->max));
    }
    end_message_field_->ChangeValue(shown_end_message(form.text(setting::kEndMessage)));
    limit_length(end_message_field_, setting::kEndMessage.max_length);

    // Stored choices count from 1 and radio items from 0, so a stored 2 selects item 1, the
    // message. form_from_controls() adds the 1 back.
    end_action_choice_->SetSelection(form.choice(setting::kEndAction) - 1);
    sound_choice_->SetSelection(form.choice(setting::kSound) - 1);
    // Records the loaded sound as already heard, so that clicking the item that is selected from
    // the start plays nothing.
    previewed_sound_ = form.choice(setting::kSound);
    for (const auto& [box, setting] : flag_boxes_) box->SetValue(form.flag(*setting));
    // The first entry, automatic, is the fallback: it stays selected when the stored text equals
    // none of kLanguageSettings.
    language_choice_->SetSelection(0);
    for (int i = 0; i < 3; ++i) {
        if (form.text(setting::kLanguage) == kLanguageSettings[i])
            language_choice_->SetSelection(i);
    }
}

// Reads the controls as they stand and checks nothing, so number fields may hold text that is no
// number. Greyed controls are read too, which keeps the sound chosen earlier when the end action
// is now the message.
SettingsForm SettingsWindow::form_from_controls() const {
    SettingsForm form;
    for (const auto& [field, setting] : number_fields_)
        form.set_text(*setting, field->GetValue().utf8_string());
    form.set_choice(setting::kEndAction, end_action_choice_->GetSelection() + 1);
    form.set_choice(setting::kSound, sound_choice_->GetSelection() + 1);
    form.set_text(setting::kEndMessage, stored_end_message(end_message_field_->GetValue()));
    for (const auto& [box, setting] : flag_boxes_) form.set_flag(*setting, box->GetValue());
    // GetSelection() gives -1 when nothing is selected; std::max turns that into 0, the automatic
    // entry, instead of indexing before the table.
    form.set_text(setting::kLanguage,
                  kLanguageSettings[std::max(language_choice_->GetSelection(), 0)]);
    return form;
}

// Item 1 is the message and item 0 the sound, and only the controls of the chosen one are open.
// The sounds are greyed item by item, which leaves the selection among them as it was.
void SettingsWindow::enable_for_end_action() {
    const bool show_message = end_action_choice_->GetSelection() == 1;
    for (unsigned i = 0; i < sound_choice_->GetCount(); ++i)
        sound_choice_->Enable(i, !show_message);
    end_message_field_->Enable(show_message);
}

void SettingsWindow::on_end_action_changed(wxCommandEvent&) { enable_for_end_action(); }

void SettingsWindow::on_sound_changed(wxCommandEvent&) {
    // GTK reports a click on the item already selected too; only a new choice is previewed.
    const int chosen = sound_choice_->GetSelection() + 1;
    // With sound 1 loaded, a click on the third item gives 2 + 1 = 3, which differs from 1 and is
    // played. A second click on it finds 3 already recorded and stays silent.
    if (chosen == previewed_sound_) return;
    previewed_sound_ = chosen;
    sounds_.play(sound_path(chosen));
}

// Works on a form of its own until every check has passed. Both refusals return before on_saved_
// and Destroy(), so the window stays open with the input still in it.
void SettingsWindow::on_save_clicked(wxCommandEvent&) {
    SettingsForm values = form_from_controls();
    // A pasted line break cannot live in the one-line message, nor white space at its ends in
    // the file: the field shows what will be stored.
    values.set_text(setting::kEndMessage, normalize_end_message(values.text(setting::kEndMessage)));
    end_message_field_->ChangeValue(shown_end_message(values.text(setting::kEndMessage)));
    // Runs after the message was normalized, so the text that is checked is the text that would be
    // stored. An empty result means that the form is valid; otherwise the result is the text to
    // show.
    const std::string errors = validate_form(values, interface_texts());
    if (!errors.empty()) {
        wxMessageBox(from_utf8(errors), tr("設定エラー"), wxOK | wxCENTRE, this);
        return;
    }
    if (!store_form(settings_, values)) {
        wxMessageBox(tr("終了メッセージに保存できない文字が含まれています。"), tr("設定エラー"),
                     wxOK | wxCENTRE, this);
        return;
    }
    // Unlike the refusals above, a failed write does not return: settings_ already holds the new
    // values, so the owner is told of them and the window closes as after a full success.
    if (!settings_.write(kConfigPath)) {
        // The new settings still apply to this run; the next successful write stores them.
        wxMessageBox(
            wxString::Format(tr("設定を %s に保存できませんでした。ディスクの空きや書き込み"
                                "権限を確認してください。変更はこのまま使われ、次に保存"
                                "できたときに書き込まれます。"),
                             wxFileName(kConfigPath).GetAbsolutePath()),
            tr("設定"), wxOK | wxICON_WARNING, this);
    }
    // Called before Destroy(), while the window and the callback it holds still exist.
    on_saved_();
    Destroy();
}

void SettingsWindow::on_cancel_clicked(wxCommandEvent&) { Destroy(); }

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
