// KovMetafiles: plug-ins play the metafile pictures that they were given, and free them.
#include "components/core/kov_core.h"
#include "components/host/draw_surfaces.h"
#include "components/host/host_calls.h"
#include "components/host/host_services.h"
#include "graphics/picture/metafile_block.h"
#include "platform/system/shared_library.h"

namespace loom {
namespace {

KovResult play(KovMetafiles*, KovGraphics* context, KovMemHandle picture, const KovRect* rect) {
    // The context and the rectangle are the plug-in's: the context is asked for its surface only through a
    // method table that can be read, and the rectangle is read without trusting its address.
    const auto readSurface = KOV_MODULE_METHOD(context, KovGraphicsVtbl, ReadSurface);
    KovRect area{};
    if (!readSurface || !rect || !readModuleBytes(rect, &area, sizeof area)) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::optional<MetafilePicture> metafile = metafileOfBlock(MemHandle(picture));
        if (!metafile) return KOV_E_BAD_ARGUMENT;
        KovGraphicsSurface surface{};
        readSurface(context, &surface);
        const Dc dc = kovSurfaceDc(surface);
        if (!dcExists(dc)) return KOV_E_NOT_LOADED;
        return metafilePlay(dc, metafile->metafile, kovRectToRect(area)) ? KOV_OK : KOV_E_BAD_ARGUMENT;
    });
}

KovResult freePicture(KovMetafiles*, KovMemHandle picture) {
    return kovShield(KOV_E_OUT_OF_MEMORY,
                     [&] { return metafileFree(MemHandle(picture)) ? KOV_OK : KOV_E_BAD_ARGUMENT; });
}

constexpr KovMetafilesVtbl kMetafilesMethods = {KOV_HOST_UNKNOWN(KovMetafiles), play, freePicture};

}  // namespace

KovResult makeMetafiles(KovInstance* instance, void** out) noexcept {
    return kovMakeInterface(instance, &kMetafilesMethods, out);
}

}  // namespace loom
