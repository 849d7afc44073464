#pragma once

// The pieces shared by everything that writes a frame movie's list: coding rows as run lengths, making a
// frame's matte, and placing the coded pieces into the chunks of the new list.

#include "graphics/movies/frame_movie.h"
#include "storage/groups/chunk_list.h"

namespace loom {

/// The smaller run-length coding of the rows, against `previous` when it is given; nothing when they are
/// best stored as they are.
Bytes fmovieCodeRows(const DibHeader& header, ByteView rows, ByteView previous);

/// The frame's matte, one byte a pixel in the frame's rows: 0xFF where it is opaque, 0 where its pixels
/// have the transparent colour.
Result<Bytes> fmovieMakeMatte(const DibView& frame, Color transparent);

/// The chunks of a movie's list being written. Images and mattes fill chunks of their own, numbered in
/// the order they are begun after the header's. Until the list is handed over, its records go with it.
class FrameChunkWriter {
public:
    enum class Stream { Images, Mattes };

    explicit FrameChunkWriter(FileIndex file);
    ~FrameChunkWriter();
    FrameChunkWriter(const FrameChunkWriter&) = delete;
    FrameChunkWriter& operator=(const FrameChunkWriter&) = delete;

    /// Appends the piece to the stream and tells where it lies; nothing is placed for an empty piece.
    /// False when a full chunk cannot be written.
    bool put(Stream stream, ByteView piece, FramePlace& place);

    /// Writes what is left and the header, and hands the list over.
    bool finish(const FrameMovieHeader& header, ChunkList& list);

private:
    struct Open {
        Bytes data;
        uint16_t chunk = 0;  ///< 0 while none is open.
    };

    bool flush(Open& open);

    ChunkList list_;
    Open images_, mattes_;
    uint16_t nextChunk_ = kFrameMovieFirstDataChunk;
    bool kept_ = false;
};

}  // namespace loom
