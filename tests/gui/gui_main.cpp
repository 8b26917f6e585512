// The GUI tests run inside one application object with an active event loop, on the display
// that the CTest launcher started for them.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>

#include <memory>

namespace {

// A modal box that no test expects would hold a test until CTest's timeout, with no word of why:
// it fails the test at once instead, naming the box. Tests that expect boxes register a
// DialogRecorder, which is asked first.
class UnexpectedDialogs : public wxModalDialogHook {
protected:
    int Enter(wxDialog* dialog) override {
        std::string message;
        if (auto* box = dynamic_cast<wxMessageDialog*>(dialog))
            message = box->GetMessage().utf8_string();
        ADD_FAILURE() << "an unexpected modal box: \"" << dialog->GetTitle().utf8_string()
                      << "\": " << message;
        return wxID_CANCEL;
    }
    void Exit(wxDialog*) override {}
};

class TestApp : public wxApp {
public:
    bool OnInit() override {
        wxImage::AddHandler(new wxPNGHandler);
        wxImage::AddHandler(new wxICOHandler);
        return true;
    }
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    wxApp::SetInstance(new TestApp);
    if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit()) return 2;
    UnexpectedDialogs unexpected;
    unexpected.Register();
    int status = 0;
    {
        wxGUIEventLoop loop;
        const wxEventLoopActivator active(&loop);
        status = RUN_ALL_TESTS();
    }
    unexpected.Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
