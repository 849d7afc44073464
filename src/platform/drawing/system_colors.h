#pragma once

#include "platform/base/color.h"

namespace loom {

inline constexpr Color kDarkGray = Color::rgb(64, 64, 64);
inline constexpr Color kGray = Color::rgb(128, 128, 128);
inline constexpr Color kLightGray = Color::rgb(192, 192, 192);

/// The colour that lies `percent` of the way from one colour to another.
constexpr Color mixColors(Color from, Color to, int percent) {
    const auto mix = [percent](int a, int b) { return a + (b - a) * percent / 100; };
    return Color::rgb(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

/// The parts of the user interface that take their colour from the desktop style.
enum class SystemColor {
    ScrollBar,
    Workspace,  ///< behind the child windows of the main window
    Window,
    WindowFrame,
    WindowText,
    Highlight,
    HighlightText,
    ButtonFace,
    ButtonShadow,
    ButtonDarkShadow,
    ButtonLight,
    ButtonHighlight,
    ButtonText,
    GrayText,
    ActiveCaption,
    ActiveCaptionText,
    InactiveCaption,
    InactiveCaptionText,
    Tooltip,
    TooltipText,
};

Color systemColor(SystemColor part);

/// What the screen reports, whatever the real one is.
inline constexpr int kScreenBitsPerPixel = 32;
inline constexpr int kScreenDotsPerInch = 96;

}  // namespace loom
