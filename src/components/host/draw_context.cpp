// KovDrawContext: a surface for plug-ins to draw on, with its bounds, depth and copy pixels.
#include <cstdint>
#include <cstring>

#include "components/core/kov_core.h"
#include "components/host/draw_surfaces.h"
#include "components/host/host_calls.h"
#include "components/host/host_services.h"
#include "components/host/host_table.h"
#include "components/host/image_copy.h"
#include "core/memory.h"
#include "graphics/colors/program_palette.h"
#include "graphics/dib/dib_bitmaps.h"
#include "graphics/dib/dib_masks.h"
#include "platform/drawing/blit.h"
#include "platform/drawing/dc.h"
#include "platform/drawing/dib_pixels.h"
#include "platform/drawing/image_library.h"
#include "platform/system/shared_library.h"

namespace loom {
namespace {

struct DrawContextFields {
    KovGraphicsSurface surface{};
    OwnedDc ownedDc;  ///< Released with the context.
    bool owned = false;
    bool locked = false;
    bool restoreSet = false;
    KovGdiObject restore = 0;

    DrawContextFields() = default;
    DrawContextFields(const DrawContextFields&) = delete;
    DrawContextFields& operator=(const DrawContextFields&) = delete;
    ~DrawContextFields() { releaseSurface(); }

