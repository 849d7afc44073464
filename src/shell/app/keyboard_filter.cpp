/*
 * Decides, before a message is dispatched, whether a key goes to a keypad command, help, an
 * accelerator, a dialog or on to its window. keyboardFilter is the way in; key presses go through
 * keyIsUsedUp, whose tests run in order of precedence and stop at the first that settles the
 * matter. The shared state carries a dead-key composition from one message to the next, and while
 * it lasts key presses skip the help, accelerator and dialog tests.
 */
#include "shell/app/keyboard_filter.h"

#include "core/settings/settings.h"
#include "core/text/strings.h"
#include "engine/input/key_input.h"
#include "engine/run/run.h"
#include "platform/controls/dialog.h"
#include "platform/controls/edit.h"
#include "platform/windows/message_queue.h"
#include "shell/commands/authoring_state.h"
#include "shell/menus/menu_bar.h"
#include "storage/document/course.h"
#include "toolkit/commands/commands.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/help/context_help.h"
#include "toolkit/menus/menu_objects.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr std::string_view kKeypadSection = "ZWK";
constexpr std::string_view kKeypadKey = "KeypadShortcuts";

struct KeyboardState {
    bool keypadShortcuts = true;
    /// From a dead key until its letter has been typed.
    bool composing = false;
    // Narrower than `composing`: the next character message clears it even when the composition
    // goes on.
    bool deadCharPending = false;
    // Comes with the dead-character message, not with the key press that starts the composition.
    uint8_t deadChar = 0;
} state;

bool isShiftOrControl(VirtualKey key) { return key == VirtualKey::Shift || key == VirtualKey::Control; }

bool isForRunningPiece(const Message& message) {
    return isCourseOpen() && wndTypeOf(message.window) == WindowType::Presentation && !exIsPaused();
}

/// Its hot keys and Ctrl+Q go before the accelerators.
bool pieceWantsKey(const Message& message) {
    const std::optional<KeyEvent> event = keyEventFromMessage(message);
    return isForRunningPiece(message) && event && exPieceWantsKey(*event);
}

// ---- The keypad, without Num Lock

bool isKeypadShortcut(const Message& message) {
    const VirtualKey key = message.key();
    // Without Num Lock the keypad sends the codes of the navigation keys, but not marked as
    // extended: keypad 1 arrives as a plain End, the separate End key as an extended one. The
    // range from PageUp to Down also takes in End, Home and the other arrows.
    const bool onKeypad = key == VirtualKey::Clear || key == VirtualKey::Insert ||
                          key == VirtualKey::Delete || (key >= VirtualKey::PageUp && key <= VirtualKey::Down);
    return state.keypadShortcuts && onKeypad && !message.isExtendedKey() && isCourseOpen();
}

// No command does not free the key: keyIsUsedUp swallows every keypad shortcut, so Home or Up on
// the keypad does nothing while a course is open.
std::optional<Command> keypadCommand(VirtualKey key) {
    const AuthoringState now = readAuthoringState();
    const auto when = [](bool allowed, Command command) {
        return allowed ? std::optional(command) : std::nullopt;
    };
    if (now.modal) return std::nullopt;
    // Stands before the test for icons, so it also works in an empty course.
    if (key == VirtualKey::Insert) return Command::Presentation;
    if (!now.courseHasIcons) return std::nullopt;
    switch (key) {
    // PlayPause is a toggle, so the guards give each key one direction: PageDown only sets a
    // halted piece playing, and Down only pauses a playing one.
    case VirtualKey::PageDown: return when(!now.run.playing, Command::PlayPause);
    case VirtualKey::Down: return when(now.run.playing, Command::PlayPause);
    case VirtualKey::End: return Command::Restart;
    case VirtualKey::Left: return when(now.flowline.startFlagPlaced, Command::RestartFromFlag);
    case VirtualKey::Delete: return when(bool(now.run.currentIcon), Command::CurrentIcon);
    default: return std::nullopt;
    }
}

// ---- Dead keys

void beginComposition() { state.composing = state.deadCharPending = true; }

