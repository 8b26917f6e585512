// The painted label against the GTK label it stands in for: for the same text and font, the same
// size and the same pixels on screen, whether it drew a new text at once or in a repaint.
#include "painted_label.h"

#include <gdk/gdk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/frame.h>
#include <wx/panel.h>
#include <wx/stattext.h>

#include <iterator>
#include <string>
#include <vector>

#include "gui_test_support.h"

namespace {

using namespace std::chrono_literals;

using Pixels = std::vector<unsigned char>;

// What the X server shows in a rectangle of the screen, row by row.
Pixels on_screen(const wxRect& r) {
    GdkPixbuf* pixbuf =
        gdk_pixbuf_get_from_window(gdk_get_default_root_window(), r.x, r.y, r.width, r.height);
    if (pixbuf == nullptr) return {};
    Pixels pixels;
    const int row = gdk_pixbuf_get_width(pixbuf) * gdk_pixbuf_get_n_channels(pixbuf);
    for (int y = 0; y < gdk_pixbuf_get_height(pixbuf); ++y) {
        const unsigned char* start =
            gdk_pixbuf_get_pixels(pixbuf) + y * gdk_pixbuf_get_rowstride(pixbuf);
        pixels.insert(pixels.end(), start, start + row);
    }
    g_object_unref(pixbuf);
    return pixels;
}

// The texts in turn: the same width (drawn at once, unmeasured where the font's digits are of
// one width), narrow digits, wider, narrower, the same width again.
const char* const kTexts[] = {"00:00", "24:59", "11:11", "120:00", "9:05", "9:06"};

TEST(PaintedLabel, LooksLikeAGtkLabelThroughEveryChange) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "labels", wxDefaultPosition, wxSize(600, 400));
    frame->SetBackgroundColour(*wxWHITE);
    auto* panel = new wxPanel(frame);
    const wxFont font(30, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    // One GTK label for each text, never changed after it is shown, so that nothing else in the
    // window repaints the painted label while it changes.
    std::vector<wxStaticText*> gtk_labels;
    for (size_t i = 0; i < std::size(kTexts); ++i) {
        auto* label = new wxStaticText(panel, wxID_ANY, "",
                                       wxPoint(10, 10 + 60 * static_cast<int>(gtk_labels.size())));
        label->SetFont(font);
        gtk_labels.push_back(label);
    }
    auto* painted = new PaintedLabel(panel, "00:00", font, "painted");
    painted->SetBackgroundColour(*wxWHITE);
    painted->Move(300, 10);
    frame->Show();
    ASSERT_TRUE(wait_until([frame] { return frame->IsShownOnScreen(); }));
    // Set once shown, so that GTK measures them in their font.
    for (size_t i = 0; i < gtk_labels.size(); ++i) gtk_labels[i]->SetLabel(kTexts[i]);

    for (size_t i = 0; i < gtk_labels.size(); ++i) {
        const char* text = kTexts[i];
        SCOPED_TRACE(text);
        painted->SetLabel(text);
        EXPECT_EQ(painted->GetLabel(), text);
        EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(painted->GetHandle())), text);
        // The GTK label may be a pixel wider than its text, blank; the text must match.
        const auto same = [&] {
            wxRect gtk_text = painted->GetScreenRect();
            gtk_text.SetPosition(gtk_labels[i]->GetScreenPosition());
            const Pixels shown = on_screen(painted->GetScreenRect());
            return !shown.empty() && shown == on_screen(gtk_text) &&
                   gtk_labels[i]->GetSize().x - painted->GetSize().x <= 1 &&
                   gtk_labels[i]->GetSize().y == painted->GetSize().y;
        };
        EXPECT_TRUE(wait_until(same, 3s));
        // And painted again from scratch, as when the window is uncovered.
        painted->Refresh();
        painted->Update();
        EXPECT_TRUE(wait_until(same, 3s));
    }
    close_all_windows();
}

// A screen reader hears of the time's changes at most once every few seconds while it counts, and
// of the last once it rests; whoever reads the name reads the time shown, at once.
TEST(PaintedLabel, TellsItsNameChangesNoFasterThanTheyCanBeHeard) {
    auto* frame = new wxFrame(nullptr, wxID_ANY, "labels", wxDefaultPosition, wxSize(300, 200));
    auto* panel = new wxPanel(frame);
    const wxFont font(30, wxFONTFAMILY_DEFAULT, wxFONTSTYLE_NORMAL, wxFONTWEIGHT_NORMAL);
    auto* painted = new PaintedLabel(panel, "25:00", font, "painted");
    frame->Show();
    ASSERT_TRUE(wait_until([frame] { return frame->IsShownOnScreen(); }));
    AtkObject* accessible = gtk_widget_get_accessible(painted->GetHandle());
    std::vector<std::string> heard;
    const auto hear = +[](GObject* object, GParamSpec*, gpointer into) {
        static_cast<std::vector<std::string>*>(into)->push_back(
            atk_object_get_name(ATK_OBJECT(object)));
    };
    g_signal_connect(accessible, "notify::accessible-name", G_CALLBACK(hear), &heard);

    for (const char* text : {"24:59", "24:58", "24:57", "24:56", "24:55"}) {
        painted->SetLabel(text);
        EXPECT_STREQ(atk_object_get_name(accessible), text);
    }
    // A second tells one change at most, however fast they come.
    EXPECT_LE(heard.size(), 1u);
    // At rest, the last is told.
    painted->SetLabel("24:55");
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), "24:55");
    EXPECT_LE(heard.size(), 2u);
    painted->SetLabel("24:55");
    EXPECT_LE(heard.size(), 2u) << "a change told twice";
    g_signal_handlers_disconnect_by_data(accessible, &heard);
    close_all_windows();
}

}  // namespace
