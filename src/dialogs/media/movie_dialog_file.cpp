// The Movie dialog's import and file field: a movie brought in anew, and a file named by path or expression.
#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/text/format.h"
#include "dialogs/import/import_dialog.h"
#include "dialogs/import/movie_import.h"
#include "dialogs/media/movie_dialog.h"
#include "dialogs/media/typed_file_field.h"
#include "dialogs/properties/list_choices.h"
#include "engine/objects/movie_object.h"
#include "engine/objects/object_erasing.h"
#include "engine/objects/runtime_object.h"
#include "engine/tracking/stored_expression.h"
#include "graphics/movies/frame_import.h"
#include "graphics/movies/frame_mattes.h"
#include "lang/code/source_text.h"
#include "lang/interpreter/icon_expressions.h"
#include "media/movies/movie_drivers.h"
#include "media/movies/movie_icons.h"
#include "platform/system/paths.h"
#include "platform/windows/message_queue.h"
#include "storage/icons/data_records.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom::movie_dialog {

void MovieDialog::importMovie() {
    if (!canUndoImports_) {
        alertShow(Alert::NoMemoryToUndoMovie);
        return;
    }
    exObjectErase(icon());
    if (!items().storeEnabled()) return;
    const std::optional<ImportChoice> choice = impRunDialog(ImportKind::Movie, false);
    if (!choice || choice->files.empty()) return showMovie();
    importFile(choice->files.front());
}

void MovieDialog::importFile(const FileRef& file) {
    const std::optional<ChunkList> before = iconRecordListGet(holder());
    const MovieImported imported =
        movImportIntoIcon(icon(), impIdentifyFile(ImportKind::Movie, file),
                          {.file = file, .deleteOld = false, .settings = impMovieSettings()});
    if (imported.result == MovieImportResult::Done) {
        movSetPlaceDefaults(holder());
        if (kind() == MovieKind::Frames) replaced(before);
        const std::string start = dlgGetItemText(dialog(), kStartFrameItem);
        if (start.empty() || isPlainNumber(start))
            static_cast<void>(exStoreExpression(holder(), PropertyTag::MovieStartFrame, "1"));
        hadMattes_ = false;
    } else if (imported.result == MovieImportResult::NotAMovie) {
        alertShow(Alert::ImportFailed, ImportFailedMessage::NoImporter, fileRefGetName(file));
    } else if (imported.result == MovieImportResult::NoMemory) {
        // The frames came in but the icon could not take them.
        alertShow(Alert::ImportFailed, ImportFailedMessage::OutOfMemory, fileRefGetName(file));
    }
    items().loadAll();
    loadFile();
    modeBefore_ = setting(sel::kMovieMode);
    showMovie();
    offerPlayModes();
    if (imported.result == MovieImportResult::Done) adoptDriverOptions();
    showState();
    repaintPicture();
}

void MovieDialog::adoptDriverOptions() {
    const XmoCaps caps = kind() == MovieKind::Driver ? driverCaps() : XmoCaps{};
    setSetting(sel::kMoviePalette, caps.palette != 0);
    setSetting(sel::kMovieInteractivity, caps.interactivity != 0 ? 1 : 0);
    items().load(kPaletteItem);
    items().load(kInteractivityItem);
}

void MovieDialog::loadFile() {
    // Only the file of a movie that is played from it can be typed; stored frames name where they came from.
    const bool internal = kind() == MovieKind::Frames;
    std::string text = internal ? "Unknown" : "";
    if (const Result<CompiledCode> code = iconPropCode(holder(), PropertyTag::MediaFile)) {
        const std::optional<FileRef> file = xmoGetMovieFileRef(holder());
        text = exprIsSingleString(*code) && file ? pathForField(file->path)
               : internal                        ? ""
                                                 : shownFileExpression(exprTokensToText(holder(), *code));
    }
    file_.show(dialog(), kFileItem, text);
    dlgSetItemReadOnly(dialog(), kFileItem, internal || iconLinkIndex(icon()) != 0);
    modeBefore_ = setting(sel::kMovieMode);
}

/// Leaving the field for OK leaves the path to OK, which applies it; for Cancel, which drops it.
void MovieDialog::fileCommand(const DlgCommand& command) {
    if (file_.leftForApplying(command, dialog(), okWatch_, cancelWatch_)) static_cast<void>(applyPath());
}

bool MovieDialog::applyPath() {
    file_.settle();
    const std::string typed = dlgGetItemText(dialog(), kFileItem);
    if (typed.empty()) return true;
    // The fields are shown afresh from the icon once the file is in, so what was typed into them goes in
    // first; one that is refused holds the file up too.
    if (!items().storeEnabled()) {
        file_.refuse();
        return false;
    }
    const FileRef file = fileRefFromPath(typed);
    const ImportSource source = impIdentifyFile(ImportKind::Movie, file);
    MovieImportResult imported = MovieImportResult::NotAMovie;
    if (source.reader == ImportReader::MovieDriver) {
        exObjectErase(icon());
        imported = movImportIntoIcon(icon(), source, {.file = file, .deleteOld = false}).result;
        if (imported == MovieImportResult::Done) movSetPlaceDefaults(holder());
    }
    // A file that its driver cannot read yet, as one that is not there yet, is named all the same, as is one
    // that no driver takes here. The author who has just been told that the driver cannot read it is not
    // told again, or asked where it is, until the movie is played.
    if (imported != MovieImportResult::Done && !storeTypedFile(typed)) return false;
    items().loadAll();
    showMovie(imported != MovieImportResult::Failed);
    offerPlayModes();
    showState();
    return true;
}

bool MovieDialog::storeTypedFile(const std::string& typed) {
    if (!file_.store(dialog(), kFileItem, holder(), PropertyTag::MediaFile, typed)) return false;
    // A movie kept outside the piece that no importer reads here, or that an expression names, is left to
    // the driver that takes it when the piece runs.
    if (kind() != MovieKind::Frames) static_cast<void>(movNewDriverMovie(holder()));
    return true;
}

}  // namespace loom::movie_dialog
