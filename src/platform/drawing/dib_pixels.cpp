/*
 * Converts between bitmaps and DIB rows in both directions. For reading, bitmapFromDibPixels
 * checks the sizes and hands each stored row to a RowReader, which looks indexes up in a colour
 * table or assembles channels by mask. For writing, rows of 24 or 32 bits are copied byte by byte,
 * while shallower ones go through an IndexedRowWriter that searches for the nearest colour.
 * Written rows run bottom-up, so the bitmap's last row comes first.
 */
#include "platform/drawing/dib_pixels.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <unordered_map>

#include "platform/drawing/palette.h"

namespace loom {
namespace {

using ChannelMasks = std::array<uint32_t, 3>;

constexpr ChannelMasks kMasks555{0x7C00, 0x03E0, 0x001F};
constexpr ChannelMasks kMasks888{0xFF0000, 0x00FF00, 0x0000FF};

/// The bits under a mask, scaled to 0 to 255.
uint8_t channelOf(uint32_t value, uint32_t mask) {
    // An empty mask would give a shift by 32 and a division by zero below.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const uint64_t largest = mask >> shift;
    // Adding half the divisor rounds to the nearest value: under the mask 0x7C00, 0x4000 holds 16
    // of 31, and (4080 + 15) / 31 gives 132. The product is 64 bits wide because a wide mask would
    // overflow 32.
    return (((value & mask) >> shift) * uint64_t{255} + largest / 2) / largest;
}

/// Turns rows of one layout into pixels.
class RowReader {
public:
    explicit RowReader(const DibPixels& dib) : bitCount_(dib.bitCount), masks_(dib.channelMasks) {
        // Masks given with 24 bits are ignored. Up to 8 bits the masks are not used at all.
        if (masks_ == ChannelMasks{} || bitCount_ == 24) masks_ = bitCount_ == 16 ? kMasks555 : kMasks888;
        // Filling the table first makes indexes beyond the given colours black; the cut to the
        // table's size keeps a longer list from overrunning it.
        table_.fill(kBlackPixel);
        std::ranges::transform(dib.colors.first(std::min(dib.colors.size(), table_.size())), table_.begin(),
                               pixelOf);
    }

    void read(const uint8_t* row, size_t left, std::span<Pixel> out) const {
        // `left` counts pixels. Below 8 bits a row may have to start inside a byte, so only the
        // direct layouts can advance by whole bytes.
        if (bitCount_ <= 8)
            readIndexed(row, left, out);
        else
            readDirect(row + left * (bitCount_ / 8), out);
    }

private:
    void readIndexed(const uint8_t* row, size_t left, std::span<Pixel> out) const {
        const unsigned indexBits = (1u << bitCount_) - 1;
        size_t bit = left * bitCount_;
        for (Pixel& pixel : out) {
            // The leftmost pixel sits in the highest bits. At 4 bits, pixel 3 starts at bit 12:
            // byte 1, shifted by 8 - 4 - 4 = 0, its low half. Depths of 1, 2, 4 and 8 never split
            // a pixel between bytes.
            pixel = table_[row[bit / 8] >> (8 - bitCount_ - bit % 8) & indexBits];
            bit += bitCount_;
        }
    }

    void readDirect(const uint8_t* in, std::span<Pixel> out) const {
        const int size = bitCount_ / 8;
        if (size > 2 && masks_ == kMasks888) {
            // Blue, green and red bytes are the pixel's lowest three.
            if (size == 3) {
                readBlueGreenRed<3>(in, out);
            } else {
                readBlueGreenRed<4>(in, out);
            }
            return;
        }
        for (Pixel& pixel : out) {
            uint32_t value = 0;
            // Assembled from the lowest byte up, so the result does not depend on the machine's
            // byte order.
            for (int i = 0; i < size; ++i) value |= uint32_t(in[i]) << 8 * i;
            pixel = pixelOf(Color::rgb(channelOf(value, masks_[0]), channelOf(value, masks_[1]),
                                       channelOf(value, masks_[2])));
            in += size;
        }
    }

    template <int kSize>
    static void readBlueGreenRed(const uint8_t* in, std::span<Pixel> out) {
        size_t x = 0;
        if constexpr (kSize == 3 && std::endian::native == std::endian::little) {
            // Four pixels from three words at a time; a photograph's rows take most of a drawing's time.
            constexpr size_t kPixels = 4;
            constexpr Pixel kLow24 = 0xFFFFFF, kLow16 = 0xFFFF, kLow8 = 0xFF;
            // Each round reads exactly 12 bytes for four pixels, so it never reaches past the
            // pixels asked for; the loop below takes the remaining ones.
            for (; x + kPixels <= out.size(); x += kPixels, in += kPixels * kSize) {
                std::array<uint32_t, 3> words;
                // The row need not be aligned for 32-bit words, so they are copied out.
                std::memcpy(words.data(), in, sizeof words);
                out[x] = kPixelAlphaBits | (words[0] & kLow24);
                // The second pixel straddles two words: its blue is the top byte of the first, its
                // green and red are the low half of the second.
                out[x + 1] = kPixelAlphaBits | words[0] >> 24 | (words[1] & kLow16) << 8;
                out[x + 2] = kPixelAlphaBits | words[1] >> 16 | (words[2] & kLow8) << 16;
                out[x + 3] = kPixelAlphaBits | words[2] >> 8;
            }
        }
        for (; x < out.size(); ++x, in += kSize)
            out[x] = kPixelAlphaBits | Pixel{in[2]} << 16 | Pixel{in[1]} << 8 | in[0];
    }

