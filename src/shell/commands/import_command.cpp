#include "shell/commands/import_command.h"

#include "components/services/viewer_component.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/time/wait_cursor.h"
#include "dialogs/import/image_properties.h"
#include "dialogs/import/import_dialog.h"
#include "dialogs/import/movie_import.h"
#include "dialogs/import/text_import.h"
#include "dialogs/responses/type_change.h"
#include "displayedit/commands/edit_commands.h"
#include "displayedit/objects/edited_image.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/objects/editor_undo.h"
#include "displayedit/session/display_storing.h"
#include "displayedit/session/session.h"
#include "displayedit/typing/text_in_edit.h"
#include "engine/presentation/presentation_window.h"
#include "engine/sound/sound_import.h"
#include "graphics/dib/dib_bitmaps.h"
#include "graphics/picture/pig_format.h"
#include "graphics/picture/pig_records.h"
#include "mapwin/library/library_edits.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/linking.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/mark_placement.h"
#include "mapwin/map/marks.h"
#include "mapwin/map/open_icon.h"
#include "mapwin/map/place.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "media/import/import_kinds.h"
#include "media/import/importer_modules.h"
#include "media/import/picture_import.h"
#include "media/sound/stored_sound.h"
#include "platform/drawing/image_codec.h"
#include "shell/commands/command_table.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/references/reference_update.h"
#include "storage/slots/file_slot.h"
#include "sysfuncs/target/media_import.h"
#include "toolkit/commands/edit_op.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr AlertAnswer kQuitImport = AlertAnswer::First;
/// A dropped image is kept with the depth of a pasted one.
constexpr int kDroppedImageDepth = 24;

/// A new icon at the paste hand, with the record by which Undo would take it away.
struct AddedIcon {
    IconId icon;
    EditOp insertion;
};

/// What one command that imports files keeps: the first new icon that became the first response of an
/// Interaction, whose response type is asked once the files are in, and the icons that it brought in.
struct MapImportState {
    IconId awaitingResponseType;
    std::vector<AddedIcon> added;
    bool iconFailureTold = false;  ///< A new icon could not be made, which its creation's alert has told.
};
MapImportState mapImport;

/// Where the imports of one command go.
/// A sound or a movie is no branch: with the paste hand inside an icon of branches, it goes to that icon's
/// own place on its flowline.
void pasteHandBesideBranches(IconType type) {
    if (type != IconType::Sound && type != IconType::Movie) return;
    const MapPlace hand = mapMarkGet(MapMark::PasteHand);
    if (hand && iconTypeHasBranches(iconType(hand.map))) mapMarkSet(MapMark::PasteHand, mapPlaceOf(hand.map));
}

/// A new icon with the title where the import puts new icons; null after a failure.
IconId newIconTitled(ImportTarget target, IconType type, const std::string& title) {
    if (target == ImportTarget::Library) {
        const Window library = wndTopDocumentWindow();
        if (wndTypeOf(library) != WindowType::Library) return {};
        const IconId icon = libAddNewIcon(library, type, title);
        if (icon) mapImport.added.push_back({icon, {.code = EditOpCode::LibraryInsert, .window = library}});
        mapImport.iconFailureTold = !icon;
        return icon;
    }
    pasteHandBesideBranches(type);
    const InsertedIcon inserted = mapInsertIconAtPasteHand({.type = type, .askResponseType = false});
    const IconId icon = inserted.icon;
    // Without a paste hand there is no place for it, which nothing has told.
    mapImport.iconFailureTold = !icon && mapMarkWindow(MapMark::PasteHand);
    if (!icon) return {};
    if (inserted.needsResponseType && !mapImport.awaitingResponseType) mapImport.awaitingResponseType = icon;
    static_cast<void>(titleSet(icon, title));
    titleRefreshWindows(icon);
    mapImport.added.push_back({icon, undoRecord()});
    return icon;
}

/// A new icon for a file, titled after it.
IconId newIconFor(ImportTarget target, IconType type, const FileRef& file) {
    return newIconTitled(target, type, fileRefGetName(file));
}

/// The icon of a document's later page is one of the import's, selected with them and taken away by their
/// Undo.
void addLaterPage(IconId page) {
    if (!mapImport.added.empty()) mapImport.added.push_back({page, mapImport.added.back().insertion});
}

