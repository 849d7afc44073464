#pragma once

// The kernel stands at one icon, in one state, and each step does one small piece of work there.

#include "engine/kernel/icon_executor.h"
#include "engine/run/runtime_module.h"

namespace loom {

RuntimeModule& kernelModule();

/// The numbers are stored.
enum class KernelState : uint8_t {
    Enter,
    Done,       ///< The icon's own work is finished.
    Waiting,    ///< Its executor keeps control.
    MouseWait,  ///< A system function waits for the learner to finish a drag.
    Execute,
    PauseBeforeExit,
    Leave,
    Ended,    ///< The top icon has been left.
    Holding,  ///< On a page whose flow has ended.
    SyncWait,
    SoundWait,
};

/// True when the kernel waits, false when it did work.
bool exStep();
/// Whether a step is under way, so that what the piece's own calculations ask for waits for its end.
bool exIsStepping();

// Where it stands.

IconId exCurrentIcon();
/// The icon that counts as "here" for variables: the current one, except on the way to or from a call.
IconId exContextIcon();
KernelState exKernelState();

/// The last one entered of each kind.
IconId exCurrentInteraction();
IconId exCurrentDecision();
IconId exCurrentFramework();

/// Whether the next step has work to do.
bool exIsBusy();
/// False in the middle of an icon's work, when input must stay queued.
bool exStateAllowsEvents();
bool exIsEnded();
/// Whether the icon is current and its work is not finished.
bool exIsCurrentWaiting(IconId icon);

// For executors.

/// Makes the icon current.
void exMoveTo(IconId icon, KernelState state);
/// Makes the child current, to be entered at the next step, and tells the parent.
void exEnterChild(IconId parent, IconId child, FlowFlags flags);

/// The current icon keeps control until `exStopWaiting`.
void exStartWaiting();
/// Also ends a wait that a call has interrupted. Answers whether the icon was waiting.
bool exStopWaiting(IconId icon);
void exHoldKernel();
/// The current icon waits for the sound that plays to finish; the end enters it again.
void exStartSoundWait();
/// Also ends a sound wait that a call has interrupted. Answers whether the icon was waiting.
bool exEndSoundWait(IconId icon);

void exPauseBeforeExit(IconId icon);
/// Without `force` the pause goes on while its Continue button exists. Answers whether it ended one.
bool exEndPauseBeforeExit(bool force);

// For system functions that wait inside a calculation, so that nested idle slices do not step.

void exEnterWaitState();
void exEndWaitState();
void exEnterSyncWait();
void exEndSyncWait();

// Input. Each answers whether it was taken.

/// `exSendInput` to the icon that waits.
bool exSendClick(Point point);
bool exSendKey(int32_t key);
/// To the page on which the kernel holds.
bool exSendHeldValue(int32_t key);

/// For a Decision that repeats until a click or a key.
void exArmClickRepeat(bool armed);
bool exTakeClickRepeat();
bool exClickRepeatSeen();

// After the author has filled in an icon that the run found empty.

void exContinueAtCalc(IconId icon);
void exContinueAtIcon(IconId icon);

}  // namespace loom