    int bitCount_;
    ChannelMasks masks_;
    std::array<Pixel, 256> table_{};
};

/// Blue, green and red bytes of each pixel, which holds them in that order from its lowest byte; of 32
/// bits the fourth byte is left as it is.
void writeDirectRow(std::span<const Pixel> pixels, int bitCount, uint8_t* out) {
    const int step = bitCount / 8;
    for (const Pixel pixel : pixels) {
        out[0] = uint8_t(pixel);
        out[1] = uint8_t(pixel >> 8);
        out[2] = uint8_t(pixel >> 16);
        out += step;
    }
}

/// Finds the nearest entry of a colour table, once for each colour.
class IndexedRowWriter {
public:
    IndexedRowWriter(int bitCount, std::span<const Color> colors) : bitCount_(bitCount) {
        // The table is cut to what the depth can number, so an index always fits its bits: of 20
        // colours at 4 bits, the first 16 are used.
        std::vector<PaletteEntry> entries(std::min(colors.size(), size_t{1} << std::min(bitCount, 8)));
        std::ranges::transform(colors.first(entries.size()), entries.begin(), PaletteEntry::of);
        palette_ = Palette(std::move(entries));
    }

    void write(std::span<const Pixel> pixels, uint8_t* out) {
        for (size_t bit = 0; const Pixel pixel : pixels) {
            const auto [known, isNew] = indexes_.try_emplace(pixel);
            if (isNew) known->second = palette_.nearestIndex(colorOf(pixel));
            // Bits are only ever added, so the row must be zero beforehand. At 1 bit, pixel 9 goes
            // to byte 1, shifted by 8 - 1 - 1 = 6.
            out[bit / 8] |= known->second << (8 - bitCount_ - bit % 8);
            bit += bitCount_;
        }
    }

private:
    int bitCount_;
    Palette palette_;
    std::unordered_map<Pixel, uint8_t> indexes_;
};

}  // namespace

Bitmap bitmapFromDibPixels(const DibPixels& dib, const Rect& area) {
    if (!isDibDepth(dib.bitCount) || area.empty() || !Rect::at({}, dib.size).contains(area)) return {};
    const size_t rowSize = dibRowSize(dib.size.width, dib.bitCount);
    // Dividing avoids the overflow that multiplying row size by height could bring. The area check
    // above has already ruled out a width of 0.
    if (dib.rows.size() / rowSize < size_t(dib.size.height)) return {};

    const RowReader reader(dib);
    const Bitmap bitmap = Bitmap::forOverwrite(area.size());
    for (int y = 0; y < bitmap.height(); ++y) {
        // In a bottom-up image 5 rows high, an area starting at row 1 begins with stored row 5 - 1
        // - 1 - 0 = 3.
        const size_t storedRow = dib.topDown ? area.top + y : dib.size.height - 1 - area.top - y;
        reader.read(&dib.rows[storedRow * rowSize], area.left, {bitmap.row(y), size_t(bitmap.width())});
    }
    return bitmap;
}

// Meant for 24 or 32 bits. Padding and fourth bytes keep what the caller's buffer held, and a
// false answer leaves it untouched.
bool dibMakeDirectRows(ByteSpan rows, const Bitmap& bitmap, int bitCount) {
    const size_t rowSize = dibRowSize(bitmap.width(), bitCount);
    if (rows.size() / rowSize < size_t(bitmap.height())) return false;
    for (int y = 0; y < bitmap.height(); ++y) {
        writeDirectRow({bitmap.row(bitmap.height() - 1 - y), size_t(bitmap.width())}, bitCount,
                       &rows[size_t(y) * rowSize]);
    }
    return true;
}

void dibAppendDirectRows(ByteWriter& out, const Bitmap& bitmap, int bitCount) {
    // Each row is made in a buffer of its own, whose padding stays zero, and appended whole, so that no
    // zeros are laid down first where the rows go.
    Bytes row(dibRowSize(bitmap.width(), bitCount));
    out.reserve(row.size() * bitmap.height());
    for (int y = bitmap.height() - 1; y >= 0; --y) {
        // Reusing the buffer leaves nothing behind: the colour bytes are overwritten each time,
        // and the rest were never set.
        writeDirectRow({bitmap.row(y), size_t(bitmap.width())}, bitCount, row.data());
        out.bytes(row);
    }
}

Bytes dibRowsFromBitmap(const Bitmap& bitmap, int bitCount, std::span<const Color> colors) {
    // Neither writer handles 16 bits: a direct row puts down three bytes for each pixel.
    if (!isDibDepth(bitCount) || bitCount == 16) return {};
    if (bitCount > 8) {
        ByteWriter rows;
        dibAppendDirectRows(rows, bitmap, bitCount);
        return rows.take();
    }
    const size_t rowSize = dibRowSize(bitmap.width(), bitCount);
    Bytes rows(rowSize * bitmap.height());
    // One writer serves all rows, so a colour found in one row is not searched for again in the
    // next.
    IndexedRowWriter indexed(bitCount, colors);
    for (int y = 0; y < bitmap.height(); ++y) {
        const std::span<const Pixel> pixels(bitmap.row(bitmap.height() - 1 - y), bitmap.width());
        indexed.write(pixels, &rows[y * rowSize]);
    }
    return rows;
}

}  // namespace loom
