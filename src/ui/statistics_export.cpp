/*
 * Turns one of three views of the history into CSV text and saves it where the user says.
 * save_history_csv takes the steps in order: choose the words for the kind, ask for a path, build
 * the text through csv_of, write it. Cancelling ends it silently; a failed read or a failed write
 * ends in a warning box over the parent window.
 */
#include "statistics_export.h"

#include <wx/filedlg.h>
#include <wx/msgdlg.h>
#include <wx/stdpaths.h>

#include "atomic_write.h"
#include "goal_settings.h"
#include "history_csv.h"
#include "history_store.h"
#include "ui_text.h"
#include "wx_text.h"

namespace {

// Each store query may fail; its error goes back unchanged, so that the caller can show the path
// and the detail it carries.
Result<std::string> csv_of(HistoryStore& store, ExportKind kind, Date today) {
    switch (kind) {
        case ExportKind::Runs: {
            const auto all = store.all_runs();
            if (!all) return all.error();
            return runs_csv(*all);
        }
        case ExportKind::Days: {
            const auto all = store.all_days(today);
            if (!all) return all.error();
            // Whether each day met the goal as it is set now.
            return days_csv(*all, goal_settings_on_disk(kConfigPath));
        }
        case ExportKind::Tasks: {
            const auto all = store.all_tasks();
            if (!all) return all.error();
            return tasks_csv(*all);
        }
    }
    // Reached only by a value outside the enumeration, as every case above returns.
    return std::string();
}

}  // namespace

void save_history_csv(wxWindow* parent, HistoryStore& store, ExportKind kind, Date today) {
    const char* word = kind == ExportKind::Runs   ? "runs"
                       : kind == ExportKind::Days ? "days"
                                                  : "tasks";
    const wxString title = kind == ExportKind::Runs   ? tr("記録をCSVで保存")
                           : kind == ExportKind::Days ? tr("日ごとの合計をCSVで保存")
                                                      : tr("作業内容ごとの合計をCSVで保存");
    const wxString name = wxString::Format(L"wbtimer-%s-%s.csv", word, from_utf8(today.iso_text()));
    wxFileDialog ask(parent, title, wxStandardPaths::Get().GetDocumentsDir(), name,
                     tr("CSV ファイル (*.csv)|*.csv|すべてのファイル|*"),
                     wxFD_SAVE | wxFD_OVERWRITE_PROMPT);
    if (ask.ShowModal() != wxID_OK) return;
    // Read only once the user has confirmed a path, so cancelling costs no query, and before any
    // writing, so a failed read leaves an existing file as it was.
    const auto csv = csv_of(store, kind, today);
    if (!csv) {
        wxMessageBox(wxString::Format(tr("%s（%s: %s）"), tr("履歴を読み込めませんでした。"),
                                      from_utf8(csv.error().path), from_utf8(csv.error().detail)),
                     tr("統計"), wxOK | wxICON_WARNING, parent);
        return;
    }
    if (!write_file_atomically(ask.GetPath().utf8_string(), *csv)) {
        wxMessageBox(wxString::Format(tr("%s に保存できませんでした。ディスクの空きや書き込み"
                                         "権限を確認してください。"),
                                      ask.GetPath()),
                     tr("統計"), wxOK | wxICON_WARNING, parent);
    }
}
