#include "components/host/image_copy.h"

#include <array>
#include <span>
#include <utility>

#include "components/core/kov_core.h"
#include "components/host/draw_surfaces.h"
#include "components/host/host_services.h"
#include "graphics/dib/dib_bitmaps.h"
#include "graphics/dib/run_length.h"
#include "platform/drawing/dc.h"
#include "platform/system/shared_library.h"

namespace loom {
namespace {

constexpr KovResult kCopyFailed = KOV_E_WRONG_STATE;
constexpr int32_t kFullLevel = 256;
constexpr int32_t kBlendSteps = 255;
constexpr int32_t kMostIndexedBits = 8;

/// Host inks and what the layer does for them.
constexpr std::array<std::pair<int32_t, ImlInk>, 17> kInks = {{
    {1, ImlInk::SeeThrough},
    {2, ImlInk::Erase},
    {3, ImlInk::MergePaint},
    {4, ImlInk::Inverse},
    {5, ImlInk::Paint},
    {6, ImlInk::NotErase},
    {7, ImlInk::And},
    {32, ImlInk::Blend},
    {33, ImlInk(18)},
    {34, ImlInk(14)},
    {35, ImlInk(20)},
    {36, ImlInk::Transparent},
    {37, ImlInk(24)},
    {38, ImlInk(16)},
    {39, ImlInk(22)},
    {40, ImlInk::Tint},
    {41, ImlInk::TintTransparent},
}};

bool isTint(ImlInk ink) { return ink == ImlInk::Tint || ink == ImlInk::TintTransparent; }

/// A plug-in's DIB, kept while the copy reads it; coded rows are decoded first.
std::optional<ImlSurface> dibSurface(intptr_t header, intptr_t bits, Dib& kept) {
    std::optional<Dib> dib =
        kovDibOf(reinterpret_cast<const KovBitmapInfo*>(header), reinterpret_cast<const void*>(bits));
    if (dib && dib->header.isRunLengthCoded()) dib = dibDecompress(*dib);
    if (!dib) return std::nullopt;
    kept = std::move(*dib);
    return ImlSurface{.kind = ImlSurfaceKind::Dib, .dib = dibPixelsOf(kept, kept.bits)};
}

/// What a surface that brings the layer's own description of itself stands for.
std::optional<ImlSurface> describedSurface(const KovImageDescription& described, Dib& kept) {
    switch (described.kind) {
    case KOV_IMAGE_DC: return imlSurfaceOfDc(Dc(uint32_t(described.context)), ImlSurfaceKind::Dc);
    case KOV_IMAGE_DIB: return dibSurface(described.header, described.bits, kept);
    case KOV_IMAGE_DC_BITMAP:
        return imlSurfaceOfDc(Dc(uint32_t(described.context)), ImlSurfaceKind::DcBitmap);
    case KOV_IMAGE_GC: return imlSurfaceOfGc(ImlGc(uint32_t(described.gc)));
    default: return std::nullopt;
    }
}

/// The layer's image that a composite goes through.
struct Composite {
    ImlGc gc;
    ImlImage image;

