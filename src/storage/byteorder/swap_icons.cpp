// The blocks that hold the headers and the properties of icons.

#include <vector>

#include "storage/byteorder/layouts.h"
#include "storage/icons/property_tags.h"

namespace loom {
namespace {

// The one item in a sprite's sender that holds a number, and so the only one there whose data is
// converted.
constexpr uint16_t kEventSenderItem = 1;

// The widths add up to one packed word of 32 bits. With the three shorts after it, 4 + 6 = 10
// bytes are converted, and a header that is shorter makes the block `DamagedFile`.
Error swapIconHeader(Swapper& header) { return header.bitFields({20, 1, 1, 2, 4, 4}).shorts(3).error(); }

/// Each sender is a tag list of texts, except that a sprite is named by its icon number.
Error swapEventSenders(Swapper& senders, bool byIconNumber) {
    return swapTaggedList(senders, [=](uint16_t, Swapper& sender) {
        return swapTaggedList(sender, [=](uint16_t tag, Swapper& item) {
            // For a text, `shorts(0)` converts nothing and just passes on the state of the
            // swapper.
            return item.shorts(byIconNumber && tag == kEventSenderItem ? 1 : 0).error();
        });
    });
}

Error swapProperty(uint16_t number, Swapper& data) {
    using enum PropertyTag;
    const PropertyTag tag{number};
    // These two kinds are recognised by a test on the tag, ahead of the switch. Their converters
    // are installed from outside, and without them the property fails with `MissingEntryPoint`.
    if (isExpressionTag(tag)) return swapForeignLayout(ForeignLayout::CompiledCode, number, data);
    if (isDependencyTag(tag)) return swapForeignLayout(ForeignLayout::Dependencies, number, data);

    switch (tag) {
    case DisplayPosition:
    case ButtonPlace:
    case ClockPosition:
    case VideoControllerPosition:
    case MapWindowPlacement:
    case NavDialog100Rect:
    case NavDialog101Rect:
    case NavDialog102Rect:
    case ConnectionsBounds: return data.allLongs().error();
    case EraseList:
    case HotObjects:
    case TargetObjects:
    case BackReferences: return data.allShorts().error();
    case EntryFieldRect:
    case PresentationBounds:
    case MotionLine: return data.longs(2).error();
    case BackgroundColor:
    case ChromaKeyColor:
    case SpriteForeground:
    case SpriteBackground:
    case FoundWordColor:
    case CharacterMapFlags: return data.longs().error();
    case Palette:
    case DisplaySize:
    case ButtonInfo: return data.shorts(2).error();
    case FrameworkDivider: return data.shorts().error();
    case MovedObject: return data.shorts(2).longs().error();
    // The fields take 2 + 4 + 2 + 8 + 14 + 4 + 2 = 36 bytes. A shorter item is `DamagedFile`; a
    // longer one keeps its tail unconverted.
    case InternalMovie: return data.shorts().longs().shorts().longs(2).shorts(7).longs().shorts().error();
    // i16 1, the display icon's number, i16 0, then the object's number.
    case VideoDisplay: return data.shorts(3).longs().error();
    case ExternalMovie: return data.shorts().longs().shorts(4).error();
    case DataRecords: return data.shorts(2).allLongs().error();
    case CalcWindowPlacement: return data.shorts().longs(2).error();
    case KnowledgeWindowState: return data.longs(2).shorts().error();
    case MotionPath: return swapForeignLayout(ForeignLayout::CurvePoints, number, data);
    case EntryFieldText: return swapForeignLayout(ForeignLayout::PackedText, number, data);
    case EventNamedSenders: return swapEventSenders(data, false);
    case EventSpriteSenders: return swapEventSenders(data, true);
    case VariableDescriptions: return swapTaggedList(data);
    case VariableValues:
        return swapTaggedList(data, [](uint16_t, Swapper& value) { return swapSubItem16(value); });
    case VariableBackReferences:
        return swapTaggedList(data, [](uint16_t, Swapper& pairs) { return pairs.allShorts().error(); });
    // A property without a case stays as it is and counts as converted.
    default: return Error::None;
    }
}

Error swapPropertyList(Swapper& list) { return swapTaggedList(list, swapProperty); }

}  // namespace

Error swapOffsetTable(Swapper& block, size_t width, Error (*swapEntry)(Swapper&)) {
    const auto nextOffset = [&]() -> size_t { return width == 2 ? block.u16() : block.u32(); };
    // The first offset is also the size of the table, because the first entry starts where the
    // table ends. With a width of 2 and the offsets 6, 16, 16, the table takes 6 bytes, entry one
    // is bytes 6 to 15 and entry two is empty: n offsets make n - 1 entries.
    const size_t tableSize = nextOffset();
    for (size_t start = tableSize; block.ok() && block.position() + width <= tableSize;) {
        const size_t end = nextOffset();
        // Offsets may repeat but not descend or pass the end of the block. As `start` is at most
        // `end`, this also catches a table size beyond the block, and `subspan` below stays in
        // range.
        if (end < start || end > block.data().size()) return Error::DamagedFile;
        // A swapper of its own confines the converter to this entry and leaves the block's
        // position in the offset table, ready for the next offset.
        Swapper entry(block.data().subspan(start, end - start), block.direction());
        // An empty entry is skipped, since a converter that expects fields would report it as
        // damaged.
        if (swapEntry && end > start) {
            if (const Error error = swapEntry(entry); failed(error)) return error;
        }
        start = end;
    }
    return block.error();
}

Error swapIconHeaderBlock(Swapper& block) { return swapOffsetTable(block, 2, swapIconHeader); }
Error swapPropertyBlock(Swapper& block) { return swapOffsetTable(block, 4, swapPropertyList); }

}  // namespace loom
