/*
 * Reads run-length coded streams of 4 and 8 bits. `forEachRun` walks the codes, keeps the current
 * position and checks a run against the image before a visitor gets it. Decoding passes a visitor
 * that writes pixels, and the bounds one that unites rectangles, so both stop at the same damage.
 * `dibSuitsRle` must hold first, since the walk divides by the bit count.
 */
#include <algorithm>

#include "graphics/dib/run_length.h"
#include "platform/base/enums.h"

namespace loom {
namespace {

constexpr int kLargestCodedSide = 65535;

struct CodedRun {
    Point at;  ///< In pixels from the left, and rows from the bottom.
    int count = 0;
    ByteView bytes;  ///< One byte that is repeated, or those of all the pixels.

    // An absolute run has at least 3 pixels, since smaller counts are escapes, and so at least 2
    // bytes even at 4 bits; a single byte is thus a repeated one.
    uint8_t byte(int index) const { return bytes[bytes.size() == 1 ? 0 : index]; }
};

/// Calls `visit(run)` for runs that lie inside the image; false when the stream is damaged. Other programs
/// code the padding of a row as well, so a run may reach into that, and is cut.
template <class Visit>
bool forEachRun(ByteView stream, const DibHeader& header, Visit visit) {
    const int pixelsPerByte = 8 / header.bitCount;
    const int paddedWidth = int(dibRowSize(header.width, header.bitCount)) * pixelsPerByte;
    ByteReader in(stream);
    Point at;
    // A row equal to the height is allowed here because the end of the image may follow the end of
    // the last row; a run there is damage.
    while (at.x <= paddedWidth && at.y <= header.height) {
        int count = in.u8();
        ByteView bytes = in.bytes(1);
        if (!in.ok()) return false;
        if (count == 0) {
            switch (RleEscape(bytes[0])) {
            case RleEscape::EndOfImage: return true;
            case RleEscape::EndOfRow: at = {0, at.y + 1}; continue;
            case RleEscape::Skip: at += Point{in.u8(), in.u8()}; continue;
            }
            count = bytes[0];
            bytes = in.bytes((count + pixelsPerByte - 1) / pixelsPerByte);
            // Absolute runs are padded to an even length: 5 pixels at 4 bits take 3 bytes, and one
            // more is skipped.
            in.skip(bytes.size() % 2);
        }
        if (!in.ok() || at.y == header.height || at.x + count > paddedWidth) return false;
        if (at.x < header.width) visit(CodedRun{at, std::min(count, header.width - at.x), bytes});
        at.x += count;
    }
    return false;
}

void writeBytePixels(const CodedRun& run, uint8_t* row) {
    if (run.bytes.size() == 1)
        std::fill_n(row + run.at.x, run.count, run.bytes[0]);
    else
        std::copy_n(run.bytes.begin(), run.count, row + run.at.x);
}

void writeNibblePixels(const CodedRun& run, uint8_t* row) {
    constexpr int kNibble = 0x0F;
    const auto shiftOf = [](int pixel) { return pixel % 2 == 0 ? 4 : 0; };
    for (int i = 0; i < run.count; ++i) {
        // Source and target can differ in parity: a run from x = 3 moves its first pixel from a
        // high nibble to the low one of byte 1, whose other half is kept.
        const int value = run.byte(i / 2) >> shiftOf(i) & kNibble;
        const int x = run.at.x + i;
        row[x / 2] = (row[x / 2] & ~(kNibble << shiftOf(x))) | value << shiftOf(x);
    }
}

}  // namespace

bool dibSuitsRle(const DibHeader& header) {
    const auto fits = [](int side) { return side >= 1 && side <= kLargestCodedSide; };
    return header.size == kDibHeaderSize && raw(header.compression) <= raw(DibCompression::Rle4) &&
           (header.bitCount == 4 || header.bitCount == 8) && fits(header.width) && fits(header.height);
}

bool dibDecodeRle(ByteView stream, ByteSpan rows, const DibHeader& header) {
    if (!dibSuitsRle(header) || rows.size() < dibRowsSize(header)) return false;
    const size_t stride = dibRowSize(header.width, header.bitCount);
    const auto write = header.bitCount == 8 ? writeBytePixels : writeNibblePixels;
    return forEachRun(stream, header, [&](const CodedRun& run) { write(run, &rows[run.at.y * stride]); });
}

std::optional<Rect> dibRleBounds(const DibHeader& header, ByteView stream) {
    if (!dibSuitsRle(header)) return std::nullopt;
    if (header.compression == DibCompression::None) return header.bounds();
    Rect bounds;
    forEachRun(stream, header, [&](const CodedRun& run) {
        // Rows are flipped to count from the top: with a height of 10, row 0 becomes 9.
        bounds = bounds.united(Rect::at({run.at.x, header.height - 1 - run.at.y}, {run.count, 1}));
    });
    return bounds;
}

}  // namespace loom
