/*
 * Makes a text of the edited display formattable, resizable and undoable, whether or not it is the
 * one being typed in. Formatting goes through textToFormat(), which decides between the author's
 * selection and the whole text. Undo works on snapshots: the packed text, its selection and the
 * compiled code of its fields and links. A text in edit swaps the usual handles for a ruler with
 * handles of its own, and hit testing, drawing and the update area each follow that distinction.
 */
#include "displayedit/typing/editable_text.h"

#include "displayedit/objects/edited_list.h"
#include "displayedit/objects/editor_undo.h"
#include "displayedit/typing/ruler.h"
#include "displayedit/typing/text_editing.h"
#include "graphics/screen/presentation_screen.h"
#include "graphics/shapes/handle_box.h"
#include "text/editing/text_selection.h"
#include "text/fonts/font_names.h"
#include "text/formatting/text_formatting.h"
#include "text/layout/text_scrolling.h"
#include "text/packing/packed_text.h"

namespace loom {
namespace {

/// Where the handles of the text in edit lie: in from its top corners, and below its bottom.
constexpr Point kWidthHandleInset{2, 10};
constexpr int kHeightHandleGap = 3;

/// The formatting that has the same bit in both kinds of mask.
constexpr AttributeMask kFormatting = maskOf(kAllFontStyles) | Attribute::Face | Attribute::FontSize |
                                      Attribute::Alignment | Attribute::NumberFormat | Attribute::PenColor;

// For fields and links, negative data is a slot in the table of compiled code; other values are
// left alone by snapshot() and restore().
bool hasCodeInTable(const TextItem& item) {
    return (item.kind == TextItemKind::Field || item.kind == TextItemKind::Link) && item.data < 0;
}

void format(TextObject& text, AttributeMask which, const Attributes& values) {
    if (which.has(Attribute::Alignment)) textObjSetAlign(text, values.text.alignment);
    if (which.has(Attribute::PenColor)) textObjSetTextColour(text, values.style.penColor);
    if (which.has(Attribute::NumberFormat)) textObjSetNumberFormat(text, values.text.numberFormat);
    if (which.has(Attribute::Face)) textObjSetFontName(text, values.text.face);
    if (which.has(Attribute::FontSize)) textObjSetSize(text, values.text.size);
    if (!fontStylesIn(which).empty()) textObjSetStyleBits(text, fontStylesIn(which), values.text.styles);
}

}  // namespace

EditableText::EditableText(OwnedText text, IconId icon) : TextDisplayObject(std::move(text), icon) {
    layers = ScreenLayer::Middle | ScreenLayer::Top;
}

bool EditableText::isInEdit() const { return textInEdit() == this; }

TextObject& EditableText::textToFormat() {
    // This changes the selection of a text that is not in edit, so a snapshot meant to keep the
    // former one must be taken before.
    if (!isInEdit()) textObjSetSelection(text(), {}, kWholeText);
    return text();
}

TextSnapshot EditableText::snapshot() {
    TextSnapshot taken{textObjPack(text()), text().selection, {}};
    for (const TextItem& item : text().items) {
        // The packed text holds just the slot number, so the code itself is copied along with it.
        const auto code = hasCodeInTable(item) ? embedCodeOfSlot(item.data) : std::nullopt;
        if (code) taken.code.emplace(item.data, *code);
    }
    return taken;
}

void EditableText::restore(const TextSnapshot& snapshot) {
    OwnedText restored = textObjUnpack(snapshot.packed, text().fileIndex, screenWindow());
    // If unpacking fails, the present text stays untouched.
    if (!restored) return;
    for (TextItem& item : restored->items) {
        const auto code = snapshot.code.find(item.data);
        // The code gets a new slot and the item is pointed at it, because the old slot may hold
        // something else by now. An item whose code was not in the snapshot keeps its number.
        if (hasCodeInTable(item) && code != snapshot.code.end()) item.data = embedStoreCode(code->second);
    }
    // Read before setText() replaces the text object that holds it.
    const bool wasActive = text().active;
    setText(std::move(restored));
    textObjSetSelection(text(), {}, snapshot.selection);
    textObjSetActive(text(), {}, wasActive);
}

void EditableText::recordUndo() {
    // Captures the id rather than a pointer, since the object may be gone when the step is undone;
    // then nothing happens.
    tbUndoAdd([id = id(), former = snapshot()] {
        auto* object = dynamic_cast<EditableText*>(tbSelectById(id));
        if (!object) return;
        // Recording the present state before restoring the former one is what lets the undo itself
        // be reversed.
        object->recordUndo();
        object->restore(former);
    });
}

AttributeHolder::Report EditableText::reportAttributes() {
    TextObject& shown = textToFormat();
    const TextSelectionState state = textObjGetState(shown);
    const Attributes values{
        {.mode = shown.mode, .fillBackground = shown.backColour, .penColor = state.style.colour},
        {.alignment = state.style.paraAlign,
         .numberFormat = state.style.numberFormat,
         .face = fontNameGet(state.style.fontNameId),
         .size = state.style.pointSize,
         .styles = state.style.styleBits,
         .border = shown.border,
         .scrolling = shown.scrolling,
         .smooth = shown.smooth,
         .keepsLineBreaks = shown.editLocked}};
    // The mixed bits come from the text's own kind of mask, so they are cut down to those that
    // mean the same in both.
    return {values, kTextObjectAttributes, AttributeMask::fromBits(state.mixed.bits()) & kFormatting};
}

void EditableText::applyAttributes(AttributeMask which, const Attributes& values) {
    // Invalidated here for the old area and again after relayout() for the new one.
    invalidate();
    TextObject& shown = textToFormat();
    format(shown, which, values);
    // Fields show their values in the number format, so they are refreshed, but not while the
    // author is typing in the text.
    if (which.has(Attribute::NumberFormat) && !isInEdit()) refreshFields(PigFieldMode::Values);
    if (which.has(Attribute::Mode)) shown.mode = values.style.mode;
    if (which.has(Attribute::FillBackground)) shown.backColour = values.style.fillBackground;
    if (which.has(Attribute::Border)) shown.border = values.text.border;
    if (which.has(Attribute::Scrolling)) setScrolling(values.text.scrolling);
    if (which.has(Attribute::Smoothing)) shown.smooth = values.text.smooth;
    if (which.has(Attribute::KeepsLineBreaks)) shown.editLocked = values.text.keepsLineBreaks;
    relayout();
    invalidate();
}

void EditableText::reshape(const BoundsChange& change) {
    TextDisplayObject::reshape({isInEdit() ? tbTextKeepIndents(*this, change.rect) : change.rect});
}

std::any EditableText::geometryDetail() const { return textObjGetScrollPos(text()); }

void EditableText::applyGeometry(const GeometryUndo& undo) {
    setBounds(undo.bounds);
    // Comes after the bounds, because changing the height can itself scroll the text.
    if (text().scrollBar) textObjSetScrollPos(text(), std::any_cast<int>(undo.detail));
}

DisplayObject* EditableText::hitTest(Point point) { return visualBounds().contains(point) ? this : nullptr; }

std::vector<std::pair<ObjectHandle, Point>> EditableText::handles() const {
    using enum ObjectHandle;
    // With left 100, right 300 and top 50, the width handles lie at (102, 40) and (298, 40).
    const int rulerY = bounds_.top - kWidthHandleInset.y;
    std::vector<std::pair<ObjectHandle, Point>> placed{
        {Left, {bounds_.left + kWidthHandleInset.x, rulerY}},
        {Right, {bounds_.right - kWidthHandleInset.x, rulerY}}};
    if (textObjIsScrolling(text()))
        placed.push_back({Bottom, {bounds_.center().x, visualBounds().bottom + kHeightHandleGap}});
    return placed;
}

ObjectHandle EditableText::hitHandle(Point point) {
    if (!isInEdit()) {
        const ObjectHandle handle = TextDisplayObject::hitHandle(point);
        const bool setsHeight = handle == ObjectHandle::Top || handle == ObjectHandle::Bottom;
        // A text that does not scroll cannot be dragged by the middle of its top or bottom edge.
        return setsHeight && !textObjIsScrolling(text()) ? ObjectHandle::None : handle;
    }
    // The text's own handles are tried first, then the scroll bar, and the ruler gets what is
    // left.
    for (const auto& [handle, center] : handles()) {
        if (handleBoxAround(center).contains(point)) return handle;
    }
    return textObjGetScrollRect(text()).contains(point) ? kScrollBarHandle : tbRulerHitTest(*this, point);
}

void EditableText::drawHandles(Dc dc) {
    if (isInEdit()) {
        tbRulerDraw(dc, *this);
        for (const auto& placed : handles()) drawHandleBox(dc, placed.second, HandleFill::White);
        return;
    }
    const Point middle = rectCenter(bounds_);
    for (const int y : {bounds_.top, middle.y, bounds_.bottom}) {
        for (const int x : {bounds_.left, middle.x, bounds_.right}) {
            // Asking hitHandle() keeps the drawn boxes in step with those that answer to the
            // mouse.
            if (hitHandle({x, y}) != ObjectHandle::None) drawHandleBox(dc, {x, y}, HandleFill::White);
        }
    }
}

Rect EditableText::updateArea() const {
    Rect area = TextDisplayObject::updateArea();
    if (!isInEdit()) return area;
    area.top -= kRulerHeight;
    // Adds the ruler above and then 4 on every side, for the height handle that hangs below the
    // text. Without this, parts of them would not be repainted.
    return area.inflated(kHeightHandleGap + 1);
}

}  // namespace loom
