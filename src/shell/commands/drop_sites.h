#pragma once

// The windows that take files dragged from other programs, and what each makes of them: a map or library
// window takes media as new icons or into the icon they are over, the presentation window takes pictures
// and texts into the display being edited, and the main window takes a course to open. Both the feedback
// while dragging and the drop ask here, so that what is shown is what a drop does.

#include <string>
#include <vector>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "media/import/import_kinds.h"
#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"

namespace loom {

enum class DropSiteKind : uint8_t { None, Map, Library, Presentation, Main };

struct DropSite {
    Window window;
    DropSiteKind kind = DropSiteKind::None;
};

/// The window of a kind that takes files, of which `deepest` is or lies in. None while a modal dialog is
/// open.
DropSite dropSiteOf(Window deepest);
/// Whether a drag over the window is taken at all, before what is dragged is looked at: the presentation
/// window takes one only while a display is being edited in it and no text is being typed there.
bool dropSiteAccepts(Window window);

std::vector<FileRef> dropFileRefs(const std::vector<std::string>& hostPaths);

/// What the files are, of all kinds together.
struct DraggedKinds {
    ImportKinds kinds;
    bool refused = false;  ///< One of them can be imported nowhere.
    bool several = false;
};
DraggedKinds dropClassify(const std::vector<FileRef>& files);

/// Whether the site takes the files anywhere: not every point of it need take them (see
/// `dropTargetIcon`).
bool dropSiteTakes(const DropSite& site, const std::vector<FileRef>& files);
/// Whether the site takes data that come in as media of the kind: a map or library always, the presentation
/// what a display holds while a display of the piece's own is edited and no text is typed in it.
bool dropSiteTakesData(const DropSite& site, ImportKind kind);

/// On a map or library window: the icon under the point (in client coordinates) that holds the media of
/// every file, which they go into.
IconId dropTargetIcon(const DropSite& site, Point point, const std::vector<FileRef>& files);
/// The same for media of one kind, such as a picture dropped as data.
IconId dropTargetIcon(const DropSite& site, Point point, ImportKind kind);

}  // namespace loom
