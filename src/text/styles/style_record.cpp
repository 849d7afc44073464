/*
 * Turns a file's styles into one block and back: a header, an entry for each style, then the font
 * specs and font names that the entries refer to by id. Reading checks the header and all entries
 * before it looks up fonts or icons, then puts each style in order for the file it goes to.
 * `writeStyle`, `readStyle` and `swapStyle` walk the same fields in the same order, and so do the
 * three functions that handle the header, so a change of layout must be made in all of them.
 */
#include "text/styles/style_record.h"

#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "text/styles/style_table.h"

namespace loom {
namespace {

constexpr uint16_t kSignature = 19;
constexpr uint16_t kHasRedefinedStyles = 1;
// Three shorts come first, then from byte 6 three longs and the button style's number, which end
// at byte 20. The rest is padding.
constexpr size_t kHeaderSize = 24;
constexpr size_t kSectionFieldsOffset = 6;
constexpr TextAttributes kFontAttributes = TextAttribute::Face | TextAttribute::Size;

struct FontSections {
    ByteView specs;
    ByteView names;
};

void writeStyle(ByteWriter& out, uint16_t number, const TextStyle& style) {
    // Only a style that sets a face or size has a font spec worked out for it; the others store
    // none.
    const FontSpecId spec =
        style.mask.hasAny(kFontAttributes) ? txtStyleResolveSpec(style) : FontSpecId::None;
    out.u16(number).u32(style.mask.bits()).u32(style.colour.value).u32(style.numberFormat);
    out.u16(style.slotFlags.bits()).u16(raw(style.kind)).u8(raw(style.interactivity)).u8(style.spareByte);
    out.u16(style.styleBits.bits()).i16(raw(style.paraAlign));
    // The count of the tabs stands here, but the tabs themselves come last, after the name, so an
    // entry's length depends on it.
    out.i16(style.firstIndent).i16(style.leftMargin).i16(style.rightMargin).u16(style.tabs.size());
    out.u16(style.cursor).u16(style.spareWords[0]).u16(style.link).u16(raw(style.fontNameId)).u16(raw(spec));
    out.fixedText(style.name, kStyleNameSize).u16(style.spareWords[1]);
    for (const int tab : style.tabs) out.i16(int16_t(tab));
}

/// Its font ids are still those of the record.
TextStyle readStyle(ByteReader& in) {
    TextStyle style;
    style.mask = TextAttributes::fromBits(in.u32());
    style.colour = {in.u32()};
    style.numberFormat = in.u32();
    // A style that has an entry is in use, whatever its stored flags say.
    style.slotFlags = Flags<TextStyleFlag>::fromBits(in.u16()) | TextStyleFlag::InUse;
    style.kind = TextStyleKind(in.u16());
    style.interactivity = HotTextTrigger(in.u8());
    style.spareByte = in.u8();
    style.styleBits = FontStyles::fromBits(in.u16());
    style.paraAlign = ParaAlign(in.i16());
    style.firstIndent = in.i16();
    style.leftMargin = in.i16();
    style.rightMargin = in.i16();
    const uint16_t tabCount = in.u16();
    style.cursor = in.u16();
    style.spareWords[0] = in.u16();
    style.link = in.u16();
    style.fontNameId = FontNameId(in.u16());
    style.fontSpecId = FontSpecId(in.u16());
    txtStyleSetName(style, in.fixedText(kStyleNameSize));
    style.spareWords[1] = in.u16();
    // The check of the reader ends the loop early when a damaged count asks for more tabs than the
    // record has.
    for (int index = 0; index < tabCount && in.ok(); ++index) style.tabs.push_back(in.i16());
    return style;
}

// Makes the kind agree with what the style sets: a local style with paragraph attributes becomes a
// paragraph style, and a paragraph style that sets only others becomes local. One that sets
// nothing stays as it is.
TextStyleKind correctedKind(const TextStyle& style) {
    const bool setsParagraph = style.mask.hasAny(kParagraphAttributes);
    switch (style.kind) {
    case TextStyleKind::Local: return setsParagraph ? TextStyleKind::Paragraph : style.kind;
    case TextStyleKind::Paragraph:
        return !setsParagraph && !style.mask.empty() ? TextStyleKind::Local : style.kind;
    case TextStyleKind::DefaultCopy: {
        const bool onlyLabelsUseIt = style.slotFlags.has(TextStyleFlag::ButtonLabel) &&
                                     !style.slotFlags.has(TextStyleFlag::Referenced);
        return onlyLabelsUseIt ? TextStyleKind::Local : style.kind;
    }
    default: return style.kind;
    }
}

void adoptFont(TextStyle& style, const FontSections& sections) {
    // The record's ids mean nothing outside it, so they are taken out first; a style that sets
    // neither face nor size is then left with none.
    const uint16_t storedName = raw(std::exchange(style.fontNameId, FontNameId::None));
    const uint16_t storedSpec = raw(std::exchange(style.fontSpecId, FontSpecId::None));
    if (!style.mask.hasAny(kFontAttributes)) return;

    // The name comes first, since the spec is looked up with the new name id.
    style.fontNameId = fontNameFromSection(sections.names, storedName);
    style.fontSpecId = fontSpecFromSection(sections.specs, storedSpec, style.fontNameId);
    style.pointSize = int16_t(fontSpecSize(style.fontSpecId));
    // A font that could not be found must not stay marked as set.
    if (style.fontNameId == FontNameId::None) style.mask.clear(TextAttribute::Face);
    if (style.fontSpecId == FontSpecId::None) style.mask.clear(TextAttribute::Size);
}

// A link holds only if it leads to a navigate icon directly below the file's hyperlink root. The
// file's icons must therefore be there before its styles are read, or the links are dropped.
bool keepsLink(const TextStyle& style, FileIndex file) {
    if (!style.sets(TextAttribute::Link)) return false;
    if (file == kClipFile || file == kPackagingFile) return true;  // Their links are placeholders.
    const IconId icon(file, style.link);
    return iconIsValid(icon) && iconType(icon) == IconType::Navigate &&
           iconParent(icon) == hyperlinkRoot(file);
}

// Keeps step with `writeStyle`. The two single bytes and the name have no byte order and are
// passed over, and the tab count is kept for the tabs at the end.
void swapStyle(Swapper& entry) {
    entry.shorts().longs(3).shorts(2).skip(2).shorts(5);
    const uint16_t tabCount = entry.u16();
    entry.shorts(5).skip(kStyleNameSize + 2).shorts(tabCount);
}

}  // namespace

Bytes styleRecordWrite(const StoredStyles& stored) {
    const bool anyRedefined = std::ranges::any_of(
        stored.styles, [](const auto& entry) { return entry.second.slotFlags.hasAny(kRedefinitionMarks); });
    ByteWriter out;
    out.u16(kSignature)
        .u16(stored.styles.size())
        .u16(anyRedefined ? kHasRedefinedStyles : 0)
        .padTo(kHeaderSize);
    for (const auto& [number, style] : stored.styles) writeStyle(out, number, style);

    const size_t specs = out.position();
    fontSpecsWrite(out);
    const size_t names = out.position();
    fontNamesWrite(out);
    const size_t end = out.position();
    // The places are known only now, so the header is filled in last. The size of the names stands
    // before that of the specs, though the specs come first: with specs at 200, names at 260 and
    // the end at 300, it gets 200, 40, 60.
    out.seek(kSectionFieldsOffset).u32(specs).u32(end - names).u32(names - specs).u16(stored.buttonStyle);
    return out.take();
}

bool styleRecordHasSignature(ByteView record) {
    ByteReader in(record);
    return in.u16() == kSignature && in.ok();
}

Result<StoredStyles> styleRecordRead(ByteView record, FileIndex file) {
    ByteReader in(record);
    // Files of older versions are brought up to date before their styles are read.
    if (in.u16() != kSignature) return Error::DamagedFile;
    const uint16_t count = in.u16();
    const uint32_t specsOffset = in.seek(kSectionFieldsOffset).u32(), namesSize = in.u32(),
                   specsSize = in.u32();
    StoredStyles stored{.buttonStyle = in.u16()};
    // Initialisers in braces run from left to right, so the names are read from where the specs
    // end.
    const FontSections sections{in.seek(specsOffset).bytes(specsSize), in.bytes(namesSize)};
    if (!in.ok()) return Error::DamagedFile;

    // The check above has shown that `specsOffset` lies within the record. The entries' reader
    // ends there, so an entry that runs on into the fonts fails instead of taking them for style
    // data.
    ByteReader entries = readAt(record.first(specsOffset), kHeaderSize);
    for (int index = 0; index < count; ++index) {
        const uint16_t number = entries.u16();
        const bool isNew = stored.styles.emplace(number, readStyle(entries)).second;
        // A number must be from 1 to `kMaxStyleNumber` and occur once; a single bad entry turns
        // down the whole record.
        if (!entries.ok() || !isNew || number == 0 || number > kMaxStyleNumber) return Error::DamagedFile;
    }
    // A loop of its own, so that a damaged entry is found before any font is looked up. The kind
    // is corrected first, by the attributes as stored, before lost fonts and links are cleared
    // from them.
    for (auto& [number, style] : stored.styles) {
        style.kind = correctedKind(style);
        adoptFont(style, sections);
        if (!keepsLink(style, file)) txtStyleClearAttributes(style, TextAttribute::Link);
        if (number == kDefaultStyleNumber) txtStyleClearAttributes(style, kHotTextAttributes);
    }
    return stored;
}

Error txtStyleTableSwap(Swapper& record) {
    const uint16_t count = record.shorts().u16();
    const uint32_t specsOffset = record.shorts().u32(), namesSize = record.u32(), specsSize = record.u32();
    record.shorts().seek(kHeaderSize);
    // The count may be damaged, so the loop also stops when the record runs out.
    for (int index = 0; index < count && record.ok(); ++index) swapStyle(record);

    Swapper specs(record.seek(specsOffset).take(specsSize), record.direction());
    Swapper names(record.take(namesSize), record.direction());
    fontSpecsSwap(specs);
    fontNamesSwap(names);
    // An error in the entries or specs counts as damage; otherwise the names' own result is
    // returned, which is also the answer when all went well.
    return record.ok() && specs.ok() ? names.error() : Error::DamagedFile;
}

}  // namespace loom
