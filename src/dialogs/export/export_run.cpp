#include "dialogs/export/export_media.h"

#include "components/media/media_ref.h"
#include "components/media/media_sprites.h"
#include "components/services/media_formats.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/text/format.h"
#include "core/text/string_table.h"
#include "dialogs/export/display_linking.h"
#include "engine/sound/sound_import.h"
#include "engine/sound/sound_source.h"
#include "graphics/dib/dib.h"
#include "graphics/dib/run_length.h"
#include "graphics/movies/frame_playback.h"
#include "graphics/picture/pig_reader.h"
#include "media/export/export_files.h"
#include "media/sound/stored_sound.h"
#include "platform/system/kept_listings.h"
#include "platform/text/code_page.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/records.h"
#include "toolkit/controls/progress.h"

namespace loom {
namespace {

/// A display's bitmap header and colour table are copied into a block of this size.
constexpr size_t kWorkBlockSize = 1064;
constexpr int kMaxBitmapsPerDisplay = 2000;
/// Its number is one of the calculation language's texts, so it keeps its own.
constexpr std::string_view kProgressTitle = "Exporting Media:";
constexpr int kIconWord = 8786;   // "Icon"
constexpr int kFrameWord = 8787;  // "frame"
constexpr size_t kMaxTitleInAlert = 100;

/// Writes each bitmap of a picture, and the media of each media object kept in the course, to a file of its
/// own.
class DisplayExporter : public PigReader {
public:
    DisplayExporter(IconId icon, const FileRef& folder, MediaWriteProgress progress)
        : PigReader(icon.file()),
          icon_(icon),
          folder_(folder),
          title_(titleGet(icon)),
          progress_(std::move(progress)) {}

    /// For each bitmap and media object, in order, the file it went to.
    const ExportedDisplay& files() const { return files_; }

private:
    PigError onBitmap(const PigBitmapHead& head) override {
        if (++bitmaps_ > kMaxBitmapsPerDisplay) return fail(Error::TooManyObjects);
        PigResult<LoadedPigBitmap> bitmap = load(head);
        if (!bitmap)
            return fail(bitmap.error() == PigError::OutOfMemory ? Error::OutOfMemory : Error::UnusableBitmap);
        DibView image = bitmap->image;
        // Every bitmap, not only the first, must have a header and colour table that fit the block; and
        // pixels, since no reader takes a file of a bitmap without width or rows, which a damaged header can
        // say and still be drawn, as nothing.
        if (image.header.size + dibPaletteSize(image.header) > kWorkBlockSize || image.header.width <= 0 ||
            image.header.height == 0)
            return fail(Error::UnusableBitmap);
        if (image.header.bitCount == 1) image.colors = {style().fillBackground, style().fillColor};
        if (!bitmap->hasColors() && image.colors.empty()) return fail(Error::UnusableBitmap);
        // No reader takes a BMP file whose stream is damaged or coded as only masks are: such a bitmap goes
        // out uncompressed, as the display shows it.
        std::optional<Dib> plain;
        if (image.header.isRunLengthCoded() && !dibIsWholeBmpStream(image)) {
            plain = dibDecompress(image);
            if (!plain) return fail(Error::UnusableBitmap);
            image = *plain;
        }
        // A size or colour count that the header leaves at 0 goes out as what it stands for.
        if (image.header.imageSize == 0)
            image.header.imageSize =
                uint32_t(image.header.isRunLengthCoded() ? image.bits.size() : dibRowsSize(image.header));
        if (image.header.colorsUsed == 0) image.header.colorsUsed = uint32_t(dibColorCount(image.header));
        const Result<FileRef> file = expFileForFormat(folder_, title_, kFormatBmp, false, counter_);
        if (!file) return fail(file.error());
        if (const Error error = expWriteBmp(image, *file); failed(error)) return fail(error);
        const bool partial = head.source != image.header.bounds();
        files_.bitmaps.push_back(ExportedBitmap{*file, partial ? std::optional(head.source) : std::nullopt});
        return PigError::None;
    }

