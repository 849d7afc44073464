#pragma once

// File > Import and Insert > Image: the one road by which media come into a piece.

#include <optional>
#include <vector>

#include "core/files/file_ref.h"
#include "media/import/import_kinds.h"
#include "platform/base/geometry.h"
#include "platform/windows/file_drops.h"
#include "shell/commands/command_table.h"

namespace loom {

enum class ImportTarget : uint8_t {
    EditedDisplay,  ///< The display being edited.
    PasteHand,      ///< New icons at the paste hand.
    Library,        ///< New icons at the top of the active library window.
};

struct ImportRoute {
    ImportKinds accepted;
    ImportTarget target;
};

/// Where File > Import brings the files, by the active window: new icons in a library, or at the paste hand
/// of a map that shows it, else the display being edited. While a display is being edited only what a
/// display takes is offered, and only documents while a text is typed in it. None where the command does
/// nothing, as in a map without the paste hand.
std::optional<ImportRoute> importRouteOf(const AuthoringState& now);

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
/// A picture or a document among the dropped data is added to the display of the icon, a sound becomes the
/// sound of a Sound icon; none when the data hold nothing that an icon takes.
std::optional<bool> importDroppedDataIntoIcon(const std::vector<DroppedData>& data, IconId icon);

/// Dropped files into the icon that they were dropped on, each as `ImportMedia` brings it in. True when the
/// last one came in; each failure has been told once.
bool importDroppedIntoIcon(IconId icon, const std::vector<FileRef>& files, bool link);

/// Lets `ImportMedia` bring movies in the way this command does.
void importCommandStartUp();
void importCommandShutDown();

}  // namespace loom
