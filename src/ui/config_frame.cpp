/*
 * Builds the settings window, fills it from the owner's settings and puts the edited values back
 * on saving. Values travel through a SettingsForm, with the text fields kept as typed until
 * validate_form has looked at them. A save checks the form, stores it in the owner's inifile,
 * writes that to disk, has the owner update itself and then destroys the window. The controls must
 * be built before they are filled, since every other method uses their pointers.
 */
#include "config_frame.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/filename.h>
#include <wx/gbsizer.h>
#include <wx/msgdlg.h>
#include <wx/panel.h>
#include <wx/radiobox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "end_notice.h"
#include "my_window.h"
#include "sound_player.h"
#include "wx_text.h"

namespace {

wxTextCtrl* field(wxWindow* parent, int width) {
    // A height of -1 leaves the height to the toolkit.
    return new wxTextCtrl(parent, wxID_ANY, wxString(), wxDefaultPosition, wxSize(width, -1));
}

// GTK cuts a field's text down to its maximum length, but a hand-edited value must be shown whole
// so the user can see and correct it: such a field gets its limit once it has been shortened.
void limit_length(wxTextCtrl* field, unsigned long max) {
    if (field->GetValue().length() <= max) {
        field->SetMaxLength(max);
        return;
    }
    // With max 2, a loaded "100" stays whole, and the limit is set on the edit that brings it down
    // to two characters. The handler stays bound after that and only sets the same limit again. It
    // is bound to the field it captures, so it cannot outlive the pointer.
    field->Bind(wxEVT_TEXT, [field, max](wxCommandEvent& event) {
        event.Skip();
        if (field->GetValue().length() <= max) field->SetMaxLength(max);
    });
}

}  // namespace

ConfigFrame::ConfigFrame(MyWindow* owner)
    : wxFrame(owner, wxID_ANY, L"設定", wxPoint(100, 100), wxSize(400, 350),
              wxRESIZE_BORDER | wxSYSTEM_MENU | wxCAPTION | wxCLIP_CHILDREN),
      parent(owner) {
    build();
    fill(read_form(parent->inifile));
    // Setting a radio box's selection from code sends no event, so the handler is called once by
    // hand to enable the controls that fit the loaded choice. It ignores the event's contents.
    wxCommandEvent initial;
    selected_endType_button(initial);

    radioEndTypeBox->Bind(wxEVT_RADIOBOX, &ConfigFrame::selected_endType_button, this);
    radioSEBox->Bind(wxEVT_RADIOBOX, &ConfigFrame::selected_se_button, this);
    buttonSave->Bind(wxEVT_BUTTON, &ConfigFrame::configSave, this);
    buttonCan->Bind(wxEVT_BUTTON, &ConfigFrame::configCan, this);
    Bind(wxEVT_CLOSE_WINDOW, &ConfigFrame::on_close, this);
}

