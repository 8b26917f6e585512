// The menu of tasks on the main window's time: 作業内容を設定…, which opens the dialog, then the
// tasks offered with the current one checked, and none.
#pragma once

#include <wx/menu.h>

#include <optional>
#include <string>
#include <vector>

class TaskMenu : public wxMenu {
public:
    // What an entry asks for: the dialog, or this task ("" for none).
    struct Choice {
        bool ask = false;
        std::string task;
    };

    TaskMenu(const std::string& task, const std::vector<std::string>& offered);

    // The choice of the entry with this id; nothing for no entry (the menu was dismissed).
    std::optional<Choice> choice_of(int id) const;

private:
    std::vector<Choice> choices_;  // by id, from kFirstId
    static constexpr int kFirstId = wxID_HIGHEST + 1;
};
