#include <iostream>

#include "core/alerts/alert_presenter.h"
#include "core/alerts/beep.h"
#include "core/alerts/host.h"
#include "platform/base/scope.h"
#include "platform/controls/message_box.h"
#include "platform/system/machine.h"
#include "platform/text/code_page.h"
#include "platform/windows/application.h"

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

Answer alertDlgProc(const Message& message, const WindowProc& next) {
    const Answer answer = next(message);
    if (message.id == Msg::InitDialog && alertHost()) alertHost()->alertBoxOpened(message.window);
    return answer;
}

MessageBoxSpec messageBoxFor(const AlertBox& box) {
    MessageBoxSpec spec{.owner = alertHost() ? alertHost()->alertOwner() : Window(),
                        .caption = box.title,
                        .text = box.text,
                        .icon = iconOf(box.kind),
                        .defaultResult = raw(box.defaultAnswer()),
                        .proc = alertDlgProc};
    for (const AlertButton& button : box.buttons)
        spec.buttons.push_back({button.caption, raw(button.answer)});
    if (box.hasButton(AlertAnswer::Second)) spec.escapeResult = raw(AlertAnswer::Second);
    return spec;
}

/// Ctrl and Alt, held while the report of an internal error is closed, stop the program where it failed.
bool debuggerWanted(const AlertBox& box) {
    return box.alert == Alert() && isKeyDownNow(VirtualKey::Control) && isKeyDownNow(VirtualKey::Alt);
}

}  // namespace

AlertAnswer runAlertDialog(const AlertBox& box) {
    if (!isPlatformStarted()) {
        std::cerr << toHostText(box.title + ": " + box.text) << '\n';
        return box.defaultAnswer();
    }

    utilBeep();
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
