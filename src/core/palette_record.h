#pragma once

#include "platform/base/bytes.h"
#include "platform/drawing/palette.h"

namespace loom {

/// A palette as it is stored and handed to plug-ins: u16 version, u16 count, then red, green, blue and flags
/// for each entry. Nothing for an empty palette.
inline Bytes paletteToLog(const Palette& palette) {
    constexpr uint16_t kVersion = 0x300;
    if (!palette) return {};
    ByteWriter out;
    out.u16(kVersion).u16(palette.size());
    for (const PaletteEntry& entry : palette.entries())
        out.u8(entry.red).u8(entry.green).u8(entry.blue).u8(entry.flags);
    return out.take();
}

}  // namespace loom
