/*
 * Keeps a text laid out, painted, scrollable and storable as an object of the presentation window.
 * `text_` holds the content and its layout, and `bounds_` is a copy of the text's full rectangle
 * that has to be refreshed whenever layout, size or scrolling changes it. Changes pass through
 * `relayout`, which compares the old and new bounds and marks only what differs; a paint pass
 * calls it before collecting its updates, so drawing finds a current layout. Construction from a
 * text, replacement and restoring all hand the text over through `adopt`.
 */
#include "text/display/text_display_object.h"

#include "graphics/screen/presentation_screen.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/file_indexes.h"
#include "text/editing/text_selection.h"
#include "text/fields/embedded_fields.h"
#include "text/layout/paragraph_info.h"
#include "text/layout/text_drawing.h"
#include "text/layout/text_geometry.h"
#include "text/layout/text_layout.h"
#include "text/layout/text_scrolling.h"
#include "text/packing/packed_text.h"

namespace loom {
namespace {

/// A text that is made to scroll ends this far above the bottom of the window.
constexpr int kScrollingBottomMargin = 20;

// Uses the size of the first-line indent whatever its sign, since an indent to the left needs room
// too. The paragraph at the start of the selection decides, and a scroll bar adds its own width.
int minimumWidth(const TextObject& text) {
    return std::abs(textObjParaInfo(text, text.selection.start).firstIndent) + kMinLineWidth +
           (text.scrollBar ? kTextScrollBarWidth : 0);
}

}  // namespace

FileIndex textFileOfIcon(IconId icon) {
    // An empty icon isn't resolved at all. It uses the course file, as does an icon whose
    // resolution yields nothing.
    const IconId holder = icon ? libResolveIcon(icon) : icon;
    return holder ? holder.file() : kCourseFile;
}

TextDisplayObject::TextDisplayObject() : text_(textObjCreate({}, {}, kCourseFile)) {}

TextDisplayObject::TextDisplayObject(OwnedText text, IconId icon) : icon_(icon) { adopt(std::move(text)); }

void TextDisplayObject::adopt(OwnedText text) {
    text_ = std::move(text);
    // The hook belongs to the text but points to this object, so each text taken over needs it set
    // anew. Layout comes before `bounds_`, which is read from its result.
    text_->scrollHook = [this](const Rect&) { markChanged(visualBounds()); };
    textObjLayout(*text_);
    bounds_ = textObjGetFullRect(*text_);
}

void TextDisplayObject::setText(OwnedText text) {
    // Marks the area of the old text while `bounds_` still describes it; the second call marks
    // that of the new one. Without the first, remains of a larger old text could stay on the
    // screen.
    invalidate();
    adopt(std::move(text));
    invalidate();
}

bool TextDisplayObject::isOpaque() const {
    return text_->mode == DrawMode::Matted || text_->mode == DrawMode::Opaque;
}

void TextDisplayObject::markChanged(const Rect& area) {
    if (area.empty()) return;
    if (isOpaque())
        repaintRect(area);
    else
        invalidateRect(area);
}

void TextDisplayObject::relayout() {
    const Rect changed = textObjLayout(*text_).changed;
    // Stores the new bounds and keeps the old ones, which are needed below to find the area
    // between them.
    const Rect before = std::exchange(bounds_, textObjGetFullRect(*text_));
    markChanged(changed.intersected(bounds_));
    if (!changed.empty()) markChanged(textObjGetScrollRect(*text_));
    if (before == bounds_) return;

    // The border and the handles move with the edge.
    const int reach = isSelected() ? kHandleReach : kTextFrameWidth;
    Rect moved = before.united(bounds_);
    // When only the bottom edge moved and no handles are shown, the strip between the two bottoms
    // is enough: from 100 to 130, it starts at 100 instead of at the top of the text. The
    // inflation below then covers the border.
    if (!isSelected() && before.topLeft() == bounds_.topLeft() && before.right == bounds_.right)
        moved.top = std::min(before.bottom, bounds_.bottom);
    invalidateRect(moved.inflated(reach));
}

void TextDisplayObject::reformat() {
    if (!text_->active) textObjInvalidateLayout(*text_);
    relayout();
}

Error TextDisplayObject::resize(Rect bounds) {
    TextObject& text = *text_;
    bounds.right = std::max(bounds.right, bounds.left + minimumWidth(text));
    const Rect old = textObjGetFullRect(text);
    // The frame's sides move by as much as the outer sides do: if the left edge goes from 10 to
    // 25, a frame starting at 14 starts at 29. The top is raised by the scroll position, so with
    // new bounds at 100 and a text scrolled by 40 it lies at 60. The endless bottom leaves the
    // height to the layout.
    textObjMoveFrame(text,
                     {text.frameRect.left + bounds.left - old.left, bounds.top - textObjGetScrollPos(text),
                      text.frameRect.right + bounds.right - old.right, kEndlessFrameBottom});
    textObjSetFullRect(text, bounds);
    const Error error = textObjLayout(text).error;
    // After a failure `bounds_` keeps the last size that worked, which `reshape` relies on to go
    // back.
    if (!failed(error)) bounds_ = textObjGetFullRect(text);
    return error;
}

void TextDisplayObject::reshape(const BoundsChange& change) {
    // The rectangle is normalized because a drag can pull one edge past the opposite one. If the
    // new size needs too many lines, the text is wrapped again to the bounds it had.
    if (resize(change.rect.normalized()) == Error::TooManyLines) static_cast<void>(resize(bounds_));
}

void TextDisplayObject::setScrolling(bool on) {
    if (on == textObjHasScrollBar(*text_)) return;
    if (on) {
        const int height = textObjLayout(*text_).bottom - text_->textRect.top;
        const int windowBottom = screenRectToLogical(screenClientRect()).bottom;
        const int room = windowBottom - kScrollingBottomMargin - text_->textRect.top;
        // With the window's bottom at 480 and the text's top at 100, the room is 480 - 20 - 100 =
        // 360. That becomes the height only if the text runs past the window and the room reaches
        // the minimum; otherwise the field is as high as the text.
        return addScrollBar(windowBottom < text_->textRect.bottom && room >= kMinScrollHeight ? room
                                                                                              : height);
    }
    textObjRemoveScrollBar(*text_);
    textObjSetScrollingFlag(*text_, false);
    text_->border = kNoTextBorder;
    bounds_ = textObjGetFullRect(*text_);
}

void TextDisplayObject::addScrollBar(int visibleHeight) {
    textObjSetScrollingFlag(*text_, true);
    // Only a new scroll bar brings the thin border, so a later call that just changes the height
    // keeps the border the text has.
    if (!text_->scrollBar) text_->border = kThinTextBorder;
    textObjAddScrollBar(*text_, visibleHeight);
    bounds_ = textObjGetFullRect(*text_);
}

void TextDisplayObject::setScrollOffset(int offset) {
    textObjSetScrollOffset(*text_, offset);
    bounds_ = textObjGetFullRect(*text_);
}

void TextDisplayObject::refreshFields(PigFieldMode mode) {
    embedRefreshFields(*text_, icon_, mode);
    relayout();
}

void TextDisplayObject::showFieldValue(int32_t field, const Value& value) {
    embedShowValueIn(*text_, field, value);
    relayout();
}

Rect TextDisplayObject::visualBounds() const { return textObjGetOuterRect(*text_); }

/// A text that is also in a buffered layer is in the top one only for the sake of its caret.
bool TextDisplayObject::isPaintedIn(const PaintPass& pass) const {
    return pass.layers.hasAny(kBufferedLayers) || !layers.hasAny(kBufferedLayers);
}

void TextDisplayObject::gatherUpdates(PaintPass& pass) {
    // Laid out before the base class gathers, so that it works with the current bounds.
    if (isShown() && isPaintedIn(pass)) relayout();
    DisplayObject::gatherUpdates(pass);
}

void TextDisplayObject::draw(PaintPass& pass) {
    if (isPaintedIn(pass) && pass.clipTo(visualBounds())) {
        textObjDrawInRect(*text_, pass.dc);
        textObjDrawFrame(*text_, pass.dc);
    }
    // Outside the test above, so an active text has its caret updated even in a pass that doesn't
    // paint the text itself.
    if (text_->active) textObjUpdateCaret(*text_);
}

DisplayObject* TextDisplayObject::hitTest(Point point) {
    if (!visualBounds().contains(point)) return nullptr;
    // In a see-through text that doesn't scroll, only the characters count as hits; a click
    // between them returns null and can go to an object behind.
    return isOpaque() || textObjIsScrolling(*text_) || textObjCharAtPoint(*text_, point) ? this : nullptr;
}

bool TextDisplayObject::mouseDown(const ObjectMouse& mouse) {
    return mouse.button == ObjectMouse::Button::Left && textObjScrollClick(*text_, mouse.point);
}

bool TextDisplayObject::mouseWheel(Point point, int wheelDelta) {
    return textObjGetFullRect(*text_).contains(point) && textObjScrollByWheel(*text_, wheelDelta);
}

Bytes TextDisplayObject::packed(EncodeOptions options) {
    const TextPackOptions packing{.withStyles = options.has(EncodeOption::TextWithStyles)};
    if (!options.has(EncodeOption::TextFieldSources) || embedCountFields(*text_) == 0)
        return textObjPack(*text_, kWholeText, packing);

    // The fields show their sources only while the text is packed. Afterwards they are located
    // again and their values put back, so the order of these steps matters: packing later would
    // store the values.
    embedRefreshFields(*text_, icon_, PigFieldMode::Source);
    Bytes source = textObjPack(*text_, kWholeText, packing);
    static_cast<void>(embedFindFields(*text_, icon_));
    refreshFields(PigFieldMode::Values);
    return source;
}

Error TextDisplayObject::encode(PictureEncoding& encoding) {
    relayout();
    // Packed before `bounds_` is written, because packing with field sources ends in another
    // layout that can change the bounds.
    const Bytes text = packed(encoding.options);
    encoding.writer.write(PigEmbedded{PigOpcode::Text, bounds_, text});
    return Error::None;
}

Error TextDisplayObject::saveState(ByteWriter& out) {
    const Error error = DisplayObject::saveState(out);
    const Bytes text = textObjPack(*text_);
    // The length goes ahead of the bytes, and restoreState reads them back in this order, after
    // the state of the base class.
    out.u32(text.size()).bytes(text);
    return error;
}

Error TextDisplayObject::restoreState(ByteReader& in, IconId owner) {
    if (const Error error = DisplayObject::restoreState(in, owner); failed(error)) return error;
    // Unpacked into a local first, so damaged data leaves the present text and icon in place.
    OwnedText text = textObjUnpack(in.bytes(in.u32()), textFileOfIcon(owner), screenWindow());
    if (!text) return Error::DamagedFile;
    icon_ = owner;
    adopt(std::move(text));
    return Error::None;
}

}  // namespace loom
