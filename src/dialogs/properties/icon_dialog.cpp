/*
 * Gives property dialogs their frame: a snapshot of the icon to go back to, a changed presentation
 * window for the time of editing, and mouse handling in that window. onCreate takes the snapshot
 * and onCancel puts it back; onClosing runs the final updates and restores the window. Edits are
 * made to the icon itself, which is why Cancel has to undo them. Stage drags run either through
 * the editing tools or through the engine, and pointerHasMouse_ tells which.
 */
#include "dialogs/properties/icon_dialog.h"

#include "core/rectangles.h"
#include "displayedit/tools/tools.h"
#include "engine/input/mouse_input.h"
#include "engine/objects/runtime_object.h"
#include "mapwin/map/open_icon.h"
#include "platform/windows/message_queue.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/references/back_references.h"
#include "toolkit/commands/commands.h"
#include "toolkit/commands/edit_op.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/help/help_pages.h"

namespace loom {
namespace {

bool sameReferences(const ReferenceList& a, const ReferenceList& b) {
    // The order of the entries counts too: the same references listed differently are not equal.
    return std::ranges::equal(a, b, [](const ReferenceEntry& x, const ReferenceEntry& y) {
        return x.reference == y.reference && x.count == y.count;
    });
}

}  // namespace

bool IconDialog::onCreate() {
    items_.attach(dialog(), icon());
    // Collected before anything is changed, so a failure can refuse the dialog without side
    // effects.
    const std::optional<ReferenceList> references = iconCollectReferences(icon());
    if (!iconIsValid(icon()) || !references) return false;

    openedWithCtrl_ = mapOpenedWithCtrl();
    // Must be saved before adjustPresentation() alters the window, as onClosing goes back to this
    // state.
    presentationBefore_ = simSaveWindowState();
    // This may end a display-editing session, which stores the icon; so the snapshot comes after it.
    adjustPresentation();
    undoClear();
    // Collected again because ending the editing session may have changed the icon; the earlier
    // list serves if that fails.
    snapshot_.references = iconCollectReferences(icon()).value_or(*references);
    snapshot_.header = iconHeaderToMemory(icon());
    snapshot_.properties = iconPropListCopy(icon());
    // Registered last, so a dialog that was refused leaves no observer behind.
    addIconObserver(*this);
    return true;
}

void IconDialog::iconDeleting(IconId going) {
    if (going != icon() || iconGone_) return;
    iconGone_ = true;
    // Told in the middle of the deletion, it closes once that is over.
    const Window window = dialog();
    // The call captures the window and not this object, which may no longer exist when it runs.
    postCall(window, [window] { dlgCloseModeless(window, kCancelItem); });
}

void IconDialog::adjustPresentation() {
    PresentationWindowState state = simSaveWindowState();
    if (wantsPresentation()) {
        state.open = true;
        state.neighbour = dialog();
    }
    state.running = false;
    state.editIcon = {};
    state.captionHidden = true;
    // Derived dialogs have the last word, after the common settings and before the state is
    // applied.
    onAdjustPresentation(state);
    simRestoreWindowState(state);
}

bool IconDialog::onFill() {
    onLoad();
    return true;
}

bool IconDialog::onValidate(const DlgCommand& command) {
    if (iconGone_) return false;
    // Help works even while a field holds a fault, because it does not store the fields.
    return command.item == kHelpItem || items_.storeEnabled();
}

void IconDialog::onCommand(const DlgCommand& command) {
    if (command.item == kOkItem || command.item == kCancelItem) return DlgHandler::onCommand(command);
    if (command.clicked(kHelpItem)) return helpForWindow(dialog());
    // Commands that come from filling the fields are not the author's changes.
    if (items_.isLoading()) return;
    items_.react(command);
    onChanged(command);
}

void IconDialog::onCancel() {
    // A drag still under way is ended before the icon is restored, so that its outcome is undone
    // as well.
    endStageDrag();
    if (iconGone_) return;
    // Collected before the restore, because afterwards the icon no longer shows which references
    // the editing had added.
    const ReferenceList edited = iconCollectReferences(icon()).value_or(ReferenceList());
    // If the header cannot be restored, cancelled_ stays false and onClosing treats the edits as
    // kept.
    cancelled_ = iconHeaderFromMemory(icon(), snapshot_.header);
    if (!cancelled_) return;
    (void)iconPropListStore(icon(), snapshot_.properties);
    // A dialog that was opened from this one may have entered its references already.
    if (!sameReferences(edited, snapshot_.references)) bkrefUpdate(icon(), edited);
}

void IconDialog::onClosing(int) {
    endStageDrag();
    removeIconObserver(*this);
    // An icon that is gone can be neither updated nor have its references entered.
    if (iconGone_ || !iconIsValid(icon())) return;
    if (!cancelled_) {
        iconChanged(icon());
        bkrefUpdate(icon(), snapshot_.references);
    }
    // The caption keeps its present state; the rest goes back to how it was before the dialog.
    presentationBefore_.captionHidden = simSaveWindowState().captionHidden;
    simRestoreWindowState(presentationBefore_);
}

void IconDialog::closeAndOpenIcon(KeyModifiers keys) {
    DlgHandler::onCommand({kOkItem, DlgCommandKind::Clicked});
    mapOpenIcon(icon(), IconView::Content, keys);
}

WindowUse IconDialog::onClickBelow(Window clicked) {
    if (!worksInPresentation()) return DlgHandler::onClickBelow(clicked);
    return clicked == simGetWindow() ? WindowUse::WithoutActivation : WindowUse::Refused;
}

bool IconDialog::pressStageObject(DisplayObject* object, Point at) {
    // The press counts if the object is the one found at that point, or if it has a handle there.
    if (!object || (exObjectAtPoint(at) != object && object->hitHandle(at) == ObjectHandle::None))
        return false;
    pointerHasMouse_ = true;
    pointerPlace_ = at;
    tbEditInput({.window = simGetWindow(), .id = Msg::LeftDown, .point = at});
    return true;
}

void IconDialog::dragStageObject(IconObjectRef ref, Point grab, std::function<void(Point)> dropped,
                                 DragConstraint constraint) {
    DisplayObject* object = exFindObject(ref);
    if (!object) return;
    // Keeps the distance between pointer and centre, so the object does not jump when grabbed: a
    // centre at (100, 80) grabbed at (90, 75) gives (10, 5).
    constraint.offset = rectCenter(object->bounds()) - grab;
    exDragStart(*object, std::move(constraint));
    // Captures the reference and not the pointer, since the object may vanish during the drag; in
    // that case dropped is not called.
    exCaptureStart(grab, [ref, dropped = std::move(dropped)] {
        if (const std::optional<Point> center = exObjectCenter(ref.icon, ObjectNumber(ref.object)))
            dropped(*center);
    });
}

void IconDialog::endStageDrag() {
    // The tools get a release at the last known place, so they do not go on waiting for one. The
    // exchange keeps a second call from sending another.
    if (std::exchange(pointerHasMouse_, false)) {
        tbEditInput({.window = simGetWindow(), .id = Msg::LeftUp, .point = pointerPlace_});
    } else if (!exMouseIsIdle()) {
        exDragEndAll();
        exMouseReset();
    }
}

void IconDialog::followStageMouse(const Message& mouse) {
    // Mouse moves without a press that began a drag are of no interest.
    if (!pointerHasMouse_ && exMouseIsIdle()) return;
    const bool released = mouse.id == Msg::LeftUp;
    if (pointerHasMouse_) {
        pointerPlace_ = mouse.point;
        tbEditInput({.window = simGetWindow(), .id = mouse.id, .first = mouse.first, .point = mouse.point});
    } else {
        exMouseMove(mouse.point);
        if (released) exMouseUp(mouse.point);
    }
    if (!released) return;
    // Cleared before the hook runs, so that the drag already counts as over there.
    pointerHasMouse_ = false;
    onStageChanged();
}

bool IconDialog::onMouseElsewhere(const Message& mouse) {
    if (!worksInPresentation()) return DlgHandler::onMouseElsewhere(mouse);
    // The presentation window may be closed, or the mouse may be over another window; both leave
    // the message to others.
    if (!simGetWindow() || wndForeignMouseClient(mouse) != simGetWindow()) return false;
    switch (mouse.id) {
    case Msg::LeftDown: onStageMouseDown(mouse.point, false); break;
    case Msg::LeftDoubleClick: onStageMouseDown(mouse.point, true); break;
    case Msg::MouseMove:
    case Msg::LeftUp: followStageMouse(mouse); break;
    default: break;
    }
    // Every message that gets here counts as handled, even one that the switch does nothing with.
    return true;
}

}  // namespace loom
