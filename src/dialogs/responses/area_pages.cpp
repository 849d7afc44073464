// The pages of the responses that the learner points at.

#include "buttons/button_drawing.h"
#include "buttons/button_links.h"
#include "buttons/button_store.h"
#include "core/text/format.h"
#include "core/text/string_table.h"
#include "dialogs/pickers/cursors_dialog.h"
#include "dialogs/responses/area_fields.h"
#include "dialogs/responses/response_page.h"
#include "displayedit/objects/edited_list.h"
#include "engine/kernel/run_table.h"
#include "engine/objects/runtime_object.h"
#include "engine/responses/response_options.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/cursors/custom_cursors.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/printing/printing.h"

namespace loom {
namespace {

// Item numbers in the response dialog, grouped by page. The three Area values are offsets that
// AreaFields adds to its own control numbers, so kTargetArea = 84 puts the left field at item 91.
enum Item {
    kHotObjectName = 27,
    kHotObjectKeys = 29,
    kHotObjectMatch = 31,
    kHotObjectHighlight = 32,
    kHotObjectCursor = 34,
    kButtonArea = 53,
    kButtonLabel = 63,
    kButtonKeys = 65,
    kMakeDefault = 67,
    kHideWhenInactive = 68,
    kButtonCursor = 70,
    kTargetPrompt = 83,
    kTargetArea = 84,
    kOnDrop = 94,
    kTargetName = 96,
    kAcceptAny = 97,
    kHotSpotArea = 98,
    kHotSpotKeys = 108,
    kHotSpotMatch = 110,
    kHotSpotHighlight = 111,
    kMarkOnMatch = 112,
    kHotSpotCursor = 114,
};

enum Text {
    kDragTargetText = 6705,
    kSelectTargetText = 6715,
    /// The match line of each kind of response, followed by the names of the match kinds from 1 on.
    kHotSpotMatchText = 2452,
    kHotObjectMatchText = 2852,
};

// The values serve as the data of the match list and as offsets into the string table, so
// renumbering them would break both.
enum class MatchKind { Click = 1, DoubleClick = 2, Cursor = 3 };

MatchKind matchKindOf(IconId response) {
    // The kind is kept as two flags. Double click is tested first and wins if both are set; with
    // neither set the kind is a click.
    if (iconGetInfo(response, sel::kMatchDoubleClick)) return MatchKind::DoubleClick;
    return iconGetInfo(response, sel::kMatchCursorInArea) ? MatchKind::Cursor : MatchKind::Click;
}

/// The controls that a page has of those that several share; 0 for the others.
struct SharedControls {
    int areaOffset = 0;
    int cursor = 0;  ///< Its "..." button follows it.
    int match = 0;   ///< The highlight option follows it.
};

// Common ground of the pages here, and used as it stands for hot spots. The rectangle stored in
// the icon is what counts: typed numbers and drags are written to it first, then the engine is
// told and the fields are filled from it again. Controls that a page lacks are 0 in controls_, and
// each use tests for that. Pages that override load() or onChanged() must call the versions here
// as well.
class AreaPage : public ResponsePage {
public:
    AreaPage(IconDialog& owner, SharedControls controls) : ResponsePage(owner), controls_(controls) {
        // Without an area offset, as on the hot object page, there are no fields, so store() and
        // refresh() return at once.
        if (controls.areaOffset) fields_.emplace(owner, controls.areaOffset, PropertyTag::AreaX);
    }

protected:
    void load() override {
        tbDeselectAll();
        // The response's own object becomes the sole selection on the stage; when none is found,
        // nothing stays selected.
        if (DisplayObject* area = exFindObject(icon(), ObjectNumber::Button)) tbSelectObject(*area, true);
        tbShowChanges();
        if (fields_) fields_->load(iconGetResponseRect(icon()));
        refresh();
        if (controls_.match) showMatchKind();
    }

