/*
 * Builds one labelled number row and fills it from the form; the row exists before show() runs,
 * and the label is tied to it for screen readers.
 */
#include "settings_log_group.h"

#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "accessible_names.h"
#include "settings_layout.h"
#include "ui_text.h"

SettingsLogGroup::SettingsLogGroup(SettingsLayout& layout, const SettingsForm& form)
    : rows_(layout.panel()) {
    wxStaticText* label =
        named_label(layout.panel(), tr("ログの最大保存数（200まで）："), kLogSizeLabelName);
    wxTextCtrl* size = rows_.number_field(setting::kLogSize, kLogSizeFieldName);
    label_for_readers(label, size);
    layout.add_labelled(label, size);
    rows_.show(form);
}
