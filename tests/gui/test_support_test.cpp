// The GUI tests' own safety net.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <wx/msgdlg.h>

#include "gui_test_support.h"

namespace {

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

}  // namespace
