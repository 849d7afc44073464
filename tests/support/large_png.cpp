/*
 * Assembles a PNG from its signature and three chunks: header, compressed pixels and end. All rows
 * are alike, so a single row is fed to zlib once per line, and only that row and the compressed
 * output are held in memory.
 */
#include "support/large_png.h"

#include <zlib.h>

#include <cstdint>
#include <string_view>

namespace loom::test {
namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
constexpr int kBitDepth = 8;
constexpr int kTrueColor = 2;
constexpr int kBytesPerPixel = 3;

void putU32(std::string& out, uint32_t value) {
    // Most significant byte first, as PNG wants: 258 becomes 00 00 01 02.
    for (int shift = 24; shift >= 0; shift -= 8) out += char(value >> shift);
}

void putChunk(std::string& out, std::string_view type, std::string_view data) {
    putU32(out, uint32_t(data.size()));
    // The checksum covers the type and the data but not the length, so these two are joined first.
    std::string typed(type);
    typed += data;
    out += typed;
    putU32(out, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size()))));
}

}  // namespace

std::string uniformPng(int width, int height, unsigned rgb) {
    std::string header;
    putU32(header, uint32_t(width));
    putU32(header, uint32_t(height));
    // The three zeros select deflate, the standard filter set and no interlacing.
    header += {char(kBitDepth), char(kTrueColor), 0, 0, 0};

    std::string row(1, '\0');  // no filter
    for (int x = 0; x < width; ++x) row += {char(rgb >> 16), char(rgb >> 8), char(rgb)};

    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    std::string packed;
    char buffer[1 << 16];
    // One pass more than there are rows: the last has no input and finishes the stream.
    for (int y = 0; y <= height; ++y) {
        const bool last = y == height;
        stream.next_in = last ? nullptr : reinterpret_cast<Bytef*>(row.data());
        stream.avail_in = last ? 0 : uInt(row.size());
        // A completely filled buffer may mean that more output is waiting, so deflate is called
        // again until some room is left.
        do {
            stream.next_out = reinterpret_cast<Bytef*>(buffer);
            stream.avail_out = sizeof buffer;
            deflate(&stream, last ? Z_FINISH : Z_NO_FLUSH);
            packed.append(buffer, sizeof buffer - stream.avail_out);
        } while (stream.avail_out == 0);
    }
    deflateEnd(&stream);

    std::string png(kSignature);
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", packed);
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace loom::test
