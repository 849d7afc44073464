/*
 * Lets the author set the font, colours, place and entry options of an interaction's text field,
 * and shows the result at once on the stage. Loading puts the field up first, because the format
 * controls are filled from the live field and not from stored settings. Each handler looks the
 * field up again by its interaction, so no pointer is held while it is erased or made anew. Typed
 * numbers and dragging on the stage meet in the stored rectangle, which one writes and the other
 * reads back into the boxes. The sample is drawn from a temporary field, so it needs none on the
 * stage.
 */
#include "dialogs/responses/text_field_dialog.h"

#include "core/text/format.h"
#include "core/text/string_table.h"
#include "dialogs/pickers/color_dialog.h"
#include "dialogs/properties/property_frame.h"
#include "dialogs/responses/area_fields.h"
#include "dialogs/text/font_lists.h"
#include "displayedit/objects/edited_list.h"
#include "engine/controls/entry_field.h"
#include "engine/controls/entry_fields.h"
#include "engine/objects/object_erasing.h"
#include "engine/presentation/screen_update.h"
#include "engine/responses/response_options.h"
#include "graphics/glyphs/glyphs.h"
#include "platform/drawing/shapes.h"
#include "sysfuncs/properties/icon_expressions.h"
#include "text/fonts/font_choices.h"
#include "text/formatting/text_formatting.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/printing/printing.h"

namespace loom {
namespace {

// Item numbers of the dialog. Those from kFont to kMode are disabled as one run when there is no
// field, so a control numbered between 9 and 25 goes with them.
enum Item {
    kFont = 9,
    kSize = 11,
    kOtherSize = 12,
    kBold = 14,
    kItalic = 15,
    kUnderline = 16,
    kTextColor = 20,
    kTextColorLabel,
    kBackground,
    kBackgroundLabel,
    kMode = 25,
    kActionKeys = 28,
    kEntryMarker = 30,
    kIgnoreNull = 31,
    kEraseOnExit = 32,
    kAreaOffset = 33,
    kCharacterLimit = 43,
    kAutoEntry = 44,
};

// Read in both directions, to tick the boxes from the field's style and to find the bit of a box
// that was clicked.
constexpr std::pair<int, FontStyle> kStyleChecks[] = {
    {kBold, FontStyle::Bold}, {kItalic, FontStyle::Italic}, {kUnderline, FontStyle::Underline}};
// Taken when the typed size is zero or negative.
constexpr int kUsualSize = 12;
// Width of the strip left of the sample's text in which the marker is centred.
constexpr int kMarkerWidth = 20;
/// The sample moves right by this much when the marker stands before it.
constexpr int kMarkerShift = 10;
// Put into the action keys box on loading when that is empty.
constexpr std::string_view kUsualActionKey = "Return";

// Null when the interaction has no entry field at the moment, so callers must allow for that.
EntryField* fieldOf(IconId interaction) {
    return dynamic_cast<EntryField*>(exFindObject(interaction, ObjectNumber::EntryField));
}

// A copy, so changing it leaves the field as it was; changes go through format().
TextStyle styleOf(EntryField& field) { return textObjGetState(field.text()).style; }

// The stored rectangle, or the first one that a field gets as long as none is stored.
Rect fieldArea(IconId interaction) {
    return iconPropGetRect(interaction, PropertyTag::EntryFieldRect).value_or(kFirstEntryFieldRect);
}

/// The field's settings as they are printed, in this order.
enum PrintLabel : uint16_t {
    // Each value is added to the dialog's text base to find its format string, so the width's is
    // textBase + 2. The order here must stay that of the strings.
    kTitleLabel = 1,
    kWidthLabel,
    kHeightLabel,
    kLeftLabel,
    kTopLabel,
    kCharacterLimitLabel,
    kAutoEntryLabel,
    kActionKeysLabel,
    kEntryMarkerLabel,
    kIgnoreNullLabel,
    kEraseOnExitLabel,
};

/// The field's size and place, printed after its title: each its expression, or else its number.
struct AreaLine {
    uint16_t label;
    PropertyTag tag;
    // Used only when the interaction has no expression under the tag.
    int (*number)(const Rect&);
};
constexpr AreaLine kAreaLines[] = {
    {kWidthLabel, PropertyTag::EntryFieldWidth, [](const Rect& area) { return area.width(); }},
    {kHeightLabel, PropertyTag::EntryFieldHeight, [](const Rect& area) { return area.height(); }},
    {kLeftLabel, PropertyTag::EntryFieldX, [](const Rect& area) { return area.left; }},
    {kTopLabel, PropertyTag::EntryFieldY, [](const Rect& area) { return area.top; }},
};

class TextFieldDialog : public PropertyFrame {
public:
    // Only the title and the entry options are in the item table. Format, size and place have no
    // entry here, so the methods below show, apply and print them.
    TextFieldDialog()
        : PropertyFrame(
              {item::title().printedAs(kTitleLabel),
               item::expression(kCharacterLimit, PropertyTag::CharacterLimit).printedAs(kCharacterLimitLabel),
               item::check(kAutoEntry, sel::kAutoEntryAtLimit).printedAs(kAutoEntryLabel),
               item::text(kActionKeys, PropertyTag::HotKey).printedAs(kActionKeysLabel),
               item::check(kEntryMarker, sel::kShowEntryMarker).printedAs(kEntryMarkerLabel),
               item::check(kIgnoreNull, sel::kIgnoreNullEntries).printedAs(kIgnoreNullLabel),
               item::check(kEraseOnExit, sel::kEraseTextOnExit).printedAs(kEraseOnExitLabel)}) {}