    bool store() override {
        if (!fields_) return true;
        // Numbers come first, because they delete the expressions they replace. The flag comes
        // last, when it is settled which expressions remain; if one fails to compile, the store
        // ends before it.
        applyNumbers();
        if (!fields_->storeExpressions()) return false;
        iconSetResponseFlag(icon(), fields_->holdExpressions());
        return true;
    }

    void refresh() override {
        if (!fields_) return;
        fields_->showNumbers(iconGetResponseRect(icon()));
        fields_->allowSizing(ansAreaResizable());
    }

    void onChanged(const DlgCommand& command) override {
        // A typed number takes effect when its field loses the focus, not at each keystroke.
        if (fields_ && command.kind == DlgCommandKind::LostFocus && fields_->has(command.item))
            applyNumbers();
        if (controls_.match && command.changed(controls_.match)) storeMatchKind();
        if (controls_.cursor && command.clicked(controls_.cursor + 1)) ansChooseCursor();
        if (command.clicked(kMarkOnMatch)) tellEngine();
    }

    virtual bool ansAreaResizable() const { return true; }

    /// The movable object that the author has clicked, which becomes the only one in the list.
    DisplayObject* pickObject(Point at, PropertyTag list) {
        DisplayObject* object = exObjectAtPoint(at);
        const EngineTrailer* trailer = object ? exTrailer(*object) : nullptr;
        if (!trailer || !isMovableObject(trailer->number)) return nullptr;
        // A list that can't be stored gives null too, just like a click on nothing or on an object
        // that isn't movable, so callers need a single test before they go on.
        return failed(iconPropSetObjects(icon(), list, {trailer->ref()})) ? nullptr : object;
    }

    IconId listedIcon(PropertyTag list) const {
        // A missing list gives the null icon, which showListedIcon shows as an empty name.
        return respTargetGet(icon(), list).value_or(IconObjectRef()).icon;
    }

    void showListedIcon(int nameItem, IconId listed) {
        dlgSetItemText(dialog(), nameItem, listed ? titleGet(listed) : "");
        // The pictures of the pages that list an object are drawn from the listed icon, so the
        // picture has to be redrawn along with the name.
        dlgInvalidateItem(dialog(), kPictureItem);
    }

    void moveArea(const Rect& area) {
        iconSetResponseRect(icon(), area);
        tellEngine();
        refresh();
    }

private:
    void applyNumbers() {
        // The typed area is read before any expression is deleted, while the fields still hold
        // what the author entered.
        const Rect area = iconGetResponseRect(icon()), typed = fields_->typedArea(area);
        // Dropping stands first so that it runs even when the rectangle is unchanged. If an
        // expression for the left edge gives way to 40 and the stored left is already 40, the
        // areas are equal, yet the flag must be updated and the engine told.
        if (!fields_->dropReplacedExpressions() && typed == area) return;
        iconSetResponseFlag(icon(), fields_->holdExpressions());
        moveArea(typed);
    }

    void storeMatchKind() {
        const auto kind = MatchKind(dlgListSelectedData(dialog(), controls_.match));
        // Both flags are written every time, so a click clears whatever the previous kind had set.
        owner_.setSetting(sel::kMatchDoubleClick, kind == MatchKind::DoubleClick);
        owner_.setSetting(sel::kMatchCursorInArea, kind == MatchKind::Cursor);
        showMatchKind();
    }

    /// Mere pointing is neither highlighted nor judged.
    void showMatchKind() {
        const MatchKind kind = matchKindOf(icon());
        dlgListSelectData(dialog(), controls_.match, raw(kind));
        if (kind == MatchKind::Cursor) {
            owner_.setSetting(sel::kHighlightOnMatch, false);
            owner_.setSetting(sel::kJudgeStatus, JudgeStatus::NotJudged);
        }
        // The settings may just have changed, so both controls are loaded again before they are
        // enabled or disabled. The highlight option is the item after the match list: 31 + 1 = 32
        // for hot objects, 110 + 1 = 111 for hot spots.
        for (const int item : {controls_.match + 1, kStatusItem}) {
            owner_.items().load(item);
            dlgEnableItem(dialog(), item, kind != MatchKind::Cursor);
        }
    }