    /// An owned surface goes with the context, or when another takes its place: the image layer's context
    /// of an image is disposed, and a drawing context of the host released.
    void releaseSurface() {
        if (owned && surface.kind == KOV_SURFACE_IMAGE) {
            ImlGc gc(uint32_t(surface.context));
            imlGcDispose(gc);
        }
        ownedDc = {};
        owned = false;
    }
};

constexpr KovResult kLockedSurface = -1;

bool isSurfaceKind(int32_t kind) {
    return kind == KOV_SURFACE_WINDOW || kind == KOV_SURFACE_DIB || kind == KOV_SURFACE_DC ||
           kind == KOV_SURFACE_IMAGE;
}

DrawContextFields& fieldsOf(const void* self) { return hostFields<DrawContextFields>(self); }

KovResult setSurface(DrawContextFields& fields, const KovGraphicsSurface* given, bool owned, bool locked) {
    // The surface may be the plug-in's, read without trusting its address.
    KovGraphicsSurface surface{};
    if (!given || !readModuleBytes(given, &surface, sizeof surface) || !isSurfaceKind(surface.kind))
        return KOV_E_BAD_ARGUMENT;
    const bool same = std::memcmp(&surface, &fields.surface, sizeof surface) == 0;
    if (!same) fields.releaseSurface();
    fields.surface = surface;
    fields.owned = owned;
    fields.locked = locked;
    return KOV_OK;
}

/// The header of a DIB that a plug-in keeps in its own memory, read without trusting its address; none for
/// another kind of surface or a header that cannot be read.
std::optional<KovBitmapInfo> dibOf(const KovGraphicsSurface& surface) {
    KovBitmapInfo header{};
    if (surface.kind != KOV_SURFACE_DIB ||
        !readModuleBytes(reinterpret_cast<const void*>(surface.object), &header, kDibHeaderSize))
        return std::nullopt;
    return header;
}

// The pixels of a DIB that a plug-in keeps in its own memory.
Bitmap dibBitmap(const KovGraphicsSurface& surface) {
    Dib kept;
    const std::optional<ImlSurface> dib =
        surface.kind == KOV_SURFACE_DIB ? imlSurfaceOf(surface, kept) : std::nullopt;
    return dib && dib->kind == ImlSurfaceKind::Dib
               ? bitmapFromDibPixels(dib->dib, Rect::at({}, dib->dib.size))
               : Bitmap();
}

// Bounds are top, left, bottom, right like every rectangle of these interfaces.
KovResult bounds(KovGraphics* self, KovRect* out) {
    // Out records are the plug-in's, written without trusting their addresses.
    if (!out || !writeModuleOut(out, KovRect{})) return KOV_E_BAD_ARGUMENT;
    const KovGraphicsSurface& surface = fieldsOf(self).surface;
    if (surface.kind == KOV_SURFACE_IMAGE) return imlImageSize(ImlGc(uint32_t(surface.context)), out);
    if (const std::optional<KovBitmapInfo> header = dibOf(surface)) {
        // A top-down DIB's height is negative, and the most negative has no height to give.
        if (header->height == INT32_MIN) return KOV_E_BAD_ARGUMENT;
        *out = {0, 0, header->height < 0 ? -header->height : header->height, header->width};
        return KOV_OK;
    }
    const Dc dc = kovSurfaceDc(surface);
    if (!dcExists(dc)) return KOV_E_WRONG_STATE;
    const Size size = dcBitmap(dc).size();
    *out = {0, 0, size.height, size.width};
    return KOV_OK;
}

KovResult depth(KovGraphics* self, int32_t* bits) {
    if (!bits || !writeModuleOut(bits, int32_t(0))) return KOV_E_BAD_ARGUMENT;
    const KovGraphicsSurface& surface = fieldsOf(self).surface;
    if (surface.kind == KOV_SURFACE_DIB) {
        const std::optional<KovBitmapInfo> header = dibOf(surface);
        if (!header) return KOV_E_BAD_ARGUMENT;
        *bits = header->bitCount * header->planes;
        return KOV_OK;
    }
    if (surface.kind == KOV_SURFACE_WINDOW || surface.kind == KOV_SURFACE_DC) {
        // The screen has 32 bits; a bitmap has 32, or 1 as a mask has.
        const Dc dc = kovSurfaceDc(surface);
        if (!dcExists(dc)) return KOV_E_BAD_ARGUMENT;
        *bits = dcBitmap(dc).isMono() ? 1 : 32;
        return KOV_OK;
    }
    if (surface.kind == KOV_SURFACE_IMAGE) return imlImageDepth(ImlGc(uint32_t(surface.context)), bits);
    return KOV_E_BAD_DEPTH;
}

KovResult readSurface(KovGraphics* self, KovGraphicsSurface* out) {
    return out && writeModuleOut(out, fieldsOf(self).surface) ? KOV_OK : KOV_E_BAD_ARGUMENT;
}

KovResult setSurfaceUnlocked(KovGraphics* self, const KovGraphicsSurface* surface) {
    DrawContextFields& fields = fieldsOf(self);
    if (fields.locked) return kLockedSurface;
    return setSurface(fields, surface, false, false);
}

std::optional<RasterOp> rasterOpOf(int32_t ink) {
    switch (ink) {
    case KOV_INK_COPY: return RasterOp::SourceCopy;
    case KOV_INK_TRANSPARENT:
    case KOV_INK_MATTE:
    case KOV_INK_TRANSPARENT_ALT: return RasterOp::SourceAnd;
    case KOV_INK_ERASE: return RasterOp::SourceErase;
    case KOV_INK_MERGE_PAINT: return RasterOp::MergePaint;
    case KOV_INK_INVERSE: return RasterOp::NotSourceCopy;
    case KOV_INK_NOT_ERASE: return RasterOp::NotSourceErase;
    default: return std::nullopt;
    }
}

/// The same, but white only where the white of the source reaches its border: the white inside an outline
/// is drawn.
Bitmap matteMask(const Bitmap& source) {
    const std::optional<Dib> image = dibFromBitmap(source);
    if (!image) return {};
    const Result<Dib> matte = dibMakeWholeMask(*image, kWhite, MaskColors::OpaqueBlack);
    return matte ? dibToBitmap(*matte) : Bitmap();
}

/// One half of a colour record: red, green and blue, or red as an index of the current palette, which
/// counts only while there is one.
std::optional<Color> colorOfHalf(uint8_t red, uint8_t green, uint8_t blue, uint8_t flag) {
    if (flag == 1) return Color::rgb(red, green, blue);
    const Palette palette = colorPalette();
    return palette ? std::optional(palette.colorAt(red)) : std::nullopt;
}

/// The colours that the 0 and 1 bits of a monochrome source take.
void useColors(Dc dc, const KovInkParams& colors) {
    if (const auto fore = colorOfHalf(colors.foreRed, colors.foreGreen, colors.foreBlue, colors.foreFlag))
        setTextColor(dc, *fore);
    if (const auto back = colorOfHalf(colors.backRed, colors.backGreen, colors.backBlue, colors.backFlag))
        setBackgroundColor(dc, *back);
}

/// An image of the image layer is copied by the layer, with the colours and the blend.
KovResult copyFromImage(const KovGraphicsSurface& target, const KovRect& to, const KovGraphicsSurface& source,
                        const KovRect& from, int32_t ink, const KovInkParams* given,
                        const std::optional<Region>& clip) {
    InkParams params;
    if (given) {
        params.fore = {given->foreRed, given->foreGreen, given->foreBlue, given->foreFlag};
        params.back = {given->backRed, given->backGreen, given->backBlue, given->backFlag};
        params.blendLevel = given->blendLevel;
        params.blend = given->blend != 0;
    }
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        return imlCopyImage(source, target, kovRectToRect(from), kovRectToRect(to), ink,
                            given ? &params : nullptr, clip);
    });
}

