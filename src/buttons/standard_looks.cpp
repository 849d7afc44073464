#include "buttons/standard_looks.h"

#include "buttons/smooth_shapes.h"
#include "core/rectangles.h"
#include "platform/drawing/art.h"
#include "platform/drawing/shapes.h"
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
                                    .text = kBlack,
                                    .accent = Color::hex(0x2F7DE1)};

constexpr int kSmallBox = 12;
constexpr int kLargeBox = 13;
/// A radius that makes any of these boxes a disc.
constexpr double kRound = kLargeBox;

/// The shades of a face and its outline.
struct Plate {
    Color edge;
    Color top;
    Color bottom;
};

void drawPlate(Dc dc, const Rect& rect, double radius, const Plate& plate, int edgeWidth = 1) {
    fillSmoothBox(dc, rect, radius, plate.edge);
    fillSmoothBox(dc, rect.inflated(-edgeWidth), radius - edgeWidth, plate.top, plate.bottom);
}

Color lighter(const ButtonColors& colors, int percent) {
    return mixColors(colors.face, colors.highlight, percent);
}
Color darker(const ButtonColors& colors, int percent) {
    return mixColors(colors.face, colors.shadow, percent);
}

Plate softPlate(const StandardLook& look) {
    const ButtonColors& colors = look.colors;
    if (isDisabled(look.state)) return {darker(colors, 30), lighter(colors, 65), lighter(colors, 65)};
    if (isPressed(look.state))
        return {colors.accent, mixColors(lighter(colors, 50), colors.accent, 30),
                mixColors(lighter(colors, 80), colors.accent, 20)};
    return {look.isDefault ? colors.accent : darker(colors, 85), lighter(colors, 92), lighter(colors, 50)};
}

void drawSoftPush(Dc dc, const Rect& rect, const StandardLook& look) {
    constexpr double kRadius = 4;
    drawPlate(dc, rect, kRadius, softPlate(look), look.isDefault ? 2 : 1);
}

void drawBevelledPush(Dc dc, const Rect& rect, const StandardLook& look) {
    const ButtonColors& colors = look.colors;
    const bool pressed = isPressed(look.state);
    const Color face = pressed ? darker(colors, 15) : lighter(colors, 40);
    const Color edge = mixColors(colors.shadow, colors.frame, look.flat || isDisabled(look.state) ? 0 : 45);
    const int edgeWidth = look.isDefault ? 2 : 1;
    drawPlate(dc, rect, look.flat ? 0 : 2, {edge, face, face}, edgeWidth);
    bevelRect(dc, rect.inflated(-edgeWidth), pressed ? darker(colors, 70) : colors.highlight,
              pressed ? face : darker(colors, 45));
}

void drawOutlinedPush(Dc dc, const Rect& rect, const StandardLook& look) {
    constexpr double kRadius = 5;
    constexpr double kRingWidth = 3;
    const Color ink = isDisabled(look.state) ? kGray : kBlack;
    const Color paper = isPressed(look.state) ? kBlack : kWhite;
    if (look.isDefault) frameSmoothBox(dc, rect, kRadius + kMacButtonMargin, kRingWidth, ink);
    drawPlate(dc, rect.inflated(-kMacButtonMargin), kRadius, {ink, paper, paper});
}

enum class Mark { Tick, Cross, Dot };

void drawMark(Dc dc, const Rect& box, Mark mark, Color ink) {
    constexpr int kDotInset = 3;
    switch (mark) {
    case Mark::Tick: return strokeSmoothLine(dc, box, {{0.25, 0.52}, {0.43, 0.71}, {0.76, 0.29}}, 1.8, ink);
    case Mark::Dot: return fillSmoothBox(dc, box.inflated(-kDotInset), kRound, ink);
    case Mark::Cross:
        strokeSmoothLine(dc, box, {{0.29, 0.29}, {0.71, 0.71}}, 1.5, ink);
        strokeSmoothLine(dc, box, {{0.29, 0.71}, {0.71, 0.29}}, 1.5, ink);
    }
}

double radiusFor(Mark mark) { return mark == Mark::Dot ? kRound : mark == Mark::Tick ? 2.5 : 1; }

