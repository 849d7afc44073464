#include "dialogs/import/import_dialog.h"

#include <algorithm>

#include "components/services/viewer_component.h"
#include "components/services/viewer_service.h"
#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/files/file_ref_disk.h"
#include "core/files/fs_paths.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "media/import/import_kinds.h"
#include "media/import/importer_modules.h"
#include "media/import/picture_import.h"
#include "media/movies/movie_drivers.h"
#include "media/movies/movie_preview.h"
#include "platform/drawing/blit.h"
#include "platform/drawing/dc.h"
#include "platform/drawing/system_colors.h"
#include "platform/system/paths.h"
#include "toolkit/dialog/dialog_handler.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/file_dialogs.h"

namespace loom {
namespace {

/// The "Movie Import Options" dialog over the settings it is given.
class MovieOptionsDialog : public DlgHandler {
public:
    explicit MovieOptionsDialog(MovieImportSettings settings) : settings(settings) {}

    MovieImportSettings settings;

private:
    static constexpr int kFullFramesItem = 3;
    static constexpr int kBlackItem = 4;

    bool onFill() override {
        dlgCheckButton(dialog(), kBlackItem, settings.blackTransparent);
        dlgCheckButton(dialog(), kFullFramesItem, settings.fullFrames);
        return true;
    }

    bool onValidate(const DlgCommand&) override {
        settings.blackTransparent = dlgIsButtonChecked(dialog(), kBlackItem);
        settings.fullFrames = dlgIsButtonChecked(dialog(), kFullFramesItem);
        return true;
    }
};

constexpr int kImportLayout = 1006;
constexpr int kSetPathItem = 203;
/// What the dialog ends with when "Set Path" is pressed.
constexpr int kSetPathResult = 200;
constexpr int kPreviewItem = 202;
constexpr int kOpenPaneItem = 205;
constexpr int kClosePaneItem = 206;
constexpr int kLinkItem = 208;
constexpr int kShowPreviewItem = 209;
constexpr int kFileListLabel = 210;
constexpr int kFileListItem = 211;
constexpr int kAddItem = 213;
constexpr int kAddAllItem = 214;
constexpr int kMovieOptionsItem = 212;
constexpr int kRemoveItem = 215;

constexpr int kAllAvailable = 8177;
constexpr int kTextFilesFilter = 8184;
constexpr size_t kFilterSize = 2000;
constexpr size_t kMovieImporterFilterSize = 400;

/// The list of files to import, and what edits it.
constexpr int kPaneItems[] = {kFileListLabel, kFileListItem, kAddItem, kAddAllItem, kRemoveItem};

/// Kept between runs of the dialog.
struct ImportDialogMemory {
    bool showPreview = false;
    MovieImportSettings movies;
};
ImportDialogMemory memory;

/// The pattern fields of a filter, "*.a;*.b|*.c|", or those of one of its entries.
std::string patternsOf(std::string_view filter, std::optional<int> entry) {
    const std::vector<std::string_view> parts = strSplit(filter, '|');
    std::string patterns;
    for (size_t i = 1; i < parts.size(); i += 2) {
        if (!entry || int(i / 2) == *entry) patterns.append(parts[i]).append("|");
    }
    return patterns;
}

/// A movie icon's one movie is read through its importer or played by its driver, never linked by the
/// dialog's choice.
bool onlyOneMovie(ImportKinds accepted, bool severalFiles) {
    return accepted == ImportKinds(ImportKind::Movie) && !severalFiles;
}

class ImportDialog {
public:
    ImportDialog(ImportKinds accepted, bool severalFiles, bool offerLink, bool offerSetPath)
        : accepted_(accepted),
          severalFiles_(severalFiles),
          offerLink_(offerLink && !offerSetPath && !onlyOneMovie(accepted, severalFiles)),
          offerSetPath_(offerSetPath),
          filter_(impDialogFilter(accepted)) {}

