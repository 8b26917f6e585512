#include "help_page.h"

#include <sys/stat.h>
#include <wx/filename.h>
#include <wx/log.h>
#include <wx/msgdlg.h>
#include <wx/process.h>
#include <wx/utils.h>
#include <wx/weakref.h>

namespace {

void tell_help_failed(wxWindow* parent, const wxString& page, bool missing) {
    const wxString text =
        missing ? wxString::Format(L"ヘルプページを開けませんでした。%s が見つかりません。", page)
                : wxString::Format(
                      L"ヘルプページ %s を開けませんでした。既定のブラウザーが"
                      L"設定されているか確認してください。",
                      page);
    wxMessageBox(text, L"ヘルプ", wxOK | wxICON_WARNING, parent);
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

void open_help_page(wxWindow* parent) {
    const wxString page = wxFileName("help.html").GetAbsolutePath();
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
