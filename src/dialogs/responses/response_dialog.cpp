/*
 * Runs the properties dialog of a response: a frame of common options around one page object that
 * handles what is special to the response's type. Loading builds the page for the current type,
 * and commands, drawing, clicks in the presentation and validation are then passed on to it.
 * Choosing another type stores the old page, converts the icon and loads the whole dialog again,
 * so the loading code must work on a dialog that is already open. The dialog also keeps the use
 * counts of cursors and buttons right on Cancel, and redraws the flowline when the branching
 * changes.
 */
#include "buttons/button_links.h"
#include "buttons/button_store.h"
#include "dialogs/buttons/buttons_dialog.h"
#include "dialogs/properties/list_choices.h"
#include "dialogs/responses/response_dialogs.h"
#include "dialogs/responses/response_page.h"
#include "dialogs/responses/type_change.h"
#include "engine/objects/runtime_object.h"
#include "engine/responses/response_options.h"
#include "engine/run/module_table.h"
#include "mapwin/map/title_editor.h"
#include "platform/controls/tab_control.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/cursors/cursor_preview.h"
#include "toolkit/cursors/custom_cursors.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/help/help_pages.h"

namespace loom {
namespace {

enum Item {
    kTypeList = 9,
    kButtonsButton = 10,
    kBranchPicture = 11,
    kOpenButton = 12,
    kActiveIf = 133,
    kErase = 135,
    kBranch = 139,
    kScore = 141
};

constexpr int kTypeTab = 1;

/// Print labels: a Conditional response prints its title as its condition.
constexpr uint16_t kTitleLabel = 15;
constexpr uint16_t kConditionLabel = 301;

/// The type is set again whenever it changes, and so the table holds the entries of every page.
constexpr AttachKind kResponseTypes[] = {
    AttachKind::TextEntry,  AttachKind::HotSpot,   AttachKind::TargetArea,  AttachKind::Menu,
    AttachKind::Keypress,   AttachKind::Button,    AttachKind::Conditional, AttachKind::TimeLimit,
    AttachKind::TriesLimit, AttachKind::HotObject, AttachKind::Event,
};

// Joins the two sources of entries, so that callers need not know whether a type has an area.
DlgItems pageItems(AttachKind type) {
    DlgItems items = areaPageItems(type);
    const DlgItems plain = plainPageItems(type);
    items.insert(items.end(), plain.begin(), plain.end());
    return items;
}

DlgItems ansPropsItems() {
    DlgItems items = {
        item::title(kTitleItem, kPictureItem).printedAs(kTitleLabel),
        item::check(kPerpetualItem, sel::kPerpetual).printedAs(16),
        item::expression(kActiveIf, PropertyTag::ActiveIf).printedAs(17),
        item::list(kStatusItem, sel::kJudgeStatus).printedAs(18),
        item::list(kBranch, sel::kResponseBranching).printedAs(22),
        item::list(kErase, sel::kEraseWhen).printedAs(27),
        item::expression(kScore, PropertyTag::CmiScore).printedAs(32),
    };
    for (const AttachKind type : kResponseTypes) {
        const DlgItems page = pageItems(type);
        items.insert(items.end(), page.begin(), page.end());
    }
    return items;
}

/// What a response is counted as a user of.
struct CountedUses {
    CursorRef cursor;
    ButtonId button;

    static CountedUses of(IconId response) {
        // A button is looked up only for a Button response; for another type the id stays empty.
        return {cursIconCursor(response),
                iconIsResponse(response, AttachKind::Button) ? buttonIdOfIcon(response) : ButtonId()};
    }

    void count(int by) const {
        cursAdjustUse(cursor, by);
        buttonChangeUseCount(button, by);
    }
};

class ResponseDialog : public PropertyFrame {
public:
    ResponseDialog() : PropertyFrame(ansPropsItems()) {}

    /// The common options, and those of the response's own type.
    bool printsItem(IconId response, const DlgItemDesc& item) const override {
        // An item found on no type's page is a common one and is printed. One that is on some page
        // is printed only if the response's own type has it too: the time limit field appears for
        // a TimeLimit response but not for a Menu one.
        const bool onTypePage = std::ranges::any_of(kResponseTypes, [&](AttachKind type) {
            return std::ranges::count(pageItems(type), item.control, &DlgItemDesc::control) != 0;
        });
        return !onTypePage || std::ranges::count(pageItems(iconAttachKind(response)), item.control,
                                                 &DlgItemDesc::control) != 0;
    }

    void printOwnLines(IconId response) const override {
        const AttachKind type = iconAttachKind(response);
        if (type == AttachKind::HotSpot || type == AttachKind::HotObject) printMatchKind(response);
    }