    std::optional<ImportChoice> run() {
        const FileDialogResult chosen = stdfilRun(
            FileDialogMode::Open, {.title = FileDialogTitle::Import,
                                   .filterText = filter_,
                                   .folder = FolderKey::Graphics,
                                   .extras = kImportLayout,
                                   .hook = [this](FileChooser& chooser, const FileChooserEvent& event) {
                                       return handle(chooser, event);
                                   }});
        if (chosen.result == kSetPathResult && setPath_) return ImportChoice{.folder = setPath_};
        if (chosen.result == kCancelItem) return std::nullopt;
        // The files listed are the ones imported, also when "-" has closed the list again.
        const bool fromList = paneOpen_ || !files_.empty();
        if (files_.empty()) {
            if (!chosen.file) return std::nullopt;
            files_.push_back(*chosen.file);
        }
        return ImportChoice{.files = files_, .link = link_, .fromList = fromList};
    }

private:
    bool handle(FileChooser& chooser, const FileChooserEvent& event) {
        switch (event.note) {
        case FileChooserNote::Opened:
            tellOfMissingMovieImporters();
            if (!offerLink_) chooser.setEnabled(kLinkItem, false);
            chooser.setChecked(kShowPreviewItem, memory.showPreview);
            chooser.setVisible(kPreviewItem, memory.showPreview);
            chooser.setVisible(kOpenPaneItem, severalFiles_);
            chooser.setVisible(kClosePaneItem, severalFiles_);
            // The list starts closed; "+" opens it.
            showPane(chooser, false);
            chooser.setVisible(kMovieOptionsItem, accepted_.has(ImportKind::Movie));
            chooser.setVisible(kSetPathItem, offerSetPath_);
            return true;
        case FileChooserNote::SelectionChanged:
            offerMovieOptions(chooser);
            preview(chooser);
            return true;
        case FileChooserNote::FolderChanged:
        case FileChooserNote::TypeChanged: clearPreview(chooser); return true;
        case FileChooserNote::Tick: playMovie(chooser); return true;
        case FileChooserNote::Closing: movie_.reset(); return true;
        case FileChooserNote::Command: command(chooser, event.item); return true;
        case FileChooserNote::Accepting: return accepting(chooser, event.byEnter);
        default: return true;
        }
    }

    /// The preview plays frame movies through the movie importers, which every installation has; without
    /// them it can play none, whatever the file. Importers that are there but could not be loaded are told
    /// as memory that ran out.
    static void tellOfMissingMovieImporters() {
        const std::optional<ImporterList> movies = impTryLoadImporters(ImporterPurpose::Movie);
        if (movies && !movies->empty()) return;
        if (!movies && impModuleFilesExist(ImporterPurpose::Movie)) {
            alertShow(Alert::ImportFailed, ImportFailedMessage::OutOfMemory, std::string_view());
        } else {
            alertShow(Alert::ImportFailed, ImportFailedMessage::NoMovieImporters);
        }
    }

    /// With the list open, Enter in the name field adds the file named to it, and OK imports the list,
    /// or the file named when the list is empty; an empty list keeps the dialog open.
    bool accepting(FileChooser& chooser, bool byEnter) {
        link_ = offerLink_ && chooser.isChecked(kLinkItem);
        if (!paneOpen_) return true;
        if (byEnter || files_.empty()) addNamed(chooser);
        return !byEnter && !files_.empty();
    }

    /// The pane can be opened only where several files may be chosen. While it is open, the list's files
    /// are what counts, and a name that names no file is no obstacle.
    void showPane(FileChooser& chooser, bool open) {
        paneOpen_ = open && severalFiles_;
        for (const int item : kPaneItems) chooser.setVisible(item, paneOpen_);
        chooser.setEnabled(kOpenPaneItem, severalFiles_ && !paneOpen_);
        chooser.setEnabled(kClosePaneItem, paneOpen_);
        chooser.setMustExist(!paneOpen_);
    }

    /// A folder named is no file to import, as "Add All" passes folders over.
    void addNamed(FileChooser& chooser) {
        if (const std::optional<FileRef> file = stdfilSelectionRef(chooser);
            file && stdfilValidateSelection(chooser) && fsFileType(*file) != FileType::Folder)
            files_.push_back(*file);
        showList(chooser);
    }

    void command(FileChooser& chooser, int item) {
        switch (item) {
        case kOpenPaneItem: return showPane(chooser, true);
        case kClosePaneItem: return showPane(chooser, false);
        case kShowPreviewItem:
            memory.showPreview = chooser.isChecked(kShowPreviewItem);
            chooser.setVisible(kPreviewItem, memory.showPreview);
            return preview(chooser);
        case kSetPathItem: return setPath(chooser);
        case kMovieOptionsItem: {
            MovieOptionsDialog options(memory.movies);
            if (dlgRunModal(DialogId::MovieImportOptions, options) == kOkItem)
                memory.movies = options.settings;
            return;
        }
        default: break;
        }
        // The list is edited only while it shows.
        if (!paneOpen_) return;
        switch (item) {
        case kAddItem: return addNamed(chooser);
        case kAddAllItem: addAll(chooser); return showList(chooser);
        case kRemoveItem: {
            const std::vector<int> selected = chooser.selectedEntries(kFileListItem);
            for (auto entry = selected.rbegin(); entry != selected.rend(); ++entry)
                files_.erase(files_.begin() + *entry);
            return showList(chooser);
        }
        case kFileListItem:
            chooser.setEnabled(kRemoveItem, !chooser.selectedEntries(kFileListItem).empty());
            return;
        default: return;
        }
    }

