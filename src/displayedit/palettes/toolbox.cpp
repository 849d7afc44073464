/*
 * Shows the tools and the edited icon in a small floating window, and turns presses there into a
 * change of tool, an opened dialog or another branching. The edited icon is kept nowhere but in
 * the window's registry id, from which the title, the picture and the presses read it. Two marks
 * attached to the window govern its updates: one merges requests for a refresh into a single
 * posted message, the other protects a readout in the caption from being overwritten by the title.
 * Opening and closing the window also restores and saves the palettes.
 */
#include "displayedit/palettes/toolbox.h"

#include "displayedit/commands/edit_commands.h"
#include "displayedit/host.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/palettes/palette_window.h"
#include "displayedit/palettes/palettes.h"
#include "displayedit/session/session.h"
#include "displayedit/tools/tools.h"
#include "displayedit/typing/named_styles.h"
#include "platform/controls/tool_tip.h"
#include "platform/drawing/art.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "toolkit/commands/commands.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/help/context_help.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/windoid.h"

namespace loom {
namespace {

constexpr char kToolboxClass[] = "Toolbox";
constexpr Size kToolboxSize{143, 44};
constexpr size_t kLongestTitle = 49;

// In client coordinates, like the buttons and the heights that divide this area. Presses from y 3
// to 16 are on the symbol, those from 33 to 41 on the branch, and those from 17 to 32 on neither.
constexpr Rect kIconArea{3, 3, 33, 42};
/// The current tool's button is shown inverted.
constexpr Color kToolButtonColor = Color::hex(0xB7B7B7);
constexpr Point kIconCorner{0, 3};
/// An attached icon has its symbol above this line, and the arrow of its branch below the other.
constexpr int kSymbolBottom = 17;
constexpr int kBranchTop = 33;

// A tool with `Command::None` does no more on a double click than on a single one.
struct ToolButton {
    Rect rect;
    std::string_view art;
    Command onDoubleClick = Command::None;
};

/// By `ToolId`.
constexpr ToolButton kButtons[kToolCount] = {
    {{40, 3, 63, 21}, "tools/pointer", Command::ModesPalette},
    {{66, 3, 89, 21}, "tools/text"},
    {{92, 3, 115, 21}, "tools/straight_line", Command::LinesPalette},
    {{118, 3, 140, 21}, "tools/diagonal_line", Command::LinesPalette},
    {{40, 24, 63, 42}, "tools/ellipse", Command::ColorsPalette},
    {{66, 24, 89, 42}, "tools/rectangle", Command::FillsPalette},
    {{92, 24, 115, 42}, "tools/rounded_rectangle", Command::FillsPalette},
    {{118, 24, 140, 42}, "tools/polygon", Command::FillsPalette},
};

Window toolbox() { return wndFindByType(WindowType::Toolbox); }
// Read anew at each use, so it follows at once when `tbOpenWindow` gives the window to another
// icon.
IconId shownIcon() { return IconId(wndIdOf(toolbox())); }
std::string titleOf(IconId icon) { return iconQualifiedTitle(icon).substr(0, kLongestTitle); }

// Serves presses, tool tips and help alike. The index becomes the `ToolId`, so the table must keep
// the order of that type. Points in the gaps, such as x = 64 between the first two buttons, belong
// to no tool.
std::optional<ToolId> tbToolAt(Point point) {
    for (int index = 0; index < kToolCount; ++index) {
        if (kButtons[index].rect.contains(point)) return ToolId(index);
    }
    return std::nullopt;
}

void tbDrawToolButton(Dc dc, ToolId tool) {
    const ToolButton& button = kButtons[raw(tool)];
    fillRect(dc, button.rect, kToolButtonColor);
    frameRect(dc, button.rect.inflated(1), kCellLineColor);
    const Rect art = rectCenterAt(button.rect.center(), Rect::at({}, artSize(button.art)));
    // While a linked icon is edited, the pointer is the only tool that does not look disabled.
    drawArt(dc, art.topLeft(), button.art, {.disabled = tool != ToolId::Pointer && tbIsEditingLinkedIcon()});
    // Comes last, so that the art is inverted along with the button's ground.
    if (tool == tbCurrentTool()) invertRect(dc, button.rect);
}

void paint(Window window) {
    const PaintScope scope(window);
    fillRect(scope.dc(), clientRect(window), systemColor(SystemColor::ButtonFace));
    for (int index = 0; index < kToolCount; ++index) tbDrawToolButton(scope.dc(), ToolId(index));
    frameRect(scope.dc(), kIconArea.inflated(1), kCellLineColor);
    fillRect(scope.dc(), kIconArea, kWhite);
    // Keeps the icon's drawing inside the white area. The frame lies just outside that area, so it
    // has to be drawn before the clipping is set.
    intersectClipRect(scope.dc(), kIconArea);
    editorHooks().drawIcon(scope.dc(), shownIcon(), kIconCorner);
}

void openFromIconArea(IconId icon, Point point, bool ctrl) {
    // The symbol of a response takes the double click even when nothing comes of it, as with Ctrl
    // when the response type dialog has no handler. Lower down, a response is treated like other
    // icons.
    if (iconIsResponse(icon) && point.y < kSymbolBottom) {
        if (!ctrl) windOpen(windowTypeOf(DialogId::ResponseProperties), icon.bits());
        if (ctrl && dlgHasHandler(DialogId::ResponseType))
            dlgRunModal(DialogId::ResponseType, {.userValue = icon.bits()});
    } else if (iconType(icon) == IconType::Interaction) {
        windOpen(windowTypeOf(DialogId::InteractionProperties), icon.bits());
    } else {
        tbSelectAll();
    }
}

// Windows sends a plain press before the double click, so a double click with Ctrl on the branch
// or symbol of an attached icon has already cycled the branching once.
void pressInIconArea(const Message& message) {
    const IconId icon = shownIcon();
    const bool ctrl = message.mouseKeys().has(MouseKey::Control);
    const bool onBranch = message.point.y < kSymbolBottom || message.point.y >= kBranchTop;
    if (message.id == Msg::LeftDoubleClick) {
        openFromIconArea(icon, message.point, ctrl);
    } else if (ctrl && onBranch && iconIsAttached(icon)) {
        editorHooks().cycleBranching(icon);
    }
}

// The first press of a double click has already chosen the tool, and the second chooses it again
// before it opens the palette. When `tbSelectTool` refuses, nothing is redrawn or opened. Linked
// icons get no palette from here.
void press(const Message& message) {
    if (kIconArea.contains(message.point)) return pressInIconArea(message);
    const std::optional<ToolId> tool = tbToolAt(message.point);
    if (!tool || !tbSelectTool(*tool)) return;
    tbShowChanges();
    const Command command = kButtons[raw(*tool)].onDoubleClick;
    if (message.id == Msg::LeftDoubleClick && command != Command::None && !tbIsEditingLinkedIcon())
        cmdExecute(command);
}

void offerToolName(const Message& message) {
    if (const std::optional<ToolId> tool = tbToolAt(message.point))
        offerToolTip(message.window, kButtons[raw(*tool)].rect, tbToolName(*tool));
}

/// Carried by the toolbox from a request until it is served.
struct RefreshPending {};
/// Carried while the caption tells a size or a position in place of the title.
struct ReadoutShown {};

// The mark is attached once, at the first readout, and later ones only change the text. While it
// is there, `tbRefreshIfIcon` leaves the caption alone.
void showReadout(const std::string& text) {
    const Window window = toolbox();
    if (!window) return;
    if (!windowData<ReadoutShown>(window)) attachWindowData<ReadoutShown>(window);
    setWindowText(window, text);
}

Answer tbWindowProc(const Message& message) {
    if (const std::optional<Answer> answer = tbPaletteProc(message)) return *answer;
    if (message.id == kMsgRefreshPalette) {
        // The mark goes before the palettes are refreshed, so that a request made during the
        // refresh posts a new message and is not lost.
        detachWindowData<RefreshPending>(message.window);
        tbRefreshPalettes();
        tbNotifyStyles();
        return 0;
    }
    switch (message.id) {
    case Msg::Paint: paint(message.window); return 0;
    case Msg::LeftDown:
    case Msg::LeftDoubleClick: press(message); return 0;
    case Msg::MouseMove: offerToolName(message); return 0;
    // Closing ends the editing of the display and does not destroy the window here.
    // `tbPaletteProc` comes first and stops this when the title being edited is refused.
    case Msg::Close: dispEditEnd(); return 0;
    default: return windoidProc(message);
    }
}

}  // namespace

void tbRegisterToolbox() {
    // Windows sends double click messages only to window classes that ask for them; without this,
    // the second press would come as another plain one.
    registerWindowClass({.name = kToolboxClass, .proc = tbWindowProc, .doubleClicks = true});
    helpSetControlResolver(WindowType::Toolbox, [](Window, Point point) -> std::optional<HelpId> {
        const std::optional<ToolId> tool = tbToolAt(point);
        return tool ? std::optional(HelpId::Tool + int(*tool)) : std::nullopt;
    });
}

bool tbIsOpen() { return bool(toolbox()); }

// An open window is reused as it is, and `visible` counts only for a new one. A window created
// hidden, or for a linked icon, does not bring the palettes back.
bool tbOpenWindow(IconId icon, bool visible) {
    if (const Window window = toolbox()) {
        // The id is part of the registration, so a change of icon means registering again. This
        // must precede the refresh, which ignores any icon but the registered one.
        wndUnregister(window);
        wndRegister(window, WindowType::Toolbox, icon.bits());
        tbRefreshIfIcon(icon);
        return true;
    }
    const Window window = tbCreatePalette({.className = kToolboxClass,
                                           .title = titleOf(icon),
                                           .type = WindowType::Toolbox,
                                           .id = icon.bits(),
                                           .place = PalettePlace::Toolbox,
                                           .clientSize = kToolboxSize});
    if (window && visible) windoidShow(window, true);
    if (window && visible && !tbIsEditingLinkedIcon()) tbRestorePalettes();
    return bool(window);
}

// Without a toolbox it returns early, so a second call cannot overwrite the course's notes with
// palettes that are all closed by then.
void tbCloseWindow() {
    if (!tbIsOpen()) return;
    tbSavePalettes();
    destroyWindow(toolbox());
}

void tbSuspend(bool enable) {
    if (isWindowMinimized(wndMainWindow())) return;
    for (const WindowEntry& entry : wndEntries()) {
        if (entry.type == WindowType::Toolbox || isGraphicsPalette(entry.type))
            windoidShow(entry.window, enable);
    }
}

void tbInvalidate() { invalidateWindow(toolbox(), false); }

// Calls for the null icon or for one that is not being edited do nothing. During a readout only
// the picture is redrawn; a changed title appears when `tbEndReadout` reads it again.
void tbRefreshIfIcon(IconId icon) {
    if (!icon || icon != shownIcon()) return;
    if (!windowData<ReadoutShown>(toolbox())) setWindowText(toolbox(), titleOf(icon));
    tbInvalidate();
}

void tbRefreshTitle() { tbRefreshIfIcon(shownIcon()); }

// A rectangle from 10, 20 to 110, 70 reads "10, 20   100 x 50".
void tbShowSize(const Rect& rect) {
    showReadout(std::to_string(rect.left) + ", " + std::to_string(rect.top) + "   " +
                std::to_string(rect.width()) + " x " + std::to_string(rect.height()));
}

void tbShowPosition(Point point) { showReadout(std::to_string(point.x) + ", " + std::to_string(point.y)); }

// Does nothing unless a readout is shown, so it may be called after any press.
void tbEndReadout() {
    const Window window = toolbox();
    if (!window || !windowData<ReadoutShown>(window)) return;
    detachWindowData<ReadoutShown>(window);
    setWindowText(window, titleOf(shownIcon()));
}

// The toolbar is marked at every call, but the palettes get one message however many requests come
// before it is served. They depend on the toolbox to pass it on, so without one they are not
// refreshed from here.
void tbRequestRefresh() {
    tbarSetDirty();
    const Window window = toolbox();
    if (!window || windowData<RefreshPending>(window)) return;
    attachWindowData<RefreshPending>(window);
    postMessage(window, kMsgRefreshPalette);
}

}  // namespace loom
