/*
 * Lets the author choose where a Navigate icon leads and writes the choice into the icon as the
 * controls change. Ten page kinds are grouped under five destinations: the list picks the group,
 * and radio buttons pick the kind where a group has several. A change first updates which controls
 * show, then the page finder, then the stored settings, and last the title and pictures that
 * depend on them. Expressions that the final destination does not use are deleted only on closing,
 * and an icon off the flowline gets a fixed title.
 */
#include "dialogs/navigation/navigate_dialog.h"

#include "core/text/format.h"
#include "core/text/string_table.h"
#include "dialogs/icon_row.h"
#include "dialogs/properties/expression_fields.h"
#include "engine/navigation/nav_record.h"
#include "engine/run/module_table.h"
#include "platform/controls/dialog.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/navigate_title.h"
#include "storage/records/file_indexes.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/printing/printing.h"

namespace loom {
namespace {

using Destination = NavigateDialog::Destination;

// The numbers matter, because showDestination shows and hides whole runs of them. The run from
// kScopeLabel to kShowInContext is 41 to 51 and takes the unnamed 44, 47 and 49 with it. Between
// kExit, 30, and kExpressionLabel, 39, lie the items of PageFinder.
enum Item {
    kDestination = 18,
    kRecentLabel = 20,
    kTypeLabel,
    kJump,
    kCall,
    kGoBack,
    kListRecent,
    kPrevious,
    kNext,
    kFirst,
    kLast,
    kExit,
    kExpressionLabel = 39,
    kExpression,
    kScopeLabel,
    kThisFramework,
    kEntireFile,
    kKeywords = 45,
    kWords,
    kPresetText = 48,
    kSearchAtOnce = 50,
    kShowInContext,
    kNearbyLabel = 53,
};
enum Text { kLinkTitleText = 7777, kStyleCaptionText, kLinkCaptionText };
// The number of a kind is added to kFirstKindName, 4501, so the names must stand in the order of
// NavKind; there is room for ten before kJumpLine at 4511.
enum PrintedText { kOptionsHeading = 4500, kFirstKindName, kJumpLine = 4511, kCallLine, kKindLine };
constexpr int kUnlinkedText = 7132;

struct KindChoice {
    NavKind kind;
    Destination destination;
    // Zero where the destination has a single kind, and so no button to test.
    int radio = 0;
};

/// The first of a destination is the one that it starts with.
constexpr KindChoice kKindChoices[] = {
    {NavKind::Specific, Destination::Anywhere},
    {NavKind::Calculated, Destination::Calculate},
    {NavKind::Search, Destination::Search},
    {NavKind::Backup, Destination::Recent, kGoBack},
    {NavKind::Recent, Destination::Recent, kListRecent},
    {NavKind::Previous, Destination::Nearby, kPrevious},
    {NavKind::Next, Destination::Nearby, kNext},
    {NavKind::First, Destination::Nearby, kFirst},
    {NavKind::Last, Destination::Nearby, kLast},
    {NavKind::Exit, Destination::Nearby, kExit},
};

// A kind that the table lacks is treated as its first entry, a specific page under Anywhere.
const KindChoice& choiceOf(NavKind kind) {
    const auto found = std::ranges::find(kKindChoices, kind, &KindChoice::kind);
    return found == std::end(kKindChoices) ? kKindChoices[0] : *found;
}

// Relies on the order of Destination: Recent and Nearby, 1 and 2, can only jump, while Anywhere,
// Calculate and Search, 3 to 5, offer the choice between jump and call.
bool canCall(Destination destination) { return destination >= Destination::Anywhere; }

}  // namespace

// Only items that stand for one property or setting each are listed here. The destination, the
// kind, jump or call and the search boxes depend on several controls together, so onLoad and
// storeChoices handle them.
NavigateDialog::NavigateDialog()
    : IconPropertyDialog({item::expression(kExpression, PropertyTag::NavIconExpression),
                          item::expression(kPresetText, PropertyTag::NavSearchText),
                          item::radio(kThisFramework, sel::kNavFindWhere, NavFindWhere::ThisFramework),
                          item::radio(kEntireFile, sel::kNavFindWhere, NavFindWhere::EntireFile),
                          item::check(kShowInContext, sel::kNavShowInContext)}) {}

void NavigateDialog::printOwnLines(IconId navigate) const {
    const NavRecord record = navGetSettings(navigate);
    printTextLine(strLoadText(kOptionsHeading), 1);
    // A kind numbered above Calculated prints under the name of Specific, so nothing beyond
    // Calculated is ever added to kFirstKindName.
    const int kind = record.kind <= NavKind::Calculated ? raw(record.kind) : raw(NavKind::Specific);
    printTextLine(fmtPrintf(strLoadText(kKindLine), strLoadText(kFirstKindName + kind)), 2);
    if (record.kind != NavKind::Specific && record.kind != NavKind::Search &&
        record.kind != NavKind::Calculated)
        return;
    const std::string page = record.target ? titleGetOrDefault(record.target) : strLoadText(kUnlinkedText);
    printTextLine(fmtPrintf(strLoadText(record.callAndReturn ? kCallLine : kJumpLine), page), 2);
}

bool NavigateDialog::printsItem(IconId navigate, const DlgItemDesc& item) const {
    const bool ofSearch =
        item.control == kThisFramework || item.control == kEntireFile || item.control == kShowInContext;
    return !ofSearch || navGetSettings(navigate).kind == NavKind::Search;
}

// False in two cases, which showFixedTitle tells apart by the parent: an icon under the file's
// hyperlink root belongs to a text style, one without any parent to a link in text.
bool NavigateDialog::isOnFlowline() const {
    const IconId parent = iconParent(icon());
    return parent && parent != hyperlinkRoot(icon().file());
}

Destination NavigateDialog::destination() const {
    return Destination(dlgListSelectedData(dialog(), kDestination));
}

NavKind NavigateDialog::chosenKind() const {
    // The first entry wins whose destination is selected and whose button, if it has one, is
    // checked. With Nearby selected and kLast checked, Previous, Next and First are passed over
    // and Last is returned. If nothing matches, the stored kind stands.
    for (const KindChoice& choice : kKindChoices) {
        if (choice.destination == destination() &&
            (!choice.radio || dlgIsButtonChecked(dialog(), choice.radio)))
            return choice.kind;
    }
    return setting(sel::kNavKind);
}

bool NavigateDialog::onFill() {
    setWindowIcon(dialog(), "glyphs/navigate_page");
    // A library cannot name the pages of a course.
    if (icon().file() != kCourseFile) {
        // This has to precede the base class's filling, so that the controls are never loaded with
        // a destination that the list no longer has. Through choiceOf, a kind outside the table
        // becomes Next as well.
        dlgListDeleteData(dialog(), kDestination, raw(Destination::Anywhere));
        if (choiceOf(setting(sel::kNavKind)).destination == Destination::Anywhere)
            setSetting(sel::kNavKind, NavKind::Next);
    }
    if (isOnFlowline()) items().put({item::title()});
    if (!IconPropertyDialog::onFill()) return false;
    if (!isOnFlowline()) showFixedTitle();
    showDestination();
    return true;
}

void NavigateDialog::onLoad() {
    const NavRecord record = navGetSettings(icon());
    const KindChoice& choice = choiceOf(record.kind);
    dlgCheckRadio(dialog(), kJump, kCall, record.callAndReturn ? kCall : kJump);
    // A group that is not the current one still gets its first button checked, so that chosenKind
    // finds a kind as soon as the author switches to it. For a search, Recent stands ready at
    // kGoBack and Nearby at kPrevious.
    dlgCheckRadio(dialog(), kGoBack, kListRecent,
                  choice.destination == Destination::Recent ? choice.radio : kGoBack);
    dlgCheckRadio(dialog(), kPrevious, kExit,
                  choice.destination == Destination::Nearby ? choice.radio : kPrevious);
    // Each box is tested against the other's value, so that Both checks the two of them.
    dlgCheckButton(dialog(), kKeywords, record.findIn != NavFindIn::Words);
    dlgCheckButton(dialog(), kWords, record.findIn != NavFindIn::Keywords);
    dlgCheckButton(dialog(), kSearchAtOnce, record.autoSearch);
    dlgListSelectData(dialog(), kDestination, raw(choice.destination));
    pages_.fill(dialog(), record.target);
    IconPropertyDialog::onLoad();
    // Comes after the base class has loaded the preset text, on which the box depends.
    dlgEnableItem(dialog(), kSearchAtOnce, dlgItemHasText(dialog(), kPresetText));
}

void NavigateDialog::showFixedTitle() {
    const bool ofStyle = bool(iconParent(icon()));
    setWindowText(dialog(), strLoadText(ofStyle ? kStyleCaptionText : kLinkCaptionText));
    dlgSetItemText(dialog(), kTitleItem, ofStyle ? titleGet(icon()) : strLoadText(kLinkTitleText));
    dlgEnableItem(dialog(), kTitleItem, false);
}

void NavigateDialog::showDestination() {
    using enum Destination;
    const Destination chosen = destination();
    const auto show = [this](int first, int last, bool shown) {
        for (int item = first; item <= last; ++item) dlgShowItem(dialog(), item, shown);
    };
    show(kRecentLabel, kRecentLabel, chosen == Recent);
    show(kGoBack, kListRecent, chosen == Recent);
    show(kNearbyLabel, kNearbyLabel, chosen == Nearby);
    show(kPrevious, kExit, chosen == Nearby);
    show(kTypeLabel, kCall, canCall(chosen));
    show(PageFinder::kFrameworkLabel, PageFinder::kInKeywords, chosen == Anywhere);
    show(kExpressionLabel, kExpression, chosen == Calculate);
    show(kScopeLabel, kShowInContext, chosen == Search);

    // The page finder may have made its Find button the default, so OK takes over again with each
    // new destination.
    setDefaultDialogButton(dialog(), kOkItem);
    // The arrow keys go on through the destinations.
    if (dlgFocusItemId(dialog()) == kDestination) return;
    int field = kOkItem;
    if (chosen == Anywhere) field = PageFinder::kFindText;
    if (chosen == Calculate) field = kExpression;
    if (chosen == Search) field = kPresetText;
    dlgSetFocusItem(dialog(), field);
}

void NavigateDialog::onChanged(const DlgCommand& command) {
    // Typing in the title touches no navigation setting. When the focus leaves it, a generated
    // title is loaded again in place of whatever was typed.
    if (command.item == kTitleItem) {
        if (command.kind == DlgCommandKind::LostFocus && iconHasGeneratedTitle(icon()))
            items().load(kTitleItem);
        return;
    }
    if (command.kind == DlgCommandKind::GotFocus || command.kind == DlgCommandKind::LostFocus) return;
    if (command.changed(kDestination)) showDestination();
    // The finder reacts before anything is stored, since it may refill the page list whose
    // selection storeChoices takes as the target.
    pages_.react(command);
    storeChoices();
    if (iconHasGeneratedTitle(icon())) items().load(kTitleItem);
    repaintPicture();
    repaintIcon();
}

void NavigateDialog::storeChoices() {
    const bool keywords = dlgIsButtonChecked(dialog(), kKeywords);
    const bool words = dlgIsButtonChecked(dialog(), kWords);
    const bool hasPreset = dlgItemHasText(dialog(), kPresetText);
    const NavKind kind = chosenKind();
    setSetting(sel::kNavKind, kind);
    // The call button keeps its check while hidden: with Recent selected false is stored, and
    // going back to Anywhere stores true again.
    setSetting(sel::kNavCall, canCall(destination()) && dlgIsButtonChecked(dialog(), kCall));
    // Every kind but Specific clears the target, so no page stays linked that the icon no longer
    // names.
    navSetTarget(icon(), kind == NavKind::Specific ? pages_.selectedPage() : IconId());
    if (kind == NavKind::Search) {
        setSetting(sel::kNavFindIn, navFindIn(keywords, words));
        setSetting(sel::kNavAutoSearch, hasPreset && dlgIsButtonChecked(dialog(), kSearchAtOnce));
    }
    dlgEnableItem(dialog(), kSearchAtOnce, hasPreset);
    // With neither box checked navFindIn has stored Both, but OK stays disabled for a search until
    // at least one is checked.
    dlgEnableItem(dialog(), kOkItem, kind != NavKind::Search || keywords || words);
}

void NavigateDialog::onClosing(int item) {
    if (!wasCancelled()) {
        if (destination() == Destination::Anywhere) pages_.remember();
        // Until now the expressions were left alone, so the author could switch between
        // destinations without losing what was typed.
        if (destination() != Destination::Calculate)
            iconDeleteExpression(icon(), PropertyTag::NavIconExpression);
        if (destination() != Destination::Search) iconDeleteExpression(icon(), PropertyTag::NavSearchText);
    }
    // Off the flowline the closing of IconPropertyDialog is passed over for that of its base, and
    // no change is broadcast.
    if (!isOnFlowline()) return PropertyFrame::onClosing(item);
    IconPropertyDialog::onClosing(item);
    // A button shows the title, which may follow the destination.
    if (!wasCancelled() && iconIsResponse(icon(), AttachKind::Button))
        exBroadcastEvent({.kind = AuthoringChange::Kind::OptionsChanged, .icon = icon()});
}

void NavigateDialog::onAdjustPresentation(PresentationWindowState& state) {
    // The display in which the text is being edited stays as it is.
    if (!isOnFlowline()) state = simSaveWindowState();
}

int NavigateDialog::onMeasureItem(int) { return kIconRowHeight; }

void NavigateDialog::onDrawItem(const DlgDrawing& drawing) {
    if (drawing.item == PageFinder::kFrameworks || drawing.item == PageFinder::kPages)
        return pages_.draw(drawing);
    IconPropertyDialog::onDrawItem(drawing);
}

void NavigateDialog::drawPicture(Dc dc, const Rect& inside) {
    drawDisplayPreview(dc, navTarget(icon()), inside);
}

void navigateDialogRegister() { dlgSetHandler<NavigateDialog>(DialogId::NavigateProperties); }

}  // namespace loom
