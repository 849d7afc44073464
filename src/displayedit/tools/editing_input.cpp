// Turns the messages of the paused presentation window into calls of the tools.
#include "displayedit/commands/grid.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/palettes/toolbox.h"
#include "displayedit/session/session.h"
#include "displayedit/tools/tool.h"
#include "displayedit/typing/text_editing.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/controls/tool_tip.h"
#include "platform/text/code_page.h"
#include "platform/windows/focus.h"
#include "platform/windows/placement.h"
#include "toolkit/commands/message_loop.h"
#include "toolkit/cursors/cursors.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr Answer kTaken = 1;
/// While more keys wait, the screen is painted only after this many.
constexpr int kKeysPerPaint = 8;
constexpr std::string_view kWideSpace = "\x81\x40";

int keysSincePaint = 0;
/// See `tbAskingAuthor`.
bool askingAuthor = false;

ToolEvent toolEventAt(Point point, bool shift, bool ctrl) {
    return {.point = tbSnapPoint(point), .rawPoint = point, .shift = shift, .ctrl = ctrl};
}

ToolEvent tbToolEventFromMouse(const Message& message) {
    const MouseKeys keys = message.mouseKeys();
    ToolEvent event = toolEventAt(message.point, keys.has(MouseKey::Shift), keys.has(MouseKey::Control));
    event.doubleClick = message.id == Msg::LeftDoubleClick;
    return event;
}

/// The Pointer keeps a press that another tool has left to it.
Tool& trackingTool() { return pointerTool().isTracking() ? pointerTool() : currentTool(); }

void tbEditCursor(const ToolEvent& event) {
    // While another window is active the arrow shows, except during a press that the Pointer is
    // following.
    cursSet(tbIsEditing() || pointerTool().isTracking() ? trackingTool().cursorAt(event) : CursorCode::Arrow);
}

// Called after the tool has dealt with a press or release, so that it sees the new state. The
// capture keeps mouse messages coming when a drag leaves the window. It is released only if this
// window holds it.
void followWithCapture(Window window) {
    if (trackingTool().isTracking()) {
        wndSetCapture(window);
    } else if (captureWindow() == window) {
        wndReleaseCapture();
    }
}

void takeMouse(const Message& message) {
    const ToolEvent event = tbToolEventFromMouse(message);
    if (message.id == Msg::MouseMove) {
        trackingTool().move(event);
        // Moves come in quick succession, so they only flush what is dirty; the fuller
        // `tbShowChanges` is left to presses and releases.
        if (screenIsDirty()) screenFlushUpdates();
    } else {
        withdrawToolTip();
        if (message.id == Msg::LeftUp) {
            // The release goes to whichever tool follows the press, which is the Pointer if the
            // current tool had yielded to it.
            trackingTool().release(event);
        } else {
            (currentTool().yieldsToPointer(event) ? pointerTool() : currentTool()).press(event);
        }
        followWithCapture(message.window);
        if (!trackingTool().isTracking()) tbEndReadout();
        tbShowChanges();
    }
    tbEditCursor(event);
}

bool takeKeyDown(const Message& message) {
    // Other keys are passed on unhandled here, and so is everything while a dead character waits
    // for its letter.
    if (keyDeadCharPending() || !keyIsSpecialVirtual(message.key())) return false;
    const std::optional<KeyEvent> key = keyEventFromMessage(message);
    if (!key || trackingTool().isTracking()) return false;
    // The tool is asked first. Delete reaches `tbEditorKeys`, which would clear whole objects,
    // only if the tool has no use for it.
    const bool used = currentTool().key(key->code) || tbEditorKeys(key->code);
    if (used) tbShowChanges();
    return used;
}

bool takeText(Window window, std::string_view characters) {
    if (!dispEditCurrentIcon() || trackingTool().isTracking()) return false;
    // A tool that takes no text leaves the characters unhandled, apart from a single space, narrow
    // or wide, which deselects everything.
    if (!currentTool().type(characters)) {
        if (characters != " " && !(isDoubleByteMode() && characters == kWideSpace)) return false;
        tbDeselectAll();
    }
    // With more keys waiting, seven calls return unpainted and the eighth paints and starts the
    // count again. Without waiting keys it paints at once.
    if (wndKeyDownPending(window) && ++keysSincePaint < kKeysPerPaint) return true;
    keysSincePaint = 0;
    tbShowChanges();
    return true;
}

// The Pointer's press is ended even if the toolbox is closed. The remaining steps concern the
// toolbox and the text in edit, and need it open.
void tbActivate(bool active) {
    if (!active) pointerTool().end();
    if (!tbIsOpen()) return;
    if (!active) tbEndReadout();
    tbSuspend(active);
    setEditTextActive(active);
}

/// The lists of variables and functions paste into the text in edit; any other window ends the editing.
bool tbClickMayActivate(Window clicked) {
    const WindowType type = wndTypeOf(clicked);
    // `tbClose` runs only for windows other than the two lists. If the session refuses to close,
    // the click is refused too.
    return type == WindowType::Variables || type == WindowType::Functions || tbClose();
}

std::optional<Answer> takenIf(bool taken) { return taken ? std::optional(kTaken) : std::nullopt; }

/// Only the text in edit scrolls: where the others stand is what the display keeps.
bool takeWheel(const Message& message) {
    EditableText* text = textInEdit();
    return text && text->mouseWheel(screenPointToLogical(message.point), message.wheelDelta());
}

}  // namespace

// While this is set, `tbEditInput` hands back every message, so that nothing reaches the tools
// while the author is being asked.
ScopedValue<bool> tbAskingAuthor() { return ScopedValue<bool>(askingAuthor, true); }

// An empty answer leaves the message to the caller. Activation is acted on here but still comes
// out empty, and so does a request to use another window unless it is refused.
std::optional<Answer> tbEditInput(const Message& message) {
    if (isCompilingEditText() || askingAuthor) return std::nullopt;
    if (message.id == kMsgChildActive) tbActivate(message.flag());
    if (message.id == kMsgMayUseWindow && !message.flag() && !tbClickMayActivate(message.otherWindow()))
        return raw(WindowUse::Refused);

    switch (message.id) {
    case Msg::MouseMove:
    case Msg::LeftDown:
    case Msg::LeftDoubleClick:
    case Msg::LeftUp: takeMouse(message); return 0;
    case Msg::SetCursor: {
        // Child windows and the frame keep their own cursors. The point is taken from the cursor
        // position and goes from screen to client to logical coordinates, as the tools expect.
        if (message.otherWindow() != message.window || message.hitArea() != HitArea::Client) break;
        const Point point = screenPointToLogical(screenToClient(message.window, cursorPosition()));
        tbEditCursor(toolEventAt(point, isKeyDown(VirtualKey::Shift), isKeyDown(VirtualKey::Control)));
        return kTaken;
    }
    case Msg::KeyDown: return takenIf(takeKeyDown(message));
    case Msg::Char: return takenIf(takeText(message.window, std::string(1, char(message.character()))));
    // A composition can bring several bytes at once, unlike `Msg::Char`. The wide space, being two
    // bytes long, can only arrive whole this way.
    case Msg::ImeComposition: return takenIf(takeText(message.window, message.text()));
    case Msg::MouseWheel: return takenIf(takeWheel(message));
    default: break;
    }
    return std::nullopt;
}

}  // namespace loom
