#pragma once

// A small button with a piece of artwork, a label or both. It posts `Msg::Command` with its id to its parent,
// and shows its tip (a layout's `tip=`) while the pointer rests on it.

#include <string>
#include <string_view>

#include "platform/windows/message.h"

namespace loom {

inline constexpr std::string_view kBitmapButtonClass = "BmpButt";

/// Also the `style=` of a layout.
enum class BitmapButtonStyle : uint32_t {
    Thin = 0x0800,       ///< A narrower edge.
    Radio = 0x1000,      ///< A press checks it, clears the others of its group and reports at once.
    Flat = 0x2000,       ///< The artwork with a shadow; the window takes that size.
    GlyphOnly = 0x4000,  ///< Only shows the artwork, in its size.
    Exclusive = 0x8000,  ///< A press clears the others of its group; otherwise a push button.
};

struct BitmapButtonSpec {
    int id = 0;
    Rect rect;
    std::string label;
    std::string art;
    Flags<BitmapButtonStyle> style;
    /// A group is a run of siblings, in the order of their creation.
    bool startsGroup = false;
    std::string tip;
};

void bmpbutRegisterClass();
Window bmpbutCreate(Window parent, const BitmapButtonSpec& spec);

/// Without artwork of its own, the pressed button shows the normal one.
void bmpbutSetArt(Window button, std::string_view art, std::string_view pressedArt = {});
/// A checked button looks pressed.
void bmpbutSetChecked(Window button, bool checked);
bool bmpbutIsChecked(Window button);

}  // namespace loom
