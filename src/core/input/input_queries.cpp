/*
 * Answers from two sources that can disagree: the state of keys and buttons, and the messages
 * still waiting in the queue. Peeking leaves a message for whoever reads the queue next, while a
 * reported Break or Esc also takes messages out, so a second call can answer differently.
 */
#include "core/input/input_queries.h"

#include "platform/windows/cursor.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/placement.h"

namespace loom {

bool utilUserBreak() {
    if (!isBreakPressed()) return false;
    for (const MessageRange range : {kKeyMessages, kMouseMessages, kNcMouseMessages})
        discardMessages({.range = range});
    return true;
}

bool utilEscPressed(Window window) {
    const MessageFilter keyDowns{window, Msg::KeyDown};
    const std::optional<Message> first = peekMessage(keyDowns);
    // Peeking first keeps another key in the queue; an Esc behind that key is not found here.
    return first && first->id == Msg::KeyDown && first->key() == VirtualKey::Escape && takeMessage(keyDowns);
}

bool utilEscWaiting() {
    const MessageFilter escapes{.window = {}, .range = Msg::KeyDown, .matches = [](const Message& message) {
                                    return message.key() == VirtualKey::Escape;
                                }};
    return takeMessage(escapes).has_value();
}

bool utilMouseButtonHeld() {
    // A press or release that still waits has yet to be handled, so the state alone does not
    // count. The window's frame sends its own range of messages.
    return isKeyDownNow(VirtualKey::LeftButton) &&
           !peekMessage({.range = {Msg::LeftDown, Msg::LeftDoubleClick}}) &&
           !peekMessage({.range = {Msg::NcLeftDown, Msg::NcLeftDoubleClick}});
}

bool utilMessagePending() { return peekMessage().has_value(); }

Point utilCursorPos(Window window) { return screenToClient(window, cursorPosition()); }

MouseEventRecord utilMouseEventRecord(const Message& message) {
    const MouseKeys keys = message.mouseKeys();
    // On its release the button is no longer among the held ones, so the message itself has to
    // tell.
    const bool aboutRightButton = message.id >= Msg::RightDown && message.id <= Msg::RightDoubleClick;
    return {.window = message.window,
            .point = message.point,
            .doubleClick = message.id == Msg::LeftDoubleClick || message.id == Msg::RightDoubleClick,
            .shift = keys.has(MouseKey::Shift),
            .ctrl = keys.has(MouseKey::Control),
            .alt = isKeyDown(VirtualKey::Alt),
            .rightButton = aboutRightButton || keys.has(MouseKey::Right),
            .anyButton = keys.hasAny(kMouseButtons)};
}

}  // namespace loom
