#pragma once

// Sounds stored MACE-compressed, as sounds from the other platform were, turned back into the 8-bit PCM
// that they were made from: three bytes for each byte at 3:1, six at 6:1.

#include <cstdint>
#include <optional>

#include "platform/base/bytes.h"

namespace loom {

enum class MaceRatio : uint8_t { ThreeToOne, SixToOne };

/// Unsigned 8-bit samples, channels interleaved. None when the media library cannot decode it.
std::optional<Bytes> maceExpand(ByteView data, MaceRatio ratio, int channels);

}  // namespace loom
