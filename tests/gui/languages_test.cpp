// The interface in both languages: the windows' texts read back from the real widgets, the
// settings window's choice of language, the validation messages, the command line's usage, and
// no text cut off in any window, at the desktop's font and at a larger one.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/bmpbuttn.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/radiobox.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "end_popup.h"
#include "gui_test_support.h"
#include "help_page.h"
#include "history_fixture.h"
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
using W = SettingsWindow;

// The windows speak language while the object lives; Japanese again after.
class Speaking {
public:
    explicit Speaking(Language language) { use_language(language); }
    ~Speaking() { use_language(Language::Japanese); }
    Speaking(const Speaking&) = delete;
    Speaking& operator=(const Speaking&) = delete;
};

// The desktop's font at a larger size while the object lives, as a user who needs larger text
// sets it; windows made meanwhile take it.
class LargerDesktopFont {
public:
    LargerDesktopFont() {
        GtkSettings* settings = gtk_settings_get_default();
        gchar* name = nullptr;
        g_object_get(settings, "gtk-font-name", &name, nullptr);
        before_ = name != nullptr ? name : "";
        g_free(name);
        g_object_set(settings, "gtk-font-name", "Sans 15", nullptr);
    }
    ~LargerDesktopFont() {
        g_object_set(gtk_settings_get_default(), "gtk-font-name", before_.c_str(), nullptr);
    }
    LargerDesktopFont(const LargerDesktopFont&) = delete;
    LargerDesktopFont& operator=(const LargerDesktopFont&) = delete;

private:
    std::string before_;
};

std::string utf8(const wxString& text) { return text.utf8_string(); }
std::string label(wxWindow* window, const char* name) {
    return utf8(named<wxWindow>(window, name)->GetLabel());
}
std::string tip(wxWindow* window, const char* name) {
    return utf8(named<wxWindow>(window, name)->GetToolTipText());
}

template <typename T>
T* shown(T* window) {
    window->Show();
    EXPECT_TRUE(wait_until([window] { return window->IsShownOnScreen(); }));
    return window;
}

W* open_settings(MainWindow* main) {
    click(named<wxWindow>(main, MainWindow::kSettingsName));
    EXPECT_TRUE(wait_until([] { return open_windows<W>().size() == 1; }));
    return shown(open_windows<W>().front());
}

class Languages : public ::testing::Test {
protected:
    void SetUp() override { keep_pointer_away(); }
    // The timer and its windows go before the folder they work in.
    void TearDown() override {
        close_timer();
        dir_.reset();
    }

    // The test's folder with this config.ini (a WorkDir's), instead of the one before.
    template <typename Config>
    WorkDir& use_folder(Config&& config) {
        close_timer();
        dir_.reset();
        dir_ = std::make_unique<WorkDir>(std::forward<Config>(config));
        return *dir_;
    }

    // The timer of the folder the test made, and its window; one at a time.
    MainWindow* open_main() {
        timer_ = std::make_unique<TestTimer>();
        return timer_->open_window();
    }
    void start(Preset preset) { timer_->session().start(preset, StartedBy::Button); }
    // Every window goes with it.
    void close_timer() {
        timer_.reset();
        close_all_windows();
    }
    void expect_no_window_cut_off(const std::string& where);

    std::unique_ptr<WorkDir> dir_;
    std::unique_ptr<TestTimer> timer_;
};

// What a window says in each language: a few of its texts, read back from the widgets.
struct Expected {
    Language language;
    std::string main_title, preset, preset_tip, pause_tip;
    std::string settings_title, intro, work_label, end_action, sound_item, cancel, save;
    std::string language_box, language_note, automatic;
    std::string log_title, log_header;
    std::string popup_title, default_message;
};

const Expected kBoth[] = {
    {Language::Japanese, "なぎタイマー", "25分",
     "タイマーを開始します。設定したショートカットキー ＋ 1でも開始できます。",
     "タイマーを停止・再開します。設定したショートカットキー ＋ 9でもできます。", "設定",
     "設定を変更したい場合は保存ボタンを押してください。", "時間1　作業時間（1～60）：",
     "タイマー終了後の動作", "学校のチャイム", "キャンセル", "保存", "表示言語",
     "次回の起動から反映されます", "自動", "タイムログ", "時間,開始時間,終了時間", "タイマー終了",
     "時間になりました。お疲れさまでした。"},
    {Language::English, "Work and Break Timer", "25 min",
     "Starts the timer. The chosen shortcut keys + 1 start it too.",
     "Pauses or resumes the timer. The chosen shortcut keys + 9 do it too.", "Settings",
     "To change the settings, press Save.", "Timer 1  Work (1–60):", "When the timer ends",
     "School chime", "Cancel", "Save", "Language", "Takes effect the next time the timer starts",
     "Automatic", "Time Log", "Minutes,Start,End", "Time is up", "Time is up. Well done."},
};

