#pragma once

#include <cstdint>

namespace loom {

/// How a blit combines the bits of brush (P), source (S) and destination (D). The value is the truth
/// table: bit P * 4 + S * 2 + D is the result. All 256 values work; the common ones have names.
enum class RasterOp : uint8_t {
    Blackness = 0x00,
    NotSourceErase = 0x11,           ///< ~(S | D)
    NotSourceCopy = 0x33,            ///< ~S
    SourceErase = 0x44,              ///< S & ~D
    DestInvert = 0x55,               ///< ~D
    PatternInvert = 0x5A,            ///< P ^ D
    SourceInvert = 0x66,             ///< S ^ D
    SourceAnd = 0x88,                ///< S & D
    SourceXnor = 0x99,               ///< ~(S ^ D): black source pixels invert, white ones change nothing
    PatternAnd = 0xA0,               ///< P & D
    Keep = 0xAA,                     ///< D
    NotPatternPaint = 0xAF,          ///< ~P | D
    PatternWhereSourceBlack = 0xB8,  ///< S ? D : P
    MergePaint = 0xBB,               ///< ~S | D
    MergeCopy = 0xC0,                ///< P & S
    SourceWherePatternWhite = 0xCA,  ///< P ? S : D
    SourceCopy = 0xCC,               ///< S
    PatternWhereSourceWhite = 0xE2,  ///< S ? P : D
    SourcePaint = 0xEE,              ///< S | D
    PatternCopy = 0xF0,              ///< P
    PatternPaint = 0xFA,             ///< P | D
    Whiteness = 0xFF,
};

/// How lines and shapes combine their pen or brush (P) with the destination (D). Bit P * 2 + D of
/// the value is the result.
enum class Mix : uint8_t {
    Black,
    NotOr,       ///< ~(P | D)
    AndNotPen,   ///< ~P & D
    NotCopy,     ///< ~P
    AndNotDest,  ///< P & ~D
    Invert,      ///< ~D
    Xor,         ///< P ^ D
    NotAnd,      ///< ~(P & D)
    And,         ///< P & D
    NotXor,      ///< ~(P ^ D)
    Keep,        ///< D
    OrNotPen,    ///< ~P | D
    Copy,        ///< P
    OrNotDest,   ///< P | ~D
    Or,          ///< P | D
    White,
};

/// What becomes of the pixels that fall together when a bitmap is shrunk.
enum class StretchMode : uint8_t {
    KeepBlack,  ///< they are combined with AND
    KeepWhite,  ///< they are combined with OR
    Sample,     ///< one of them is taken
    Smooth,     ///< they are averaged
};

}  // namespace loom
