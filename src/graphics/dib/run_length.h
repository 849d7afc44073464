#pragma once

// The run-length coding of DIBs of 8 and 4 bits, as whole images and as differences from an earlier one.
// Streams are never trusted: reading stops at the first damage.

#include "graphics/dib/dib.h"

namespace loom {

/// The second byte of a code whose first is 0; a larger one is the length of an absolute run.
enum class RleEscape : uint8_t { EndOfRow = 0, EndOfImage = 1, Skip = 2 };

/// Whether a header is that of a bottom-up image of 4 or 8 bits, 1 to 65535 pixels each way, coded or not.
bool dibSuitsRle(const DibHeader& header);

/// The stream for uncompressed rows. Pixels that equal those of the rows `previous`, if given, are skipped.
/// Empty when the header does not suit or rows are missing.
Bytes dibEncodeRle(const DibHeader& header, ByteView rows, ByteView previous = {});
/// The same, but it gives up with an empty stream as soon as that would be longer than `limit`.
Bytes dibEncodeRleBounded(const DibHeader& header, ByteView rows, ByteView previous, size_t limit);

/// Decodes into rows of the header's size and depth; skipped pixels keep their values. False on damage,
/// with the pixels before it written.
bool dibDecodeRle(ByteView stream, ByteSpan rows, const DibHeader& header);

/// The rectangle, from the top-left corner, of the pixels that a stream codes: all zero for none, and the
/// whole image for an uncompressed one. Nothing when the header does not suit.
std::optional<Rect> dibRleBounds(const DibHeader& header, ByteView stream);

/// Rows of 1 bit as rows of 8: 0xFF for a set bit, 0 for a clear one. Empty when rows are missing.
Bytes dibExpandMono(const DibHeader& header, ByteView rows);

/// Codes an uncompressed DIB of 4 or 8 bits where that makes it smaller.
Dib dibCompressRle(Dib dib);
/// Codes an uncompressed mask in the smaller of the two ways, where that makes it smaller.
Dib dibCompressMask(Dib mask);

/// Whether a DIB is coded as BMP files code one, RLE8 at 8 bits or RLE4 at 4, with a stream that decodes
/// whole, without damage.
bool dibIsWholeBmpStream(const DibView& dib);

/// The uncompressed form of a coded DIB or mask, as far as its stream is sound; the rest has colour 0.
/// Nothing when the DIB is not coded in a way that fits its depth, or is too large.
std::optional<Dib> dibDecompress(const DibView& dib);

}  // namespace loom
