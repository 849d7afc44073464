#pragma once

// Programs that the desktop starts for us (a mail program, a browser) tell a failure only by how they end.

#include <cstdint>
#include <functional>

#include "platform/system/process.h"

namespace loom {

/// How long the desktop's opener or mail starter is watched: one that ends with a failure does so soon, and
/// one still running by then has found its program.
inline constexpr uint64_t kStarterWatchMs = 30'000;

/// Looks, at the idle loop's polls, whether a started program has ended; when it ends within `watchMs`
/// with a status other than 0, `failed` is called with that status. One still running then is left alone.
void taskWatchProgramEnd(ProcessId program, uint64_t watchMs, std::function<void(int status)> failed);

}  // namespace loom
