/*
 * Records how the presentation window stands and later brings it back to that state, and switches
 * the piece between running and paused. Restoring shows a window that was open, puts back the
 * response areas, the edited icon and the caption, and then either sets the run state again or
 * closes a window that was not open before.
 */
#include "engine/presentation/host.h"
#include "engine/run/run.h"
#include "graphics/display/display_list.h"
#include "graphics/screen/presentation_screen.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/windows/full_screen.h"
#include "toolkit/windows/presentation_placement.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

void restoreEditing(IconId wanted) {
    const PresentationHooks& hooks = presentationHooks();
    const IconId edited = hooks.editedIcon();
    if (edited == wanted) return;
    // If the edited icon refuses to close, the toolbox stays, but a valid wanted icon is opened
    // all the same.
    const bool closed = !edited || hooks.closeEditedIcon();
    if (iconIsValid(wanted)) {
        hooks.openForEditing(wanted);
    } else if (closed) {
        hooks.closeToolbox();
    }
}

void restoreCaption(bool hidden) {
    if (wndMainIsMaximized() && wndptNeedsFullScreen() && wndptCaptionHidden() != hidden) {
        wndptSetMenuBarShown(hidden);
    }
}

}  // namespace

void simSetRunning(bool running) {
    // Returns when nothing would change: running is asked for and it is not paused, or the
    // reverse.
    if (running != exIsPaused()) return;
    exPauseOrResume(running);
    if (!running) return;
    for (DisplayObject& object : screenList().backToFront()) {
        if (object.isSelected()) object.setSelected(false);
    }
    presentationHooks().deselectEditedObjects();
}

PresentationWindowState simSaveWindowState() {
    const Window window = simGetWindow();
    const IconId edited = presentationHooks().editedIcon();
    return {.open = bool(window),
            .neighbour = window && !edited ? siblingAbove(window) : Window(),
            .running = !exIsPaused(),
            .shownAreas = presentationHooks().shownAreas(),
            .editIcon = edited,
            .captionHidden = wndptCaptionHidden()};
}

void simRestoreWindowState(const PresentationWindowState& state) {
    if (state.open) {
        simSetRunning(state.running);
        // The neighbour may have been destroyed since the state was saved; the window then comes
        // to the front.
        simShow(isWindow(state.neighbour) ? state.neighbour : Window());
    }
    presentationHooks().showAreas(state.shownAreas);
    if (!simGetWindow()) return;

    restoreEditing(state.editIcon);
    restoreCaption(state.captionHidden);
    if (state.open) {
        // Set once more because showing the window and opening an icon lie in between; if the
        // state still holds, the call does nothing.
        simSetRunning(state.running);
    } else {
        simClose();
    }
}

}  // namespace loom
