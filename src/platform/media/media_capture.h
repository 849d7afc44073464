#pragma once

// For tests: audio outputs made while capturing is on play into memory as fast as they can, so that a test
// can look at the samples that played, and a sound ends at once.

#include <cstdint>
#include <vector>

namespace loom {

/// Also forgets what was captured.
void mediaCaptureAudio(bool on);
bool mediaCapturingAudio();

/// Signed 16-bit samples as they reached the sink, channels interleaved, in the order they came.
std::vector<int16_t> mediaCapturedAudio();
/// How many buffers reached the sink.
int32_t mediaCapturedBuffers();

}  // namespace loom