void ConfigFrame::build() {
    panel = new wxPanel(this);
    auto* grid = new wxGridBagSizer(0, 0);
    // The sizer has separate Add overloads for windows and sizers, so the item's type is found
    // here. Whatever is not a sizer is cast to a window unchecked: pass nothing else.
    const auto add = [grid](wxObject* item, int row, int column, int columns, int border) {
        const wxGBPosition at(row, column);
        const wxGBSpan span(1, columns);
        if (auto* sizer = dynamic_cast<wxSizer*>(item)) {
            grid->Add(sizer, at, span, wxALL, border);
        } else {
            grid->Add(static_cast<wxWindow*>(item), at, span, wxALL, border);
        }
    };

    label =
        new wxStaticText(panel, wxID_ANY, L"設定を変更したい場合は保存ボタンを押してください。");
    add(label, 0, 0, 4, 10);
    // Rows 1 to 4: a label and its field. The third field's border is 3, the others' 5.
    struct FieldRow {
        // Addresses of the member pointers, so that the loop below can set the members themselves.
        wxStaticText** label;
        const wchar_t* text;
        wxTextCtrl** field;
        int border;
    };
    const FieldRow rows[] = {
        {&labal1, L"時間1　作業時間（1～60）：", &text_time1, 5},
        {&labal2, L"時間2　短い休憩（1～60）：", &text_time2, 5},
        {&labal3, L"時間3　長い休憩（1～60）：", &text_time3, 3},
        {&labal_log, L"ログの最大保存数（200まで）：", &logMax, 5},
    };
    // Row 0 holds the heading, so entry i goes to row i + 1.
    for (int i = 0; i < 4; ++i) {
        *rows[i].label = new wxStaticText(panel, wxID_ANY, rows[i].text);
        add(*rows[i].label, i + 1, 0, 1, 10);
        *rows[i].field = field(panel, 50);
        add(*rows[i].field, i + 1, 1, 1, rows[i].border);
    }

    // The order counts: selected_endType_button takes position 1 as the message.
    const wxString end_types[] = {L"効果音を再生する", L"メッセージを表示する"};
    radioEndTypeBox = new wxRadioBox(panel, wxID_ANY, L"タイマー終了後の動作", wxDefaultPosition,
                                     wxDefaultSize, 2, end_types, 0, wxRA_HORIZONTAL);
    auto* end_type_row = new wxBoxSizer(wxVERTICAL);
    end_type_row->Add(radioEndTypeBox, 0, 0, 0);
    add(end_type_row, 5, 0, 4, 5);

    // The order counts here too: the position plus one is the number given to sound_path.
    const wxString sounds[] = {L"学校のチャイム", L"着信音", L"ピンポーン"};
    radioSEBox = new wxRadioBox(panel, wxID_ANY, L"効果音の選択", wxDefaultPosition, wxDefaultSize,
                                3, sounds, 0, wxRA_HORIZONTAL);
    auto* sound_row = new wxBoxSizer(wxVERTICAL);
    sound_row->Add(radioSEBox, 0, 0, 0);
    add(sound_row, 6, 0, 4, 5);

    auto* message_box = new wxStaticBoxSizer(
        new wxStaticBox(panel, wxID_ANY, L"終了メッセージ(50文字まで)"), wxHORIZONTAL);
    text_mess = field(panel, 250);
    message_box->Add(text_mess, 0, 0, 0);
    add(message_box, 7, 0, 4, 5);

    auto* keys_box = new wxStaticBoxSizer(
        new wxStaticBox(panel, wxID_ANY,
                        L"下記のキーと数字の1、2、3を同時に押すと、タイマーを開始します。"),
        wxHORIZONTAL);
    chk_short1 = new wxCheckBox(panel, wxID_ANY, "Alt");
    chk_short2 = new wxCheckBox(panel, wxID_ANY, "Ctrl");
    chk_short3 = new wxCheckBox(panel, wxID_ANY, "Shift");
    chk_short4 = new wxCheckBox(panel, wxID_ANY, "Windows");
    for (wxCheckBox* box : {chk_short1, chk_short2, chk_short3, chk_short4})
        keys_box->Add(box, 0, 0, 0);
    add(keys_box, 8, 0, 4, 5);

    buttonCan = new wxButton(panel, wxID_ANY, L"キャンセル");
    add(buttonCan, 9, 0, 1, 5);
    buttonSave = new wxButton(panel, wxID_ANY, L"保存");
    add(buttonSave, 9, 1, 1, 5);

    panel->SetSizer(grid);
    // Replaces the size given in the constructor, so the client area just holds the grid at its
    // minimum size.
    SetClientSize(grid->GetMinSize());
}