    void ansChooseCursor() {
        // No result from the dialog leaves the icon's cursor as it was.
        if (const std::optional<CursorRef> cursor = cursorDialogRun(icon().file(), cursIconCursor(icon())))
            cursSetIconCursor(icon(), *cursor);
        dlgInvalidateItem(dialog(), controls_.cursor);
    }

    SharedControls controls_;
    std::optional<AreaFields> fields_;
};

class ButtonPage : public AreaPage {
public:
    explicit ButtonPage(IconDialog& owner) : AreaPage(owner, {kButtonArea, kButtonCursor}) {}

private:
    bool ansAreaResizable() const override {
        const std::optional<ButtonRecord> button = buttonGetRecord(buttonIdOfIcon(icon()));
        // A custom graphic rules out typing a width or height. A button without a record can be
        // resized.
        return !button || !buttonHasCustomGraphic(*button);
    }

    void onChanged(const DlgCommand& command) override {
        // The rectangle is read again after a change of title, and the fields show it as it then
        // stands.
        if (command.changed(kTitleItem)) refresh();
        AreaPage::onChanged(command);
    }

    void drawPicture(Dc dc, const Rect& inside) override {
        buttonDrawInDialog(dc, buttonIdOfIcon(icon()), titleGet(icon()), inside);
    }
};

class HotObjectPage : public AreaPage {
public:
    explicit HotObjectPage(IconDialog& owner) : AreaPage(owner, {0, kHotObjectCursor, kHotObjectMatch}) {}

private:
    void load() override {
        AreaPage::load();
        showListedIcon(kHotObjectName, listedIcon(PropertyTag::HotObjects));
    }

    void onStageMouseDown(Point at) override {
        const DisplayObject* object = pickObject(at, PropertyTag::HotObjects);
        if (!object) return;
        // pickObject returns only objects that have a trailer, which is why it is dereferenced
        // without a test.
        const EngineTrailer& trailer = *exTrailer(*object);
        // The response takes over the rectangle of the picked object, or one of 1 by 1 at the
        // origin when the object has none.
        iconSetResponseRect(icon(), exObjectRect(trailer.icon, trailer.number).value_or(Rect{0, 0, 1, 1}));
        showListedIcon(kHotObjectName, trailer.icon);
    }

    void drawPicture(Dc dc, const Rect& inside) override {
        drawDisplayPreview(dc, listedIcon(PropertyTag::HotObjects), inside);
    }
};

class TargetAreaPage : public AreaPage {
public:
    explicit TargetAreaPage(IconDialog& owner) : AreaPage(owner, {kTargetArea}) {}

private:
    IconId target() const {
        // While any object is accepted there is no single target, even if an object is still
        // listed. The list is left alone, so switching the option off brings that object back.
        return owner_.setting(sel::kTargetAnyObject) ? IconId() : listedIcon(PropertyTag::TargetObjects);
    }

    void load() override {
        AreaPage::load();
        ansShowTargetObject();
    }

    void onChanged(const DlgCommand& command) override {
        if (command.clicked(kAcceptAny)) ansShowTargetObject();
        AreaPage::onChanged(command);
    }

