#include "settings_hooks_group.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "accessible_names.h"
#include "hook_texts.h"
#include "settings_layout.h"
#include "ui_text.h"
#include "wx_text.h"

SettingsHooksGroup::SettingsHooksGroup(SettingsLayout& layout, const SettingsForm& form,
                                       HookRunner& runner,
                                       std::function<HookCall(HookEvent)> sample)
    : runner_(runner), sample_(std::move(sample)), rows_(layout.panel()) {
    wxWindow* panel = layout.panel();
    auto* group =
        new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, tr("フック"), wxDefaultPosition,
                                             wxDefaultSize, 0, kHooksBoxName),
                             wxVERTICAL);
    group->Add(named_label(panel,
                           tr("config.ini のフォルダーの hooks に置いた、\n"
                              "イベントの名前（work-started など）の\n"
                              "プログラムを、そのイベントのたびに実行します。"),
                           kHooksNoteName),
               0, wxALL, 3);
    list_ = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 0, nullptr, 0,
                         wxDefaultValidator, kHookListName);
    name_for_readers(list_, tr("フック"));
    group->Add(list_, 0, wxEXPAND | wxALL, 3);
    error_tail_ = new wxTextCtrl(
        panel, wxID_ANY, wxString(), wxDefaultPosition, panel->FromDIP(wxSize(300, 90)),
        wxTE_MULTILINE | wxTE_READONLY | wxTE_DONTWRAP, wxDefaultValidator, kErrorTailName);
    name_for_readers(error_tail_, tr("エラー出力の最後"));
    error_tail_->SetToolTip(tr("選んだフックが最後に標準エラー出力へ書いた内容の終わりです。"));
    group->Add(error_tail_, 0, wxEXPAND | wxALL, 3);
    sample_button_ = new wxButton(panel, wxID_ANY, tr("サンプルで実行"), wxDefaultPosition,
                                  wxDefaultSize, 0, wxDefaultValidator, kSampleName);
    sample_button_->SetToolTip(
        tr("選んだフックを、そのイベントの見本のデータで実行します。"
           "WBTIMER_SAMPLE は 1 になります。"));
    const auto timeout = rows_.number_row(
        setting::kHookTimeout, tr("制限時間（1～600秒）："), kTimeoutLabelName, kTimeoutFieldName,
        tr("この時間を過ぎても終わらないフックは、そのプロセスグループごと終了させ"
           "ます。"));
    auto* last_row = new wxBoxSizer(wxHORIZONTAL);
    last_row->Add(sample_button_, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    last_row->Add(timeout.sizer, 0, wxALIGN_CENTER_VERTICAL);
    group->Add(last_row, 0, wxALL, 3);
    layout.add_further(group);
    rows_.show(form);

    list_->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { show_chosen(); });
    sample_button_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { run_sample(); });
    runner_.add_watcher(this);
    hooks_changed();
}

SettingsHooksGroup::~SettingsHooksGroup() { runner_.remove_watcher(this); }

void SettingsHooksGroup::hooks_changed() {
    const int chosen = list_->GetSelection();
    const std::string chosen_name =
        chosen != wxNOT_FOUND && static_cast<std::size_t>(chosen) < listed_.size()
            ? listed_[chosen].name
            : std::string();
    listed_ = runner_.statuses();
    wxArrayString lines;
    int selection = listed_.empty() ? wxNOT_FOUND : 0;
    for (std::size_t i = 0; i < listed_.size(); ++i) {
        const HookStatus& status = listed_[i];
        lines.Add(from_utf8(fill(tr("%s：%s").utf8_string(),
                                 {status.name, hook_outcome_text(status).utf8_string()})));
        if (status.name == chosen_name) selection = static_cast<int>(i);
    }
    if (lines != list_->GetStrings()) list_->Set(lines);
    list_->Enable(!listed_.empty());
    if (selection != wxNOT_FOUND) list_->SetSelection(selection);
    show_chosen();
}

void SettingsHooksGroup::show_chosen() {
    const int chosen = list_->GetSelection();
    const bool any = chosen != wxNOT_FOUND && static_cast<std::size_t>(chosen) < listed_.size();
    sample_button_->Enable(any);
    const wxString tail = any ? hook_error_tail_text(listed_[chosen].error_tail) : wxString();
    if (tail != error_tail_->GetValue()) error_tail_->ChangeValue(tail);
}

void SettingsHooksGroup::run_sample() {
    const int chosen = list_->GetSelection();
    if (chosen == wxNOT_FOUND || static_cast<std::size_t>(chosen) >= listed_.size()) return;
    const auto event = hook_event_named(listed_[chosen].name);
    if (!event) return;
    runner_.run(sample_(*event));
}