/// The region that a block of rectangles describes; none for a block that holds none.
std::optional<Region> regionOf(KovRegion block) {
    constexpr size_t kRectSize = 4 * sizeof(int32_t);
    ByteReader in(memData(MemHandle(block)));
    std::vector<Rect> rects;
    while (in.remaining() >= kRectSize) {
        KovRect rect{};
        rect.top = in.i32();
        rect.left = in.i32();
        rect.bottom = in.i32();
        rect.right = in.i32();
        rects.push_back(kovRectToRect(rect));
    }
    if (rects.empty()) return std::nullopt;
    return Region(rects);
}

/// A record that a plug-in hands over, read without trusting its address; none when it cannot be read.
template <typename Record>
std::optional<Record> readGiven(const Record* given) {
    Record record{};
    if (!given || !readModuleBytes(given, &record, sizeof record)) return std::nullopt;
    return record;
}

KovResult copyPixels(KovGraphics* self, const KovRect* givenTo, KovGraphics* source, const KovRect* givenFrom,
                     int32_t ink, const KovInkParams* givenParams, KovRegion clipBlock) {
    // The rectangles, the colours and the source are the plug-in's: they are read, and the source asked for
    // its surface, only where they can be read.
    const std::optional<KovRect> to = readGiven(givenTo);
    const std::optional<KovRect> from = readGiven(givenFrom);
    if (!to || !from || !kovRectFits(*to) || !kovRectFits(*from)) return KOV_E_BAD_ARGUMENT;
    const std::optional<KovInkParams> colors = readGiven(givenParams);
    if (givenParams && !colors) return KOV_E_BAD_ARGUMENT;
    const KovInkParams* params = colors ? &*colors : nullptr;
    if (params && (params->foreFlag > 1 || params->backFlag > 1)) return KOV_E_BAD_ARGUMENT;
    const auto readSource = KOV_MODULE_METHOD(source, KovGraphicsVtbl, ReadSurface);
    if (!readSource) return KOV_E_BAD_ARGUMENT;
    const std::optional<Region> clip = clipBlock ? regionOf(clipBlock) : std::nullopt;
    if (clipBlock && !clip) return KOV_E_BAD_ARGUMENT;
    KovGraphicsSurface read{};
    readSource(source, &read);
    if (read.kind == KOV_SURFACE_IMAGE)
        return copyFromImage(fieldsOf(self).surface, *to, read, *from, ink, params, clip);
    const std::optional<RasterOp> op = rasterOpOf(ink);
    if (!op) return KOV_E_NOT_IN_AUTHORING;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const Dc target = kovSurfaceDc(fieldsOf(self).surface);
        if (!dcExists(target)) return KOV_E_NOT_LOADED;
        Bitmap pixels = dibBitmap(read);
        Rect area = kovRectToRect(*from);
        if (!pixels) {
            const Dc dc = kovSurfaceDc(read);
            if (!dcExists(dc)) return KOV_E_NOT_LOADED;
            pixels = dcBitmap(dc);
            // The rectangle is in the context's own coordinates, whose origin may have been moved, as the
            // presentation window's is below a menu bar of the piece.
            area = dcAttributes(dc).mapping.toDevice(area);
        }
        if (!pixels) return KOV_E_NOT_LOADED;
        const DcSaver saved(target);
        if (clip) intersectClipRegion(target, *clip);
        if (params) useColors(target, *params);
        // Shrunk, a mask keeps its black; a picture in colour keeps one of the pixels that fall together.
        if (*op == RasterOp::SourceAnd) {
            const Bitmap mask = ink == KOV_INK_MATTE ? matteMask(pixels) : imlWhiteMask(pixels);
            if (!mask) return KOV_E_OUT_OF_MEMORY;
            setStretchMode(target, StretchMode::KeepBlack);
            stretchBlit(target, kovRectToRect(*to), mask, area, RasterOp::MergePaint);
        }
        const std::optional<KovBitmapInfo> header = dibOf(read);
        const bool mono = header ? header->bitCount == 1 : pixels.isMono();
        setStretchMode(target, mono ? StretchMode::KeepBlack : StretchMode::Sample);
        stretchBlit(target, kovRectToRect(*to), pixels, area, *op);
        return KOV_OK;
    });
}