    /// A folder named is the one chosen, a file named gives its folder, and otherwise the folder showing.
    void setPath(FileChooser& chooser) {
        const std::optional<FileRef> named = stdfilSelectionRef(chooser);
        const std::string path = named ? fileRefGetPath(*named) : pathFromHost(chooser.folder());
        const bool isFolder = !named || fsFileType(*named) == FileType::Folder;
        setPath_ = fileRefFromFolder(isFolder ? path : fileRefGetFolder(*named));
        chooser.end(kSetPathResult);
    }

    /// The options are those of frames that a movie importer stores, so only such a file has them.
    void offerMovieOptions(FileChooser& chooser) {
        const std::optional<FileRef> file = stdfilSelectionRef(chooser);
        const bool frames =
            file && fsExists(*file) &&
            movFileKind(impLoadImporters(ImporterPurpose::Movie), *file) == MovieFileKind::Frames;
        chooser.setEnabled(kMovieOptionsItem, frames);
    }

    /// Every file of the folder that the selected type takes, in the order of their names. A shortcut
    /// stands for its target, and one that leads nowhere for nothing.
    void addAll(FileChooser& chooser) {
        const std::string patterns = patternsOf(filter_, chooser.fileType());
        const Result<std::vector<FsMatch>> found = fsFind(fileRefFromHost(chooser.folder() + "/"), "*");
        if (!found) return;
        std::vector<FileRef> files;
        for (const FsMatch& match : *found) {
            FileRef file = match.ref;
            if (match.isFolder || (fileRefIsShortcut(file) && failed(fileRefResolveShortcut(file)))) continue;
            if (fsFileType(file) != FileType::Folder && impExtensionMatches(file, patterns))
                files.push_back(file);
        }
        std::ranges::sort(files, [](const FileRef& a, const FileRef& b) {
            return strCompareNoCase(fileRefGetName(a), fileRefGetName(b)) < 0;
        });
        files_.insert(files_.end(), files.begin(), files.end());
        if (!files.empty()) chooser.setName(fileRefGetName(files.back()));
    }

    void showList(FileChooser& chooser) {
        std::vector<std::string> names;
        for (const FileRef& file : files_) names.push_back(fileRefGetName(file));
        chooser.setEntries(kFileListItem, names);
        chooser.setEnabled(kRemoveItem, false);
    }

    void clearPreview(FileChooser& chooser) {
        movie_.reset();
        const Bitmap frame(chooser.itemSize(kPreviewItem));
        frame.fill(kWhite);
        chooser.setPicture(kPreviewItem, frame);
    }

    /// A movie that cannot play on is closed, and the frame is left empty.
    void playMovie(FileChooser& chooser) {
        if (!movie_) return;
        if (!movie_->advance()) return clearPreview(chooser);
        chooser.setPicture(kPreviewItem, movPreviewPicture(*movie_, chooser.itemSize(kPreviewItem)));
    }

    /// Pictures show scaled into the frame and movies play there; sounds and texts show nothing.
    void preview(FileChooser& chooser) {
        movie_.reset();
        const Bitmap frame(chooser.itemSize(kPreviewItem));
        if (frame.size().empty()) return;
        frame.fill(kWhite);
        const std::optional<FileRef> file = stdfilSelectionRef(chooser);
        const ImportKind kind =
            memory.showPreview && file ? impClassifyFile(accepted_, *file) : ImportKind::None;
        if (kind == ImportKind::Movie) {
            movie_ = movOpenPreview(*file);
            if (!movie_) return chooser.setPicture(kPreviewItem, frame);
            chooser.setTickInterval(kMoviePreviewTick);
            return playMovie(chooser);
        }
        if (kind == ImportKind::Image && impIsPictureExtension(*file)) {
            if (const Result<Bitmap> image = impReadPictureBitmap(*file)) {
                const OwnedDc dc(frame);
                stretchBlit(dc, impFitRect(image->size(), frame.bounds()), *image, image->bounds());
            }
        }
        if (kind == ImportKind::Image && impIsPluginMedia(*file)) {
            const OwnedDc dc(frame);
            static_cast<void>(impDrawPluginPreview(*file, dc, frame.bounds()));
        }
        chooser.setPicture(kPreviewItem, frame);
    }

