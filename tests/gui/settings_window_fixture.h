// What the settings window's tests share: its controls found by their names, a person's choice
// of a radio item, and a main window opened for each test, from which the settings window opens.
#pragma once

#include <gtest/gtest.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <map>
#include <memory>
#include <string>

#include "gui_test_support.h"
#include "main_window.h"
#include "settings_cycle_group.h"
#include "settings_end_notice_group.h"
#include "settings_hot_keys_group.h"
#include "settings_language_group.h"
#include "settings_log_group.h"
#include "settings_media_group.h"
#include "settings_presence_group.h"
#include "settings_presets_group.h"
#include "settings_window.h"
#include "test_timer.h"

namespace settings_window_test {

using namespace std::chrono_literals;

// The text as UTF-8 bytes, so that it compares with the tests' narrow literals whatever the
// locale.
inline std::string text(wxTextCtrl* field) { return field->GetValue().utf8_string(); }

// A person choosing a radio item: the selection changes and the box reports it.
inline void choose(wxRadioBox* box, int item) {
    // SetSelection moves the mark without sending an event, so a window that listens for the
    // choice would hear nothing; the event a real click sends is built by hand below.
    box->SetSelection(item);
    wxCommandEvent event(wxEVT_RADIOBOX, box->GetId());
    event.SetInt(item);
    event.SetEventObject(box);
    // The handlers have run by the time this returns. The event goes out even when item was
    // already selected, which lets a test choose the same item twice.
    box->ProcessWindowEvent(event);
}

using W = SettingsWindow;
using CycleGroup = SettingsCycleGroup;
using EndNoticeGroup = SettingsEndNoticeGroup;
using KeysGroup = SettingsHotKeysGroup;
using LanguageGroup = SettingsLanguageGroup;
using LogGroup = SettingsLogGroup;
using MediaGroup = SettingsMediaGroup;
using PresenceGroup = SettingsPresenceGroup;
using PresetsGroup = SettingsPresetsGroup;

// n counts from 1 as the labels do and the table of names from 0: field 3 is
// kMinutesFieldNames[2], so n must be at least 1. modifier and preset count the same way.
inline wxTextCtrl* minutes_field(W* f, int n) {
    return named<wxTextCtrl>(f, PresetsGroup::kMinutesFieldNames[n - 1]);
}
inline wxTextCtrl* log_size(W* f) { return named<wxTextCtrl>(f, LogGroup::kLogSizeFieldName); }
inline wxTextCtrl* message(W* f) { return named<wxTextCtrl>(f, EndNoticeGroup::kEndMessageName); }
inline wxRadioBox* end_action(W* f) { return named<wxRadioBox>(f, EndNoticeGroup::kEndActionName); }
inline wxRadioBox* sound(W* f) { return named<wxRadioBox>(f, EndNoticeGroup::kSoundName); }
inline wxCheckBox* modifier(W* f, int n) {
    return named<wxCheckBox>(f, KeysGroup::kModifierNames[n - 1]);
}
inline wxButton* save(W* f) { return named<wxButton>(f, W::kSaveName); }
inline wxButton* cancel(W* f) { return named<wxButton>(f, W::kCancelName); }
inline wxTextCtrl* long_break_every(W* f) {
    return named<wxTextCtrl>(f, CycleGroup::kLongBreakEveryFieldName);
}
inline wxCheckBox* check_box(W* f, const char* name) { return named<wxCheckBox>(f, name); }
inline std::string label(W* f, const char* name) {
    return named<wxStaticText>(f, name)->GetLabel().utf8_string();
}
inline wxButton* preset(MainWindow* w, int n) {
    return named<wxButton>(w, MainWindow::kPresetNames[n - 1]);
}

// A test calls open_main first, with the config values it needs, and then open_settings, which
// clicks a button of the window kept in main_.
class Settings : public ::testing::Test {
protected:
    // The timer ends while the directory it worked in still exists.
    void TearDown() override { timer_.reset(); }

    MainWindow* open_main(const std::map<std::string, std::string>& values = {}) {
        // Any earlier timer ends before its directory is replaced, and the new directory is made
        // with its config before the new timer is.
        timer_.reset();
        dir_ = std::make_unique<WorkDir>(config_with(values));
        timer_ = std::make_unique<TestTimer>();
        return main_ = timer_->open_window();
    }

    // Clicks the settings button and returns the window that opened. Windows already open are
    // counted first, so a second one is waited for as well as a first.
    SettingsWindow* open_settings() {
        const auto before = open_windows<SettingsWindow>().size();
        click(named<wxWindow>(main_, MainWindow::kSettingsName));
        EXPECT_TRUE(
            wait_until([&] { return open_windows<SettingsWindow>().size() == before + 1; }));
        // With two windows open, the one that is not last_ is the new one, so the order of the
        // list does not matter.
        for (SettingsWindow* frame : open_windows<SettingsWindow>()) {
            if (frame->IsShownOnScreen() && frame != last_) return last_ = frame;
        }
        // Reached when no window passed both checks, as when the new one is not on the screen yet:
        // the end of the list is taken.
        return last_ = open_windows<SettingsWindow>().back();
    }

    std::unique_ptr<WorkDir> dir_;
    std::unique_ptr<TestTimer> timer_;
    MainWindow* main_ = nullptr;
    // The window returned last. It may be closed by now, so it is only compared, not used.
    SettingsWindow* last_ = nullptr;
};

}  // namespace settings_window_test
