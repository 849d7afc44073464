// Draws, hit-tests, copies, converts and edits the input as a picture.

#include <cstdlib>

#include "graphics/display/picture_objects.h"
#include "graphics/picture/pig_copy.h"
#include "graphics/picture/pig_draw.h"
#include "graphics/picture/pig_hit_test.h"
#include "graphics/picture/pig_swap.h"
#include "graphics/shapes/hit_test.h"
#include "platform/drawing/dc.h"

using namespace loom;

// Sends the same bytes through each drawing path into one bitmap, then through copying, object
// conversion and byte swapping. Arbitrary input may be refused at any step, so those results are
// ignored; it aborts only when output made from accepted input cannot be read back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    constexpr FileIndex kNoFile = FileIndex::None;
    constexpr Point kClick{18, 138};
    const ByteView picture(data, size);

    const OwnedDc dc(Bitmap({160, 160}));
    (void)pigDrawToDC(picture, kNoFile, dc, {});
    (void)pigDraw(picture, kNoFile, {.dc = dc, .clip = pigClipTo({12, 12, 100, 140})});
    (void)pigDrawOffset(dc, picture, kNoFile, {3, 3});
    (void)pigHitTest(picture, kNoFile, kClick, hitBoxAround(kClick));
    pigIsOpaque(picture);

    // Whatever is written must be readable again.
    const auto copy = PigCopier(kNoFile, kNoFile).copy(picture);
    // A refused copy passes; only a copy that was made has to be readable.
    if (copy && failed(PigReader().read(*copy))) std::abort();
    if (DisplayList list; !failed(pigToObjects(picture, kNoFile, list))) {
        dispListHitTest(list, kClick);
        const auto stored = objToPig(list, kNoFile);
        // Input that loaded as objects must also store, and the stored form must load again.
        if (!stored || failed(pigToObjects(*stored, kNoFile, list))) std::abort();
    }

    // Swapping rewrites the bytes in place, so each direction starts from a fresh copy.
    for (const SwapDirection direction : {SwapDirection::ToForeign, SwapDirection::ToNative}) {
        Bytes converted = copyOf(picture);
        (void)pigSwapStream(converted, direction);
    }
    return 0;
}
