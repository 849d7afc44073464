/*
 * Queues key events and hands them on one at a time when the kernel allows events. Every event
 * enters through enqueue, which joins the two bytes of a double-byte character, and leaves through
 * exTakeKey. A key-down passes from the default button and the focus object to menus, hot keys,
 * Quit, Tab and the waiting icon; if nobody takes it, it returns to the front and blocks those
 * behind it. Key-ups and characters go to the focus object and are spent either way.
 */
#include "engine/input/key_input.h"

#include <deque>

#include "core/text/char_width.h"
#include "engine/controls/runtime_buttons.h"
#include "engine/input/hot_keys.h"
#include "engine/kernel/kernel.h"
#include "engine/objects/movie_object.h"
#include "engine/presentation/object_focus.h"
#include "engine/responses/pull_down_menus.h"
#include "engine/run/idle_loop.h"
#include "engine/tracking/live_expressions.h"
#include "platform/system/clock.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

using Kind = KeyEvent::Kind;

constexpr KeyCode kLastByte = 0xFF;

struct KeyQueue {
    std::deque<KeyEvent> events;
    bool frontMustWait = false;  ///< Nobody took the first event when it was last offered.
    // The code of the latest key-down queued, whose modifiers a made-up key inherits.
    KeyCode lastDown = 0;
    // The first byte of a two-byte character, held outside the queue until the second comes.
    std::optional<KeyEvent> leadByte;
    KeyCode lastKey = 0;
    uint32_t lastTime = 0;
} queue;

/// Without Caps Lock, and without Shift where the character itself shows that.
KeyCode asPieceKey(KeyCode code) {
    // Shift+A becomes plain A, since the capital tells it already, while a key that is not
    // printable keeps its Shift.
    return code & (kKeyMask | kKeyCtrl | kKeyAlt | (keyIsPrintable(code & kKeyMask) ? 0 : kKeyShift));
}

bool isQuitKey(KeyCode key) { return keyCodesEqualNoCase(key, kQuitKey); }

void append(const KeyEvent& event) {
    // When the queue is full the new event is dropped and the older ones stay.
    if (queue.events.size() < kKeyQueueSize) queue.events.push_back(event);
}

/// An input method sends only the two bytes, so the key that stands for their character is made up.
void appendTwoByteCharacter(const KeyEvent& lead, const KeyEvent& trail) {
    // The lead byte goes into the low half: 0x82 followed by 0xA0 gives 0xA082.
    const KeyCode character = lead.code | trail.code << 8;
    KeyCode key = (queue.lastDown & ~kKeyMask) | character;
    if (keyIsPrintable(strNarrowChar(strFromCharCode(character), kWidthAll))) key &= ~kKeyShift;
    if (!isKeyDown(VirtualKey::Alt)) key &= ~kKeyAlt;
    // If the latest key-down already has this code, no second pair of Down and Up is put around
    // the bytes.
    const bool madeUp = key != queue.lastDown;
    if (madeUp) append({Kind::Down, key});
    append(lead);
    append(trail);
    if (madeUp) append({Kind::Up, character});
}

void enqueue(const KeyEvent& event) {
    queue.lastTime = tickCount();
    if (event.kind == Kind::Down) queue.lastDown = event.code;
    // Tested before isLeadByte, because the second byte of a character can itself lie in the range
    // of lead bytes.
    if (event.kind == Kind::Character && queue.leadByte) {
        appendTwoByteCharacter(*std::exchange(queue.leadByte, std::nullopt), event);
    } else if (event.kind == Kind::Character && isLeadByte(char(event.code))) {
        queue.leadByte = event;
    } else {
        append(event);
    }
    exWakeNow();
}

bool offerToFocus(ObjectKey kind, KeyCode code) {
    DisplayObject* object = exFindObject(exFocusObject());
    if (!object) return false;
    // Holds the object until its handler returns, even if the handler erases it from the
    // presentation.
    const DisplayObjectPtr alive = object->shared_from_this();
    return object->keyInput(kind, code);
}

/// Answers whether there is an object that takes the focus.
bool moveFocus(bool backwards) {
    std::vector<IconObjectRef> objects;
    const auto collect = [&](DisplayObject&, EngineTrailer& trailer) { objects.push_back(trailer.ref()); };
    backwards ? exForEachObjectUp(collect) : exForEachObject(collect);
    const auto focused = std::ranges::find(objects, exFocusObject());
    // Puts the object after the focused one first and the focused one last: with B focused, A B C
    // becomes C A B. If none is focused, the search begins at the first.
    if (focused != objects.end()) std::rotate(objects.begin(), focused + 1, objects.end());
    return std::ranges::any_of(
        objects, [](IconObjectRef ref) { return exSetFocusObject(ref.icon, ObjectNumber(ref.object)); });
}

// The order gives precedence: a menu shortcut or hot key on the Quit key or on Tab wins over
// quitting or moving the focus.
bool takeAsCommand(KeyCode key) {
    if (exMenuShortcut(key) || exHotKeyPress(key)) return true;
    if (isQuitKey(key)) {
        exMenuChooseQuit();
        return true;
    }
    return (key & kKeyMask) == raw(VirtualKey::Tab) && moveFocus((key & kKeyShift) != 0);
}

