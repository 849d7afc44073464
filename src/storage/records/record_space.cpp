// Where records go in their file.

#include "storage/container/stored_record.h"
#include "storage/records/open_container.h"

namespace loom {
namespace {

// An uncommitted entry's bytes were written since the last commit, which therefore does not name
// them.
bool isReplaceable(const OpenContainer& file, const DirectoryEntry& entry) {
    return entry.uncommitted || file.flags.has(RmOpen::ReuseAtOnce);
}

/// The rows of a compact directory give no lengths, so a record keeps its first place and size.
Error rewritePackagedRecord(OpenContainer& file, const DirectoryEntry& entry, ByteView content) {
    if (!isReplaceable(file, entry) || entry.compressed) return Error::RecordNeverChanged;
    // With a place of 64 bytes, 50 bytes of content are padded to 64 and 65 are refused. The entry
    // is not touched, so it keeps its first sizes.
    if (FileOffset(content.size()) > entry.stored.length) return Error::RecordTooBig;
    Bytes padded = copyOf(content);
    padded.resize(entry.stored.length);
    return rmWriteInto(file, padded, entry.stored.offset);
}

}  // namespace

Result<Bytes> rmReadAt(FsFile& stream, Extent extent) {
    Bytes bytes(extent.length);
    // An empty extent works without an open stream. Running into the end of the file is reported
    // as ReadFailed, since the extent promised those bytes.
    const Error error = extent.empty() ? Error::None : fsReadExact(stream, bytes, extent.offset);
    if (failed(error)) return error == Error::EndOfFile ? Error::ReadFailed : error;
    return bytes;
}

Error rmWriteAt(FsFile& stream, ByteView data, FileOffset offset) {
    if (data.empty()) return Error::None;
    if (offset + FileOffset(data.size()) > kMaxContainerSize) return Error::DiskFull;
    if (stream.isMemory() && offset > fsSize(stream).valueOr(0)) {
        if (const Error error = fsSetLength(stream, offset); failed(error)) return error;
    }
    return fsWrite(stream, data, offset);
}

bool rmWasCutByOthers(const OpenContainer& file) {
    // A failed query counts as not cut.
    return !file.stream.isMemory() && fsSize(file.stream).valueOr(file.lengthHad) < file.lengthHad;
}

Error rmWriteInto(OpenContainer& file, ByteView data, FileOffset offset) {
    if (data.empty()) return Error::None;
    if (!file.stream.isMemory()) {
        const Result<int64_t> length = fsSize(file.stream);
        if (!length) return length.error();
        // If the file was left at 1000 bytes and now has 600, a write at 800 is refused, as it
        // would leave a gap; one at 500 goes ahead.
        if (offset > *length && *length < file.lengthHad) return Error::SharingViolation;
    }
    const Error error = rmWriteAt(file.stream, data, offset);
    if (!failed(error)) file.lengthHad = std::max(file.lengthHad, offset + FileOffset(data.size()));
    return error;
}

Result<Extent> rmAllocSpace(OpenContainer& file, FileOffset length) {
    if (length == 0) return Extent{};
    if (const auto offset = file.freeSpace.take(length)) return Extent{*offset, length};
    const Extent appended{file.usedEnd, length};
    if (!appended.endsBy(kMaxContainerSize)) return Error::DiskFull;
    file.usedEnd = appended.end();
    return appended;
}

void rmFreeExtentAdd(OpenContainer& file, Extent extent) {
    file.freeSpace.add(extent);
    // Space freed at the end lets usedEnd fall back. With 900 to 1000 freed, usedEnd at 1000 and
    // protectedEnd at 950, usedEnd becomes 950 and 900 to 950 stays a hole. The rest is cut from
    // the list, or it could be handed out twice, as a hole and by appending.
    file.usedEnd = std::max(file.freeSpace.startOfHoleBefore(file.usedEnd), file.protectedEnd);
    file.freeSpace.cutAt(file.usedEnd);
}

void releaseRecordSpace(OpenContainer& file, const DirectoryEntry& entry) {
    if (isReplaceable(file, entry)) rmFreeExtentAdd(file, entry.stored);
}

FreeSpace rmBuildFreeList(const OpenContainer& file, Extent directoryPlace) {
    std::vector<Extent> used{directoryPlace};
    for (const DirectoryEntry& entry : file.directory) used.push_back(entry.stored);
    return FreeSpace({file.recordsStart(), file.usedEnd - file.recordsStart()}, std::move(used));
}

namespace {

std::optional<Bytes> compressedFormOf(ByteView content, const BackgroundPacking* packing) {
    // Null means that no packed form of this content is at hand, so it is compressed now. An empty
    // optional inside is a result: the content is stored as it is.
    const std::optional<Bytes>* made = packing ? packing->packedFormOf(content) : nullptr;
    return made ? *made : rmCompressData(content);
}

}  // namespace

PackedRecord::PackedRecord(ByteView content, bool compress, const BackgroundPacking* packing)
    : content_(content), compressed_(compress ? compressedFormOf(content, packing) : std::nullopt) {}

void PackedRecord::describeIn(DirectoryEntry& entry, FileOffset offset) const {
    entry.stored = {content_.empty() ? 0 : offset, FileOffset(bytes().size())};
    entry.memorySize = content_.size();
    entry.compressed = compressed_.has_value();
    entry.order = ByteOrder::Little;
}

Error writeRecord(OpenContainer& file, DirectoryEntry& entry, ByteView content, Overwrite overwrite,
                  const BackgroundPacking* packing) {
    const bool compactTarget = file.directoryForm == DirectoryForm::Compact;
    if (compactTarget && !entry.stored.empty()) return rewritePackagedRecord(file, entry, content);
    if (FileOffset(content.size()) > kMaxContainerSize) return Error::RecordTooBig;

    const PackedRecord packed(
        content, !compactTarget && rmTypeIsCompressed(entry.type, file.index == kPackagingFile), packing);
    const FileOffset length = packed.bytes().size();
    // The old bytes may be written over only if the caller allows it, isReplaceable gives them up
    // and the stored length is the same.
    const bool inPlace =
        overwrite == Overwrite::Allowed && isReplaceable(file, entry) && entry.stored.length == length;
    const Result<Extent> place = inPlace ? entry.stored : rmAllocSpace(file, length);
    if (!place) return place.error();

    if (const Error error = rmWriteInto(file, packed.bytes(), place->offset); failed(error)) {
        // The entry still describes the old place, so only the new space goes back.
        if (!inPlace) rmFreeExtentAdd(file, *place);
        return error;
    }
    // Must precede the lines below: they replace entry.stored and set uncommitted, and the release
    // depends on both. Until here the old bytes stay valid.
    if (!inPlace) releaseRecordSpace(file, entry);
    packed.describeIn(entry, place->offset);
    entry.uncommitted = true;
    return Error::None;
}

}  // namespace loom