TEST_F(Languages, WindowsSpeakTheChosenLanguage) {
    for (const Expected& e : kBoth) {
        SCOPED_TRACE(language_code(e.language));
        use_folder(config_with({{"timer_log/max", "3"},
                                {"timer_log/current", "2"},
                                {"timer_log/log1", "25分,2026/12/15 09:00:00,2026/12/15 09:25:01"},
                                {"button/btn2_time", "0"},
                                {"timer/end_type", "2"}}));
        const Speaking speaking(e.language);
        MainWindow* main = open_main();
        EXPECT_EQ(utf8(main->GetTitle()), e.main_title);
        EXPECT_EQ(label(main, MainWindow::kPresetNames[0]), e.preset);
        EXPECT_EQ(tip(main, MainWindow::kPresetNames[0]), e.preset_tip);
        EXPECT_EQ(tip(main, MainWindow::kPauseName), e.pause_tip);

        W* settings = open_settings(main);
        EXPECT_EQ(utf8(settings->GetTitle()), e.settings_title);
        EXPECT_EQ(label(settings, W::kIntroName), e.intro);
        EXPECT_EQ(label(settings, SettingsPresetsGroup::kMinutesLabelNames[0]), e.work_label);
        auto* end_action = named<wxRadioBox>(settings, SettingsEndNoticeGroup::kEndActionName);
        EXPECT_EQ(utf8(end_action->GetLabel()), e.end_action);
        EXPECT_EQ(
            utf8(named<wxRadioBox>(settings, SettingsEndNoticeGroup::kSoundName)->GetString(0)),
            e.sound_item);
        EXPECT_EQ(label(settings, W::kCancelName), e.cancel);
        EXPECT_EQ(label(settings, W::kSaveName), e.save);
        EXPECT_EQ(label(settings, SettingsLanguageGroup::kLanguageBoxName), e.language_box);
        EXPECT_EQ(label(settings, SettingsLanguageGroup::kLanguageNoteName), e.language_note);
        auto* choice = named<wxChoice>(settings, SettingsLanguageGroup::kLanguageName);
        ASSERT_EQ(choice->GetCount(), 3u);
        EXPECT_EQ(utf8(choice->GetString(0)), e.automatic);
        // Each language is named in itself, whatever the interface speaks.
        EXPECT_EQ(utf8(choice->GetString(1)), "日本語");
        EXPECT_EQ(utf8(choice->GetString(2)), "English");
        // The end message of a fresh file is ours, in the user's language.
        EXPECT_EQ(
            utf8(named<wxTextCtrl>(settings, SettingsEndNoticeGroup::kEndMessageName)->GetValue()),
            e.default_message);

        auto* log = shown(new LogWindow(nullptr));
        EXPECT_EQ(utf8(log->GetTitle()), e.log_title);
        const std::string listing = utf8(named<wxTextCtrl>(log, LogWindow::kTextName)->GetValue());
        // The header is ours; the entries are the file's, as stored.
        EXPECT_EQ(listing, e.log_header + "\n25分,2026/12/15 09:00:00,2026/12/15 09:25:01\n");

        start(Preset::ShortBreak);
        ASSERT_TRUE(wait_until([] { return !open_windows<EndPopup>().empty(); }));
        EndPopup* popup = open_windows<EndPopup>().front();
        EXPECT_EQ(utf8(popup->GetTitle()), e.popup_title);
        EXPECT_EQ(utf8(named<wxStaticText>(popup, EndPopup::kMessageName)->GetLabelText()),
                  e.default_message);
        close_timer();
    }
}

