#pragma once

// File > Import and Insert > Image: the one road by which media come into a piece.

#include <vector>

#include "core/files/file_ref.h"
#include "media/import/import_kinds.h"
#include "platform/base/geometry.h"
#include "platform/windows/file_drops.h"
#include "shell/commands/command_table.h"

namespace loom {

/// In a map that shows the paste hand every chosen file becomes a new icon there; while a display is edited
/// the files come into it.
void importCommand(const CommandCall& call);

/// Pictures into the display being edited.
void insertImageCommand(const CommandCall& call);

/// Dropped files: at the paste hand, or into the display being edited with their corner at the point. True
/// when the last one came in; failures have been reported.
bool importDroppedOnMap(const std::vector<FileRef>& files, bool link);
/// New icons at the top of the active library window.
bool importDroppedInLibrary(const std::vector<FileRef>& files, bool link);
bool importDroppedOnDisplay(const std::vector<FileRef>& files, bool link, Point at);
/// Data that another program drops on the display being edited, the first of its kinds that the display
/// takes: an image becomes an image object centred at the point, rich text a text there (or goes into the
/// text being typed). Data under a format of a plug-in's reader of the viewer services are that reader's:
/// an image shows as the plug-in shows it, a sound plays as the viewer's stream of it. False when the
/// display is not being edited or takes none of the kinds.
bool importDroppedDataOnDisplay(const std::vector<DroppedData>& data, Point at);
/// What dropped data come in as, by the same choice: a picture of its size, a text, whose size is not
/// known before it comes in, or a sound. None when no icon takes any of their kinds.
struct DroppedDataShape {
    ImportKind kind = ImportKind::None;
    Size size;
};
std::optional<DroppedDataShape> importDroppedDataShape(const std::vector<DroppedData>& data);
/// The same as a new Display icon titled "Untitled", or a Sound icon for a sound, at the paste hand or at the
/// top of the active library.
bool importDroppedDataOnMap(const std::vector<DroppedData>& data, bool intoLibrary);
/// A picture among the dropped data is added to the display of the icon, a sound becomes the sound of a
/// Sound icon; none when the data hold neither, which then make new icons.
std::optional<bool> importDroppedPictureIntoIcon(const std::vector<DroppedData>& data, IconId icon);

/// Lets `ImportMedia` bring movies in the way this command does.
void importCommandStartUp();
void importCommandShutDown();

}  // namespace loom