void noteCharacter(const Message& message) {
    if (!state.composing) return;
    state.deadCharPending = false;
    // A dead key that cannot join the next letter yields two characters. With `^` and then `x`,
    // the `^` equals deadChar and keeps the composition open, and the `x` ends it; with `^` and
    // `e`, the single `ê` ends it at once.
    state.composing = message.character() == state.deadChar;
    // Key presses during a composition return before pieceWantsKey is asked, so the piece gets the
    // resulting character here, including the one that has just ended the composition.
    if (isForRunningPiece(message))
        exKeyEvent({KeyEvent::Kind::Down, message.character(), message.isRepeat()});
}

// ---- Keys going down

/// Delete is the shortcut of Clear, but an edit of a dialog keeps it, and so does any window while there is
/// nothing to clear.
bool windowKeepsDelete(const Message& message) {
    if (message.key() != VirtualKey::Delete || !keyModifiers().empty()) return false;
    if (isEditControl(message.window) && isChildWindow(dlgActiveDialog(), message.window)) return true;
    // Brings the menu items up to date first, as the answer below rests on whether Clear is
    // enabled now.
    menuUpdateAll();
    return !menuItemEnabled(Command::Clear);
}

bool dialogTakesKey(const Message& message) {
    const Window dialog = dlgActiveDialog();
    // When dlgSendKeyEvent claims Tab, the answer is false, so that Tab is not used up as a move
    // between controls.
    if (!dialog || (message.key() == VirtualKey::Tab && dlgSendKeyEvent(dialog))) return false;
    return handleDialogKey(dialog, message);
}

/// Ctrl+Tab turns the pages of the active dialog, when it has pages, before it goes from window to window.
bool dialogTurnsPage(const Message& message) {
    return message.key() == VirtualKey::Tab && keyModifiers().has(KeyModifier::Control) &&
           dialogTakesKey(message);
}

bool keyIsUsedUp(const Message& message) {
    if (isKeypadShortcut(message)) {
        if (const std::optional<Command> command = keypadCommand(message.key())) cmdExecute(*command);
        return true;
    }
    if (state.composing) {
        // Shift or Control on the way to the letter clears the pending flag but leaves the
        // composition open; the letter's own key press sets the flag again until its character
        // arrives.
        state.deadCharPending = !isShiftOrControl(message.key());
        return false;
    }
    if (message.keyDetails().dead) {
        beginComposition();
        return false;
    }
    // False means not used up: the key is still translated and dispatched, past the accelerators
    // and the dialog.
    if (pieceWantsKey(message) || windowKeepsDelete(message)) return false;
    if (helpDialogKey(message, dlgActiveDialog()) || dialogTurnsPage(message)) return true;
    return translateAccelerator(wndMainWindow(), mainAccelerators(), message) || dialogTakesKey(message);
}

}  // namespace

void keyboardFilterInit() {
    const std::string stored = readSetting(kKeypadSection, kKeypadKey);
    // An empty setting counts as yes, and any text other than YES, in upper or lower case, as no.
    // The assignment also ends a composition.
    state = {.keypadShortcuts = stored.empty() || strEqualNoCase(stored, "YES")};
    const std::string_view normalised = state.keypadShortcuts ? "YES" : "NO";
    // The comparison is exact, so `yes` is accepted and then rewritten as `YES`, while a value
    // already in that form causes no write.
    if (stored != normalised) writeSetting(kKeypadSection, kKeypadKey, normalised);
}

bool keyboardFilter(const Message& message) {
    switch (message.id) {
    case Msg::KeyDown:
    case Msg::SysKeyDown:
        if ((message.isRepeat() && isShiftOrControl(message.key())) || keyIsUsedUp(message)) return false;
        // Only for keys not used up, since translating a key posts its character as well, and a
        // shortcut would then also type.
        translateMessage(message);
        return true;
    case Msg::KeyUp:
    // Other releases are held back until the composition ends.
    case Msg::SysKeyUp: return !state.composing || isShiftOrControl(message.key());
    case Msg::DeadChar:
    case Msg::SysDeadChar:
        beginComposition();
        state.deadChar = message.character();
        return true;
    case Msg::Char:
    case Msg::SysChar: noteCharacter(message); return true;
    // An input method has finished the composition itself, or a click has abandoned it.
    case Msg::ImeComposition:
    case Msg::LeftDown: state.composing = state.deadCharPending = false; return true;
    default: return true;
    }
}

bool keyboardHasDeadChar() { return state.deadCharPending; }

}  // namespace loom
