#pragma once

// Keys wait in a queue until the kernel can take them. Each then goes to the object that has the focus, and
// to the first who wants it of the menus, the responses and the icon that waits.

#include "core/input/key_codes.h"

namespace loom {

inline constexpr size_t kKeyQueueSize = 400;

/// A key event of the running piece, from the presentation window and the keyboard filter, queued when the
/// engine accepts it; false when it does not.
bool exKeyEvent(KeyEvent event);
/// The engine accepts every key event but a key-down that names no key.
bool exKeyAccept(const KeyEvent& event);
/// The desktop keeps the keys of an accented letter to itself, so each letter of such a text counts as a key
/// of its own. False for double-byte text, which must come byte by byte.
bool exAcceptComposedText(std::string_view text);
/// Whether a key-down is one of its hot keys or its Quit key, which go before the program's own shortcuts.
bool exPieceWantsKey(const KeyEvent& event);
/// `PressKey` and `FlushKeys`.
void exPressKey(KeyCode key);
void exKeyQueueClear();
/// For a new run: also forgets the last key.
void exKeyInputReset();
/// Whether `exTakeKey` has work that it can do now.
bool exKeysAreQueued();

/// Hands on the first event. False when there is none, or when it must wait for someone to take it.
bool exTakeKey();
/// For whoever has used a key and does not want it typed as well.
void exDropQueuedCharacter();

/// The source of `Key` and `KeyNum`; 0 before the first.
KeyCode exLastKey();
/// When the last event came, on the clock of `tickCount`.
uint32_t exLastKeyTime();

}  // namespace loom
