#pragma once

#include "platform/base/bytes.h"

namespace loom {

/// A checksum of less than 64 KB. It leaves out the last four bytes or fewer, and stored sums rely on that.
inline uint32_t checksumDwords(ByteView data) {
    ByteReader in(data);
    uint32_t sum = uint16_t(data.size());
    for (uint32_t left = sum; left > 4; left -= 4) sum = (sum + in.u32()) | left;
    return sum;
}

}  // namespace loom
