#pragma once

// Inside this folder only: the state of the kernel's module.

#include <array>
#include <vector>

#include "engine/kernel/kernel.h"
#include "engine/kernel/run_settings.h"
#include "engine/state/state_slots.h"

namespace loom {

struct KernelPosition {
    IconId icon{};
    KernelState state = KernelState::Enter;
    IconId decision{};
    IconId interaction{};
    IconId framework{};
};

struct CallFrame {
    KernelPosition caller{};
    IconId interaction{};   ///< That of the called icon, if it is a response.
    IconId lastResponse{};  ///< Of that interaction, before the call.
    IconId called{};
};

/// As many as the call stack's record has room for.
inline constexpr size_t kMaxCallDepth = 1600;

struct Navigation {
    IconId from{};
    IconId to{};
    FlowFlags flags{};
};

/// A ring with one entry more than the largest log, since that also holds the current icon.
struct IconLog {
    std::array<IconId, kMaxIconLogSize + 1> entries{};
    int size = 0;
    int position = 0;
    bool wrapped = false;
    StateSlot slot{};
};

struct KernelData {
    KernelPosition at{};
    IconId context{};
    bool paused = false;

    std::vector<CallFrame> calls{};
    StateSlot callsSlot{};
    Navigation navigation{};
    IconLog log{};

    bool resume = false;
    bool trackAll = false;
    IconId resumeIcon{};
    IconId exitIcon{};
    bool clickRepeatArmed = false;
    bool clickRepeatSeen = false;

    bool pausePending = false;  ///< The run would have paused, but the mouse is being tracked.
    IconId lastEmptyIcon{};     ///< Its editor has been opened once, so now the run passes it.
};

KernelData& kernelData();

/// Notes an Interaction, Decision or Framework as the current one of its kind.
void exNoteEntered(IconId icon);
/// Tells live expressions that the flow has entered or left the icon.
void exRaiseWithinChanged(IconId icon);
void exLogIcon(IconId icon);

}  // namespace loom
