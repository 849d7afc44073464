#pragma once

// The one window in which a piece runs: a child of the main window, made on demand from the settings of the
// current course.

#include "core/ids.h"
#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// None while it is closed.
Window simGetWindow();

/// The size of what the piece can draw on, below any menu bar; without a window, what the course asks for.
Size simContentSize();
/// Within the largest size that the window can have. False without a window.
bool simResizeContent(Size size);

/// Creates the window or shows it again: behind another one, or else in front.
bool simShow(Window behind = {});
/// The same for a piece that has changed to another course and kept its window.
bool simShowAfterJump(Window behind = {});

/// At the user's request. False when something that is being edited refuses; true also without a window.
bool simCloseAll();
/// Runs the exit icon and ends display editing. `keepWindow` is for a piece that goes on in another course.
void simClose(bool keepWindow = false);
/// For a window that is only replaced, while the piece goes on.
void simCloseWithoutExitIcon(bool keepWindow = false);

/// Centres it unless the course has a place for it, and keeps it within reach.
void simPlaceWindow(Window window, bool hasStoredPlace);
/// For when the main window has changed: brings the window back onto the screen.
void simPlacementSave();
/// Whether the presentation is at least as high, as wide, or both, as the screen.
bool simSizeFitsScreen(bool checkHeight, bool checkWidth);

/// Makes the course's background colour and menu-bar options current.
void simApplyFileOptions();

/// Whether it is the front child of the active main window.
bool exPresentationActive();

enum class InputKind : uint8_t { Mouse = 1, Keyboard = 2, All = 3 };

/// Drops the window's waiting input; answers whether there was any.
bool exFlushInput(InputKind what);

/// Pauses or continues the run.
void simSetRunning(bool running);

/// Which response areas are shown for editing.
struct ShownAreas {
    enum class Mode : uint8_t { Hidden, Shown, EntryFieldOnly };

    Mode mode = Mode::Hidden;
    IconId interaction{};
};

/// For dialogs and commands that use the window and then leave it as they found it.
struct PresentationWindowState {
    bool open = false;
    Window neighbour;  ///< The one just in front of it.
    bool running = false;
    ShownAreas shownAreas;
    IconId editIcon;
    bool captionHidden = false;
};

PresentationWindowState simSaveWindowState();
void simRestoreWindowState(const PresentationWindowState& state);

}  // namespace loom