    /// Each type has its own heading.
    int printHeadingTemplate(IconId response, int templateId) const override {
        const AttachKind type = iconAttachKind(response);
        if (std::ranges::count(kResponseTypes, type) == 0) return templateId;
        // The headings must follow one another in the order of AttachKind, starting at TextEntry.
        // TextEntry gets templateId itself, and a type two places further gets templateId + 2. An
        // icon that is not one of the listed types keeps the plain heading.
        return templateId + raw(type) - raw(AttachKind::TextEntry);
    }

    uint16_t printLabel(IconId response, const DlgItemDesc& item) const override {
        const bool isCondition =
            item.kind == DlgItemKind::Title && iconAttachKind(response) == AttachKind::Conditional;
        return isCondition ? kConditionLabel : item.printLabel;
    }

private:
    AttachKind type() const { return iconAttachKind(icon()); }

    // The icon is checked first, so nothing is created for one that is not a response.
    bool onCreate() override { return iconIsResponse(icon()) && PropertyFrame::onCreate(); }

    void onLoad() override {
        setWindowIcon(dialog(), "glyphs/interaction");
        const bool isConditional = type() == AttachKind::Conditional;
        // The title's entry is put in again on each load, because a change of type can turn the
        // field from a title into a condition or back.
        items().put({isConditional ? item::expression(kTitleItem, PropertyTag::TitleExpression)
                                   : item::title(kTitleItem, kPictureItem)});
        // A neutral page stands in while the frame loads, so commands raised meanwhile do not
        // reach a page of the wrong type. The assignment also destroys the page of the previous
        // type, whose destructor tidies up what it had shown.
        page_ = std::make_unique<ResponsePage>(*this);
        PropertyFrame::onLoad();
        dlgListSelectData(dialog(), kTypeList, raw(type()));
        ansSwitchTypePage();
        ansEnableCommonItems();
        // The real page comes after the frame has filled the controls, as its load() may read
        // them: the Conditional page copies the title field's text.
        page_ = makeResponsePage(*this, type());
        page_->load();
        followBranch();
    }

    bool onValidate(const DlgCommand& command) override {
        // The page stores only once the frame has accepted its own fields. A page that cannot
        // store makes the whole validation fail.
        return PropertyFrame::onValidate(command) && (!page_ || page_->store());
    }

    void onCommand(const DlgCommand& command) override {
        // Help answers for the response's type.
        if (command.clicked(kHelpItem)) return helpShowId(HelpId::BranchArrow + raw(type()), false);
        PropertyFrame::onCommand(command);
        if (command.item == kOkItem || command.item == kCancelItem) mapEditActiveSelectionTitle();
    }

    void onChanged(const DlgCommand& command) override {
        if (command.clicked(kOpenButton)) return closeAndOpenIcon();
        // This returns early because the dialog has been loaded again by then. The new page must
        // not receive a command meant for the old one, and loading has already followed the
        // branch.
        if (command.changed(kTypeList)) return ansChangeTypeFromList();
        if (command.clicked(kButtonsButton) || command.clicked(kPictureItem))
            btnDlgOpen(dialog(), kPictureItem, icon());
        if (page_) page_->onChanged(command);
        followBranch();
    }

    void onActivate(bool active) override {
        if (active && page_) page_->refresh();
        repaintPicture();
    }

    void onCancel() override {
        // The uses are taken before and after the frame restores the icon, since the cursor and
        // button may differ between the two.
        const CountedUses edited = CountedUses::of(icon());
        PropertyFrame::onCancel();
        const CountedUses restored = CountedUses::of(icon());
        // The restored uses are added before the edited ones are released. If both are the same
        // button with one use, its count goes 1, 2, 1; the other order would take it through 0.
        restored.count(1);
        edited.count(-1);
        // The author may have deleted them meanwhile, which Cancel does not take back.
        if (restored.cursor.custom && cursRecordOf(restored.cursor).empty()) cursClearIconCursor(icon());
        // The type is asked for again here because Cancel may have brought back a different one.
        if (type() == AttachKind::Button && !buttonExists(restored.button))
            buttonAssignToIcon(icon(), ButtonId());
    }

    void onClosing(int item) override {
        // The page goes first, while the icon can still be reached through the dialog, so its
        // destructor restores the presentation before the engine hears of the change.
        page_.reset();
        exBroadcastEvent({.kind = AuthoringChange::Kind::OptionsChanged, .icon = icon()});
        PropertyFrame::onClosing(item);
        refreshIconWindows(icon());
    }

    int onMeasureItem(int item) override {
        return item == kSendersItem || item == kEventsItem ? eventListRowHeight() : 0;
    }

