#pragma once

// For tests: input as if from the user, pictures of the screen, and the moments when the program is idle.
// Input is only queued; while a menu, a drop-down list or a chooser is open, it goes straight to that.

#include <functional>
#include <optional>
#include <string_view>

#include "platform/drawing/bitmap.h"
#include "platform/windows/message.h"

namespace loom {

void injectMouseMove(Point onScreen);
/// `button` is `Left`, `Right` or `Middle`. A press is a double click only when it says so.
void injectMouseButton(MouseKey button, bool down, bool doubleClick = false);
/// Moves there, presses and releases.
void injectClick(Point onScreen, MouseKey button = MouseKey::Left);
void injectMouseWheel(int delta);
/// Where the close button in a window's caption lies on the screen; none when its frame has none.
std::optional<Point> closeButtonOnScreen(Window window);

/// One key going down or up; it types what it would with the modifiers that are down.
void injectKey(VirtualKey key, bool down, bool onKeypad = false);
/// Presses the modifiers and the key, and releases them.
void injectKeyStroke(KeyStroke stroke, bool onKeypad = false);
/// Types UTF-8 text key by key.
void injectText(std::string_view utf8);
/// A dead key, by the accent it stands for: one of ` ' ^ ~ "
void injectDeadKey(char accent);
/// UTF-8 text as an input method commits it.
void injectComposedText(std::string_view utf8);

/// As when the user activates another program's window: none of the program's windows is active.
void injectOtherProgramInFront();

/// All the program's windows, with their frames and open menus, on a plain desktop; in device pixels.
Bitmap captureScreen();
/// The colour shown at a point of the screen.
Color screenPixel(Point onScreen);
/// The colour that the desktop was last handed for a point of the topmost window of ours there, as Qt keeps
/// it for the window, without painting anything anew; none where no such window lies.
std::optional<Color> handedPixel(Point onScreen);

enum class IdleKind {
    Waiting,  ///< the program is about to sleep until a message comes
    Polling,  ///< it has asked many times in a row for input that is not there
};

/// While a handler is set, it is called in place of sleeping. It returns whether it did something; when
/// it did not, the program sleeps briefly and asks again.
void setIdleHandler(std::function<bool(IdleKind)> handler);

}  // namespace loom
