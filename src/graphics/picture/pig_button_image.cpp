/*
 * Builds pictures that hold one bitmap, surveys the bitmaps in a picture, and draws a picture so
 * that a part of it lands at a given place. Building goes through a `PigWriter`. The surveys do
 * their whole pass in the constructor of a reader, so the results are there as soon as it exists.
 * The drawing functions complete a `PigDrawRequest` and pass it on, except the stretched one,
 * which draws into a memory context first.
 */
#include "graphics/picture/pig_button_image.h"

#include "graphics/dib/dib_masks.h"
#include "graphics/offscreen/memory_dc.h"
#include "graphics/picture/pig_reader.h"
#include "graphics/picture/pig_writer.h"

namespace loom {
namespace {

/// The sum of the 32-bit words that end before the last byte.
uint32_t wordSum(ByteView bytes) {
    uint32_t sum = 0;
    // Eight bytes give one word and nine give two, as a word that ends the data is not read. The
    // sum wraps on overflow.
    for (ByteReader in(bytes); in.remaining() > sizeof sum;) sum += in.u32();
    return sum;
}

/// Takes what it can get from a damaged picture.
class BitmapSurvey : public PigReader {
public:
    // The members below are set to zero before this body runs. An error is dropped, and what was
    // counted before it stays.
    BitmapSurvey(ByteView picture, FileIndex file) : PigReader(file) { (void)read(picture); }

    uint32_t sum = 0;
    int depth = 0;

private:
    PigError onBitmap(const PigBitmapHead& head) final {
        const auto bitmap = load(head);
        if (!bitmap) return bitmap.error();
        sum += wordSum(head.record ? ByteView(bitmap->record.bytes()) : head.bytes);
        depth = std::max<int>(depth, bitmap->image.header.bitCount);
        return PigError::None;
    }
};

PigDrawRequest placed(PigDrawRequest request, Dc dc, const Rect& clip, const Rect& place) {
    request.dc = dc;
    // For display bounds that start at (0,0), a clip at (10,20) and a place at (100,50) give the
    // origin (90,30), which puts the picture's point (10,20) on (100,50).
    request.origin = place.topLeft() - clip.topLeft();
    if (!request.clip) request.clip = pigClipTo(clip);
    return request;
}

}  // namespace

PigResult<Bytes> pigBuildButtonImage(const DibView& image, const Rect& rect, FileIndex file, DrawMode mode,
                                     PigBitmapPlace place) {
    // Declared out here because the bitmap refers to the matte until it is written.
    std::optional<Dib> matte;
    if (mode == DrawMode::Matted || mode == DrawMode::Transparent) {
        auto made = dibMakeMask(image, kWhite);
        if (!made) return PigError::OutOfMemory;
        matte = std::move(*made);
    }
    PigBitmap bitmap{.image = image, .source = rect, .destination = rect};
    if (matte) bitmap.mask = *matte;

    PigWriter writer(place == PigBitmapPlace::RecordIfLarge ? file : FileIndex::None);
    writer.style.mode = mode;
    writer.setPalette(colorCreatePalette());
    if (const PigError error = writer.write(bitmap); failed(error)) return error;
    return writer.finish();
}

uint32_t pigScanButtonImage(ByteView picture, FileIndex file) { return BitmapSurvey(picture, file).sum; }

int pigButtonImageInfo(ByteView picture, FileIndex file) { return BitmapSurvey(picture, file).depth; }

PigError pigDrawButtonImage(Dc dc, ByteView picture, FileIndex file, const Rect& clip, const Rect& place,
                            PigDrawRequest request) {
    return pigDraw(picture, file, placed(std::move(request), dc, clip, place));
}

PigError pigDrawButtonMask(Dc dc, RecordId picture, const Rect& clip, const Rect& place,
                           PigDrawRequest request, const PigCaching& caching) {
    return pigDrawRecordCached(picture, placed(std::move(request), dc, clip, place), caching);
}

PigError pigDrawButtonBitmap(Dc dc, ByteView picture, FileIndex file, const Rect& source,
                             const Rect& destination) {
    // The empty origin puts the corner of the display bounds at (0,0) of the memory context, so
    // `source` counts from that corner. `dc` is not touched unless the whole picture could be
    // drawn.
    const OwnedDc memory = memDCCreate(pigGetBounds(picture).size());
    if (!dcExists(memory)) return PigError::OutOfMemory;
    const PigError error = pigDraw(picture, file, {.dc = memory, .origin = Point{}});
    if (!failed(error)) memDCStretchTo(memory, dc, source, destination);
    return error;
}

}  // namespace loom