    void onDrawItem(const DlgDrawing& drawing) override {
        // The page is offered each item first, and the dialog draws only what it declines. After
        // the picture and the branch picture, whatever is left is drawn as the cursor preview, so
        // another owner-drawn control would need its own case before that.
        if (page_ && page_->drawRow(drawing)) return;
        if (drawing.item == kPictureItem) return PropertyFrame::onDrawItem(drawing);
        const Rect inside = drawPictureWell(drawing);
        if (drawing.item != kBranchPicture)
            return cursDrawPreview(drawing.dc, cursIconCursor(icon()), inside);
        drawBranchPicture(drawing.dc, icon(), inside);
    }

    void drawPicture(Dc dc, const Rect& inside) override {
        if (page_) page_->drawPicture(dc, inside);
    }

    bool worksInPresentation() override { return true; }

    void onAdjustPresentation(PresentationWindowState& state) override {
        state.shownAreas = {ShownAreas::Mode::Shown, icon()};
    }

    void onStageMouseDown(Point at, bool) override {
        // The response's button gets the press first; the page sees it only if there was no button
        // there to take it.
        if (!pressStageObject(exFindObject(icon(), ObjectNumber::Button), at) && page_)
            page_->onStageMouseDown(at);
    }

    void onStageChanged() override {
        if (page_) page_->refresh();
    }

    /// The hidden tabs are in the order of the types.
    void ansSwitchTypePage() {
        const Window tabs = dlgItem(dialog(), kTabsItem);
        // The page follows from the numeric value, so a type with the value 3 uses hidden tab 4.
        // The visible type tab shares that page's controls and borrows its caption, and the order
        // of AttachKind and of the tabs must therefore stay the same.
        const int page = raw(type()) + 1;
        shareTabPage(tabs, page, kTypeTab);
        setTabCaption(tabs, kTypeTab, tabCaption(tabs, page));
    }

    void ansEnableCommonItems() {
        using enum AttachKind;
        const bool hasActiveIf = type() != TextEntry && type() != Conditional && type() != TriesLimit;
        dlgShowItem(dialog(), kButtonsButton, type() == Button);
        dlgEnableItem(dialog(), kPictureItem, type() == Button);
        dlgEnableItem(dialog(), kPerpetualItem, respCanBePerpetual(type()));
        dlgEnableItem(dialog(), kActiveIf, hasActiveIf);
        // The field is emptied as well as disabled, so an expression from the previous type does
        // not stay in view.
        if (!hasActiveIf) dlgSetItemText(dialog(), kActiveIf, "");
        dlgEnableItem(dialog(), kStatusItem, true);
    }

    /// Offers the branches that the options allow, and shows what the flowline draws of them.
    void followBranch() {
        // Called after nearly every command, this leaves early unless the type or the option bits
        // differ from those last drawn, which spares the list and the map windows needless work.
        if (type() == drawn_.kind && iconGetAttachData(icon()).extension == drawn_.extension) return;
        ansFillBranchList();
        // The data is read again after the list is filled, so that drawn_ also covers any change
        // made by the filling.
        drawn_ = iconGetAttachData(icon());
        dlgInvalidateItem(dialog(), kBranchPicture);
        refreshIconWindows(icon());
    }

    void ansFillBranchList() {
        const bool matchesCursor = (type() == AttachKind::HotSpot || type() == AttachKind::HotObject) &&
                                   setting(sel::kMatchCursorInArea);
        branches_.offer([&](const ListChoices::Choice& choice) {
            switch (ResponseBranching(choice.data)) {
            // Return is offered only to a perpetual response, and Continue is withheld while a hot
            // spot or hot object matches the cursor. A Button response that is not perpetual thus
            // gets Continue but not Return.
            case ResponseBranching::Return: return setting(sel::kPerpetual);
            case ResponseBranching::Continue: return !matchesCursor;
            default: return true;
            }
        });
    }

    void ansChangeTypeFromList() {
        const auto chosen = AttachKind(dlgListSelectedData(dialog(), kTypeList));
        if (chosen == type()) return;
        // The old type's fields are validated and stored while the icon still has that type. If
        // this fails, the list is set back to the type that remains in force.
        if (!onValidate({kTypeList, DlgCommandKind::Changed})) {
            dlgListSelectData(dialog(), kTypeList, raw(type()));
            return;
        }
        // A drag in the presentation belongs to the old type's objects, so it ends before the icon
        // is converted. Loading comes after the conversion, because it reads the type from the
        // icon.
        endStageDrag();
        changeResponseType(icon(), chosen);
        adjustPresentation();
        onLoad();
        repaintPicture();
    }

    std::unique_ptr<ResponsePage> page_;
    ListChoices branches_{*this, kBranch};
    // The attachment data last shown in the branch picture and the map, against which
    // followBranch() compares.
    IconAttachData drawn_;
};

}  // namespace

void responseDialogRegister() { dlgSetHandler<ResponseDialog>(DialogId::ResponseProperties); }

}  // namespace loom
