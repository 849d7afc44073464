/*
 * Shows an alert as a modal message box and returns the answer that closed it. `runAlertDialog`
 * turns the alert into a specification whose window procedure, once the dialog is initialised,
 * moves the buttons and tells the host. An answer's raw number serves as button id, default,
 * escape result and return value alike, which is how these steps agree on a button. Alerts can
 * nest, and only the outermost hides and restores the palettes.
 */
#include <algorithm>
#include <iostream>

#include "core/alerts/alert_presenter.h"
#include "core/alerts/beep.h"
#include "core/alerts/host.h"
#include "platform/base/scope.h"
#include "platform/controls/message_box.h"
#include "platform/system/machine.h"
#include "platform/text/code_page.h"
#include "platform/windows/application.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"

namespace loom {
namespace {

bool alertIsUp = false;

MessageIcon iconOf(AlertKind kind) {
    switch (kind) {
    case AlertKind::Information: return MessageIcon::Information;
    case AlertKind::Exclamation: return MessageIcon::Warning;
    case AlertKind::Error: return MessageIcon::Error;
    case AlertKind::Question: return MessageIcon::Question;
    }
    return MessageIcon::None;
}

/// The three places of the buttons, as fractions of the box's width: their centres lie 57 parts of 214
/// apart, around the middle.
constexpr int kSlotPitch = 57;
constexpr int kSlotSpan = 214;

/// Where each of the buttons stands: one in the middle, two on the thirds (or either side of the middle
/// when they would come too close), three in their slots. When a caption leaves a button too narrow for
/// that, they stand in one row in the middle instead.
std::vector<int> buttonLefts(int width, const std::vector<Rect>& buttons, int gap) {
    const auto centredAt = [&](int centre, const Rect& button) { return centre - button.width() / 2; };
    std::vector<int> lefts;
    if (buttons.size() == 1) {
        lefts = {(width - buttons[0].width()) / 2};
    } else if (buttons.size() == 2) {
        const int third = width / 3, first = buttons[0].width(), second = buttons[1].width();
        // With a width of 300 and a gap of 10, two buttons of 80 fit the thirds, as 10 + 40 + 100
        // is below 200 - 40, and start at 60 and 160. Two of 100 do not (160 against 150), so they
        // start at 45 and 155, one gap apart.
        lefts = gap + first / 2 + third < 2 * third - second / 2
                    ? std::vector{third - first / 2, 2 * third - first / 2}
                    : std::vector{(width - gap) / 2 - first, (width + gap) / 2};
    } else {
        // A width of 428 gives a pitch of 114, so the three centres lie at 100, 214 and 328.
        const int pitch = width * kSlotPitch / kSlotSpan;
        for (int slot = 0; slot < int(buttons.size()); ++slot)
            lefts.push_back(centredAt(width / 2 + (slot - 1) * pitch, buttons[slot]));
    }
    // The outer margins are tested here and the space between neighbours below; one failure sends
    // all the buttons to the row. `front` and `back` need at least one button.
    bool apart = lefts.front() >= gap && lefts.back() + buttons.back().width() <= width - gap;
    for (size_t slot = 1; slot < buttons.size(); ++slot)
        apart = apart && lefts[slot] >= lefts[slot - 1] + buttons[slot - 1].width() + gap;
    if (apart) return lefts;

    int row = gap * int(buttons.size() - 1);
    for (const Rect& button : buttons) row += button.width();
    lefts.clear();
    // A row wider than the box starts at 0 and runs over the right edge, so that the first button
    // keeps its left side in view.
    for (int x = std::max(0, (width - row) / 2); const Rect& button : buttons) {
        lefts.push_back(x);
        x += button.width() + gap;
    }
    return lefts;
}

void placeButtons(Window dialog, const AlertBox& box) {
    std::vector<Window> windows;
    std::vector<Rect> buttons;
    for (const AlertButton& button : box.buttons) {
        windows.push_back(childWindowById(dialog, raw(button.answer)));
        buttons.push_back(windowRectInParent(windows.back()));
    }
    // The gap comes from the layout that the message box made itself, so it has to be measured
    // before a button moves.
    const int gap = buttons.size() > 1 ? std::max(buttons[1].left - buttons[0].right, 0) : 0;
    const std::vector<int> lefts = buttonLefts(clientRect(dialog).width(), buttons, gap);
    for (size_t slot = 0; slot < windows.size(); ++slot)
        moveWindow(windows[slot], {lefts[slot], buttons[slot].top});
}

Answer alertDlgProc(const AlertBox& box, const Message& message, const WindowProc& next) {
    // The box's own handling of the message runs first, and the host hears of the dialog only when
    // the buttons stand in their final places.
    const Answer answer = next(message);
    if (message.id != Msg::InitDialog) return answer;
    placeButtons(message.window, box);
    if (alertHost()) alertHost()->alertBoxOpened(message.window);
    return answer;
}

MessageBoxSpec messageBoxFor(const AlertBox& box) {
    // The procedure holds `box` by reference, so the alert must outlive the dialog.
    MessageBoxSpec spec{.owner = alertHost() ? alertHost()->alertOwner() : Window(),
                        .caption = box.title,
                        .text = box.text,
                        .icon = iconOf(box.kind),
                        .defaultResult = raw(box.defaultAnswer()),
                        .proc = [&box](const Message& message, const WindowProc& next) {
                            return alertDlgProc(box, message, next);
                        }};
    for (const AlertButton& button : box.buttons)
        spec.buttons.push_back({button.caption, raw(button.answer)});
    if (box.hasButton(AlertAnswer::Second)) spec.escapeResult = raw(AlertAnswer::Second);
    return spec;
}

/// Ctrl and Alt, held while the report of an internal error is closed, stop the program where it failed.
bool debuggerWanted(const AlertBox& box) {
    // Read after the box has closed, so the keys must still be down at that moment.
    return box.alert == Alert() && isKeyDownNow(VirtualKey::Control) && isKeyDownNow(VirtualKey::Alt);
}

}  // namespace

AlertAnswer runAlertDialog(const AlertBox& box) {
    if (!isPlatformStarted()) {
        std::cerr << toHostText(box.title + ": " + box.text) << '\n';
        return box.defaultAnswer();
    }

    utilBeep();
    // Read before the flag is set, or no alert would count as outermost. `restorePalettes`,
    // declared after `up`, runs before the flag goes back.
    const bool outermost = !alertIsUp;
    const ScopedValue up(alertIsUp, true);
    if (outermost && alertHost()) alertHost()->hidePalettesForAlert();
    const ScopeExit restorePalettes([outermost] {
        if (outermost && alertHost()) alertHost()->restorePalettesAfterAlert();
    });

    const AlertAnswer answer = AlertAnswer(showMessageBox(messageBoxFor(box)));
    if (debuggerWanted(box)) breakIntoDebugger();
    return answer;
}

}  // namespace loom
