// No text cut off in any window, in either language, at the desktop's font and at a larger one:
// every control gets the room it needs, inside its window.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/scrolwin.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/tglbtn.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "end_popup.h"
#include "gui_test_support.h"
#include "help_page.h"
#include "history_fixture.h"
#include "languages_fixture.h"
#include "log_window.h"
#include "main_window.h"
#include "settings_cycle_group.h"
#include "settings_end_notice_group.h"
#include "settings_language_group.h"
#include "settings_log_group.h"
#include "settings_presets_group.h"
#include "settings_window.h"
#include "statistics_window.h"
#include "test_timer.h"
#include "ui_text.h"
#include "window_pictures.h"

namespace {

using namespace std::chrono_literals;
using namespace languages_test;

// What a control needs so that nothing of its text is cut off. A button's best size is padded
// out to the toolkit's default width, far more than its text needs: a button needs the room of
// its label (a picture button that of its picture or word). Every other control asks for what it
// needs.
wxSize needed_size(wxWindow* control) {
    if (auto* picture = dynamic_cast<wxBitmapButton*>(control))
        return picture->GetBitmap().GetSize();
    if (auto* button = dynamic_cast<wxButton*>(control))
        return button->GetTextExtent(button->GetLabelText());
    return control->GetBestSize();
}

// A screenshot's name for what is checked where: "ja at a larger font settings" and so on, with
// the screen's density, which runs of the same test tell apart.
std::string picture_name(std::string where) {
    std::replace(where.begin(), where.end(), ' ', '_');
    const char* scale = std::getenv("GDK_SCALE");
    return "room_" + where + (scale != nullptr ? std::string("_scale") + scale : "");
}

// The window whose content scrolls that control is part of, if any.
wxScrolledWindow* scrolled_ancestor(wxWindow* control) {
    for (wxWindow* w = control->GetParent(); w != nullptr && !w->IsTopLevel(); w = w->GetParent()) {
        if (auto* scrolled = dynamic_cast<wxScrolledWindow*>(w)) return scrolled;
    }
    return nullptr;
}

// Every static text, button, check box, choice and radio box of a window gets at least the room
// it needs, inside the window: none is cut off. The window itself fits the screen it is on.
void expect_nothing_cut_off(wxWindow* window, const std::string& where) {
    wxWindow* top = wxGetTopLevelParent(window);
    if (window == top) {
        const int display = wxDisplay::GetFromWindow(top);
        const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0 : display).GetClientArea();
        const wxRect frame = top->GetScreenRect();
        EXPECT_TRUE(area.Contains(frame))
            << where << ": the window is " << frame.width << "x" << frame.height << " at "
            << frame.x << "," << frame.y << " on a screen of " << area.width << "x" << area.height;
    }
    const wxRect client(wxPoint(0, 0), top->GetClientSize());
    for (wxWindow* child : window->GetChildren()) {
        expect_nothing_cut_off(child, where);
        const bool text = dynamic_cast<wxStaticText*>(child) != nullptr ||
                          dynamic_cast<wxButton*>(child) != nullptr ||
                          dynamic_cast<wxCheckBox*>(child) != nullptr ||
                          dynamic_cast<wxChoice*>(child) != nullptr ||
                          dynamic_cast<wxRadioBox*>(child) != nullptr ||
                          dynamic_cast<wxStaticBox*>(child) != nullptr;
        // A field hidden (the settings' column until it opens) shows nothing to cut off.
        if (auto* field = dynamic_cast<wxTextCtrl*>(child);
            field != nullptr && !field->IsMultiLine() && !field->IsEmpty() && field->IsShown()) {
            EXPECT_TRUE(draws_whole(field)) << where << ": the field " << utf8(field->GetName())
                                            << " cuts \"" << utf8(field->GetValue()) << "\"";
        }
        if (!text || !child->IsShown()) continue;
        const wxSize best = needed_size(child);
        const wxSize size = child->GetSize();
        EXPECT_TRUE(best.x <= size.x && best.y <= size.y)
            << where << ": \"" << utf8(child->GetLabel()) << "\" (" << utf8(child->GetName())
            << ") needs " << best.x << "x" << best.y << ", has " << size.x << "x" << size.y;
        // In a window whose content scrolls, inside what it scrolls over.
        wxRect room = client;
        wxRect at(top->ScreenToClient(child->GetScreenPosition()), size);
        if (auto* scrolled = scrolled_ancestor(child)) {
            room = wxRect(wxPoint(0, 0), scrolled->GetVirtualSize());
            at = wxRect(scrolled->CalcUnscrolledPosition(
                            scrolled->ScreenToClient(child->GetScreenPosition())),
                        size);
        }
        EXPECT_TRUE(room.Contains(at))
            << where << ": \"" << utf8(child->GetLabel()) << "\" (" << utf8(child->GetName())
            << ") at " << at.x << "," << at.y << " " << at.width << "x" << at.height
            << " is not inside the window's " << room.width << "x" << room.height;
    }
}

}  // namespace

