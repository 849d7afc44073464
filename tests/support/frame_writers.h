#pragma once

// Frame movies made at test time: a numbered sequence of bitmap files and an FLC animation. Frame i is
// white with a box of `movieFrameColor(i)` inset by `kFrameBoxInset`, so that the middle tells the frame and
// the corner shows the transparent colour.

#include <cstdint>
#include <string>

#include "platform/base/bytes.h"
#include "support/movie_writer.h"

namespace loom::test {

inline constexpr int kFrameBoxInset = 8;

struct FrameMovieSpec {
    int width = 40;
    int height = 30;
    int frames = 5;
    int bitsPerPixel = 8;  ///< 8, or 24 for frames that the import refuses.
    /// The frame from which the colours of entries the frames do not use change (FLC only); 0 for none.
    int paletteChangeAt = 0;
    int millisecondsPerFrame = 100;  ///< FLC only.
};

/// The 8-bit palette of a frame: white at 0, the frames' colours from 1, and from `paletteChangeAt` on
/// other colours for the rest.
Bytes frameMoviePalette(const FrameMovieSpec& spec, int frame);

/// Frame i's bottom-up rows of 8 bits, each padded to whole words.
Bytes frameMovieRows(const FrameMovieSpec& spec, int frame);

/// One bitmap file of frame i.
Bytes frameBitmapFile(const FrameMovieSpec& spec, int frame);

/// Writes "PREFIX01.bmp", "PREFIX02.bmp" ... into the host folder; the first one's host path.
std::string writeBitmapSequence(const std::string& hostFolder, const std::string& prefix,
                                const FrameMovieSpec& spec);

/// An FLC of the frames, each stored whole, with a colour chunk where its palette changes.
Bytes flicFile(const FrameMovieSpec& spec);

}  // namespace loom::test
