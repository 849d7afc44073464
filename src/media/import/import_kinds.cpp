#include "media/import/import_kinds.h"

#include <algorithm>

#include "components/services/viewer_component.h"
#include "components/services/viewer_service.h"
#include "core/text/strings.h"
#include "media/import/importer_modules.h"
#include "media/import/picture_import.h"
#include "media/movies/movie_drivers.h"

namespace loom {
namespace {

/// The reader that a module found for the file is, for its kind.
ImportSource moduleSource(ImportSource source, ImportKind kind, ImportReader reader,
                          const ImporterModule& module, std::string_view extension) {
    source.kind = kind;
    source.reader = reader;
    source.module = module;
    if (const ImporterType* type = impTypeOf(module, extension)) source.readerName = type->description;
    return source;
}

ImportSource readerSource(ImportSource source, ImportKind kind, ImportReader reader, std::string_view name) {
    source.kind = kind;
    source.reader = reader;
    source.readerName = std::string(name);
    return source;
}

/// What the viewer services open the file as, by their reader of the format that they open it under: a
/// picture of the program's own, a plug-in's image or a sound. None when no reader of theirs takes the
/// file's extension (its extension says what it is), when they do not open it, or when its kind is not
/// accepted.
std::optional<ImportSource> openedSource(ImportKinds accepted, const ImportSource& unknown) {
    const Result<std::vector<ViewerListing>> readers = viewerListReaders();
    const std::string name = fileRefGetName(unknown.file);
    if (!readers || fileRefIsUrl(unknown.file) ||
        std::ranges::none_of(*readers,
                             [&](const ViewerListing& each) { return viewerReadsFile(each, name); }))
        return std::nullopt;
    const Result<KovPtr<KovDataObject>> data = viewerOpenFile(unknown.file);
    if (!data) return std::nullopt;
    const std::string format = viewerDataFormat(data->get());
    if (format.empty()) return std::nullopt;
    const auto reader = std::ranges::find_if(
        *readers, [&](const ViewerListing& each) { return strEqualNoCase(each.format, format); });
    if (reader == readers->end()) return std::nullopt;
    if (reader->category == "Image" && accepted.has(ImportKind::Image)) {
        if (viewerPluginReaderOf(format))
            return readerSource(unknown, ImportKind::Image, ImportReader::Sprite, reader->format);
        return readerSource(unknown, ImportKind::Image, ImportReader::Picture, {});
    }
    if (reader->category == "Sound" && accepted.has(ImportKind::Sound))
        return readerSource(unknown, ImportKind::Sound, ImportReader::Sound, reader->format);
    return std::nullopt;
}

}  // namespace

ImportKind impStillModuleKind(std::string_view extension) {
    if (strEqualNoCase(extension, "rtf") || strEqualNoCase(extension, "txt")) return ImportKind::Text;
    if (strEqualNoCase(extension, "wmf")) return ImportKind::Metafile;
    return ImportKind::Image;
}

ImportSource impIdentifyFile(ImportKinds accepted, const FileRef& file) {
    const ImportSource unknown{.file = file, .extension = fileRefGetWholeExtension(file)};
    const std::string& extension = unknown.extension;
    // The viewer services are asked to open the file first; names of no file, and files that they do not
    // open, are told by their extension.
    if (accepted.hasAny(ImportKind::Image | ImportKind::Sound)) {
        if (std::optional<ImportSource> opened = openedSource(accepted, unknown)) return std::move(*opened);
    }
    const std::string name = fileRefGetName(file);
    const std::optional<ViewerListing> reader = viewerPluginReaderFor(name);
    if (accepted.has(ImportKind::Image)) {
        // A plug-in's image reader for the extension takes the file before the program's own decoder does.
        if (reader && reader->category == "Image")
            return readerSource(unknown, ImportKind::Image, ImportReader::Sprite, reader->format);
        if (impIsPictureExtension(extension))
            return readerSource(unknown, ImportKind::Image, ImportReader::Picture, {});
    }
    if (accepted.has(ImportKind::Sound)) {
        if (reader && reader->category == "Sound")
            return readerSource(unknown, ImportKind::Sound, ImportReader::Sound, reader->format);
        // A sound of the program's own formats is its own to read while a viewer runs, whichever one.
        const ViewerReader* own = viewerService() ? viewerReaderForName(name) : nullptr;
        if (own && own->category == MediaCategory::Sound)
            return readerSource(unknown, ImportKind::Sound, ImportReader::Sound, own->format);
    }
    if (accepted.hasAny(ImportKind::Image | ImportKind::Text | ImportKind::Metafile)) {
        const ImporterList modules = impLoadImporters(ImporterPurpose::Still);
        if (const ImporterModule* module = impFindImporter(modules, extension)) {
            const ImportKind kind = impStillModuleKind(extension);
            return accepted.has(kind)
                       ? moduleSource(unknown, kind, ImportReader::StillModule, *module, extension)
                       : unknown;
        }
    }
    // Movie importers are asked before the drivers, so frames win where both take an extension.
    if (accepted.has(ImportKind::Movie)) {
        const ImporterList movies = impLoadImporters(ImporterPurpose::Movie);
        if (const ImporterModule* module = impFindImporter(movies, extension))
            return moduleSource(unknown, ImportKind::Movie, ImportReader::MovieModule, *module, extension);
        if (const std::optional<size_t> kind = xmoKindOf(extension)) {
            ImportSource driven =
                readerSource(unknown, ImportKind::Movie, ImportReader::MovieDriver, xmoKinds()[*kind].name);
            driven.driverKind = kind;
            return driven;
        }
    }
    return unknown;
}

ImportKind impClassifyFile(ImportKinds accepted, const FileRef& file) {
    return impIdentifyFile(accepted, file).kind;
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

ImportKinds impIconKinds(IconType type) {
    switch (type) {
    case IconType::Display:
    case IconType::Interaction: return kImportStillKinds;
    case IconType::Movie: return ImportKind::Movie;
    case IconType::Sound: return ImportKind::Sound;
    default: return {};
    }
}

}  // namespace loom
