// The pages of the responses that have no area.

#include <algorithm>
#include <span>

#include "dialogs/responses/response_page.h"

#include "components/events/event_senders.h"
#include "components/events/plugin_events.h"
#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/containers/tag_list.h"
#include "dialogs/icon_row.h"
#include "dialogs/responses/text_field_dialog.h"
#include "engine/controls/entry_fields.h"
#include "engine/presentation/presentation_window.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/module_table.h"
#include "graphics/glyphs/glyphs.h"
#include "graphics/ui_fonts.h"
#include "platform/drawing/text.h"
#include "platform/text/code_page.h"
#include "platform/windows/keys.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"

namespace loom {
namespace {

enum Item {
    kSenders = kSendersItem,
    // The two lists take their numbers from the shared header because the dialog must recognise
    // them too, when it measures their rows.
    kEvents = kEventsItem,
    kEventDescription = 20,
    kSuspendEvents = 22,
    kMaximumTries = 38,
    kTimeLimit = 41,
    kInterruption = 44,
    kShowTimeRemaining = 46,
    kRestartForEachTry = 47,
    kCondition = 50,
    kAutomatic = 52,
    kKeyExpression = 74,
    kMenuName = 77,
    kMenuItem = 79,
    kMenuKeys = 81,
    kPattern = 118,
    kMatchAtLeast = 120,
    kIncremental = 122,
    // The entries below count on from 124, so kIgnoreSpaces is 125 and kIgnoreWordOrder is 128.
    // Inserting or reordering one would move the others off their controls.
    kIgnoreCapitalization = 124,
    kIgnoreSpaces,
    kIgnoreExtraWords,
    kIgnorePunctuation,
    kIgnoreWordOrder,
};

/// The interaction's field shows in the presentation window, without its marker, as the learner will find it.
class TextEntryPage : public ResponsePage {
public:
    using ResponsePage::ResponsePage;
    // Undoes what load() did to the presentation. If the field was never shown there is nothing to
    // undo, and the interaction's properties stay untouched.
    ~TextEntryPage() override {
        if (!shown_) return;
        exEntryFieldSetActive(interaction(), iconGetInfo(interaction(), sel::kShowEntryMarker));
        // Showing it has the interaction keep the field's place, which is not the dialog's to change.
        if (!hadPlace_) (void)iconPropDelete(interaction(), PropertyTag::EntryFieldRect);
    }

private:
    IconId interaction() const { return iconParent(icon()); }

    void load() override {
        // The flag makes this happen once per page. A second pass would find the place that the
        // first one stored, and hadPlace_ would wrongly say that the interaction had it before.
        if (shown_ || !simGetWindow()) return;
        shown_ = true;
        // This has to be read before the field is shown, since showing it stores the place.
        hadPlace_ = iconPropHas(interaction(), PropertyTag::EntryFieldRect);
        exEntryFieldShow(interaction());
        exEntryFieldSetActive(interaction(), false);
        exUpdateScreen();
    }

    void drawPicture(Dc dc, const Rect& inside) override {
        drawEntryFieldSample(dc, iconParent(icon()), inside);
    }
    void onChanged(const DlgCommand& command) override {
        // The title's text stays the same, but its expression flag is worked out afresh when this
        // option changes.
        if (command.clicked(kIgnoreExtraWords)) titleUpdateExpressionFlag(icon(), iconGetTitle(icon()));
    }

    bool shown_ = false;
    bool hadPlace_ = false;
};

class MenuPage : public ResponsePage {
    using ResponsePage::ResponsePage;

    // The name of the menu is the title of the interaction above the response. It is only
    // displayed here: the page's item table has no entry for this control.
    void load() override { dlgSetItemText(dialog(), kMenuName, titleGet(iconParent(icon()))); }
};

/// The condition is the title, so its two fields show the same text.
class ConditionalPage : public ResponsePage {
    using ResponsePage::ResponsePage;

    void load() override {
        mirror(kTitleItem, kCondition);
        followPerpetual();
    }

    void onChanged(const DlgCommand& command) override {
        if (command.changed(kTitleItem)) mirror(kTitleItem, kCondition);
        if (command.changed(kCondition)) mirror(kCondition, kTitleItem);
        if (command.clicked(kPerpetualItem)) followPerpetual();
    }

    void mirror(int from, int to) {
        const std::string text = dlgGetItemText(dialog(), from);
        // Equal texts are left alone. Otherwise a change in one field, copied to the other and
        // reported as a change there, could go back and forth without end.
        if (text != dlgGetItemText(dialog(), to)) dlgSetItemText(dialog(), to, text);
    }

