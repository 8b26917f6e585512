// The GUI tests' own safety net, and the one wait they share with the logic tests.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/msgdlg.h>
#include <wx/timer.h>

#include "gui_test_support.h"

namespace {

using namespace std::chrono_literals;

// Without the net, this box would wait for a click that never comes.
TEST(TestSupport, AnUnexpectedBoxFailsTheTestAtOnceNamingIt) {
    EXPECT_NONFATAL_FAILURE(wxMessageBox("nobody expects this", "surprise"),
                            "an unexpected modal box: \"surprise\": nobody expects this");
}

TEST(TestSupport, AnExpectedBoxIsRecorded) {
    DialogRecorder dialogs;
    wxMessageBox("expected", "caption");
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].message, "expected");
}

// wait_until runs GLib's default main context and nothing of wx's own: what the windows rely on
// must happen during it all the same, since wxGTK's loop is that context.
TEST(TestSupport, WaitingRunsTheToolkitsLoop) {
    wxEvtHandler handler;
    bool posted = false;
    handler.Bind(wxEVT_THREAD, [&](wxThreadEvent&) { posted = true; });
    wxQueueEvent(&handler, new wxThreadEvent);
    EXPECT_TRUE(wait_until([&] { return posted; }, 5s)) << "a posted event";

    bool called = false;
    wxTheApp->CallAfter([&] { called = true; });
    EXPECT_TRUE(wait_until([&] { return called; }, 5s)) << "a call after";

    wxTimer timer;
    int fired = 0;
    timer.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { ++fired; });
    timer.Start(20);
    EXPECT_TRUE(wait_until([&] { return fired >= 3; }, 5s)) << "a timer";
    timer.Stop();

    // Destroying a top-level window only schedules its deletion for when the loop is idle; the
    // last window is the hardest case, as nothing else is there to wake the loop.
    auto* shown = new wxFrame(nullptr, wxID_ANY, "shown");
    auto* last = new wxFrame(nullptr, wxID_ANY, "last");
    shown->Show();
    last->Show();
    ASSERT_TRUE(wait_until([&] { return shown->IsShownOnScreen() && last->IsShownOnScreen(); }));
    shown->Destroy();
    EXPECT_TRUE(wait_until([] { return wxTopLevelWindows.size() == 1; }, 5s)) << "a window";
    last->Destroy();
    EXPECT_TRUE(wait_until([] { return wxTopLevelWindows.empty(); }, 5s)) << "the last window";
    // Never shown, closed the way a window's close box closes it.
    auto* hidden = new wxFrame(nullptr, wxID_ANY, "hidden");
    hidden->Close(true);
    EXPECT_TRUE(wait_until([] { return wxTopLevelWindows.empty(); }, 5s)) << "a hidden window";
}

}  // namespace
