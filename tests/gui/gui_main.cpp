// The GUI tests run inside one application object with an active event loop, on the display
// that the CTest launcher started for them.
#include <glib.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/evtloop.h>
#include <wx/image.h>
#include <wx/modalhook.h>
#include <wx/msgdlg.h>
#include <wx/utils.h>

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

// wxGTK runs its idle handling (posted events, idle events, the deletion of closed windows) from
// GLib's loop, but asks for it only when a toolkit event or a posted event comes: a window that a
// test destroys with nothing else happening would never be deleted. Waking it regularly while the
// loop runs makes iterating GLib's loop (the support library's wait_until) all a test needs.
gboolean wake_idle_handling(gpointer) {
    wxWakeUpIdle();
    return G_SOURCE_CONTINUE;
}
constexpr guint kIdleWakeMs = 10;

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
    const guint idle_wake = g_timeout_add(kIdleWakeMs, wake_idle_handling, nullptr);
    int status = 0;
    {
        wxGUIEventLoop loop;
        const wxEventLoopActivator active(&loop);
        status = RUN_ALL_TESTS();
    }
    g_source_remove(idle_wake);
    unexpected.Unregister();
    wxTheApp->OnExit();
    wxEntryCleanup();
    return status;
}
