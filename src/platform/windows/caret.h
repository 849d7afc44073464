#pragma once

// The one blinking caret. It is laid over its window when presenting, so drawing never has to avoid it.

#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// Replaces the caret by a hidden one at 0, 0 of the window's client area.
void createCaret(Window window, Size size);
void destroyCaret();
/// Hiding is counted. Both do nothing unless the window is the caret's, or none.
void showCaret(Window window = {});
void hideCaret(Window window = {});
void setCaretPosition(Point position);
Point caretPosition();
Window caretWindow();
bool isCaretShown();

/// How long the caret stays on, and off.
inline constexpr int kCaretBlinkMs = 530;

/// Lets an input method compose text for a window, or stops that; allowed at first.
void enableInputMethod(Window window, bool enable);
/// Drops the text that an input method is composing.
void cancelInputComposition();

}  // namespace loom
