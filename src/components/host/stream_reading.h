#pragma once

// The whole of a stream that a plug-in hands over, read from where it stands to its end.

#include <courseloom/plugin.h>

#include <cstddef>
#include <cstdint>

#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

/// As much as a memory block of the program, and so a host memory stream, holds.
inline constexpr size_t kWholeStreamMost = INT32_MAX;

/// What the stream gives until it ends: an end of the stream, or a read that gives nothing. The stream's
/// failure is answered, and so is KOV_E_STREAM_NO_ROOM for a stream that goes on past what a host memory
/// stream holds, so that one that never ends does not hold the program. A stream whose method table cannot
/// be read up to its Read is refused with KOV_E_BAD_ARGUMENT.
Result<Bytes, KovResult> kovReadWholeStream(KovStream* stream);

/// The most bytes that a whole stream is read to, `kWholeStreamMost` unless a test lowers it.
void kovSetWholeStreamLimit(size_t bytes);

}  // namespace loom
