/*
 * Connects a dialog's controls with one text style, which holds the truth: the controls are set
 * from it, and no copy of its values is kept here. A click or choice goes through react, which
 * lets change alter the style inside txtStyleEdit and then shows the controls anew. Characters are
 * shown from the effective style, with the default's values filled in, while the check boxes tell
 * what the style itself sets. Pictures are invalidated by show and painted later by draw.
 */
#include "dialogs/text/style_controls.h"

#include "core/text/string_table.h"
#include "dialogs/pickers/color_dialog.h"
#include "dialogs/pickers/cursors_dialog.h"
#include "dialogs/properties/property_frame.h"
#include "dialogs/text/font_dialogs.h"
#include "dialogs/text/font_lists.h"
#include "dialogs/text/number_format.h"
#include "dialogs/text/style_editing.h"
#include "graphics/ui_fonts.h"
#include "mapwin/map/icon_picture.h"
#include "platform/drawing/text.h"
#include "toolkit/cursors/cursor_preview.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"

namespace loom {
namespace {

enum Item {
    kSetsFaceItem = 9,
    kSetsSizeItem,
    kBoldItem,
    kItalicItem,
    kUnderlineItem,
    kShiftedItem = 16,
    kSetsColorItem,
    kSetsFormatItem,
    kFaceItem,
    kSizeItem,
    kShiftItem,
    kFormatItem,
    kColorItem,
    kSampleItem,
    kNotInteractiveItem = 27,
    kFirstTriggerItem,  ///< The three follow `HotTextTrigger`.
    kLastTriggerItem = 30,
    kHighlightItem,
    kSetsCursorItem,
    kCursorItem = 34,
};
constexpr int kSampleText = 7199;

constexpr std::pair<int, FontStyle> kStyleBoxes[] = {
    {kBoldItem, FontStyle::Bold}, {kItalicItem, FontStyle::Italic}, {kUnderlineItem, FontStyle::Underline}};
// The two share one check box, and the list beside it picks between them.
constexpr FontStyles kShifts = FontStyle::Superscript | FontStyle::Subscript;

/// A box that says whether the style sets an attribute, and the control that has its value.
struct ValueBox {
    int box;
    int value;
    TextAttribute attribute;
};
constexpr ValueBox kValueBoxes[] = {{kSetsFaceItem, kFaceItem, TextAttribute::Face},
                                    {kSetsSizeItem, kSizeItem, TextAttribute::Size},
                                    {kSetsColorItem, kColorItem, TextAttribute::Color},
                                    {kSetsFormatItem, kFormatItem, TextAttribute::NumberFormat}};

std::optional<int> chosenSize(Window dialog, const TextStyle& effective) {
    const int listed = int(dlgListSelectedData(dialog, kSizeItem));
    // "Other ..." asks for the size in a dialog of its own. Cancelling that gives nothing, the
    // style stays as it is, and the show() in react selects the old size again.
    if (listed != kOtherFontSize) return listed;
    return chooseFontSize(
        {fontNameGet(effective.fontNameId), effective.pointSize, effective.styleBits.bits()});
}

}  // namespace

bool StyleControls::isChecked(int item) const { return dlgIsButtonChecked(dialog_, item); }

void StyleControls::fill() const { fontFaceListFill(dialog_, kFaceItem); }

void StyleControls::show() const {
    showCharacters();
    showInteractivity();
    // These are painted from the style, so they need invalidating after a change. The plus signs
    // turn the enumerators into ints, giving the list one type together with kDestinationItem.
    for (const int picture : {+kColorItem, +kSampleItem, +kCursorItem, kDestinationItem})
        dlgInvalidateItem(dialog_, picture);
}

void StyleControls::showCharacters() const {
    const TextStyle& style = txtStyleLock(style_);
    for (const ValueBox& box : kValueBoxes) {
        dlgCheckButton(dialog_, box.box, style.sets(box.attribute));
        // The default style supplies what other styles leave unset, so its own boxes cannot be
        // switched off.
        dlgEnableItem(dialog_, box.box, !txtStyleIsDefault(style_));
        dlgEnableItem(dialog_, box.value, style.sets(box.attribute));
    }
    // Taken from the effective style, so a control whose box is unchecked shows, disabled, the
    // value that the style inherits.
    const TextStyle effective = txtStyleEffective(style_);
    const std::string face = fontNameGet(effective.fontNameId);
    listSelectByText(dialog_, kFaceItem, face);
    fontSizeListFill(dialog_, kSizeItem, face, effective.pointSize);
    dlgSetItemText(dialog_, kSetsFormatItem, numberFormatSample(effective.numberFormat));

    // A bit counts just where the mask says that the style sets it. Bold inherited from the
    // default style leaves the Bold box unchecked.
    const FontStyles on = style.styleBits & fontStylesIn(style.mask);
    for (const auto& [box, bit] : kStyleBoxes) dlgCheckButton(dialog_, box, on.has(bit));
    dlgCheckButton(dialog_, kShiftedItem, on.hasAny(kShifts));
    dlgEnableItem(dialog_, kShiftItem, on.hasAny(kShifts));
    // The data is 1 for subscript and 0 for superscript, as changeCharacters reads it. With
    // neither bit on, the disabled list shows superscript.
    dlgListSelectData(dialog_, kShiftItem, on.has(FontStyle::Subscript));
}

void StyleControls::showInteractivity() const {
    const TextStyle& style = txtStyleLock(style_);
    const bool interactive = style.sets(TextAttribute::Interactivity);
    // Highlight and cursor go with clicking. CursorWithin makes a style interactive without a
    // click, so it leaves both disabled.
    const bool clickable = interactive && style.interactivity != HotTextTrigger::CursorWithin;
    dlgCheckRadio(dialog_, kNotInteractiveItem, kLastTriggerItem,
                  interactive ? kFirstTriggerItem + raw(style.interactivity) : kNotInteractiveItem);
    for (int radio = kNotInteractiveItem; radio <= kLastTriggerItem; ++radio)
        dlgEnableItem(dialog_, radio, style.isNamed() && !txtStyleIsDefault(style_));

    dlgCheckButton(dialog_, kHighlightItem, style.sets(TextAttribute::AutoHighlight));
    dlgCheckButton(dialog_, kSetsCursorItem, style.sets(TextAttribute::Cursor));
    // Without a trigger Navigate To is cleared, but it is not checked from the style here, as the
    // dialog owns that state. This must come before the box is read to enable the destination.
    if (!interactive) dlgCheckButton(dialog_, kNavigateItem, false);
    dlgEnableItem(dialog_, kHighlightItem, clickable);
    dlgEnableItem(dialog_, kSetsCursorItem, clickable);
    dlgEnableItem(dialog_, kNavigateItem, interactive);
    dlgEnableItem(dialog_, kCursorItem, isChecked(kSetsCursorItem));
    dlgEnableItem(dialog_, kDestinationItem, isChecked(kNavigateItem));
}

bool StyleControls::react(const DlgCommand& command) const {
    if (!command.clicked(command.item) && !command.changed(command.item)) return false;
    // The click has already toggled its box, so change() finds the new state in the controls.
    // Showing follows even when nothing changed, because a cancelled choice leaves the controls
    // out of step with the style.
    const bool changed = txtStyleEdit(style_, [&](TextStyle& style) { change(style, command.item); });
    show();
    return changed;
}

void StyleControls::change(TextStyle& style, int item) const {
    for (const ValueBox& box : kValueBoxes) {
        if (item != box.box) continue;
        if (!isChecked(item)) return txtStyleClearAttributes(style, box.attribute);
        // Checking a box makes the inherited value the style's own. The effective style is
        // stripped of the other attributes and the one left is copied over: with a default size of
        // 12, checking the size box sets 12, and the text looks the same as before.
        TextStyle inherited = txtStyleEffective(style_);
        txtStyleClearAttributes(inherited, inherited.mask.without(box.attribute));
        return txtStyleCopyAttributes(inherited, style);
    }
    // Items below 27 concern characters, the rest interactivity. Navigate To and its destination
    // match no branch in either method, so they leave the style unchanged.
    item < kNotInteractiveItem ? changeCharacters(style, item) : changeInteractivity(style, item);
}

void StyleControls::changeCharacters(TextStyle& style, int item) const {
    const auto setBits = [&](FontStyles which, FontStyles on) {
        txtStyleSetStyleBits(style, which, on);
        // A bit switched off is also dropped from what the style sets, so that it is inherited
        // again. Going from superscript to subscript sets the one and clears the other. The
        // default style has nothing to inherit from and keeps its bits set.
        if (!txtStyleIsDefault(style_)) txtStyleClearAttributes(style, attributesOf(which.without(on)));
    };
    for (const auto& [box, bit] : kStyleBoxes) {
        if (item == box) setBits(bit, isChecked(box) ? bit : FontStyles());
    }
    if (item == kShiftedItem || item == kShiftItem) {
        const FontStyles shift =
            dlgListSelectedData(dialog_, kShiftItem) ? FontStyle::Subscript : FontStyle::Superscript;
        setBits(kShifts, isChecked(kShiftedItem) ? shift : FontStyles());
    } else if (item == kFaceItem) {
        txtStyleSetFontName(style, dlgListText(dialog_, kFaceItem, dlgListCurSel(dialog_, kFaceItem)));
    } else if (item == kSizeItem) {
        if (const auto size = chosenSize(dialog_, txtStyleEffective(style_))) txtStyleSetSize(style, *size);
    } else if (item == kFormatItem) {
        if (const auto format = chooseNumberFormat(style.numberFormat))
            txtStyleSetNumberFormat(style, *format);
    } else if (item == kColorItem) {
        if (const auto color = colorDialogRun(style.colour, ColorDialogCaption::TextColor))
            txtStyleSetColor(style, *color);
    }
}

void StyleControls::changeInteractivity(TextStyle& style, int item) const {
    constexpr TextAttributes kOfClicks = TextAttribute::AutoHighlight | TextAttribute::Cursor;
    if (item == kNotInteractiveItem) {
        txtStyleClearAttributes(style, kOfClicks | TextAttribute::Interactivity);
    } else if (item <= kLastTriggerItem) {
        // Radio 28 gives trigger 0, 29 gives 1 and 30 gives 2, so the items must keep the order of
        // the enum.
        txtStyleSetInteractivity(style, HotTextTrigger(item - kFirstTriggerItem));
        // Drops what showInteractivity disables for this trigger, so that no hidden highlight or
        // cursor stays in the style.
        if (style.interactivity == HotTextTrigger::CursorWithin) txtStyleClearAttributes(style, kOfClicks);
    } else if (item == kHighlightItem) {
        isChecked(item) ? txtStyleSetAutoHighlight(style)
                        : txtStyleClearAttributes(style, TextAttribute::AutoHighlight);
    } else if (item == kSetsCursorItem) {
        // The hand is a starting value, which the cursor control can then replace.
        isChecked(item) ? txtStyleSetCursor(style, uint16_t(CursorCode::Hand))
                        : txtStyleClearAttributes(style, TextAttribute::Cursor);
    } else if (item == kCursorItem) {
        if (const auto cursor = cursorDialogRun(style_.file(), txtStyleCursorRef(style_)))
            txtStyleSetCursor(style, uint16_t(cursCodeForRef(*cursor)));
    }
}

void StyleControls::draw(const DlgDrawing& drawing) const {
    const bool enabled = dlgIsItemEnabled(dialog_, drawing.item);
    const Color fill = drawing.item == kColorItem ? txtStyleEffective(style_).colour : kWhite;
    const Rect inside = drawPictureWell(drawing, enabled ? fill : systemColor(SystemColor::ButtonFace));
    // A disabled well is left empty in the button colour, so the pictures below need not handle an
    // attribute that is not set.
    if (!enabled) return;
    if (drawing.item == kSampleItem) drawSample(drawing.dc, inside);
    if (drawing.item == kCursorItem) cursDrawPreview(drawing.dc, txtStyleCursorRef(style_), inside);
    if (drawing.item == kDestinationItem) {
        const IconId link = txtStyleLink(style_);
        drawGlyphCentered(drawing.dc, link ? mapIconPicture(link) : Glyph::NavigateUnlinked, inside);
    }
}

void StyleControls::drawSample(Dc dc, const Rect& rect) const {
    const TextStyle effective = txtStyleEffective(style_);
    fontSelectBaseline(dc, txtStyleCreateFont(effective));
    setTextColor(dc, effective.colour);
    drawText(dc, rect, strLoadText(kSampleText), {.alignX = AlignX::Center, .alignY = AlignY::Center});
}

}  // namespace loom
