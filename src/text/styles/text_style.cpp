#include "text/styles/text_style.h"

#include "core/text/strings.h"
#include "graphics/ui_fonts.h"
#include "platform/base/arithmetic.h"
#include "platform/drawing/text.h"
#include "text/fonts/font_map.h"

namespace loom {
namespace {

template <typename Field>
void set(TextStyle& style, TextAttribute attribute, Field TextStyle::*field,
         std::type_identity_t<Field> value) {
    style.*field = value;
    style.mask |= attribute;
}

/// Calls `visit` with each attribute that has a field of its own, and that field.
template <typename Visitor>
void forEachField(Visitor visit) {
    visit(TextAttribute::Face, &TextStyle::fontNameId);
    visit(TextAttribute::Size, &TextStyle::pointSize);
    visit(TextAttribute::Color, &TextStyle::colour);
    visit(TextAttribute::NumberFormat, &TextStyle::numberFormat);
    visit(TextAttribute::ParaAlign, &TextStyle::paraAlign);
    visit(TextAttribute::FirstIndent, &TextStyle::firstIndent);
    visit(TextAttribute::LeftMargin, &TextStyle::leftMargin);
    visit(TextAttribute::RightMargin, &TextStyle::rightMargin);
    visit(TextAttribute::Tabs, &TextStyle::tabs);
    visit(TextAttribute::Interactivity, &TextStyle::interactivity);
    visit(TextAttribute::Cursor, &TextStyle::cursor);
    visit(TextAttribute::Link, &TextStyle::link);
}

std::vector<int>::iterator tabAtOrAfter(TextStyle& style, int stop) {
    return std::ranges::find_if(style.tabs, [&](int tab) { return std::abs(tab) >= std::abs(stop); });
}

struct FontStyleName {
    FontStyle style;
    std::string_view name;
    bool namedWhenOff;
};

constexpr FontStyleName kFontStyleNames[] = {
    {FontStyle::Bold, "Bold", true},
    {FontStyle::Italic, "Italic", true},
    {FontStyle::Underline, "Underline", true},
    {FontStyle::Outline, "Outline", true},
    {FontStyle::Shadow, "Shadow", true},
    {FontStyle::Superscript, "Superscript", false},
    {FontStyle::Subscript, "Subscript", false},
};

}  // namespace

void txtStyleSetFontName(TextStyle& style, std::string_view face, TextPlatform platform) {
    const FontNameId name = fontNameFindOrAdd(face, platform);
    if (name == FontNameId::None) return;
    set(style, TextAttribute::Face, &TextStyle::fontNameId, name);
    style.fontSpecId = FontSpecId::None;
}

void txtStyleSetSize(TextStyle& style, int points) {
    set(style, TextAttribute::Size, &TextStyle::pointSize, saturate<int16_t>(points));
    style.fontSpecId = FontSpecId::None;
}

void txtStyleSetSizeMapped(TextStyle& style, int points, TextPlatform platform) {
    if (platform == TextPlatform::Other)
        points = fontmap_apply(platform, fontNameGet(style.fontNameId, platform), points).size;
    txtStyleSetSize(style, points);
}

void txtStyleSetFontSpec(TextStyle& style, FontSpecId spec) {
    set(style, TextAttribute::Face, &TextStyle::fontNameId, fontSpecNameId(spec));
    txtStyleSetSize(style, fontSpecSize(spec));
    style.fontSpecId = spec;
}

void txtStyleSetStyleBits(TextStyle& style, FontStyles which, FontStyles values) {
    which = which & kAllFontStyles;
    style.styleBits = style.styleBits.without(which) | (values & which);
    style.mask |= attributesOf(which);
}

void txtStyleSetColor(TextStyle& style, Color colour) {
    set(style, TextAttribute::Color, &TextStyle::colour, colour);
}

void txtStyleSetNumberFormat(TextStyle& style, uint32_t format) {
    set(style, TextAttribute::NumberFormat, &TextStyle::numberFormat, format);
}

void txtStyleSetParaAlign(TextStyle& style, ParaAlign alignment) {
    set(style, TextAttribute::ParaAlign, &TextStyle::paraAlign, alignment);
}

void txtStyleSetIndent(TextStyle& style, int indent) {
    set(style, TextAttribute::FirstIndent, &TextStyle::firstIndent, saturate<int16_t>(indent));
}

void txtStyleSetLeftMargin(TextStyle& style, int margin) {
    set(style, TextAttribute::LeftMargin, &TextStyle::leftMargin, saturate<int16_t>(margin));
}

void txtStyleSetRightMargin(TextStyle& style, int margin) {
    set(style, TextAttribute::RightMargin, &TextStyle::rightMargin, saturate<int16_t>(margin));
}

void txtStyleSetTabs(TextStyle& style, const std::vector<int>& tabs) {
    set(style, TextAttribute::Tabs, &TextStyle::tabs, tabs);
}

void txtStyleAddTab(TextStyle& style, int stop) {
    stop = saturate<int16_t>(stop);
    const auto place = tabAtOrAfter(style, stop);
    if (place == style.tabs.end() || std::abs(*place) != std::abs(stop)) style.tabs.insert(place, stop);
    style.mask |= TextAttribute::Tabs;
}

int txtStyleRemoveTab(TextStyle& style, int stop) {
    const auto place = tabAtOrAfter(style, stop);
    if (place == style.tabs.end() || std::abs(*place) != std::abs(stop)) return 0;
    const int removed = *place;
    style.tabs.erase(place);
    return removed;
}

void txtStyleSetInteractivity(TextStyle& style, HotTextTrigger trigger) {
    set(style, TextAttribute::Interactivity, &TextStyle::interactivity, trigger);
}

void txtStyleSetAutoHighlight(TextStyle& style) { style.mask |= TextAttribute::AutoHighlight; }

void txtStyleSetCursor(TextStyle& style, uint16_t cursor) {
    set(style, TextAttribute::Cursor, &TextStyle::cursor, cursor);
}

void txtStyleSetLink(TextStyle& style, uint16_t navigateIcon) {
    set(style, TextAttribute::Link, &TextStyle::link, navigateIcon);
}

void txtStyleSetName(TextStyle& style, std::string_view name) { style.name = strCopyN(name, kStyleNameSize); }

void txtStyleClearAttributes(TextStyle& style, TextAttributes attributes) {
    style.mask.clear(attributes);
    if (attributes.has(TextAttribute::Tabs)) style.tabs.clear();
    if (attributes.has(TextAttribute::Link)) style.link = 0;
    if (attributes.has(TextAttribute::Face)) {
        style.fontNameId = FontNameId::None;
        style.fontSpecId = FontSpecId::None;
    }
}

void txtStyleCopyAttributes(const TextStyle& source, TextStyle& target) {
    forEachField([&](TextAttribute attribute, auto field) {
        if (source.sets(attribute)) target.*field = source.*field;
    });
    constexpr TextAttributes kFont = TextAttribute::Face | TextAttribute::Size;
    if (source.mask.hasAny(kFont))
        target.fontSpecId = source.sets(kFont) ? source.fontSpecId : FontSpecId::None;
    txtStyleSetStyleBits(target, fontStylesIn(source.mask), source.styleBits);
    target.mask |= source.mask;
}

TextAttributes txtStyleCompare(const TextStyle& a, const TextStyle& b) {
    TextAttributes unequal = attributesOf(FontStyles::fromBits(a.styleBits.bits() ^ b.styleBits.bits()));
    forEachField([&](TextAttribute attribute, auto field) { unequal.set(attribute, a.*field != b.*field); });
    const TextAttributes common = a.mask & b.mask;
    return (a.mask | b.mask).without(common) | (unequal & common);
}

std::string txtStyleDescription(const TextStyle& style) {
    std::string text;
    const auto add = [&](std::string_view word) { text.append(text.empty() ? "" : " ").append(word); };

    if (style.sets(TextAttribute::Face)) add(fontNameGet(style.fontNameId));
    if (style.sets(TextAttribute::Size)) add(std::to_string(style.pointSize));
    for (const FontStyleName& entry : kFontStyleNames) {
        const bool isOn = style.styleBits.has(entry.style);
        if (style.sets(attributesOf(entry.style)) && (isOn || entry.namedWhenOff))
            add(std::string(entry.name) + (isOn ? "" : "=Off"));
    }
    if (style.sets(TextAttribute::Color)) {
        const Color colour = style.colour.plain();
        add(colour == kBlack ? "Black" : colour == kWhite ? "White" : "Color");
    }
    if (style.sets(TextAttribute::NumberFormat)) add("NumericFormat");
    return text;
}

FontSpecId txtStyleResolveSpec(const TextStyle& style) {
    if (style.fontSpecId != FontSpecId::None) return style.fontSpecId;
    const int size = std::max<int>(style.pointSize, 1);
    const FontSpecId known = fontSpecFind(style.fontNameId, size);
    return style.fontSpecId = known != FontSpecId::None ? known : fontSpecCreate(style.fontNameId, size);
}

FontSpecId txtStyleFontSpecId(const TextStyle& style) {
    return style.sets(TextAttribute::Face) ? txtStyleResolveSpec(style) : FontSpecId::None;
}

bool txtStyleFaceMapsSizes(const TextStyle& style, bool withoutFace) {
    return style.sets(TextAttribute::Face) ? fontNameFlags(style.fontNameId).has(FontNameFlag::MapsSizes)
                                           : withoutFace;
}

Font txtStyleCreateFont(const TextStyle& style) {
    const FontSpecId spec = txtStyleFontSpecId(style);
    return spec == FontSpecId::None
               ? systemFont()
               : fontSpecCreateFont(fontSpecLock(spec), style.styleBits & fontStylesIn(style.mask));
}

FontLineMetrics txtStyleMetrics(const TextStyle& style) {
    return fontMetricSet(fontSpecLock(txtStyleFontSpecId(style)));
}

int txtStyleTextWidth(const TextStyle& style, std::string_view text) {
    return textWidth(txtStyleCreateFont(style), text);
}

void txtStyleTextOut(Dc dc, const TextStyle& style, Point baseline, std::string_view text) {
    const DcSaver saved(dc);
    fontSelectBaseline(dc, txtStyleCreateFont(style));
    setTextColor(dc, style.colour.paletteRelative());
    textOut(dc, baseline, text);
}

}  // namespace loom
