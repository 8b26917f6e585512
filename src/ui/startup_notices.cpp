/*
 * Words the notices about trouble found at startup: one from the outcome of loading the
 * configuration, one from the buttons that have no picture. Both functions only build text, and an
 * empty string means that there is nothing to tell. Paths are made absolute, so that the user sees
 * which folder is meant.
 */
#include "startup_notices.h"

#include <wx/filename.h>

#include "picture_button.h"
#include "ui_text.h"
#include "wx_text.h"

wxString config_startup_notice(const ConfigStartup& startup) {
    const auto absolute = [](const std::string& path) {
        return wxFileName(from_utf8(path)).GetAbsolutePath();
    };
    const wxString file = absolute(startup.path);
    // The tests run in order and the first match wins, so one notice is given even when several
    // apply. If the file was set aside and writing failed too, only the setting aside is told.
    if (startup.status == LoadStatus::NotRegular) {
        return wxString::Format(tr("設定ファイル %s は通常のファイルではないため読み込めません。"
                                   "初期設定で起動します。設定とログは保存されません。"),
                                file);
    }
    if (startup.status == LoadStatus::TooLarge) {
        return wxString::Format(
            tr("設定ファイル %s は大きすぎる（64 MB を超える）ため読み込めません。"
               "初期設定で起動します。設定とログは保存されません。"),
            file);
    }
    if (!startup.set_aside_path.empty()) {
        return wxString::Format(tr("設定ファイル %s を読み込めなかったため、%s として保存し、"
                                   "読み取れた設定と初期設定で起動しました。"),
                                file, absolute(startup.set_aside_path));
    }
    if (startup.set_aside_failed) {
        return wxString::Format(
            tr("設定ファイル %s を読み込めず、別名で残すこともできませんでした。"
               "初期設定で起動します。"),
            file);
    }
    if (startup.write_failed) {
        return wxString::Format(
            tr("設定ファイル %s を書き込めませんでした（書き込み権限やディスクの空きを"
               "確認してください）。設定とログは、書き込めるようになったときに保存されます。"),
            file);
    }
    return wxString();
}

wxString missing_pictures_notice(const std::vector<const PictureButton*>& buttons) {
    wxString missing;
    for (const PictureButton* button : buttons) {
        if (button->shows_picture()) continue;
        // The separator goes in before each name except the first, so the list neither begins nor
        // ends with one.
        if (!missing.empty()) missing += tr("、");
        missing += wxFileName(button->picture_path()).GetAbsolutePath();
    }
    if (missing.empty()) return wxString();
    // The folder is looked up from the current directory. If it is missing, one notice names the
    // folder and the list of files is dropped; if it exists, the files that failed are named.
    const wxString folder = wxFileName("img").GetAbsolutePath();
    return wxFileName::DirExists(folder)
               ? wxString::Format(tr("画像 %s を読み込めなかったため、そのボタンには画像の代わりに"
                                     "文字を表示します。"),
                                  missing)
               : wxString::Format(
                     tr("画像のフォルダー %s が見つからないため、ボタンには画像の代わりに"
                        "文字を表示します。"),
                     folder);
}
