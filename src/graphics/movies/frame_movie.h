#pragma once

// Frame movies: a Movie icon that keeps its movie in the course. The icon's chunk list holds the movie's
// header as chunk 1 and the coded frames (and their mattes) in the chunks after it; each frame is coded as
// the difference from the one before it, but for key frames, which begin the movie and every change of
// palette. The icon's movie property tells the size, the length and the rate.

#include <optional>
#include <vector>

#include "graphics/colors/program_palette.h"
#include "graphics/dib/dib.h"
#include "platform/base/enums.h"
#include "storage/icons/icon_options.h"

namespace loom {

enum class FrameFlag : uint16_t {
    ImageCoded = 0x01,
    MatteCoded = 0x02,
    LoopFrame = 0x10,  ///< The frame after the last, which leads back to the first.
    NewPalette = 0x20,
    KeyFrame = 0x40,
};

/// Where one piece of a frame lies: a chunk of the list, counted from 1, and the bytes in it.
struct FramePlace {
    uint16_t chunk = 0;  ///< 0: none.
    uint32_t offset = 0;
    uint32_t length = 0;
};

struct FrameEntry {
    Flags<FrameFlag> flags;
    Rect changed;  ///< From the top-left corner; the whole frame for a palette frame.
    uint16_t palette = 0;
    FramePlace image;
    FramePlace matte;
};

/// The movie's header, chunk 1 of its list.
struct FrameMovieHeader {
    std::vector<FrameEntry> frames;
    DibHeader frameHeader;  ///< Shared by all frames, of 8 bits; as read, it describes plain rows.
    std::vector<std::vector<Color>> palettes;
    /// For each palette, the nearest entry of the palette that the tables were made for.
    std::vector<std::vector<uint16_t>> indexTables;
    bool keyFramesOnly = false;  ///< No frame is a difference.
    PaletteHash paletteHash = 0;

    Bytes encode() const;
    /// Nothing when it is damaged, or its frames are not of 8 bits.
    static std::optional<FrameMovieHeader> decode(ByteView stored);
};

/// Frames hold 8 bits a pixel; their palettes have this many entries.
inline constexpr int kFrameBits = 8;
inline constexpr size_t kFramePaletteEntries = 256;
inline constexpr size_t kFrameMovieHeaderChunk = 1;
inline constexpr size_t kFrameMovieFirstDataChunk = 2;
/// The header counts its frames, and so its palettes, in 16 bits.
inline constexpr size_t kMostFrameEntries = UINT16_MAX;
/// Larger frames are refused, whatever a file or an importer says.
inline constexpr size_t kLargestFrameBytes = size_t(64) << 20;

/// The movie property of a frame movie, 46 bytes.
struct FrameMovieProperty {
    static constexpr uint16_t kFrameMovieKind = 4098;
    static constexpr size_t kSize = 46;
    static constexpr int16_t kDefaultRate = 30;

    int32_t frameCount = 0;  ///< Without the loop frame.
    int16_t width = 0;
    int16_t height = 0;
    bool loopFrame = false;
    int16_t records = 0;  ///< The records of the icon's list, as the import left it.
    int16_t framesPerSecond = kDefaultRate;

    Bytes encode() const;
    static std::optional<FrameMovieProperty> decode(ByteView stored);
};

/// For each entry of a palette, the index of the nearest colour of another.
std::vector<uint16_t> fmovieIndexTable(std::span<const Color> colors, const Palette& installed);

}  // namespace loom
