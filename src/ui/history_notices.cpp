/*
 * Turns the result of opening the history, or a failed write to it, into one translated message,
 * and shows such a message in a warning box. The opening notice tests the outcomes in a fixed
 * order and words the first that applies; an empty string means there is nothing to tell, and the
 * function that shows the box accepts it and does nothing. Texts are built at once, while the box
 * waits for the main loop. Nothing is kept between calls.
 */
#include "history_notices.h"

#include <wx/app.h>
#include <wx/filename.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include "ui_text.h"
#include "wx_text.h"

namespace {

// A relative path is resolved against the working folder at the moment of the call, so the user
// reads a full path.
wxString absolute(const std::string& path) { return wxFileName(from_utf8(path)).GetAbsolutePath(); }

// What the timer does without a history, after the reason: whether the log keeps the runs
// depends on whether config.ini may be written, which is told apart.
constexpr const char* kWithoutHistory =
    N_("タイマーはこのまま使えます。実行の記録はログ（config.ini）には残りますが、"
       "履歴と統計には残りません。");
// Used when config.ini may not be written: it makes no promise that the log keeps the runs.
constexpr const char* kWithoutHistoryNorLog =
    N_("タイマーはこのまま使えます。実行の記録は履歴と統計には残りません。");

}  // namespace

wxString history_opening_notice(const HistoryOpening& opening, bool log_kept) {
    // Must come before the test of set_aside alone, which is also true here and would report a
    // new, empty start instead of a restored backup.
    if (opening.set_aside && opening.restored) {
        return wxString::Format(
            tr("履歴ファイル %s を読み込めなかったため、%s として保存し、"
               "%s のバックアップ（%s）から履歴を復元しました。"
               "そのバックアップより後の記録は、ログに残っているものを取り込みました。"),
            absolute(opening.path), absolute(*opening.set_aside),
            from_utf8(opening.restored->day.iso_text()), absolute(opening.restored->path));
    }
    if (opening.set_aside) {
        return wxString::Format(
            tr("履歴ファイル %s を読み込めなかったため、%s として保存し、新しい履歴を始めました。"
               "ログに残っている記録は新しい履歴に取り込みました。"),
            absolute(opening.path), absolute(*opening.set_aside));
    }
    // The history itself opened, but the log could not be taken over: the words are those of a
    // failed write, and log_kept plays no part.
    if (opening.import_error) return history_write_notice(opening.import_error->path);
    if (!opening.error) return wxString();
    const HistoryError& error = *opening.error;
    const wxString file = absolute(error.path);
    wxString why;
    // Without a default, a kind that has no case would leave why empty, and the notice would be
    // only its closing sentences.
    switch (error.kind) {
        case HistoryError::Kind::NotAFile:
            why = wxString::Format(tr("履歴ファイル %s は通常のファイルではないため使えません。"),
                                   file);
            break;
        case HistoryError::Kind::DanglingLink:
            why = wxString::Format(
                tr("履歴ファイル %s は、存在しない場所（%s）へのリンクのため使えません。"), file,
                from_utf8(error.detail));
            break;
        case HistoryError::Kind::ReadOnly:
            why = wxString::Format(
                tr("履歴ファイル %s に書き込めません（ファイルとフォルダーの書き込み権限を"
                   "確認してください）。"),
                file);
            break;
        case HistoryError::Kind::NewerVersion:
            why = wxString::Format(
                tr("履歴ファイル %s は新しいバージョンのなぎタイマーで作られたため使えません。"),
                file);
            break;
        // Reached only with set_aside empty, as the tests above return otherwise; hence the words
        // that no copy could be kept under another name.
        case HistoryError::Kind::Broken:
            why = wxString::Format(
                tr("履歴ファイル %s を読み込めず、別名で残すこともできませんでした。"), file);
            break;
        case HistoryError::Kind::NoLibrary:
            why = tr("SQLite（libsqlite3）を読み込めないため、履歴を使えません。");
            break;
        // These kinds have no advice of their own, so the error's detail goes into the message.
        case HistoryError::Kind::Missing:
        case HistoryError::Kind::NoSuchRun:
        case HistoryError::Kind::InvalidRun:
        case HistoryError::Kind::Failed:
            why = wxString::Format(tr("履歴ファイル %s を開けませんでした（%s）。"), file,
                                   from_utf8(error.detail));
            break;
    }
    return why + tr(log_kept ? kWithoutHistory : kWithoutHistoryNorLog);
}

wxString history_write_notice(const std::string& path) {
    return wxString::Format(
        tr("実行の記録を履歴ファイル %s に保存できませんでした（ディスクの空きや書き込み権限を"
           "確認してください）。ログに残った記録は、次にタイマーを起動したときに履歴に取り込まれ"
           "ます。"),
        absolute(path));
}

// Callers may pass a notice on without testing it. The weak reference turns null if parent is
// destroyed before the box is due, and the box then has no owner.
void show_history_notice(const wxString& text, wxWindow* parent) {
    if (text.empty()) return;
    // After what asked for the history has shown itself, so the box stands in front of it.
    const wxWeakRef<wxWindow> owner(parent);
    wxTheApp->CallAfter([owner, text] {
        wxMessageBox(text, tr("なぎタイマー"), wxOK | wxICON_WARNING, owner.get());
    });
}
