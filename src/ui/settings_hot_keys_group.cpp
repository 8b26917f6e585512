#include "settings_hot_keys_group.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <iterator>

#include "settings_layout.h"
#include "timer_settings.h"
#include "ui_text.h"

static_assert(std::size(SettingsHotKeysGroup::kModifierNames) == std::size(kModifierSettings),
              "a name for every modifier");

SettingsHotKeysGroup::SettingsHotKeysGroup(SettingsLayout& layout, const SettingsForm& form,
                                           const wxString& keys_note)
    : rows_(layout.panel()) {
    wxWindow* panel = layout.panel();
    auto* keys_box = new wxStaticBoxSizer(
        new wxStaticBox(panel, wxID_ANY,
                        tr("下記のキーと数字の1、2、3を同時に押すと、タイマーを開始します。")),
        wxHORIZONTAL);
    const char* const modifier_labels[] = {"Alt", "Ctrl", "Shift", "Windows"};
    for (std::size_t i = 0; i < std::size(kModifierSettings); ++i) {
        keys_box->Add(
            rows_.flag_box(kModifierSettings[i].flag, modifier_labels[i], kModifierNames[i]), 0, 0,
            0);
    }
    layout.add_across(keys_box);
    if (!keys_note.empty()) layout.add_across(named_label(panel, keys_note, kKeysNoteName));
    rows_.show(form);
}
