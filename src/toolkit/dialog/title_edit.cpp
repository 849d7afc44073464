/*
 * Builds an edit control whose procedure hands Tab, Enter and characters typed with Alt to the
 * parent window, and notes in a flag whether the user has touched the edit. One flag serves every
 * edit made here, and creating another clears it.
 */
#include "toolkit/dialog/title_edit.h"

#include "platform/controls/control.h"
#include "platform/windows/window.h"
#include "toolkit/dialog/control_classes.h"

namespace loom {
namespace {

bool editActive = false;

Answer teKey(const Message& message, const WindowProc& next) {
    // Tab, Enter and Esc have the same codes as keys and as characters.
    const VirtualKey key = message.key();
    if (key == VirtualKey::Tab || key == VirtualKey::Enter)
        return sendMessage(message.to(parentWindow(message.window)));

    // A character can have the same number as the Control or Delete key, so those two are
    // recognised only in key messages.
    const bool isKey = message.id != Msg::Char;
    const bool deletesForward = isKey && key == VirtualKey::Delete && editSelection(message.window).empty();
    // With nothing selected, the mark is set before the edit gets the key, and so even when there
    // is nothing left to delete.
    if (deletesForward && message.id == Msg::KeyDown) setEditModified(message.window, true);
    // Releases of keys count as well as presses. Esc, and Control and Delete as keys, leave the
    // flag as it was.
    if (key != VirtualKey::Escape && !(isKey && (key == VirtualKey::Control || key == VirtualKey::Delete)))
        editActive = true;
    return next(message);
}

Answer teEditProc(const Message& message, const WindowProc& next) {
    switch (message.id) {
    case Msg::KeyDown:
    case Msg::KeyUp:
    case Msg::Char: return teKey(message, next);
    case Msg::SysChar: return sendMessage(message.to(parentWindow(message.window)));
    case Msg::LeftDown:
    case Msg::LeftDoubleClick:
    case Msg::RightDown: editActive = true; [[fallthrough]];
    default: return next(message);
    }
}

}  // namespace

Window teCreateEdit(const Rect& rect, int id, std::string_view text, int limit, Font font, Window parent,
                    Flags<ControlStyle> style) {
    style |= ControlStyle::KeepSelection | ControlStyle::Borderless;
    const Window edit = createControl(parent, {.kind = ControlKind::Edit,
                                               .id = id,
                                               .text = std::string(text),
                                               .rect = {rect.left, rect.top, rect.right + 1, rect.bottom + 1},
                                               .style = style,
                                               .visible = false});
    subclassWindow(edit, teEditProc);
    watchEditSelection(edit);
    setControlFont(edit, font);
    setEditLimit(edit, limit);
    editActive = false;
    return edit;
}

bool teEditActive() { return editActive; }

void teSetEditActive(bool active) { editActive = active; }

}  // namespace loom
