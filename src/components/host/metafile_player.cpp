// KovMetafiles: plug-ins play the metafile pictures that they were given, and free them.
#include "components/core/kov_core.h"
#include "components/host/draw_surfaces.h"
#include "components/host/host_calls.h"
#include "components/host/host_services.h"
#include "graphics/picture/metafile_block.h"

namespace loom {
namespace {

KovResult play(KovMetafiles*, KovGraphics* context, KovMemHandle picture, const KovRect* rect) {
    if (!context || !rect) return KOV_E_BAD_ARGUMENT;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::optional<MetafilePicture> metafile = metafileOfBlock(MemHandle(picture));
        if (!metafile) return KOV_E_BAD_ARGUMENT;
        KovGraphicsSurface surface{};
        context->vtbl->ReadSurface(context, &surface);
        const Dc dc = kovSurfaceDc(surface);
        if (!dcExists(dc)) return KOV_E_NOT_LOADED;
        return metafilePlay(dc, metafile->metafile, kovRectToRect(*rect)) ? KOV_OK : KOV_E_BAD_ARGUMENT;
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