/// Filled with the accent colour while it is checked.
void drawSoftBox(Dc dc, const Rect& box, Mark mark, const StandardLook& look) {
    const ButtonColors& colors = look.colors;
    Plate plate{colors.shadow, colors.window, colors.window};
    if (isPressed(look.state) || isDisabled(look.state)) plate = softPlate(look);
    if (isChecked(look.state)) {
        Color fill = isPressed(look.state) ? mixColors(colors.accent, colors.frame, 30) : colors.accent;
        if (isDisabled(look.state)) fill = darker(colors, 30);
        plate = {fill, fill, fill};
    }
    drawPlate(dc, box, radiusFor(mark), plate);
    if (isChecked(look.state)) drawMark(dc, mark == Mark::Dot ? box.inflated(-1) : box, mark, kWhite);
}

/// With a shade along the top of its inside.
void drawBevelledBox(Dc dc, const Rect& box, Mark mark, const StandardLook& look) {
    const ButtonColors& colors = look.colors;
    const bool disabled = isDisabled(look.state);
    const Color inside = disabled || isPressed(look.state) ? lighter(colors, 40) : colors.window;
    const Color edge = mixColors(colors.shadow, colors.frame, disabled ? 0 : 45);
    drawPlate(dc, box, radiusFor(mark), {edge, mixColors(inside, colors.shadow, 25), inside});
    if (isChecked(look.state)) drawMark(dc, box, mark, disabled ? colors.shadow : colors.text);
}

void drawOutlinedBox(Dc dc, const Rect& box, Mark mark, const StandardLook& look) {
    const Color ink = isDisabled(look.state) ? kGray : kBlack;
    drawPlate(dc, box, radiusFor(mark), {ink, kWhite, kWhite}, isPressed(look.state) ? 2 : 1);
    if (isChecked(look.state)) drawMark(dc, box, mark, ink);
}

}  // namespace

ButtonColors buttonSystemColors(bool isControl) {
    if (!isControl && !iconGetInfo(topIcon(kCourseFile), sel::kStandardAppearance)) return kFixedColors;
    return {.window = systemColor(SystemColor::Window),
            .frame = systemColor(SystemColor::WindowFrame),
            .face = systemColor(SystemColor::ButtonFace),
            .highlight = systemColor(SystemColor::ButtonHighlight),
            .shadow = systemColor(SystemColor::ButtonShadow),
            .text = systemColor(SystemColor::ButtonText),
            .accent = systemColor(SystemColor::Highlight)};
}

void buttonDrawStandard(Dc dc, ButtonStyle style, const Rect& rect, const StandardLook& look) {
    using enum ButtonStyle;
    const Rect small = rectCentered({kSmallBox, kSmallBox}, rect);
    const Rect large = rectCentered({kLargeBox, kLargeBox}, rect);
    switch (style) {
    case WindowsPush: return drawSoftPush(dc, rect, look);
    case WindowsCheck: return drawSoftBox(dc, large, Mark::Tick, look);
    case WindowsRadio: return drawSoftBox(dc, small, Mark::Dot, look);
    case Windows31Push: return drawBevelledPush(dc, rect, look);
    case Windows31Check: return drawBevelledBox(dc, large, Mark::Cross, look);
    case Windows31Radio: return drawBevelledBox(dc, large, Mark::Dot, look);
    case MacPush: return drawOutlinedPush(dc, rect, look);
    case MacCheck: return drawOutlinedBox(dc, small, Mark::Cross, look);
    case MacRadio: return drawOutlinedBox(dc, small, Mark::Dot, look);
    default: return;
    }
}

void buttonDrawGlyph(Dc dc, const ButtonRecord& button, const Rect& rect, const StandardLook& look) {
    constexpr double kRadius = 3;
    StandardLook plate = look;
    if (isChecked(look.state) && !isDisabled(look.state)) plate.state = ButtonState::Down;
    drawPlate(dc, rect, kRadius, softPlate(plate));
    drawArt(dc, rect.topLeft(), buttonGlyphArt(button), {.disabled = isDisabled(look.state)});
}

}  // namespace loom
