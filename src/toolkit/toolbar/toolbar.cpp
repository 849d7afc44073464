/*
 * Runs the toolbar window: its buttons, separators and style box, and the moving of the windows
 * below when it appears or goes. Everything is kept in `bar`, which tbarCreate fills and
 * tbarDestroy resets. Buttons take their look from the menu items, at idle time after tbarSetDirty
 * and once more at a press. A press captures the mouse, moves track it, and the release runs the
 * command if the pointer is still on the button. Whether the toolbar is seen depends on both the
 * user's choice and tbarSetAllowed.
 */
#include "toolkit/toolbar/toolbar.h"

#include "core/text/string_table.h"
#include "platform/controls/control.h"
#include "platform/controls/tool_tip.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/focus.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "toolkit/commands/commands.h"
#include "toolkit/menus/menu_objects.h"
#include "toolkit/toolbar/style_box.h"
#include "toolkit/toolbar/toolbar_button.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/presentation_placement.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

constexpr std::string_view kToolbarClass = "C3W16_TBAR_CLASS";
constexpr int kToolbarHeight = 31;
constexpr Point kFirstItem{7, 2};
constexpr Size kButtonSize{28, 26};
constexpr Size kSeparatorSize{8, 26};
constexpr Size kStyleBoxSize{128, 26};
constexpr int kSeparatorInset = 4;

struct Toolbar {
    Window window;
    std::vector<ToolbarButton> buttons;
    std::vector<Rect> separators;
    /// Where the style box stands, and the command whose help it answers with.
    Rect styleBox;
    Command styleBoxCommand = Command::None;
    // This and `hovered` point into `buttons`, so the vector must not grow or shrink while either
    // is set; addItems fills it during creation.
    ToolbarButton* captured = nullptr;
    ToolbarButton* hovered = nullptr;
    bool shown = false;
    bool allowed = true;
    bool suspended = false;
    bool dirty = true;
    // Can differ from `shown && allowed`: forbidding the toolbar hides it but leaves the windows
    // where they are.
    bool windowsPlacedForIt = true;
} bar;

// Takes null, so that `hovered` and `captured` can be passed on as they are.
void invalidate(const ToolbarButton* button) {
    if (button) invalidateRect(bar.window, button->rect, false);
}

void updateButtons() {
    // The menu items come first, because followMenu reads its state from them.
    menuUpdateAll();
    for (ToolbarButton& button : bar.buttons) {
        if (button.followMenu()) invalidate(&button);
    }
}

void paint() {
    // The scope is opened even while painting is suspended, so the paint message is still dealt
    // with. What was skipped is drawn after tbarSuspend(false), which invalidates the whole
    // window.
    const PaintScope scope(bar.window);
    if (bar.suspended) return;
    const Color face = systemColor(SystemColor::ButtonFace);
    const Color line = mixColors(face, systemColor(SystemColor::ButtonShadow), 60);
    const Rect client = clientRect(bar.window);
    fillRect(scope.dc(), client, face);
    fillRect(scope.dc(), {0, client.bottom - 1, client.right, client.bottom}, line);
    for (const Rect& gap : bar.separators) {
        const int x = gap.center().x;
        // A separator reaches from y 2 to 28; with the inset its line runs from 6 to 24.
        fillRect(scope.dc(), {x, gap.top + kSeparatorInset, x + 1, gap.bottom - kSeparatorInset}, line);
    }
    for (const ToolbarButton& button : bar.buttons) button.paint(scope.dc(), &button == bar.hovered);
}

// ---- The mouse

ToolbarButton* buttonAt(Point point) {
    const auto found = std::ranges::find_if(
        bar.buttons, [point](const ToolbarButton& button) { return button.contains(point); });
    return found == bar.buttons.end() ? nullptr : &*found;
}

}  // namespace

std::optional<Command> tbarCommandAt(Point point) {
    // Disabled buttons answer too. Separators and the bare face give nothing.
    if (const ToolbarButton* button = buttonAt(point)) return button->face.command;
    if (bar.styleBox.contains(point) && bar.styleBoxCommand != Command::None) return bar.styleBoxCommand;
    return std::nullopt;
}

