// Moving through a dialog with the keyboard.

#include "platform/controls/button.h"
#include "platform/controls/dialog.h"
#include "platform/controls/dialog_state.h"
#include "platform/controls/edit.h"
#include "platform/controls/tab_control.h"
#include "platform/text/code_page.h"
#include "platform/windows/focus.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "platform/windows/window.h"

namespace loom {
namespace {

DialogCodes dialogCodesOf(Window control, VirtualKey key) {
    // Passes the key along so that the answer can differ from key to key; only the low eight bits
    // of the answer are kept.
    return DialogCodes::fromBits(uint8_t(sendMessage(Message::ofKey(control, Msg::GetDialogCode, key))));
}

// Reads the control's own Visible flag and asks about parking separately, because a parked control
// may still carry that flag.
bool isReachable(Window control) {
    return windowStyle(control).has(WindowStyle::Visible) && isWindowEnabled(control) &&
           !isControlParked(control);
}

bool isRadio(Window control) { return isControlOfKind(control, ControlKind::RadioButton); }

bool isChecked(Window button) { return buttonCheck(button) != CheckState::Unchecked; }

// The list is in tab order and includes `radio` itself when that is reachable.
std::vector<Window> reachableRadiosWith(Window radio) {
    std::vector<Window> radios = controlsOfSameGroup(radio);
    std::erase_if(radios, [](Window other) { return !isRadio(other) || !isReachable(other); });
    return radios;
}

/// Of a set of radio buttons Tab reaches the checked one, or else the first.
bool isTabStop(Window control) {
    if (!isReachable(control) || !windowStyle(control).has(WindowStyle::TabStop)) return false;
    if (!isRadio(control) || isChecked(control)) return true;
    // `control` has passed isReachable by now, so the list holds at least that one and front() is
    // valid. A checked button that is disabled or hidden is not in the list, so the first
    // reachable one then becomes the stop.
    const std::vector<Window> radios = reachableRadiosWith(control);
    return radios.front() == control && std::ranges::none_of(radios, isChecked);
}

/// The windows that follow `from`, going round, with `from` itself last.
std::vector<Window> windowsAfter(std::vector<Window> windows, Window from, bool backwards) {
    if (backwards) std::ranges::reverse(windows);
    const auto place = std::ranges::find(windows, from);
    // With A B C D, going on from B gives C D A B, and going back gives A D C B. When `from` is
    // none or not in the list, the order stays as it is, so the search starts at the first window,
    // or at the last one when going backwards.
    if (place != windows.end()) std::rotate(windows.begin(), place + 1, windows.end());
    return windows;
}

/// The dialog's child that is or holds a window.
Window itemHolding(Window dialog, Window window) {
    while (window && parentWindow(window) != dialog) window = parentWindow(window);
    // None when the walk has run past the topmost parent, as it does when it starts from the
    // dialog itself.
    return window;
}

// A disabled button only beeps, so Enter cannot trigger what the dialog has switched off. The
// fallback command is for a missing button, not for a disabled one.
void pressItem(Window dialog, Window button, int fallbackItem) {
    if (!button) {
        sendMessage(Message::command(dialog, fallbackItem));
    } else if (isWindowEnabled(button)) {
        clickButton(button);
    } else {
        systemBeep();
    }
}

void pressEnter(Window dialog, Window focus) {
    const bool onButton = isControlOfKind(focus, ControlKind::PushButton);
    pressItem(dialog, onButton ? focus : defaultDialogButton(dialog), kOkItem);
}

void pressEscape(Window dialog) {
    const Window cancel = childWindowById(dialog, kCancelItem);
    // A disabled Cancel button blocks Esc, but a missing one does not. The command goes straight
    // to the dialog, without a click on the button.
    if (cancel && !isWindowEnabled(cancel)) return systemBeep();
    sendMessage(Message::command(dialog, kCancelItem));
}

void pressArrow(Window focus, bool backwards) {
    std::vector<Window> group = isRadio(focus) ? reachableRadiosWith(focus) : controlsOfSameGroup(focus);
    // This tests the TabStop style and not isTabStop, which would leave out the unchecked radio
    // buttons that the arrows have to reach.
    std::erase_if(group, [](Window other) {
        return !isReachable(other) || !windowStyle(other).has(WindowStyle::TabStop);
    });
    if (group.empty()) return;
    // The focused control comes last, so a group of one leads back to itself, and the comparison
    // below then prevents a click on it.
    const Window next = windowsAfter(group, focus, backwards).front();
    focusDialogControl(next);
    if (isRadio(focus) && next != focus) clickButton(next);
}

bool switchPage(Window dialog, bool backwards) {
    for (Window control : childWindows(dialog)) {
        // The first tab strip among the dialog's direct children takes the key. Without one the
        // answer is false and the key stays unused.
        if (!isControlOfKind(control, ControlKind::TabStrip)) continue;
        chooseNeighbourTab(control, backwards ? -1 : 1);
        return true;
    }
    return false;
}

bool hasMnemonic(Window control, char character) {
    const ControlSpec* spec = controlSpecOf(control);
    // Relies on the order of ControlKind: kinds after RadioButton have no mnemonic, even if their
    // text contains an ampersand.
    if (!spec || spec->kind > ControlKind::RadioButton || spec->style.has(ControlStyle::Literal))
        return false;
    const std::string text = windowText(control);
    // A doubled ampersand stands for the character itself and is skipped as a pair. In "Save &&
    // &Exit" the search finds the pair at 5, goes on from 7 and finds the mnemonic E behind the
    // ampersand at 8. The first single ampersand decides, and one at the very end of the text
    // counts for nothing.
    for (size_t at = text.find('&'); at != std::string::npos && at + 1 < text.size();
         at = text.find('&', at + 2)) {
        if (text[at + 1] != '&') return charToUpper(text[at + 1]) == charToUpper(character);
    }
    return false;
}

/// Where several controls share a mnemonic, it only moves the focus from one to the next.
bool pressMnemonic(Window dialog, Window focus, char character) {
    // The focused control goes to the end of the list, so pressing the key again moves on to the
    // next match instead of staying.
    std::vector<Window> matches = windowsAfter(childWindowsInTabOrder(dialog), focus, false);
    std::erase_if(matches,
                  [=](Window control) { return !isReachable(control) || !hasMnemonic(control, character); });
    if (matches.empty()) return false;
    const Window match = matches.front();
    // hasMnemonic has let through nothing beyond RadioButton, so this picks the buttons. The kinds
    // before them, such as a label "&Name", hand the focus to the tab stop that follows them.
    const bool isButton = controlSpecOf(match)->kind >= ControlKind::PushButton;
    focusDialogControl(isButton ? match : nextTabStop(dialog, match));
    if (isButton && matches.size() == 1) clickButton(match);
    return true;
}

bool handleCharacterKey(Window dialog, Window focus, const Message& message) {
    const KeyDetails details = message.keyDetails();
    // A character that the code page lacks becomes 0 here, and the character belonging to the key
    // itself is tried instead.
    const char typed = fromUnicode(details.unicode).value_or(0);
    const char character = typed ? typed : char(characterOfKey(message.key(), false));
    // Only letters and digits can be mnemonics, so Space and punctuation go on to the control.
    return charIsAlphaNumeric(character) && pressMnemonic(dialog, focus, character);
}

}  // namespace

bool handleDialogKey(Window dialog, const Message& message) {
    if (message.id != Msg::KeyDown && message.id != Msg::SysKeyDown) return false;
    if (message.window != dialog && !isChildWindow(dialog, message.window)) return false;
    const Window focus = itemHolding(dialog, message.window);
    // These keys skip the dialog codes, so a mnemonic typed with Alt works even from a control
    // that wants characters.
    if (message.id == Msg::SysKeyDown) return handleCharacterKey(dialog, focus, message);

    const VirtualKey key = message.key();
    const bool shift = isKeyDown(VirtualKey::Shift);
    // Apart from Ctrl+Tab, combinations with Ctrl are left to the control, before it is asked for
    // its codes.
    if (isKeyDown(VirtualKey::Control)) return key == VirtualKey::Tab && switchPage(dialog, shift);

    // The window that received the key is asked, which may lie deeper than `focus`, the dialog's
    // direct child around it.
    const DialogCodes codes = focus ? dialogCodesOf(message.window, key) : DialogCodes();
    // Must come before the switch: an edit with WantReturn claims Enter this way, and would
    // otherwise press the default button.
    if (codes.has(DialogCode::WantThisKey)) return false;
    switch (key) {
    case VirtualKey::Tab: focusDialogControl(nextTabStop(dialog, focus, shift)); return true;
    case VirtualKey::Enter: pressEnter(dialog, focus); return true;
    case VirtualKey::Escape: pressEscape(dialog); return true;
    case VirtualKey::Left:
    case VirtualKey::Up:
    case VirtualKey::Right:
    case VirtualKey::Down:
        if (codes.has(DialogCode::WantArrows) || !focus) return false;
        pressArrow(focus, key == VirtualKey::Left || key == VirtualKey::Up);
        return true;
    // A plain letter works as a mnemonic from a button, say, but is left to an edit, which wants
    // characters.
    default: return !codes.has(DialogCode::WantCharacters) && handleCharacterKey(dialog, focus, message);
    }
}

void focusDialogControl(Window control) {
    // Lets callers pass on the result of nextTabStop, which is none when nothing can be reached.
    if (!control) return;
    if (dialogCodesOf(control, VirtualKey::None).has(DialogCode::SelectsAll))
        setEditSelection(control, kWholeEditText);
    setFocusWindow(control);
}

Window nextTabStop(Window dialog, Window from, bool backwards) {
    const std::vector<Window> candidates = windowsAfter(childWindowsInTabOrder(dialog), from, backwards);
    // `from` is tried last, so a dialog with a single tab stop returns that same control.
    const auto stop = std::ranges::find_if(candidates, isTabStop);
    return stop == candidates.end() ? Window() : *stop;
}

std::vector<Window> controlsOfSameGroup(Window control) {
    const ControlSpec* spec = controlSpecOf(control);
    if (!spec) return {};
    std::vector<Window> group = childWindowsInTabOrder(parentWindow(control));
    // Children without a spec did not come from the layout and belong to no group.
    std::erase_if(group, [spec](Window other) {
        return !controlSpecOf(other) || controlSpecOf(other)->group != spec->group;
    });
    return group;
}

Window defaultDialogButton(Window dialog) {
    const std::vector<Window> controls = childWindowsInTabOrder(dialog);
    // Disabled buttons are not left out here; pressItem answers them with a beep.
    const auto button = std::ranges::find_if(controls, isDefaultButton);
    return button == controls.end() ? Window() : *button;
}

void setDefaultDialogButton(Window dialog, int item) {
    // Visits each child, so that the previous default button loses its mark. The test for 0 keeps
    // controls whose id is 0 from being marked when there is to be no default.
    for (Window control : childWindows(dialog))
        markDefaultButton(control, item != 0 && windowId(control) == item);
}

}  // namespace loom