    void printBeside(IconId interaction, const DlgItemDesc& item, int textBase) const override {
        // This is called for one item at a time; acting on the title alone prints the four lines
        // once. If only the width has an expression, its text is printed for the width and plain
        // numbers for the other three.
        if (item.kind != DlgItemKind::Title) return;
        const Rect area = fieldArea(interaction);
        for (const AreaLine& line : kAreaLines) {
            const std::string value = iconPropHas(interaction, line.tag)
                                          ? iconExpressionText(interaction, line.tag)
                                          : std::to_string(line.number(area));
            printTextLine(fmtPrintf(strLoadText(textBase + line.label), value), 1);
        }
    }

private:
    bool worksInPresentation() override { return true; }
    bool wantsPresentation() override { return true; }
    void onAdjustPresentation(PresentationWindowState& state) override {
        state.shownAreas = {ShownAreas::Mode::EntryFieldOnly, icon()};
    }

    void onLoad() override {
        PropertyFrame::onLoad();
        // Comes after the base has loaded the table, or the box would look empty even when keys
        // are stored.
        if (!dlgItemHasText(dialog(), kActionKeys)) dlgSetItemText(dialog(), kActionKeys, kUsualActionKey);
        // The field must be on the stage before its format can be read below.
        showField();
        area_.load(storedArea());
        fontFaceListFill(dialog(), kFont);
        if (EntryField* field = fieldOf(icon())) return showFormat(*field);
        for (int item = kFont; item <= kMode; ++item) dlgEnableItem(dialog(), item, false);
    }

    bool onValidate(const DlgCommand& command) override {
        // A box that still has the focus has not reported losing it, so what was typed there is
        // applied now, before anything is checked.
        applyNumbers();
        applyOtherSize();
        // The expressions of the area are stored only once the base has accepted the rest.
        return PropertyFrame::onValidate(command) && area_.storeExpressions();
    }

    void onChanged(const DlgCommand& command) override {
        // Typed values wait until the box is left, so that a half-typed number does not move or
        // resize the field.
        if (command.kind == DlgCommandKind::LostFocus && area_.has(command.item)) applyNumbers();
        if (command.kind == DlgCommandKind::LostFocus && command.item == kOtherSize) applyOtherSize();
        if (command.clicked(kEntryMarker)) showField();
        // Clicks on items that have nothing to do with the format come here too; changeStyle drops
        // them at the end.
        if (command.kind == DlgCommandKind::Clicked || command.kind == DlgCommandKind::Changed)
            changeFormat(command.item);
    }

    /// The field is made anew from the old settings, and keeps what the learner has typed.
    void onCancel() override {
        PropertyFrame::onCancel();
        EntryField* field = fieldOf(icon());
        if (!field) return;
        // Copied, because the text belongs to the field that the next line erases.
        const std::string typed = field->text().text;
        exObjectErase(*field);
        exEntryFieldShow(icon());
        exEntryFieldSetText(icon(), typed);
    }

    void onClosing(int item) override {
        // Done before the field may be erased, so that it is not still selected then.
        tbDeselectAll();
        exEntryFieldRect(icon());  // moves it to where its expressions now say
        exEntryFieldSetActive(icon(), setting(sel::kShowEntryMarker));
        // Without a text entry response the field was up only for this dialog, so it goes away
        // again.
        if (!respHasKind(icon(), AttachKind::TextEntry)) exObjectErase(icon(), ObjectNumber::EntryField);
        exUpdateScreen();
        PropertyFrame::onClosing(item);
    }

