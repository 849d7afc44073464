#include "stored_frames.h"

#include <optional>

#include "graphics/movies/frame_movie.h"
#include "platform/base/bytes.h"
#include "storage/icons/data_records.h"
#include "storage/records/records.h"

namespace loom::test {

Error giveStoredFramesBitCount(IconId movie, uint16_t bits) {
    const std::optional<ChunkList> list = iconRecordListGet(movie);
    if (!list) return Error::DamagedFile;
    const RecordId headerRecord = chunkRecordId(*list, kFrameMovieHeaderChunk);
    Result<Bytes> header = rmCopyRecord(headerRecord);
    if (!header) return header.error();
    // The frames' bitmap header lies where the movie header says; its bit count is at 14.
    constexpr size_t kBitmapHeaderAt = 16, kBitCountAt = 14;
    writeAt(*header, readAt(*header, kBitmapHeaderAt).u32() + kBitCountAt).u16(bits);
    return rmPutRecord(headerRecord, RecordType::MovieHeader, std::move(*header));
}

}  // namespace loom::test
