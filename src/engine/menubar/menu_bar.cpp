/*
 * Draws a strip of menu titles in its own child window and opens a popup menu under the one that
 * is pressed. A press goes from the window procedure to smenuTrack, which posts the chosen id back
 * to the strip as a command; onChoice then sends it on as a system command or to the handler. All
 * parts share the one `bar` record, whose menu outlives the window. Title positions are not stored
 * but worked out from the menu each time, so drawing and hit testing agree.
 */
#include "engine/menubar/menu_bar.h"

#include "engine/presentation/host.h"
#include "engine/run/run.h"
#include "graphics/screen/presentation_screen.h"
#include "graphics/ui_fonts.h"
#include "platform/base/scope.h"
#include "platform/controls/menu.h"
#include "platform/drawing/art.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text.h"
#include "platform/system/clock.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "toolkit/windows/presentation_placement.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr char kBarClass[] = "CLX_MBAR_CLASS";
// The strip keeps this width whatever its parent's size. The parent clips what sticks out.
constexpr int kBarWidth = 10000;

struct MenuBar {
    RuntimeMenu menu;
    Window window;
    // Kept apart from the window's existence, so the setting can change while there is no window.
    bool shown = true;
    std::optional<int> openTitle;
    std::function<void(int)> handler;
    std::function<void(int)> picker;
} bar;

// Layout and drawing.

int titleWidth(const RuntimeMenuItem& title) {
    if (title.id == kSystemMenuItem) return wndMenuBarHeight();
    // About half the widest character and a pixel on each side: a maximum width of 15 gives (15 +
    // 1) / 2 + 1 = 9, so a 30 pixel caption takes 48.
    const int padding = (uiFontGet(UiFont::Menu).maxCharWidth + 1) / 2 + 1;
    return measureText(uiFontHandle(UiFont::Menu), title.caption, kBarWidth, {.mnemonics = true}).width +
           2 * padding;
}

std::optional<int> titleAt(Point point) {
    for (const RuntimeMenuItem& title : bar.menu) {
        if (smenuTitleRect(title.id).contains(point)) return title.id;
    }
    return std::nullopt;
}

void drawTitle(Dc dc, const RuntimeMenuItem& title) {
    const Rect rect = smenuTitleRect(title.id);
    const bool open = bar.openTitle == title.id;
    if (open) fillRect(dc, rect, systemColor(SystemColor::Highlight));
    if (title.id == kSystemMenuItem) {
        const Point corner = rect.center() - Point{kSmallIconSize / 2, kSmallIconSize / 2};
        return drawArt(dc, corner, "app/courseloom", {.size = {kSmallIconSize, kSmallIconSize}});
    }
    setTextColor(dc, systemColor(open ? SystemColor::HighlightText : SystemColor::ButtonText));
    drawText(dc, rect, title.caption,
             {.alignX = AlignX::Center, .alignY = AlignY::Center, .mnemonics = true});
}

void paintBar(Window window) {
    const PaintScope paint(window);
    uiFontSelect(paint.dc(), UiFont::Menu);
    for (const RuntimeMenuItem& title : bar.menu) drawTitle(paint.dc(), title);
    // The strip is one pixel higher than its titles, and this line fills that last row.
    fillRect(paint.dc(), {0, wndMenuBarHeight(), kBarWidth, smenuBarHeight()},
             systemColor(SystemColor::ButtonShadow));
}

// Opening menus.

/// A copy of the main window's system menu, as its state allows.
Menu makeSystemPopup() { return createMenu(systemMenuEntries(wndMainWindow())); }

Menu makePopup(const RuntimeMenu& items) {
    std::vector<MenuEntry> entries;
    for (const RuntimeMenuItem& item : items) {
        // While the run is paused the entries are still listed, but none can be chosen.
        entries.push_back({.id = item.id,
                           .text = item.isSeparator() ? "" : item.textWithKey(),
                           .enabled = !item.disabled && !exIsPaused(),
                           .checked = item.checked});
    }
    return createMenu(std::move(entries));
}

void showOpenTitle(std::optional<int> title) {
    bar.openTitle = title;
    smenuRedraw();
}

/// Answers the title that the pointer has moved on to, if that is why the menu closed.
std::optional<int> smenuTrack(Window window, int titleId) {
    const RuntimeMenuItem* title = smenuFindItem(bar.menu, titleId);
    // A title without a popup opens nothing and ends the loop in onPress. The system item passes
    // because its entries come from the main window instead.
    if (!title || (title->popup.empty() && titleId != kSystemMenuItem)) return std::nullopt;
    const Menu popup = titleId == kSystemMenuItem ? makeSystemPopup() : makePopup(title->popup);
    // Runs on every way out from here, so neither the menu nor the highlight is left over, even
    // when the pointer goes on to another title.
    const ScopeExit closing([popup] {
        destroyMenu(popup);
        showOpenTitle(std::nullopt);
    });
    showOpenTitle(titleId);

    std::optional<int> next;
    const auto isOverOtherTitle = [&](Point onScreen) {
        // Each call overwrites the last result, so `next` is empty again when the pointer returns
        // to the open title or leaves the titles.
        next = titleAt(screenToClient(window, onScreen));
        if (next == titleId) next.reset();
        return next.has_value();
    };
    // The second press of a double click on the system item comes while its menu is open, and closes the
    // window as the system menu's own picture does.
    const uint64_t openedAt = tickCount64();
    bool closes = false;
    const auto takesPress = [&](Point onScreen) {
        // With a double click time of 500 ms, a press on the system item 400 ms after opening
        // closes the window, and one after 600 ms does not.
        closes = titleId == kSystemMenuItem && tickCount64() - openedAt <= uint64_t(doubleClickTimeMs()) &&
                 titleAt(screenToClient(window, onScreen)) == kSystemMenuItem;
        return closes;
    };
    const Point corner = clientToScreen(window, {smenuTitleRect(titleId).left, smenuBarHeight()});
    std::optional<int> chosen = trackPopupMenu(popup, corner, window, isOverOtherTitle, takesPress);
    if (closes) chosen = raw(SystemCommand::Close);
    if (!chosen) return next;
    // Posted rather than called, so that the choice is handled from the message loop, after the
    // popup has been destroyed and the title redrawn.
    postMessage(Message::command(window, *chosen));
    return std::nullopt;
}