    void onDrawItem(const DlgDrawing& drawing) override {
        EntryField* field = fieldOf(icon());
        // The base draws the picture, and everything else when there is no field to take a colour
        // from. Any owner-drawn item that remains and is not the text colour is painted as the
        // background.
        if (drawing.item == kPictureItem || !field) return PropertyFrame::onDrawItem(drawing);
        drawPictureWell(drawing,
                        drawing.item == kTextColor ? styleOf(*field).colour : field->text().backColour);
    }

    void onDrawItemFocus(const DlgDrawing& drawing, bool focused) override {
        constexpr SwatchLabel kSwatches[] = {{kTextColor, kTextColorLabel}, {kBackground, kBackgroundLabel}};
        if (!drawSwatchFocus(dialog(), drawing, focused, kSwatches))
            PropertyFrame::onDrawItemFocus(drawing, focused);
    }

    void drawPicture(Dc dc, const Rect& inside) override { drawEntryFieldSample(dc, icon(), inside); }

    void onStageMouseDown(Point at, bool) override {
        // The field is tried first, and the Continue button gets the press only when the field did
        // not take it.
        if (!pressStageObject(fieldOf(icon()), at))
            pressStageObject(exFindObject(icon(), ObjectNumber::ContinueButton), at);
    }

    // The stage has the new place already, so only the boxes are brought up to date.
    void onStageChanged() override { area_.showNumbers(storedArea()); }

    Rect storedArea() const { return fieldArea(icon()); }

    // Puts the field up with its present settings and makes it the only selected object. It is
    // looked up after exEntryFieldShow, since there may have been none before.
    void showField() {
        exEntryFieldShow(icon());
        exEntryFieldSetActive(icon(), setting(sel::kShowEntryMarker));
        exEntryFieldSetFrame(icon(), true);
        exUpdateScreen();
        tbDeselectAll();
        if (EntryField* field = fieldOf(icon())) tbSelectObject(*field, true);
        tbShowChanges();
        repaintPicture();
    }

    void applyNumbers() {
        const Rect typed = area_.typedArea(storedArea());
        // The call stands first so that it runs even when the numbers are the same. If the stored
        // width is 200 and 200 is typed, nothing more happens unless an expression was dropped;
        // 240 goes on to be stored and shown.
        if (!area_.dropReplacedExpressions() && typed == storedArea()) return;
        if (failed(iconPropSetRect(icon(), PropertyTag::EntryFieldRect, typed))) return;
        showField();
        area_.showNumbers(typed);
    }

    void showFormat(EntryField& field) {
        const TextStyle style = styleOf(field);
        listSelectByText(dialog(), kFont, fontNameGet(style.fontNameId));
        showSizes(style);
        for (const auto& [check, bit] : kStyleChecks)
            dlgCheckButton(dialog(), check, style.styleBits.has(bit));
        dlgListSelectData(dialog(), kMode, raw(field.text().mode));
    }

    /// A size that the face does not offer is an "other" one.
    void showSizes(const TextStyle& style) {
        const std::string face = fontNameGet(style.fontNameId);
        fontSizeListFill(dialog(), kSize, face, style.pointSize);
        // If a face offers 10, 12 and 14 and the text has 13, any row for 13 is removed, the
        // "other" row is chosen and the box beside it shows 13.
        if (std::ranges::count(fontSizesOf(face), style.pointSize) == 0) {
            dlgListDeleteData(dialog(), kSize, style.pointSize);
            dlgListSelectData(dialog(), kSize, kOtherFontSize);
        }
        // Must come last, as it looks at which row is chosen.
        showOtherSize(style.pointSize);
    }

    // The box is enabled and filled only while the "other" row is chosen. applyOtherSize relies on
    // that state.
    void showOtherSize(int size) {
        const bool isOther = dlgListSelectedData(dialog(), kSize) == kOtherFontSize;
        dlgEnableItem(dialog(), kOtherSize, isOther);
        dlgSetItemText(dialog(), kOtherSize, isOther ? std::to_string(size) : "");
    }

    void applyOtherSize() {
        // A disabled box means that a size from the list holds; applying the emptied box would
        // override it.
        if (!dlgIsItemEnabled(dialog(), kOtherSize)) return;
        const int typed = dlgGetItemInt(dialog(), kOtherSize);
        // A typed 0 or -5 becomes 12, and a number above the largest is cut down to it.
        setSize(typed > 0 ? std::min(typed, kLargestTypedFontSize) : kUsualSize);
    }

