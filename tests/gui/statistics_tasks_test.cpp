// The statistics window's tasks: each run's task listed and changed, the work of each task over
// the chart's span.
#include "statistics_window_fixture.h"

namespace {

using namespace statistics_window_test;

// The task dialog answered as a person who typed text and pressed OK would, noting what its list
// offered and what its field held.
class TypedTask : public wxModalDialogHook {
public:
    explicit TypedTask(std::string text) : text_(std::move(text)) { Register(); }
    ~TypedTask() override { Unregister(); }
    std::vector<std::string> offered;
    std::string at_first;
    std::string title;

protected:
    int Enter(wxDialog* dialog) override {
        auto* task = dynamic_cast<TaskDialog*>(dialog);
        if (task == nullptr) return wxID_NONE;
        title = task->GetTitle().utf8_string();
        auto* field = named<wxComboBox>(task, TaskDialog::kFieldName);
        at_first = field->GetValue().utf8_string();
        for (unsigned i = 0; i < field->GetCount(); ++i)
            offered.push_back(field->GetString(i).utf8_string());
        field->SetValue(wxString::FromUTF8(text_));
        return task->Validate() ? wxID_OK : wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}

private:
    std::string text_;
};

// The table of the work per task as shown: task, time and runs, tab-separated.
std::vector<std::string> task_rows(W* window) {
    auto* list = named<TaskTotalsList>(window, W::kTasksName);
    std::vector<std::string> shown;
    for (int row = 0; row < list->row_count(); ++row) {
        std::string line;
        for (int column = 0; column < TaskTotalsList::kColumns; ++column)
            line += (column > 0 ? "\t" : "") + list->cell(row, column).utf8_string();
        shown.push_back(line);
    }
    return shown;
}

// Each run's task in its row, changed from the window with the recent tasks offered; the work of
// each task over the chart's span beside the chart, following every change.
TEST_F(StatisticsWindowTest, TasksAreListedChangedAndAddedUpOverTheSpan) {
    fill_days();
    const Date today = fixture.today();
    const auto runs = *fixture.history().store()->runs_on(today);
    ASSERT_TRUE(fixture.history().set_task(runs[0].id, "資料作成").ok());
    const auto earlier = *fixture.history().store()->runs_on(today.plus_days(-40));
    ASSERT_TRUE(fixture.history().set_task(earlier[0].id, "見直し").ok());
    W* window = open_window();
    EXPECT_EQ(rows(window)[0], "9:00\t9:25\t25\t作業\t資料作成");
    // Seven days: this morning's task, the work without one, the break counted for neither.
    EXPECT_EQ(task_rows(window),
              (std::vector<std::string>{"資料作成\t25分\t1", "なし\t1時間25分\t3"}));
    choose_span(window, W::Span::Months12);
    EXPECT_EQ(task_rows(window), (std::vector<std::string>{"見直し\t1時間\t1", "資料作成\t25分\t1",
                                                           "なし\t1時間25分\t3"}));

    // The second work run of today is given the task of forty days ago, as its list offers.
    auto* change = named<wxButton>(window, W::kTaskName);
    EXPECT_FALSE(change->IsEnabled()) << "nothing chosen yet";
    click_row(window, 2);
    ASSERT_TRUE(change->IsEnabled());
    {
        TypedTask typed(" 見直し ");
        click(change);
        ASSERT_TRUE(wait_until([&] { return rows(window)[2] == "9:40\t10:05\t25\t作業\t見直し"; }))
            << rows(window)[2];
        EXPECT_EQ(typed.title, "記録の作業内容");
        EXPECT_EQ(typed.at_first, "");
        EXPECT_EQ(typed.offered, (std::vector<std::string>{"資料作成", "見直し"}));
    }
    EXPECT_EQ(fixture.history().store()->runs_on(today)->at(2).task, "見直し");
    EXPECT_EQ(task_rows(window), (std::vector<std::string>{"見直し\t1時間25分\t2",
                                                           "資料作成\t25分\t1", "なし\t1時間\t2"}));
    EXPECT_EQ(named<RunsList>(window, W::kRunsName)->selected_row(), 2) << "it stays chosen";

    // Emptied, it is none again.
    {
        TypedTask typed("");
        click(change);
        ASSERT_TRUE(wait_until([&] { return rows(window)[2] == "9:40\t10:05\t25\t作業\t—"; }));
        EXPECT_EQ(typed.at_first, "見直し");
    }
    EXPECT_EQ(fixture.history().store()->runs_on(today)->at(2).task, "");

    // A break is for no task: with one chosen, the button is greyed.
    click_row(window, 1);
    EXPECT_FALSE(change->IsEnabled());
    click_row(window, 0);
    EXPECT_TRUE(change->IsEnabled());
}

}  // namespace
