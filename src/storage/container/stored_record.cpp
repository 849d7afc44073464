#include "storage/container/stored_record.h"

#include "core/compression.h"
#include "storage/byteorder/swap_record.h"

namespace loom {

bool rmTypeIsCompressed(RecordType type, bool packaging) {
    return type != RecordType::Unknown && (packaging || type != RecordType::IconProperties);
}

bool isBelievableExpansion(FileOffset storedSize, FileOffset memorySize) {
    constexpr FileOffset kLargeRecord = 64 << 20;
    constexpr FileOffset kLargeRecordRatio = 16;
    return memorySize <= storedSize * (memorySize > kLargeRecord ? kLargeRecordRatio : kBestDeflateRatio);
}

std::optional<Bytes> rmCompressData(ByteView content) {
    // A zlib stream has six bytes around a block of at least two.
    constexpr size_t kShortestStream = 8;
    if (content.size() <= kShortestStream) return std::nullopt;
    Result<Bytes> packed = packDeflate(content);
    if (!packed || packed->size() >= content.size() ||
        !isBelievableExpansion(packed->size(), content.size())) {
        return std::nullopt;
    }
    return std::move(*packed);
}

Result<Bytes> rmUnpackRecord(const DirectoryEntry& entry, Bytes stored) {
    Result<Bytes> content = entry.compressed ? unpackInflate(PackMethod::Deflate, stored, entry.memorySize)
                                             : Result<Bytes>(std::move(stored));
    if (!content) return content;
    content->resize(entry.memorySize);
    if (entry.order == ByteOrder::Big) {
        if (const Error error = swapRecord(entry.type, *content, SwapDirection::ToNative); failed(error))
            return error;
    }
    return content;
}

}  // namespace loom
