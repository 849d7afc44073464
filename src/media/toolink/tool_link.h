#pragma once

// The tool link: other programs of the same user (command tools, knowledge-object wizards, a second
// instance of this program that runs a wizard piece) register their windows with this program and call
// its system functions, and this program, started as such a wizard, calls the one it serves.
// docs/tool-link.md gives the wire format.

#include <array>
#include <compare>
#include <span>

#include "core/containers/id_set.h"
#include "lang/functions/function_ids.h"
#include "lang/values/value.h"
#include "media/toolink/link_status.h"
#include "platform/base/bytes.h"
#include "platform/system/local_link.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// A window of another program: the connection it speaks through and its number in that program.
/// The most windows that tools may have registered at once, of each kind of tool.
inline constexpr size_t kMostToolWindows = LongSet::kMaxCount;

struct ToolWindow {
    LinkPeer peer = LinkPeer::None;
    uint32_t window = 0;
    friend auto operator<=>(const ToolWindow&, const ToolWindow&) = default;
};

/// The program this one serves, as its command line named it.
struct LinkTarget {
    uint32_t window = 0;  ///< the link number of its main window; 0 when this program serves no other
    uint32_t icon = 0;    ///< the icon it started this program for; without it nothing is called
    bool commandTool = false;
};

/// Opens this program's endpoint, which other programs reach by `wizMainWindowNumber`. Without a
/// private link folder the program runs on, and no tool can reach it.
bool wizLinkInit();
void wizLinkShutdown();

/// The number of the main window on the link, which a tool is given as "-TargetWindow".
uint32_t wizMainWindowNumber();

void wizSetTarget(const LinkTarget& target);
const LinkTarget& wizTarget();
/// Whether this program was started to serve another.
bool wizIsClient();

// The serving side.

/// Whether a tool's window is there to be registered: it has a number, and its program is still connected.
bool wizToolWindowExists(ToolWindow window);
/// A tool's window comes or goes. Answers the `EditorState` flags, or 0 when the window was not taken.
uint32_t wizRegisterTool(ToolWindow window, bool registering);
/// Why a request cannot be served in this state of the program, the flags tested in a fixed order; `Success`
/// when it can.
LinkStatus wizStateRefusal(uint32_t editorState);
/// Serves a request; the status goes back as the result of the call. Only registered tool windows are
/// served.
LinkStatus wizHandleRequest(ByteView request, ToolWindow sender);
/// Drops the windows whose program has gone. Whether any is left.
bool wizPruneToolWindows();
bool wizIsToolWindow(ToolWindow window);
/// The program whose request is being served, while a system function runs for it.
LinkPeer wizRequestingPeer();
/// How long a tool that is asked to come forward has to answer.
inline constexpr uint32_t kForwardTimeoutMs = 2000;

/// Asks a tool to bring its window to the front, as when its command is chosen while it runs. Whether it
/// answered that it did; a tool that does not answer in time is left as it is.
bool wizBringToolForward(ToolWindow window, uint32_t timeoutMs = kForwardTimeoutMs);
/// This program came in front of the tool that works on it, as when the author clicks its main window:
/// the tool is asked to come in front again, the command tool that holds the input before a wizard. A
/// program that serves another leaves its windows where its target put them.
void wizKeepToolInFront();

// The side of a program that serves another.

/// Registers or unregisters this program's presentation window with the target. The target's answer,
/// or 0 when nothing was sent. A refused registration says why and ends the piece.
uint32_t wizRegisterWithTarget(Window presentation, bool registering);

/// Calls a system function of the target; the three results are the function's result, "EvalMessage"
/// and "IOStatus". A busy target is asked again after a short pause, as long as it is there.
LinkStatus wizCallTarget(SysFn function, std::span<const Value> arguments, std::array<Value, 3>& results);

}  // namespace loom
