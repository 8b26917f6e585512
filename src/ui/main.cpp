// Program entry: the application object and the main window.
#include <gdk/gdk.h>
#include <wx/app.h>
#include <wx/image.h>

#include <csignal>
#include <memory>

#include "main_window.h"
#include "single_instance.h"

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
        instance_ = std::make_unique<FolderInstance>();
        if (instance_->another_is_running()) {
            // The running copy owns this folder's config.ini: show it and end here, quietly.
            instance_->bring_running_copy_to_front();
            return true;
        }
        wxImage::AddHandler(new wxPNGHandler);
        wxImage::AddHandler(new wxICOHandler);
        auto* window = new MainWindow();
        window->Centre();
        window->Show();
        return true;
    }

    int OnRun() override { return instance_->another_is_running() ? 0 : wxApp::OnRun(); }

    int OnExit() override {
        instance_.reset();
        return wxApp::OnExit();
    }

private:
    std::unique_ptr<FolderInstance> instance_;
};

wxIMPLEMENT_APP(TimerApp);
