/*
 * Creates, places, resizes and closes the single presentation window, a child of the main window.
 * Its handle is set by the `Create` message and cleared by `NcDestroy`, and nearly every function
 * tests it to learn whether there is a window. `simShow` creates the window or merely restacks it.
 * Closing passes through three stages: `simCloseAll` ends text editing and closes dialogs,
 * `simClose` runs the exit icon, and `simCloseWithoutExitIcon` tells the objects and destroys the
 * window. An editor that cannot be ended stops this, so the window may outlive a call to close it.
 */
#include "engine/presentation/presentation_window.h"

#include "core/rectangles.h"
#include "core/text/string_table.h"
#include "engine/kernel/run_settings.h"
#include "engine/menubar/menu_bar.h"
#include "engine/presentation/host.h"
#include "engine/presentation/size_readout.h"
#include "engine/presentation/window_messages.h"
#include "engine/run/module_table.h"
#include "engine/tracking/live_expressions.h"
#include "graphics/colors/course_colors.h"
#include "graphics/display/display_list.h"
#include "graphics/screen/presentation_screen.h"
#include "media/toolink/tool_link.h"
#include "platform/windows/focus.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/screen.h"
#include "storage/document/course.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/packaging/packager.h"
#include "toolkit/commands/commands.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/full_screen.h"
#include "toolkit/windows/presentation_placement.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

constexpr IconId kCourse = topIcon(kCourseFile);
constexpr int kTitleText = 6701;
constexpr int kChildId = 3;
// `Msg::GetMinMaxInfo` applies this to the window, `simResizeContent` to the content alone.
constexpr Size kLargestSize{4096, 4096};

Window presentationWindow;

PresentationSize sizeOption() { return iconGetInfo(kCourse, sel::kPresentationSize); }

WindowStyles styleFromOptions() {
    const bool sizable = sizeOption() == PresentationSize::Variable;
    const bool titleBar = iconGetInfo(kCourse, sel::kTitleBar);
    WindowStyles style = WindowStyle::Child | WindowStyle::SystemMenu | wndptMetricsStyle();
    style.set(WindowStyle::Caption, titleBar);
    style.set(WindowStyle::SizingFrame, sizable);
    // A plain border replaces a missing title bar, except when the window is sizable and has a
    // menu bar. A fixed window without title bar thus gets the border; a sizable one with menu bar
    // but no title bar has just its sizing frame.
    style.set(WindowStyle::Border, !titleBar && !(sizable && iconGetInfo(kCourse, sel::kMenuBar)));
    return style;
}

bool simCreate(Window behind) {
    // Read before the window exists: the handlers of `Move` and `Size` store a place while it is
    // being set up, after which a new window could pass for one with a stored place.
    const bool hasStoredPlace = wndptPresentationPlacement().stored;
    const Window window = createWindow({.className = kPresentationClass,
                                        .text = strLoadText(kTitleText),
                                        .style = styleFromOptions(),
                                        .parent = wndMainWindow(),
                                        .id = kChildId});
    if (!window) return false;

    // It wears the picture of the program that will play the piece once packaged.
    setWindowIcon(window, packRuntimeArt(iconGetInfo(kCourse, sel::kPackRuntime)));
    wndRegister(window, WindowType::Presentation);
    screenAttachWindow(window);
    if (behind) wndPlaceAfter(window, behind);
    screenSetBackgroundColor(colorFileBackground());
    // Placed before it is shown, so that it does not appear in one spot and jump to another.
    simPlaceWindow(window, hasStoredPlace);
    showWindow(window);
    if (!behind) wndBringToFront(window);
    // A copy that serves another program as its wizard tells it that it now runs.
    wizRegisterWithTarget(window, true);
    return true;
}

void simReshow(Window behind) {
    if (!behind) {
        wndBringToFront(presentationWindow);
    } else if (siblingAbove(presentationWindow) != behind) {
        // Restacked only when it is not already directly below that window.
        wndPlaceAfter(presentationWindow, behind);
        // A dialog that is still being filled is activated when it shows, with the focus in its first field.
        if (isWindowVisible(wndTopChild())) wndBringToFront(wndTopChild());
    }
    enableWindow(presentationWindow, true);
}

// The frame's messages.