/// Takes a new icon away again after its import failed.
void dropNewIcon(IconId icon) {
    std::erase_if(mapImport.added, [icon](const AddedIcon& added) { return added.icon == icon; });
    const bool inLibrary = iconIsInLibrary(icon);
    mapDeleteIcon(icon);
    if (inLibrary) libWindowSyncRows(icon.file());
}

/// The same, unless the first page of a document came into it before a later page failed: the pages stored
/// stay in the piece.
void dropNewIconUnlessFilled(IconId icon) {
    if (!iconContentRecord(icon)) dropNewIcon(icon);
}

/// The corner of an imported picture that no point places: centred in the presentation.
Point presentationCentre() { return rectCenter(Rect::at({}, simContentSize())); }

Error pictureIntoEditedDisplay(const ImportSource& source, bool link, std::optional<Point> at) {
    const IconId icon = dispEditCurrentIcon();
    const Result<Bytes> picture = impPictureOfFile(source, icon, {}, link, /*tell=*/true);
    if (!picture) return picture.error();
    tbSetPastePoint(at);
    if (const PigError error = tbPastePicture(*picture); failed(error)) {
        static_cast<void>(pigFreeReplaced(*picture, {}, icon.file()));  // the media it made for the icon
        return pigErrorAlert(error);
    }
    if (link && source.linkable()) static_cast<void>(iconSetMediaLinked(icon, true));
    tbShowChanges();
    return Error::None;
}

Error pictureIntoNewIcon(const ImportSource& source, ImportTarget target, bool link) {
    const IconId icon = newIconFor(target, IconType::Display, source.file);
    if (!icon) return Error::LibraryNotFound;
    const Result<Bytes> picture = impPictureOfFile(source, icon, presentationCentre(), link, /*tell=*/true);
    if (!picture) {
        dropNewIcon(icon);
        return picture.error();
    }
    if (!dispEditStore(icon, *picture)) {
        static_cast<void>(pigFreeReplaced(*picture, {}, icon.file()));  // the media it made for the icon
        dropNewIcon(icon);
        return Error::LibraryNotFound;
    }
    Error error = Error::None;
    if (link && source.linkable()) error = iconSetMediaLinked(icon, true);
    if (failed(error)) dropNewIcon(icon);
    return error;
}

Error importPicture(const ImportSource& source, ImportTarget target, bool link, std::optional<Point> at) {
    return target == ImportTarget::EditedDisplay ? pictureIntoEditedDisplay(source, link, at)
                                                 : pictureIntoNewIcon(source, target, link);
}

/// Sounds always become a new Sound icon at the paste hand, stored in the course, or with "Link To File"
/// naming the file, which must be a sound that can be read.
Error importSound(const ImportSource& source, ImportTarget target, bool link) {
    const IconId icon = newIconFor(target, IconType::Sound, source.file);
    if (!icon) return Error::LibraryNotFound;
    const Error error = exSoundImport(icon, source.file, link);
    if (failed(error)) dropNewIcon(icon);
    return error;
}

/// The movie's frames go into the course, or its file is played by a driver.
MovieImportResult importIntoMovieIcon(IconId icon, const ImportSource& source) {
    const MovieImported imported =
        movImportIntoIcon(icon, source, {.file = source.file, .settings = impMovieSettings()});
    if (imported.result == MovieImportResult::Done) movSetPlaceDefaults(icon);
    return imported.result;
}

/// A cancel is told apart, so that it shows no error.
Error movieImportError(MovieImportResult result) {
    switch (result) {
    case MovieImportResult::Done: return Error::None;
    case MovieImportResult::NoMemory: return Error::OutOfMemory;
    case MovieImportResult::NotAMovie: return Error::UnsupportedFormat;
    case MovieImportResult::Cancelled: return Error::SaveCancelled;
    default: return Error::LibraryNotFound;
    }
}

/// Whether the movie that `ImportMedia` brought into an icon last failed with an alert of the movie import's
/// own, which names the file.
struct IconImportState {
    bool movieFailureTold = false;
};
IconImportState iconImport;

Error movieIntoIcon(IconId icon, const ImportSource& source) {
    const MovieImportResult result = importIntoMovieIcon(icon, source);
    iconImport.movieFailureTold = result == MovieImportResult::Failed;
    return movieImportError(result);
}

