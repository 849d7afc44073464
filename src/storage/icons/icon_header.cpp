/*
 * Converts icon headers between their packed stored form and `IconHeader`, and gives access to the
 * headers of open files. A stored header has 10 fixed bytes followed by two extensions, whose
 * lengths depend on the attach kind and the type. Reading and writing take those lengths from the
 * same tables, so both directions must agree on them. Access by icon goes through the icon's
 * block, and an icon without one reads as a free header. The undo functions take an image of a
 * header and put it back only while the icon's links are unchanged.
 */
#include "storage/icons/icon_header.h"

#include <algorithm>

#include "platform/base/enums.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/slots/slot_state.h"

namespace loom {
namespace {

// Indexed by attach kind. No entry may exceed `kMaxAttachExtension`, since this many bytes are
// copied into and out of the fixed array.
constexpr uint8_t kAttachSizes[16] = {0, 1, 2, 12, 10, 1, 1, 14, 2, 2, 1, 12, 2, 0, 0, 0};
// Indexed by icon type. The largest entry, 10, and the 20 bytes of file settings make 30, which is
// just `kMaxTypeExtension`.
constexpr uint8_t kTypeSizes[16] = {0, 7, 2, 2, 10, 1, 0, 1, 3, 7, 3, 2, 6, 4, 9, 2};
constexpr size_t kFileSettingsSize = 20;

// The first 32 bits of a stored header. The title offset is split around the two flags.
constexpr int kTypeShift = 28;
constexpr int kAttachKindShift = 24;
constexpr uint32_t kNibble = 0xF;
constexpr uint32_t kPreventEraseBit = 1 << 21;
constexpr uint32_t kHasCalculationBit = 1 << 20;
constexpr uint32_t kTitleLowBits = 0x0FFFFF;
constexpr uint32_t kTitleHighBits = 0x300000;
// Moves bits 20 and 21 of the offset to bits 22 and 23, clear of the flags. The offset 0x312345 is
// stored as 0xC00000 | 0x012345 = 0xC12345.
constexpr int kTitleHighShift = 2;

// Meant for the entry and exit lists alone; both callers check `isFrameworkList` first, as any
// other list would get the offset of the exit list.
size_t listHeadOffset(ChildList list) {
    return (list == ChildList::Entry ? sel::kEntryListHead : sel::kExitListHead).offset();
}

bool isFrameworkList(IconType type, ChildList list) {
    return type == IconType::Framework && (list == ChildList::Entry || list == ChildList::Exit);
}

}  // namespace

// The mask keeps the index within the 16 entries, whatever value the kind holds.
size_t attachExtensionSize(AttachKind kind) { return kAttachSizes[raw(kind) & kNibble]; }

size_t typeExtensionSize(IconType type, uint16_t iconNumber) {
    return kTypeSizes[raw(type) & kNibble] + (iconNumber == kTopIconNumber ? kFileSettingsSize : 0);
}

uint16_t IconHeader::listHead(ChildList list) const {
    if (list == ChildList::Main) return firstChild;
    // The number is stored inside the type extension, where another type keeps different settings;
    // hence the test of the type before reading.
    return isFrameworkList(type, list) ? readAt(typeExtension, listHeadOffset(list)).u16() : 0;
}

void IconHeader::setListHead(ChildList list, uint16_t child) {
    if (list == ChildList::Main) firstChild = child;
    if (isFrameworkList(type, list)) writeAt(typeExtension, listHeadOffset(list)).u16(child);
}

IconTreeFields IconTreeFields::of(const IconHeader& header, uint16_t iconNumber) {
    // The link number takes the first two bytes of the settings of each type that can be linked.
    const bool linkable = iconTypeIsLinkable(header.type) && typeExtensionSize(header.type, iconNumber) >= 2;
    return {.titleOffset = header.titleOffset,
            .parent = header.parent,
            .nextSibling = header.nextSibling,
            .firstChild = header.firstChild,
            .linkIndex = linkable ? readAt(header.typeExtension, 0).u16() : uint16_t(0),
            .type = header.type,
            .attachKind = header.attachKind};
}

Bytes storeIconHeader(const IconHeader& header, uint16_t iconNumber) {
    // Widened to 32 bits before the shift, because a type of 8 or more reaches the top bit. Title
    // offsets above `kMaxTitleOffset` would lose their upper bits.
    const uint32_t first =
        uint32_t(header.type) << kTypeShift | (raw(header.attachKind) & kNibble) << kAttachKindShift |
        (header.preventErase ? kPreventEraseBit : 0) | (header.hasCalculation ? kHasCalculationBit : 0) |
        (header.titleOffset & kTitleLowBits) | (header.titleOffset & kTitleHighBits) << kTitleHighShift;
    ByteWriter out;
    out.u32(first).u16(header.parent).u16(header.nextSibling).u16(header.firstChild);
    // Only the bytes in use are stored: extensions of 12 and 2 bytes give 10 + 12 + 2 = 24 in all.
    out.bytes(ByteView(header.attachExtension).first(attachExtensionSize(header.attachKind)));
    out.bytes(ByteView(header.typeExtension).first(typeExtensionSize(header.type, iconNumber)));
    return out.take();
}

std::optional<IconHeader> readIconHeader(ByteView bytes, uint16_t iconNumber) {
    ByteReader in(bytes);
    IconHeader header;
    const uint32_t first = in.u32();
    header.type = IconType(first >> kTypeShift);
    header.attachKind = AttachKind(first >> kAttachKindShift & kNibble);
    header.preventErase = first & kPreventEraseBit;
    header.hasCalculation = first & kHasCalculationBit;
    header.titleOffset = (first & kTitleLowBits) | (first >> kTitleHighShift & kTitleHighBits);
    header.parent = in.u16();
    header.nextSibling = in.u16();
    header.firstChild = in.u16();
    // One test covers all the fixed fields read above; nothing is returned from a header cut short
    // within them.
    if (!in.ok()) return std::nullopt;
    // Whatever a free header still holds is dropped, so that it equals a default one.
    if (header.type == IconType::Free) return IconHeader{};

    const auto readExtension = [&in](ByteSpan extension, size_t size) {
        // Takes what is there and leaves the rest 0. With 15 bytes and extensions of 2 and 7, the
        // first is complete and the second gets 3 bytes.
        const ByteView stored = in.bytes(std::min(size, in.remaining()));
        std::copy(stored.begin(), stored.end(), extension.begin());
    };
    readExtension(header.attachExtension, attachExtensionSize(header.attachKind));
    readExtension(header.typeExtension, typeExtensionSize(header.type, iconNumber));
    return header;
}

const IconHeader& iconHeader(IconId icon) {
    static constexpr IconHeader kFree;
    const IconBlock* block = blockOfIcon(icon);
    return block ? block->header(icon.number()) : kFree;
}

const IconTreeFields& iconTreeFields(IconId icon) {
    static constexpr IconTreeFields kFree;
    const IconBlock* block = blockOfIcon(icon);
    return block ? block->treeFields(icon.number()) : kFree;
}

// A caller that wants to keep the links or the title offset must first put them into `header`, as
// `copyHeader` and `iconHeaderFromMemory` do.
bool iconWriteHeader(IconId icon, const IconHeader& header) {
    IconBlock* block = blockOfIcon(icon);
    return block && block->editHeader(icon.number(), [&](IconHeader& stored) {
        // Bytes beyond the extensions are not saved, so they must not linger in memory either.
        stored = header;
        std::fill(stored.attachExtension.begin() + attachExtensionSize(header.attachKind),
                  stored.attachExtension.end(), 0);
        std::fill(stored.typeExtension.begin() + typeExtensionSize(header.type, icon.number()),
                  stored.typeExtension.end(), 0);
    });
}

IconHeaderImage iconHeaderToMemory(IconId icon) {
    return {iconHeader(icon), iconHasGeneratedTitle(icon) ? std::string() : iconGetTitle(icon)};
}

bool iconHeaderFromMemory(IconId icon, const IconHeaderImage& image) {
    const IconHeader& now = iconHeader(icon);
    IconHeader restored = image.header;
    // Other icons refer to this one through the same links, so putting back old ones would break
    // the tree.
    const bool sameLinks = now.parent == restored.parent && now.nextSibling == restored.nextSibling &&
                           std::ranges::all_of(kChildLists, [&](ChildList list) {
                               // A list that a type lacks reads 0. An image of another type is
                               // therefore refused while the icon is a Framework with entry or
                               // exit icons.
                               return now.listHead(list) == restored.listHead(list);
                           });
    if (!sameLinks) return false;

    // Titles have moved in their pool since the image was taken.
    restored.titleOffset = now.titleOffset;
    // The header goes first, still with the current title offset, and the title is then set
    // through that header.
    return iconWriteHeader(icon, restored) && iconSetTitle(icon, image.title);
}

}  // namespace loom
