/*
 * Keeps the position fields, the object in the presentation window and the editor for the current
 * placement in step with one another. onFill shows the object, then the fields, and makes the
 * editor last, because the editor gets references to both. Typed values reach the object through
 * followTyping, while presses in the window go to the editor, which can write the new place back
 * to the fields. onClosing drops the editor before it stores the fields and prunes what the final
 * placement does not use.
 */
#include "dialogs/positioning/layout_page.h"

#include "core/text/string_table.h"
#include "engine/presentation/screen_update.h"
#include "toolkit/dialog/dialog_items.h"

namespace loom {

bool LayoutPageDialog::printsItem(IconId icon, const DlgItemDesc& item) const {
    return !fields_.pointOfField(item.control) || placementUses(placementOf(icon), item.tag);
}

int LayoutPageDialog::printValue(IconId icon, const DlgItemDesc& item, int value) const {
    constexpr int kWithinArea = 4;  // Named after the others.
    const bool withinArea = item.control == fields_.control(LayoutItem::Movable) &&
                            value == raw(Movable::WithinPositioning) &&
                            placementOf(icon) == Placement::InArea;
    return withinArea ? kWithinArea : value;
}

bool LayoutPageDialog::onFill() {
    if (!IconPropertyDialog::onFill()) return false;
    object_.emplace(icon()).show();
    fields_.show();
    setUpEditor();
    showProgress();
    return true;
}

void LayoutPageDialog::setUpEditor() {
    const Placement kind = placementOf(icon());
    // The first call finds Unchanged here, the initial value of the field.
    const Placement former = std::exchange(editedKind_, kind);
    // The two kinds of path share their editor, and so a path that has only its first point.
    if (!hasPath(kind) || !hasPath(former)) {
        const auto make = hasPath(kind) ? makePathEditor : hasSpan(kind) ? makeSpanEditor : makePointEditor;
        // Destroying the old editor first lets its destructor erase its guide before the new
        // constructor shows one; a plain assignment would run them in the other order.
        editor_.reset();
        editor_ = make({*this, fields_, object()});
    }
    editor_->setUp();
}

void LayoutPageDialog::changePlacement() {
    if (placementOf(icon()) == editedKind_) return;
    // What was typed for the former placement is stored before show() fills the page for the new
    // one.
    fields_.store();
    fields_.show();
    setUpEditor();
    animShowDestination(icon(), object(), fields_);
}

void LayoutPageDialog::showProgress() {
    dlgSetItemText(dialog(), fields_.control(LayoutItem::Prompt), strLoadText(raw(editor_->prompt())));
    if (simGetWindow()) exUpdateScreen();
}

void LayoutPageDialog::onChanged(const DlgCommand& command) {
    // There is no editor until onFill has made one, nor after onClosing has dropped it.
    if (!editor_) return;
    if (fields_.pointOfField(command.item)) return followTyping(command);
    if (command.changed(fields_.control(LayoutItem::Positioning))) changePlacement();
    editor_->onCommand(command);
    if (command.kind == DlgCommandKind::Clicked || command.kind == DlgCommandKind::Changed) showProgress();
}

/// A typed position moves the object; another base or end gives the object's place other values.
void LayoutPageDialog::followTyping(const DlgCommand& command) {
    // Losing the focus counts only directly after a change: Changed sets the flag, and LostFocus
    // then takes it and clears it. Tabbing through a field leaves the object alone.
    const bool wasEdited = std::exchange(fieldWasEdited_, command.kind == DlgCommandKind::Changed);
    if (!wasEdited || command.kind != DlgCommandKind::LostFocus) return;
    if (fields_.pointOfField(command.item) == LayoutPoint::Initial) {
        layoutMoveToInitial(icon(), object(), fields_);
    } else {
        animShowDestination(icon(), object(), fields_);
    }
    showProgress();
}

void LayoutPageDialog::onStageMouseDown(Point at, bool doubleClick) {
    editor_->onPress(at, doubleClick);
    showProgress();
}

void LayoutPageDialog::onStageChanged() {
    wasDragged_ = true;
    editor_->onRelease();
    showProgress();
}

void LayoutPageDialog::onCancel() {
    // This comes before the base class puts the icon's former data back, while ref() still names
    // the object that the home was taken from.
    object().goHome();
    IconPropertyDialog::onCancel();
}

void LayoutPageDialog::onClosing(int item) {
    editor_.reset();
    if (item == kOkItem) {
        fields_.store();
        motionPropsPrune(icon());
        if (const DisplayObject* dragged = wasDragged_ ? object().find() : nullptr)
            exTrailer(*dragged)->lastMover = icon();
    }
    IconPropertyDialog::onClosing(item);
}

}  // namespace loom
