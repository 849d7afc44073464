#include "media/import/import_kinds.h"

#include "components/services/viewer_service.h"
#include "core/text/strings.h"
#include "media/import/importer_modules.h"
#include "media/import/picture_import.h"
#include "media/movies/movie_drivers.h"

namespace loom {
namespace {

/// What a still importer's file is, by its extension.
ImportKind moduleKind(ImportKinds accepted, const FileRef& file) {
    const ImportKind kind = impStillModuleKind(fileRefGetWholeExtension(file));
    return accepted.has(kind) ? kind : ImportKind::None;
}

}  // namespace

ImportKind impStillModuleKind(std::string_view extension) {
    if (strEqualNoCase(extension, "rtf") || strEqualNoCase(extension, "txt")) return ImportKind::Text;
    if (strEqualNoCase(extension, "wmf")) return ImportKind::Metafile;
    return ImportKind::Image;
}

ImportKind impClassifyFile(ImportKinds accepted, const FileRef& file) {
    if (accepted.has(ImportKind::Image) && (impIsPictureExtension(file) || impIsPluginMedia(file)))
        return ImportKind::Image;
    if (const ViewerReader* reader = viewerReaderForName(fileRefGetName(file));
        accepted.has(ImportKind::Sound) && reader && reader->category == MediaCategory::Sound) {
        return ImportKind::Sound;
    }
    if (accepted.hasAny(ImportKind::Image | ImportKind::Text | ImportKind::Metafile)) {
        const ImporterList modules = impLoadImporters(ImporterPurpose::Still);
        if (impFindImporter(modules, file)) return moduleKind(accepted, file);
    }
    // Movie importers are asked before the drivers, so frames win where both take an extension.
    if (accepted.has(ImportKind::Movie)) {
        const ImporterList movies = impLoadImporters(ImporterPurpose::Movie);
        if (impFindImporter(movies, file) || xmoIsDriverMovie(file)) return ImportKind::Movie;
    }
    return ImportKind::None;
}

IconType impKindIconType(ImportKind kind) {
    switch (kind) {
    case ImportKind::Image:
    case ImportKind::Text:
    case ImportKind::Metafile:
    case ImportKind::Ole: return IconType::Display;
    case ImportKind::Sound: return IconType::Sound;
    case ImportKind::Movie: return IconType::Movie;
    default: return IconType::Free;
    }
}

}  // namespace loom
