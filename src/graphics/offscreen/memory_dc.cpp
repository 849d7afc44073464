/*
 * Makes bitmap-backed contexts, stretches them onto other contexts, and sets the mapping from
 * logical to device coordinates.
 */
#include "graphics/offscreen/memory_dc.h"

#include "graphics/colors/program_palette.h"
#include "graphics/dib/dib_bitmaps.h"
#include "platform/drawing/blit.h"

namespace loom {

OwnedDc memDCCreate(Size size) {
    const Bitmap bitmap(size);
    if (!bitmap) return {};
    bitmap.fill(kWhite);
    OwnedDc dc(bitmap);
    colorSelectPalette(dc);
    return dc;
}

void memDCStretchTo(Dc memory, Dc dc, const Rect& source, const Rect& destination) {
    // Puts the target's own stretch mode back on return.
    const DcSaver saved(dc);
    setStretchMode(dc, StretchMode::Sample);
    stretchBlit(dc, destination, memory, source);
}

std::optional<Dib> memDCToDib(Dc memory) { return dibFromBitmap(dcBitmap(memory)); }

void dcResetMapping(Dc dc) { setMapping(dc, {}); }

void dcMapRect(Dc dc, const Rect& viewport, const Rect& window) {
    // With a window of (0,0) to (100,100) and a viewport of (50,50) to (250,250), logical 10 lands
    // on 50 + 10 * 2 = 70.
    setMapping(dc, {window.topLeft(), viewport.topLeft(), window.size(), viewport.size()});
}

}  // namespace loom