    /// A perpetual condition can only match as it becomes true.
    void followPerpetual() {
        // Ticking Perpetual remembers the current choice and then overrides it, so the choice must
        // be read before it is set. With a choice of X, ticking stores X in chosen_ and sets
        // OnFalseToTrue; unticking writes X back and enables the list. If Perpetual is already on
        // when the page loads, what is remembered is the value the response holds then.
        const bool perpetual = owner_.setting(sel::kPerpetual);
        if (perpetual) chosen_ = owner_.setting(sel::kAutoMatch);
        if (chosen_) owner_.setSetting(sel::kAutoMatch, perpetual ? AutoMatch::OnFalseToTrue : *chosen_);
        owner_.items().load(kAutomatic);
        dlgEnableItem(dialog(), kAutomatic, !perpetual);
    }

    // Empty until Perpetual has been on while this page is open; until then the response's own
    // choice is not touched.
    std::optional<AutoMatch> chosen_;
};

class TimeLimitPage : public ResponsePage {
    using ResponsePage::ResponsePage;

    void load() override { followLimit(); }

    void onChanged(const DlgCommand& command) override {
        if (command.changed(kTimeLimit)) followLimit();
        // The clock is drawn from this setting, so the picture has to be repainted when it
        // changes.
        if (command.clicked(kShowTimeRemaining)) dlgInvalidateItem(dialog(), kPictureItem);
    }

    void drawPicture(Dc dc, const Rect& inside) override {
        if (owner_.setting(sel::kResponseShowTimeRemaining)) drawGlyphCentered(dc, Glyph::Clock, inside);
    }

    void followLimit() {
        // Time remaining can be shown only if there is a limit, so the option is enabled just
        // while the limit field has text.
        dlgSetOptionEnabled(dialog(), kShowTimeRemaining, dlgItemHasText(dialog(), kTimeLimit), wasShown_);
    }

    bool wasShown_ = false;
};

/// Where the rows of the Event page's lists put their mark and their text, from the font of list rows.
struct EventListMetrics {
    int rowHeight = 0;
    int markIndent = 0;
    int textIndent = 0;
    int textOffset = 0;
};

const EventListMetrics& eventListMetrics() {
    // The metrics are worked out on the first call and kept from then on. With a widest character
    // of 8, the mark starts at 4 and the text at 16. With a line height of 16, an ascent of 11 and
    // a descent of 3, the text sits (16 - 11 - 3) / 2 = 1 below the top of the row.
    static const EventListMetrics metrics = [] {
        const FontMetrics& font = uiFontGet(UiFont::Label);
        return EventListMetrics{.rowHeight = font.lineHeight(),
                                .markIndent = font.maxCharWidth / 2,
                                .textIndent = font.maxCharWidth * 2,
                                .textOffset = (font.lineHeight() - font.ascent - font.descent) / 2};
    }();
    return metrics;
}

/// The senders of events and the events that the response awaits of them; a double click turns one on or off,
/// and an "x" before a row says that it is on.
class EventPage : public ResponsePage {
public:
    using ResponsePage::ResponsePage;
    /// A run may judge events afresh once the dialog is gone.
    ~EventPage() override { zevForgetMatches(); }

private:
    // The page edits its own copy of the awaited events. Double clicks change awaited_ alone, and
    // the response receives the result in store(), so leaving the dialog without storing drops
    // them.
    void load() override {
        senders_ = zevSenders(icon().file());
        awaited_ = AwaitedEvents::of(icon());
        fillSenders();
    }

    bool store() override {
        // A failed store returns false, which makes the dialog's validation fail. The old matches
        // are then kept and the engine is not told of a change.
        if (!awaited_.storeIn(icon())) {
            tellNoRoom();
            return false;
        }
        zevForgetMatches();
        tellEngine();
        return true;
    }

    void onChanged(const DlgCommand& command) override {
        if (command.changed(kSenders) || command.clicked(kSenders)) fillEvents();
        if (command.changed(kEvents) || command.clicked(kEvents)) showDescription();
        // The sender is tested because a double click can come while no row is selected.
        if (command.doubleClicked(kSenders) && sender()) {
            toggleSender(*sender());
            fillSenders();
        }
        if (command.doubleClicked(kEvents) && event()) {
            toggleEvent(*sender(), *event());
            // Both lists are filled again, not just the events, because a sender's mark depends on
            // whether all of its events are awaited.
            fillSenders();
        }
    }

