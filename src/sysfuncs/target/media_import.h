#pragma once

// `ImportMedia`: a file into an icon from a calculation, linked to the file unless asked to store it.

#include <functional>
#include <optional>
#include <string_view>

#include "core/ids.h"
#include "media/import/import_kinds.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

/// Movies come in through the movie import of the dialogs, and texts and metafiles through the importer
/// modules as the import command places their content; without them an icon takes neither.
struct MediaImportHooks {
    std::function<Error(IconId movie, const ImportSource& source)> movieIntoIcon;
    std::function<Error(IconId display, const ImportSource& source)> documentIntoIcon;
};

MediaImportHooks& mediaImportHooks();

/// `Error(ExprError::BadParameter)` for an icon that is missing or a broken library link, `WrongFileType`
/// for media that the icon does not take, else the file's or the reader's error.
Error sfImportMedia(IconId icon, std::string_view name, bool internal);

/// The icon's display with the picture added, in the editor while it is open there, else stored anew; the
/// icon is marked changed. A failure leaves the display as it was.
Error sfAddPictureToDisplay(IconId icon, ByteView picture);

}  // namespace loom