namespace {

void hover(ToolbarButton* button) {
    if (button)
        offerToolTip(bar.window, button->rect, strLoadText(button->face.toolTip), ToolTipPlace::BelowArea);
    // The tip is offered again on every move over a button, but the redrawing waits for a change
    // of button.
    if (button == bar.hovered) return;
    invalidate(std::exchange(bar.hovered, button));
    invalidate(button);
}

// Needs a captured button. Sliding off it releases the look of the press, and sliding back on
// restores it.
void track(Point point) {
    const bool pressed = bar.captured->enabled && bar.captured->contains(point);
    if (std::exchange(bar.captured->pressed, pressed) != pressed) invalidate(bar.captured);
}

void press(Point point) {
    withdrawToolTip();
    // Menu items may have changed since the last idle time; `track` must judge the press by the
    // present state of the button.
    updateButtons();
    bar.captured = buttonAt(point);
    if (!bar.captured) return;
    // With the capture, the release arrives here even when the pointer has left the toolbar.
    setMouseCapture(bar.window);
    track(point);
}

// Does nothing the second time, which matters because giving up the capture also leads here
// through CaptureChanged.
void abandonPress() {
    ToolbarButton* button = std::exchange(bar.captured, nullptr);
    if (button) button->pressed = false;
    invalidate(button);
}

void release(Point point) {
    if (!bar.captured) return;
    // Read before abandonPress, which clears `captured`. That in turn comes before the capture is
    // released, so the CaptureChanged message finds no press left to undo.
    const Command chosen =
        bar.captured->enabled && bar.captured->contains(point) ? bar.captured->face.command : Command::None;
    abandonPress();
    releaseMouseCapture();
    if (chosen == Command::None) return;
    hover(nullptr);  // The command may open a dialog, and then nobody says that the pointer has left.
    cmdExecute(chosen);
}

Answer toolbarProc(const Message& message) {
    switch (message.id) {
    case Msg::Paint: paint(); return 0;
    case Msg::LeftDown: press(message.point); return 0;
    case Msg::LeftUp: release(message.point); return 0;
    case Msg::MouseMove:
        if (bar.captured) {
            track(message.point);
        } else if (message.mouseKeys().hasAny(kMouseButtons)) {
            // A press that began beside the buttons: no button lights up, nor shows its tip.
            withdrawToolTip();
        } else {
            hover(buttonAt(message.point));
        }
        return 0;
    case Msg::MouseLeave: hover(nullptr); return 0;
    case Msg::CaptureChanged: abandonPress(); return 0;
    case Msg::Command:
        if (noteOf(message) != ControlNote::SelectionChanged) return 0;
        // The keyboard returns to the active child before the style is applied; otherwise it would
        // stay in the box.
        wndSetFocus(wndActiveChild());
        styleBoxChosen();
        return 0;
    default: return defaultWindowProc(message);
    }
}

// ---- Its place

void addItems(std::span<const ToolbarItemDesc> items) {
    Point corner = kFirstItem;
    // Neighbours overlap by one column, so that their borders coincide: a button 28 wide at x 7
    // has its right edge at 35, and the next item starts at 34.
    const auto nextRect = [&corner](Size size) {
        const Rect rect = Rect::at(corner, size);
        corner.x = rect.right - 1;
        return rect;
    };
    for (const ToolbarItemDesc& item : items) {
        switch (item.kind) {
        case ToolbarItemDesc::Kind::Button: bar.buttons.push_back({item, nextRect(kButtonSize)}); break;
        case ToolbarItemDesc::Kind::Separator: bar.separators.push_back(nextRect(kSeparatorSize)); break;
        case ToolbarItemDesc::Kind::StyleBox:
            // One pixel lower than the buttons, and as wide as its item.
            bar.styleBox = nextRect(kStyleBoxSize).inflated(0, -1);
            bar.styleBoxCommand = item.face.command;
            styleBoxCreate(bar.window, bar.styleBox, item.face.toolTip);
            break;
        }
    }
}

// Shifts the registered windows by the toolbar's height: one at y 40 goes to 71 when the toolbar
// appears and back to 40 when it goes. The flag of each entry records which way it is placed, so a
// window that already stands right is not moved twice. A presentation that fills the screen is
// passed over with its flag unchanged, and so is not moved back later either.
void moveWindowsBelow() {
    const bool visible = bar.shown && bar.allowed;
    if (std::exchange(bar.windowsPlacedForIt, visible) == visible) return;
    for (const WindowEntry& entry : wndEntries()) {
        if (entry.placedWithToolbar == visible) continue;
        if (entry.type == WindowType::Presentation && wndptPresentationFillsScreen()) continue;
        moveWindow(entry.window, windowRectInParent(entry.window).topLeft() +
                                     Point{0, visible ? kToolbarHeight : -kToolbarHeight});
        wndSetPlacedWithToolbar(entry.window, visible);
    }
}

void showOrHide() {
    setWindowPosition(bar.window, {.stacking = Stacking::top(), .visible = bar.shown && bar.allowed});
    invalidateWindow(bar.window, false);
}

}  // namespace