    /// All the sender's events, or none. With Alt held, every sender follows the one double-clicked.
    void toggleSender(const EventSender& clicked) {
        // The new state is decided once, from the sender clicked, before anything is changed. A
        // sender with two of three events awaited does not await all, so the first double click
        // turns on the third and the next turns off all three. With Alt the other senders take
        // this same state and are not each reversed.
        const bool await = !awaited_.awaitsAll(clicked);
        bool whole = true;
        for (const EventSender& each : altHeld() ? std::span(senders_) : std::span(&clicked, 1))
            whole = awaited_.setAll(each, await) && whole;
        if (!whole) tellNoRoom();
    }

    /// With Alt held, every event of the sender follows the one double-clicked.
    void toggleEvent(const EventSender& from, const ZorbMethod& clicked) {
        // As with senders, the event clicked sets the state for all, so with Alt a mixed list
        // becomes uniform.
        const bool await = !awaited_.awaits(from, clicked.name);
        bool whole = true;
        if (!altHeld()) {
            whole = awaited_.set(from, clicked.name, await);
        } else {
            for (const ZorbMethod* each : zevOfferedEvents(from))
                whole = awaited_.set(from, each->name, await) && whole;
        }
        if (!whole) tellNoRoom();
    }

    /// The events awaited outgrow what the response can keep; those that fit are kept.
    static void tellNoRoom() { alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave); }

    bool drawRow(const DlgDrawing& row) override {
        // Returning false hands the drawing back to the dialog, which has other items to draw.
        if (row.item != kSenders && row.item != kEvents) return false;
        clearListRow(row);
        const EventListMetrics& metrics = eventListMetrics();
        const int top = row.rect.top + metrics.textOffset;
        if (rowIsOn(row))
            uiFontTextOutTop(row.dc, UiFont::Label, {row.rect.left + metrics.markIndent, top}, "x");
        Rect text = row.rect;
        text.left += metrics.textIndent;
        text.top = top;
        uiFontSelect(row.dc, UiFont::Label);
        drawText(row.dc, text, row.text, {.ellipsis = true});
        return true;
    }

    // Positions count from 1.
    bool rowIsOn(const DlgDrawing& row) const {
        // A position of 0 wraps round to the largest size_t, fails the range tests below and so
        // gets no mark.
        const size_t at = size_t(row.position) - 1;
        if (row.item == kSenders) return at < senders_.size() && awaited_.awaitsAll(senders_[at]);
        // The rows of the event list say nothing of their sender, so they are judged against the
        // one selected now.
        if (!sender()) return false;
        const std::vector<const ZorbMethod*> events = zevOfferedEvents(*sender());
        return at < events.size() && awaited_.awaits(*sender(), events[at]->name);
    }

    static bool altHeld() { return keyModifiers().has(KeyModifier::Alt); }

    // List positions count from 1; 0 is no selection.
    const EventSender* sender() const {
        const int at = dlgListCurSel(dialog(), kSenders);
        // The pointer leads into senders_ and is good until that vector is assigned or resized.
        return at >= 1 && size_t(at) <= senders_.size() ? &senders_[size_t(at) - 1] : nullptr;
    }

    const ZorbMethod* event() const {
        if (!sender()) return nullptr;
        const std::vector<const ZorbMethod*> events = zevOfferedEvents(*sender());
        const int at = dlgListCurSel(dialog(), kEvents);
        // What is returned is a pointer held by the vector, not one into it, so it does not dangle
        // when the local vector goes.
        return at >= 1 && size_t(at) <= events.size() ? events[size_t(at) - 1] : nullptr;
    }

    void fillSenders() {
        // The selection is read before the reset, which would lose it, and is kept by position. No
        // selection (0) becomes 1, and a position past the end falls back to the last row: 5 in a
        // list of 3 becomes 3.
        const int selected = std::max(dlgListCurSel(dialog(), kSenders), 1);
        dlgListReset(dialog(), kSenders);
        for (const EventSender& each : senders_) dlgListAdd(dialog(), kSenders, each.name);
        if (!senders_.empty()) dlgListSetCurSel(dialog(), kSenders, std::min(selected, int(senders_.size())));
        // The events shown belong to the selected sender, so they are filled last, once the
        // selection stands.
        fillEvents();
    }