void ConfigFrame::fill(const SettingsForm& form) {
    const std::pair<wxTextCtrl*, const std::string*> fields[] = {
        {text_time1, &form.time1}, {text_time2, &form.time2},      {text_time3, &form.time3},
        {logMax, &form.log_max},   {text_mess, &form.end_message},
    };
    // ChangeValue sends no text event, unlike SetValue. The texts must be in place before
    // limit_length runs, because it decides by the length it finds.
    for (const auto& [control, value] : fields) control->ChangeValue(from_utf8(*value));
    for (wxTextCtrl* time : {text_time1, text_time2, text_time3}) limit_length(time, 2);
    limit_length(logMax, 3);
    limit_length(text_mess, 50);

    // Both choices are positions counted from 0 in the lists build() gave the boxes.
    radioEndTypeBox->SetSelection(form.end_type_choice);
    radioSEBox->SetSelection(form.sound_choice);
    chk_short1->SetValue(form.alt);
    chk_short2->SetValue(form.ctrl);
    chk_short3->SetValue(form.shift);
    chk_short4->SetValue(form.windows);
}

// Reads disabled controls as well, so the message is returned even while a sound is chosen, and
// the sound while the message is.
SettingsForm ConfigFrame::form() const {
    SettingsForm form;
    form.time1 = text_time1->GetValue().utf8_string();
    form.time2 = text_time2->GetValue().utf8_string();
    form.time3 = text_time3->GetValue().utf8_string();
    form.log_max = logMax->GetValue().utf8_string();
    form.end_type_choice = radioEndTypeBox->GetSelection();
    form.sound_choice = radioSEBox->GetSelection();
    form.end_message = text_mess->GetValue().utf8_string();
    form.alt = chk_short1->GetValue();
    form.ctrl = chk_short2->GetValue();
    form.shift = chk_short3->GetValue();
    form.windows = chk_short4->GetValue();
    return form;
}

void ConfigFrame::selected_endType_button(wxCommandEvent&) {
    // Exactly one of the two groups can be used at a time: the sounds at position 0, the message
    // text at position 1.
    const bool show_message = radioEndTypeBox->GetSelection() == 1;
    for (unsigned i = 0; i < radioSEBox->GetCount(); ++i) radioSEBox->Enable(i, !show_message);
    text_mess->Enable(show_message);
}

void ConfigFrame::selected_se_button(wxCommandEvent&) {
    // Lets the user hear a sound on choosing it, before anything is saved. The box counts from 0
    // and sound_path from 1, so the third sound is asked for as 3.
    play_wav_to_end(sound_path(radioSEBox->GetSelection() + 1));
}

void ConfigFrame::configSave(wxCommandEvent&) {
    const SettingsForm values = form();
    const std::string errors = validate_form(values);
    // On an error nothing has been stored yet, and the window stays open with the entries as they
    // were typed.
    if (!errors.empty()) {
        wxMessageBox(from_utf8(errors), L"設定エラー", wxOK | wxCENTRE, this);
        return;
    }
    // Changes the settings in memory first; the write then saves that same object.
    store_form(parent->inifile, values);
    if (!parent->inifile.write(kConfigPath)) {
        // The new settings still apply to this run; the next successful write stores them.
        wxMessageBox(wxString::Format(L"設定を %s に保存できませんでした。ディスクの空きや書き込み"
                                      L"権限を確認してください。変更はこのまま使われ、次に保存"
                                      L"できたときに書き込まれます。",
                                      wxFileName(kConfigPath).GetAbsolutePath()),
                     L"設定", wxOK | wxICON_WARNING, this);
    }
    // Reached after a failed write too, so that the main window follows the settings now in
    // memory. Both calls must come after store_form.
    parent->relabel_presets();
    parent->shotKeySet();
    // A frame's Destroy puts the deletion off until pending events are handled, so it may be
    // called from the handler of the window's own button.
    Destroy();
}

// Nothing needs undoing: the edits live only in the controls until configSave stores them.
void ConfigFrame::configCan(wxCommandEvent&) { Destroy(); }

void ConfigFrame::on_close(wxCloseEvent& event) {
    // The window closes through its buttons only; the owner's closing destroys it directly.
    if (event.CanVeto()) {
        // A close that may be refused, such as one asked for through the window manager, leaves
        // the window open.
        event.Veto();
    } else {
        Destroy();
    }
}
