/*
 * Connects the find dialog's controls to a search session that is shared with the find-again
 * command and outlives the dialog. Control changes are read into the session's options, a button
 * runs one of the session's actions, and the buttons, label and excerpt are then refreshed from
 * the session's match. Setting up takes the current origin, rebuilds the scope list, restarts the
 * search and reads the controls, in that order. Notifications are ignored until the controls are
 * filled and while the session is busy.
 */
#include "dialogs/find/find_dialog.h"

#include "core/text/strings.h"
#include "dialogs/find/find_session.h"
#include "displayedit/session/session.h"
#include "engine/navigation/match_excerpt.h"
#include "engine/presentation/presentation_window.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/drawing/text.h"
#include "storage/document/host.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/frames_3d.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// The check boxes from kTitlesCheck to kBackwardsCheck must stay consecutive, because onCommand
// recognises an option by that range.
enum Item {
    kFindText = 3,
    kChangeText = 4,
    kFindButton = 5,
    kChangeButton = 6,
    kChangeAllButton = 7,
    kScopeList = 8,
    kTitlesCheck = 9,
    kDisplayCheck = 10,
    kCalculationCheck = 11,
    kKeywordCheck = 12,
    kWholeWordCheck = 13,
    kMatchCaseCheck = 14,
    kBackwardsCheck = 15,
    kMatchLabel = 16,
    kExcerpt = 17,
};

constexpr int kMaxChangeTextLength = 511;
constexpr int kExcerptLength = 48;
constexpr int kExcerptMargin = 4;

struct PlaceControls {
    FindPlace place;
    int check;
    std::string_view matchLabel;
};

// Each place that a match can report needs a row here: showState uses the row it finds without
// testing for the end.
constexpr PlaceControls kPlaces[] = {
    {FindPlace::Title, kTitlesCheck, "Match Icon Title:"},
    {FindPlace::Display, kDisplayCheck, "Match Display Content:"},
    {FindPlace::Calculation, kCalculationCheck, "Match Calculation:"},
    {FindPlace::Keyword, kKeywordCheck, "Match Keyword:"},
};

class FindDialog : public DlgHandler {
public:
    // Must follow whatever changes the session's match or texts. With a pattern but no change
    // text, for example, Find is enabled and both change buttons are disabled. Change All needs no
    // shown match, while Change also depends on what the session can change now.
    void showState() {
        const FindMatch* match = session_.match();
        const bool canFind = !session_.options.query.pattern.empty(),
                   hasChangeText = !session_.changeText.empty();
        dlgSetItemText(dialog(), kFindButton, match ? "Find &Next" : "Fi&nd");
        dlgEnableItem(dialog(), kFindButton, canFind);
        dlgEnableItem(dialog(), kChangeButton, hasChangeText && session_.canChange());
        dlgEnableItem(dialog(), kChangeAllButton, hasChangeText && canFind);
        dlgSetItemText(
            dialog(), kMatchLabel,
            match ? std::ranges::find(kPlaces, match->place, &PlaceControls::place)->matchLabel : "");
        dlgInvalidateItem(dialog(), kExcerpt);
    }

private:
    bool toleratesOtherWindows() override { return true; }

    bool onFill() override {
        const FindOptions options = session_.options;
        dlgLimitText(dialog(), kFindText, kMaxTitleLength);
        dlgLimitText(dialog(), kChangeText, kMaxChangeTextLength);
        dlgSetItemText(dialog(), kFindText, options.query.pattern);
        dlgSetItemText(dialog(), kChangeText, session_.changeText);
        for (const PlaceControls& controls : kPlaces)
            dlgCheckButton(dialog(), controls.check, options.places.has(controls.place));
        dlgCheckButton(dialog(), kWholeWordCheck, options.query.wholeWord);
        dlgCheckButton(dialog(), kMatchCaseCheck, options.query.matchCase);
        dlgCheckButton(dialog(), kBackwardsCheck, options.backwards);
        // The other settings carry over from the session, but the scope starts at this file on
        // each opening.
        session_.scope = FindScope::ThisFile;
        setUp();
        // Set last, since filling the controls can send change notifications, and reading the
        // settings then would overwrite the session's options with half-filled controls.
        filled_ = true;
        return true;
    }

    void onShown() override {
        dlgSetFocusItem(dialog(), kFindText);
        dlgSelectText(dialog(), kFindText);
    }

    /// Whatever the author has done elsewhere, the search starts from there.
    void onActivate(bool active) override {
        if (!filled_ || session_.isBusy()) return;
        // The exchange runs on both kinds of call. Leaving stores true and sets nothing up; the
        // next activation gets that true back, stores false and sets up. The first activation
        // finds false, so it does not repeat the work of onFill.
        if (std::exchange(wasLeft_, !active) && active) setUp();
    }

    void onCommand(const DlgCommand& command) override {
        if (!filled_ || session_.isBusy()) return;
        if (command.clicked(kFindButton)) return run(&FindSession::showNextMatch);
        if (command.clicked(kChangeButton)) return run(&FindSession::changeShownMatch);
        if (command.clicked(kChangeAllButton)) return run(&FindSession::changeAll);

        const bool isOption =
            command.item >= kTitlesCheck && command.item <= kBackwardsCheck && command.clicked(command.item);
        if (isOption || command.changed(kFindText) || command.changed(kScopeList)) return readSettings();
        if (!command.changed(kChangeText)) return DlgHandler::onCommand(command);
        // The change text is no part of the query, so the search keeps its place and only the
        // buttons need refreshing.
        session_.changeText = dlgGetItemText(dialog(), kChangeText);
        showState();
    }

