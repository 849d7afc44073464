#pragma once

// Window classes, the life of a window, the window tree, and what a window carries.

#include <any>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/drawing/system_colors.h"
#include "platform/windows/cursor.h"
#include "platform/windows/message.h"

namespace loom {

/// Children and siblings are always clipped, so no style asks for that.
enum class WindowStyle : uint32_t {
    Child = 1 << 0,  ///< lies in its parent's client area; without it a window is top-level
    Visible = 1 << 1,
    Disabled = 1 << 2,
    Border = 1 << 3,  ///< a thin line
    DialogFrame = 1 << 4,
    SizingFrame = 1 << 5,
    Caption = 1 << 6,
    SystemMenu = 1 << 7,  ///< the icon and the close button in the caption
    MinimizeBox = 1 << 8,
    MaximizeBox = 1 << 9,
    HorizontalScroll = 1 << 10,
    VerticalScroll = 1 << 11,
    ToolWindow = 1 << 12,  ///< a floating palette, with a small caption
    TabStop = 1 << 13,
    Group = 1 << 14,
    ClassicMetrics = 1 << 15,  ///< a lower caption and menu bar, which older courses are laid out for
};
using WindowStyles = Flags<WindowStyle>;

inline constexpr WindowStyles kMainWindowStyle = WindowStyle::Caption | WindowStyle::SystemMenu |
                                                 WindowStyle::SizingFrame | WindowStyle::MinimizeBox |
                                                 WindowStyle::MaximizeBox;

struct WindowClass {
    std::string name;  ///< compared without regard to case
    WindowProc proc = defaultWindowProc;
    /// What `Msg::EraseBackground` fills with by default; nothing when absent.
    std::optional<SystemColor> background;
    /// Shown over the client area; without one the cursor stays as it is.
    Cursor cursor = standardCursor(StandardCursor::Arrow);
    bool doubleClicks = false;    ///< otherwise a double click is two presses
    bool redrawOnResize = false;  ///< otherwise only what a resize adds is invalidated
};

/// False when the name is taken. Classes last until `platformEnd`.
bool registerWindowClass(WindowClass windowClass);
/// Registers a class like `baseName` whose procedure is `proc` on top of the base's.
bool registerSuperclass(std::string_view name, std::string_view baseName, ChainedProc proc);
/// Null when there is no such class.
const WindowClass* findWindowClass(std::string_view name);

struct WindowSpec {
    std::string className;
    std::string text;
    WindowStyles style;
    /// With its frame; in the parent's client area for a child, otherwise on the screen.
    Rect rect;
    /// Of a top-level window, its owner: it stays above that window and is destroyed with it.
    Window parent;
    int id = 0;
    /// For the class's procedure, at `Msg::Create`.
    std::any parameter;
};

/// Sends `NcCreate`, `Create`, `Size` and `Move`, then shows the window when its style says so. It starts
/// on top of its siblings. None when the class or a child's parent is missing, or the procedure refuses.
Window createWindow(const WindowSpec& spec);
/// Destroys a window with its children and the windows it owns. Allowed inside its own messages.
void destroyWindow(Window window);
bool isWindow(Window window);

std::string windowClassName(Window window);
bool isWindowOfClass(Window window, std::string_view className);

/// Replaces one window's procedure and returns the one it had.
WindowProc setWindowProc(Window window, WindowProc proc);
/// Puts `proc` on top of one window's procedure and returns that, for `setWindowProc` to put back.
WindowProc subclassWindow(Window window, ChainedProc proc);

WindowStyles windowStyle(Window window);
/// Changes the frame, `TabStop` and `Group`; `Child`, `Visible` and `Disabled` stay as they are.
void setWindowStyle(Window window, WindowStyles style);
int windowId(Window window);
void setWindowId(Window window, int id);

/// Through `Msg::GetText` and `Msg::SetText`.
std::string windowText(Window window);
void setWindowText(Window window, std::string_view text);
/// The artwork shown in the caption, by its name.
void setWindowIcon(Window window, std::string_view artName);

/// A disabled window and its descendants get no input. Returns whether it was enabled.
bool enableWindow(Window window, bool enable);
/// The window's own state, whatever its ancestors'.
bool isWindowEnabled(Window window);

/// Greys a command in the window's system menu and caption, or makes it available again.
void enableSystemCommand(Window window, SystemCommand command, bool enable);
/// False also when the window's style or state does not offer the command.
bool isSystemCommandEnabled(Window window, SystemCommand command);

// The tree. Lists are copies, topmost window first.

/// None for a top-level window.
Window parentWindow(Window window);
/// None for a child window.
Window ownerWindow(Window window);
/// The top-level window that a window is or lies in.
Window topLevelWindow(Window window);
/// Whether `window` is a descendant of `ancestor`.
bool isChildWindow(Window ancestor, Window window);
std::vector<Window> childWindows(Window parent);
std::vector<Window> topLevelWindows();
/// The children in the order of their creation, which is a dialog's tab order.
std::vector<Window> childWindowsInTabOrder(Window parent);
Window childWindowById(Window parent, int id);
Window siblingAbove(Window window);
Window siblingBelow(Window window);
/// The pop-up of `owner` that was active last, or `owner` itself.
Window lastActivePopup(Window owner);

// A window carries at most one object of each type, until after its `Msg::NcDestroy`. When a window is
// destroyed inside one of its own messages, the objects live until that message has been answered.

void setWindowAttachment(Window window, std::type_index type, std::shared_ptr<void> object);
void* windowAttachment(Window window, std::type_index type);

/// Null when there is no such window.
template <typename T>
T* attachWindowData(Window window, T value = {}) {
    setWindowAttachment(window, typeid(T), std::make_shared<T>(std::move(value)));
    return static_cast<T*>(windowAttachment(window, typeid(T)));
}
/// Null when the window carries no T.
template <typename T>
T* windowData(Window window) {
    return static_cast<T*>(windowAttachment(window, typeid(T)));
}
template <typename T>
void detachWindowData(Window window) {
    setWindowAttachment(window, typeid(T), nullptr);
}

}  // namespace loom
