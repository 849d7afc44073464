/*
 * Looks after the records that a picture names by number: those of its bitmaps and those with the
 * imported media of its sprites. `referencesOf` collects them with the places where their numbers
 * stand, and freeing, measuring and copying all work from its lists. Copying also writes the new
 * numbers back to those places. `pigStartUp` hands these services and the byte order converters to
 * the storage code, and `pigShutDown` takes them back.
 */
#include "graphics/picture/pig_records.h"

#include "graphics/movies/frame_import.h"
#include "graphics/offscreen/bitmap_cache.h"
#include "graphics/picture/host.h"
#include "graphics/picture/pig_bitmap.h"
#include "graphics/picture/pig_reader.h"
#include "graphics/picture/pig_swap.h"
#include "platform/base/scope.h"
#include "storage/byteorder/host.h"
#include "storage/icons/host.h"
#include "storage/records/records.h"

namespace loom {
namespace {

// An entry whose number names nothing suitable stays in the list with a null record, so that
// copying can still overwrite the number in the picture.
struct RecordReference {
    size_t numberOffset;  ///< In the picture.
    RecordId record;      ///< Null when the number names no record of the kind.
};

struct References {
    std::vector<RecordReference> bitmaps;  ///< Those before any damage.
    std::vector<RecordReference> sprites;  ///< The records that keep media of sprites, before any damage.
    // From the walk for bitmaps only.
    PigError error;
};

/// The records of imported media that sprites name, as the media elements of their data say.
std::vector<RecordReference> spriteRecordsOf(ByteView picture, FileIndex file) {
    std::vector<RecordReference> sprites;
    PictureSpriteHost* host = pigSpriteHost();
    if (!host) return sprites;
    // The error can be dropped: the walk for bitmaps in `referencesOf` covers the same stream, and
    // stops at the same damage or before it.
    static_cast<void>(pigForEachEmbedded(picture, [&](const PigEmbedded& embedded) {
        if (embedded.kind != PigOpcode::Sprite) return PigError::None;
        const std::optional<size_t> at = host->spriteRecordOffset(embedded.data);
        if (!at) return PigError::None;
        // The host counts from the start of the sprite's data, which is a view into `picture`. If
        // the data begins at 300 and the host says 12, the number stands at 312.
        const size_t numberOffset = size_t(embedded.data.data() - picture.data()) + *at;
        const RecordId record(file, uint16_t(readAt(picture, numberOffset).u32()));
        // The type is checked so that a stray number in the data cannot get a record of another
        // kind deleted or copied as media.
        const bool isMedia = record.number() != 0 && isImportedMediaType(rmRecordType(record));
        sprites.push_back({numberOffset, isMedia ? record : RecordId()});
        return PigError::None;
    }));
    return sprites;
}

/// Whether the record is a bitmap, or one of a directory too old to tell.
bool mayBeBitmap(RecordId record, BitmapRecordTypes types) {
    const RecordType type = rmRecordType(record);
    if (type == RecordType::Bitmap) return true;
    return types == BitmapRecordTypes::AlsoUntyped && type == RecordType::Unknown && rmRecordExists(record);
}

References referencesOf(ByteView picture, FileIndex file,
                        BitmapRecordTypes types = BitmapRecordTypes::Typed) {
    std::vector<RecordReference> bitmaps;
    const PigError error = pigParse(picture, [&](const PigRecord& record) {
        if (record.opcode != PigOpcode::BitmapInRecord) return PigError::None;
        const auto head = pigReadBitmapHead(record, file);
        // A bitmap head that cannot be read ends the walk, but the bitmaps found so far are still
        // returned along with the error.
        if (!head) return head.error();
        const bool isBitmap = mayBeBitmap(*head->record, types);
        bitmaps.push_back({record.offset + kPigRecordNumberOffset, isBitmap ? *head->record : RecordId()});
        return PigError::None;
    });
    return {std::move(bitmaps), spriteRecordsOf(picture, file), error};
}

// A record that is named twice counts twice, which matches `pigCopyReferences`, where each
// reference gets a copy of its own.
size_t referencedSize(ByteView picture, FileIndex file) {
    const References references = referencesOf(picture, file);
    size_t size = 0;
    for (const std::vector<RecordReference>* list : {&references.bitmaps, &references.sprites}) {
        for (const RecordReference& reference : *list) size += rmStoredRecordSize(reference.record);
    }
    return size;
}

Result<RecordId> copyRecord(RecordId source, FileIndex target) {
    // No record to copy is no failure: the null result lets the caller go on with the other
    // references.
    if (!source) return RecordId();
    auto content = rmCopyRecord(source);
    if (!content) return content.error();
    return rmNewRecord(target, rmRecordType(source), std::move(*content));
}

class PicturesOfIcons : public IconPictureHost {
    void releaseRecords(FileIndex file, ByteView picture) override {
        (void)pigFreeReplaced(picture, {}, file);
        cacheFlush();  // the picture's number may go to another picture
    }

    size_t recordBytes(FileIndex file, ByteView picture) override { return referencedSize(picture, file); }

    // Bitmaps are drawn from their own colour tables, so there are no colours to map.
    Error copyRecords(IconId from, IconId to, Bytes& picture, bool /*mapColors*/) override {
        return pigCopyReferences(picture, from.file(), to.file());
    }

