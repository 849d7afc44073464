/*
 * Holds raw mouse and keyboard input until a message is asked for, and only then decides which
 * window gets it. Focus, capture and windows may change while input waits, so each search routes
 * it afresh. Routing can run handlers that take input themselves, so the search goes by serial
 * number and removes an input only if it is still there.
 */
#include "platform/qt/input_queue.h"

#include <deque>

#include "platform/system/clock.h"
#include "platform/windows/focus.h"

namespace loom {
namespace {

using Kind = RawInput::Kind;

struct InputQueue {
    std::deque<RawInput> waiting;  ///< by rising serial number
    uint64_t queued = 0;
    Point pointer;
} queue;

// While `admits` is empty, all input passes.
struct {
    std::function<bool(const Message&)> admits;
    std::function<void(const Message&)> refused;
} gate;

bool inputRefused(const Message& message) { return gate.admits && !gate.admits(message); }

bool isFromKeyboard(const RawInput& input) { return input.kind == Kind::Key || input.kind == Kind::Text; }

// Both ends belong to a range, so sharing a single message counts.
bool overlap(MessageRange a, MessageRange b) { return a.first <= b.last && b.first <= a.last; }

/// Saves routing what cannot pass anyway.
bool mayMatch(const RawInput& input, MessageRange range) {
    if (isFromKeyboard(input)) return overlap(range, {Msg::KeyDown, Msg::ImeComposition});
    return overlap(range, {Msg::MouseMove, Msg::MouseWheel}) || overlap(range, kNcMouseMessages);
}

Message routeKeyboardInput(const RawInput& input) {
    const Window target = focusWindow() ? focusWindow() : activeWindow();
    if (!acceptsInput(target)) return {};
    if (input.kind == Kind::Text) return Message::withText(target, Msg::ImeComposition, input.text);
    // Alt with F and F10 alone become system keys, but Control with Alt and F stays an ordinary
    // key. The Alt key is tested by itself because its modifier may already be gone on release.
    const bool withAlt = input.modifiers.has(KeyModifier::Alt) || input.key == VirtualKey::Alt;
    const bool system =
        (withAlt || input.key == VirtualKey::F10) && !input.modifiers.has(KeyModifier::Control);
    const Msg id =
        system ? (input.down ? Msg::SysKeyDown : Msg::SysKeyUp) : (input.down ? Msg::KeyDown : Msg::KeyUp);
    return Message::ofKey(target, id, input.key, input.details);
}

/// By serial number, since routing sends messages whose handlers may take input themselves.
std::optional<RawInput> inputAfter(uint64_t serial) {
    const auto found = std::ranges::upper_bound(queue.waiting, serial, {}, &RawInput::serial);
    return found == queue.waiting.end() ? std::nullopt : std::optional(*found);
}

// False means a handler took the input during routing, and the caller must not deliver it again.
bool takeInput(const RawInput& input) {
    const auto found = std::ranges::find(queue.waiting, input.serial, &RawInput::serial);
    if (found == queue.waiting.end()) return false;
    queue.waiting.erase(found);
    noteInputTaken(input);
    return true;
}

}  // namespace

Point livePointer() { return queue.pointer; }
void setLivePointer(Point onScreen) { queue.pointer = onScreen; }

void queueInput(RawInput input) {
    // Must precede the reading of the modifiers, so that a key's own press counts in them.
    if (input.key != VirtualKey::None) setLiveKey(input.key, input.down);
    input.serial = ++queue.queued;
    input.time = tickCount();
    input.onScreen = queue.pointer;
    input.modifiers = liveModifiers();
    input.mouseKeys = liveMouseKeys();
    // Only neighbouring moves merge: of move, move, press, move the first is dropped, and the
    // press keeps its place between the others.
    if (input.kind == Kind::Move && !queue.waiting.empty() && queue.waiting.back().kind == Kind::Move) {
        queue.waiting.pop_back();
    }
    queue.waiting.push_back(std::move(input));
}

void setInputGate(std::function<bool(const Message&)> admits, std::function<void(const Message&)> refused) {
    gate.admits = std::move(admits);
    gate.refused = std::move(refused);
}

void markLastPressDouble() {
    if (!queue.waiting.empty() && queue.waiting.back().down) queue.waiting.back().doubleClick = true;
}

// With `take` false a matching message is only shown and its input stays queued. Input without a
// taker or refused by the gate is removed even then.
std::optional<Message> nextInputMessage(const MessageFilter& filter, bool take) {
    for (auto input = inputAfter(0); input; input = inputAfter(input->serial)) {
        if (!mayMatch(*input, filter.range)) continue;
        Message message = isFromKeyboard(*input) ? routeKeyboardInput(*input) : routeMouseInput(*input);
        if (!message.window) {
            // Behind other input it may yet find a taker.
            const bool first = !queue.waiting.empty() && queue.waiting.front().serial == input->serial;
            if (first && takeInput(*input) && !isFromKeyboard(*input)) refuseMouseInput(*input);
            continue;
        }
        message.time = input->time;
        message.screenPoint = input->onScreen;
        // Asked before the filter, so refused input goes whatever messages the caller wants.
        if (inputRefused(message)) {
            if (takeInput(*input) && gate.refused) gate.refused(message);
            continue;
        }
        if (!filter.range.contains(message.id) || !passesFilter(filter, message.window) ||
            (filter.matches && !filter.matches(message)))
            continue;
        if (!take) return message;
        // Mouse input may still be turned down while it is prepared; it is then used up and the
        // search goes on.
        if (takeInput(*input) && (isFromKeyboard(*input) || prepareMouseMessage(*input, message)))
            return message;
    }
    return std::nullopt;
}

void endInputQueue() {
    // Serial numbers start over as well; the gate stays in place.
    queue = {};
    releaseAllKeys();
    notePointerLeft();
}

}  // namespace loom