void onCreate(Window window) {
    presentationWindow = window;
    wndptApplyMenuBarMode(window, false);
    if (sizeOption() == PresentationSize::Variable) {
        // The readout exists only for a sizable window, and starts below the menu bar if there is
        // one.
        sizeReadoutCreate(window, iconGetInfo(kCourse, sel::kMenuBar) ? smenuBarHeight() : 0);
    }
}

void onDestroy() {
    // The modules hear of it while the screen buffers still exist and `simGetWindow` still returns
    // the window.
    exBroadcast(&RuntimeModule::windowDestroyed);
    screenFreeBuffers();
}

/// A place that cannot be stored costs nothing but the place.
void storePlace(Window window) { static_cast<void>(wndptStorePresentationRect(window)); }

void onMove(Window window) {
    storePlace(window);
    exBroadcast(&RuntimeModule::windowMoved);
    exRaiseEvent(SysVar::WindowLeft);
    exRaiseEvent(SysVar::WindowTop);
}

void onSize(Window window) {
    storePlace(window);
    // The client rectangle is brought up to date before the events, so that whatever they set off
    // finds the new size.
    screenUpdateClientRect();
    exRaiseEvent(SysVar::WindowWidth);
    exRaiseEvent(SysVar::WindowHeight);
}

std::optional<Answer> onFramePress(const Message& message) {
    if (message.id == Msg::NcLeftDown && isSizingArea(message.hitArea())) {
        sizeReadoutShow(message.window, simContentSize());
    }
    // Answering 0 swallows a press on the caption, so a presentation that fills a maximized main
    // window cannot be dragged away. A press on the sizing frame is still passed on after the
    // readout is shown.
    const bool isFixed =
        message.hitArea() == HitArea::Caption && wndMainIsMaximized() && wndptNeedsFullScreen();
    return isFixed ? std::optional<Answer>(0) : std::nullopt;
}

std::optional<Answer> onSystemCommand(const Message& message) {
    const SystemCommand command = message.systemCommand();
    // This item of the system menu carries the number of one of the program's own commands, hence
    // the comparison of raw values.
    if (raw(command) == raw(Command::FullScreenMenuBar)) return cmdExecute(Command::FullScreenMenuBar);
    if (command != SystemCommand::Minimize && command != SystemCommand::Restore) return std::nullopt;
    // Minimizing and restoring concern the whole program, so the main window gets them instead of
    // this child.
    return postMessage(message.to(wndMainWindow()));
}

}  // namespace

std::optional<Answer> simWindowMessage(const Message& message) {
    switch (message.id) {
    case Msg::Create: onCreate(message.window); break;
    case Msg::Destroy: onDestroy(); break;
    case Msg::NcDestroy: presentationWindow = {}; break;
    case Msg::Move: onMove(message.window); break;
    case Msg::Size: onSize(message.window); break;
    // Answered even when closing was refused; the default handling would destroy the window
    // regardless.
    case Msg::Close: simCloseAll(); return 0;
    case Msg::GetMinMaxInfo: message.payload<SizeLimits>().maximumSize = kLargestSize; return 0;
    case Msg::NcLeftDown:
    case Msg::NcLeftDoubleClick: return onFramePress(message);
    case Msg::SysCommand: return onSystemCommand(message);
    case Msg::Sizing:
    case Msg::Moving: sizeReadoutFollow(message.window, message.payload<Rect>().size()); break;
    default: break;
    }
    return std::nullopt;
}

Window simGetWindow() { return presentationWindow; }

Size simContentSize() {
    if (!presentationWindow) return wndptPresentationRect().size;
    // A client rectangle starts at (0, 0), so its right and bottom are the width and height.
    const Rect content = screenRectToLogical(clientRect(presentationWindow));
    return {content.right, content.bottom};
}

bool simResizeContent(Size size) {
    if (!presentationWindow) return false;
    const Size outer = windowRect(presentationWindow).size();
    const Size content = simContentSize();
    // The frame is the difference between outer and content size and is added to the wanted
    // content. With 816 by 639 outside and 800 by 600 inside, a request for 640 by 480 gives 656
    // by 519. Sizes below 0 or above the largest are clamped.
    resizeWindow(presentationWindow,
                 {outer.width - content.width + std::clamp(size.width, 0, kLargestSize.width),
                  outer.height - content.height + std::clamp(size.height, 0, kLargestSize.height)});
    return true;
}

