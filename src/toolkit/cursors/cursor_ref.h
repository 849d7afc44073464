#pragma once

// The two ways to name a cursor: the code that icons and scripts hold, and a reference, which knows its file.

#include <cstdint>

#include "core/ids.h"

namespace loom {

/// A code above `kCustomCursorBase` is that much more than the number of one of a file's custom cursors;
/// without a file it names one of the program's own. Codes that name nothing stand for the arrow.
enum class CursorCode : int16_t {
    Arrow = 0,
    IBeam = 1,
    Cross = 2,
    Plus = 3,
    Blank = 4,
    Hourglass = 5,
    Hand = 6,

    OwnBlank = 120,
    OwnHand = 121,
    OwnPlus = 122,
    OwnCross = 123,
    ContextHelp = 124,
    TextRuler = 200,
};

inline constexpr int kBuiltInCursorCount = 7;
inline constexpr int kCustomCursorBase = 50;

/// By default the arrow.
struct CursorRef {
    bool custom = false;
    int16_t number = 0;
    FileIndex file = FileIndex::None;

    static constexpr CursorRef inFile(FileIndex file, int number) { return {true, int16_t(number), file}; }
    friend constexpr bool operator==(CursorRef, CursorRef) = default;
};

constexpr bool cursIsBuiltIn(CursorCode code) {
    return code >= CursorCode::Arrow && code <= CursorCode::Hand;
}

constexpr CursorRef cursRefForCode(FileIndex file, CursorCode code) {
    if (cursIsBuiltIn(code)) return {.number = int16_t(code)};
    return int(code) > kCustomCursorBase ? CursorRef::inFile(file, int(code) - kCustomCursorBase)
                                         : CursorRef();
}

constexpr CursorCode cursCodeForRef(CursorRef ref) {
    return CursorCode(ref.number + (ref.custom ? kCustomCursorBase : 0));
}

}  // namespace loom
