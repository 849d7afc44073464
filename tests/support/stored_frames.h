#pragma once

// Damage to the frames a Frame movie icon keeps in the course, for tests of what reads them.

#include <cstdint>

#include "core/ids.h"
#include "platform/base/error.h"

namespace loom::test {

/// Gives the frames that `movie` keeps in the course a bit count of `bits` in their bitmap header, which the
/// frame reader decodes only at 8; the error of reading or storing the movie's header record.
Error giveStoredFramesBitCount(IconId movie, uint16_t bits);

}  // namespace loom::test
