#pragma once

// The sound that movies play through the media library's own output, kept for a test: while a
// `MovieSoundCapture` lives, the library's choice of sound output for a movie falls on a sink of the test's,
// which plays in real time and remembers what reached it.

#include <cstdint>

namespace loom::test {

class MovieSoundCapture {
public:
    MovieSoundCapture();
    ~MovieSoundCapture();
    MovieSoundCapture(const MovieSoundCapture&) = delete;
    MovieSoundCapture& operator=(const MovieSoundCapture&) = delete;

    /// Forgets what was captured.
    void reset();
    /// Signed 16-bit samples that reached the sink, all channels counted.
    int64_t samples() const;
    /// The largest magnitude among them; 0 for silence.
    int32_t loudest() const;
};

}  // namespace loom::test
