#include "platform/controls/dialog.h"

#include <iostream>

#include "platform/base/arithmetic.h"
#include "platform/base/scope.h"
#include "platform/controls/dialog_state.h"
#include "platform/controls/layout_engine.h"
#include "platform/controls/modal_scope.h"
#include "platform/windows/focus.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "platform/windows/window.h"

namespace loom {
namespace {

/// How far the edges of a control have moved once its dialog has grown by `by`.
Rect shiftFor(const Rect& growth, Point by) {
    return {mulDiv(growth.left, by.x, kGrowthUnit), mulDiv(growth.top, by.y, kGrowthUnit),
            mulDiv(growth.right, by.x, kGrowthUnit), mulDiv(growth.bottom, by.y, kGrowthUnit)};
}

/// Moves each control from where it is now, which its handler may have changed.
void followSize(DialogState& state, Size client) {
    const Point grown{std::max(0, client.width - state.naturalClient.width),
                      std::max(0, client.height - state.naturalClient.height)};
    const Point before = std::exchange(state.grown, grown);
    if (grown == before) return;
    for (const DialogState::Follower& follower : state.followers) {
        const Rect from = shiftFor(follower.growth, before);
        const Rect to = shiftFor(follower.growth, grown);
        const bool parked = isControlParked(follower.control);
        Rect rect = windowRectInParent(follower.control);
        if (parked) rect = mirroredRect(rect);
        rect = {rect.left + to.left - from.left, rect.top + to.top - from.top,
                rect.right + to.right - from.right, rect.bottom + to.bottom - from.bottom};
        setWindowRect(follower.control, parked ? mirroredRect(rect) : rect);
    }
}

void restoreFocus(Window dialog, const DialogState& state) {
    if (isChildWindow(dialog, focusWindow())) return;
    const Window last = state.lastFocus;
    if (isWindowVisible(last) && isWindowEnabled(last)) {
        setFocusWindow(last);
    } else if (const Window first = nextTabStop(dialog, {})) {
        focusDialogControl(first);
    } else if (focusWindow() != dialog) {
        setFocusWindow(dialog);
    }
}

Answer defaultDialogProc(const Message& message) {
    const Window dialog = message.window;
    DialogState* state = windowData<DialogState>(dialog);
    if (!state) return defaultWindowProc(message);
    switch (message.id) {
    case Msg::Activate:
        if (message.flag()) {
            restoreFocus(dialog, *state);
        } else if (isChildWindow(dialog, focusWindow())) {
            state->lastFocus = focusWindow();
        }
        return 0;
    case Msg::SetFocus: restoreFocus(dialog, *state); return 0;
    case Msg::Close: postMessage(Message::command(dialog, kCancelItem)); return 0;
    case Msg::Command:
        if (noteOf(message) == ControlNote::Clicked &&
            (message.commandId() == kOkItem || message.commandId() == kCancelItem)) {
            endDialog(dialog, message.commandId());
        }
        return 0;
    default: return defaultWindowProc(message);
    }
}

Answer dialogClassProc(const Message& message) {
    if (message.id == Msg::NcCreate) {
        attachWindowData(message.window,
                         std::any_cast<DialogState>(message.payload<const WindowSpec>().parameter));
    }
    DialogState* state = windowData<DialogState>(message.window);
    if (!state) return defaultWindowProc(message);
    if (message.id == Msg::Size && message.showState() != ShowState::Minimized) {
        followSize(*state, message.clientSize());
    }
    if (message.id == Msg::GetMinMaxInfo && !state->followers.empty()) {
        message.payload<SizeLimits>().minimumSize = state->naturalSize;
    }
    static const WindowProc kNext = defaultDialogProc;
    return state->proc ? state->proc(message, kNext) : defaultDialogProc(message);
}

WindowStyles frameOf(const LayoutNode& layout, bool mayBeChild) {
    WindowStyles style = WindowStyle::Caption;
    style.set(layout.has("resizable") ? WindowStyle::SizingFrame : WindowStyle::DialogFrame);
    style.set(WindowStyle::SystemMenu, !layout.has("noclose"));
    style.set(WindowStyle::MaximizeBox, layout.has("maximize"));
    style.set(WindowStyle::MinimizeBox, layout.has("minimize"));
    style.set(WindowStyle::ToolWindow, layout.word("frame") == "palette");
    style.set(WindowStyle::Child, mayBeChild && !layout.has("frame"));
    return style;
}

/// Centred over the owner and inside its monitor, or inside the client area of a parent.
Point startingCorner(Size size, Window owner, bool child) {
    const Rect area = child ? clientRect(owner) : (owner ? nearestMonitor(owner) : primaryMonitor()).workArea;
    const Point middle = (child || !isWindowVisible(owner) ? area : windowRect(owner)).center();
    return {std::max(area.left, std::min(middle.x - size.width / 2, area.right - size.width)),
            std::max(area.top, std::min(middle.y - size.height / 2, area.bottom - size.height))};
}

bool createControls(Window dialog, const FrozenLayout& frozen, bool followsSize) {
    DialogState& state = *windowData<DialogState>(dialog);
    for (const DialogPage& page : frozen.pages) state.pages.push_back({page.id, page.caption, page.shown});
    for (const PlacedControl& placed : frozen.controls) {
        ControlSpec spec = placed.spec;
        if (placed.parked) spec.rect = mirroredRect(spec.rect);
        if (placed.page != 0) spec.visible = false;
        const Window control = createControl(dialog, spec);
        if (!control) {
            std::cerr << "Dialog item " << spec.id << " of class \"" << spec.className
                      << "\" cannot be made\n";
            return false;
        }
        const auto page = std::ranges::find(state.pages, placed.page, &DialogPageControls::id);
        if (page != state.pages.end()) page->controls.push_back(control);
        if (followsSize) state.followers.push_back({control, placed.growth});
    }
    return true;
}

/// A dialog with its controls, which has not yet been sent `Msg::InitDialog`.
Window buildDialog(const LayoutNode& layout, Window owner, ChainedProc proc, bool modal) {
    registerControlClasses();
    const FrozenLayout frozen = freezeLayout(layout);
    const WindowStyles style = frameOf(layout, owner && !modal);
    const bool child = style.has(WindowStyle::Child);
    if (!child) owner = topLevelWindow(owner);
    const Size size = windowRectForClient(Rect::at({}, frozen.size), style).size();
    const Window dialog = createWindow({
        .className = std::string(kDialogClass),
        .text = layout.text,
        .style = style,
        .rect = Rect::at(startingCorner(size, owner, child), size),
        .parent = owner,
        .parameter =
            DialogState{
                .proc = std::move(proc), .modal = modal, .naturalClient = frozen.size, .naturalSize = size},
    });
    if (!dialog) return {};
    if (createControls(dialog, frozen, layout.has("resizable") && layout.word("resizable") != "manual"))
        return dialog;
    destroyWindow(dialog);
    return {};
}

std::optional<LayoutNode> loadOrComplain(int number) {
    ParsedLayout layout = loadDialogLayout(number);
    if (layout) return std::move(*layout);
    std::cerr << "Dialog " << number << ": " << layout.error() << '\n';
    return std::nullopt;
}

bool isRunning(Window dialog) {
    const DialogState* state = windowData<DialogState>(dialog);
    return state && isWindow(dialog) && !state->result;
}

void runMessages(Window dialog) {
    while (isRunning(dialog)) {
        Message message = getMessage();
        if (message.id == Msg::Quit) {
            sendMessage(Message::command(dialog, kCancelItem));
            return postQuitMessage(message.number());
        }
        if (callMessageFilter(message) || handleDialogKey(dialog, message)) continue;
        translateMessage(message);
        dispatchMessage(message);
    }
}

}  // namespace

void registerDialogClass() {
    registerWindowClass({.name = std::string(kDialogClass),
                         .proc = dialogClassProc,
                         .background = SystemColor::ButtonFace,
                         .doubleClicks = true});
}

void noteDialogFocus(Window control) {
    if (DialogState* state = windowData<DialogState>(parentWindow(control))) state->lastFocus = control;
}

Window lastFocusedControl(Window dialog) {
    if (!isDialog(dialog)) return {};
    return parentWindow(focusWindow()) == dialog ? focusWindow() : windowData<DialogState>(dialog)->lastFocus;
}

Window createDialog(const LayoutNode& layout, Window owner, ChainedProc proc) {
    const Window dialog = buildDialog(layout, owner, std::move(proc), false);
    if (dialog) sendMessage(dialog, Msg::InitDialog);
    return isWindow(dialog) ? dialog : Window();
}

Window createDialog(int layout, Window owner, ChainedProc proc) {
    const std::optional<LayoutNode> loaded = loadOrComplain(layout);
    return loaded ? createDialog(*loaded, owner, std::move(proc)) : Window();
}

std::optional<int> runDialog(const LayoutNode& layout, Window owner, ChainedProc proc) {
    ModalScope modal;
    const Window dialog = buildDialog(layout, owner, std::move(proc), true);
    if (!dialog) return std::nullopt;
    const ScopeExit close([&] {
        modal.enableWindows();
        destroyWindow(dialog);
    });
    sendMessage(dialog, Msg::InitDialog);
    if (isRunning(dialog)) showWindow(dialog);
    runMessages(dialog);
    const DialogState* state = windowData<DialogState>(dialog);
    return state ? state->result.value_or(kCancelItem) : kCancelItem;
}

std::optional<int> runDialog(int layout, Window owner, ChainedProc proc) {
    const std::optional<LayoutNode> loaded = loadOrComplain(layout);
    return loaded ? runDialog(*loaded, owner, std::move(proc)) : std::nullopt;
}

void endDialog(Window dialog, int result) {
    if (!isModalDialog(dialog)) return;
    windowData<DialogState>(dialog)->result = result;
    postMessage(dialog, Msg::Null);
}

bool isDialog(Window window) { return windowData<DialogState>(window) != nullptr; }

bool isModalDialog(Window window) { return isDialog(window) && windowData<DialogState>(window)->modal; }

Size naturalDialogSize(Window dialog) {
    return isDialog(dialog) ? windowData<DialogState>(dialog)->naturalSize : Size{};
}

bool isControlParked(Window control) {
    const Rect rect = windowRectInParent(control);
    return !rect.empty() && isParkedRect(rect);
}

void parkControl(Window control, bool park) {
    if (isControlParked(control) != park) setWindowRect(control, mirroredRect(windowRectInParent(control)));
}

std::vector<DialogPageControls> dialogPages(Window dialog) {
    return isDialog(dialog) ? windowData<DialogState>(dialog)->pages : std::vector<DialogPageControls>();
}

}  // namespace loom
