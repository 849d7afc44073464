#pragma once

// The messages of the tool link and the status codes that its requests answer. Tools written by others
// speak these numbers: see docs/tool-link.md.

#include <cstdint>

namespace loom {

enum class LinkMessage : uint32_t {
    Call = 1226,      ///< a tool asks for a system function; its block is the request
    Reply = 1227,     ///< the answer to a call, sent to the tool window that asked
    Register = 1228,  ///< a tool's window comes (lParam 1) or goes (lParam 0)
    Running = 1229,   ///< posted to this program itself: a tool now owns the input (1) or gave it back (0)
    Modal = 1230,     ///< a command tool enters (1) or leaves (0) a modal bracket
    Forward = 1231,   ///< sent to a command tool: its window (wParam) comes to the front; it answers 1
};

/// The texts are those of the calculation language's errors of the same numbers.
enum class LinkStatus : uint32_t {
    Success = 0,
    OutOfMemory = 11,
    TooManyArguments = 15,
    BadBlock = 18,  ///< a malformed block, no target window, a lost reply, no tool running
    UnknownFunction = 21,
    NotEnoughArguments = 29,
    NotOnTarget = 47,
    NoTargetFile = 48,
    ModalDialog = 49,
    TargetRunning = 50,
    ToolboxOpen = 51,
    BadParameter = 52,
    Busy = 57,  ///< the requester asks again after a pause
    NotModal = 58,
    OtherCommand = 63,
    NotACommand = 64,
};

/// What the authoring program is doing, as a registration answers it: `Ready`, or a sum of the rest.
enum class EditorState : uint32_t {
    Ready = 1,
    NoCourse = 2,
    Running = 4,  ///< never reported by this program, which pauses first; peers still send it
    BlockingDialog = 8,
    ToolboxOpen = 16,
};

}  // namespace loom
