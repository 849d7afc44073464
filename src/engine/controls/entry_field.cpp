/*
 * Takes typed text, draws its box and marker, and decides when an entry is complete. Keys arrive
 * through keyInput, which sends key-downs to pressKey and characters to typeCharacter; both change
 * the text through edit and hand the result on with storeEntryText, and endEntry then has it
 * judged. The attributes live in a sample text kept with the interaction: readInteraction copies
 * its styles and line height into the field, and format writes them back. An empty text loses its
 * styles, so edit puts them back from styles_ around each change.
 */
#include "engine/controls/entry_field.h"

#include "core/text/strings.h"
#include "engine/input/hot_keys.h"
#include "engine/input/key_input.h"
#include "engine/kernel/branch_records.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/object_focus.h"
#include "engine/responses/judging.h"
#include "engine/variables/icon_values.h"
#include "graphics/glyphs/glyphs.h"
#include "graphics/screen/presentation_screen.h"
#include "platform/drawing/shapes.h"
#include "platform/text/code_page.h"
#include "storage/icons/icon_info.h"
#include "storage/libraries/link_resolve.h"
#include "text/editing/text_input.h"
#include "text/editing/text_selection.h"
#include "text/layout/text_geometry.h"
#include "text/layout/text_layout.h"
#include "text/object/text_edits.h"
#include "text/packing/packed_text.h"

