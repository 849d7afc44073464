/*
 * Builds the bytes of a one-image cursor from fields that a test can spoil; the planes keep their
 * size whatever the fields say.
 */
#pragma once

#include "platform/base/bytes.h"

namespace loom {

/// A small cursor file, sound unless a field is changed.
struct CurFile {
    static constexpr size_t kPlaneSize = 32 * 32 / 8;

    uint16_t type = 2;
    // Header, two colours and two planes of 128: 304 bytes.
    uint32_t imageSize = 40 + 8 + 2 * kPlaneSize;
    uint32_t offset = 22;
    int side = 32;
    uint16_t depth = 1;

    Bytes bytes() const {
        ByteWriter out;
        out.u16(0).u16(type).u16(1).zeros(4).point16({3, 20}).u32(imageSize).u32(offset);
        out.u32(40).point32({side, 2 * side}).u16(1).u16(depth).zeros(24 + 8);
        out.zeros(kPlaneSize - 4).u32(0x0F).bytes(Bytes(kPlaneSize - 4, 0xFF)).u32(0xFFFFFF00);
        return out.take();
    }
};

}  // namespace loom