    // An unchanged size causes no redrawing, but the box is rewritten either way. After 0 is typed
    // over a size of 12, the field stays as it is and the box shows 12 again.
    void setSize(int size) {
        EntryField* field = fieldOf(icon());
        if (field && size != styleOf(*field).pointSize)
            format([=](TextObject& text) { textObjSetSize(text, size); });
        showOtherSize(size);
    }

    void changeFormat(int item) {
        EntryField* field = fieldOf(icon());
        if (!field) return;
        // Reads the list that was changed, so it has a meaning only for the items that are lists.
        const auto chosen = [&] { return int(dlgListSelectedData(dialog(), item)); };
        switch (item) {
        case kFont: {
            const std::string face = dlgListText(dialog(), kFont, dlgListCurSel(dialog(), kFont));
            format([&](TextObject& text) { textObjSetFontName(text, face); });
            // Each face has its own sizes, so the size list is filled again and the present size
            // may turn into an "other" one.
            return showSizes(styleOf(*field));
        }
        // Choosing "other" keeps the present size: with 12 in use nothing is formatted, and the
        // box opens with 12 in it.
        case kSize: return setSize(chosen() == kOtherFontSize ? styleOf(*field).pointSize : chosen());
        case kMode: return format([&](TextObject& text) { text.mode = DrawMode(chosen()); });
        case kTextColor: return chooseColor(item, styleOf(*field).colour);
        case kBackground: return chooseColor(item, field->text().backColour);
        default: return changeStyle(item);
        }
    }

    void changeStyle(int item) {
        const auto found = std::ranges::find(kStyleChecks, item, &std::pair<int, FontStyle>::first);
        if (found == std::end(kStyleChecks)) return;
        // The bit is named apart from its value, so clearing Bold passes Bold with an empty value.
        const FontStyles value = dlgIsButtonChecked(dialog(), item) ? found->second : FontStyles();
        format([&](TextObject& text) { textObjSetStyleBits(text, found->second, value); });
    }

    void chooseColor(int item, Color current) {
        const std::optional<Color> color = colorDialogRun(current);
        // No colour comes back when the author backs out, and the old one stays.
        if (!color) return;
        format([&](TextObject& text) {
            // Both arms of the choice must have the same type, so the assignment is cast to void.
            item == kTextColor ? textObjSetTextColour(text, *color) : void(text.backColour = *color);
        });
        // format() repaints the picture but not the swatch.
        dlgInvalidateItem(dialog(), item);
    }

    // Every change of font, size, style, mode or colour passes through here, so that the stage and
    // the sample stay in step with the field.
    void format(const std::function<void(TextObject&)>& change) {
        if (EntryField* field = fieldOf(icon())) field->format(change);
        exUpdateScreen();
        repaintPicture();
    }

    // The boxes for size and place. Their numbers are applied in applyNumbers, their expressions
    // stored in onValidate.
    AreaFields area_{*this, kAreaOffset, PropertyTag::EntryFieldX};
};

}  // namespace

void drawEntryFieldSample(Dc dc, IconId interaction, const Rect& rect) {
    constexpr std::string_view kSample = "abc";
    // Only its style and back colour are read, so the rectangle given here does not affect the
    // sample.
    const auto field = std::make_shared<EntryField>(interaction, kFirstEntryFieldRect);
    const TextStyle style = styleOf(*field);
    const DcSaver saved(dc);
    intersectClipRect(dc, rect);
    fillRect(dc, rect, Brush::solid(field->text().backColour));

    const bool marked = iconGetInfo(interaction, sel::kShowEntryMarker);
    // With the centre at (100, 40), a text 24 wide and an ascent of 12, the baseline starts at
    // (88, 44), or at (98, 44) with the marker, which is then centred between 78 and 98.
    const Point baseline =
        rect.center() + Point{-txtStyleTextWidth(style, kSample) / 2 + (marked ? kMarkerShift : 0),
                              txtStyleMetrics(style).ascent / 3};
    txtStyleTextOut(dc, style, baseline, kSample);
    if (marked)
        drawGlyphCentered(dc, Glyph::EntryMarker,
                          {baseline.x - kMarkerWidth, rect.top, baseline.x, rect.bottom});
}

void textFieldDialogRegister() { dlgSetHandler<TextFieldDialog>(DialogId::TextFieldProperties); }

}  // namespace loom
