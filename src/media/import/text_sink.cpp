#include "media/import/text_sink.h"

#include <algorithm>

#include "platform/drawing/font.h"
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

Color colourOf(intptr_t value) { return Color{uint32_t(value) & 0xFFFFFF}; }

}  // namespace

void textImportSetRect(TextObject& text, const Rect& rect) {
    textObjMoveFrame(text, rect.inflated(-kImportedFrameInset, 0));
    textObjSetTextRect(text, rect);
}

void ModuleText::reset() {
    text_.reset();
    styles_.clear();
    packed_.clear();
}

intptr_t ModuleText::operate(const TextSinkCall& call) {
    if (call.operation == IMPORTER_OPEN_TEXT) return open(call.target);
    if (!text_) return kRefused;
    TextObject& text = *text_;
    switch (call.operation) {
    case IMPORTER_INSERT: return insert(call.a, reinterpret_cast<const char*>(call.b));
    case IMPORTER_CLOSE_TEXT: reset(); return kDone;
    case IMPORTER_FONT: return call.b ? setFont(*reinterpret_cast<const ImporterFont*>(call.b)) : kRefused;
    case IMPORTER_STYLE_BITS:
        textObjSetStyleBits(text, kAllFontStyles,
                            FontStyles::fromBits(uint16_t(call.a) & kAllFontStyles.bits()));
        return kDone;
    case IMPORTER_TEXT_COLOR: textObjSetTextColour(text, colourOf(call.a)); return kDone;
    case IMPORTER_BACKGROUND: text.backColour = colourOf(call.a); return kDone;
    case IMPORTER_LINE_SPACING: textObjSetLineSpacing(text, int16_t(call.a)); return kDone;
    case IMPORTER_ALIGNMENT:
        textObjSetAlign(text, ParaAlign(std::clamp<intptr_t>(call.a, 0, int(ParaAlign::Justify))));
        return kDone;
    // The module counts the margins in from the edges of the text's rectangle.
    case IMPORTER_LEFT_MARGIN: textObjSetLeftMargin(text, text.textRect.left + int(call.a)); return kDone;
    case IMPORTER_RIGHT_MARGIN: textObjSetRightMargin(text, text.textRect.right - int(call.a)); return kDone;
    case IMPORTER_FIRST_INDENT: textObjSetFirstIndent(text, int(call.a)); return kDone;
    case IMPORTER_TAB_STOPS: {
        if (call.a < 0 || (call.a > 0 && !call.b)) return kRefused;
        const auto* stops = reinterpret_cast<const int32_t*>(call.b);
        textObjSetTabs(text, std::vector<int>(stops, stops + call.a));
        return kDone;
    }
    case IMPORTER_DRAW_MODE: text.mode = DrawMode(uint8_t(call.a)); return kDone;
    case IMPORTER_NUMBER_FORMAT: textObjSetNumberFormat(text, uint32_t(call.a)); return kDone;
    case IMPORTER_MEASURE: return call.b ? measure(*reinterpret_cast<ImporterMeasure*>(call.b)) : kRefused;
    case IMPORTER_TEMPORARY_STYLE: return makeTemporaryStyle(call.a, reinterpret_cast<int16_t*>(call.b));
    case IMPORTER_APPLY_STYLE: {
        const auto found = styles_.find(int16_t(call.a));
        if (found == styles_.end()) return kRefused;
        textObjApplyStyleQuiet(text, found->second);
        return kDone;
    }
    case IMPORTER_FREE_STYLE: return styles_.erase(int16_t(call.a)) ? kDone : kRefused;
    case IMPORTER_TEXT_RECT: return setRect(reinterpret_cast<const int32_t*>(call.b));
    case IMPORTER_PACK:
        return call.b ? pack(*reinterpret_cast<ImporterPack*>(call.b), call.bracesAreExpressions) : kRefused;
    case IMPORTER_PAGE_END: return pageEnd(call.a, reinterpret_cast<int16_t*>(call.b));
    default: return kDone;
    }
}

intptr_t ModuleText::open(IconId target) {
    reset();
    text_ = textObjCreate({}, {}, textFileOfIcon(target));
    return text_ ? kDone : kRefused;
}

intptr_t ModuleText::insert(intptr_t count, const char* characters) {
    if (count < 0 || (count > 0 && !characters)) return kRefused;
    const size_t room = size_t(std::max(0, kMaxTextLength - text_->length()));
    textObjInsert(*text_, std::string_view(characters, std::min(size_t(count), room)));
    return kDone;
}

intptr_t ModuleText::setFont(const ImporterFont& font) {
    const std::string_view face = font.face ? std::string_view(font.face) : std::string_view();
    int size = font.size;
    std::string mappedFace(face);
    if (font.otherPlatform) {
        if (!face.empty() && !fontMap().from(TextPlatform::Other).empty()) {
            const MappedFont mapped = fontmap_apply(TextPlatform::Other, face, size);
            mappedFace = mapped.face;
            size = mapped.size;
        } else {
            size = size * kOtherSizeNumerator / kOtherSizeDenominator;
        }
    }
    if (mappedFace.empty()) {
        textObjSetSize(*text_, size);
        return kDone;
    }
    return textObjSetFontSpec(*text_, mappedFace, size) ? kDone : kRefused;
}

intptr_t ModuleText::measure(ImporterMeasure& record) {
    record.zero = record.negativeAscent = record.width = record.descent = 0;
    if (record.length < 0 || (record.length > 0 && !record.text)) return kRefused;
    const std::vector<TextRun>& runs = textObjRuns(*text_);
    TextMeasurer measurer(*text_);
    const TextMeasurer::Face& face = measurer.faceOf(runs[textObjRunAt(*text_, text_->selection.start)]);
    record.width = textWidth(face.font, std::string_view(record.text, size_t(record.length)));
    record.negativeAscent = -face.metrics.ascent;
    record.descent = face.metrics.descent;
    return kDone;
}

intptr_t ModuleText::makeTemporaryStyle(intptr_t paragraph, int16_t* number) {
    if (!number) return kRefused;
    ++lastStyle_;
    styles_[lastStyle_] = textObjStyleFromCaret(*text_, paragraph != 0);
    *number = lastStyle_;
    return kDone;
}

/// Top, left, bottom, right, as the module's record has them.
intptr_t ModuleText::setRect(const int32_t* rect) {
    if (!rect) return kRefused;
    textImportSetRect(*text_, Rect{rect[1], rect[0], rect[3], rect[2]});
    return kDone;
}

intptr_t ModuleText::pack(ImporterPack& record, bool bracesAreExpressions) {
    record.block = nullptr;
    record.size = 0;
    if (!bracesAreExpressions) embedEscapeBraces(*text_);
    textObjMarkRunsStale(*text_);
    Bytes packed = textObjPack(*text_, {record.first, record.last}, {.withStyles = false});
    if (packed.empty()) return kRefused;
    record.size = int32_t(packed.size());
    record.block = packed_.emplace_back(std::move(packed)).data();
    return kDone;
}

intptr_t ModuleText::pageEnd(intptr_t position, int16_t* end) {
    if (!end) return kRefused;
    const int height = text_->textRect.height();
    *end = int16_t(textObjPageEnd(*text_, int(std::clamp<intptr_t>(position, 0, text_->length())), height));
    return kDone;
}

}  // namespace loom
