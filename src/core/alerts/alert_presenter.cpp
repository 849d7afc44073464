/*
 * Passes a finished alert to the presenter that is set, or to `runAlertDialog` when there is none,
 * and keeps that presenter and the host in one state for the whole program. The queries on a box
 * let a presenter answer by number or by caption.
 */
#include "core/alerts/alert_presenter.h"

#include <algorithm>

#include "core/alerts/host.h"
#include "core/text/strings.h"

namespace loom {
namespace {

struct AlertState {
    AlertPresenter presenter;
    AlertHost* host = nullptr;
} state;

}  // namespace

bool AlertBox::hasButton(AlertAnswer answer) const {
    return std::ranges::find(buttons, answer, &AlertButton::answer) != buttons.end();
}

AlertAnswer AlertBox::defaultAnswer() const {
    // Needs at least one button, as the minimum of an empty range is undefined.
    return std::ranges::min(buttons, {}, &AlertButton::answer).answer;
}

std::optional<AlertAnswer> AlertBox::answerOf(std::string_view caption) const {
    for (const AlertButton& button : buttons) {
        // Both sides lose their "&", so "yes" finds "&Yes"; the leftmost match wins.
        if (strEqualNoCase(strRemoveChar(button.caption, '&'), strRemoveChar(caption, '&')))
            return button.answer;
    }
    return std::nullopt;
}

AlertPresenter setAlertPresenter(AlertPresenter presenter) {
    return std::exchange(state.presenter, std::move(presenter));
}

AlertAnswer presentAlert(const AlertBox& box) {
    // A copy, since a presenter may set another while it runs.
    const AlertPresenter presenter = state.presenter ? state.presenter : runAlertDialog;
    return presenter(box);
}

void setAlertHost(AlertHost* host) { state.host = host; }
AlertHost* alertHost() { return state.host; }

}  // namespace loom
