#pragma once

// The program's own drop target: a component of the host's drop-target class, made for each window of the
// program that takes files and data from other programs (maps, libraries, the presentation and the main
// window) and registered for it through the media services. It answers the drag-and-drop calls that the
// media services pass on, and hands each step to what the window kind does with it (`DropTargetHooks`).

#include <courseloom/plugin.h>

#include <functional>

#include "platform/base/error.h"
#include "platform/windows/file_drops.h"

namespace loom {

/// What the windows do while something is dragged over them and dropped; the shell fills them at start-up.
/// Points are on the screen, as the platform layer gives them.
struct DropTargetHooks {
    /// Whether the window takes anything now: of a kind that does, with no modal dialog open.
    std::function<bool(Window window)> accepts = [](Window) { return false; };
    /// The first move over the window; whether a drop there could be taken.
    std::function<bool(const FileDrag& drag)> enter = [](const FileDrag&) { return false; };
    /// Each move, the first included; whether a drop at that point would be taken.
    std::function<bool(const FileDrag& drag)> over = [](const FileDrag&) { return false; };
    /// The drag left, or ended with a drop: the feedback goes.
    std::function<void()> leave = [] {};
    /// Whether what was dropped came in.
    std::function<bool(const DroppedFiles& drop)> drop = [](const DroppedFiles&) { return false; };
};
DropTargetHooks& dropTargetHooks();

/// Adds the class to the core's table; before plug-in hosting starts.
Error dropTargetRegister();

/// Whether the target is one of the program's own rather than a plug-in's.
bool isHostDropTarget(const KovDropTarget* target);

/// Makes a drop target for the window and registers it through the media services; the token of the
/// registration, or 0 when there are no media services or the registration failed.
KovDropToken mediaReaderForWindow(Window window);
/// Revokes the registration; true for no token.
bool mediaReaderRelease(KovDropToken token);

}  // namespace loom