constexpr KovGraphicsVtbl kGraphicsMethods = {
    KOV_HOST_UNKNOWN(KovGraphics), bounds, depth, readSurface, setSurfaceUnlocked, copyPixels};

KovResult setupSurface(KovGraphicsSetup* self, const KovGraphicsSurface* surface, int32_t owned,
                       int32_t locked) {
    return setSurface(fieldsOf(self), surface, owned != 0, locked != 0);
}

KovResult setupRestore(KovGraphicsSetup* self, KovGdiObject object) {
    fieldsOf(self).restore = object;
    fieldsOf(self).restoreSet = true;
    return KOV_OK;
}

constexpr KovGraphicsSetupVtbl kSetupMethods = {KOV_HOST_UNKNOWN(KovGraphicsSetup), setupSurface,
                                                setupRestore};

constexpr HostInterface kDrawContextInterfaces[] = {
    {&IID_KovGraphics, makeHostInterface<kGraphicsMethods>},
    {&IID_KovGraphicsSetup, makeHostInterface<kSetupMethods>},
};

}  // namespace

const HostClass& drawContextClass() {
    static const HostClass hostClass =
        hostClassOf<DrawContextFields>(&CLSID_KovDrawContext, kDrawContextInterfaces);
    return hostClass;
}

KovResult kovNewWindowContext(OwnedDc dc, Window window, KovGraphics** out) {
    return kovNewOwnedContext(std::move(dc), KOV_SURFACE_WINDOW, window, out);
}

KovResult kovNewOwnedContext(OwnedDc dc, int32_t kind, Window window, KovGraphics** out) {
    if (!out) return KOV_E_BAD_ARGUMENT;
    *out = nullptr;
    KovResult made = KOV_OK;
    KovPtr<KovGraphics> context = kovMake<KovGraphics>(CLSID_KovDrawContext, IID_KovGraphics, &made);
    if (!context) return made;
    DrawContextFields& fields = fieldsOf(context.get());
    fields.surface = {kind, intptr_t(dc.get().bits()), intptr_t(window.bits()), 0, 0};
    fields.owned = fields.locked = true;
    fields.ownedDc = std::move(dc);
    *out = context.release();
    return KOV_OK;
}

KovResult kovNewSurfaceContext(const KovGraphicsSurface* given, KovGraphics** out) {
    // The surface and the out argument are the plug-in's, read and written without trusting their addresses.
    KovGraphicsSurface surface{};
    if (!out || !writeModuleOut(out, static_cast<KovGraphics*>(nullptr))) return KOV_E_BAD_ARGUMENT;
    if (!given || !readModuleBytes(given, &surface, sizeof surface) || !isSurfaceKind(surface.kind))
        return KOV_E_BAD_ARGUMENT;
    KovResult made = KOV_OK;
    KovPtr<KovGraphics> context = kovMake<KovGraphics>(CLSID_KovDrawContext, IID_KovGraphics, &made);
    if (!context) return made;
    if (const KovResult set = context->SetSurface(context.get(), &surface); set != KOV_OK) return set;
    *out = context.release();
    return KOV_OK;
}

}  // namespace loom
