// The input is a packed DIB. Whatever it holds, reading it is safe, and what it decodes to survives coding.

#include <cstdlib>

#include "graphics/dib/dib_bitmaps.h"
#include "graphics/dib/dib_masks.h"
#include "graphics/dib/run_length.h"

namespace loom {
namespace {

/// Larger images only take longer.
constexpr int64_t kMostPixels = 1 << 16;

void checkRoundTrip(const Dib& plain) {
    const Bitmap before = dibToBitmap(plain);
    const Bitmap after =
        dibToBitmap(plain.header.bitCount == 1 ? dibCompressMask(plain) : dibCompressRle(plain));
    if (!std::ranges::equal(before.pixels(), after.pixels())) std::abort();
}

void readDib(ByteView packed) {
    const std::optional<DibView> dib = dibUnpack(packed);
    if (!dib) return;
    const std::optional<Rect> bounds = dibRleBounds(dib->header, dib->bits);
    if (bounds && !dib->header.bounds().contains(*bounds)) std::abort();

    const Size size = dib->header.pixelSize();
    if (int64_t{size.width} * size.height > kMostPixels) return;
    (void)dibMakeMask(*dib, kWhite);
    dibExpandMono(dib->header, dib->bits);
    checkRoundTrip(dibDecompress(*dib).value_or(dibCopy(*dib)));
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    loom::readDib({data, size});
    return 0;
}
