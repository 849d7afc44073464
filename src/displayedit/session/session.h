#pragma once

// The editing of one icon's display in the presentation window. Its picture becomes objects when the session
// opens, and they become a picture again when it closes.
//
// A session refuses to close while a text has a faulty expression or the picture cannot be made. The author
// has then been told, and nothing is lost.

#include "core/ids.h"

namespace loom {

/// Closes an open session, pauses the piece and shows the presentation window. `show` is for the toolbox.
bool dispEditOpen(IconId icon, bool show = true);
/// The opening proper, in a presentation window that is there, while no session is open.
bool dispEditOpenIcon(IconId icon, bool show = true);

/// Stores the display if it has changed; the toolbox stays. False also when there is no session.
bool dispEditClose();
/// Closes the session and the toolbox, and leaves the presentation window as it is. True without a session.
bool tbClose();
/// The same, but the presentation window becomes again what it was before the editing.
bool dispEditEnd();
/// Has the next `dispEditEnd` leave the window as it is.
void dispEditKeepWindowState();

/// Closes the session until the matching `dispEditResume`. The calls nest.
bool dispEditSuspend();
/// False when nothing was suspended, or the icon cannot be opened again.
bool dispEditResume();
/// For a file that is closing: drops the session without storing it, any suspension, and the toolbox.
void dispEditReset();

/// The null id while there is no session.
IconId dispEditCurrentIcon();
/// Also marks the icon's file as modified.
void dispEditSetDirty();
bool dispEditIsDirty();

/// Whether the session is live: it is open, and the presentation is the active window.
bool tbIsEditing();
/// The content of such an icon belongs to its library: it can only be moved.
bool tbIsEditingLinkedIcon();

}  // namespace loom
