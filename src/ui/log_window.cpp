#include "log_window.h"

#include <wx/button.h>
#include <wx/panel.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>

#include <string>
#include <string_view>

#include "accessible_names.h"
#include "config_repair.h"
#include "screen_room.h"
#include "timer_settings.h"
#include "ui_text.h"
#include "window_keys.h"
#include "wx_text.h"

namespace {

// A copy read for listing only: an unusable max or current gets its default here too, so the
// window opens on any file; nothing is written back.
IniFile load_for_listing() {
    IniFile ini;
    ini.load(kConfigPath);
    repair_settings(ini);
    return ini;
}

}  // namespace

int log_window_height(const IniFile& ini) {
    const long slots = read_number(ini, setting::kLogSize);
    return slots < 20 ? static_cast<int>(20 * slots) : 400;
}

LogWindow::LogWindow(std::function<void()> show_statistics) {
    const IniFile log = load_for_listing();
    const int text_height = log_window_height(log);
    Create(nullptr, wxID_ANY, tr("タイムログ"), wxPoint(100, 100), wxSize(350, text_height),
           wxDEFAULT_FRAME_STYLE);
    auto* panel = new wxPanel(this);
    // The header in the user's language; the entries are the file's, as stored.
    std::string listing = log.list_log();
    listing.replace(0, std::string_view(kLogHeader).size(), tr(kLogHeader).utf8_string());
    auto* text = new wxTextCtrl(panel, wxID_ANY, from_utf8(listing), wxDefaultPosition,
                                wxDefaultSize, wxTE_MULTILINE, wxDefaultValidator, kTextName);
    name_for_readers(text, GetTitle());
    auto* statistics = new wxButton(panel, wxID_ANY, tr("統計を表示"), wxDefaultPosition,
                                    wxDefaultSize, 0, wxDefaultValidator, kStatisticsName);
    if (show_statistics) {
        statistics->Bind(wxEVT_BUTTON,
                         [show = std::move(show_statistics)](wxCommandEvent&) { show(); });
    } else {
        statistics->Disable();
    }
    // The text fills the window and follows it when resized, so no line or scroll bar is cut off.
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    constexpr int kBorder = 4;
    sizer->Add(text, 1, wxEXPAND);
    sizer->Add(statistics, 0, wxALIGN_RIGHT | wxALL, kBorder);
    panel->SetSizer(sizer);
    close_on_escape(this, [this] { Close(); });
    // The button's row comes on top of the room the log always had.
    SetClientSize(
        wxSize(GetClientSize().x, text_height + statistics->GetBestSize().y + 2 * kBorder));
    keep_on_screen(*this);
}