    /// The author drags the object to where it belongs, and the area follows it there.
    void onStageMouseDown(Point at) override {
        const DisplayObject* object = pickObject(at, PropertyTag::TargetObjects);
        if (!object) return;
        const IconObjectRef picked = exTrailer(*object)->ref();
        // An object that can't be moved could not be dragged to its target. It is made movable
        // both in the icon's settings and in its running entry, so that the drag started below
        // works at once.
        if (iconGetInfo(picked.icon, sel::kMovable) == Movable::Never) {
            iconSetInfo(picked.icon, sel::kMovable, Movable::Anywhere);
            exRunEntry(picked.icon).movable = true;
            iconChanged(picked.icon);
        }
        ansShowTargetObject();
        // The area keeps its size and moves so that its centre lands on the given point: from a
        // centre of (100, 80) to (130, 90) it shifts by (30, 10). The callback uses this page,
        // which must exist for as long as the drag can call it.
        owner_.dragStageObject(picked, at, [this](Point center) {
            const Rect area = iconGetResponseRect(icon());
            moveArea(area.moved(center - area.center()));
        });
    }

    void drawPicture(Dc dc, const Rect& inside) override { drawDisplayPreview(dc, target(), inside); }

    void ansShowTargetObject() {
        // The prompt asks for a drag once a target is known and for a selection before that. It is
        // hidden while any object is accepted.
        dlgSetItemText(dialog(), kTargetPrompt, strLoadText(target() ? kDragTargetText : kSelectTargetText));
        dlgShowItemByPlace(dialog(), kTargetPrompt, !owner_.setting(sel::kTargetAnyObject));
        showListedIcon(kTargetName, target());
    }
};

}  // namespace

void printMatchKind(IconId response) {
    const int line =
        iconAttachKind(response) == AttachKind::HotSpot ? kHotSpotMatchText : kHotObjectMatchText;
    // The first text is the format and the second the name put into it. A hot object matched by
    // double click reads 2852 and 2852 + 2 + 1 = 2855.
    printTextLine(fmtPrintf(strLoadText(line), strLoadText(line + int(matchKindOf(response)) + 1)), 1);
}

std::unique_ptr<ResponsePage> makeAreaPage(IconDialog& owner, AttachKind type) {
    switch (type) {
    case AttachKind::Button: return std::make_unique<ButtonPage>(owner);
    case AttachKind::HotObject: return std::make_unique<HotObjectPage>(owner);
    case AttachKind::TargetArea: return std::make_unique<TargetAreaPage>(owner);
    default:
        // Hot spots, and any kind not named above, get the plain page with the hot spot's
        // controls.
        return std::make_unique<AreaPage>(owner, SharedControls{kHotSpotArea, kHotSpotCursor, kHotSpotMatch});
    }
}

// Ties the page's simple controls to the icon's properties and settings. The area, cursor and
// match controls are left out, since AreaPage handles them itself. A kind not named here gets no
// items, although makeAreaPage still gives it a page.
DlgItems areaPageItems(AttachKind type) {
    switch (type) {
    case AttachKind::HotObject:
        return {item::text(kHotObjectKeys, PropertyTag::HotKey).printedAs(451),
                item::check(kHotObjectHighlight, sel::kHighlightOnMatch).printedAs(457)};
    case AttachKind::Button:
        // The last item is inverted: ticking "hide when inactive" clears the setting that shows
        // the button.
        return {item::expression(kButtonLabel, PropertyTag::TitleExpression).printedAs(251),
                item::text(kButtonKeys, PropertyTag::HotKey).printedAs(252),
                item::check(kMakeDefault, sel::kButtonDefault).printedAs(253),
                item::invertedCheck(kHideWhenInactive, sel::kButtonShownWhenInactive).printedAs(254)};
    case AttachKind::TargetArea:
        return {item::list(kOnDrop, sel::kTargetDrop).printedAs(101),
                item::check(kAcceptAny, sel::kTargetAnyObject).printedAs(105)};
    case AttachKind::HotSpot:
        return {item::text(kHotSpotKeys, PropertyTag::HotKey).printedAs(51),
                item::check(kHotSpotHighlight, sel::kHighlightOnMatch).printedAs(57),
                item::check(kMarkOnMatch, sel::kMarkOnMatch).printedAs(58)};
    default: return {};
    }
}

}  // namespace loom