    ImportKinds accepted_;
    bool severalFiles_;
    bool offerLink_;
    bool offerSetPath_;
    std::string filter_;
    std::optional<FileRef> setPath_;
    std::vector<FileRef> files_;
    bool paneOpen_ = false;
    bool link_ = false;
    std::unique_ptr<MoviePreview> movie_;
};

/// An entry for each reader of the category that the viewer service lists: "Wave Sound|*.wav|", "Probe
/// Dot|*.pdot|". The program's own pictures have an entry of their own. A reader whose name or patterns hold
/// a bar has none, since the bar would end its field and shift every field after it.
std::string viewerFilter(std::string_view category) {
    std::string filter;
    for (const ViewerListing& reader : viewerPluginReaders()) {
        if (reader.category != category || reader.displayName.empty() || reader.patterns.empty()) continue;
        if (reader.displayName.find('|') != std::string::npos ||
            reader.patterns.find('|') != std::string::npos)
            continue;
        filter.append(reader.displayName).append("|").append(reader.patterns).append("|");
    }
    return filter;
}

/// An entry for each of the program's own sound readers that the running viewer does not list, as a viewer
/// plug-in may not: their sounds come in all the same. None while no viewer runs.
std::string ownSoundFilter() {
    if (!viewerService()) return {};
    const std::vector<ViewerListing> listed = viewerPluginReaders();
    std::string filter;
    for (const ViewerReader& reader : viewerReaders()) {
        if (reader.category != MediaCategory::Sound ||
            std::ranges::any_of(listed, [&](const ViewerListing& each) {
                return strEqualNoCase(each.format, reader.format);
            }))
            continue;
        std::string patterns;
        for (const std::string_view extension : strSplit(reader.extensions, ';'))
            patterns.append(patterns.empty() ? "*." : ";*.").append(extension);
        filter.append(reader.displayName).append("|").append(patterns).append("|");
    }
    return filter;
}

/// The types of the still importer modules that bring in an accepted kind; texts have an entry of their own.
std::string stillModuleFilter(ImportKinds accepted, size_t size) {
    ImporterList modules = impLoadImporters(ImporterPurpose::Still);
    for (ImporterModule& module : modules) {
        std::erase_if(module.types, [accepted](const ImporterType& type) {
            const ImportKind kind = impStillModuleKind(type.extension);
            return kind == ImportKind::Text || !accepted.has(kind);
        });
    }
    return impBuildFilter(modules, size, false);
}

}  // namespace

std::string impDialogFilter(ImportKinds accepted) {
    std::string collected;
    if (accepted.has(ImportKind::Image)) collected += impPictureFilter() + viewerFilter("Image");
    if (accepted.has(ImportKind::Sound)) collected += viewerFilter("Sound") + ownSoundFilter();
    if (accepted.hasAny(ImportKind::Image | ImportKind::Metafile))
        collected += stillModuleFilter(accepted, kFilterSize - std::min(kFilterSize, collected.size()));
    if (accepted.has(ImportKind::Movie)) {
        const ImporterList movies = impLoadImporters(ImporterPurpose::Movie);
        collected += impBuildFilter(movies, kMovieImporterFilterSize, false);
        collected += xmoBuildFilter(kFilterSize - std::min(kFilterSize, collected.size()));
    }
    if (accepted.has(ImportKind::Text)) collected += strLoadText(kTextFilesFilter);
    const FilterPattern all = impFilterToPattern(collected, strLoadText(kAllAvailable), kFilterSize);
    if (!all.complete) return all.text;
    std::string filter = all.text + collected;
    return filter.size() <= kFilterSize ? filter : collected;
}

void impDialogStartUp() { memory = {}; }

MovieImportSettings impMovieSettings() { return memory.movies; }

std::optional<ImportChoice> impRunDialog(ImportKinds accepted, bool severalFiles, bool offerLink,
                                         bool offerSetPath) {
    return ImportDialog(accepted, severalFiles, offerLink, offerSetPath).run();
}

}  // namespace loom
