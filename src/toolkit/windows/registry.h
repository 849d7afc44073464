#pragma once

// The table of the program's open windows, and opening a window by what it is to show.

#include <functional>
#include <optional>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"
#include "toolkit/windows/window_types.h"

namespace loom {

struct WindowEntry {
    Window window;
    WindowType type = WindowType::None;
    uint32_t id = 0;
    /// Whether the toolbar was wanted when the window was last placed.
    bool placedWithToolbar = false;
    /// The window's registration as a drop target (`WindowHooks::takeDrops`); 0 for none.
    intptr_t dropToken = 0;
};

/// Both leave this whole folder as new: no windows, openers or hooks.
void wndRegistryInit();
void wndRegistryTerm();

/// The shell names these two as soon as they exist. The toolbar is a child of the main window.
void wndSetMainWindow(Window window);
Window wndMainWindow();
void wndSetToolbar(Window window);
Window wndToolbar();

void wndRegister(Window window, WindowType type, uint32_t id = 0);
void wndRegisterAndRaise(Window window, WindowType type, uint32_t id = 0);
void wndUnregister(Window window);
void wndSetPlacedWithToolbar(Window window, bool withToolbar);

/// Makes every registered window of a kind that takes drops, and that has no drop target, one; for when the
/// hooks are set after such windows entered.
void wndStartDropTargets();
/// Revokes the drop targets of all registered windows; before the hooks go.
void wndStopDropTargets();

/// 0 and `None` for a window that is not registered.
uint32_t wndIdOf(Window window);
WindowType wndTypeOf(Window window);

Window wndFindByType(WindowType type);
Window wndFindByTypeId(WindowType type, uint32_t id);
/// The topmost map or library window.
Window wndTopDocumentWindow();

/// A copy of the table, in the order of registration.
std::vector<WindowEntry> wndEntries();
/// The registered children of the main window, the bottom one first.
std::vector<WindowEntry> wndChildEntries();

/// These two walk those lists until `visit` answers false, and give the window at which it did.
using WindowVisitor = std::function<bool(const WindowEntry&)>;
Window wndForEach(const WindowVisitor& visit);
Window wndSearchChildren(const WindowVisitor& visit);

// Opening by type.

struct WindowRequest {
    WindowType type = WindowType::None;
    uint32_t id = 0;
    std::optional<Point> position;  ///< In the main window; only dialogs heed it.
    Window behind;                  ///< The new window goes behind this one, or else to the front.
};

/// Answers the new window for a map, the presentation, the expression inspector and a dialog; otherwise none.
using WindowOpener = std::function<Window(const WindowRequest&)>;
/// Each folder sets those of its own windows at start-up. A dialog of the framework needs none.
void windSetOpener(WindowType type, WindowOpener open);
/// Empty when none was set.
WindowOpener windOpenerOf(WindowType type);

/// Brings the window of that type and id, or of that type and id 0, to the front; or else has it opened.
Window windOpenEx(const WindowRequest& request);
inline Window windOpen(WindowType type, uint32_t id = 0, std::optional<Point> position = std::nullopt) {
    return windOpenEx({type, id, position});
}

/// Notes in the current course which windows are open, for `DocumentObserver::fileSaving`.
void windSaveOpenWindows();
/// The topmost of the reopened windows, which opened first, and the bottom one, which opened last.
struct ReopenedWindows {
    Window first;
    Window last;
};
/// Opens them again in their old order, unless `restore` is false, and forgets the note.
ReopenedWindows windRestoreOpenWindows(bool restore, bool skipPresentation);

}  // namespace loom
