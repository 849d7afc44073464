#pragma once

// The download stream: a component of the program's own (`CLSID_DownloadStream`) that fetches a URL and
// offers what came as a stream to read, for linked media that a plug-in reads.

#include <courseloom/plugin.h>

#include <string_view>

#include "platform/base/error.h"

namespace loom {

/// Adds the class to the core's table; before plug-in hosting starts.
Error downloadStreamRegister();

/// A stream over everything the URL holds, fetched before it returns. `KOV_E_BAD_ARGUMENT` without a URL
/// or an output, `KOV_E_STREAM_NOT_ALLOWED` for a URL whose scheme no transfer carries, and
/// `KOV_E_STREAM_IO` for a fetch that failed, timed out or was cancelled; `*out` is null on every failure.
KovResult urlOpenStream(const char* url, KovStream** out);

}  // namespace loom