    /// Media that are a linked file already stay where they are.
    PigError onEmbedded(const PigEmbedded& embedded) override {
        if (embedded.kind != PigOpcode::Sprite) return PigError::None;
        const Result<MediaElement> element = mediaElemOfSprite(embedded.data, icon_, {});
        if (!element) return fail(element.error());
        if (!element->ref() || element->isLinked()) {
            files_.media.push_back(std::nullopt);
            return PigError::None;
        }
        const Result<std::string> format = element->ref()->formatName();
        if (!format) return fail(format.error());
        const Result<FileRef> file = expFileForFormat(folder_, title_, *format, false, counter_);
        if (!file) return fail(file.error());
        if (const Error error = element->ref()->writeToFile(*file, false, progress_); failed(error))
            return fail(error);
        files_.media.push_back(*file);
        return PigError::None;
    }

    PigError fail(Error error) {
        error_ = error;
        return PigError::Damaged;
    }

public:
    Error error_ = Error::None;

private:
    IconId icon_;
    FileRef folder_;
    std::string title_;
    MediaWriteProgress progress_;
    /// Only bitmap objects count towards the limit; media objects have none.
    int bitmaps_ = 0;
    /// The display's files are named after its icon, one number after the other.
    int32_t counter_ = 0;
    ExportedDisplay files_;
};

struct ExportRun {
    const ExportSettings& settings;
    FileRef folder;
    int count = 0;
    bool cancelled = false;
};

/// While a long media file is written the progress line tells how far it got. False once the author
/// cancels.
MediaWriteProgress writingProgress(ExportRun& run, IconId icon) {
    return [&run, icon](int32_t percent) {
        if (percent < 100)
            thermSetText(
                fmtPrintf("%s '%s' (%ld%%)", strLoadText(kIconWord), titleGet(icon), int64_t(percent)));
        run.cancelled = run.cancelled || thermPump();
        return !run.cancelled;
    };
}

bool hasDisplay(IconType type) { return type == IconType::Display || type == IconType::Interaction; }

/// The frames of a movie kept in the course; none for one that a driver plays, or one that cannot be read.
std::optional<FrameMoviePlayer> framesOf(IconId icon) {
    return iconType(icon) == IconType::Movie ? FrameMoviePlayer::open(icon) : std::nullopt;
}

/// A Movie icon that keeps frames in the course, whether they can be read or not; a driver's movie is a file
/// already.
bool keepsFrames(IconId icon) {
    return iconType(icon) == IconType::Movie && iconPropHas(icon, PropertyTag::InternalMovie);
}

/// A sound imported into the icon, or one kept as files of an earlier version keep it; a linked sound is
/// a file already, and a Sound icon that nothing was put into has nothing to give.
bool holdsSound(IconId icon) {
    if (iconHasMediaLink(icon)) return false;
    return iconPropHas(icon, PropertyTag::SoundInfo) || iconHasStoredSound(icon);
}

/// What the counting pass finds in the icon.
int workOf(IconId icon) {
    if (iconLinkIndex(icon)) return 0;
    const IconType type = iconType(icon);
    if (hasDisplay(type)) return 1;
    if (type == IconType::Sound) return holdsSound(icon) ? 1 : 0;
    if (const std::optional<FrameMoviePlayer> movie = framesOf(icon)) return movie->frameCount();
    // Frames that cannot be read are still work: the run stops at them and says so.
    return keepsFrames(icon) ? 1 : 0;
}

Error exportDisplay(ExportRun& run, IconId icon) {
    const RecordId content = iconContentRecord(icon);
    if (!content) return Error::None;
    const Result<Bytes> picture = rmCopyRecord(content);
    if (!picture) return picture.error() == Error::MissingRecord ? Error::MissingRecord : Error::DamagedFile;
    DisplayExporter exporter(icon, run.folder, writingProgress(run, icon));
    const PigError error = exporter.read(*picture);
    if (failed(exporter.error_)) return exporter.error_;
    if (error != PigError::None) return Error::DamagedFile;
    if (!run.settings.link || !exporter.files().wroteAny()) return Error::None;
    return expLinkDisplay(icon, *picture, exporter.files());
}

/// An imported sound's file as it was, with the extension of its format; a sound of an earlier version as a
/// WAVE file. A sound whose format the media services cannot name has no file to go to.
Result<FileRef> writeSoundFile(ExportRun& run, IconId icon) {
    int32_t counter = 0;
    if (const std::optional<MediaElement> element = exSoundElement(icon)) {
        const MediaRef& ref = *element->ref();
        const Result<FileRef> file =
            expFileForFormat(run.folder, titleGet(icon), ref.formatName().valueOr({}), false, counter);
        if (!file) return file;
        if (const Error error = ref.writeToFile(*file, false, writingProgress(run, icon)); failed(error))
            return error;
        return file;
    }
    const Result<StoredSound> sound = iconStoredSound(icon);
    if (!sound) return sound.error();
    // The samples are the ones that the viewer services make of the sound as the course keeps it.
    Result<Bytes> exported = soundExportedWave(*sound);
    if (!exported) return exported.error();
    const Result<FileRef> file = expFileForFormat(run.folder, titleGet(icon), kFormatSound, false, counter);
    if (!file) return file;
    // A piece at a time, as imported media are, so that a long sound shows how far it got and can be
    // cancelled.
    const std::unique_ptr<MediaRef> wave = mediaRefSoundData(std::move(*exported), {});
    if (const Error error = wave->writeToFile(*file, false, writingProgress(run, icon)); failed(error))
        return error;
    return file;
}

/// A linked sound is a file already. With linking, the icon plays the file written from then on.
Error exportSound(ExportRun& run, IconId icon) {
    if (iconHasMediaLink(icon)) return Error::None;
    const Result<FileRef> file = writeSoundFile(run, icon);
    if (!file) return file.error();
    if (!run.settings.link) return Error::None;
    if (const Error error = exSoundImport(icon, *file, /*link=*/true); failed(error)) return error;
    iconChanged(icon);
    return Error::None;
}

void showProgress(const IconId icon, std::optional<int32_t> frame = std::nullopt) {
    const std::string& word = strLoadText(kIconWord);
    thermSetText(
        frame ? fmtPrintf("%s '%s' %s %ld", word, titleGet(icon), strLoadText(kFrameWord), int64_t(*frame))
              : fmtPrintf("%s '%s'", word, titleGet(icon)));
    thermAdvance();
}

/// Each frame becomes a numbered BMP file in a sub-folder named after the icon.
Error exportFrames(ExportRun& run, IconId icon) {
    std::optional<FrameMoviePlayer> movie = framesOf(icon);
    if (!movie) return keepsFrames(icon) ? Error::DamagedFile : Error::None;
    const Result<FileRef> folder = expMakeFolder(run.folder, titleGet(icon));
    if (!folder) return folder.error();
    const FolderListingHold frameFiles(fileRefGetFolder(*folder));
    int32_t counter = 0;
    for (int32_t frame = 0; frame < movie->frameCount(); ++frame) {
        if (!movie->decode(frame)) return Error::DamagedFile;
        const Result<FileRef> file = expFileForFormat(*folder, titleGet(icon), kFormatBmp, true, counter);
        if (!file) return file.error();
        if (const Error error = expWriteBmp(movie->frameDib(), *file); failed(error)) return error;
        showProgress(icon, frame + 1);
        if (thermPump()) {
            run.cancelled = true;
            break;
        }
    }
    return Error::None;
}

/// False when the run is to end.
bool exportIcon(ExportRun& run, IconId icon) {
    if (workOf(icon) == 0) return true;
    const IconType type = iconType(icon);
    Error error = Error::None;
    if (type == IconType::Movie) {
        error = exportFrames(run, icon);
    } else {
        error = hasDisplay(type) ? exportDisplay(run, icon) : exportSound(run, icon);
        showProgress(icon);
    }
    // A cancel while a file was written ends the run without a word.
    if (error == Error::SaveCancelled) return false;
    if (failed(error)) {
        alertShow(Alert::ExportMediaFailed, titleGet(icon).substr(0, kMaxTitleInAlert), fileErrorText(error));
        return false;
    }
    if (thermPump()) run.cancelled = true;
    return !run.cancelled;
}

}  // namespace

void expRun(const ExportSettings& settings, const std::vector<IconId>& icons) {
    ExportRun run{settings, fileRefFromFolder(fileRefGetPath(expFolderRef(settings.folder)))};
    for (const IconId icon : icons) run.count += workOf(icon);
    if (run.count == 0) {
        alertShow(Alert::NothingToExport);
        return;
    }
    const ProgressScope progress(kProgressTitle, 0, run.count, true);
    const FolderListingHold exportedFiles(fileRefGetFolder(run.folder));
    for (const IconId icon : icons) {
        if (!exportIcon(run, icon)) break;
    }
    thermFill();
}

}  // namespace loom
