#pragma once

// Movies of the answering test driver ("answering.xmo", "*.amv"), whose file holds every answer the driver
// gives: a movie of a picture and frames that its driver describes, or refuses to.

#include <courseloom/movie_driver.h>

#include <string>

#include "platform/base/bytes.h"

namespace loom::test {

/// The driver's answers to messages 0 to 43, then the movie's information.
inline constexpr size_t kAnsweredMessages = 44;

/// A movie of `frames` frames of `width` by `height` at `rate`, every message of which succeeds but
/// `failing` (0 for none).
inline std::string answeringMovie(int32_t failing, int32_t width = 32, int32_t height = 24,
                                  int32_t frames = 3, double rate = 10) {
    ByteWriter out;
    for (size_t message = 0; message < kAnsweredMessages; ++message)
        out.u8(failing != 0 && message == size_t(failing) ? XMO_FAILED : XMO_OK);
    out.i32(0).i32(0).i32(width).i32(height).i32(frames).f64(rate).i16(0);
    return std::string(asText(out.take()));
}

}  // namespace loom::test
