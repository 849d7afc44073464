#include "sysfuncs/target/media_import.h"

#include "displayedit/commands/edit_commands.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/session/display_storing.h"
#include "displayedit/session/session.h"
#include "engine/executors/movie_icon.h"
#include "engine/presentation/presentation_window.h"
#include "engine/sound/sound_import.h"
#include "graphics/display/picture_objects.h"
#include "graphics/picture/pig_reader.h"
#include "graphics/picture/pig_records.h"
#include "media/import/import_kinds.h"
#include "media/import/picture_import.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "storage/slots/file_slot.h"
#include "sysfuncs/target/target_support.h"

namespace loom {
namespace {

constexpr Error kUnusable = Error::LibraryNotFound;
constexpr Error kNotTaken = Error::WrongFileType;

MediaImportHooks hooks;

/// The icon's display with the picture added: in the editor while it is open there, else stored anew.
Error addToDisplay(IconId icon, ByteView addition) {
    if (dispEditCurrentIcon() == icon) {
        tbSetPastePoint(std::nullopt);
        if (const PigError error = tbPastePicture(addition); failed(error)) return impPlacingError(error);
        tbShowChanges();
        return Error::None;
    }
    DisplayList list;
    const RecordId content = iconContentRecord(icon);
    if (content) {
        const Result<Bytes> current = rmCopyRecord(content);
        if (!current) return kUnusable;
        if (const PigError error = pigToObjects(*current, icon.file(), list, icon); failed(error))
            return impPlacingError(error);
    }
    if (const PigError error = pigToObjects(addition, icon.file(), list, icon); failed(error))
        return impPlacingError(error);
    // Stored as display editing stores it, with large bitmaps in records of their own.
    const Result<Bytes> picture = objToPig(list, icon.file(), EncodeOption::BitmapsInRecords);
    if (!picture) return picture.error();
    if (!dispEditStore(icon, *picture)) return kUnusable;
    // The display's picture has copies of the addition's bitmap records; its sprites' media it names still.
    static_cast<void>(pigFreeReferences(addition, icon.file()));
    return Error::None;
}

Error pictureIntoDisplay(IconId icon, const ImportSource& source, bool link) {
    const Point centre = rectCenter(Rect::at({}, simContentSize()));
    const Result<Bytes> picture = impPictureOfFile(source, icon, centre, link);
    if (!picture) return picture.error();
    if (const Error error = addToDisplay(icon, *picture); failed(error)) {
        static_cast<void>(pigFreeReplaced(*picture, {}, icon.file()));  // the media it made for the icon
        return error;
    }
    return link && source.linkable() ? iconSetMediaLinked(icon, true) : Error::None;
}

}  // namespace

MediaImportHooks& mediaImportHooks() { return hooks; }

Error sfAddPictureToDisplay(IconId icon, ByteView picture) {
    if (const Error error = addToDisplay(icon, picture); failed(error)) return error;
    iconChanged(icon);
    fileSetModified(icon.file());
    return Error::None;
}

Error sfImportMedia(IconId icon, std::string_view name, bool internal) {
    if (iconLinkIndex(icon) != 0 && !libLinkedIcon(icon)) return kBadParameterStatus;
    const IconId target = libResolveIcon(icon);
    if (!iconIsValid(target)) return kBadParameterStatus;
    const Result<FileRef> file = sfFileArgument(name);
    if (!file) return file.error();
    const bool link = !internal;
    // The file is what the icon takes it for: a numbered bitmap is a movie's first frame to a Movie icon.
    const ImportSource source = impIdentifyFile(impIconKinds(iconType(target)), *file);
    Error error = kNotTaken;
    switch (iconType(target)) {
    case IconType::Display:
    case IconType::Interaction:
        if (source.kind == ImportKind::Image) error = pictureIntoDisplay(target, source, link);
        if (source.kind == ImportKind::Text || source.kind == ImportKind::Metafile)
            error = hooks.documentIntoIcon ? hooks.documentIntoIcon(target, source) : kUnusable;
        break;
    case IconType::Sound:
        if (source.kind == ImportKind::Sound) error = exSoundImport(target, *file, link);
        break;
    case IconType::Movie:
        if (source.kind == ImportKind::Movie)
            error = hooks.movieIntoIcon ? hooks.movieIntoIcon(target, source) : kUnusable;
        break;
    default: break;
    }
    if (!failed(error)) {
        iconChanged(target);
        fileSetModified(target.file());
        // A movie that the run shows plays no frames of the one it had.
        if (iconType(target) == IconType::Movie) exMovieReplaced(target);
    }
    return error;
}

}  // namespace loom
