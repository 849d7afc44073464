/*
 * Codes frame rows, makes mattes and packs the pieces into chunks. FrameChunkWriter keeps one open
 * chunk for images and one for mattes, which share a counter for chunk numbers; a chunk is written
 * when the next piece does not fit, or by finish.
 */
#include "graphics/movies/frame_coding.h"

#include <algorithm>

#include "graphics/dib/dib_masks.h"
#include "graphics/dib/run_length.h"

namespace loom {
namespace {

/// A chunk holds at most this much frame data, and is stored 2 bytes longer.
constexpr size_t kChunkCapacity = 0xFFFD;
// A full chunk is thus stored as 65533 + 2 = 65535 bytes.
constexpr size_t kChunkSlack = 2;

}  // namespace

Bytes fmovieCodeRows(const DibHeader& header, ByteView rows, ByteView previous) {
    const bool difference = !previous.empty();
    Bytes coded = dibEncodeRleBounded(header, rows, previous, 2 * rows.size());
    // The whole frame is coded only when the difference failed or saved nothing.
    if (difference && (coded.empty() || coded.size() >= rows.size())) coded = dibEncodeRle(header, rows);
    if (coded.size() >= rows.size()) coded.clear();
    return coded;
}

Result<Bytes> fmovieMakeMatte(const DibView& frame, Color transparent) {
    const size_t size = frame.bits.size();
    Result<std::optional<Dib>> mask = dibMakeMask(frame, transparent);
    if (!mask) return mask.error();
    // No mask means no transparent pixels, so the matte is opaque throughout.
    if (!*mask) return Bytes(size, UINT8_MAX);
    Bytes expanded = dibExpandMono((*mask)->header, (*mask)->bits);
    if (expanded.size() != size) return Error::OutOfMemory;
    return expanded;
}

FrameChunkWriter::FrameChunkWriter(FileIndex file) { list_.file = file; }

FrameChunkWriter::~FrameChunkWriter() {
    if (!kept_) chunkListDeleteAll(list_);
}

bool FrameChunkWriter::put(Stream stream, ByteView piece, FramePlace& place) {
    if (piece.empty()) return true;
    Open& open = stream == Stream::Images ? images_ : mattes_;
    // Pieces are not split: after 40000 bytes, a piece of 30000 would pass 65533, so it starts a
    // new chunk at offset 0.
    if (!open.data.empty() && open.data.size() + piece.size() > kChunkCapacity && !flush(open)) return false;
    if (open.chunk == 0) {
        open.chunk = nextChunk_++;
        open.data.clear();
    }
    place = {.chunk = open.chunk, .offset = uint32_t(open.data.size()), .length = uint32_t(piece.size())};
    open.data.insert(open.data.end(), piece.begin(), piece.end());
    return true;
}

bool FrameChunkWriter::flush(Open& open) {
    if (open.chunk == 0) return true;
    Bytes record = std::move(open.data);
    record.resize(record.size() + kChunkSlack);
    const size_t chunk = std::exchange(open.chunk, 0);
    open.data.clear();
    return !failed(chunkPut(list_, chunk, RecordType::MovieData, std::move(record)));
}

bool FrameChunkWriter::finish(const FrameMovieHeader& header, ChunkList& list) {
    if (!flush(images_) || !flush(mattes_)) return false;
    if (failed(chunkPut(list_, kFrameMovieHeaderChunk, RecordType::MovieHeader, header.encode())))
        return false;
    // Set only after all writes succeeded; until then the destructor deletes the records.
    kept_ = true;
    list = list_;
    return true;
}

}  // namespace loom
