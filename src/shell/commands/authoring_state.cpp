/*
 * Takes a fresh snapshot of what the author is working on, which the command rules and actions
 * then read. The active window is found first, since its type decides which file is shown. The
 * target icon and text style come last, because they are drawn from the parts already filled in.
 */
#include "shell/commands/authoring_state.h"

#include "platform/windows/focus.h"
#include "storage/document/course.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

Window menuActiveWindow() {
    const Window dialog = dlgActiveDialog();
    // A dialog that is merely open does not count: unless the focus is in one of its edits, the
    // topmost child window is active.
    const bool typingInDialog = isEditControl(focusWindow()) && isChildWindow(dialog, focusWindow());
    return typingInDialog ? dialog : wndTopChild();
}

IconId menuTargetIcon(const AuthoringState& now) {
    // The edited icon wins even while a map or library window is active.
    if (now.editing()) return now.editor.icon;
    if (now.inPresentation()) return now.run.selectedIcon;
    if (now.inLibrary()) return now.library.singleSelection;
    return now.inMap() ? now.flowline.singleSelection : IconId();
}

}  // namespace

IconId AuthoringState::shownRoot() const { return inLibrary() ? libraryRoot(shownFile) : topIcon(shownFile); }

AuthoringState readAuthoringState() {
    AuthoringState now;
    now.modal = dlgModalWindowOpen();
    now.active = menuActiveWindow();
    now.activeType = wndTypeOf(now.active);
    now.dialogEdit = dlgSendMenuUpdate(now.active);
    now.dialogText = dlgTextTarget(now.active);
    now.course = isCourseOpen();
    // Without a course the rest keeps its defaults, so there is no target and no shown file.
    if (!now.course) return now;

    now.courseHasIcons = bool(iconFirstChild(topIcon(kCourseFile)));
    now.shownFile = now.inLibrary() ? FileIndex(wndIdOf(now.active)) : kCourseFile;
    now.flowline = readFlowlineState(now.active);
    now.library = readLibraryState(now.active);
    now.editor = readEditorState();
    now.run = readRunState();
    now.target = menuTargetIcon(now);
    now.text = menuTextStyleState(now);
    return now;
}

}  // namespace loom