/// How the import of one file went, and whether an alert of the import has told its failure already.
struct FileImported {
    Error error = Error::None;
    bool told = false;
};

/// A movie becomes a new Movie icon at the paste hand. A file that could not be read has had its alert from
/// the import.
FileImported importMovie(const ImportSource& source, ImportTarget target) {
    const IconId icon = newIconFor(target, IconType::Movie, source.file);
    if (!icon) return {Error::LibraryNotFound};
    const MovieImportResult result = importIntoMovieIcon(icon, source);
    if (result != MovieImportResult::Done) dropNewIcon(icon);
    return {movieImportError(result), result == MovieImportResult::Failed};
}

Error textImportError(TextImportResult result) {
    switch (result) {
    case TextImportResult::Done: return Error::None;
    case TextImportResult::Cancelled: return Error::SaveCancelled;
    case TextImportResult::NoMemory: return Error::OutOfMemory;
    case TextImportResult::Empty: return Error::BadData;
    case TextImportResult::ReadFailed: return Error::ReadFault;
    case TextImportResult::BadExpression: return Error::BadEmbeddedExpression;
    default: return Error::ImporterFailed;
    }
}

/// Whether the text import's answer is a failure that its own alert has told, such as a page for which no
/// new icon could be made.
bool isTextFailureTold(int32_t result) {
    return result == int32_t(TextImportResult::Failed) && textImportFailureTold();
}

/// The error of a text import that the command then tells: none for a failure told already.
Error untoldTextImportError(TextImportResult result) {
    return isTextFailureTold(int32_t(result)) ? Error::SaveCancelled : textImportError(result);
}

/// The picture that a module handed back, as the bytes of an image file.
Result<Bitmap> imageOfOutput(const ImportOutput& output) {
    if (!output.picture || output.pictureSize <= 0) return Error::UnsupportedFormat;
    const std::optional<Bytes> bytes = impOutputPicture(output);
    if (!bytes) return Error::BadData;
    std::optional<DecodedImage> decoded = decodeViewerImage(*bytes);
    if (!decoded) return Error::BadData;
    return std::move(decoded->bitmap);
}

/// A picture that a module handed back, in place of placing the file itself, becomes objects of the
/// target's display: of the display being edited at the point (else centred), or the new icon's content.
Error moduleOutputIntoDisplay(const ImportOutput& output, const TextImportRequest& request) {
    const Result<Bitmap> image = imageOfOutput(output);
    if (!image) return image.error();
    const IconId icon = request.target;
    const bool edited = icon == dispEditCurrentIcon();
    // The display being edited takes the bitmaps into records as it is stored.
    const Result<Bytes> picture = impPictureOfBitmap(*image, edited ? FileIndex::None : icon.file(),
                                                     request.at.value_or(presentationCentre()));
    if (!picture) return picture.error() == Error::OutOfMemory ? Error::OutOfMemory : Error::LibraryNotFound;
    if (!edited) {
        const Error error = sfAddPictureToDisplay(icon, *picture);
        if (failed(error))
            static_cast<void>(pigFreeReplaced(*picture, {}, icon.file()));  // its bitmap records
        return error;
    }
    if (tbHasEditText() && !tbEndTextEditing()) return Error::LibraryNotFound;
    tbSetPastePoint(request.at);
    if (const Error error = impPlacingError(tbPastePicture(*picture)); failed(error)) return error;
    tbShowChanges();
    return Error::None;
}

/// The module's answer as the program's error: the program's text importer answers with the result of the
/// text import that it handed the file to.
using ModuleErrorFn = Error (*)(int32_t result);

/// Whether a document module's answer is one that the text import gives, and means what the text import
/// means by it; a module's other codes, such as a full disk, are the importer's own.
bool isTextImportAnswer(int32_t result) {
    if (result < INT8_MIN || result > INT8_MAX) return false;
    switch (TextImportResult(result)) {
    case TextImportResult::Done:
    case TextImportResult::ReadFailed:
    case TextImportResult::Empty:
    case TextImportResult::NoMemory:
    case TextImportResult::BadExpression:
    case TextImportResult::Failed:
    case TextImportResult::Cancelled: return true;
    }
    return false;
}

