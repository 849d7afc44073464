#pragma once

// The tracking functions: each hands its arguments to the method of the same name of a tracking provider,
// a scripting Zorb outside the program, and converts the answer. Without a provider every call answers
// nothing and, until the user says otherwise, tells so.

#include <functional>
#include <span>

#include "core/ids.h"
#include "lang/functions/function_ids.h"
#include "lang/values/value.h"

namespace loom {

/// Calls the provider's method for the function, under its current name or else its older one. The
/// answer is left in `out`, empty when there is no provider.
int32_t cmiCallProvider(Value& out, SysFn function, std::span<const Value> arguments);

/// The missing-provider alert, unless the user chose to see no more of it.
void cmiProviderMissing();
/// Shows the alert again at the next call without a provider.
void cmiResetProviderAlert();

/// Writes each provider call with its arguments and answer to the Control Panel's trace.
void cmiSetTrace(bool on);

/// Tells the provider that the presentation's time-out has come.
void cmiSetTimedOut();
/// Reports an interaction whose tracking is on as the learner leaves it.
void cmiAddInteraction(IconId interaction);
/// Reports the score, the time and the logout that the course's settings ask for when the piece quits.
void cmiOnQuit();

enum class TrackedList : uint8_t { Attempts, Objectives };
/// A copy of the list, which `build` makes on first use; it is kept until the piece quits.
Value cmiKeptList(TrackedList which, const std::function<Value()>& build);

void bindTrackingFunctions();

}  // namespace loom
