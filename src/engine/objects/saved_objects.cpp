/*
 * Turns the runtime objects into three byte streams and builds them again from these. A serial
 * number, counted from 1, ties each trailer in the list to its blocks, which the index locates in
 * the data. Restoring reads the whole index, builds a separate display list and checks it, and
 * only then replaces the one on the screen.
 */
#include "engine/objects/saved_objects.h"

#include <map>

#include "engine/erasing/display_sequence.h"
#include "engine/presentation/host.h"
#include "graphics/display/display_list.h"
#include "graphics/screen/presentation_screen.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

enum class BlockKey : int32_t { Object = 0, Motion = -1 };

using Blocks = std::map<std::pair<uint32_t, BlockKey>, ByteView>;

// `readTrailer` must read the same fields in the same order and widths, 30 bytes in all. The
// motion is not among them, as it has a block of its own.
void writeTrailer(ByteWriter& out, const EngineTrailer& trailer) {
    out.u32(raw(trailer.kind)).u32(trailer.icon.bits()).i16(raw(trailer.number)).u16(trailer.sequence);
    out.i32(trailer.layer).i32(trailer.animation).u16(trailer.createdMode.bits()).i32(trailer.erasable);
    out.u32(trailer.lastMover.bits());
}

/// Null when it is out of range.
std::unique_ptr<EngineTrailer> readTrailer(ByteReader& in) {
    auto trailer = std::make_unique<EngineTrailer>();
    const uint32_t kind = in.u32();
    // A kind beyond the last, such as 12 when `Video` is 11, becomes a graphic and does not count
    // as damage.
    trailer->kind = kind <= raw(ObjectKind::Video) ? ObjectKind(kind) : ObjectKind::Graphic;
    trailer->icon = IconId(in.u32());
    trailer->number = ObjectNumber(in.i16());
    trailer->sequence = in.u16();
    trailer->layer = in.i32();
    trailer->animation = in.i32();
    trailer->createdMode = ScreenLayers::fromBits(uint8_t(in.u16())) & kAllLayers;
    trailer->erasable = in.i32() != 0;
    trailer->lastMover = IconId(in.u32());
    // One test after all the reads covers a list that ends too early.
    if (!in.ok() || !iconIsValid(trailer->icon) || trailer->sequence > kMaxSequence) return nullptr;
    return trailer;
}

Result<Blocks> readIndex(const SavedObjects& saved) {
    Blocks blocks;
    for (ByteReader index(saved.index); !index.atEnd();) {
        const uint32_t serial = index.u32();
        const auto key = BlockKey(index.i32());
        // Offset and length are read in separate statements, because the order of evaluation
        // within one call is not fixed. The resulting views point into `saved.data`, which must
        // outlive them.
        ByteReader data = readAt(saved.data, index.u32());
        const ByteView block = data.bytes(index.u32());
        if (!index.ok() || !data.ok()) return Error::DamagedFile;
        blocks.emplace(std::pair(serial, key), block);
    }
    return blocks;
}

bool hasSoundBounds(const DisplayObject& object) {
    // Normalized first, since a rectangle may have its edges swapped.
    return kObjectCoordinates.contains(object.bounds().normalized()) &&
           kObjectCoordinates.contains(object.savedBounds().normalized());
}

Error restoreObject(DisplayObject& object, EngineTrailer& trailer, uint32_t serial, const Blocks& blocks) {
    const auto state = blocks.find({serial, BlockKey::Object});
    // Every object needs a state block, while a motion block is optional.
    if (state == blocks.end()) return Error::DamagedFile;
    ByteReader in(state->second);
    if (const Error error = object.restoreState(in, trailer.icon); failed(error)) return error;

    if (const auto motion = blocks.find({serial, BlockKey::Motion}); motion != blocks.end()) {
        ByteReader motionIn(motion->second);
        trailer.motion = presentationHooks().restoreMotion(motionIn);
        if (!trailer.motion) return Error::DamagedFile;
    }
    return Error::None;
}

}  // namespace

Result<SavedObjects> exSaveObjects() {
    ByteWriter list, data, index;
    uint32_t serial = 0;
    Error error = Error::None;
    const auto addBlock = [&](BlockKey key, const ByteWriter& block) {
        // The size of `data` before the block is appended is the block's offset: after a first
        // block of 20 bytes, the second is at 20.
        index.u32(serial).i32(raw(key)).u32(data.size()).u32(block.size());
        data.bytes(block.view());
    };

    exForEachObjectUp([&](DisplayObject& object, EngineTrailer& trailer) {
        // A visitor cannot stop the walk, so after a failure the remaining objects are passed
        // over.
        if (failed(error)) return;
        // The serial is raised before use, and `addBlock` then uses the same one for this object's
        // blocks.
        writeTrailer(list.u32(++serial), trailer);
        ByteWriter state;
        error = object.saveState(state);
        addBlock(BlockKey::Object, state);
        if (!trailer.motion) return;
        ByteWriter motion;
        trailer.motion->save(motion);
        addBlock(BlockKey::Motion, motion);
    });
    if (failed(error)) return error;
    return SavedObjects{list.take(), data.take(), index.take()};
}

Error exRestoreObjects(const SavedObjects& saved) {
    const Result<Blocks> blocks = readIndex(saved);
    if (!blocks) return blocks.error();

    DisplayList restored;
    for (ByteReader list(saved.list); !list.atEnd();) {
        const uint32_t serial = list.u32();
        std::unique_ptr<EngineTrailer> trailer = readTrailer(list);
        if (!trailer) return Error::DamagedFile;
        const DisplayObjectPtr object = exMakeBlankObject(trailer->kind, trailer->icon);
        // An object that cannot be made is left out, its blocks unread, and the others are still
        // restored.
        if (!object) continue;
        if (const Error error = restoreObject(*object, *trailer, serial, *blocks); failed(error))
            return error;
        object->attachment = std::move(trailer);
        restored.append(object);
    }
    // The test is negated: a single object out of range refuses the whole state.
    if (dispListForEach(restored, std::not_fn(hasSoundBounds))) return Error::DamagedFile;

    // The screen's list is first replaced here, so every earlier return leaves it as it was.
    screenList() = std::move(restored);
    return Error::None;
}

}  // namespace loom
