#include "dialogs/responses/text_field_dialog.h"

#include "dialogs/pickers/color_dialog.h"
#include "dialogs/properties/property_frame.h"
#include "dialogs/responses/area_fields.h"
#include "displayedit/objects/edited_list.h"
#include "engine/controls/entry_field.h"
#include "engine/controls/entry_fields.h"
#include "engine/objects/object_erasing.h"
#include "engine/presentation/screen_update.h"
#include "engine/responses/response_options.h"
#include "graphics/glyphs/glyphs.h"
#include "platform/drawing/shapes.h"
#include "text/fonts/font_choices.h"
#include "text/formatting/text_formatting.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

enum Item {
    kFont = 9,
    kSize = 11,
    kOtherSize = 12,
    kBold = 14,
    kItalic = 15,
    kUnderline = 16,
    kTextColor = 20,
    kBackground = 22,
    kMode = 25,
    kActionKeys = 28,
    kEntryMarker = 30,
    kIgnoreNull = 31,
    kEraseOnExit = 32,
    kAreaOffset = 33,
    kCharacterLimit = 43,
    kAutoEntry = 44,
};

constexpr std::pair<int, FontStyle> kStyleChecks[] = {
    {kBold, FontStyle::Bold}, {kItalic, FontStyle::Italic}, {kUnderline, FontStyle::Underline}};
constexpr int kUsualSize = 12;
constexpr int kMarkerWidth = 20;

EntryField* fieldOf(IconId interaction) {
    return dynamic_cast<EntryField*>(exFindObject(interaction, ObjectNumber::EntryField));
}

TextStyle styleOf(EntryField& field) { return textObjGetState(field.text()).style; }

class TextFieldDialog : public PropertyFrame {
public:
    TextFieldDialog()
        : PropertyFrame({item::title(), item::expression(kCharacterLimit, PropertyTag::CharacterLimit),
                         item::check(kAutoEntry, sel::kAutoEntryAtLimit),
                         item::text(kActionKeys, PropertyTag::HotKey),
                         item::check(kEntryMarker, sel::kShowEntryMarker),
                         item::check(kIgnoreNull, sel::kIgnoreNullEntries),
                         item::check(kEraseOnExit, sel::kEraseTextOnExit)}) {}

private:
    bool worksInPresentation() override { return true; }
    bool wantsPresentation() override { return true; }
    void onAdjustPresentation(PresentationWindowState& state) override {
        state.shownAreas = {ShownAreas::Mode::EntryFieldOnly, icon()};
    }

    void onLoad() override {
        PropertyFrame::onLoad();
        if (!dlgItemHasText(dialog(), kActionKeys)) dlgSetItemText(dialog(), kActionKeys, "Return");
        showField();
        area_.load(exEntryFieldRect(icon()));
        for (const std::string& face : fontEnumAll()) dlgListAdd(dialog(), kFont, face);
        dlgListAdd(dialog(), kSize, "Other ...");
        for (const int size : fontStandardSizes()) dlgListAdd(dialog(), kSize, std::to_string(size), size);
        if (EntryField* field = fieldOf(icon())) return showFormat(*field);
        for (int item = kFont; item <= kMode; ++item) dlgEnableItem(dialog(), item, false);
    }

    bool onValidate(const DlgCommand& command) override {
        applyNumbers();
        applyOtherSize();
        return PropertyFrame::onValidate(command) && area_.storeExpressions();
    }

    void onChanged(const DlgCommand& command) override {
        if (command.kind == DlgCommandKind::LostFocus && area_.has(command.item)) applyNumbers();
        if (command.kind == DlgCommandKind::LostFocus && command.item == kOtherSize) applyOtherSize();
        if (command.clicked(kEntryMarker)) showField();
        if (command.kind == DlgCommandKind::Clicked || command.kind == DlgCommandKind::Changed)
            changeFormat(command.item);
    }

    /// The field is made anew from what the icon now holds, whether that is the old or the new.
    void onClosing(int item) override {
        exObjectErase(icon(), ObjectNumber::EntryField);
        if (respHasKind(icon(), AttachKind::TextEntry) && simGetWindow()) exEntryFieldShow(icon());
        exUpdateScreen();
        PropertyFrame::onClosing(item);
    }

    void onDrawItem(const DlgDrawing& drawing) override {
        EntryField* field = fieldOf(icon());
        if (drawing.item == kPictureItem || !field) return PropertyFrame::onDrawItem(drawing);
        drawPictureWell(drawing,
                        drawing.item == kTextColor ? styleOf(*field).colour : field->text().backColour);
    }

    void drawPicture(Dc dc, const Rect& inside) override { drawEntryFieldSample(dc, icon(), inside); }

