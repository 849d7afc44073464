/*
 * Holds the one text in edit and takes texts into and out of that state. Entering goes through
 * enterText; leaving goes through tbEndTextEditing, which compiles the embedded expressions and
 * may refuse, so whoever wants another text must heed its answer first. While a text is in edit,
 * tbChangeEditText makes each change its own undo step, and recordTyping joins a run of keys into
 * one. showEditTextChange then brings layout and ruler up to date.
 */
#include "displayedit/typing/text_editing.h"

#include "displayedit/objects/edited_list.h"
#include "displayedit/objects/editor_undo.h"
#include "displayedit/session/session.h"
#include "displayedit/tools/tools.h"
#include "displayedit/typing/ruler.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/base/scope.h"
#include "text/editing/text_selection.h"
#include "text/fields/embedded_fields.h"
#include "text/layout/paragraph_info.h"
#include "text/layout/text_layout.h"
#include "text/object/text_edits.h"
#include "text/object/text_runs.h"
#include "toolkit/windows/child_windows.h"

namespace loom {
namespace {

// A new text reaches nearly to the window's edge, and is narrowed to its lines when it is left.
constexpr int kNewTextGap = 36;
constexpr int kLeastNewWidth = 45;
constexpr int kNewTextMargin = 5;
constexpr int kNewTextRise = 8;
constexpr int kNewFrameHeight = 1000;
constexpr int kRoomAfterLines = 20;
constexpr int kRoomAfterValues = 50;

// A null `text` means that nothing is in edit, and the other members then say nothing. The shared
// pointer keeps the object alive on its own account.
struct Editing {
    std::shared_ptr<EditableText> text;
    HeldSlot slot;
    /// The undo generation of the snapshot before the present run of typing.
    std::optional<uint32_t> typingStep;
    // Set while compileFields runs. tbEndTextEditing refuses meanwhile, so that a question to the
    // author cannot start a second ending.
    bool compiling = false;
} editing;

void enterText(EditableText& text) {
    tbUndoForget();
    tbDeselectAll();
    // Assigned as a whole, so that a typing step of the former text does not carry over.
    editing = {.text = std::static_pointer_cast<EditableText>(text.shared_from_this())};
    editing.slot.begin(tbEditedList(), text.id());
    text.refreshFields(PigFieldMode::Source);
    tbSelectObject(text, true);
    wndSetFocus(screenWindow());
    textObjSetActive(text.text(), {}, true);
    text.invalidate();
}

/// On failure the text shows its source again, with the fault selected.
bool compileFields(EditableText& text) {
    const ScopedValue compiling(editing.compiling, true);
    const bool compiled = embedFindFields(text.text(), text.icon(), screenGetDC()) == ExprError::None;
    if (!compiled) {
        // The compiler leaves the fault as the selection. It is read before the source is put
        // back, and set again afterwards.
        const TextRange fault = text.text().selection;
        text.refreshFields(PigFieldMode::Source);
        textObjSetSelection(text.text(), {}, fault);
    }
    text.invalidate();
    return compiled;
}

// Touches only a left-aligned text whose right edge is still where beginNewText put it and whose
// right indent was not moved. An edge at 764 with the widest line ending at 200 goes to 220, or to
// 250 with embedded values. It never gets wider.
void narrowToLines(EditableText& object) {
    TextObject& text = object.text();
    const ParaInfo para = textObjParaInfo(text, 0);
    Rect bounds = object.bounds();
    const bool asCreated = bounds.right == screenClientRect().right - kNewTextGap;
    if (!asCreated || para.align != ParaAlign::Left || para.right != text.frameRect.right) return;
    const int room = embedCountFields(text) > 0 ? kRoomAfterValues : kRoomAfterLines;
    bounds.right = std::min(bounds.right, textObjWidestLine(text) + room);
    object.setBounds(bounds);
}

// Undoing a new text ends its editing, and the entry added then begins it again at the same point.
// That entry has to follow tbEndTextEditing, which calls tbUndoForget. If the ending is refused,
// none is added.
void recordNewText(Point point) {
    tbUndoAdd([point] {
        if (tbEndTextEditing()) tbUndoAdd([point] { tbEditTextAt(point); });
    });
    tbUndoCloseStep();
}

}  // namespace

EditableText* textInEdit() { return editing.text.get(); }
TextObject* tbGetEditText() { return editing.text ? &editing.text->text() : nullptr; }
bool isCompilingEditText() { return editing.compiling; }

// Neither compiles nor ends the slot; tbEndTextEditing does both before it comes here. A ruler
// drag is dropped too, since it describes a paragraph of this text.
void forgetTextInEdit() {
    tbRulerCancel();
    editing = {};
}

TextDisplayObject* tbFindText(DisplayObjectId id) {
    return dynamic_cast<EditableText*>(tbEditedList().find(id));
}

bool enterTextAt(Point point) {
    for (DisplayObject& object : tbEditedList().frontToBack()) {
        auto* text = dynamic_cast<EditableText*>(&object);
        if (!text || !text->hitTest(point)) continue;
        // Entered before the click is resolved, so that the caret is placed among the characters
        // of the source, which is what the text now shows.
        enterText(*text);
        textObjHitTest(text->text(), {}, point, false, false);
        return true;
    }
    return false;
}

// In a window 800 wide, a press at up to 719 gives a box that ends at 764. Further right it ends
// 45 after the press, so 750 gives 795.
void beginNewText(Point point) {
    const int edge = screenClientRect().right;
    const int right =
        point.x > edge - kNewTextGap - kLeastNewWidth ? point.x + kLeastNewWidth : edge - kNewTextGap;
    const int top = point.y - kNewTextRise;
    // The box begins 5 to the left of the press and the text lies 5 inside it, so the first
    // character starts at the press itself.
    const Rect box{point.x - kNewTextMargin, top, right, top + kNewFrameHeight};
    const IconId icon = dispEditCurrentIcon();
    OwnedText created =
        textObjCreate(box.inflated(-kNewTextMargin, 0), box, textFileOfIcon(icon), screenWindow());

    EditableText& text = tbEditedList().add<EditableText>(std::move(created), icon);
    enterText(text);
    text.applyAttributes(kTextObjectAttributes, tbGetDefaultAttributes());
    // Comes after enterText, whose tbUndoForget would discard it.
    recordNewText(point);
}

TextObject* tbEditTextAt(Point point) {
    if (!tbSelectTool(ToolId::Text) || !tbEndTextEditing()) return nullptr;
    if (!enterTextAt(point)) beginNewText(point);
    tbShowChanges();
    return tbGetEditText();
}

// If the text is already in edit, only the selection changes, without compiling or a new undo
// history.
TextObject* tbEditText(DisplayObjectId id, TextRange selection) {
    if (!editing.text || editing.text->id() != id) {
        if (!tbSelectTool(ToolId::Text) || !tbEndTextEditing()) return nullptr;
        auto* text = dynamic_cast<EditableText*>(tbEditedList().find(id));
        // `find` also reaches the members of groups but `indexOf` does not, which is how these are
        // turned away. The former text has been left by then.
        if (!text || !tbEditedList().indexOf(id)) return nullptr;
        enterText(*text);
    }
    tbSelectInEditText(selection);
    return tbGetEditText();
}

bool tbEndTextEditing() {
    // Keeps the text alive after forgetTextInEdit has let go of it.
    const std::shared_ptr<EditableText> text = editing.text;
    if (!text) return true;
    if (editing.compiling || !compileFields(*text)) return false;

    textObjSetActive(text->text(), {}, false);
    editing.slot.end(tbEditedList());
    forgetTextInEdit();
    tbUndoForget();
    screenInvalidate(screenClientRect(), ScreenLayer::Middle);
    // A text left without characters is taken off the display.
    if (text->text().text.empty()) {
        tbEditedList().take(text->id());
    } else {
        // The values come first, because the width is measured on the lines as they will be shown.
        text->refreshFields(PigFieldMode::Values);
        narrowToLines(*text);
    }
    tbShowChanges();
    return true;
}

void setEditTextActive(bool active) {
    if (!editing.text) return;
    textObjSetActive(editing.text->text(), {}, active);
    showEditTextChange();
}

void tbShowEditCaret(bool shown) {
    if (TextObject* text = tbGetEditText()) shown ? textObjUpdateCaret(*text) : textObjDestroyCaret(*text);
}

// Needs a text in edit; callers that may have lost it test for that.
void showEditTextChange() {
    editing.text->relayout();
    tbRulerRepaint(*editing.text);
}

// A key joins the run while the undo generation is still the one noted after the run's snapshot.
// Another recorded step in between, or a selection that is about to be replaced, begins a new run.
void recordTyping() {
    if (editing.typingStep == tbUndoGeneration() && editing.text->text().selection.empty()) return;
    editing.text->recordUndo();
    tbUndoCloseStep();
    editing.typingStep = tbUndoGeneration();
}

bool tbChangeEditText(const std::function<void(TextObject&)>& change) {
    const std::shared_ptr<EditableText> text = editing.text;
    if (!text) return false;
    // The snapshot must precede the change, as it is what undo returns to.
    text->recordUndo();
    tbUndoCloseStep();
    change(text->text());
    // Tested again, since `change` is free to end the editing.
    if (editing.text) showEditTextChange();
    tbShowChanges();
    return true;
}

bool tbInsertText(std::string_view characters) {
    return tbChangeEditText([characters](TextObject& text) { textObjReplaceSelection(text, characters); });
}

void tbSelectInEditText(TextRange range) {
    if (!editing.text) return;
    textObjSetSelection(editing.text->text(), {}, range);
    showEditTextChange();
    tbShowChanges();
}

DisplayObjectId tbAddTextObject(OwnedText text) {
    // Adding to the display first leaves the text in edit, so a fault in that one stops the
    // adding.
    if (!dispEditCurrentIcon() || !tbEndTextEditing()) return DisplayObjectId::None;
    const DisplayObjectId id =
        tbAddObject(std::make_shared<EditableText>(std::move(text), dispEditCurrentIcon()));
    tbUndoCloseStep();
    tbShowChanges();
    return id;
}

void tbReflowTexts() {
    dispForEachOfKind<EditableText>(tbEditedList(), [](EditableText& text) {
        // The runs are marked before the layout is done anew, which would otherwise measure with
        // the old fonts or styles.
        textObjMarkRunsStale(text.text());
        textObjInvalidateLayout(text.text());
        text.relayout();
        text.invalidate();
        dispEditSetDirty();
    });
    // Groups follow once their texts have their new sizes.
    tbRefitGroups();
    tbShowChanges();
}

}  // namespace loom
