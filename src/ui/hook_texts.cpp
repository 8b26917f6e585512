/*
 * Words the state of the user's hooks for the windows: a refusal as full sentences or in brief,
 * the last run's outcome, and the end of its error output. Patterns are marked with N_ where they
 * stand and translated when used; values are filled in after that, as UTF-8, and the result
 * becomes a wxString last. Only the refusal box is put off until the main loop is free; the other
 * functions just return text.
 */
#include "hook_texts.h"

#include <wx/app.h>
#include <wx/msgdlg.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <cerrno>
#include <cstring>

#include "ui_text.h"
#include "unicode_text.h"
#include "wx_text.h"

namespace {

// The pattern is translated before it is filled, because a translation can only be looked up by
// the unfilled text. Give one value for each %s, in order.
std::string said(const char* pattern, std::initializer_list<std::string_view> values) {
    return fill(tr(pattern).utf8_string(), values);
}

// Gives the untranslated text; hook_outcome_text passes it through tr.
const char* refusal_in_brief(HookRefusal why) {
    switch (why) {
        case HookRefusal::FolderNotOwned:
            return N_("実行しません（フォルダーがほかのユーザーのもの）");
        case HookRefusal::FolderWritable:
            return N_("実行しません（フォルダーにほかのユーザーが書き込める）");
        case HookRefusal::NotOwned:
            return N_("実行しません（ほかのユーザーのファイル）");
        case HookRefusal::Writable:
            return N_("実行しません（ほかのユーザーが書き込める）");
        case HookRefusal::NotAFile:
            return N_("実行しません（ファイルではない）");
        case HookRefusal::NotExecutable:
            return N_("実行しません（実行できない）");
    }
    return "";
}

}  // namespace

wxString hook_refusal_text(const std::string& name, HookRefusal why) {
    // Refusals over the file show this path, which also fits the chmod command they suggest; those
    // over the folder name the folder and the hook apart.
    const std::string file = std::string(kHooksFolder) + "/" + name;
    switch (why) {
        case HookRefusal::FolderNotOwned:
            return from_utf8(said(N_("フォルダー %s はほかのユーザーのものなので、その中のフック"
                                     "「%s」を実行しませんでした。"),
                                  {kHooksFolder, name}));
        // The folder is given twice: once for the sentence, once for the command the user can
        // copy.
        case HookRefusal::FolderWritable:
            return from_utf8(said(N_("フォルダー %s にはほかのユーザーも書き込めるので、その中の"
                                     "フック「%s」を実行しませんでした。chmod go-w %s で書き込め"
                                     "ないようにしてください。"),
                                  {kHooksFolder, name, kHooksFolder}));
        case HookRefusal::NotOwned:
            return from_utf8(
                said(N_("フック %s はほかのユーザーのものなので実行しませんでした。"), {file}));
        case HookRefusal::Writable:
            return from_utf8(said(N_("フック %s にはほかのユーザーも書き込めるので実行しません"
                                     "でした。chmod go-w %s で書き込めないようにしてください。"),
                                  {file, file}));
        case HookRefusal::NotAFile:
            return from_utf8(
                said(N_("フック %s はファイルではないので実行しませんでした。"), {file}));
        case HookRefusal::NotExecutable:
            return from_utf8(said(N_("フック %s は実行できないので実行しませんでした。chmod u+x "
                                     "%s で実行できるようにしてください。"),
                                  {file, file}));
    }
    return wxString();
}

wxString hook_outcome_text(const HookStatus& status) {
    std::string text;
    // What the number means depends on the outcome: an exit code, a signal or, for NotStarted, an
    // errno value. A Killed status with code 9 reads "シグナル 9 で終了".
    const std::string code = std::to_string(status.code);
    switch (status.outcome) {
        // This case and Refused return directly, so they never get the sample mark added after the
        // switch.
        case HookStatus::Outcome::NotRun:
            return tr("まだ実行していません");
        case HookStatus::Outcome::Running:
            text = tr("実行中").utf8_string();
            break;
        case HookStatus::Outcome::Exited:
            text = said(N_("終了コード %s"), {code});
            break;
        case HookStatus::Outcome::Killed:
            text = said(N_("シグナル %s で終了"), {code});
            break;
        case HookStatus::Outcome::TimedOut:
            text = tr("制限時間を過ぎたため終了させました").utf8_string();
            break;
        case HookStatus::Outcome::Refused:
            return tr(refusal_in_brief(status.refusal));
        case HookStatus::Outcome::NotStarted:
            // exec gives ENOEXEC for an executable file whose format it does not know, typically a
            // script without a #! line; the system's own words would not tell the user that.
            text = status.code == ENOEXEC
                       ? tr("開始できません（1行目に #! がありません）").utf8_string()
                       : said(N_("開始できません：%s"), {std::strerror(status.code)});
            break;
    }
    if (status.sample) text = said(N_("%s（サンプル）"), {text});
    return from_utf8(text);
}

// With "a\nb\nc\n" and lines = 2, the final break is dropped, start goes from 5 to 3 to 1, then
// steps past the break to 2, which gives "b\nc".
wxString hook_error_tail_text(const std::string& tail, std::size_t lines) {
    bool invalid = false;
    // Done before any cutting, so the text is valid UTF-8 and a cut at a line break cannot split a
    // character.
    std::string text = text::sanitize_utf8(tail, &invalid);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    // Back from the end, a line break for each line kept.
    std::size_t start = text.size();
    for (std::size_t kept = 0; kept < lines; ++kept) {
        // The search starts one before the break found last, or it would find the same one again.
        // At 0 that subtraction would wrap round and search the whole text.
        const std::size_t line_break = start == 0 ? std::string::npos : text.rfind('\n', start - 1);
        // Fewer lines than asked for: the text is kept from its beginning.
        if (line_break == std::string::npos) {
            start = 0;
            break;
        }
        start = line_break;
    }
    // start rests on the break before the first kept line, which is not part of it. The size test
    // covers an empty text and lines = 0, where start is the end.
    if (start < text.size() && text[start] == '\n') ++start;
    return from_utf8(text.substr(start));
}

// The text is made now and captured by value, so name need not outlive the call.
void tell_hook_refused(wxWindow* parent, const std::string& name, HookRefusal why) {
    const wxString text = hook_refusal_text(name, why);
    // The window may have closed by the time the box comes: then it stands alone.
    const wxWeakRef<wxWindow> over(parent);
    wxTheApp->CallAfter([text, over] {
        wxMessageBox(text, tr("なぎタイマー"), wxOK | wxICON_WARNING, over.get());
    });
}
