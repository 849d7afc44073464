/*
 * Decides whether a record is packed, packs it, and restores it on reading. Packing yields nothing
 * for a record that is better stored as it is, and the `compressed` mark of the directory entry
 * tells `rmUnpackRecord` which of the two forms it has been given.
 */
#include "storage/container/stored_record.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "core/compression.h"
#include "storage/byteorder/swap_record.h"

namespace loom {

bool rmTypeIsCompressed(RecordType type, bool packaging) {
    return type != RecordType::Unknown && (packaging || type != RecordType::IconProperties);
}

// Up to 64 MiB the limit is what deflate can reach, so 1 MiB needs at least 1017 stored bytes;
// above that the ratio is 16, so 80 MiB needs 5 MiB.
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

std::vector<std::optional<Bytes>> rmCompressEach(const std::vector<Bytes>& contents) {
    constexpr unsigned kMostThreads = 4;
    std::vector<std::optional<Bytes>> packed(contents.size());
    std::atomic<size_t> next = 0;
    // The counter hands each index to one thread, which alone writes the slot of that index, so
    // `packed` needs no lock but must keep its size until the threads are joined.
    const auto work = [&] {
        for (size_t at = next++; at < contents.size(); at = next++) packed[at] = rmCompressData(contents[at]);
    };
    const unsigned helpers =
        unsigned(std::min<size_t>(
            {contents.size(), std::max(1u, std::thread::hardware_concurrency()), kMostThreads})) -
        1;
    std::vector<std::thread> threads;
    for (unsigned i = 0; i < helpers; ++i) threads.emplace_back(work);
    work();
    for (std::thread& thread : threads) thread.join();
    return packed;
}

Result<Bytes> rmUnpackRecord(const DirectoryEntry& entry, Bytes stored) {
    Result<Bytes> content = entry.compressed ? unpackInflate(PackMethod::Deflate, stored, entry.memorySize)
                                             : Result<Bytes>(std::move(stored));
    if (!content) return content;
    content->resize(entry.memorySize);
    // Swapping has to follow inflating, because it works on the plain record and not on the zlib
    // stream.
    if (entry.order == ByteOrder::Big) {
        if (const Error error = swapRecord(entry.type, *content, SwapDirection::ToNative); failed(error))
            return error;
    }
    return content;
}

}  // namespace loom