TEST_F(Languages, TheUsersOwnTextsAreNeverTranslated) {
    use_folder(config_with({{"button/btn1_time", "２５"},
                            {"button/btn2_time", "0"},
                            {"timer/end_type", "2"},
                            {"timer/end_message", "時間です"}}));
    const Speaking english(Language::English);
    MainWindow* main = open_main();
    EXPECT_EQ(label(main, MainWindow::kPresetNames[0]), "２５ min");
    W* settings = open_settings(main);
    EXPECT_EQ(
        utf8(named<wxTextCtrl>(settings, SettingsEndNoticeGroup::kEndMessageName)->GetValue()),
        "時間です");
    start(Preset::ShortBreak);
    ASSERT_TRUE(wait_until([] { return !open_windows<EndPopup>().empty(); }));
    EXPECT_EQ(utf8(named<wxStaticText>(open_windows<EndPopup>().front(), EndPopup::kMessageName)
                       ->GetLabelText()),
              "時間です");
}

// The default message shown in English is stored as the default it stands for, so that the file
// stays the same whichever language saved it; a message the user typed is stored as typed.
TEST_F(Languages, TheDefaultMessageIsStoredAsTheDefault) {
    use_folder(config_with({}));
    const Speaking english(Language::English);
    MainWindow* main = open_main();
    W* settings = open_settings(main);
    click(named<wxButton>(settings, W::kSaveName));
    ASSERT_TRUE(wait_until([] { return open_windows<W>().empty(); }));
    EXPECT_EQ(timer_->settings().get("timer", "end_message"),
              "時間になりました。お疲れさまでした。");

    settings = open_settings(main);
    named<wxTextCtrl>(settings, SettingsEndNoticeGroup::kEndMessageName)
        ->ChangeValue("Time is up. Well done!");
    click(named<wxButton>(settings, W::kSaveName));
    ASSERT_TRUE(wait_until([] { return open_windows<W>().empty(); }));
    EXPECT_EQ(timer_->settings().get("timer", "end_message"), "Time is up. Well done!");
}

