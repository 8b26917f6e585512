#include "window_keys.h"

#include <wx/event.h>
#include <wx/window.h>

void close_on_escape(wxWindow* window, std::function<void()> close) {
    // Before any control sees the key, so that Escape closes wherever the focus is.
    window->Bind(wxEVT_CHAR_HOOK, [close = std::move(close)](wxKeyEvent& event) {
        if (event.GetKeyCode() == WXK_ESCAPE && !event.HasAnyModifiers()) {
            close();
            return;
        }
        event.Skip();
    });
}
