#pragma once

// GIF files made at test time, which the image codecs read but do not write: one colour all over.

#include <cstdint>

#include "platform/base/bytes.h"
#include "platform/base/geometry.h"

namespace loom::test {

/// A GIF89a of `size` in the one colour 0xRRGGBB. Its pixel codes are three bits wide throughout: a clear
/// code comes before every second pixel, so the decoder's table never grows.
inline Bytes gifFile(Size size, uint32_t rgb) {
    constexpr uint8_t kFourColourTable = 0x81;
    constexpr uint8_t kCodeSize = 2;
    constexpr uint32_t kClear = 4;
    constexpr uint32_t kEnd = 5;
    constexpr int kCodeBits = 3;
    constexpr size_t kLongestBlock = 255;
    ByteWriter out;
    out.bytes(asBytes("GIF89a")).u16(uint16_t(size.width)).u16(uint16_t(size.height));
    out.u8(kFourColourTable).u8(0).u8(0);
    out.u8(uint8_t(rgb >> 16)).u8(uint8_t(rgb >> 8)).u8(uint8_t(rgb));
    for (int unused = 1; unused < 4; ++unused) out.u8(0).u8(0).u8(0);
    out.u8(',').u16(0).u16(0).u16(uint16_t(size.width)).u16(uint16_t(size.height)).u8(0).u8(kCodeSize);

    Bytes data;
    uint32_t bits = 0;
    int held = 0;
    const auto code = [&](uint32_t value) {
        bits |= value << held;
        for (held += kCodeBits; held >= 8; held -= 8, bits >>= 8) data.push_back(uint8_t(bits));
    };
    const int pixels = size.width * size.height;
    for (int pixel = 0; pixel < pixels; ++pixel) {
        if (pixel % 2 == 0) code(kClear);
        code(0);
    }
    code(kEnd);
    if (held > 0) data.push_back(uint8_t(bits));
    for (size_t at = 0; at < data.size(); at += kLongestBlock) {
        const size_t length = std::min(kLongestBlock, data.size() - at);
        out.u8(uint8_t(length)).bytes(ByteView(data).subspan(at, length));
    }
    out.u8(0).u8(';');
    return out.take();
}

}  // namespace loom::test