Error textModuleError(int32_t result) {
    return isTextImportAnswer(result) ? textImportError(TextImportResult(result)) : impErrorToCode(result);
}

/// Texts and metafiles come in through the importer module that takes their extension. The program's text
/// importer hands the file back to the text import, which places it; another module may hand back a picture
/// instead. The module's alerts have been shown.
Error importThroughModule(const ImportSource& source, const TextImportRequest& request,
                          ModuleErrorFn errorOf) {
    textImportSetPlacement(request);
    ImportOutput output = {};
    // The command tells a file that cannot be read by the import alert; `ImportMedia` answers its code.
    const ImportAnswer answer =
        impImportFile(source, output, {.target = request.target, .reportFailures = request.ask});
    const bool textFailureTold = source.kind == ImportKind::Text && isTextFailureTold(answer.result);
    textImportSetPlacement({});  // the text it named may go
    Error error = Error::None;
    if (answer.result == IMPORTER_OK && !answer.placed) {
        error = moduleOutputIntoDisplay(output, request);
    } else if ((answer.told || textFailureTold) && request.ask) {
        error = Error::SaveCancelled;  // told by the import alert already
    } else if (request.ask && (source.kind != ImportKind::Text || !isTextImportAnswer(answer.result)) &&
               impTellModuleFailure(source, answer.result)) {
        // The program's text importer answers with the text import's results, which mean other things.
        error = Error::SaveCancelled;
    } else {
        error = errorOf(answer.result);
    }
    impFreeOutput(output);
    return error;
}

/// A document's first page goes in at the insertion point of the text being typed, the pages after it into
/// new display icons after the one being edited.
Error documentIntoEditText(const ImportSource& source) {
    Error error = Error::None;
    if (!tbChangeEditText([&](TextObject& text) {
            error = importThroughModule(source, {.target = dispEditCurrentIcon(), .into = &text, .ask = true},
                                        textModuleError);
        }))
        return Error::LibraryNotFound;
    tbShowChanges();
    return error;
}

/// The first page or the picture goes into the display being edited, or into a new Display icon titled
/// after the file.
Error importThroughModule(const ImportSource& source, ImportTarget target, std::optional<Point> at) {
    const ModuleErrorFn errorOf = source.kind == ImportKind::Text ? textModuleError : impErrorToCode;
    if (target == ImportTarget::EditedDisplay && source.kind == ImportKind::Text && tbHasEditText())
        return documentIntoEditText(source);
    // A document dropped on the display goes where it was dropped.
    if (target == ImportTarget::EditedDisplay)
        return importThroughModule(
            source, {.target = dispEditCurrentIcon(), .ask = true, .at = at, .centred = false}, errorOf);
    const IconId icon = newIconFor(target, IconType::Display, source.file);
    if (!icon) return Error::LibraryNotFound;
    const Error error = importThroughModule(
        source,
        {.target = icon, .ask = true, .at = presentationCentre(), .centred = true, .pageAdded = addLaterPage},
        errorOf);
    if (failed(error)) dropNewIconUnlessFilled(icon);
    return error;
}

/// `ImportMedia`: the first page or the picture becomes content of the display, centred in the
/// presentation, without the RTF Import dialog, since a calculation asks nothing.
Error documentIntoIcon(IconId icon, const ImportSource& source) {
    const ModuleErrorFn errorOf = source.kind == ImportKind::Text ? textModuleError : impErrorToCode;
    return importThroughModule(source, {.target = icon, .at = presentationCentre(), .centred = true},
                               errorOf);
}

Error importStill(const ImportSource& source, ImportTarget target, bool link, std::optional<Point> at) {
    switch (source.kind) {
    case ImportKind::Image: return importPicture(source, target, link, at);
    case ImportKind::Text:
    case ImportKind::Metafile: return importThroughModule(source, target, at);
    case ImportKind::Sound:
        return target != ImportTarget::EditedDisplay ? importSound(source, target, link)
                                                     : Error::UnsupportedFormat;
    default: return Error::UnsupportedFormat;
    }
}

