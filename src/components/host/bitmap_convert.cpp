// KovBitmapConvert: masks of where a picture is white, as drawing contexts over bitmaps of their own.
#include "components/core/kov_core.h"
#include "components/host/draw_surfaces.h"
#include "components/host/host_calls.h"
#include "components/host/host_services.h"
#include "graphics/dib/dib_bitmaps.h"
#include "graphics/dib/dib_masks.h"
#include "platform/drawing/dc.h"
#include "platform/drawing/dib_pixels.h"
#include "platform/system/shared_library.h"

namespace loom {
namespace {

enum class MaskKind : uint8_t { Plain, Matte };

KovResult maskContext(const DibView& picture, MaskKind kind, bool invert, KovGraphics** out) {
    const Result<Dib> mask =
        kind == MaskKind::Matte ? dibMakeWholeMask(picture, kWhite) : dibMakeInverseMask(picture, kWhite);
    if (!mask) return KOV_E_OUT_OF_MEMORY;
    // Where the picture is white the mask is white too, unless it is inverted.
    OwnedDc dc(dibToMonoBitmap(*mask, !invert));
    if (!dc.get()) return KOV_E_OUT_OF_MEMORY;
    return kovNewOwnedContext(std::move(dc), KOV_SURFACE_DC, {}, out);
}

// The out argument is the plug-in's: the mask's context is made only where it can be written.
KovResult ofDib(const KovBitmapInfo* header, const void* bits, KovGraphics** out, int32_t invert,
                MaskKind kind) {
    if (!out || !writeModuleOut(out, static_cast<KovGraphics*>(nullptr))) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::optional<Dib> picture = kovDibOf(header, bits);
        return picture ? maskContext(*picture, kind, invert != 0, out) : KOV_E_OUT_OF_MEMORY;
    });
}

KovResult ofContext(KovGraphics* source, KovGraphics** out, int32_t invert, MaskKind kind) {
    if (!out || !writeModuleOut(out, static_cast<KovGraphics*>(nullptr))) return KOV_E_BAD_ARGUMENT;
    // The source is the plug-in's: it is asked for its surface only through a method table that can be read.
    const auto readSource = KOV_MODULE_METHOD(source, KovGraphicsVtbl, ReadSurface);
    if (!readSource) return KOV_E_BAD_ARGUMENT;
    KovGraphicsSurface surface{};
    readSource(source, &surface);
    if (surface.kind == KOV_SURFACE_DIB)
        return ofDib(reinterpret_cast<const KovBitmapInfo*>(surface.object),
                     reinterpret_cast<const void*>(surface.bits), out, invert, kind);
    const bool hasDc = surface.kind == KOV_SURFACE_WINDOW || surface.kind == KOV_SURFACE_DC;
    if (!hasDc || !surface.context) return KOV_E_NOT_LOADED;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::optional<Dib> picture = dibFromDCBitmap(Dc(uint32_t(surface.context)));
        return picture ? maskContext(*picture, kind, invert != 0, out) : KOV_E_OUT_OF_MEMORY;
    });
}

KovResult matteOfContext(KovBitmapConvert*, KovGraphics* source, KovGraphics** out, int32_t invert) {
    return ofContext(source, out, invert, MaskKind::Matte);
}
KovResult matteOfDib(KovBitmapConvert*, const KovBitmapInfo* header, const void* bits, KovGraphics** out,
                     int32_t invert) {
    return ofDib(header, bits, out, invert, MaskKind::Matte);
}
KovResult plainOfContext(KovBitmapConvert*, KovGraphics* source, KovGraphics** out, int32_t invert) {
    return ofContext(source, out, invert, MaskKind::Plain);
}
KovResult plainOfDib(KovBitmapConvert*, const KovBitmapInfo* header, const void* bits, KovGraphics** out,
                     int32_t invert) {
    return ofDib(header, bits, out, invert, MaskKind::Plain);
}

constexpr KovBitmapConvertVtbl kBitmapConvertMethods = {KOV_HOST_UNKNOWN(KovBitmapConvert), matteOfContext,
                                                        matteOfDib, plainOfContext, plainOfDib};

}  // namespace

KovResult makeBitmapConvert(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kBitmapConvertMethods, out);
}

}  // namespace loom
