#pragma once

// For tests: audio outputs made while capturing is on play into memory as fast as they can, so that a test
// can look at the samples that played, and a sound ends at once.

#include <cstdint>
#include <vector>

namespace loom {

/// Also forgets what was captured, and lets go of a hold.
void mediaCaptureAudio(bool on);
/// While held, a sound that plays into the capture stays at its first buffer, still playing, until the hold
/// is let go: so that a test can look at what goes on while a sound plays. Only the sound's own thread
/// waits; pausing, stopping or seeking the sound ends its wait, since that waits for the sound's thread.
void mediaHoldCapturedAudio(bool hold);
bool mediaCapturingAudio();

/// Signed 16-bit samples as they reached the sink, channels interleaved, in the order they came.
std::vector<int16_t> mediaCapturedAudio();
/// How many buffers reached the sink.
int32_t mediaCapturedBuffers();

}  // namespace loom
