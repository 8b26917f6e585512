#include "help_page.h"

#include <sys/stat.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/process.h>
#include <wx/utils.h>
#include <wx/weakref.h>

#include "ui_text.h"

namespace {

void tell_help_failed(wxWindow* parent, const wxString& page, bool missing) {
    const wxString text =
        missing
            ? wxString::Format(tr("ヘルプページを開けませんでした。%s が見つかりません。"), page)
            : wxString::Format(tr("ヘルプページ %s を開けませんでした。既定のブラウザーが"
                                  "設定されているか確認してください。"),
                               page);
    wxMessageBox(text, tr("ヘルプ"), wxOK | wxICON_WARNING, parent);
}

// The opener runs on its own; its exit status arrives later, when the window that asked may
// already be closed.
class HelpOpener : public wxProcess {
public:
    HelpOpener(wxWindow* parent, wxString page) : parent_(parent), page_(std::move(page)) {}

    void OnTerminate(int, int status) override {
        if (status != 0 && parent_) tell_help_failed(parent_, page_, false);
        delete this;  // the documented end of an asynchronous wxProcess
    }

private:
    wxWeakRef<wxWindow> parent_;
    wxString page_;
};

bool is_regular_file(const wxString& path) {
    struct stat st {};
    return ::stat(path.utf8_str(), &st) == 0 && S_ISREG(st.st_mode);
}

}  // namespace

wxString help_page_path(Language language) {
    const wxString japanese = wxFileName("help.html").GetAbsolutePath();
    if (language != Language::English) return japanese;
    // The English page where there is one; the Japanese one says more than an error would.
    const wxString english = wxFileName("help.en.html").GetAbsolutePath();
    return is_regular_file(english) ? english : japanese;
}

void open_help_page(wxWindow* parent) {
    const wxString page = help_page_path(language_in_use());
    if (!is_regular_file(page)) {
        tell_help_failed(parent, page, true);
        return;
    }
    auto* opener = new HelpOpener(parent, page);
    // Not through a shell: the path is passed as one argument whatever it holds.
    const wxLogNull quiet;
    const wxScopedCharBuffer path = page.utf8_str();
    const char* const argv[] = {"xdg-open", path.data(), nullptr};
    if (wxExecute(argv, wxEXEC_ASYNC, opener) == 0) {
        delete opener;
        tell_help_failed(parent, page, false);
    }
}
