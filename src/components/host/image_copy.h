#pragma once

// The host's copying of images through the image layer, for drawing contexts whose surface is a graphics
// context of the layer: the host's inks and ink parameters become the layer's, and a bitmap in a drawing
// context is composited through an image of the layer.

#include <optional>
#include <vector>

#include <courseloom/plugin.h>
#include "graphics/dib/dib.h"
#include "platform/drawing/image_library.h"

namespace loom {

/// Starts the image layer at start-up; always true, so that start-up goes on also without it.
bool imlLoad();
/// Hands the layer the component context once the component system has started, when the layer started.
void imlSetContext(intptr_t context);
/// Ends the layer at shut-down, and everything it still holds.
void imlUnload();

/// The colours, blend level (0 to 255) and blend switch that go with a host ink. Without them: black on
/// white, no blend.
struct InkParams {
    ImlColor fore = kImlBlack;
    ImlColor back = kImlWhite;
    int32_t blendLevel = 0;
    bool blend = false;
};

/// The layer's ink for a host ink; every ink it has no counterpart for copies.
ImlInk imlMapInk(int32_t hostInk);

/// What the layer reads or draws for a host surface; `kept` holds a plug-in's DIB, read as its header says,
/// while it is used. None for a kind the layer does not know or a DIB that cannot be read.
std::optional<ImlSurface> imlSurfaceOf(const KovGraphicsSurface& surface, Dib& kept);

/// Copies `from` of the source to `to` of the destination by a host ink. `KOV_E_OUT_OF_MEMORY` when no
/// context or image could be made, `KOV_E_WRONG_STATE` when the copy failed.
KovResult imlCopyImage(const KovGraphicsSurface& source, const KovGraphicsSurface& destination,
                       const Rect& from, const Rect& to, int32_t ink, const InkParams* params,
                       const std::optional<Region>& clip);
/// One copy with the ink mapped and the blend applied. Nothing happens (`KOV_OK`) without a source, a
/// destination or a rectangle.
KovResult imlBlit(const ImlSurface* source, const ImlSurface* destination, const Rect* from, const Rect* to,
                  int32_t ink, const InkParams* params, const std::optional<Region>& clip);

/// Of a graphics context's image: (0, 0, width, height), or `KOV_E_WRONG_STATE` with an empty rectangle.
KovResult imlImageSize(ImlGc gc, KovRect* out);
/// Its bit depth, or `KOV_E_WRONG_STATE`.
KovResult imlImageDepth(ImlGc gc, int32_t* depth);

}  // namespace loom
