#pragma once

// Masks: DIBs of 1 bit in which 0 is transparent and 1 opaque. Above 8 bits an image's transparent colour
// is always white. The error of each operation is `OutOfMemory`, also for an unusable image.

#include "graphics/dib/dib.h"
#include "platform/base/error.h"

namespace loom {

/// The colour table that a mask is given; its bits are the same.
enum class MaskColors { OpaqueWhite, OpaqueBlack };

/// The colour key: every pixel of that colour is transparent.
Result<Dib> dibMakeInverseMask(const DibView& image, Color transparent,
                               MaskColors colors = MaskColors::OpaqueWhite);

/// The matte: only the pixels of that colour that are connected to the border are transparent. No mask
/// when there are none.
Result<std::optional<Dib>> dibMakeMask(const DibView& image, Color transparent,
                                       MaskColors colors = MaskColors::OpaqueWhite);
/// The same matte, opaque all over when no such pixel is connected to the border.
Result<Dib> dibMakeWholeMask(const DibView& image, Color transparent,
                             MaskColors colors = MaskColors::OpaqueWhite);

struct ScaledMask {
    Dib mask;
    Rect rect;
};

/// A mask's top-left part of that size, halved unless a side would be below 8 pixels, and compressed. A
/// pixel is opaque when any that it stands for is.
Result<ScaledMask> dibScaleMasked(const DibView& mask, Size size);

}  // namespace loom