    void fillEvents() {
        // The position carries over from one sender to the next: with the third event selected, a
        // sender that has two events gets its second selected. Without a sender the list stays
        // empty.
        const int selected = std::max(dlgListCurSel(dialog(), kEvents), 1);
        dlgListReset(dialog(), kEvents);
        if (const EventSender* from = sender()) {
            const std::vector<const ZorbMethod*> events = zevOfferedEvents(*from);
            for (const ZorbMethod* each : events) dlgListAdd(dialog(), kEvents, each->name);
            if (!events.empty()) dlgListSetCurSel(dialog(), kEvents, std::min(selected, int(events.size())));
        }
        showDescription();
    }

    void showDescription() {
        // With no event selected the text is emptied, so that the previous description does not
        // linger.
        dlgSetItemText(dialog(), kEventDescription, event() ? event()->description : "");
    }

    std::vector<EventSender> senders_;
    AwaitedEvents awaited_;
};

}  // namespace

int eventListRowHeight() { return eventListMetrics().rowHeight; }

void ResponsePage::tellEngine() const {
    exBroadcastEvent({.kind = AuthoringChange::Kind::OptionsChanged, .icon = icon()});
}

std::unique_ptr<ResponsePage> makeResponsePage(IconDialog& owner, AttachKind type) {
    switch (type) {
    case AttachKind::Button:
    case AttachKind::HotSpot:
    case AttachKind::HotObject:
    case AttachKind::TargetArea: return makeAreaPage(owner, type);
    case AttachKind::TextEntry: return std::make_unique<TextEntryPage>(owner);
    case AttachKind::Menu: return std::make_unique<MenuPage>(owner);
    case AttachKind::Conditional: return std::make_unique<ConditionalPage>(owner);
    case AttachKind::TimeLimit: return std::make_unique<TimeLimitPage>(owner);
    case AttachKind::Event: return std::make_unique<EventPage>(owner);
    // Keypress and TriesLimit need no behaviour of their own and land here; their fields work
    // through the item table alone.
    default: return std::make_unique<ResponsePage>(owner);
    }
}

// The entries tie the controls of each type to the response's stored values. Text entry, menu and
// keypress all keep their main field under TitleExpression, so these controls edit the same
// property and differ only in control and print label.
DlgItems plainPageItems(AttachKind type) {
    switch (type) {
    case AttachKind::TextEntry:
        return {
            item::expression(kPattern, PropertyTag::TitleExpression).printedAs(1),
            item::expression(kMatchAtLeast, PropertyTag::MatchAtLeast).printedAs(2),
            item::check(kIncremental, sel::kIncrementalMatching).printedAs(3),
            item::check(kIgnoreCapitalization, sel::kIgnoreCapitalization).printedAs(4),
            item::check(kIgnoreSpaces, sel::kIgnoreSpaces).printedAs(5),
            item::check(kIgnoreExtraWords, sel::kIgnoreExtraWords).printedAs(6),
            item::check(kIgnorePunctuation, sel::kIgnorePunctuation).printedAs(7),
            item::check(kIgnoreWordOrder, sel::kIgnoreWordOrder).printedAs(8),
        };
    case AttachKind::Menu:
        return {item::expression(kMenuItem, PropertyTag::TitleExpression).printedAs(151),
                item::text(kMenuKeys, PropertyTag::HotKey).printedAs(152)};
    case AttachKind::Keypress:
        return {item::expression(kKeyExpression, PropertyTag::TitleExpression).printedAs(201)};
    // The condition field has no entry, since ConditionalPage mirrors it with the title field, and
    // that one has an entry in the dialog's common items.
    case AttachKind::Conditional: return {item::list(kAutomatic, sel::kAutoMatch).printedAs(302)};
    case AttachKind::TimeLimit:
        return {
            item::expression(kTimeLimit, PropertyTag::ResponseTimeLimit).printedAs(351),
            item::list(kInterruption, sel::kInterruption).printedAs(352),
            item::check(kShowTimeRemaining, sel::kResponseShowTimeRemaining).printedAs(357),
            item::check(kRestartForEachTry, sel::kRestartForEachTry).printedAs(358),
        };
    case AttachKind::TriesLimit:
        return {item::expression(kMaximumTries, PropertyTag::MaxTries).printedAs(401)};
    case AttachKind::Event: return {item::check(kSuspendEvents, sel::kSuspendOtherEvents).printedAs(501)};
    // The types with an area end up here with no entries; theirs come from areaPageItems.
    default: return {};
    }
}

}  // namespace loom
