/*
 * Converts between a PackedText and one block of bytes: a header of fixed size, then the runs,
 * lines, items, styles and characters back to back. sectionsOf checks the header and cuts the
 * block into these sections, and the functions that read, scan or swap a block go through it
 * before they touch an entry. packedTextRead then copies the entries and checks their positions,
 * while textPackForEachRef, textPackCheckHighChars and textPackSwap change the block in place.
 * writeHeader, readHeader and textPackSwap each spell out the same field order, so a change to one
 * has to be made in all three.
 */
#include "text/packing/packed_record.h"

#include "platform/base/arithmetic.h"
#include "text/fonts/character_map.h"
#include "text/packing/packed_text.h"

namespace loom {
namespace {

constexpr uint32_t kVersion = 10;
/// It has neither a character set nor flags.
constexpr uint32_t kFormerVersion = 9;

// The sum of what writeHeader emits: 26 bytes up to the mode, 16 of lengths, 18 up to the
// scrolling, 12 of lengths and 4 for the charset, flags and smoothing.
constexpr size_t kHeaderSize = 76;
constexpr size_t kCharsetOffset = 72;
constexpr size_t kRunSize = 8;
constexpr size_t kLineSize = 8;
constexpr size_t kItemSize = 10;
// Must agree with readRun: start, shift, style and hidden lie at 0, 2, 4 and 6.
constexpr size_t kRunStyleOffset = 4;
constexpr size_t kItemDataOffset = 4;
constexpr size_t kItemKindOffset = 8;
constexpr uint16_t kHiddenRun = 1;

/// In the order of the sections.
enum Section : size_t { kRuns, kLines, kItems, kStyles, kCharacters, kSectionCount };
// Indexed by Section. The characters are the last section, although their length is stored at 38,
// before that of the lines.
constexpr std::array<size_t, kSectionCount> kLengthOffsets = {26, 60, 64, 68, 38};
/// The lengths lie in two blocks of the header: those of the runs, two unused words and the characters
/// after the mode, and those of the lines, items and styles after the scrolling.
constexpr size_t kLengthsAfterMode = 4 * sizeof(uint32_t);
constexpr size_t kLengthsAfterScrolling = 3 * sizeof(uint32_t);

template <typename Span>
using Sections = std::array<Span, kSectionCount>;

/// The runs come without the entry size that precedes them.
template <typename Span>
std::optional<Sections<Span>> sectionsOf(Span block, ByteOrder order = ByteOrder::Little) {
    const auto at = [&](size_t offset) { return ByteReader(block, order).seek(offset); };
    const uint32_t version = at(0).u32();
    if (block.size() < kHeaderSize || (version != kVersion && version != kFormerVersion)) return std::nullopt;

    Sections<Span> sections;
    Span rest = block.subspan(kHeaderSize);
    // Each length is checked against what is left, so no sum of lengths can overflow. Bytes after
    // the last section are ignored, which admits the padding that packedTextWrite adds.
    for (size_t section = 0; section < kSectionCount; ++section) {
        const size_t length = at(kLengthOffsets[section]).u32();
        if (length > rest.size()) return std::nullopt;
        sections[section] = rest.first(length);
        rest = rest.subspan(length);
    }
    // Also catches a wrong byte order, in which the entry size 8 would read as 2048.
    if (ByteReader(sections[kRuns], order).u16() != kRunSize) return std::nullopt;
    sections[kRuns] = sections[kRuns].subspan(sizeof(uint16_t));
    // Later loops step by whole entries until a section is empty, so a partial entry at the end
    // has to be refused here.
    const bool whole = sections[kRuns].size() % kRunSize == 0 && sections[kLines].size() % kLineSize == 0 &&
                       sections[kItems].size() % kItemSize == 0;
    return whole && sections[kCharacters].size() <= kMaxTextLength ? std::optional(sections) : std::nullopt;
}

int16_t narrowed(int value) { return saturate<int16_t>(value); }

Rect narrowed(const Rect& rect) {
    return {narrowed(rect.left), narrowed(rect.top), narrowed(rect.right), narrowed(rect.bottom)};
}

// A value that narrowing would change does not fit: a top of 40000 would be stored as 32767.
bool fitsStoredForm(const TextLine& line) {
    return narrowed(line.top) == line.top && narrowed(line.left) == line.left &&
           narrowed(line.baseline) == line.baseline;
}

/// With the lengths of the sections still 0.
void writeHeader(ByteWriter& out, const PackedText& text) {
    const Rect box = narrowed(text.textRect);
    const TextScrollRecord bar = text.scrollBar.value_or(TextScrollRecord{.visibleHeight = box.height()});
    out.u32(kVersion).rect16(box).rect16(narrowed(text.frameRect)).u16(0);
    out.i16(text.lineSpacing).i16(raw(text.mode)).zeros(kLengthsAfterMode);
    out.u32(text.backColour.value).u16(0).i16(text.border);
    // The visible height is stored as its difference from the text rectangle's: 80 in a box of 100
    // gives -20, and readHeader adds 100 again. Without a bar the difference is 0.
    out.i16(narrowed(bar.visibleHeight - box.height()))
        .i16(text.scrollBar.has_value())
        .i16(narrowed(bar.position));
    out.i16(text.scrolling).u16(0).zeros(kLengthsAfterScrolling);
    out.u8(raw(text.charset)).u8(text.flags.bits()).i16(text.smooth);
}

// Expects a block that sectionsOf has accepted. Values out of range are raised to the nearest
// usable one rather than refused.
PackedText readHeader(ByteReader in) {
    PackedText text;
    const bool isCurrent = in.u32() == kVersion;
    text.textRect = in.rect16();
    text.frameRect = in.rect16();
    text.lineSpacing = in.skip(sizeof(uint16_t)).i16();
    text.mode = DrawMode(in.i16());
    text.backColour = {in.skip(kLengthsAfterMode).u32()};
    text.border = std::max(in.skip(sizeof(uint16_t)).i16(), kNoTextBorder);

    const int visibleHeight = std::max(text.textRect.height() + in.i16(), 1);
    const bool hasScrollBar = in.i16() != 0;
    const int position = std::max<int>(in.i16(), 0);
    if (hasScrollBar) text.scrollBar = {visibleHeight, position};
    text.scrolling = in.i16() != 0;

    const bool isForeign = in.seek(kCharsetOffset).u8() == raw(TextPlatform::Other);
    const auto flags = Flags<PackedTextFlag>::fromBits(in.u8());
    // The former version gives these two bytes no meaning, so they are read only to reach the
    // smoothing after them, and the defaults stay.
    if (isCurrent && isForeign) text.charset = TextPlatform::Other;
    if (isCurrent) text.flags = flags;
    text.smooth = in.i16() != 0;
    return text;
}

TextRun readRun(ByteReader& in) {
    TextRun run{.start = in.i16()};
    run.shift = in.i16();
    run.style = in.u16();
    run.hidden = in.u16() & kHiddenRun;
    return run;
}

// Braced initialisers are evaluated from left to right, so the reads follow the stored order
// start, top, left, baseline, and TextLine has to declare its members in that order.
TextLine readLine(ByteReader& in) { return {in.i16(), in.i16(), in.i16(), in.i16()}; }

TextItem readItem(ByteReader& in) {
    const TextItem item{{in.i16(), in.i16()}, in.i32(), TextItemKind(in.u8())};
    in.skip(1);
    return item;
}

template <typename Entry>
std::vector<Entry> readEntries(ByteView section, Entry (*read)(ByteReader&)) {
    std::vector<Entry> entries;
    for (ByteReader in(section); !in.atEnd();) entries.push_back(read(in));
    return entries;
}

/// For runs and lines.
template <typename Entry>
bool startsAreInOrder(const std::vector<Entry>& entries, int length) {
    // Once the starts are sorted, the first and last bound all the others. A start may repeat or
    // equal the length: for 5 characters 0, 3, 5 passes, but 0, 3, 6 and 1, 3 fail.
    return entries.empty() || (entries.front().start == 0 && entries.back().start <= length &&
                               std::ranges::is_sorted(entries, {}, &Entry::start));
}

bool positionsAreSound(const PackedText& text) {
    const TextRange all{0, int(text.characters.size())};
    return startsAreInOrder(text.runs, all.end) && startsAreInOrder(text.lines, all.end) &&
           std::ranges::all_of(text.items,
                               [&](const TextItem& item) { return item.range.clampedTo(all) == item.range; });
}

/// Offers the 16-bit number of a style or icon at the start of `field`.
bool offerReference(ByteSpan field, IconReference reference, const IconTextHost::Visitor& visit) {
    if (reference.isEmpty()) return true;
    if (!visit(reference)) return false;
    // Only 16 bits are written, so the upper half of an item's 32-bit data stays as it was.
    ByteWriter(field).u16(reference.namesIcon() ? reference.id.number() : reference.subId);
    return true;
}

}  // namespace

Bytes packedTextWrite(const PackedText& text) {
    Sections<ByteWriter> sections;
    sections[kRuns].u16(kRunSize);
    for (const TextRun& run : text.runs)
        sections[kRuns]
            .i16(run.start)
            .i16(narrowed(run.shift))
            .u16(run.style)
            .u16(run.hidden ? kHiddenRun : 0);
    // One line that does not fit leaves out all of them, since a partial list would not describe
    // the layout.
    if (std::ranges::all_of(text.lines, fitsStoredForm)) {
        for (const TextLine& line : text.lines)
            sections[kLines].i16(line.start).i16(line.top).i16(line.left).i16(line.baseline);
    }
    for (const TextItem& item : text.items)
        sections[kItems].i16(item.range.start).i16(item.range.end).i32(item.data).u8(raw(item.kind)).u8(0);
    sections[kStyles].bytes(text.styles);
    sections[kCharacters].bytes(asBytes(text.characters));

    ByteWriter out;
    writeHeader(out, text);
    // The header was written with zero lengths; each is now filled in at its offset before the
    // section is appended at the end.
    for (size_t section = 0; section < kSectionCount; ++section) {
        out.seek(kLengthOffsets[section]).u32(sections[section].size());
        out.seek(out.size()).bytes(sections[section].view());
    }
    return out.padTo(sizeof(uint16_t)).take();
}

std::optional<PackedText> packedTextRead(ByteView block) {
    const auto sections = sectionsOf(block);
    if (!sections) return std::nullopt;
    PackedText text = readHeader(ByteReader(block));
    text.runs = readEntries((*sections)[kRuns], readRun);
    text.lines = readEntries((*sections)[kLines], readLine);
    text.items = readEntries((*sections)[kItems], readItem);
    text.styles = (*sections)[kStyles];
    text.characters = asText((*sections)[kCharacters]);
    return positionsAreSound(text) ? std::optional(std::move(text)) : std::nullopt;
}

std::optional<std::string_view> textPackCharsOf(ByteView packed) {
    const auto sections = sectionsOf(packed);
    return sections ? std::optional(asText((*sections)[kCharacters])) : std::nullopt;
}

// Blocks of the current version are left alone, so a second call changes nothing.
void textPackCheckHighChars(ByteSpan packed) {
    const std::optional<std::string_view> characters = textPackCharsOf(packed);
    if (!characters || readAt(packed, 0).u32() != kFormerVersion) return;
    const bool needsNoMapping = activeCharacterMap() && !textHasHighChars(*characters);
    // Under the new version the bytes at kCharsetOffset count, so they have to be set together
    // with it.
    writeAt(packed, 0).u32(kVersion);
    writeAt(packed, kCharsetOffset)
        .u8(raw(TextPlatform::Own))
        .u8(needsNoMapping ? raw(PackedTextFlag::NeedsNoMapping) : 0);
}

// When `visit` stops the walk, the numbers already written back stay in the block.
bool textPackForEachRef(ByteSpan packed, FileIndex file, const IconTextHost::Visitor& visit) {
    const auto sections = sectionsOf(packed);
    if (!sections) return false;
    for (ByteSpan runs = (*sections)[kRuns]; !runs.empty(); runs = runs.subspan(kRunSize)) {
        const ByteSpan field = runs.subspan(kRunStyleOffset);
        if (!offerReference(field, IconReference::toTextStyle(file, ByteReader(field).u16()), visit))
            return false;
    }
    for (ByteSpan items = (*sections)[kItems]; !items.empty(); items = items.subspan(kItemSize)) {
        const ByteSpan field = items.subspan(kItemDataOffset);
        const uint16_t number = ByteReader(field).u16();
        // Only these two kinds name something in the file; for the others the data is not a
        // reference and is passed over.
        const auto kind = TextItemKind(items[kItemKindOffset]);
        IconReference reference;
        if (kind == TextItemKind::Style) reference = IconReference::toTextStyle(file, number);
        if (kind == TextItemKind::IconReference) reference = IconReference::toIcon({file, number});
        if (!offerReference(field, reference, visit)) return false;
    }
    return true;
}

Error textPackSwap(Swapper& packed) {
    const bool isNative = packed.direction() == SwapDirection::ToForeign;
    const ByteSpan block = packed.take(packed.remaining());
    // The block has to be cut before anything is swapped, while its lengths are still in the order
    // given here. The spans stay valid afterwards, as the swap is in place.
    const auto sections = sectionsOf(block, isNative ? ByteOrder::Little : ByteOrder::Big);
    if (!sections) return Error::DamagedFile;

    // A rectangle is two longs, which gives the other platform's order of top, left, bottom, right.
    Swapper in(block, packed.direction());
    const uint32_t version = in.u32();
    // Walks the header in stored order: two rectangles, three shorts, four lengths and the colour,
    // seven shorts, three lengths, the charset and flags as single bytes, and the smoothing.
    in.longs(4).shorts(3).longs(5).shorts(7).longs(3).skip(2).shorts();
    if (version != kVersion || !(*sections)[kStyles].empty()) return in.error();

    // The extra short is the entry size, which sectionsOf cut off the runs. Two runs and three
    // lines give 1 + (16 + 24) / 2 = 21.
    in.shorts(1 + ((*sections)[kRuns].size() + (*sections)[kLines].size()) / sizeof(uint16_t));
    for (ByteSpan items = (*sections)[kItems]; !items.empty(); items = items.subspan(kItemSize)) {
        Swapper item(items, packed.direction());
        // The kind is a single byte and reads the same in either order. The data of a navigation
        // item is left unswapped.
        item.shorts(2).longs(TextItemKind(items[kItemKindOffset]) == TextItemKind::Navigation ? 0 : 1);
    }
    return in.error();
}

}  // namespace loom