// Tracks one title after another for as long as the pointer moves on to a new one. The window is
// tested before each round, since it may have been destroyed while a menu was open.
void onPress(const Message& message) {
    if (!presentationHooks().finishTitleEditing()) return;
    std::optional<int> title = titleAt(message.point);
    // Calls a copy, as the picker may replace or clear itself while it runs.
    if (title && bar.picker) return std::function(bar.picker)(*title);
    while (title && isWindow(message.window)) title = smenuTrack(message.window, *title);
}

void onChoice(int id) {
    // Ids from Size upwards count as system commands and never reach the handler, so the items of
    // a piece need lower ids. Close goes to the presentation window, the rest to the main window.
    if (id >= raw(SystemCommand::Size)) {
        const auto command = SystemCommand(id);
        postMessage(
            Message::system(command == SystemCommand::Close ? simGetWindow() : wndMainWindow(), command));
    } else if (bar.handler) {
        std::function(bar.handler)(id);  // a copy, as it may set another
    }
}

Answer smenuWndProc(const Message& message) {
    switch (message.id) {
    case Msg::Paint: paintBar(message.window); return 0;
    case Msg::Command: onChoice(message.commandId()); return 0;
    case Msg::LeftDown: onPress(message); return 0;
    case Msg::LeftDoubleClick:
        if (titleAt(message.point) == kSystemMenuItem) {
            onChoice(raw(SystemCommand::Close));
        } else {
            // The window class asks for double clicks, so a quick second press arrives as this
            // message instead of LeftDown and would otherwise be lost.
            onPress(message);
        }
        return 0;
    // Forgets the handle however the window came to be destroyed, also along with its parent, so
    // that the next showing creates a new one.
    case Msg::NcDestroy: bar.window = {}; return 0;
    default: return defaultWindowProc(message);
    }
}

void createBarWindow(Window parent) {
    bar.window = createWindow({.className = kBarClass,
                               .text = "MBar Window",
                               .style = WindowStyle::Child | WindowStyle::Visible,
                               .rect = Rect::at({}, {kBarWidth, smenuBarHeight()}),
                               .parent = parent});
}

}  // namespace

void smenuStartUp() {
    bar = {};
    registerWindowClass({.name = kBarClass,
                         .proc = smenuWndProc,
                         .background = SystemColor::ButtonFace,
                         .doubleClicks = true});
}

RuntimeMenu& smenuBar() { return bar.menu; }

void smenuRedraw() {
    if (!bar.window) return;
    invalidateWindow(bar.window);
    // Paints at once rather than when the queue is next idle, so the highlight shows before the
    // popup is tracked.
    updateWindow(bar.window);
}

void smenuSetHandler(std::function<void(int)> handler) { bar.handler = std::move(handler); }

void smenuSetTitlePicker(std::function<void(int)> picker) { bar.picker = std::move(picker); }

void smenuShowBar(bool shown, bool keepPlace) { smenuShowBarEx(shown, keepPlace, true); }

void smenuShowBarEx(bool shown, bool keepPlace, bool apply) {
    const bool changes = std::exchange(bar.shown, shown) != shown;
    // A negative origin moves the piece down: with a strip of 21 pixels, the origin -21 puts
    // logical row 0 at client row 21. This happens even without `apply`.
    screenScrollTo({0, shown && !keepPlace ? -smenuBarHeight() : 0});
    const Window parent = simGetWindow();
    if (!apply || !parent) return;

    if (!shown) {
        destroyWindow(bar.window);
    } else if (bar.window) {
        resizeWindow(bar.window, {kBarWidth, smenuBarHeight()});
    } else {
        createBarWindow(parent);
    }
    // Only a real change alters the height, so showing the strip twice does not enlarge the window
    // twice. With a strip of 21, a height of 300 becomes 321, and hiding brings back 300.
    if (changes && !keepPlace) {
        const Size size = windowRect(parent).size();
        resizeWindow(parent, {size.width, size.height + (shown ? smenuBarHeight() : -smenuBarHeight())});
    }
}

bool smenuBarShown() { return bar.shown; }

int smenuBarHeight() { return wndMenuBarHeight() + 1; }

// Adds up the widths of the titles before it: after widths of 20 and 50, a third title 60 wide
// spans 70 to 130. If an id occurs twice, the first title is answered.
Rect smenuTitleRect(int titleId) {
    int left = 0;
    for (const RuntimeMenuItem& title : bar.menu) {
        const int right = left + titleWidth(title);
        if (title.id == titleId) return {left, 0, right, wndMenuBarHeight()};
        left = right;
    }
    return {};
}

}  // namespace loom