bool takeKeyDown(KeyCode key) {
    if (key == raw(VirtualKey::Enter) && exButtonPressDefault()) return true;
    // Compared after the focus object has had the key, to notice that the key moved the flow to
    // another icon.
    const IconId before = exCurrentIcon();
    const bool usedByFocus = offerToFocus(ObjectKey::Down, key);
    // A key that has ended an entry with a match must not match a second response.
    if (keyIsModifierKey(key) || exCurrentIcon() != before) return true;
    // A navigation or editing key that nothing takes is spent all the same: it must not wait in the queue
    // and answer a later question.
    return takeAsCommand(key) || exSendKey(int32_t(key)) || usedByFocus || exEndPauseBeforeExit(true) ||
           exTakeClickRepeat() || exSendHeldValue(int32_t(key)) || exIsEnded() || keyIsNavigation(key);
}

bool handOnKeyDown(const KeyEvent& event) {
    const KeyCode previous = queue.lastKey;
    // Set before the key is handed on, so that whatever it sets off already reads the new key. A
    // refused key is offered again later, so the previous one is put back.
    if (!keyIsModifierKey(event.code)) queue.lastKey = event.code;
    if (!takeKeyDown(event.code)) {
        queue.lastKey = previous;
        return false;
    }
    // A key held down raises these events for its first press and not for its repeats.
    if (!event.repeat) {
        exRaiseEvent(RuntimeEvent::KeyState, int32_t(event.code & kKeyMask));
        exRaiseEvent(RuntimeEvent::KeyPress, int32_t(event.code & kKeyMask));
    }
    return true;
}

void handOnKeyUp(KeyCode key) {
    offerToFocus(ObjectKey::Up, key);
    if (keyIsSpecialVirtual(VirtualKey(key & kLastByte))) exRaiseEvent(RuntimeEvent::KeyState, int32_t(key));
}

}  // namespace

bool exKeyAccept(const KeyEvent& event) {
    return event.kind != Kind::Down || (asPieceKey(event.code) & kKeyMask) != 0;
}

bool exKeyEvent(KeyEvent event) {
    if (!exKeyAccept(event)) return false;
    if (event.kind == Kind::Down) event.code = asPieceKey(event.code);
    enqueue(event);
    return true;
}

bool exAcceptComposedText(std::string_view text) {
    // A driver movie with the focus may take the text whole.
    auto* movie = dynamic_cast<MovieObject*>(exFindObject(exFocusObject()));
    if (movie && movie->takeComposedText(text)) return true;
    if (isDoubleByteMode()) return false;
    // The cast keeps a letter above 127 from becoming a negative number, which would set the
    // modifier bits as well.
    for (const char letter : text) exPressKey(uint8_t(letter));
    return true;
}

bool exPieceWantsKey(const KeyEvent& event) {
    // Reduced in the same way as in exKeyEvent, so that this answer agrees with what the queue
    // will later offer.
    const KeyCode key = asPieceKey(event.code);
    return event.kind == Kind::Down && (exHotKeyIs(key) || isQuitKey(key));
}

void exPressKey(KeyCode key) {
    enqueue({Kind::Down, key});
    if (key != 0 && key < kKeyVirtual && key != kKeyHelp) {
        // A two-byte character goes out as two events, which enqueue joins again.
        for (const char byte : strFromCharCode(key)) enqueue({Kind::Character, uint8_t(byte)});
    }
    enqueue({Kind::Up, key});
}

void exKeyQueueClear() {
    // The last key and its time outlive this; exKeyInputReset clears them too.
    queue.events.clear();
    queue.leadByte.reset();
    queue.frontMustWait = false;
}

void exKeyInputReset() { queue = {}; }

// A refused first event does not count as work, or the caller would be told to offer it again
// without end. A direct call of exTakeKey still offers it.
bool exKeysAreQueued() { return !queue.events.empty() && !queue.frontMustWait && exStateAllowsEvents(); }

bool exTakeKey() {
    if (queue.events.empty() || !exStateAllowsEvents()) return false;
    const KeyEvent event = queue.events.front();
    // Removed before it is handled, so that exDropQueuedCharacter, called from a handler, finds
    // the character that follows this key-down at the front.
    queue.events.pop_front();
    queue.frontMustWait = false;
    switch (event.kind) {
    case Kind::Up: handOnKeyUp(event.code & kKeyMask); break;
    case Kind::Character: offerToFocus(ObjectKey::Character, event.code); break;
    case Kind::Down:
        if (handOnKeyDown(event)) break;
        queue.events.push_front(event);
        queue.frontMustWait = true;
        return false;
    }
    return true;
}

void exDropQueuedCharacter() {
    if (!queue.events.empty() && queue.events.front().kind == Kind::Character) queue.events.pop_front();
}

KeyCode exLastKey() { return queue.lastKey; }

uint32_t exLastKeyTime() { return queue.lastTime; }

}  // namespace loom
