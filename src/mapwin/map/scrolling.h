// Scrolling map windows. They have scroll bars only while the course asks for them.
#pragma once

#include "core/ids.h"
#include "platform/windows/message.h"

namespace loom {

/// Fits the bars to the flowline. Does nothing for other kinds of window.
void mapUpdateScrollBars(Window window);
/// Answers the messages of the scroll bars and of the wheel, which also works without bars.
void mapScroll(const Message& message);
void mapScrollToIcon(IconId icon);
/// Turns the course's setting on or off, and takes every window back to its top.
void mapToggleScrollBars();

}  // namespace loom
