#include "settings_language_group.h"

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <iterator>

#include "accessible_names.h"
#include "interface_language.h"
#include "settings_controls.h"
#include "settings_layout.h"
#include "ui_text.h"

SettingsLanguageGroup::SettingsLanguageGroup(SettingsLayout& layout, const SettingsForm& form) {
    wxWindow* panel = layout.panel();
    auto* group =
        new wxStaticBoxSizer(new wxStaticBox(panel, wxID_ANY, tr("表示言語"), wxDefaultPosition,
                                             wxDefaultSize, 0, kLanguageBoxName),
                             wxHORIZONTAL);
    // In the order of kLanguageSettings. Each language is named in itself, in every language.
    const wxString choices[] = {tr("自動"), L"日本語", "English"};
    static_assert(std::size(choices) == std::size(kLanguageSettings), "a name for every language");
    language_choice_ = new wxChoice(panel, wxID_ANY, wxDefaultPosition, wxDefaultSize, 3, choices,
                                    0, wxDefaultValidator, kLanguageName);
    name_for_readers(language_choice_, tr("表示言語"));
    group->Add(language_choice_, 0, wxALIGN_CENTER_VERTICAL | wxALL, 3);
    group->Add(named_label(panel, tr("次回の起動から反映されます"), kLanguageNoteName), 0,
               wxALIGN_CENTER_VERTICAL | wxLEFT | wxRIGHT, 8);
    layout.add_beside(group);

    language_choice_->SetSelection(0);
    for (int i = 0; i < 3; ++i) {
        if (form.text(setting::kLanguage) == kLanguageSettings[i])
            language_choice_->SetSelection(i);
    }
}

void SettingsLanguageGroup::put_into(SettingsForm& form) {
    form.set_text(setting::kLanguage,
                  kLanguageSettings[std::max(language_choice_->GetSelection(), 0)]);
}