namespace loom {
namespace {

// Added below one line of text to get the least height that reshape allows.
constexpr int kSpareHeight = 2;
// Stands in when the sample's first line measures zero or less, so that lineHeight_ is always
// positive after readInteraction.
constexpr int kUnmeasuredLineHeight = 20;
// Used when the interaction has no CharacterLimit of its own.
constexpr int32_t kNoCharacterLimit = 32767;

/// The text that the interaction keeps for the sake of its attributes.
OwnedText storedText(IconId interaction) {
    // A property that is missing or can't be unpacked gives a new blank text, so callers may use
    // the result without a null check.
    const FileIndex file = textFileOfIcon(interaction);
    OwnedText text =
        textObjUnpack(iconPropView(interaction, PropertyTag::EntryFieldText), file, screenWindow());
    return text ? std::move(text)
                : textObjCreate({0, 0, kNarrowestField, kEndlessFrameBottom}, {}, file, screenWindow());
}

void selectAll(TextObject& text) { textObjSetSelection(text, {}, kWholeText); }

}  // namespace

EntryField::EntryField(IconId interaction, const Rect& rect)
    : PresentedText(storedText(interaction), interaction) {
    // The line height has to be known before the bounds are set, because reshape derives the least
    // height from it. The characters of the stored sample are then removed, which leaves its
    // styles pending for the first character typed.
    readInteraction();
    setBounds(rect);
    replaceText("");
}

void EntryField::readInteraction() {
    // Without a usable key in HotKey, Enter ends the entry, so the list is never empty afterwards.
    actionKeys_ = exKeysOfText(iconPropGetString(icon(), PropertyTag::HotKey));
    if (actionKeys_.empty()) actionKeys_.push_back(raw(VirtualKey::Enter));

    // The sample is unpacked afresh and not taken from the field's own text, which may be empty or
    // hold what the learner typed.
    const OwnedText sample = storedText(icon());
    styles_.clear();
    for (const TextItem& item : sample->items) {
        if (item.isStyle()) styles_.push_back(uint16_t(item.data));
    }
    lineHeight_ = textObjPointFromPos(*sample, 0).height();
    if (lineHeight_ <= 0) lineHeight_ = kUnmeasuredLineHeight;
}

// The field is invalidated on both sides of the change, so the old and the new extent both get
// painted. Pending styles are set before it for an insertion into an empty text, and after it in
// case the change removed the last character.
void EntryField::edit(const std::function<void(TextObject&)>& change) {
    invalidate();
    if (text().text.empty()) text().pendingStyles = styles_;
    change(text());
    if (text().text.empty()) text().pendingStyles = styles_;
    textObjLayout(text());
    invalidate();
}

// Deleting and inserting are separate edits on purpose: the first leaves the text empty and so
// restores styles_ as pending, which the insertion then starts from.
void EntryField::replaceText(std::string_view characters) {
    edit([](TextObject& text) {
        selectAll(text);
        textObjDeleteSelection(text);
    });
    edit([=](TextObject& text) { textObjInsert(text, characters); });
}

// An empty text can't hold attributes, so a single space carries them through the change and is
// removed at the end. If storing fails, readInteraction is skipped and styles_ and lineHeight_
// keep their former values.
void EntryField::format(const std::function<void(TextObject&)>& change) {
    const bool wasEmpty = text().text.empty();
    if (wasEmpty) replaceText(" ");
    edit([&](TextObject& text) {
        selectAll(text);
        change(text);
    });
    if (!failed(iconPropSet(icon(), PropertyTag::EntryFieldText, textObjPack(text())))) readInteraction();
    // The same rectangle is set again because the least height depends on the line height, which
    // may just have changed. The empty edit after it lays the text out and has it painted.
    setBounds(bounds_);
    edit([](TextObject&) {});
    if (wasEmpty) replaceText("");
}

void EntryField::storeEntryText() { exEntryTextSet(icon(), text().text); }

void EntryField::setActive(bool active) {
    active_ = active;
    setMarker(active && iconGetInfo(icon(), sel::kShowEntryMarker));
}

// The marker is part of visualBounds, so one invalidation covers the area with the old flag and
// the other the area with the new one.
void EntryField::changeLook(bool& flag, bool value) {
    if (flag == value) return;
    invalidate();
    flag = value;
    invalidate();
}

// Level with the middle of the first line, however tall the field is: with top 150 and line height
// 20, y is 160.
Point EntryField::markerPoint() const { return {bounds_.left, bounds_.top + lineHeight_ / 2}; }

// The extra pixel holds the frame, which is drawn just outside the bounds. Anything drawn further
// out has to be added here, or it is clipped and not repainted.
Rect EntryField::visualBounds() const {
    const Rect field = bounds_.united(PresentedText::visualBounds()).inflated(1);
    return marker_ ? field.united(glyphBounds(Glyph::EntryMarker).moved(markerPoint())) : field;
}

// Width and height are raised to a minimum by moving the right and bottom edges, so the top left
// corner stays. With line height 20, a rectangle from 150 to 168 grows down to 172. The text's
// frame runs on to kEndlessFrameBottom, so it is typeCharacter that keeps typed text from growing
// past the field.
void EntryField::reshape(const BoundsChange& change) {
    Rect rect = change.rect.normalized();
    rect.right = std::max(rect.right, rect.left + kNarrowestField);
    rect.bottom = std::max(rect.bottom, rect.top + lineHeight_ + kSpareHeight);
    textObjMoveFrame(text(), {rect.left, rect.top, rect.right, kEndlessFrameBottom});
    textObjSetTextRect(text(), rect);
    textObjLayoutAll(text());
    bounds_ = rect;
}

// The icon is reported as changed only when the rectangle was really stored.
void EntryField::changeEnded() {
    if (!failed(iconPropSetRect(icon(), PropertyTag::EntryFieldRect, bounds_))) iconChanged(icon());
}

void EntryField::gatherUpdates(PaintPass& pass) { DisplayObject::gatherUpdates(pass); }

void EntryField::draw(PaintPass& pass) {
    // Marker and frame go into the buffered layers only, while the text is passed on for whatever
    // layers are being painted.
    if (pass.layers.hasAny(kBufferedLayers) && pass.clipTo(visualBounds())) {
        if (marker_) symdimDrawGlyph(pass.dc, Glyph::EntryMarker, markerPoint());
        if (frame_) frameRect(pass.dc, bounds_.inflated(1), kBlack);
    }
    PresentedText::draw(pass);
}

// The whole box counts, so a click beside a short text, or in an empty field, still lands here.
DisplayObject* EntryField::hitTest(Point point) {
    return bounds_.inflated(1).contains(point) ? this : nullptr;
}

bool EntryField::mouseDown(const ObjectMouse& mouse) {
    if (!active_ || mouse.button != ObjectMouse::Button::Left) return false;
    exSetFocusObject(icon(), ObjectNumber::EntryField);
    edit([&](TextObject& text) {
        textObjHitTest(text, {}, mouse.point, isKeyDown(VirtualKey::Shift), mouse.doubleClick);
    });
    return true;
}

void EntryField::mouseMoved(const ObjectMouse& mouse) {
    edit([&](TextObject& text) { textObjDragSelect(text, {}, mouse.point); });
}

// An inactive field refuses the focus but can always lose it.
bool EntryField::setFocused(bool focused, Dc) {
    if (focused && !active_) return false;
    edit([=](TextObject& text) { textObjSetActive(text, {}, focused); });
    return true;
}

bool EntryField::isActionKey(KeyCode key) const { return exKeyIsAmong(key, actionKeys_); }

// The text is stored first, so that the entry text is current when judging starts.
void EntryField::endEntry(KeyCode key) {
    storeEntryText();
    exJudgeEntry(key);
}

// The text sees the key before it is compared with the action keys. Modifier keys never end an
// entry, even if listed. The result is true only for a key that deleted something or ended the
// entry.
bool EntryField::pressKey(KeyCode key) {
    bool deleted = false;
    edit([&](TextObject& text) { deleted = textObjKey(text, {}, key); });
    if (deleted) storeEntryText();
    if (keyIsModifierKey(key) || !isActionKey(key)) return deleted;
    exDropQueuedCharacter();
    endEntry(key);
    return true;
}

// Returns false for a character the field doesn't take. A full text still accepts one when there
// is a selection for it to replace: with limit 3, "abc" refuses a fourth character unless some of
// it is selected.
bool EntryField::typeCharacter(char character) {
    if (character == '\t' || isActionKey(uint8_t(character))) return false;
    // A negative limit counts as 0, since converting it to size_t would make it huge.
    const auto limit =
        size_t(std::max(exEvalIconInt(icon(), PropertyTag::CharacterLimit, kNoCharacterLimit), 0));
    const auto isFull = [&] { return strCharCount(text().text) >= limit; };
    if (isFull() && text().selection.empty()) return false;

    bool typed = false;
    edit([&](TextObject& text) {
        typed = textObjTypeChar(text, exBranch(icon()).forceCaps ? charToUpper(character) : character);
        // A character that makes the text too tall is taken out again with Backspace. With line
        // height 20 and a field 22 high, room is 30, so one line fits and a second, ending at 40,
        // doesn't. The character still counts as handled, because typed stays true.
        const int room = std::max(bounds_.height(), lineHeight_ * 3 / 2);
        if (typed && textObjLayout(text).bottom - bounds_.top > room)
            textObjKey(text, {}, raw(VirtualKey::Backspace));
    });
    if (!typed) return false;
    // The character that fills the text can end the entry by itself; key code 0 says that no key
    // did.
    if (isFull() && iconGetInfo(icon(), sel::kAutoEntryAtLimit)) {
        endEntry(0);
    } else {
        storeEntryText();
    }
    return true;
}

bool EntryField::keyInput(ObjectKey kind, uint32_t code) {
    if (!active_ || kind == ObjectKey::Up) return false;
    return kind == ObjectKey::Down ? pressKey(code) : typeCharacter(char(code));
}

Error EntryField::saveState(ByteWriter& out) {
    const Error error = PresentedText::saveState(out);
    // restoreState reads these values in the same order, after those of the base class.
    out.rect32(bounds_).u8(active_).u8(marker_);
    out.i32(text().selection.start).i32(text().selection.end);
    return error;
}

Error EntryField::restoreState(ByteReader& in, IconId owner) {
    if (const Error error = PresentedText::restoreState(in, owner); failed(error)) return error;
    // The styles and line height aren't in the record; they come from the interaction, whose icon
    // is known only once the base class is restored.
    readInteraction();
    bounds_ = in.rect32();
    active_ = in.u8() != 0;
    marker_ = in.u8() != 0;
    // A wrong answer stays selected, so that the next one takes its place. Records saved without the
    // selection put the insertion point after the text.
    TextRange selection{text().length(), text().length()};
    // Braces make the two reads happen from left to right; as ordinary function arguments their
    // order would be open. Clamping keeps the range inside the restored text.
    if (!in.atEnd()) selection = TextRange{in.i32(), in.i32()}.clampedTo({0, text().length()});
    textObjSetSelection(text(), {}, selection);
    return in.ok() ? Error::None : Error::DamagedFile;
}

}  // namespace loom