    ~Composite() {
        imlGcSetImage(gc, {});
        imlImageDispose(image);
        imlGcDispose(gc);
    }
};

/// Gives an image of up to 8 bits the colours of the DIB, 16 bits a component, and what drawing on it
/// takes the nearest of them from. Without a table the image takes any colour.
void setColorTable(ImlGc gc, const Dib& dib) {
    ImlCTable table = imlCTableNew(int32_t(dib.colors.size()));
    if (!table) return;
    const std::span<uint8_t> block = imlMemHandleLock(table);
    for (size_t index = 0; index < dib.colors.size(); ++index) {
        const Color color = dib.colors[index];
        ByteWriter entry(
            block.subspan(kImlCTableHeadSize + index * kImlCTableEntrySize, kImlCTableEntrySize));
        for (const uint8_t component : {color.red(), color.green(), color.blue()})
            entry.u16(uint16_t(component * kImlComponentScale));
    }
    imlGcSetCTable(gc, table);
    if (ImlITable inverse = imlITableNew(table, 0)) {
        imlGcSetITable(gc, inverse);
        imlITableDispose(inverse);
    }
    imlMemHandleUnlock(table);
    imlCTableDispose(table);
}

/// A bitmap in a drawing context drawn on with an ink: its pixels go into an image of the layer of its own
/// depth and colours, the source is copied onto them, and the result back.
KovResult compositeInto(const ImlSurface& source, const KovGraphicsSurface& destination, const Rect& from,
                        const Rect& to, int32_t ink, const InkParams* params,
                        const std::optional<Region>& clip) {
    const Dc dc(uint32_t(destination.context));
    const std::optional<Dib> pixels = dcExists(dc) ? dibFromDCBitmap(dc) : std::nullopt;
    if (!pixels) return KOV_E_OUT_OF_MEMORY;
    const ImlSurface page{.kind = ImlSurfaceKind::Dib, .dc = dc, .dib = dibPixelsOf(*pixels, pixels->bits)};
    Composite composite;
    composite.gc = imlGcNew();
    if (!composite.gc) return KOV_E_OUT_OF_MEMORY;

    // The layer's image is described as a drawing context of the host describes it.
    const KovGraphicsSurface asImage{KOV_SURFACE_IMAGE, intptr_t(composite.gc.bits()), 0, 0, 0};
    KovGraphics* context = nullptr;
    if (const KovResult made = kovNewSurfaceContext(&asImage, &context); made != KOV_OK) return made;
    KovGraphicsSurface described{};
    context->vtbl->ReadSurface(context, &described);
    kovRelease(context);
    described.flags = 0;
    described.described = nullptr;

    const Rect area = to.normalized();
    const int32_t depth = pixels->header.bitCount;
    composite.image = imlImageNew(depth, 0, area.height(), area.width(), kImlImageKind);
    if (!composite.image) return KOV_E_OUT_OF_MEMORY;
    imlGcSetImage(composite.gc, composite.image);
    if (depth <= kMostIndexedBits) setColorTable(composite.gc, *pixels);
    Dib unused;
    const std::optional<ImlSurface> temporary = imlSurfaceOf(described, unused);
    if (!temporary) return KOV_E_OUT_OF_MEMORY;

    const ImlSurface back = imlSurfaceOfDc(dc, ImlSurfaceKind::DcBitmap);
    const Rect whole = Rect::at({}, area.size());
    // The bitmap's pixels lie where the context's coordinates, whose origin may have been moved, put them.
    const Rect onPage = dcAttributes(dc).mapping.toDevice(area).normalized();
    KovResult result = imlBlit(&page, &*temporary, &onPage, &whole, 0, nullptr, std::nullopt);
    // The clip is the destination's, in its bitmap's pixels as a context's clip is, and the image is the
    // destination rectangle: only what of the clip lies within that counts, and moved there it stays within
    // the image, however far a plug-in's clip reaches.
    std::optional<Region> clipInImage = clip;
    if (clipInImage) {
        clipInImage->intersect(Region(onPage));
        clipInImage->offset(-onPage.topLeft());
    }
    if (result == KOV_OK) result = imlBlit(&source, &*temporary, &from, &whole, ink, params, clipInImage);
    if (result == KOV_OK) result = imlBlit(&*temporary, &back, &whole, &area, 0, nullptr, std::nullopt);
    return result;
}

}  // namespace

bool imlLoad() {
    static_cast<void>(imlStartUp());
    return true;
}

void imlSetContext(intptr_t context) {
    if (imlStarted()) imlSetKovContext(context);
}

void imlUnload() {
    if (imlStarted()) imlShutDown();
}

ImlInk imlMapInk(int32_t hostInk) {
    for (const auto& [host, library] : kInks) {
        if (host == hostInk) return library;
    }
    return ImlInk::Copy;
}

std::optional<ImlSurface> imlSurfaceOf(const KovGraphicsSurface& surface, Dib& kept) {
    if ((surface.flags & KOV_SURFACE_DESCRIBED) && surface.described) {
        // The description lies in the plug-in's memory: it is read without trusting its address.
        KovImageDescription described{};
        if (!readModuleBytes(surface.described, &described, sizeof described)) return std::nullopt;
        return describedSurface(described, kept);
    }
    switch (surface.kind) {
    case KOV_SURFACE_WINDOW: return imlSurfaceOfDc(Dc(uint32_t(surface.context)), ImlSurfaceKind::Dc);
    case KOV_SURFACE_DC: return imlSurfaceOfDc(Dc(uint32_t(surface.context)), ImlSurfaceKind::DcBitmap);
    case KOV_SURFACE_IMAGE: return imlSurfaceOfGc(ImlGc(uint32_t(surface.context)));
    case KOV_SURFACE_DIB: return dibSurface(surface.object, surface.bits, kept);
    default: return std::nullopt;
    }
}

KovResult imlBlit(const ImlSurface* source, const ImlSurface* destination, const Rect* from, const Rect* to,
                  int32_t ink, const InkParams* params, const std::optional<Region>& clip) {
    if (!source || !destination || !from || !to) return KOV_OK;
    const InkParams given = params ? *params : InkParams{};
    ImlInkRecord record{.ink = imlMapInk(ink), .level = kFullLevel};
    if (given.blend) {
        record.level =
            (kBlendSteps - std::clamp(given.blendLevel, 0, kBlendSteps)) * kFullLevel / kBlendSteps;
        if (record.level < kFullLevel && record.ink == ImlInk::Transparent)
            record.ink = ImlInk::BlendTransparent;
        if (record.level < kFullLevel && record.ink == ImlInk::Copy) record.ink = ImlInk::Blend;
    }
    const bool tint = isTint(record.ink);
    record.colors = {given.back, tint ? given.back : ImlColor{0, 0, 0, 0},
                     tint ? given.fore : ImlColor{0, 0, 0, 0}};
    const ImlColorRecord colors =
        tint ? ImlColorRecord{kImlBlack, kImlWhite} : ImlColorRecord{given.fore, given.back};
    return imlWinCopyBits(*source, *destination, nullptr, *from, *to, nullptr, record, colors, clip)
               ? KOV_OK
               : kCopyFailed;
}

KovResult imlCopyImage(const KovGraphicsSurface& source, const KovGraphicsSurface& destination,
                       const Rect& from, const Rect& to, int32_t ink, const InkParams* params,
                       const std::optional<Region>& clip) {
    Dib sourceDib;
    Dib destinationDib;
    const std::optional<ImlSurface> read = imlSurfaceOf(source, sourceDib);
    if (!read) return kCopyFailed;
    if (destination.kind != KOV_SURFACE_DC || (ink == 0 && !params)) {
        const std::optional<ImlSurface> drawn = imlSurfaceOf(destination, destinationDib);
        if (!drawn) return kCopyFailed;
        const int32_t used = destination.kind == KOV_SURFACE_IMAGE ? ink : 0;
        return imlBlit(&*read, &*drawn, &from, &to, used, params, clip);
    }
    return compositeInto(*read, destination, from, to, ink, params, clip);
}

KovResult imlImageSize(ImlGc gc, KovRect* out) {
    if (!out) return KOV_E_BAD_ARGUMENT;
    *out = {};
    const std::optional<ImlImageInfo> info = imlGcGetImageInfo(gc);
    if (!info) return kCopyFailed;
    *out = {0, 0, (*info)[1], (*info)[0]};
    return KOV_OK;
}

KovResult imlImageDepth(ImlGc gc, int32_t* depth) {
    if (!depth) return KOV_E_BAD_ARGUMENT;
    *depth = 0;
    const std::optional<ImlImageInfo> info = imlGcGetImageInfo(gc);
    if (!info) return kCopyFailed;
    *depth = (*info)[5];
    return KOV_OK;
}

}  // namespace loom
