#pragma once

#include "platform/windows/caret.h"

namespace loom {

/// Gives a window the caret and shows it, filling a rectangle of the client area.
inline void caretShow(Window window, const Rect& place) {
    createCaret(window, place.size());
    setCaretPosition(place.topLeft());
    showCaret(window);
}

}  // namespace loom