/// A failure that an importer module's alert told comes back as a cancel, so that it is not told again; it
/// is the module's error still.
FileImported importFile(const FileRef& file, ImportKinds accepted, ImportTarget target, bool link,
                        std::optional<Point> at = std::nullopt) {
    const ImportSource source = impIdentifyFile(accepted, file);
    mapImport.iconFailureTold = false;
    if (source.kind == ImportKind::Movie) {
        const FileImported imported = target != ImportTarget::EditedDisplay
                                          ? importMovie(source, target)
                                          : FileImported{Error::UnsupportedFormat};
        return mapImport.iconFailureTold ? FileImported{Error::TooManyIcons, true} : imported;
    }
    static_cast<void>(impTakeToldFailure());
    const Error error = importStill(source, target, link, at);
    // The file's icon could not be made: the alert of its creation has told why.
    if (mapImport.iconFailureTold) return {Error::TooManyIcons, true};
    const std::optional<int32_t> told = impTakeToldFailure();
    if (error != Error::SaveCancelled || !told) return {error};
    return {source.kind == ImportKind::Text ? textModuleError(*told) : impErrorToCode(*told), true};
}

/// The files of one command, and whether they came as a list, from the import dialog's list of files or
/// several dropped together, rather than as the one file named.
struct ImportBatch {
    const std::vector<FileRef>& files;
    bool asList;
};

ImportBatch batchOf(const std::vector<FileRef>& files) { return {files, files.size() > 1}; }

/// Each file in turn; after a failure of a file of a list the author chooses whether to go on, also when
/// the import's alert has told the failure, unless it was the last file. The last error.
Error importEach(const ImportBatch& batch, ImportKinds accepted, ImportTarget target, bool link,
                 std::optional<Point> at) {
    Error error = Error::None;
    for (size_t i = 0; i < batch.files.size(); ++i) {
        const FileImported imported = importFile(batch.files[i], accepted, target, link, at);
        error = imported.error;
        waitCursorTick();
        if (!failed(error) || error == Error::SaveCancelled) continue;
        const bool othersFollow = i + 1 < batch.files.size();
        if (!batch.asList) {
            if (!imported.told) alertShow(Alert::ImportError, fileErrorText(error));
        } else if ((!imported.told || othersFollow) &&
                   alertShow(Alert::ImportErrorOrQuit, fileErrorText(error)) == kQuitImport) {
            return error;
        }
    }
    return error;
}

/// The icons that came into a library end selected together, and one Undo takes them all away.
void recordAddedLibraryIcons(const std::vector<AddedIcon>& added) {
    EditOp insertion = added.front().insertion;
    insertion.icon = added.front().icon;
    insertion.selection = IdSet();
    for (const AddedIcon& each : added) {
        mapSetSelected(each.icon);
        insertion.selection->insertAt(insertion.selection->count() + 1, int16_t(each.icon.number()));
    }
    editOpPerform(insertion);
}

/// The icons that came in at the paste hand, or into a library, end selected together, and one Undo takes
/// them all away and brings the paste hand back to where the first one went.
void recordAddedIcons() {
    const std::vector<AddedIcon> added = std::exchange(mapImport.added, {});
    if (added.empty()) return;
    if (added.front().insertion.code == EditOpCode::LibraryInsert) return recordAddedLibraryIcons(added);
    if (added.front().insertion.code != EditOpCode::Insert) return;
    EditOp undo = added.front().insertion;
    // The title of the one inserted last is no longer the one to type.
    if (added.size() > 1 && !mapEndTitleEdits()) return;
    mapDeselectAll(mapWindowOfIcon(undo.icon));
    for (const AddedIcon& each : added)
        if (iconFlowOwnerOf(each.icon) == undo.mapIcon) mapSetSelected(each.icon);
    undo.selection.reset();
    mapSelectionSnapshot(undo);
    undoStore(std::move(undo));
}

/// The first new icon that became a response of an Interaction asks the author for its type, once the files
/// are in, and as for a paste the responses that came in after it take the type chosen: every one up to the
/// paste hand, which stands after the last of them.
void askResponseTypeOfAdded() {
    const IconId first = std::exchange(mapImport.awaitingResponseType, {});
    if (!iconIsValid(first)) return;
    mapAskResponseType(first);
    const MapPlace from = mapPlaceOf(first);
    const MapPlace hand = mapMarkGet(MapMark::PasteHand);
    if (!hand.sharesListWith(from)) return;
    const AttachKind chosen = iconAttachKind(first);
    IconId response = iconNextSibling(first);
    for (int position = from.position + 1; response && position < hand.position; ++position) {
        const ReferenceUpdate references(response);
        changeResponseType(response, chosen);
        response = iconNextSibling(response);
    }
}

