#include "toolkit/dialog/dialog_handler.h"

#include "platform/controls/dialog.h"
#include "platform/controls/tab_control.h"
#include "platform/controls/tool_tip.h"
#include "platform/drawing/shapes.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialog_instance.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_placement.h"
#include "toolkit/dialog/host.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {

void DlgHandler::onPlaceAt(Point inMainWindow) {
    const Rect workspace = wndWorkspaceRect();
    const Size size = windowRect(dialog_).size();
    dlgMoveInMain(dialog_,
                  {std::max(workspace.left, std::min(inMainWindow.x, workspace.right - size.width)),
                   std::max(workspace.top, std::min(inMainWindow.y, workspace.bottom - size.height))});
}

void DlgHandler::onPlace() { onPlaceAt(dlgPlaceTopRight(dlgMainRectOf(dialog_)).topLeft()); }

void DlgHandler::placeAsKept(const Rect& kept, Size smallest) {
    const Size room = wndWorkspaceRect().size();
    resizeWindow(dialog_, {std::max(std::min(kept.width(), room.width), smallest.width),
                           std::max(std::min(kept.height(), room.height), smallest.height)});
    onPlaceAt(kept.topLeft());
}

bool DlgHandler::onBuildTabs() {
    const Window tabs = dlgItem(dialog_, kTabsItem);
    if (!isControlOfKind(tabs, ControlKind::TabStrip)) return true;
    if (!addLayoutTabs(tabs)) return false;
    chooseTab(tabs, firstTab());
    return true;
}

void DlgHandler::onCommand(const DlgCommand& command) {
    if (command.kind != DlgCommandKind::Clicked && command.kind != DlgCommandKind::Plain) return;
    if (command.item == kCancelItem) return dlgEnd(dialog_, kCancelItem, kCancelItem, DlgEnding::Cancelled);
    if (command.item != kOkItem) return;
    dlgEnd(dialog_, kOkItem, kOkItem);
    if (dialogHooks().mapRedrawIcon && iconIsValid(icon())) dialogHooks().mapRedrawIcon(icon());
}

void DlgHandler::onSwitchTab(int, int to) { dlgSelectTab(dialog_, to); }

void DlgHandler::onCloseBox() {
    dlgSendValidated(*this,
                     {dlgIsItemEnabled(dialog_, kOkItem) ? kOkItem : kCancelItem, DlgCommandKind::Clicked});
}

void DlgHandler::onDrawItemFocus(const DlgDrawing& drawing, bool) {
    constexpr int kInsideFrame = 3;
    drawFocusRect(drawing.dc, drawing.rect.inflated(-kInsideFrame));
}

WindowUse DlgHandler::onClickBelow(Window) {
    return toleratesOtherWindows() ? WindowUse::Allowed : WindowUse::Refused;
}

bool DlgHandler::onMouseElsewhere(const Message&) {
    if (toleratesOtherWindows()) return false;
    withdrawToolTip();
    return true;
}

DlgEditMenuState DlgHandler::editMenuState() {
    DlgEditMenuState menu;
    for (int action = 0; action <= raw(EditAction::SelectAll); ++action) {
        menu.allow(EditAction(action), canDoEditAction(lastFocusedControl(dialog_), EditAction(action)));
    }
    return menu;
}

void DlgHandler::onEditCommand(EditAction action) { doEditAction(lastFocusedControl(dialog_), action); }

bool DlgHandler::takesPastedText() { return dlgRecordedFocusIsEdit(dialog_); }

}  // namespace loom
