/*
 * Builds small test movies in memory from one shared rule: a pixel has a palette index and an
 * index has a colour. The bitmap writer and the FLC writer both draw on that rule, so the two
 * formats show the same pictures. The rows and the palette are made apart and joined behind the
 * headers. Only the sequence writer touches the disk; the other functions return bytes.
 */
#include "support/frame_writers.h"

#include <cstdio>
#include <fstream>

namespace loom::test {
namespace {

constexpr int kColors = 256;
constexpr uint32_t kChangedColor = 0x102030;

/// The palette index of a pixel of frame i.
uint8_t pixelOf(const FrameMovieSpec& spec, int frame, int x, int y) {
    // At the default 40 by 30 the box covers x 8 to 31 and y 8 to 21. A side of 16 or less leaves
    // no box at all.
    const bool inBox = x >= kFrameBoxInset && x < spec.width - kFrameBoxInset && y >= kFrameBoxInset &&
                       y < spec.height - kFrameBoxInset;
    // Index 0 is the background, so frame 0 draws with index 1. The frame number must stay below
    // 255 for the index to fit its byte.
    return inBox ? uint8_t(1 + frame) : 0;
}

uint32_t colorOf(const FrameMovieSpec& spec, int frame, int index) {
    if (index == 0) return 0xFFFFFF;
    // With 5 frames, indexes 1 to 5 are the colours of frames 0 to 4, and 6 to 255 are entries
    // that no pixel uses.
    if (index <= spec.frames) return movieFrameColor(index - 1);
    // Only unused entries change, so the palette differs from the frame before while the picture
    // looks the same. Index 6 turns from black to 0x102036.
    return spec.paletteChangeAt > 0 && frame >= spec.paletteChangeAt ? kChangedColor + uint32_t(index) : 0;
}

}  // namespace

Bytes frameMovieRows(const FrameMovieSpec& spec, int frame) {
    // Rounds up to a multiple of four: a width of 40 stays 40, and 41 becomes 44.
    const size_t stride = (size_t(spec.width) + 3) / 4 * 4;
    Bytes rows(stride * size_t(spec.height));
    // The top line goes last: at height 30, y = 0 lands in stored row 29.
    for (int y = 0; y < spec.height; ++y)
        for (int x = 0; x < spec.width; ++x)
            rows[size_t(spec.height - 1 - y) * stride + size_t(x)] = pixelOf(spec, frame, x, y);
    return rows;
}

Bytes frameMoviePalette(const FrameMovieSpec& spec, int frame) {
    ByteWriter out;
    for (int i = 0; i < kColors; ++i) {
        const uint32_t color = colorOf(spec, frame, i);
        // Entries lie as blue, green, red and a zero byte, so 0x102036 is stored as 36 20 10 00.
        out.u8(uint8_t(color)).u8(uint8_t(color >> 8)).u8(uint8_t(color >> 16)).u8(0);
    }
    return out.take();
}

Bytes frameBitmapFile(const FrameMovieSpec& spec, int frame) {
    constexpr uint32_t kFileHeader = 14;
    constexpr uint32_t kInfoHeader = 40;
    const bool indexed = spec.bitsPerPixel == 8;
    const Bytes palette = indexed ? frameMoviePalette(spec, frame) : Bytes();
    Bytes rows;
    if (indexed) {
        rows = frameMovieRows(spec, frame);
    } else {
        const size_t stride = (size_t(spec.width) * 3 + 3) / 4 * 4;
        rows.assign(stride * size_t(spec.height), 0);
        for (int y = 0; y < spec.height; ++y) {
            for (int x = 0; x < spec.width; ++x) {
                // Going through the index keeps the 24-bit picture equal to the 8-bit one.
                const uint32_t color = colorOf(spec, frame, pixelOf(spec, frame, x, y));
                uint8_t* pixel = &rows[size_t(spec.height - 1 - y) * stride + size_t(x) * 3];
                pixel[0] = uint8_t(color);
                pixel[1] = uint8_t(color >> 8);
                pixel[2] = uint8_t(color >> 16);
            }
        }
    }
    // The pixels start at 14 + 40 + 1024 = 1078 with a palette and at 54 without one.
    const uint32_t bitsAt = kFileHeader + kInfoHeader + uint32_t(palette.size());
    ByteWriter out;
    out.bytes(asBytes("BM")).u32(bitsAt + uint32_t(rows.size())).u32(0).u32(bitsAt);
    // A positive height declares the rows bottom-up, which is how both branches above store them.
    out.u32(kInfoHeader).i32(spec.width).i32(spec.height).u16(1).u16(uint16_t(spec.bitsPerPixel));
    out.u32(0).u32(uint32_t(rows.size())).i32(0).i32(0).u32(indexed ? kColors : 0).u32(0);
    out.bytes(palette).bytes(rows);
    return out.take();
}

std::string writeBitmapSequence(const std::string& hostFolder, const std::string& prefix,
                                const FrameMovieSpec& spec) {
    std::string first;
    for (int frame = 0; frame < spec.frames; ++frame) {
        char number[16];
        std::snprintf(number, sizeof number, "%02d", frame + 1);
        // The parts are joined as they are, so the folder must end in its separator.
        const std::string path = hostFolder + prefix + number + ".bmp";
        const Bytes file = frameBitmapFile(spec, frame);
        // The temporary stream closes at the end of the statement, before the next frame is
        // written.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(file.data()), std::streamsize(file.size()));
        if (frame == 0) first = path;
    }
    return first;
}

Bytes flicFile(const FrameMovieSpec& spec) {
    constexpr uint16_t kFlcMagic = 0xAF12;
    constexpr uint16_t kFrameMagic = 0xF1FA;
    constexpr uint16_t kColor256 = 4;
    constexpr uint16_t kCopy = 16;
    constexpr size_t kFileHeader = 128;
    constexpr size_t kFrameHeader = 16;
    constexpr size_t kChunkHeader = 6;
    constexpr size_t kFirstFrameAt = 80;

    ByteWriter frames;
    std::vector<uint32_t> offsets;
    Bytes lastPalette;
    for (int frame = 0; frame < spec.frames; ++frame) {
        // Offsets count from the start of the file, hence the header size added to what the frames
        // take so far.
        offsets.push_back(uint32_t(kFileHeader + frames.position()));
        const Bytes palette = frameMoviePalette(spec, frame);
        ByteWriter chunks;
        uint16_t count = 0;
        // The last palette starts empty, so frame 0 gets a colour chunk. With a change at frame 3,
        // frames 0 and 3 hold two chunks and the others one.
        if (palette != lastPalette) {
            // One packet that skips no entries; its count of 0 stands for all 256. The length is 6
            // + 2 + 2 + 768 = 778.
            chunks.u32(uint32_t(kChunkHeader + 2 + 2 + kColors * 3)).u16(kColor256).u16(1).u8(0).u8(0);
            // The palette's blue, green, red order is turned into the red, green, blue of this
            // chunk.
            for (int i = 0; i < kColors; ++i)
                chunks.u8(palette[size_t(i) * 4 + 2])
                    .u8(palette[size_t(i) * 4 + 1])
                    .u8(palette[size_t(i) * 4]);
            lastPalette = palette;
            ++count;
        }
        // The pixels top-down, without padding.
        chunks.u32(uint32_t(kChunkHeader + size_t(spec.width) * size_t(spec.height))).u16(kCopy);
        for (int y = 0; y < spec.height; ++y)
            for (int x = 0; x < spec.width; ++x) chunks.u8(pixelOf(spec, frame, x, y));
        // The padding counts in the frame's size but not in the chunk's own length.
        chunks.padTo(2);
        ++count;
        const Bytes body = chunks.take();
        frames.u32(uint32_t(kFrameHeader + body.size()))
            .u16(kFrameMagic)
            .u16(count)
            .u16(0)
            .u16(0)
            .u16(0)
            .u16(0);
        frames.bytes(body);
    }
    const Bytes body = frames.take();
    ByteWriter out;
    out.u32(uint32_t(kFileHeader + body.size())).u16(kFlcMagic).u16(uint16_t(spec.frames));
    out.u16(uint16_t(spec.width))
        .u16(uint16_t(spec.height))
        .u16(8)
        .u16(3)
        .u32(uint32_t(spec.millisecondsPerFrame));
    out.zeros(kFirstFrameAt - out.position());
    // These two fields are the offsets of the first and second frame; a frame that does not exist
    // gives 0.
    out.u32(offsets.empty() ? 0 : offsets[0]).u32(offsets.size() > 1 ? offsets[1] : 0);
    // The header must fill exactly 128 bytes, since the offsets above were computed from that
    // size.
    out.zeros(kFileHeader - out.position());
    out.bytes(body);
    return out.take();
}

}  // namespace loom::test
