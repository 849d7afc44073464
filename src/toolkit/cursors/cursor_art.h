#pragma once

// The look of the built-in cursors and of the program's own.

#include <optional>
#include <string_view>

#include "platform/windows/cursor.h"
#include "toolkit/cursors/cursor_ref.h"

namespace loom {

struct CursorArt {
    CursorCode code;
    std::string_view picture;
    /// The desktop's shape for it, if there is one; the picture is then only for previews.
    std::optional<StandardCursor> standard;
    Point hotSpot;
};

inline constexpr CursorArt kCursorArt[] = {
    {CursorCode::Arrow, "cursors/arrow", StandardCursor::Arrow},
    {CursorCode::IBeam, "cursors/ibeam", StandardCursor::IBeam},
    {CursorCode::Cross, "cursors/cross", {}, {9, 9}},
    {CursorCode::Plus, "cursors/plus", {}, {8, 8}},
    {CursorCode::Blank, {}, StandardCursor::Blank},
    {CursorCode::Hourglass, "cursors/hourglass", StandardCursor::Wait},
    {CursorCode::Hand, "cursors/hand", {}, {7, 1}},
    {CursorCode::ContextHelp, {}, StandardCursor::Help},
    {CursorCode::TextRuler, "cursors/ruler", {}, {9, 5}},
};

/// Null for a code that names no such cursor.
constexpr const CursorArt* cursorArtOf(CursorCode code) {
    using enum CursorCode;
    code = code == OwnBlank   ? Blank
           : code == OwnHand  ? Hand
           : code == OwnPlus  ? Plus
           : code == OwnCross ? Cross
                              : code;
    for (const CursorArt& art : kCursorArt) {
        if (art.code == code) return &art;
    }
    return nullptr;
}

}  // namespace loom
