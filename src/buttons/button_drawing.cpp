/*
 * Measures, places and draws a button's picture and label, and tells whether a point hits it.
 * Drawing goes one way: measureLabel finds font and size, layOut turns them into an image
 * rectangle and a label box, and drawGraphic and drawLabel fill these. The functions that only
 * need bounds run the same measuring and layout over every state, so their results agree with what
 * is drawn. A ButtonLook steers it all: its flags choose fitting and the resolving of states, and
 * a control font in it marks one of the program's own controls, which changes font, colours and
 * smoothing.
 */
#include "buttons/button_drawing.h"

#include "buttons/button_editing.h"
#include "buttons/button_store.h"
#include "buttons/standard_looks.h"
#include "core/rectangles.h"
#include "graphics/picture/pig_button_image.h"
#include "graphics/picture/pig_hit_test.h"
#include "platform/base/arithmetic.h"
#include "platform/drawing/blit.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text.h"
#include "storage/records/records.h"

namespace loom {
namespace {

// The least size of a fitted standard button, before the Macintosh margin is added. One without a
// label comes out at exactly this.
constexpr Size kSmallestFit{32, 20};
/// The blanks that a fitted button has beside its label, on both sides together.
constexpr int kFitBlanks = 6;
// Scales are percentages.
constexpr int kFullScale = 100;

/// The label of one state, measured. Its height leaves the descenders out.
struct Label {
    Font font;
    Color color = kBlack;
    Size size;
    int blankWidth = 0;
};

/// Null when the state shows none.
const ButtonStateEntry* shownEntry(const ButtonRecord& button, const ButtonLook& look, ButtonPart part) {
    // With Resolve, buttonStatePart picks the state whose entry supplies the part; without it only
    // the entry of the look's own state counts.
    const bool resolves = look.flags.has(ButtonDraw::Resolve);
    const ButtonStateEntry& entry = button[resolves ? buttonStatePart(button, look.state, part) : look.state];
    return entry.owns(part) ? &entry : nullptr;
}

Label measureLabel(FileIndex file, const ButtonRecord& button, const ButtonLook& look) {
    Label label{uiFontHandle(look.controlFont.value_or(UiFont::System))};
    // A control font takes the place of the button's label style, which is then not looked up, and
    // the ink stays black.
    const TextStyleId style = look.controlFont ? TextStyleId() : buttonLabelStyle(file, button, look.state);
    // This replaces the whole label, so the size and the blank must be measured after it, with the
    // final font.
    if (txtStyleExists(style)) label = {txtStyleCreateFont(txtStyleLock(style)), txtStyleLock(style).colour};
    const FontMetrics& metrics = fontMetrics(label.font);
    // Ascent 12, descent 3 and no external leading give a height of 9. The bottom of this box
    // serves as the baseline in drawLabel, and descenders hang below it.
    label.size = {textWidth(label.font, look.label),
                  metrics.ascent - metrics.descent - metrics.externalLeading};
    label.blankWidth = textWidth(label.font, " ");
    return label;
}

Size atLeast(Size size, Size least) {
    return {std::max(size.width, least.width), std::max(size.height, least.height)};
}

// Without a fitting flag the target is used as it is, and a button of no standard style keeps its
// own size in the middle of it. A standard one grows with its label: 40 by 10 with blanks of 4
// wants 40 + 24 by 10 + 15, so 64 by 25, and a Macintosh push button adds 4 on each side for 72 by
// 33.
Rect baseRect(const ButtonRecord& button, const ButtonLook& look, const Label& label, const Rect& target) {
    if (!look.flags.hasAny(ButtonDraw::Fit | ButtonDraw::FitImage)) return target;
    if (!buttonIsStandardStyle(button)) return rectCentered(button.size, target);
    // A check box needs room for the box and one blank. This counts only when it exceeds the six
    // blanks: a box of 13 with blanks of 2 needs 15 against 12.
    const int beside = button.flags.has(ButtonFlag::LabelBeside) ? button.size.width + label.blankWidth : 0;
    const Size wanted{label.size.width + std::max(kFitBlanks * label.blankWidth, beside),
                      label.size.height + label.size.height * 3 / 2};
    return rectCentered(atLeast(wanted, kSmallestFit), target)
        .inflated(buttonIsMacPushButton(button) ? kMacButtonMargin : 0);
}

void placeOverImage(ButtonLayout& layout, const ButtonRecord& button, const ButtonLook& look,
                    const Label& label, const Rect& base) {
    // FitImage ignores the origin shift, so the unmoved button starts at the corner of the base.
    const Point shift = look.flags.has(ButtonDraw::FitImage) ? Point{} : buttonOriginShift(button);
    const Rect unmoved = Rect::at(base.topLeft() + shift, button.size);
    if (const ButtonStateEntry* entry = shownEntry(button, look, ButtonPart::Graphic))
        layout.image = unmoved.moved(entry->imageOffset);
    if (const ButtonStateEntry* entry = shownEntry(button, look, ButtonPart::Label)) {
        const Rect stored = entry->labelRect.moved(unmoved.topLeft());
        // A stored width of 0 means no box of its own, so the label is centred on the button. A
        // box that is too small grows about its centre: 20 by 10 for a label of 30 by 9 becomes 30
        // by 10.
        layout.labelBox = stored.width() == 0 ? rectCentered(label.size, unmoved)
                                              : rectCentered(atLeast(stored.size(), label.size), stored);
    }
}

ButtonLayout layOut(const ButtonRecord& button, const ButtonLook& look, const Label& label,
                    const Rect& target) {
    const bool hasLabel = shownEntry(button, look, ButtonPart::Label) != nullptr;
    // A label that the state does not show counts as empty, so it cannot widen a fitted button.
    const Rect base = baseRect(button, look, hasLabel ? label : Label{}, target);
    ButtonLayout layout;
    if (button.flags.has(ButtonFlag::LabelBeside)) {
        // The image gets the full height of the base, and the label takes what is left after one
        // blank.
        layout.image = Rect::at(base.topLeft(), {button.size.width, base.height()});
        const Rect rest{layout.image->right + label.blankWidth, base.top, base.right, base.bottom};
        layout.labelBox = rectCentered({rest.width(), label.size.height}, rest);
    } else if (buttonIsStandardStyle(button)) {
        layout = {base, rectCentered({base.width() - 2 * label.blankWidth, label.size.height}, base)};
    } else {
        placeOverImage(layout, button, look, label, base);
    }
    // Parts that are not shown are removed only now, because the label beside a box is placed by
    // the image's right edge even when there is no graphic.
    if (!shownEntry(button, look, ButtonPart::Graphic)) layout.image.reset();
    if (!hasLabel) layout.labelBox.reset();
    return layout;
}

void drawGraphic(Dc dc, FileIndex file, const ButtonRecord& button, const ButtonLook& look,
                 const Rect& rect) {
    // The clip is undone on return, so it does not cut off a label that reaches beyond the image.
    const DcSaver saver(dc);
    if (!intersectClipRect(dc, rect)) return;
    if (buttonHasCustomGraphic(button)) {
        // The entry cannot be null here: layOut leaves the image out when the state shows no
        // graphic, and then this function is not called.
        const Rect band = buttonBandRect(button.size, shownEntry(button, look, ButtonPart::Graphic)->band);
        (void)pigDrawButtonMask(dc, {file, button.picture}, band, rect);
        return;
    }
    const bool isControl = look.controlFont.has_value();
    const StandardLook standard{look.state, look.flags.has(ButtonDraw::Default), isControl,
                                buttonSystemColors(isControl)};
    if (buttonIsStandardStyle(button))
        return buttonDrawStandard(dc, buttonStyleOnPlatform(button), rect, standard);
    buttonDrawGlyph(dc, button, rectCentered(button.size, rect), standard);
}

constexpr Color kDisabledInk = Color::rgb(127, 127, 127);

/// The ink of a label. A disabled Windows button has an embossed label: a lit copy one pixel right and
/// down, and the label over it.
struct LabelInk {
    Color color;
    std::optional<Color> lit{};
};

bool hasWindowsLook(const ButtonRecord& button) {
    return buttonIsStandardStyle(button) &&
           (buttonIsCheckStyle(button) || buttonStyleOnPlatform(button) == ButtonStyle::WindowsPush);
}

// Black counts as no colour chosen and gives way to the colour that suits the look; a chosen
// colour mostly stays. A custom graphic keeps the style's colour in every state. The order of the
// tests matters: the Windows look settles its disabled labels before the general grey can apply,
// and a pressed Macintosh button turns black ink white and coloured ink black.
LabelInk labelInk(const ButtonRecord& button, const ButtonLook& look, Color styled) {
    if (buttonHasCustomGraphic(button)) return {styled};
    const bool plain = styled.toHex() == 0;
    if (hasWindowsLook(button)) {
        const ButtonColors colors = buttonSystemColors(look.controlFont.has_value());
        if (isDisabled(look.state)) return {plain ? colors.shadow : styled, colors.highlight};
        return {plain ? colors.buttonText : styled};
    }
    if (buttonIsMacPushButton(button) && isPressed(look.state)) return {plain ? kWhite : kBlack};
    if (plain && isDisabled(look.state)) return {kDisabledInk};
    return {styled};
}

void drawLabel(Dc dc, const ButtonRecord& button, const ButtonLook& look, const Label& label,
               const Rect& box) {
    const ButtonStateEntry& entry = *shownEntry(button, look, ButtonPart::Label);
    const Rect text = rectCentered(label.size, box);
    Point baseline{text.left, text.bottom};
    if (entry.labelAlign == ButtonLabelAlign::Left) baseline.x = box.left;
    if (entry.labelAlign == ButtonLabelAlign::Right) baseline.x = box.right - label.size.width;
    // The label moves one pixel right and down with a pressed button.
    if (button.flags.has(ButtonFlag::LabelSinks) && isPressed(look.state)) baseline += {1, 1};

    const DcSaver saver(dc);
    fontSelectBaseline(dc, label.font);
    setBackgroundMode(dc, BackgroundMode::Transparent);
    // The program's own controls keep the desktop's smooth text; a piece's buttons ask for it.
    setTextSmoothing(dc, look.controlFont.has_value() || entry.flags.has(ButtonStateFlag::AntiAliased));
    const LabelInk ink = labelInk(button, look, label.color);
    // The lit copy goes first, so that the label covers it except for the edge at the lower right.
    if (ink.lit) {
        setTextColor(dc, *ink.lit);
        textOut(dc, baseline + Point{1, 1}, look.label);
    }
    setTextColor(dc, ink.color);
    textOut(dc, baseline, look.label);
}

/// What all states cover when the button is laid out in `target`.
Rect extentOf(FileIndex file, const ButtonRecord& button, ButtonLook look, const Rect& target) {
    Rect extent;
    for (const ButtonState state : kButtonStates) {
        look.state = state;
        const Label label = measureLabel(file, button, look);
        ButtonLayout layout = layOut(button, look, label, target);
        if (layout.labelBox) {
            // The label box ends at the baseline, so the descent is added here; otherwise the
            // tails of letters would fall outside the bounds.
            const int lowest =
                rectCentered(label.size, *layout.labelBox).bottom + fontMetrics(label.font).descent;
            layout.labelBox->bottom = std::max(layout.labelBox->bottom, lowest);
        }
        extent = extent.united(layout.image.value_or(Rect{})).united(layout.labelBox.value_or(Rect{}));
    }
    return extent;
}

}  // namespace

ButtonLayout buttonLayout(FileIndex file, const ButtonRecord& button, const ButtonLook& look,
                          const Rect& target) {
    return layOut(button, look, measureLabel(file, button, look), target);
}

// The layout is returned whole even with LabelOnly, which skips the drawing of the image but not
// its place. The label is drawn second, over the image.
ButtonLayout buttonLayoutAndDraw(Dc dc, FileIndex file, const ButtonRecord& button, const ButtonLook& look,
                                 const Rect& target) {
    const Label label = measureLabel(file, button, look);
    const ButtonLayout layout = layOut(button, look, label, target);
    if (layout.image && !look.flags.has(ButtonDraw::LabelOnly))
        drawGraphic(dc, file, button, look, *layout.image);
    if (layout.labelBox) drawLabel(dc, button, look, label, *layout.labelBox);
    return layout;
}

void buttonDrawFull(Dc dc, ButtonId id, const ButtonLook& look, const Rect& target) {
    if (const auto button = buttonGetRecord(id))
        buttonLayoutAndDraw(dc, buttonFileOf(id), *button, look, target);
}

Rect buttonBoundsById(ButtonId id, std::string_view label, const Rect& target) {
    const auto button = buttonGet(id);
    return button ? buttonBounds(*button, label, target) : target;
}

Rect buttonBounds(const ButtonDefinition& button, std::string_view label, const Rect& target) {
    const ButtonLook look{.label = label, .flags = ButtonDraw::Resolve | ButtonDraw::Fit};
    const Rect extent = extentOf(button.file, button.record, look, target);
    // A button that shows nothing in any state takes up the target.
    return extent.empty() ? target : rectCentered(extent.size(), target);
}

// Keeps the area's corner. A custom graphic gets just the size it needs; other buttons fill the
// area and only grow beyond it: 64 by 25 needed in an area of 100 by 20 gives 100 by 25. An
// unknown id gives the area back.
Rect buttonFitArea(ButtonId id, std::string_view label, const Rect& area) {
    const auto button = buttonGetRecord(id);
    const Size needed = buttonBoundsById(id, label, area).size();
    return Rect::at(area.topLeft(),
                    button && buttonHasCustomGraphic(*button) ? needed : atLeast(needed, area.size()));
}

// Draws the button at full size if all its states fit the target, else shrunk, and returns the
// percentage used. Measuring every state keeps the scale and place steady when the state changes.
// An unknown button or an empty target draws nothing and returns 100.
int buttonDrawInDialog(Dc dc, ButtonId id, std::string_view label, const Rect& target, ButtonState state) {
    const auto button = buttonGetRecord(id);
    if (!button || target.empty()) return kFullScale;
    const FileIndex file = buttonFileOf(id);
    const ButtonLook look{label, state, ButtonDraw::Resolve | ButtonDraw::Fit};
    const Rect extent = extentOf(file, *button, look, target);
    const auto drawAt = [&](Dc where, Point corner) {
        // The layout follows its target, so moving the target by this difference puts the corner
        // of the extent exactly at the wanted corner.
        buttonLayoutAndDraw(where, file, *button, look, target.moved(corner - extent.topLeft()));
    };
    if (extent.width() <= target.width() && extent.height() <= target.height()) {
        drawAt(dc, rectCentered(extent.size(), target).topLeft());
        return kFullScale;
    }

    // By the side that overflows the more.
    const bool byWidth =
        int64_t(extent.width()) * target.height() >= int64_t(extent.height()) * target.width();
    // An extent of 200 by 50 in a target of 100 by 40 compares 200 * 40 with 50 * 100, goes by
    // width and gives 50, so 100 by 25 is drawn.
    const int scale = byWidth ? mulDiv(target.width(), kFullScale, extent.width())
                              : mulDiv(target.height(), kFullScale, extent.height());
    const Bitmap full(extent.size());
    // Without the bitmap nothing is drawn, but the caller still learns the scale.
    if (!full) return scale;
    // The colour already on the screen fills the gaps around the button, so that they blend in
    // when shrunk. It has to be read before the button is drawn there.
    full.fill(getPixel(dc, target.center()).value_or(kWhite));
    drawAt(OwnedDc(full), {});
    const Size scaled{mulDiv(extent.width(), scale, kFullScale), mulDiv(extent.height(), scale, kFullScale)};
    drawBlended(dc, rectCentered(scaled, target), full, full.bounds());
    return scale;
}

bool buttonHitTest(ButtonId id, ButtonState state, const Rect& rect, Point point) {
    if (!rect.contains(point)) return false;
    const auto button = buttonGetRecord(id);
    // Buttons without a custom graphic, and ids that yield no record, are hit anywhere in the
    // rectangle.
    if (!button || !buttonHasCustomGraphic(*button)) return true;

    const ButtonLook look{.state = state};
    // From here the point counts from the corner of the unmoved button, the same origin that
    // placeOverImage uses for the label and the image.
    point -= rect.topLeft() + buttonOriginShift(*button);
    const ButtonStateEntry* label = shownEntry(*button, look, ButtonPart::Label);
    // The label's rectangle is hit as a whole, even where the picture under it is transparent.
    if (label && label->labelRect.contains(point)) return true;
    const ButtonStateEntry* image = shownEntry(*button, look, ButtonPart::Graphic);
    if (!image || !Rect::at(image->imageOffset, button->size).contains(point)) return false;
    if (!button->flags.has(ButtonFlag::Transparent)) return true;

    const Result<RecordLock> strip = rmGetRecord({buttonFileOf(id), button->picture});
    // Goes from the button to the strip: with a band corner of (0, 40) and an image offset of (3,
    // 5), the point (10, 9) becomes (7, 44).
    point += buttonBandRect(button->size, image->band).topLeft() - image->imageOffset;
    // A strip that cannot be had counts as a miss, while a failed test of its pixels counts as a
    // hit.
    return strip &&
           pigHitTest(strip->bytes(), buttonFileOf(id), point, Rect{-1, -1, 1, 1}.moved(point)).valueOr(true);
}

}  // namespace loom
