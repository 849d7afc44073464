#pragma once

// Showing a frame movie: its frames are decoded from the nearest key frame, or from the frame shown
// before, and drawn in the movie's display mode.

#include <optional>

#include "graphics/movies/frame_movie.h"
#include "platform/drawing/bitmap.h"
#include "platform/drawing/dc_handle.h"
#include "storage/groups/chunk_list.h"

namespace loom {

class FrameMoviePlayer {
public:
    /// The movie of an icon that holds one (not through a library link); nothing when it has none or it is
    /// damaged.
    static std::optional<FrameMoviePlayer> open(IconId icon);
    static std::optional<FrameMoviePlayer> open(const ChunkList& list, const FrameMovieProperty& property);

    int32_t frameCount() const { return property_.frameCount; }
    Size size() const { return header_.frameHeader.pixelSize(); }
    const FrameMovieProperty& property() const { return property_; }
    const FrameMovieHeader& header() const { return header_; }
    /// The frame that the bitmap holds; -1 before the first.
    int32_t heldFrame() const { return held_; }

    /// Brings the held frame to `frame` (0 the first). False when a frame cannot be read; the held frame
    /// then keeps what it had, and `failure` tells why.
    bool decode(int32_t frame);
    /// Why the last `decode` that failed did: the error of a chunk that could not be read, or a damaged
    /// file for a piece that does not fit its chunk or its frame.
    Error failure() const { return failure_; }

    /// The changed part of the frames decoded by the last `decode`, from the top-left corner.
    const Rect& lastChange() const { return changed_; }

    /// The held frame's bottom-up rows of 8 bits, and its colours.
    ByteView rows() const { return rows_; }
    std::span<const Color> colors() const { return header_.palettes[palette_]; }
    uint16_t palette() const { return palette_; }

    /// The held frame in colour.
    const Bitmap& frameBitmap();
    /// The held frame as it is kept: 8 bits, with its palette. Valid until the next `decode`.
    DibView frameDib() const { return DibView{{header_.frameHeader, header_.palettes[palette_]}, rows_}; }

    struct Drawing {
        MovieMode mode = MovieMode::Opaque;
        bool blackTransparent = false;
    };
    /// Draws the held frame with its top-left corner at `at`, scaled to `to` when that is given.
    void draw(Dc dc, Point at, const Drawing& drawing);
    void draw(Dc dc, const Rect& to, const Drawing& drawing);

private:
    FrameMoviePlayer(const ChunkList& list, const FrameMovieProperty& property, FrameMovieHeader header);

    int32_t wrapIndex() const;
    int32_t rangeStart(int32_t frame) const;
    bool decodeRange(int32_t frame);
    bool decodeOne(int32_t frame);
    bool apply(const FramePlace& place, bool coded, Bytes& rows);
    const Bitmap& maskBitmap(const Drawing& drawing);
    /// Whether the import or the movie's dialog made its frames' mattes.
    bool storedMattes() const;

    ChunkList list_;
    FrameMovieProperty property_;
    FrameMovieHeader header_;
    Bytes rows_;
    Bytes matte_;
    uint16_t palette_ = 0;
    int32_t held_ = -1;
    Error failure_ = Error::None;
    Rect changed_;
    Bitmap bitmap_;
    int32_t bitmapFrame_ = -1;
    Bitmap mask_;
    int32_t maskFrame_ = -1;
    Drawing maskDrawing_;
    /// The chunk read last, which the next frames most likely share.
    size_t loadedChunk_ = 0;
    Bytes loaded_;
};

}  // namespace loom
