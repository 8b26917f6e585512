#include "screen_room.h"

#include <wx/display.h>
#include <wx/sizer.h>

#include <algorithm>

namespace {

wxRect work_area_of(const wxTopLevelWindow& window) {
    const int display = wxDisplay::GetFromWindow(&window);
    return wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
}

}  // namespace

void keep_on_screen(wxTopLevelWindow& window) {
    const wxRect area = work_area_of(window);
    const wxRect frame = window.GetScreenRect();
    const int x = std::max(area.x, std::min(frame.x, area.GetRight() + 1 - frame.width));
    const int y = std::max(area.y, std::min(frame.y, area.GetBottom() + 1 - frame.height));
    if (x != frame.x || y != frame.y) window.Move(x, y);
}

wxSize room_on_screen(const wxTopLevelWindow& window) {
    const wxRect area = work_area_of(window);
    // The frame the window manager adds, where it has been told.
    const wxSize frame = window.GetSize() - window.GetClientSize();
    return wxSize(std::max(1, area.width - frame.x), std::max(1, area.height - frame.y));
}

FittingPanel::FittingPanel(wxWindow* parent)
    : wxScrolledWindow(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize,
                       wxHSCROLL | wxVSCROLL | wxTAB_TRAVERSAL) {
    // A step of a line of text; the keys scroll to the control they reach by themselves.
    SetScrollRate(10, 10);
}

void fit_within_screen(wxTopLevelWindow& window, FittingPanel& content, bool also_the_least) {
    // A window the user left partly off the screen stays there; one that grows past its edge
    // comes back.
    const bool on_screen = work_area_of(window).Contains(window.GetScreenRect());
    const wxSize needed = content.GetSizer()->GetMinSize();
    const wxSize room = room_on_screen(window);
    const wxSize size(std::min(needed.x, room.x), std::min(needed.y, room.y));
    if (also_the_least) window.SetMinClientSize(size);
    window.SetClientSize(size);
    content.FitInside();
    content.Layout();
    if (on_screen) keep_on_screen(window);
}