/// The objects that came into the display being edited end selected together.
void selectAddedObjects(const ObjectRefs& before) {
    if (tbHasEditText()) return;
    for (const DisplayObjectPtr& object : tbEditedObjects())
        if (std::ranges::find(before, object) == before.end()) tbSelectObject(*object, true);
    tbShowChanges();
}

/// A failure of a file of a list asks whether to go on with the others. Whether the last one came in.
bool importFiles(const ImportBatch& batch, ImportKinds accepted, ImportTarget target, bool link,
                 std::optional<Point> at = std::nullopt) {
    mapImport = {};
    Error error = Error::None;
    {
        const ImporterUse use;  // the same modules for every file of the batch
        const WaitCursor busy;
        const TbUndoOneStep oneUndo;  // of the display being edited
        const ObjectRefs before = target == ImportTarget::EditedDisplay ? tbEditedObjects() : ObjectRefs();
        error = importEach(batch, accepted, target, link, at);
        recordAddedIcons();
        if (target == ImportTarget::EditedDisplay) selectAddedObjects(before);
    }
    askResponseTypeOfAdded();
    return !failed(error);
}

void runImport(ImportKinds accepted, ImportTarget target) {
    const std::optional<ImportChoice> choice = impRunDialog(accepted, true);
    if (choice)
        static_cast<void>(importFiles({choice->files, choice->fromList}, accepted, target, choice->link));
}

/// The desktop's names of the kinds of dropped data that a display takes.
constexpr std::string_view kImageTypePrefix = "image/";
constexpr std::string_view kRichTextType = "text/rtf";
constexpr std::string_view kSoundTypePrefix = "audio/";

/// The first of the dropped kinds that an icon takes: media of a format that a plug-in's reader of the
/// viewer services reads, an image that can be read, rich text, or a sound file's bytes that can be played.
struct DroppedContent {
    std::optional<Bitmap> image;
    /// Of a plug-in's image reader's format, shown as the plug-in shows them.
    ByteView readerMedia;
    std::string_view readerFormat;
    std::string_view rtf;
    ByteView sound;
    /// The viewer's stream of a sound of a plug-in's sound reader's format.
    Bytes played;

    bool isPicture() const { return image || !readerFormat.empty(); }
    ByteView soundData() const { return played.empty() ? sound : ByteView(played); }
    ImportKind kind() const {
        return isPicture() ? ImportKind::Image : soundData().empty() ? ImportKind::Text : ImportKind::Sound;
    }
};

/// Data of a plug-in reader's format as the viewer reads them: a picture as it is, a sound as the stream
/// that the viewer plays of it; none when the viewer gives nothing that can be played.
std::optional<DroppedContent> readerContentOf(const DroppedData& kind, const ViewerListing& reader) {
    if (reader.category == "Image")
        return DroppedContent{.readerMedia = kind.bytes, .readerFormat = kind.type};
    if (reader.category != "Sound") return std::nullopt;
    const Result<KovPtr<KovDataObject>> media = viewerDataOf(kind.bytes, kind.type);
    Result<Bytes> played = media ? viewerSoundOf(media->get()) : Result<Bytes>(media.error());
    if (!played || !storedSoundFromFile(*played)) return std::nullopt;
    return DroppedContent{.played = std::move(*played)};
}

std::optional<DroppedContent> droppedContentOf(const std::vector<DroppedData>& data) {
    for (const DroppedData& kind : data) {
        if (const std::optional<ViewerListing> reader = viewerPluginReaderOf(kind.type)) {
            if (std::optional<DroppedContent> content = readerContentOf(kind, *reader)) return content;
        } else if (kind.type.starts_with(kImageTypePrefix)) {
            Bitmap image = decodeImage(kind.bytes);
            if (!image.size().empty()) return DroppedContent{.image = std::move(image)};
        } else if (kind.type == kRichTextType) {
            return DroppedContent{.rtf = asText(kind.bytes)};
        } else if (kind.type.starts_with(kSoundTypePrefix) && storedSoundFromFile(kind.bytes)) {
            return DroppedContent{.sound = kind.bytes};
        }
    }
    return std::nullopt;
}