bool tbarCreate(Window parent, std::span<const ToolbarItemDesc> items) {
    // Creating again replaces the old toolbar, since there is one shared state.
    tbarDestroy();
    registerWindowClass({.name = std::string(kToolbarClass),
                         .proc = toolbarProc,
                         .doubleClicks = true,
                         .redrawOnResize = true});
    bar.window = createWindow({.className = std::string(kToolbarClass),
                               .style = WindowStyle::Child,
                               .rect = {0, 0, clientRect(parent).width(), kToolbarHeight},
                               .parent = parent});
    if (!bar.window) return false;
    addItems(items);
    // Registered last, once the window exists and has its items.
    wndSetToolbar(bar.window);
    return true;
}

void tbarDestroy() {
    // The registry lets go of the handle before the window is destroyed. The state is reset last,
    // because the handle is still needed until then.
    wndSetToolbar({});
    destroyWindow(bar.window);
    styleBoxForget();
    bar = {};
}

void tbarFitParent() {
    resizeWindow(bar.window, {clientRect(parentWindow(bar.window)).width(), kToolbarHeight});
}

void tbarShow(bool shown) {
    if (!bar.window || std::exchange(bar.shown, shown) == shown) return;
    // While the toolbar is forbidden, the choice is just remembered; tbarSetAllowed(true) then
    // moves the windows.
    if (bar.allowed) moveWindowsBelow();
    showOrHide();
}

void tbarSetAllowed(bool allowed) {
    if (!bar.window || std::exchange(bar.allowed, allowed) == allowed) return;
    // Forbidding moves nothing, so tbarVisible keeps its answer throughout and the windows need no
    // shift when the same toolbar comes back.
    if (allowed) moveWindowsBelow();
    showOrHide();
}

void tbarSuspend(bool suspended) {
    bar.suspended = suspended;
    if (!suspended) showOrHide();
}

bool tbarShownByUser() { return bar.shown; }
bool tbarVisible() { return bar.window && bar.windowsPlacedForIt; }
// The height of an existing toolbar, hidden or not; tbarVisible tells whether the windows make
// room for it.
int tbarHeight() { return bar.window ? kToolbarHeight : 0; }
Window tbarWindow() { return bar.window; }

void tbarRepaint() {
    invalidateWindow(bar.window, false);
    updateWindow(bar.window);
}

void tbarSetDirty() { bar.dirty = true; }

// A hidden toolbar is updated too: that also keeps the titles of the menu bar enabled as they should be.
bool tbarIdleUpdate() {
    // Without a window the flag stays set for a later toolbar. It is cleared before the update, so
    // a change reported meanwhile leads to another one.
    if (!bar.window || !std::exchange(bar.dirty, false)) return false;
    updateButtons();
    return true;
}

}  // namespace loom