TEST_F(Languages, ValidationMessagesInBothLanguages) {
    const struct {
        Language language;
        std::string caption;
        std::string lines;
    } cases[] = {
        {Language::Japanese, "設定エラー",
         "作業時間は数字を入力してください\n"
         "ログの最大保存数は1～200の数字を入力してください\n"
         "長い休憩までの回数は数字を入力してください\n"
         "終了メッセージは50文字以内で入力してください\n"},
        {Language::English, "Settings error",
         "Enter a number for the work time\n"
         "Enter a number from 1 to 200 for the log size\n"
         "Enter a number for the work periods before a long break\n"
         "Keep the end message to 50 characters or fewer\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(language_code(c.language));
        // A message longer than the field takes, as a hand-edited file may hold.
        use_folder(
            config_with({{"timer/end_type", "2"}, {"timer/end_message", std::string(51, 'a')}}));
        const Speaking speaking(c.language);
        W* settings = open_settings(open_main());
        named<wxTextCtrl>(settings, SettingsPresetsGroup::kMinutesFieldNames[0])->ChangeValue("");
        named<wxTextCtrl>(settings, SettingsLogGroup::kLogSizeFieldName)->ChangeValue("0");
        named<wxTextCtrl>(settings, SettingsCycleGroup::kLongBreakEveryFieldName)->ChangeValue("x");
        DialogRecorder dialogs;
        click(named<wxButton>(settings, W::kSaveName));
        ASSERT_TRUE(wait_until([&] { return !dialogs.shown.empty(); }));
        EXPECT_EQ(dialogs.shown[0].caption, c.caption);
        EXPECT_EQ(dialogs.shown[0].message, c.lines);
        close_timer();
    }
}

// The choice is stored like every other setting and applies at the next start: the windows open
// now keep their language.
TEST_F(Languages, TheChoiceIsStoredForTheNextStart) {
    const struct {
        const char* stored;
        int shown;  // the choice's selection
        int chosen;
        const char* saved;
    } cases[] = {
        {"auto", 0, 2, "en"},
        {"en", 2, 1, "ja"},
        {"ja", 1, 0, "auto"},
        {"xx", 0, 1, "ja"},  // a broken value: repaired to auto at start
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        use_folder(config_with({{"ui/language", c.stored}}));
        MainWindow* main = open_main();
        W* settings = open_settings(main);
        auto* choice = named<wxChoice>(settings, SettingsLanguageGroup::kLanguageName);
        EXPECT_EQ(choice->GetSelection(), c.shown);
        choice->SetSelection(c.chosen);
        click(named<wxButton>(settings, W::kSaveName));
        ASSERT_TRUE(wait_until([] { return open_windows<W>().empty(); }));
        IniFile disk;
        ASSERT_TRUE(disk.load("config.ini"));
        EXPECT_EQ(disk.get("ui", "language"), c.saved);
        EXPECT_EQ(utf8(main->GetTitle()), "なぎタイマー");
        close_timer();
    }
}

TEST_F(Languages, TheHelpPageInEnglishWhereThereIsOne) {
    WorkDir& dir = use_folder(config_with({}));
    const std::string japanese = dir.file("help.html");
    EXPECT_EQ(utf8(help_page_path(Language::English)), dir.file("help.en.html"));
    // Without an English page, the Japanese one.
    std::filesystem::remove(dir.file("help.en.html"));
    EXPECT_EQ(utf8(help_page_path(Language::English)), japanese);
    write_file(dir.file("help.en.html"), "<html></html>");
    EXPECT_EQ(utf8(help_page_path(Language::English)), dir.file("help.en.html"));
    EXPECT_EQ(utf8(help_page_path(Language::Japanese)), japanese);
    // Something other than a page in its place is no page.
    std::filesystem::remove(dir.file("help.en.html"));
    std::filesystem::create_directory(dir.file("help.en.html"));
    EXPECT_EQ(utf8(help_page_path(Language::English)), japanese);
}

// The real program, as a terminal runs it: the desktop's variables and config.ini decide.
TEST(ProgramLanguage, UsageFollowsTheDesktopAndTheSetting) {
    const struct {
        const char* language;  // LANGUAGE
        const char* lang;      // LANG
        const char* setting;   // [ui] language; nullptr: no config.ini
        const char* first_line;
    } cases[] = {
        {"", "C", nullptr, "使い方 / Usage: wbtimer"},
        {"", "ja_JP.UTF-8", nullptr, "使い方 / Usage: wbtimer"},
        {"", "en_US.UTF-8", nullptr, "Usage: wbtimer"},
        {"en", "ja_JP.UTF-8", nullptr, "Usage: wbtimer"},
        {"en", "C", nullptr, "使い方 / Usage: wbtimer"},
        {"fr:en", "fr_FR.UTF-8", nullptr, "Usage: wbtimer"},
        {"", "de_DE.UTF-8", nullptr, "使い方 / Usage: wbtimer"},
        {"", "en_US.UTF-8", "ja", "使い方 / Usage: wbtimer"},
        {"", "ja_JP.UTF-8", "en", "Usage: wbtimer"},
        {"", "C", "en", "Usage: wbtimer"},
        {"", "en_US.UTF-8", "auto", "Usage: wbtimer"},
        {"", "en_US.UTF-8", "broken", "Usage: wbtimer"},
    };
    for (const auto& c : cases) {
        const std::string name = std::string("LANGUAGE=") + c.language + " LANG=" + c.lang +
                                 " language=" + (c.setting ? c.setting : "(no file)");
        WorkDir dir(c.setting
                        ? std::optional<std::string>(config_with({{"ui/language", c.setting}}))
                        : std::nullopt);
        std::string output;
        // A wrong argument: the usage on standard error, after the error's own line.
        const int status = run(std::string("env -u LC_ALL -u LC_MESSAGES LANGUAGE='") + c.language +
                                   "' LANG='" + c.lang + "' '" PROGRAM_PATH "' --help 2>&1",
                               &output);
        EXPECT_EQ(status, 0) << name;
        EXPECT_EQ(output.rfind(c.first_line, 0), 0u) << name << ":\n" << output;
        // Reading the language never writes the file.
        if (c.setting == nullptr) {
            EXPECT_FALSE(std::filesystem::exists("config.ini")) << name;
        }
    }
}

// An installed program whose English catalogue was cut short (an interrupted install or copy, a
// full disk): the texts stay Japanese, which is said once, and every command works.
TEST(ProgramLanguage, ADamagedCatalogueLeavesTheTextsJapanese) {
    namespace fs = std::filesystem;
    const TestDir tree;
    fs::create_directories(tree.file("lib/wbtimer"));
    fs::copy_file(PROGRAM_PATH, tree.file("lib/wbtimer/wbtimer"));
    const std::string catalogues = tree.file("share/locale/en/LC_MESSAGES");
    fs::create_directories(catalogues);
    const std::string whole =
        read_file(fs::path(PROGRAM_PATH).parent_path().parent_path().parent_path().string() +
                  "/share/locale/en/LC_MESSAGES/wbtimer.mo");
    ASSERT_GT(whole.size(), 10000u);
    for (std::size_t cut = 500; cut < whole.size(); cut += 1500) {
        write_file(catalogues + "/wbtimer.mo", whole.substr(0, cut));
        ChildProcess help(
            {tree.file("lib/wbtimer/wbtimer"), "--help"},
            {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ""}, {"LC_ALL", ""}}, "", "", -1});
        EXPECT_EQ(help.exit_code(), 0) << cut;
        EXPECT_EQ(help.output().rfind("使い方 / Usage: wbtimer", 0), 0u) << cut << help.output();
        const std::string said = help.errors();
        EXPECT_NE(said.find("damaged"), std::string::npos) << cut << ": " << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << cut << ": " << said;
    }
    // The whole catalogue is read as ever.
    write_file(catalogues + "/wbtimer.mo", whole);
    ChildProcess help({tree.file("lib/wbtimer/wbtimer"), "--help"},
                      {{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", ""}, {"LC_ALL", ""}}, "", "", -1});
    EXPECT_EQ(help.exit_code(), 0);
    EXPECT_EQ(help.output().rfind("Usage: wbtimer", 0), 0u) << help.output();
    EXPECT_EQ(help.errors(), "");
}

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

// Every static text, button, check box, choice and radio box of a window gets at least the room
// it needs, inside the window: none is cut off.
void expect_nothing_cut_off(wxWindow* window, const std::string& where) {
    wxWindow* top = wxGetTopLevelParent(window);
    const wxRect client(wxPoint(0, 0), top->GetClientSize());
    for (wxWindow* child : window->GetChildren()) {
        expect_nothing_cut_off(child, where);
        const bool text = dynamic_cast<wxStaticText*>(child) != nullptr ||
                          dynamic_cast<wxButton*>(child) != nullptr ||
                          dynamic_cast<wxCheckBox*>(child) != nullptr ||
                          dynamic_cast<wxChoice*>(child) != nullptr ||
                          dynamic_cast<wxRadioBox*>(child) != nullptr ||
                          dynamic_cast<wxStaticBox*>(child) != nullptr;
        if (auto* field = dynamic_cast<wxTextCtrl*>(child);
            field != nullptr && !field->IsMultiLine() && !field->IsEmpty()) {
            EXPECT_TRUE(draws_whole(field)) << where << ": the field " << utf8(field->GetName())
                                            << " cuts \"" << utf8(field->GetValue()) << "\"";
        }
        if (!text || !child->IsShown()) continue;
        const wxSize best = needed_size(child);
        const wxSize size = child->GetSize();
        EXPECT_TRUE(best.x <= size.x && best.y <= size.y)
            << where << ": \"" << utf8(child->GetLabel()) << "\" (" << utf8(child->GetName())
            << ") needs " << best.x << "x" << best.y << ", has " << size.x << "x" << size.y;
        const wxRect at(top->ScreenToClient(child->GetScreenPosition()), size);
        EXPECT_TRUE(client.Contains(at))
            << where << ": \"" << utf8(child->GetLabel()) << "\" (" << utf8(child->GetName())
            << ") at " << at.x << "," << at.y << " " << at.width << "x" << at.height
            << " is not inside the window's " << client.width << "x" << client.height;
    }
}

void Languages::expect_no_window_cut_off(const std::string& where) {
    WorkDir& dir = use_folder(config_with({{"button/btn2_time", "0"}, {"timer/end_type", "2"}}));
    HistoryFixture history(dir.path());
    history.fill_year();
    MainWindow* main = open_main();
    expect_nothing_cut_off(main, where + " main window");
    expect_nothing_cut_off(open_settings(main), where + " settings");
    expect_nothing_cut_off(shown(new LogWindow(nullptr)), where + " log");
    show_statistics_window(history.history());
    ASSERT_TRUE(wait_until([] { return !open_windows<StatisticsWindow>().empty(); }));
    expect_nothing_cut_off(shown(open_windows<StatisticsWindow>().front()), where + " statistics");
    start(Preset::ShortBreak);
    ASSERT_TRUE(wait_until([] { return !open_windows<EndPopup>().empty(); }));
    expect_nothing_cut_off(shown(open_windows<EndPopup>().front()), where + " end popup");
    close_timer();
}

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
