/*
 * Chooses the colours of buttons and sends each style to its renderer. A StandardLook carries
 * state and colours through: buttonDrawStandard only picks between the push and box renderers,
 * while buttonDrawGlyph paints here. For a glyph, glyphPlate turns the state into shades, two
 * smooth boxes make the plate, and the art goes on top.
 */
#include "buttons/standard_looks.h"

#include "buttons/smooth_shapes.h"
#include "platform/drawing/art.h"
#include "platform/drawing/system_colors.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

constexpr ButtonColors kFixedColors{.window = kWhite,
                                    .frame = kBlack,
                                    .face = kLightGray,
                                    .highlight = kWhite,
                                    .shadow = kGray,
                                    .buttonText = kBlack,
                                    .windowText = kBlack};

/// The shades of a glyph button's plate.
struct Plate {
    Color edge;
    Color top;
    Color bottom;
};

Plate glyphPlate(const StandardLook& look) {
    const ButtonColors& colors = look.colors;
    const auto lighter = [&](int percent) { return mixColors(colors.face, colors.highlight, percent); };
    const auto darker = [&](int percent) { return mixColors(colors.face, colors.shadow, percent); };
    // Read from the desktop even when `look.colors` is the fixed set, so a pressed plate follows
    // the desktop's highlight colour.
    const Color accent = systemColor(SystemColor::Highlight);
    if (isDisabled(look.state)) return {darker(30), lighter(65), lighter(65)};
    if (isPressed(look.state))
        return {accent, mixColors(lighter(50), accent, 30), mixColors(lighter(80), accent, 20)};
    return {darker(85), lighter(92), lighter(50)};
}

}  // namespace

ButtonColors buttonSystemColors(bool isControl) {
    // A control never reaches the icon lookup; otherwise a false answer for the course's top icon
    // selects the fixed set.
    if (!isControl && !iconGetInfo(topIcon(kCourseFile), sel::kStandardAppearance)) return kFixedColors;
    return {.window = systemColor(SystemColor::Window),
            .frame = systemColor(SystemColor::WindowFrame),
            .face = systemColor(SystemColor::ButtonFace),
            .highlight = systemColor(SystemColor::ButtonHighlight),
            .shadow = systemColor(SystemColor::ButtonShadow),
            .buttonText = systemColor(SystemColor::ButtonText),
            .windowText = systemColor(SystemColor::WindowText)};
}

void buttonDrawStandard(Dc dc, ButtonStyle style, const Rect& rect, const StandardLook& look) {
    using enum ButtonStyle;
    switch (style) {
    case Windows31Push:
    case WindowsPush:
    case MacPush: return drawStandardPush(dc, style, rect, look);
    // The push and box renderers draw nothing for a native style, so these three must be
    // translated before the call.
    case NativePush: return drawStandardPush(dc, WindowsPush, rect, look);
    case NativeCheck: return drawStandardBox(dc, WindowsCheck, rect, look);
    case NativeRadio: return drawStandardBox(dc, WindowsRadio, rect, look);
    default: return drawStandardBox(dc, style, rect, look);
    }
}

void buttonDrawGlyph(Dc dc, const ButtonRecord& button, const Rect& rect, const StandardLook& look) {
    constexpr double kRadius = 3;
    StandardLook pressed = look;
    // A checked button borrows the pressed plate. A disabled one is left out, because Down would
    // replace the state that glyphPlate needs to pick the disabled shades.
    if (isChecked(look.state) && !isDisabled(look.state)) pressed.state = ButtonState::Down;
    const Plate plate = glyphPlate(pressed);
    fillSmoothBox(dc, rect, kRadius, plate.edge);
    // Inset by one pixel, with radius 2 inside radius 3, this leaves the edge colour showing as an
    // even ring.
    fillSmoothBox(dc, rect.inflated(-1), kRadius - 1, plate.top, plate.bottom);
    drawArt(dc, rect.topLeft(), buttonGlyphArt(button), {.disabled = isDisabled(look.state)});
}

}  // namespace loom
