#include "dialogs/import/movie_import.h"

#include <cmath>

#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/files/fs_paths.h"
#include "core/text/format.h"
#include "core/text/string_table.h"
#include "engine/executors/movie_icon.h"
#include "engine/tracking/stored_expression.h"
#include "graphics/movies/frame_import.h"
#include "media/import/importer_modules.h"
#include "media/import/unreadable_files.h"
#include "media/movies/movie_drivers.h"
#include "media/movies/movie_icons.h"
#include "platform/system/paths.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"
#include "storage/libraries/link_resolve.h"
#include "storage/references/reference_update.h"
#include "toolkit/controls/progress.h"

namespace loom {
namespace {

constexpr std::string_view kFrameText = "Processing frame %d";
constexpr size_t kTitleNameSize = 40;
constexpr std::string_view kFirstFrame = "1";
constexpr Point kDefaultPosition{20, 20};

/// An importer module's movie functions.
class ModuleFrames : public MovieFrameSource {
public:
    explicit ModuleFrames(const ImporterModule& module) : entries_(module.entries) {}
    bool open(ImportMovieRecord& record) override { return entries_.openMovie(&record) != 0; }
    bool next(ImportMovieRecord& record) override { return entries_.nextMovieFrame(&record) != 0; }
    void close(ImportMovieRecord& record) override { entries_.closeMovie(&record); }

private:
    ImporterEntries entries_;
};

bool reportedError(int32_t result) {
    switch (result) {
    case IMPORTER_READ_FAILED:
    case IMPORTER_WRONG_CONTENTS:
    case IMPORTER_OUT_OF_MEMORY:
    case int32_t(ImportFailedMessage::NoImporter):
    case IMPORTER_DISK_FULL:
    case IMPORTER_OPEN_FAILED: return true;
    default: return false;
    }
}

/// Reads the frames through the source's module, under the progress dialog.
int32_t importFrames(const ImportSource& source, FileIndex target, const MovieImportSettings& settings,
                     FrameImport& imported) {
    const FileRef& file = source.file;
    const std::string name = fileRefGetName(file);
    const std::optional<std::string> hostPath = pathToHost(fileRefGetAbsolutePath(file));
    if (!hostPath) return IMPORTER_OPEN_FAILED;
    const ProgressScope progress(fmtPrintf(strLoadText(kImportingFileTitle), name.substr(0, kTitleNameSize)),
                                 0, 1);
    FrameImportOptions options{.mode = MovieMode::Opaque,
                               .blackTransparent = settings.blackTransparent,
                               .fullFrames = settings.fullFrames};
    options.progress = movShowFrameProgress;
    ModuleFrames frames(*source.module);
    const int32_t result = fmovieImport(frames, *hostPath, target, options, imported);
    if (reportedError(result)) {
        alertShow(Alert::ImportFailed, impFailureMessage(result, source), name);
    } else if (result != IMPORTER_OK && result != IMPORTER_CANCELLED &&
               !impTellModuleFailure(source, result)) {
        // A failure of the module's own is told too: an import never ends without a word.
        alertShow(Alert::ImportFailed, ImportFailedMessage::ReadError, name);
    }
    return result;
}

/// False, after telling the user, when the icon cannot name the file.
bool storeMovieFile(IconId icon, const FileRef& file) {
    if (!failed(exStoreMovieFile(icon, file))) return true;
    alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
    return false;
}

Error restoreProperty(IconId icon, PropertyTag tag, const Bytes& former) {
    return former.empty() ? iconPropDelete(icon, tag) : iconPropSet(icon, tag, former);
}

MovieImported framesIntoIcon(IconId icon, const ImportSource& source, const MovieImportArgs& args) {
    FrameImport imported;
    const int32_t result = importFrames(source, icon.file(), args.settings, imported);
    if (result == IMPORTER_CANCELLED) return {MovieImportResult::Cancelled};
    if (result != IMPORTER_OK) return {MovieImportResult::Failed};

    // The importer's rate is kept in whole frames a second; a movie slower than one a second keeps 1, where 0
    // would play it at the default rate. The former movie goes only once the new one is stored.
    imported.property.framesPerSecond = int16_t(std::max(1.0, std::trunc(imported.framesPerSecond)));
    imported.property.records = int16_t(chunkListCount(imported.list));
    const Bytes formerHeader = iconPropGet(icon, PropertyTag::InternalMovie);
    if (failed(iconPropSet(icon, PropertyTag::InternalMovie, imported.property.encode()))) {
        chunkListDeleteAll(imported.list);
        return {MovieImportResult::NoMemory};
    }
    const Error stored =
        args.deleteOld ? iconRecordListAttach(icon, imported.list) : iconRecordListStore(icon, imported.list);
    if (failed(stored)) {
        chunkListDeleteAll(imported.list);
        static_cast<void>(restoreProperty(icon, PropertyTag::InternalMovie, formerHeader));
        return {MovieImportResult::NoMemory};
    }
    static_cast<void>(iconPropDelete(icon, PropertyTag::ExternalMovie));
    static_cast<void>(iconPropDelete(icon, PropertyTag::SoundInfo));
    static_cast<void>(iconPropDelete(icon, PropertyTag::MediaLinked));

    static_cast<void>(exStoreExpression(icon, PropertyTag::MovieStartFrame, kFirstFrame));
    iconSetInfo(icon, sel::kMovieMode, imported.mode);
    iconSetInfo(icon, sel::kMovieBlackIsTransparent, args.settings.blackTransparent);
    iconSetInfo(icon, sel::kMovieDirectToScreen, imported.mode == MovieMode::Opaque);
    iconSetInfo(icon, sel::kMoviePlayEveryFrame, false);
    iconSetInfo(icon, sel::kMovieAudio, false);
    iconSetInfo(icon, sel::kMoviePalette, false);
    iconSetInfo(icon, sel::kMovieInteractivity, 0);
    static_cast<void>(storeMovieFile(icon, args.file));
    return {MovieImportResult::Done, imported.framesPerSecond};
}

/// The icon names the file it named before, or none when it named none.
void restoreMovieFile(IconId icon, const Bytes& former) {
    if (!former.empty()) {
        static_cast<void>(exStoreCompiledExpression(icon, PropertyTag::MediaFile, former));
        return;
    }
    const ReferenceUpdate references(icon);
    static_cast<void>(iconPropDelete(icon, PropertyTag::MediaFile));
    static_cast<void>(iconPropDelete(icon, dependencyTagOf(PropertyTag::MediaFile)));
}

/// Settings that a first driver movie gets, played by the driver of the kind.
void setDriverDefaults(IconId icon, size_t driverKind) {
    static_cast<void>(exStoreExpression(icon, PropertyTag::MovieStartFrame, kFirstFrame));
    iconSetInfo(icon, sel::kMovieMode, MovieMode::Opaque);
    iconSetInfo(icon, sel::kMovieDirectToScreen, true);
    iconSetInfo(icon, sel::kMoviePlayEveryFrame, false);
    iconSetInfo(icon, sel::kMovieAudio, true);
    iconSetInfo(icon, sel::kMoviePalette, true);
    const bool interactive = xmoKindIsImportable(driverKind);
    iconSetInfo(icon, sel::kMovieInteractivity, interactive ? 1 : 0);
    const MoviePlay play = iconGetInfo(icon, sel::kMoviePlay);
    // An icon that waits until its movie is done keeps a play that ends, or its flow would wait for ever.
    const bool waits = iconGetInfo(icon, sel::kMovieConcurrency) == Concurrency::WaitUntilDone;
    if (!waits && (interactive || play == MoviePlay::OnlyWhileInMotion || play == MoviePlay::TimesPerCycle))
        iconSetInfo(icon, sel::kMoviePlay, MoviePlay::Repeatedly);
}

MovieImported driverMovieIntoIcon(IconId icon, bool hadMovie, const ImportSource& source,
                                  const MovieImportArgs& args) {
    // A file that the driver cannot read has been told by the probe.
    std::optional<MovieProbe> probe = xmoProbeMovie(source);
    if (!probe) return {MovieImportResult::Failed};
    const std::optional<DriverMovieHeader> former =
        DriverMovieHeader::decode(iconPropView(icon, PropertyTag::ExternalMovie));
    if (args.keepSize && former) {
        probe->header.width = former->width;
        probe->header.height = former->height;
    }
    // The icon takes the new movie only with its file: one whose name it cannot hold is told, and leaves the
    // icon with the movie it had, which would otherwise play under the new one's header.
    const Bytes formerFile = iconPropGet(icon, PropertyTag::MediaFile);
    if (!storeMovieFile(icon, args.file)) return {MovieImportResult::Failed};
    if (failed(iconPropSet(icon, PropertyTag::ExternalMovie, probe->header.encode()))) {
        restoreMovieFile(icon, formerFile);
        return {MovieImportResult::NoMemory};
    }
    static_cast<void>(iconPropDelete(icon, PropertyTag::InternalMovie));
    static_cast<void>(iconPropDelete(icon, PropertyTag::SoundInfo));
    if (args.deleteOld) static_cast<void>(iconRecordsDelete(icon));
    if (!hadMovie) setDriverDefaults(icon, *source.driverKind);
    static_cast<void>(iconPropSetLong(icon, PropertyTag::MediaLinked, 1));
    return {MovieImportResult::Done, probe->framesPerSecond};
}

/// What a movie importer module reads, to the movie import.
MovieFileKind moduleMovieKind(const ImporterModule& module) {
    switch (module.movieKind()) {
    case 0: return MovieFileKind::Still;
    case 1: return MovieFileKind::Stream;
    default: return MovieFileKind::Frames;
    }
}

/// A file that no reader takes is no movie, unless no movie importer loads: none installed, or those that are
/// cannot be loaded.
MovieImportResult noReaderResult() {
    if (!impLoadImporters(ImporterPurpose::Movie).empty()) return MovieImportResult::NotAMovie;
    return impModuleFilesExist(ImporterPurpose::Movie) ? MovieImportResult::NoMemory
                                                       : MovieImportResult::NoImporters;
}

}  // namespace

MovieFileKind movFileKind(const ImporterList& importers, const FileRef& file) {
    if (fileRefGetWholeExtension(file).empty()) return MovieFileKind::None;
    if (const ImporterModule* module = impFindImporter(importers, file)) return moduleMovieKind(*module);
    return xmoIsDriverMovie(file) ? MovieFileKind::Driver : MovieFileKind::None;
}

MovieImported movImportIntoIcon(IconId target, const ImportSource& source, const MovieImportArgs& args) {
    const IconId icon = libResolveIcon(target);
    const bool hadMovie = movIconKind(icon) != MovieKind::None;
    switch (source.reader) {
    case ImportReader::MovieDriver: return driverMovieIntoIcon(icon, hadMovie, source, args);
    case ImportReader::MovieModule:
        if (moduleMovieKind(*source.module) != MovieFileKind::Frames || !source.module->importsMovies())
            return {MovieImportResult::NotAMovie};
        return framesIntoIcon(icon, source, args);
    default: return {noReaderResult()};
    }
}

MovieImported movImportIntoIcon(IconId icon, const MovieImportArgs& args) {
    return movImportIntoIcon(icon, impIdentifyFile(ImportKind::Movie, args.file), args);
}

bool movShowFrameProgress(int frame, int count) {
    thermSetRange(0, count);
    thermSetPos(frame);
    thermSetText(fmtPrintf(kFrameText, frame));
    return !thermPump();
}

Error movNewDriverMovie(IconId icon) {
    if (!iconPropHas(icon, PropertyTag::ExternalMovie)) {
        if (const Error error = iconPropSet(icon, PropertyTag::ExternalMovie, DriverMovieHeader{}.encode());
            failed(error))
            return error;
    }
    movSetPlaceDefaults(icon);
    return Error::None;
}

void movSetPlaceDefaults(IconId icon) {
    if (!iconPropHas(icon, PropertyTag::DisplayPosition))
        static_cast<void>(iconPropSetPoint(icon, PropertyTag::DisplayPosition, kDefaultPosition));
    if (!iconPropHas(icon, PropertyTag::DisplaySize))
        static_cast<void>(iconPropSetPoint(icon, PropertyTag::DisplaySize, Point{}));
}

}  // namespace loom
