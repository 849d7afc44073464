#include <iostream>

#include "core/alerts/alert_presenter.h"
#include "core/alerts/host.h"
#include "platform/base/scope.h"
#include "platform/controls/dialog.h"
#include "platform/controls/message_box.h"
#include "platform/text/code_page.h"
#include "platform/windows/application.h"
#include "platform/windows/focus.h"
#include "platform/windows/screen.h"

namespace loom {
namespace {

bool alertShowing = false;

MessageIcon iconOf(AlertKind kind) {
    switch (kind) {
    case AlertKind::Information: return MessageIcon::Information;
    case AlertKind::Exclamation: return MessageIcon::Warning;
    case AlertKind::Error: return MessageIcon::Error;
    case AlertKind::Question: return MessageIcon::Question;
    }
    return MessageIcon::None;
}

MessageBoxSpec messageBoxFor(const AlertBox& box) {
    MessageBoxSpec spec{.caption = box.title,
                        .text = box.text,
                        .icon = iconOf(box.kind),
                        .defaultResult = raw(box.defaultAnswer())};
    for (const AlertButton& button : box.buttons)
        spec.buttons.push_back({button.caption, raw(button.answer)});
    if (box.hasButton(AlertAnswer::Second)) spec.escapeResult = raw(AlertAnswer::Second);
    if (box.buttons.size() == 1) spec.escapeResult = spec.defaultResult;
    spec.proc = [](const Message& message, const WindowProc& next) {
        if (message.id == Msg::InitDialog && alertHost()) alertHost()->alertBoxOpened(message.window);
        return next(message);
    };
    return spec;
}

}  // namespace

AlertAnswer runAlertDialog(const AlertBox& box) {
    if (!isPlatformStarted()) {
        std::cerr << toHostText(box.title + ": " + box.text) << '\n';
        return box.defaultAnswer();
    }

    MessageBoxSpec spec = messageBoxFor(box);
    // Over a modal dialog, which is the active window, the box must belong to that.
    if (alertHost() && !isModalDialog(activeWindow())) spec.owner = alertHost()->alertOwner();

    const bool outermost = !alertShowing;
    const ScopedValue showing(alertShowing, true);
    if (outermost && alertHost()) alertHost()->hidePalettesForAlert();
    const ScopeExit restore([outermost] {
        if (outermost && alertHost()) alertHost()->restorePalettesAfterAlert();
    });
    systemBeep();
    return AlertAnswer(showMessageBox(spec));
}

}  // namespace loom