/// Kept in the course as pasted media are, centred at the point.
Result<Bytes> droppedPicture(const DroppedContent& content, IconId icon, Point at) {
    if (!content.image) return impPictureOfPastedMedia(content.readerMedia, content.readerFormat, icon, at);
    const std::optional<Dib> dib = dibFromBitmap(*content.image, kDroppedImageDepth);
    if (!dib) return Error::OutOfMemory;
    return impPictureOfPastedImage(*dib, icon, at);
}

Error droppedPictureIntoDisplay(const DroppedContent& content, IconId icon, Point at) {
    const Result<Bytes> picture = droppedPicture(content, icon, {});
    if (!picture) return picture.error();
    const TbUndoOneStep oneUndo;
    tbSetPastePoint(at);
    if (const PigError error = tbPastePicture(*picture); failed(error)) {
        static_cast<void>(pigFreeReplaced(*picture, {}, icon.file()));  // the media it made for the icon
        return pigErrorAlert(error);
    }
    tbShowChanges();
    return Error::None;
}

/// Into the text being typed, or a new text at the point; the RTF Import dialog asks first.
Error droppedRichTextIntoDisplay(std::string_view rtf, IconId icon, Point at) {
    TextImportResult result = TextImportResult::Done;
    if (tbHasEditText()) {
        if (!tbChangeEditText([&](TextObject& text) {
                result = textImportRtf(rtf, {.target = icon, .into = &text, .ask = true});
            }))
            return Error::LibraryNotFound;
    } else {
        result = textImportRtf(rtf, {.target = icon, .ask = true, .at = at, .centred = false});
    }
    tbShowChanges();
    return untoldTextImportError(result);
}

Error droppedSoundIntoIcon(ByteView sound, IconId icon) {
    const Error error = exSoundImportData(icon, sound);
    if (failed(error)) return error;
    iconChanged(icon);
    fileSetModified(icon.file());
    return Error::None;
}

/// The content of a new Display icon, centred in the presentation, or the sound of a new Sound icon.
Error droppedContentIntoIcon(const DroppedContent& content, IconId icon) {
    if (content.kind() == ImportKind::Sound) return droppedSoundIntoIcon(content.soundData(), icon);
    if (!content.isPicture()) {
        return untoldTextImportError(textImportRtf(content.rtf, {.target = icon,
                                                                 .ask = true,
                                                                 .at = presentationCentre(),
                                                                 .centred = true,
                                                                 .pageAdded = addLaterPage}));
    }
    const Result<Bytes> picture = droppedPicture(content, icon, presentationCentre());
    if (!picture) return picture.error();
    if (dispEditStore(icon, *picture)) return Error::None;
    static_cast<void>(pigFreeReplaced(*picture, {}, icon.file()));
    return Error::LibraryNotFound;
}

void tellFailure(Error error) {
    if (failed(error) && error != Error::SaveCancelled) alertShow(Alert::ImportError, fileErrorText(error));
}

}  // namespace

bool importDroppedIntoIcon(IconId icon, const std::vector<FileRef>& files, bool link) {
    const ImporterUse use;
    Error error = Error::None;
    for (const FileRef& file : files) {
        iconImport.movieFailureTold = false;
        error = sfImportMedia(icon, fileRefGetPath(file), !link);
        if (!iconImport.movieFailureTold) tellFailure(error);
        waitCursorTick();
    }
    return !failed(error);
}

void importCommandStartUp() {
    mediaImportHooks().movieIntoIcon = movieIntoIcon;
    mediaImportHooks().documentIntoIcon = documentIntoIcon;
    impDialogStartUp();
    textImportStartUp();
}

void importCommandShutDown() {
    textImportShutDown();
    mediaImportHooks() = {};
}

std::optional<ImportRoute> importRouteOf(const AuthoringState& now) {
    const ImportKinds accepted = !now.editing()          ? kImportAllKinds
                                 : now.editor.textInEdit ? ImportKinds(ImportKind::Text)
                                                         : kImportStillKinds;
    if (now.inLibrary()) return ImportRoute{accepted, ImportTarget::Library};
    if (now.inMap()) {
        if (!now.flowline.showsPasteHand) return std::nullopt;
        return ImportRoute{accepted, ImportTarget::PasteHand};
    }
    if (now.editing() && now.editor.editable) return ImportRoute{accepted, ImportTarget::EditedDisplay};
    return std::nullopt;
}

