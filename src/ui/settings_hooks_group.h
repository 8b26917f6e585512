// The settings window's group of the user's hooks: each hook found in hooks/ with what its last
// run did (a choice of them, which lists them all as it opens), the end of the chosen one's error
// output, a button that runs the chosen one with a sample event,
// and how long a hook may run. It follows the runner while the window is open.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "hook_runner.h"
#include "settings_controls.h"
#include "settings_group.h"

class SettingsLayout;
class wxButton;
class wxChoice;
class wxTextCtrl;

class SettingsHooksGroup : public SettingsGroup, private HookRunner::Watcher {
public:
    // Names of its controls, for finding them with FindWindowByName.
    static constexpr const char* kHooksBoxName = "hooks";
    static constexpr const char* kHookListName = "hook_list";
    static constexpr const char* kErrorTailName = "hook_error_tail";
    static constexpr const char* kSampleName = "hook_sample";
    static constexpr const char* kHooksNoteName = "hooks_note";
    static constexpr const char* kTimeoutLabelName = "hook_timeout_label";
    static constexpr const char* kTimeoutFieldName = "hook_timeout";

    // runner must outlive the group. sample: the trial call of an event, made as the button is
    // pressed (the task and the minutes then).
    SettingsHooksGroup(SettingsLayout& layout, const SettingsForm& form, HookRunner& runner,
                       std::function<HookCall(HookEvent)> sample);
    ~SettingsHooksGroup() override;
    void put_into(SettingsForm& form) override { rows_.put_into(form); }

private:
    void hooks_changed() override;
    void show_chosen();
    void run_sample();

    HookRunner& runner_;
    std::function<HookCall(HookEvent)> sample_;
    RowControls rows_;
    std::vector<HookStatus> listed_;
    wxChoice* list_ = nullptr;
    wxTextCtrl* error_tail_ = nullptr;
    wxButton* sample_button_ = nullptr;
};