    /// A presentation window that was opened only to show a match goes with the dialog.
    void onClosing(int) override {
        if (!hadPresentation_ && dispEditCurrentIcon()) simCloseAll();
        session_.dialogClosed();
    }

    void onDrawItem(const DlgDrawing& drawing) override {
        fillRect(drawing.dc, drawing.rect, Brush::solid(systemColor(SystemColor::ButtonFace)));
        const FindMatch* match = session_.match();
        if (!match) return;
        draw3DFrame(drawing.dc, drawing.rect, {});

        const Excerpt excerpt = navMatchExcerpt(match->text, kExcerptLength, *match->range);
        std::string line = excerpt.text;
        // One character replaces one, so the match's offsets in the excerpt still hold. The cast
        // keeps characters above 127 from comparing as negative and being blanked too.
        std::ranges::replace_if(
            line, [](char c) { return uint8_t(c) < ' '; }, ' ');
        Point at{drawing.rect.left + kExcerptMargin,
                 drawing.rect.center().y - fontMetrics(drawing.dc).height / 2};
        // Draws one part and moves the pen past it. With 48 characters and a match at 20 to 25,
        // the calls draw 0 to 20, 20 to 25 highlighted, and 25 to 48. Clamping keeps substr from
        // throwing on a start beyond the text.
        const auto draw = [&](TextRange part, SystemColor ink, SystemColor paper) {
            part = part.clampedTo({0, int(line.size())});
            const std::string_view text = std::string_view(line).substr(part.start, part.length());
            setTextColor(drawing.dc, systemColor(ink));
            setBackgroundColor(drawing.dc, systemColor(paper));
            textOut(drawing.dc, at, text);
            at.x += textWidth(drawing.dc, text);
        };
        // Without opaque mode the paper colours, and so the highlight, would not show behind the
        // text.
        setBackgroundMode(drawing.dc, BackgroundMode::Opaque);
        draw({0, excerpt.match.start}, SystemColor::WindowText, SystemColor::ButtonFace);
        draw(excerpt.match, SystemColor::HighlightText, SystemColor::Highlight);
        draw({excerpt.match.end, int(line.size())}, SystemColor::WindowText, SystemColor::ButtonFace);
    }

    void setUp() {
        session_.origin = FindOrigin::now();
        hadPresentation_ = bool(wndFindByType(WindowType::Presentation));
        dlgListReset(dialog(), kScopeList);
        for (const ScopeChoice& choice : findScopeChoices(session_.origin))
            dlgListAdd(dialog(), kScopeList, choice.label, raw(choice.scope));
        // The choices depend on the origin, so the former scope may be gone from the list; a
        // result below 1 selects entry 1.
        dlgListSetCurSel(dialog(), kScopeList,
                         std::max(dlgListFindData(dialog(), kScopeList, raw(session_.scope)), 1));
        // An explicit restart is needed because readSettings restarts only when a setting differs,
        // and a new origin is not among those it compares.
        session_.restart();
        readSettings();
    }

    /// A setting chosen again as it was leaves the search where it is.
    void readSettings() {
        const auto isChecked = [&](int item) { return dlgIsButtonChecked(dialog(), item); };
        FindOptions& options = session_.options;
        const FindOptions before = options;
        const FindScope scopeBefore = session_.scope;
        options.query = {dlgGetItemText(dialog(), kFindText), isChecked(kMatchCaseCheck),
                         isChecked(kWholeWordCheck)};
        options.backwards = isChecked(kBackwardsCheck);
        for (const PlaceControls& controls : kPlaces)
            options.places.set(controls.place, isChecked(controls.check));
        // At least one place stays chosen. Clearing Titles when it is the only one checks it
        // again, and as this precedes the comparison below, the search is not restarted.
        if (options.places.empty()) {
            options.places = FindPlace::Title;
            dlgCheckButton(dialog(), kTitlesCheck, true);
        }
        session_.scope = FindScope(dlgListSelectedData(dialog(), kScopeList));
        if (options.query != before.query || options.backwards != before.backwards ||
            options.places != before.places || session_.scope != scopeBefore)
            session_.restart();
        showState();
    }

    void run(void (FindSession::*action)()) {
        (session_.*action)();
        // Showing a match can take activation away from the dialog. Clearing the flag before
        // coming to the front keeps onActivate from setting up again and restarting the search.
        wasLeft_ = false;
        wndBringToFront(dialog());
        showState();
        dlgSetFocusItem(dialog(), kFindButton);
    }

    FindSession& session_ = findSession();
    bool filled_ = false;
    bool wasLeft_ = false;
    bool hadPresentation_ = false;
};

// The session's match refers to an icon by its id, so the session must let go of icons when a file
// is released.
class ClosingFiles : public DocumentObserver {
    void fileReleased(FileIndex) override { findSession().forgetIcons(); }
} closingFiles;

}  // namespace

void findDialogRegister() {
    dlgSetHandler<FindDialog>(DialogId::Find);
    addDocumentObserver(closingFiles);
}

void findFreeAll() {
    removeDocumentObserver(closingFiles);
    findSession() = {};
}

// findAgain checks none of these conditions itself. The match is tested before its icon is read.
bool findCanFindAgain() {
    const FindSession& session = findSession();
    return findScopeWindow() && session.match() && iconIsValid(session.match()->icon) && !session.isBusy();
}

// Works with the dialog closed too; an open one is refreshed because it shows the same session's
// match.
void findAgain() {
    findSession().showNextMatch();
    if (const auto dialog = dlgHandlerAs<FindDialog>(wndFindByType(windowTypeOf(DialogId::Find))))
        dialog->showState();
}

}  // namespace loom