void importCommand(const CommandCall& call) {
    if (const std::optional<ImportRoute> route = importRouteOf(call.now))
        runImport(route->accepted, route->target);
}

/// The new empty image's properties open, where its picture is imported.
void insertImageCommand(const CommandCall&) {
    if (tbInsertImage()) static_cast<void>(imagePropertiesOpen(true));
}

bool importDroppedOnMap(const std::vector<FileRef>& files, bool link) {
    return importFiles(batchOf(files), kImportAllKinds, ImportTarget::PasteHand, link);
}

bool importDroppedInLibrary(const std::vector<FileRef>& files, bool link) {
    return importFiles(batchOf(files), kImportAllKinds, ImportTarget::Library, link);
}

bool importDroppedOnDisplay(const std::vector<FileRef>& files, bool link, Point at) {
    return importFiles(batchOf(files), kImportStillKinds, ImportTarget::EditedDisplay, link, at);
}

bool importDroppedDataOnDisplay(const std::vector<DroppedData>& data, Point at) {
    const IconId icon = dispEditCurrentIcon();
    if (!icon || tbIsEditingLinkedIcon()) return false;
    const std::optional<DroppedContent> content = droppedContentOf(data);
    if (!content || content->kind() == ImportKind::Sound) return false;
    const Error error = content->isPicture() ? droppedPictureIntoDisplay(*content, icon, at)
                                             : droppedRichTextIntoDisplay(content->rtf, icon, at);
    tellFailure(error);
    return !failed(error);
}

std::optional<DroppedDataShape> importDroppedDataShape(const std::vector<DroppedData>& data) {
    const std::optional<DroppedContent> content = droppedContentOf(data);
    if (!content) return std::nullopt;
    // Media of a plug-in's reader are as large as the plug-in shows them.
    const Size size = content->image ? content->image->size()
                      : content->readerFormat.empty()
                          ? Size()
                          : impPluginMediaSize(content->readerMedia, content->readerFormat).value_or(Size());
    return DroppedDataShape{.kind = content->kind(), .size = size};
}

std::optional<bool> importDroppedDataIntoIcon(const std::vector<DroppedData>& data, IconId icon) {
    const std::optional<DroppedContent> content = droppedContentOf(data);
    if (!content) return std::nullopt;
    Error error = Error::None;
    if (content->kind() == ImportKind::Sound) {
        const WaitCursor busy;
        error = droppedSoundIntoIcon(content->soundData(), icon);
    } else if (!content->isPicture()) {
        // The first page joins what the display holds, and later pages become icons after it.
        error = untoldTextImportError(textImportRtf(
            content->rtf, {.target = icon, .ask = true, .at = presentationCentre(), .centred = true}));
    } else {
        const WaitCursor busy;
        const Result<Bytes> picture = droppedPicture(*content, icon, presentationCentre());
        error = picture ? sfAddPictureToDisplay(icon, *picture) : picture.error();
        if (picture && failed(error)) static_cast<void>(pigFreeReplaced(*picture, {}, icon.file()));
    }
    tellFailure(error);
    return !failed(error);
}

bool importDroppedDataOnMap(const std::vector<DroppedData>& data, bool intoLibrary) {
    const std::optional<DroppedContent> content = droppedContentOf(data);
    if (!content) return false;
    mapImport = {};
    Error error = Error::None;
    {
        const WaitCursor busy;
        const IconType type = content->kind() == ImportKind::Sound ? IconType::Sound : IconType::Display;
        const IconId icon = newIconTitled(intoLibrary ? ImportTarget::Library : ImportTarget::PasteHand, type,
                                          reservedTitle(ReservedTitle::Untitled));
        if (!icon) return false;
        error = droppedContentIntoIcon(*content, icon);
        if (failed(error)) dropNewIconUnlessFilled(icon);
        recordAddedIcons();
    }
    tellFailure(error);
    askResponseTypeOfAdded();
    return !failed(error);
}

}  // namespace loom
