#include "timer_hot_keys.h"

#include <wx/msgdlg.h>
#include <wx/window.h>

#include <cstdio>

#include "hot_key_names.h"
#include "timer_session.h"
#include "timer_settings.h"
#include "ui_text.h"
#include "wx_text.h"

TimerHotKeys::TimerHotKeys(TimerSession& session, wxWindow* window, IniFile& settings)
    : session_(session), window_(window), settings_(settings) {}

void TimerHotKeys::bind(const IniFile& settings) {
    if (!keys_) {
        keys_ = std::make_unique<DesktopHotKeys>(
            [this](HotKeyAction action) { on_action(action); },
            [this](const HotKeyHolding& holding) { on_holding(holding); }, interface_texts());
    }
    keys_->bind(settings);
}

void TimerHotKeys::on_action(HotKeyAction action) {
    if (action.toggles()) {
        session_.toggle();
    } else {
        session_.start(*action.preset, StartedBy::HotKey);
    }
}

wxString TimerHotKeys::note() const {
    const HotKeyHolding& holding = keys_->holding();
    if (holding.holder == HotKeyHolding::Holder::Desktop) {
        // Where the desktop holds the keys, the boxes are only a wish: say where they live.
        // Broken by hand, since wrapping needs spaces, which Japanese text does not have.
        return tr(
            "このデスクトップでは、ショートカットキーはデスクトップの設定で\n"
            "決まります。上で選んだキーは候補として伝えられます。");
    }
    if (holding.refused.empty()) return wxString();
    if (!holding.grabs_possible) {
        return tr(
            "このデスクトップにはショートカットキーを登録する仕組みがありません。\n"
            "デスクトップの設定で wbtimer --start 1 などをキーに割り当てられます。");
    }
    return wxString::Format(
        tr("ショートカットキー %s は登録できませんでした\n"
           "（ほかのプログラムが使っている可能性があります）。"),
        from_utf8(hot_keys_text(holding.modifiers, holding.refused, interface_texts())));
}

void TimerHotKeys::on_holding(const HotKeyHolding& holding) {
    if (!holding.portal_problem.empty() && holding.holder != HotKeyHolding::Holder::Desktop) {
        const char* instead = holding.holder == HotKeyHolding::Holder::Grabs ? "using X11 grabs"
                              : holding.grabs_possible ? "X11 grabs were refused too"
                                                       : "a Wayland display grants no grabs";
        std::fprintf(stderr, "wbtimer: the shortcuts portal did not bind the keys (%s); %s\n",
                     holding.portal_problem.c_str(), instead);
    }
    if (holding.refused.empty()) return;
    // Told once for each set of keys that cannot be had: saving the same again says nothing new.
    // Where no grab can be had, which keys they were says nothing: told once whatever they are.
    const std::string keys =
        holding.grabs_possible
            ? hot_keys_text(holding.modifiers, holding.refused, interface_texts())
            : "*";
    if (keys == told_refused_keys_) return;
    told_refused_keys_ = keys;
    // Nothing changes that at the next start: said once in this folder, then by the settings.
    if (!holding.grabs_possible && told_no_shortcuts_before()) return;
    // Where no grab can be had, other modifiers would not help: the desktop's own shortcuts can
    // run the command line.
    const wxString text =
        holding.grabs_possible
            ? wxString::Format(
                  tr("ショートカットキー %s を登録できませんでした。ほかのプログラムが同じキーを"
                     "使っている可能性があります。設定画面で別の組み合わせを選べます。"),
                  from_utf8(keys))
            // No-break spaces inside each command: a line never parts "--start" from its "2".
            : tr("このデスクトップにはショートカットキーを登録する仕組み（GlobalShortcuts "
                 "ポータル）がないため、ショートカットキーは使えません。デスクトップの設定で、"
                 "wbtimer --start 1、--start 2、--start 3、--toggle "
                 "をキーに割り当ててください。");
    window_->CallAfter(
        [this, text] { wxMessageBox(text, tr("なぎタイマー"), wxOK | wxICON_WARNING, window_); });
}

bool TimerHotKeys::told_no_shortcuts_before() {
    if (read_flag(settings_, setting::kToldNoShortcuts)) return true;
    const Setting& told = setting::kToldNoShortcuts;
    if (!settings_.has_section(told.section)) settings_.add_section(told.section);
    // A file that cannot be written says it again at the next start: better twice than never.
    if (settings_.set(told.section, told.key, "True")) settings_.write(settings_.path());
    return false;
}
