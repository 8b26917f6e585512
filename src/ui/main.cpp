// Program entry: the application object and the main window.
#include <gdk/gdk.h>
#include <wx/app.h>
#include <wx/image.h>

#include <csignal>

#include "my_window.h"

class TimerApp : public wxApp {
public:
    bool Initialize(int& argc, wxChar** argv) override {
        // Hot keys are grabbed through X11; on a Wayland desktop the program runs through
        // XWayland. Must be chosen before the toolkit opens its display.
        gdk_set_allowed_backends("x11");
        // A full disk must make a write fail, not end the program.
        std::signal(SIGXFSZ, SIG_IGN);
        return wxApp::Initialize(argc, argv);
    }

    bool OnInit() override {
        wxImage::AddHandler(new wxPNGHandler);
        wxImage::AddHandler(new wxICOHandler);
        auto* window = new MyWindow();
        window->Centre();
        window->Show();
        return true;
    }
};

wxIMPLEMENT_APP(TimerApp);
