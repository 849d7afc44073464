/*
 * Codes rows of 4 or 8 bits as a run-length stream, optionally as the difference from earlier
 * rows. `encode` moves one position through the image in bytes, and at each step ends the row,
 * skips unchanged bytes, or writes a repeated or a varied run; each of these advances the position
 * itself. Counts are turned into pixels just as they are written. The encoder is good for one
 * call, which moves its output out.
 */
#include <algorithm>

#include "graphics/dib/run_length.h"
#include "platform/base/enums.h"

namespace loom {
namespace {

/// The most that one byte of a code can count.
constexpr int kLargestCount = 255;
/// In bytes; fewer are written as encoded runs of one byte each.
constexpr int kShortestAbsoluteRun = 3;
constexpr size_t kCodeSize = 2;

/// Works on the bytes of the rows, each of which holds one pixel or two.
class RunLengthEncoder {
public:
    // At 4 bits the longest run is 255 / 2 = 127 bytes, or 254 pixels, so a full run still ends on
    // a whole byte.
    RunLengthEncoder(const DibHeader& header, ByteView rows, ByteView previous)
        : rows_(rows),
          previous_(previous),
          size_(header.pixelSize()),
          stride_(dibRowSize(header.width, header.bitCount)),
          pixelsPerByte_(8 / header.bitCount),
          columns_((header.width + pixelsPerByte_ - 1) / pixelsPerByte_),
          longestRun_(kLargestCount / pixelsPerByte_) {}

    // The limit is tested between steps, so the output may pass it by one step before the loop
    // stops; the last test also counts the end code.
    Bytes encode(size_t limit) {
        while (at_.y < size_.height && out_.size() <= limit) {
            if (at_.x == columns_)
                endRow();
            else if (isUnchanged(at_))
                skipUnchanged();
            else if (repeatsLast(at_.x + 1))
                writeRepeatedBytes();
            else
                writeVariedBytes();
        }
        endImage();
        return out_.size() <= limit ? std::move(out_) : Bytes();
    }

private:
    size_t offsetOf(Point at) const { return at.y * stride_ + at.x; }
    uint8_t byteAt(int x) const { return rows_[offsetOf({x, at_.y})]; }
    bool isUnchanged(Point at) const {
        return !previous_.empty() && previous_[offsetOf(at)] == rows_[offsetOf(at)];
    }
    bool needsCoding(int x) const { return x < columns_ && !isUnchanged({x, at_.y}); }
    // Needs x of at least 1. An unchanged byte ends a run even if its value is the same, as
    // skipping takes over there.
    bool repeatsLast(int x) const { return needsCoding(x) && byteAt(x) == byteAt(x - 1); }
    /// The last byte of a row may hold one pixel less.
    int pixelsUpTo(int x) const { return std::min(x * pixelsPerByte_, size_.width) - at_.x * pixelsPerByte_; }

    void writeCode(uint8_t first, uint8_t second) {
        out_.push_back(first);
        out_.push_back(second);
    }
    void writeEscape(RleEscape escape) { writeCode(0, raw(escape)); }

    void writeEncodedRun(int end) {
        writeCode(pixelsUpTo(end), byteAt(at_.x));
        at_.x = end;
    }

    void writeRepeatedBytes() {
        int end = at_.x + 1;
        while (repeatsLast(end)) ++end;
        while (at_.x < end) writeEncodedRun(std::min(end, at_.x + longestRun_));
    }

    void writeVariedBytes() {
        const int limit = at_.x + longestRun_;
        int end = at_.x + 1;
        while (end < limit && needsCoding(end) && !repeatsLast(end)) ++end;
        // In the bytes 1 2 3 3 the scan stops at the second 3 and steps back to the first, which
        // leaves 1 and 2 here. At least one byte remains, because the caller has ruled out a
        // repeat right after the first.
        if (end < limit && repeatsLast(end)) --end;  // That byte begins an encoded run.

        // At 8 bits an absolute count of 1 or 2 would be read as an escape, and two bytes cost
        // four in either form.
        if (end - at_.x < kShortestAbsoluteRun) {
            while (at_.x < end) writeEncodedRun(at_.x + 1);
            return;
        }
        writeCode(0, pixelsUpTo(end));
        for (; at_.x < end; ++at_.x) out_.push_back(byteAt(at_.x));
        // The stream has an even length before each code, so its total length tells whether this
        // run needs padding.
        if (out_.size() % kCodeSize != 0) out_.push_back(0);
    }

    void skipUnchanged() {
        Point target = at_;
        while (target.y < size_.height && isUnchanged(target))
            target = target.x + 1 < columns_ ? Point{target.x + 1, target.y} : Point{0, target.y + 1};
        // Nothing more has changed, so no skip is written and the end of the image follows.
        if (target.y == size_.height) {
            at_ = target;
            return;
        }
        // A skip can't move left, so a target further left, which is then in a later row, is
        // reached from the start of the next one.
        if (target.x < at_.x) endRow();
        // Long moves take several skips: 300 pixels to the right at 8 bits are written as 255 and
        // 45.
        while (at_ != target) {
            const Point move{std::min(target.x - at_.x, longestRun_),
                             std::min(target.y - at_.y, kLargestCount)};
            writeEscape(RleEscape::Skip);
            writeCode(move.x * pixelsPerByte_, move.y);
            at_ += move;
        }
    }

    void endRow() {
        writeEscape(RleEscape::EndOfRow);
        rowStart_ = out_.size();
        at_ = {0, at_.y + 1};
    }

    void endImage() {
        // The end of the image also ends its last row, so an end of row just before it is dropped.
        if (!out_.empty() && out_.size() == rowStart_) out_.resize(rowStart_ - kCodeSize);
        writeEscape(RleEscape::EndOfImage);
    }

    ByteView rows_;
    ByteView previous_;
    Size size_;
    size_t stride_;
    int pixelsPerByte_;
    int columns_;
    int longestRun_;  ///< In bytes.

    Point at_;             ///< In bytes from the left, and rows from the bottom.
    size_t rowStart_ = 0;  ///< In the stream, just after the last end of a row.
    Bytes out_;
};

}  // namespace

Bytes dibEncodeRleBounded(const DibHeader& header, ByteView rows, ByteView previous, size_t limit) {
    const size_t needed = dibRowsSize(header);
    if (!dibSuitsRle(header) || rows.size() < needed) return {};
    if (!previous.empty() && previous.size() < needed) return {};
    return RunLengthEncoder(header, rows, previous).encode(limit);
}

Bytes dibEncodeRle(const DibHeader& header, ByteView rows, ByteView previous) {
    return dibEncodeRleBounded(header, rows, previous, SIZE_MAX);
}

}  // namespace loom
