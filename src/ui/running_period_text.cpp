#include "running_period_text.h"

#include "ui_text.h"
#include "wx_text.h"

wxString running_period_text(Preset period, std::optional<Cycle::Place> place) {
    const std::string kind = tr(facts_of(period).kind).utf8_string();
    if (!place) return from_utf8(kind);
    return from_utf8(fill(tr("%s %s/%s").utf8_string(),
                          {kind, std::to_string(place->number), std::to_string(place->of)}));
}

wxString pause_reason_text(PauseReason reason) {
    switch (reason) {
        case PauseReason::Idle:
            return tr("席を離れているあいだ一時停止しています");
        case PauseReason::Lock:
            return tr("画面のロック中は一時停止しています");
        // The user's own, as a pause of the button is: it ends when the user chose.
        case PauseReason::ForAWhile:
        case PauseReason::User:
        case PauseReason::None:
            break;
    }
    return wxString();
}