    Error convertMovieFrames(IconId, IconId to) override {
        return fmovieConvertIcon(to) ? Error::None : Error::DamagedFile;
    }
};

Error swapPictureRecord(uint16_t /*tag*/, Swapper& data) {
    const PigError error = pigSwapStream(data.take(data.remaining()), data.direction());
    // A record that holds no picture is let through, so that it does not make the conversion fail;
    // other errors count as damage.
    return error == PigError::None || error == PigError::NoPicture ? Error::None : Error::DamagedFile;
}

}  // namespace

void pigStartUp() {
    // Static because the icon code keeps a pointer to it until `pigShutDown`.
    static PicturesOfIcons pictures;
    iconHosts().pictures = &pictures;
    swapSetConverter(ForeignLayout::PictureStream, swapPictureRecord);
    swapSetConverter(ForeignLayout::Bitmap,
                     [](uint16_t, Swapper& bitmap) { return pigSwapBitmapRecord(bitmap); });
}

void pigShutDown() {
    iconHosts().pictures = nullptr;
    swapSetConverter(ForeignLayout::PictureStream, nullptr);
    swapSetConverter(ForeignLayout::Bitmap, nullptr);
}

std::vector<RecordId> pigBitmapRecords(ByteView picture, FileIndex file, BitmapRecordTypes types) {
    std::vector<RecordId> records;
    if (file == FileIndex::None || failed(pigCheckHeader(picture))) return records;
    for (const RecordReference& bitmap : referencesOf(picture, file, types).bitmaps) {
        if (bitmap.record) records.push_back(bitmap.record);
    }
    return records;
}

PigError pigFreeReferences(ByteView picture, FileIndex file) {
    if (file == FileIndex::None || failed(pigCheckHeader(picture))) return PigError::None;
    const References references = referencesOf(picture, file);
    // The bitmaps in front of any damage are deleted even when an error is returned.
    for (const RecordReference& bitmap : references.bitmaps) rmDeleteRecord(bitmap.record);
    return references.error;
}

// Each picture names media records of its own: a copy gets copies, and the clipboard carries the media
// themselves, so what the picture that takes the place no longer names can go.
PigError pigFreeReplaced(ByteView former, ByteView picture, FileIndex file) {
    if (file == FileIndex::None || failed(pigCheckHeader(former))) return PigError::None;
    // Only media are compared with the new picture. If `former` names media 5 and 7 and `picture`
    // names 7, then 5 is deleted and 7 stays. The bitmaps of `former` all go, so `picture` must
    // not share any of them. Without a valid new picture nothing is kept.
    const std::vector<RecordReference> kept = !picture.empty() && !failed(pigCheckHeader(picture))
                                                  ? referencesOf(picture, file).sprites
                                                  : std::vector<RecordReference>();
    const auto isKept = [&](RecordId record) {
        return std::ranges::any_of(kept,
                                   [&](const RecordReference& named) { return named.record == record; });
    };
    for (const RecordReference& media : referencesOf(former, file).sprites) {
        if (!isKept(media.record)) rmDeleteRecord(media.record);
    }
    return pigFreeReferences(former, file);
}

Error pigCopyReferences(Bytes& picture, FileIndex source, FileIndex target) {
    References references = referencesOf(picture, source);
    if (references.error == PigError::Damaged) return Error::DamagedFile;
    std::vector<RecordReference> all = std::move(references.bitmaps);
    all.insert(all.end(), references.sprites.begin(), references.sprites.end());

    std::vector<RecordId> copies;
    // Every early return below deletes the copies made so far in the target file.
    ScopeExit undo([&] { std::ranges::for_each(copies, rmDeleteRecord); });
    for (const RecordReference& reference : all) {
        const auto copy = copyRecord(reference.record, target);
        if (!copy) return copy.error();
        copies.push_back(*copy);
    }
    undo.dismiss();

    // The picture is touched only now that every copy exists, which is why a failure leaves it
    // unchanged. `copies` runs parallel to `all`: with three bitmaps and one sprite, `copies[3]`
    // belongs to the sprite. Each number replaces one of the same width, so no offset shifts.
    for (size_t i = 0; i < copies.size(); ++i) writeAt(picture, all[i].numberOffset).u32(copies[i].number());
    return Error::None;
}

Result<RecordId> pigCopyToFile(RecordId picture, FileIndex target) {
    auto stream = rmCopyRecord(picture);
    if (!stream) return stream.error();
    if (stream->empty()) return Error::MissingRecord;
    if (const Error error = pigCopyReferences(*stream, picture.file(), target); failed(error)) return error;

    const auto copy = rmNewRecord(target, RecordType::Picture, *stream);
    // By now the stream names the copies in `target`, so this deletes those and not the originals.
    // It is also why the stream is not moved into `rmNewRecord`: its numbers are still needed
    // here.
    if (!copy) (void)pigFreeReplaced(*stream, {}, target);
    return copy;
}

size_t pigRecordTotalSize(RecordId picture) {
    // `record` is held while its bytes are read; if it cannot be had, the stored size of the
    // picture's own record is all that counts.
    const auto record = rmGetRecord(picture);
    return rmStoredRecordSize(picture) + (record ? referencedSize(record->bytes(), picture.file()) : 0);
}

}  // namespace loom