bool simShow(Window behind) {
    if (!presentationWindow) return isCourseOpen() && simCreate(behind);
    simReshow(behind);
    return true;
}

bool simShowAfterJump(Window behind) {
    for (const ModuleEntry& entry : runtimeModules()) {
        // Only a window that is already there is announced to the menu bar module; one that
        // `simShow` creates below is not announced here.
        if (presentationWindow && entry.id == ModuleId::MenuBar) entry.module.windowShown();
    }
    return simShow(behind);
}

bool simCloseAll() {
    if (!presentationWindow) return true;
    // Asked first, so that a refusal leaves the dialogs open and the exit icon not yet run.
    if (!presentationHooks().endTextEditing()) return false;
    for (const DialogId dialog : {DialogId::FindWord, DialogId::FindWordWithContext, DialogId::RecentPages}) {
        if (const Window window = wndFindByType(windowTypeOf(dialog))) sendMessage(window, Msg::Close);
    }
    simClose();
    // `simClose` gives no answer of its own, so the handle tells whether the window has really
    // gone.
    return !presentationWindow;
}

void simClose(bool keepWindow) {
    if (!presentationWindow) return;
    exRunExitIcon();
    simCloseWithoutExitIcon(keepWindow);
}

void simCloseWithoutExitIcon(bool keepWindow) {
    // Tested again because the exit icon has run in between and may have closed the window.
    if (!presentationWindow || !presentationHooks().endDisplayEditing()) return;
    if (!keepWindow) wndptExitFullScreen();
    for (DisplayObject& object : screenList().backToFront()) object.notify(ObjectNotice::WindowClosing);
    // The notices may have led to the window's destruction, hence another test. With `keepWindow`
    // the objects are told but window and full-screen mode stay.
    if (!keepWindow && presentationWindow) {
        wizRegisterWithTarget(presentationWindow, false);
        wndDestroy(presentationWindow);
    }
}

void simPlaceWindow(Window window, bool hasStoredPlace) {
    if (wndptPresentationFillsScreen()) return;
    Rect rect = windowRectInParent(window);
    // The course's option to centre wins over a stored place.
    if (!hasStoredPlace || iconGetInfo(kCourse, sel::kCenterOnScreen)) {
        rect = rectCenterAt(wndWorkspaceRect().center(), rect);
    }
    rect = wndKeepRectInWorkspace(rect);
    // The left edge may lie outside by the width of the border at most: with a border of 4, a left
    // of -20 becomes -4.
    moveWindow(window, {std::max(rect.left, -kWindowBorderWidth), rect.top});
}

void simPlacementSave() {
    if (presentationWindow) wndptKeepPresentationInScreen(presentationWindow);
}

bool simSizeFitsScreen(bool checkHeight, bool checkWidth) {
    if (!isCourseOpen() || !(checkHeight || checkWidth)) return false;
    if (sizeOption() == PresentationSize::FullScreen) return true;
    const Size size = wndptFileWindowRect(sizeOption()).size;
    // True when the window is at least as large as the desktop in each direction asked about. On a
    // desktop of 1024 by 768, a size of 1024 by 700 gives true for the width alone and false for
    // both.
    return (!checkHeight || size.height >= desktopSize().height) &&
           (!checkWidth || size.width >= desktopSize().width);
}

void simApplyFileOptions() {
    screenSetBackgroundColor(colorFileBackground());
    if (presentationWindow) wndptApplyMenuBarMode(presentationWindow, true);
}

bool exPresentationActive() {
    // An active main window is not enough: another child on top of this one also makes it
    // inactive.
    return presentationWindow && activeWindow() == wndMainWindow() && wndTopChild() == presentationWindow;
}

bool exFlushInput(InputKind what) {
    const auto flush = [what](InputKind kind, MessageRange range) {
        return presentationWindow && Flags(what).has(kind) && discardMessages({presentationWindow, range});
    };
    // Flushed into a variable first, because a single `||` over both calls would leave the second
    // kind in the queue once the first had found something.
    const bool hadMouse = flush(InputKind::Mouse, kMouseMessages);
    return flush(InputKind::Keyboard, kKeyMessages) || hadMouse;
}

}  // namespace loom