void languages_test::Languages::expect_no_window_cut_off(const std::string& where) {
    WorkDir& dir = use_folder(config_with({{"button/btn2_time", "0"}, {"timer/end_type", "2"}}));
    HistoryFixture history(dir.path());
    history.fill_year();
    MainWindow* main = open_main();
    expect_nothing_cut_off(main, where + " main window");
    SettingsWindow* settings = open_settings(main);
    expect_nothing_cut_off(settings, where + " settings");
    screenshot(picture_name(where + " settings"));
    // With the column of working hours and hooks, which opens when asked for.
    auto* more = static_cast<wxToggleButton*>(find_named(settings, SettingsWindow::kMoreName));
    more->SetValue(true);
    wxCommandEvent pressed(wxEVT_TOGGLEBUTTON, more->GetId());
    pressed.SetInt(1);
    pressed.SetEventObject(more);
    more->ProcessWindowEvent(pressed);
    // Until the toolkit has given the column's fields their room.
    wxWindow* last_field = find_named(settings, "hook_timeout");
    wait_until([&] { return last_field->IsShownOnScreen() && draws_whole(last_field); }, 3s);
    expect_nothing_cut_off(settings, where + " settings with working hours and hooks");
    expect_nothing_cut_off(shown(new LogWindow(nullptr)), where + " log");
    show_statistics_window(history.history());
    ASSERT_TRUE(wait_until([] { return !open_windows<StatisticsWindow>().empty(); }));
    expect_nothing_cut_off(shown(open_windows<StatisticsWindow>().front()), where + " statistics");
    screenshot(picture_name(where + " statistics"));
    start(Preset::ShortBreak);
    ASSERT_TRUE(wait_until([] { return !open_windows<EndPopup>().empty(); }));
    expect_nothing_cut_off(shown(open_windows<EndPopup>().front()), where + " end popup");
    close_timer();
}

namespace {

TEST_F(Languages, NoTextIsCutOffAtTheDesktopsFont) {
    for (const Language language : {Language::Japanese, Language::English}) {
        const Speaking speaking(language);
        expect_no_window_cut_off(language_code(language));
    }
}

// The height of a label in a window made now, in the desktop's font.
int label_height() {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "probe");
    const int height = (new wxStaticText(frame, wxID_ANY, L"設定 Settings"))->GetBestSize().y;
    frame->Destroy();
    return height;
}

TEST_F(Languages, NoTextIsCutOffAtALargerFont) {
    const int normal = label_height();
    const LargerDesktopFont larger;
    ASSERT_GT(label_height(), normal * 5 / 4) << "the larger font did not reach new windows";
    for (const Language language : {Language::Japanese, Language::English}) {
        const Speaking speaking(language);
        expect_no_window_cut_off(std::string(language_code(language)) + " at a larger font");
    }
}

// Takes the settings window's message box's picture as the desktop shows it: the test program
// answers every box itself, so the box is shown here as the toolkit shows it on GTK (a message
// dialog of GTK's own with the box's caption and text and an OK button), then answered.
class PicturedBox : public wxModalDialogHook {
public:
    PicturedBox() { Register(); }
    ~PicturedBox() override { Unregister(); }
    PicturedBox(const PicturedBox&) = delete;
    PicturedBox& operator=(const PicturedBox&) = delete;
    std::string message;

protected:
    int Enter(wxDialog* dialog) override {
        auto* box = dynamic_cast<wxMessageDialog*>(dialog);
        if (box == nullptr) return wxID_CANCEL;
        message = utf8(box->GetMessage());
        GtkWidget* shown = gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, GTK_MESSAGE_OTHER,
                                                  GTK_BUTTONS_OK, "%s", message.c_str());
        gtk_window_set_title(GTK_WINDOW(shown), utf8(box->GetTitle()).c_str());
        gtk_widget_show_all(shown);
        wait_until([shown] { return gtk_widget_get_mapped(shown) != FALSE; });
        wait_for(std::chrono::milliseconds(300));  // drawn before the picture
        screenshot("en_validation_message");
        gtk_widget_destroy(shown);
        return wxID_OK;
    }
    void Exit(wxDialog*) override {}
};

TEST_F(Languages, EnglishValidationMessageScreenshot) {
    use_folder(config_with({}));
    const Speaking english(Language::English);
    W* settings = open_settings(open_main());
    named<wxTextCtrl>(settings, SettingsPresetsGroup::kMinutesFieldNames[0])->ChangeValue("99");
    named<wxTextCtrl>(settings, SettingsLogGroup::kLogSizeFieldName)->ChangeValue("x");
    PicturedBox box;
    click(named<wxButton>(settings, W::kSaveName));
    ASSERT_TRUE(wait_until([&] { return !box.message.empty(); }));
    EXPECT_EQ(box.message,
              "Enter a number from 1 to 60 for the work time\nEnter a number for the log size\n");
}

}  // namespace
