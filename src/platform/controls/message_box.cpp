/*
 * Builds a layout tree from the caller's spec, runs it as a modal dialog and gives back the number
 * of the button pressed. The responder, when one is set, is asked first, and its answer spares the
 * dialog. The number travels through a local of showMessageBox that the dialog procedure writes;
 * the code passed to endDialog carries no meaning here.
 */
#include "platform/controls/message_box.h"

#include "platform/controls/dialog.h"
#include "platform/controls/layout_metrics.h"
#include "platform/drawing/art.h"
#include "platform/text/code_page.h"
#include "platform/windows/focus.h"
#include "platform/windows/window.h"

namespace loom {
namespace {

constexpr int kTextItem = 100;
constexpr int kIconItem = 101;
/// A text wider than this many pixels is wrapped.
constexpr int kWidestLine = 400;

MessageBoxResponder& responder() {
    static MessageBoxResponder current;
    return current;
}

Bitmap iconBitmap(MessageIcon icon) {
    constexpr std::string_view kArt[] = {"alerts/information", "alerts/warning", "alerts/error",
                                         "alerts/question"};
    // The table follows the order of MessageIcon without None: Warning is 2, less 1 for
    // Information gives index 1. None would index before the table, so callers test for it first.
    return artBitmap(kArt[raw(icon) - raw(MessageIcon::Information)]);
}

LayoutNode textNode(const MessageBoxSpec& spec) {
    LayoutNode text{LayoutKind::Control, ControlKind::Label, kTextItem,
                    convertLineEnds(spec.text, LineEnd::Lf), ControlStyle::Literal};
    if (sizeForText({.text = text.text, .style = text.style}).width > kWidestLine)
        text.style |= ControlStyle::Wrap;
    return text;
}

LayoutNode layoutFor(const MessageBoxSpec& spec) {
    LayoutNode message{.kind = LayoutKind::Row, .attributes = {{"gap", "14"}}};
    if (spec.icon != MessageIcon::None)
        message.children.push_back({LayoutKind::Control, ControlKind::Picture, kIconItem});
    message.children.push_back(textNode(spec));

    LayoutNode buttons{LayoutKind::Buttons};
    for (const MessageBoxButton& button : spec.buttons) {
        // The result doubles as the control's id, so a press brings it back as the command id and
        // needs no lookup.
        LayoutNode node{LayoutKind::Control, ControlKind::PushButton, button.result, button.caption};
        node.style.set(ControlStyle::Default, button.result == spec.defaultResult);
        buttons.children.push_back(std::move(node));
    }

    LayoutNode dialog{.kind = LayoutKind::Dialog,
                      .text = spec.caption,
                      .attributes = {{"gap", "16"}, {"margin", "14"}, {"size", "260x0"}},
                      .children = {message, buttons}};
    if (!spec.escapeResult) dialog.attributes["noclose"];
    return dialog;
}

}  // namespace

int showMessageBox(const MessageBoxSpec& spec) {
    // A copy is called, so a responder may replace itself through setMessageBoxResponder while it
    // runs.
    if (const MessageBoxResponder answer = responder()) {
        if (const std::optional<int> result = answer(spec)) return *result;
    }

    // Holds unless a button is pressed: with an escape result of 2 and a default of 1 it starts as
    // 2, without an escape result as 1.
    int result = spec.escapeResult.value_or(spec.defaultResult);
    const ChainedProc ownProc = [&](const Message& message, const WindowProc& next) -> Answer {
        const Window dialog = message.window;
        if (message.id == Msg::InitDialog) {
            if (spec.icon != MessageIcon::None)
                setControlPicture(childWindowById(dialog, kIconItem), iconBitmap(spec.icon));
            setFocusWindow(defaultDialogButton(dialog));
        }
        if (message.id != Msg::Command) return next(message);
        if (message.control()) result = message.commandId();
        // Esc and the close button come as kCancelItem without a control. They leave the result as
        // it started; without an escape result the dialog stays open.
        if (message.control() || (message.commandId() == kCancelItem && spec.escapeResult))
            endDialog(dialog, kOkItem);
        return 0;
    };
    // Messages pass from spec.proc to ownProc to next, and one that does not call on ends the
    // chain. The lambdas refer to locals, so they are good only until this function returns.
    const ChainedProc proc = [&](const Message& message, const WindowProc& next) {
        const WindowProc own = [&](const Message& passed) { return ownProc(passed, next); };
        return spec.proc ? spec.proc(message, own) : own(message);
    };
    const bool overActive = !spec.owner || isModalDialog(activeWindow());
    runDialog(layoutFor(spec), overActive ? activeWindow() : spec.owner, proc);
    return result;
}

MessageBoxResponder setMessageBoxResponder(MessageBoxResponder next) {
    return std::exchange(responder(), std::move(next));
}

}  // namespace loom
