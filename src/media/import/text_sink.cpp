/*
 * Carries out the operations that an importer module asks for while it builds a text. `operate`
 * takes each call and either edits the open text directly or passes the arguments to a private
 * method. A text has to be opened before anything else can act on it. Arguments that are addresses
 * are copied in and out through `readModuleBytes` and `writeModuleBytes`, and most numbers are
 * clamped or cut to the width that the text keeps. Temporary styles and packed pieces belong to
 * the `ModuleText`, not to the text, and last until `reset`.
 */
#include "media/import/text_sink.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

#include "platform/base/arithmetic.h"
#include "platform/drawing/font.h"
#include "platform/system/shared_library.h"
#include "storage/icons/icon_types.h"
#include "text/display/text_display_object.h"
#include "text/fields/embedded_fields.h"
#include "text/fonts/font_map.h"
#include "text/formatting/text_formatting.h"
#include "text/layout/text_layout.h"
#include "text/layout/text_measurer.h"
#include "text/object/text_edits.h"
#include "text/object/text_runs.h"
#include "text/packing/packed_text.h"

namespace loom {
namespace {

constexpr intptr_t kDone = 1;
constexpr intptr_t kRefused = 0;
/// Sizes of the other platform are points of a 72-dpi screen.
constexpr int kOtherSizeNumerator = 3;
constexpr int kOtherSizeDenominator = 4;

/// A paragraph's style stores its count of tab stops in 16 bits.
constexpr intptr_t kMostImportedTabStops = UINT16_MAX;
/// The longest face name that a module's font record is read for.
constexpr size_t kMostFaceBytes = 256;

// Only the low 24 bits count: 0xFF123456 gives 0x123456.
Color colourOf(intptr_t value) { return Color{uint32_t(value) & 0xFFFFFF}; }

/// A distance or a coordinate that the module gives, within what a text's styles and records keep, so that
/// no sum of them runs over.
int distanceOf(intptr_t value) { return saturate<int16_t>(value); }

/// A record at an address that the module gave, read without trusting the address; none when it cannot be.
template <typename Record>
std::optional<Record> moduleRecord(intptr_t address) {
    Record record{};
    if (!readModuleBytes(reinterpret_cast<const void*>(address), &record, sizeof record)) return std::nullopt;
    return record;
}

template <typename Record>
bool giveModuleRecord(intptr_t address, const Record& record) {
    // The size of `Record` decides how many bytes of the module's memory are overwritten, so
    // callers must pass exactly the type that the module reserved.
    return writeModuleBytes(reinterpret_cast<void*>(address), &record, sizeof record);
}

}  // namespace

void textImportSetRect(TextObject& text, const Rect& rect) {
    // The frame shrinks sideways only: a rectangle from 10 to 210 gives a frame from 15 to 205,
    // with top and bottom unchanged.
    textObjMoveFrame(text, rect.inflated(-kImportedFrameInset, 0));
    textObjSetTextRect(text, rect);
}

// Pointers to packed pieces die here. `lastStyle_` is left alone, so numbering goes on and a
// number from before does not at once name a new style.
void ModuleText::reset() {
    text_.reset();
    styles_.clear();
    packed_.clear();
}

intptr_t ModuleText::operate(const TextSinkCall& call) {
    // Opening comes before the check for a text, since it is what makes one.
    if (call.operation == IMPORTER_OPEN_TEXT) return open(call.target);
    if (!text_) return kRefused;
    TextObject& text = *text_;
    switch (call.operation) {
    case IMPORTER_INSERT: return insert(call.a, call.b);
    case IMPORTER_CLOSE_TEXT: text_.reset(); return kDone;
    case IMPORTER_FONT: return setFont(call.b);
    case IMPORTER_STYLE_BITS:
        textObjSetStyleBits(text, kAllFontStyles,
                            FontStyles::fromBits(uint16_t(call.a) & kAllFontStyles.bits()));
        return kDone;
    case IMPORTER_TEXT_COLOR: textObjSetTextColour(text, colourOf(call.a)); return kDone;
    case IMPORTER_BACKGROUND: text.backColour = colourOf(call.a); return kDone;
    // The cast keeps the low 16 bits as a signed number, so 0xFFFF arrives as -1.
    case IMPORTER_LINE_SPACING: textObjSetLineSpacing(text, int16_t(call.a)); return kDone;
    case IMPORTER_ALIGNMENT:
        // Numbers outside the range take the nearest end: -3 becomes 0, and anything above
        // `Justify` becomes `Justify`.
        textObjSetAlign(text, ParaAlign(std::clamp<intptr_t>(call.a, 0, int(ParaAlign::Justify))));
        return kDone;
    // The module counts the margins in from the edges of the text's rectangle.
    case IMPORTER_LEFT_MARGIN:
        // The text object wants a coordinate, not a distance: with the rectangle's left at 20, a
        // margin of 10 is set as 30. The rectangle used is the one in force at this call.
        textObjSetLeftMargin(text, text.textRect.left + distanceOf(call.a));
        return kDone;
    case IMPORTER_RIGHT_MARGIN:
        textObjSetRightMargin(text, text.textRect.right - distanceOf(call.a));
        return kDone;
    case IMPORTER_FIRST_INDENT: textObjSetFirstIndent(text, distanceOf(call.a)); return kDone;
    case IMPORTER_TAB_STOPS: {
        // The count is checked before the vector is made, so a wild number cannot ask for a huge
        // allocation. A count of 0 needs no address.
        if (call.a < 0 || (call.a > 0 && !call.b) || call.a > kMostImportedTabStops) return kRefused;
        std::vector<int32_t> stops(size_t(call.a));
        if (!readModuleBytes(reinterpret_cast<const void*>(call.b), stops.data(),
                             stops.size() * sizeof(int32_t)))
            return kRefused;
        textObjSetTabs(text, std::vector<int>(stops.begin(), stops.end()));
        return kDone;
    }
    case IMPORTER_DRAW_MODE: text.mode = DrawMode(uint8_t(call.a)); return kDone;
    case IMPORTER_NUMBER_FORMAT: textObjSetNumberFormat(text, uint32_t(call.a)); return kDone;
    case IMPORTER_MEASURE: return measure(call.b);
    case IMPORTER_TEMPORARY_STYLE: return makeTemporaryStyle(call.a, call.b);
    case IMPORTER_APPLY_STYLE: {
        // The number is cut to 16 bits, the width in which `makeTemporaryStyle` handed it out.
        const auto found = styles_.find(int16_t(call.a));
        if (found == styles_.end()) return kRefused;
        textObjApplyStyleQuiet(text, found->second);
        return kDone;
    }
    // `erase` returns how many entries went, so freeing an unknown number, or the same one twice,
    // is refused.
    case IMPORTER_FREE_STYLE: return styles_.erase(int16_t(call.a)) ? kDone : kRefused;
    case IMPORTER_TEXT_RECT: return setRect(call.b);
    case IMPORTER_PACK: return pack(call.b, call.bracesAreExpressions);
    case IMPORTER_PAGE_END: return pageEnd(call.a, call.b);
    default: return kDone;
    }
}

// The packed pieces and temporary styles handed out stay when the text goes or another opens: the module
// may read and use them until it returns.
intptr_t ModuleText::open(IconId target) {
    // The new text replaces the one that was open, even when it could not be made; then no text is
    // open and later operations are refused.
    text_ = textObjCreate({}, {}, textFileOfIcon(target));
    return text_ ? kDone : kRefused;
}

// The module's records and characters are read, and its out fields written, without trusting their
// addresses: one that leads nowhere readable or writable is refused, with nothing done.

intptr_t ModuleText::insert(intptr_t count, intptr_t characters) {
    if (count < 0 || (count > 0 && !characters)) return kRefused;
    // The room left is never negative, even if the text is already past the limit. Characters
    // beyond it are dropped and the call still succeeds: with room for 3, a call with 10 inserts
    // the first 3.
    const size_t room = size_t(std::max(0, kMaxTextLength - text_->length()));
    std::string taken(std::min(size_t(count), room), '\0');
    if (!readModuleBytes(reinterpret_cast<const void*>(characters), taken.data(), taken.size()))
        return kRefused;
    textObjInsert(*text_, taken);
    return kDone;
}

intptr_t ModuleText::setFont(intptr_t address) {
    const std::optional<ImporterFont> font = moduleRecord<ImporterFont>(address);
    if (!font) return kRefused;
    std::optional<std::string> named;
    // A null face means that only the size is given. A face that is given but cannot be read
    // refuses the call before the text is touched.
    if (font->face && !(named = readModuleText(font->face, kMostFaceBytes))) return kRefused;
    const std::string_view face = named ? std::string_view(*named) : std::string_view();
    int size = font->size;
    std::string mappedFace(face);
    if (font->otherPlatform) {
        // The font map gives both face and size, so the plain scaling below is only for a missing
        // face or an empty map.
        if (!face.empty() && !fontMap().from(TextPlatform::Other).empty()) {
            const MappedFont mapped = fontmap_apply(TextPlatform::Other, face, size);
            mappedFace = mapped.face;
            size = mapped.size;
        } else {
            // Integer division rounds down for positive sizes: 12 becomes 9, and 10 becomes 7.
            size = size * kOtherSizeNumerator / kOtherSizeDenominator;
        }
    }
    if (mappedFace.empty()) {
        textObjSetSize(*text_, size);
        return kDone;
    }
    return textObjSetFontSpec(*text_, mappedFace, size) ? kDone : kRefused;
}

intptr_t ModuleText::measure(intptr_t address) {
    std::optional<ImporterMeasure> record = moduleRecord<ImporterMeasure>(address);
    if (!record) return kRefused;
    // The results are cleared first, so that a module whose characters cannot be read gets zeros
    // and not its own old values.
    record->zero = record->negativeAscent = record->width = record->descent = 0;
    // A negative length becomes an empty string here and is refused below; converted to `size_t`
    // directly it would be enormous.
    std::string measured(size_t(std::max<int16_t>(record->length, 0)), '\0');
    const bool readable = record->length >= 0 && (record->length == 0 || record->text) &&
                          readModuleBytes(record->text, measured.data(), measured.size());
    if (readable) {
        const std::vector<TextRun>& runs = textObjRuns(*text_);
        TextMeasurer measurer(*text_);
        // The measure is made in the font of the run where the selection starts, which need not be
        // the font of the rest of the text.
        const TextMeasurer::Face& face = measurer.faceOf(runs[textObjRunAt(*text_, text_->selection.start)]);
        record->width = textWidth(face.font, measured);
        // An ascent of 11 is handed over as -11, while the descent keeps its sign.
        record->negativeAscent = -face.metrics.ascent;
        record->descent = face.metrics.descent;
    }
    // The record is written back before `readable` is looked at, so the cleared results reach the
    // module on a refusal too.
    return giveModuleRecord(address, *record) && readable ? kDone : kRefused;
}

intptr_t ModuleText::makeTemporaryStyle(intptr_t paragraph, intptr_t number) {
    // The number is written out first: if that fails, neither the counter nor the styles have
    // changed. The first style gets 1. The cast to `int16_t` also makes the write two bytes long.
    if (!number || !giveModuleRecord(number, int16_t(lastStyle_ + 1))) return kRefused;
    ++lastStyle_;
    styles_[lastStyle_] = textObjStyleFromCaret(*text_, paragraph != 0);
    return kDone;
}

/// Top, left, bottom, right, as the module's record has them.
intptr_t ModuleText::setRect(intptr_t address) {
    const std::optional<std::array<int32_t, 4>> rect = moduleRecord<std::array<int32_t, 4>>(address);
    if (!address || !rect) return kRefused;
    const auto [top, left, bottom, right] = *rect;
    // The order changes from the record's to that of `Rect`: 10, 20, 110, 220 becomes left 20, top
    // 10, right 220, bottom 110. Each value is held to 16 bits, so 40000 becomes 32767.
    textImportSetRect(*text_, Rect{distanceOf(left), distanceOf(top), distanceOf(right), distanceOf(bottom)});
    return kDone;
}

intptr_t ModuleText::pack(intptr_t address, bool bracesAreExpressions) {
    std::optional<ImporterPack> read = moduleRecord<ImporterPack>(address);
    if (!read) return kRefused;
    ImporterPack& record = *read;
    record.block = nullptr;
    record.size = 0;
    // Writing the cleared record now proves that the address is writable before the text is
    // changed, and leaves a null block and size 0 if packing gives nothing.
    if (!giveModuleRecord(address, record)) return kRefused;
    // This changes the open text itself, not a copy, so the escaped braces stay in it after
    // packing.
    if (!bracesAreExpressions) embedEscapeBraces(*text_);
    textObjMarkRunsStale(*text_);
    Bytes packed = textObjPack(*text_, {record.first, record.last}, {.withStyles = false});
    if (packed.empty()) return kRefused;
    // The size has to be taken before the next line moves the bytes away.
    record.size = int32_t(packed.size());
    // `packed_` keeps ownership and the module gets only the address, so an entry must not be
    // removed or resized while the module may still read it.
    record.block = packed_.emplace_back(std::move(packed)).data();
    return giveModuleRecord(address, record) ? kDone : kRefused;
}

intptr_t ModuleText::pageEnd(intptr_t position, intptr_t end) {
    if (!end) return kRefused;
    // The height of the text's rectangle serves as the height of a page.
    const int height = text_->textRect.height();
    // The position is brought within the text before use. The result is an `int16_t` so that
    // exactly two bytes are written at the module's address.
    const auto found =
        int16_t(textObjPageEnd(*text_, int(std::clamp<intptr_t>(position, 0, text_->length())), height));
    return giveModuleRecord(end, found) ? kDone : kRefused;
}

}  // namespace loom