    void onStageMouseDown(Point at, bool) override { pressStageObject(fieldOf(icon()), at); }
    void onStageChanged() override { area_.showNumbers(exEntryFieldRect(icon())); }

    void showField() {
        exEntryFieldShow(icon());
        exEntryFieldSetActive(icon(), setting(sel::kShowEntryMarker));
        tbDeselectAll();
        if (EntryField* field = fieldOf(icon())) tbSelectObject(*field, true);
        exUpdateScreen();
        repaintPicture();
    }

    void applyNumbers() {
        const Rect area = exEntryFieldRect(icon()), typed = area_.typedArea(area);
        if (typed == area || failed(iconPropSetRect(icon(), PropertyTag::EntryFieldRect, typed))) return;
        exObjectErase(icon(), ObjectNumber::EntryField);
        showField();
    }

    void showFormat(EntryField& field) {
        const TextStyle style = styleOf(field);
        const std::string face = fontNameGet(style.fontNameId);
        int position = dlgListCount(dialog(), kFont);
        while (position > 0 && dlgListText(dialog(), kFont, position) != face) --position;
        dlgListSetCurSel(dialog(), kFont, position ? position : dlgListInsert(dialog(), kFont, 1, face));
        if (!dlgListSelectData(dialog(), kSize, style.pointSize)) dlgListSetCurSel(dialog(), kSize, 1);
        showOtherSize(style.pointSize);
        for (const auto& [check, bit] : kStyleChecks)
            dlgCheckButton(dialog(), check, style.styleBits.has(bit));
        dlgListSelectData(dialog(), kMode, raw(field.text().mode));
    }

    void showOtherSize(int size) {
        const bool isOther = dlgListSelectedData(dialog(), kSize) == 0;
        dlgEnableItem(dialog(), kOtherSize, isOther);
        dlgSetItemText(dialog(), kOtherSize, isOther ? std::to_string(size) : "");
    }

    void applyOtherSize() {
        const int typed = dlgGetItemInt(dialog(), kOtherSize);
        if (dlgIsItemEnabled(dialog(), kOtherSize))
            format([&](TextObject& text) { textObjSetSize(text, typed > 0 ? typed : kUsualSize); });
    }

    void changeFormat(int item) {
        EntryField* field = fieldOf(icon());
        if (!field) return;
        const int data = int(dlgListSelectedData(dialog(), item));
        if (item == kFont)
            format([&](TextObject& text) {
                textObjSetFontName(text, dlgListText(dialog(), kFont, dlgListCurSel(dialog(), kFont)));
            });
        if (item == kMode) format([&](TextObject& text) { text.mode = DrawMode(data); });
        if (item == kSize) {
            if (data != 0) format([&](TextObject& text) { textObjSetSize(text, data); });
            showOtherSize(styleOf(*field).pointSize);
        }
        for (const auto& check : kStyleChecks) {
            const FontStyles value = dlgIsButtonChecked(dialog(), item) ? check.second : FontStyles();
            if (item == check.first)
                format([&](TextObject& text) { textObjSetStyleBits(text, check.second, value); });
        }
        if (item == kTextColor || item == kBackground)
            chooseColor(item, item == kTextColor ? styleOf(*field).colour : field->text().backColour);
    }

    void chooseColor(int item, Color current) {
        const std::optional<Color> color = colorDialogRun(current);
        if (!color) return;
        format([&](TextObject& text) {
            item == kTextColor ? textObjSetTextColour(text, *color) : void(text.backColour = *color);
        });
        dlgInvalidateItem(dialog(), item);
    }

    void format(const std::function<void(TextObject&)>& change) {
        if (EntryField* field = fieldOf(icon())) field->format(change);
        exUpdateScreen();
        repaintPicture();
    }

    AreaFields area_{*this, kAreaOffset, PropertyTag::EntryFieldX};
};

}  // namespace

void drawEntryFieldSample(Dc dc, IconId interaction, const Rect& rect) {
    constexpr std::string_view kSample = "abc";
    EntryField* field = fieldOf(interaction);
    if (!field) return;
    const TextStyle style = styleOf(*field);
    const DcSaver saved(dc);
    intersectClipRect(dc, rect);
    fillRect(dc, rect, Brush::solid(field->text().backColour));

    const Point baseline =
        rect.center() + Point{-txtStyleTextWidth(style, kSample) / 2, txtStyleMetrics(style).ascent / 3};
    txtStyleTextOut(dc, style, baseline, kSample);
    if (iconGetInfo(interaction, sel::kShowEntryMarker))
        drawGlyphCentered(dc, Glyph::EntryMarker,
                          {baseline.x - kMarkerWidth, rect.top, baseline.x, rect.bottom});
}

void textFieldDialogRegister() { dlgSetHandler<TextFieldDialog>(DialogId::TextFieldProperties); }

}  // namespace loom
