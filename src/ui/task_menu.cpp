/*
 * Builds the entries and records beside each what it stands for, so that a picked id can be turned
 * back into a Choice. Ids and choices_ grow together, and separators use neither, so an id less
 * kFirstId is its index.
 */
#include "task_menu.h"

#include "ui_text.h"
#include "wx_text.h"

namespace {

// The user's own text: an ampersand in it is no access key.
wxString plain(const std::string& task) {
    wxString label = from_utf8(task);
    // "R&D" becomes "R&&D", which the menu draws as "R&D".
    label.Replace("&", "&&");
    return label;
}

}  // namespace

TaskMenu::TaskMenu(const std::string& task, const std::vector<std::string>& offered) {
    const auto add = [this](const wxString& label, Choice choice, bool checked) {
        // Taken before the push, so the first entry gets kFirstId.
        const int id = kFirstId + static_cast<int>(choices_.size());
        choices_.push_back(std::move(choice));
        if (choices_.back().ask) return Append(id, label);
        wxMenuItem* item = AppendCheckItem(id, label);
        item->Check(checked);
        return item;
    };
    add(tr("作業内容を設定…"), {true, {}}, false);
    AppendSeparator();
    for (const std::string& offer : offered) add(plain(offer), {false, offer}, offer == task);
    if (!offered.empty()) AppendSeparator();
    add(tr("なし"), {false, {}}, task.empty());
}

std::optional<TaskMenu::Choice> TaskMenu::choice_of(int id) const {
    const int index = id - kFirstId;
    // A dismissed menu reports wxID_NONE, which is negative and ends here too.
    if (index < 0 || index >= static_cast<int>(choices_.size())) return std::nullopt;
    return choices_[static_cast<std::size_t>(index)];
}
