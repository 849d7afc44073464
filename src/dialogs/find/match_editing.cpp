/*
 * Moves the editors from one match to the next and changes text through them. A caller first
 * stores the edited display with `findLeaveDisplayEdit`, then leaves the old match with
 * `findOpenMatch`, shows the new one with `findSelectMatch`, and may then call
 * `findShowMatchText`. Titles and keywords are written to the icon itself, while calculations and
 * display texts are changed in their open window or editor. Each change first compares the present
 * text with the one in the match, because the offsets of the match hold for that text alone.
 */
#include "dialogs/find/match_editing.h"

#include "core/text/strings.h"
#include "dialogs/calculation/calc_window.h"
#include "displayedit/objects/edited_list.h"
#include "displayedit/session/session.h"
#include "displayedit/typing/text_editing.h"
#include "mapwin/library/library_editor.h"
#include "mapwin/library/library_window.h"
#include "mapwin/map/icon_navigation.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/open_icon.h"
#include "mapwin/map/place.h"
#include "mapwin/map/title_editor.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "text/display/text_display_object.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

EditRange editRangeOf(const FindMatch& match) { return {match.range->start, match.range->end}; }

bool isLinked(IconId icon) { return iconLinkIndex(icon) != 0; }

void selectInTitle(const FindMatch& match) {
    const bool inLibrary = iconIsInLibrary(match.icon);
    if (inLibrary) libWindowSelectIcon(match.icon, LibraryField::Title);
    // On a map the characters are selected only if the title editor is open on this very icon;
    // otherwise the icon is shown without a selection in its title.
    if (inLibrary || mapTitleEditIcon() == match.icon)
        setEditSelection(inLibrary ? libWindowEditControl() : mapTitleEditControl(), editRangeOf(match));
}

/// A text of a library's display or inside a group is shown, but cannot be entered.
void selectInDisplay(const FindMatch& match) {
    // The ids are gathered group by group in display order, so that `match.index` counts the same
    // texts as the search did. After a group of two texts, index 2 is the next text outside it.
    std::vector<DisplayObjectId> texts;
    for (const DisplayObjectPtr& object : tbEditedObjects()) {
        dispForEachOfKind<TextDisplayObject>(*object,
                                             [&](TextDisplayObject& text) { texts.push_back(text.id()); });
    }
    // The display may hold fewer texts than when the match was found, so the index is checked
    // before it is used.
    if (isLinked(match.icon) || size_t(match.index) >= texts.size()) return;
    if (!tbEditText(texts[match.index], *match.range)) tbSelectById(texts[match.index]);
}

// The two events answer in opposite senses: zero lets the search go on after asking, but means a
// refusal after applying. Only the second way closes the window here. An icon without a
// calculation window has nothing to leave.
bool leaveCalculation(IconId icon, OpenCalculation calculation) {
    const Window window = calcWindowOf(icon);
    if (!window) return true;
    if (calculation == OpenCalculation::AskAuthor)
        return dlgDispatch(window, {DlgEventCode::AskToApplyAndClose}) == 0;
    if (dlgDispatch(window, {DlgEventCode::ApplyWithoutAsking}) == 0) return false;
    dlgCloseModeless(window, kCancelItem);
    return true;
}

// The length and the wording are checked before anything is stored, so a refused title leaves the
// icon as it was. After a change the map windows and the library column must be told, or they
// would go on showing the old title.
bool changeTitle(IconId icon, const std::string& title) {
    if (title.size() > kMaxTitleLength || !titleAcceptable(icon, title) ||
        titleSet(icon, title) != TitleError::None)
        return false;
    iconChanged(icon);
    titleRefreshWindows(icon);
    libWindowColumnChanged(icon.file(), LibraryField::Title);
    return true;
}

MatchChange changeKeyword(const FindMatch& match, const std::string& keyword) {
    // The list is read anew, and index and text must both still fit; otherwise another keyword
    // could be overwritten.
    std::vector<std::string> keywords = iconGetKeywords(match.icon);
    if (size_t(match.index) >= keywords.size() || keywords[match.index] != match.text ||
        keyword.size() > kMaxTitleLength || keyword == match.text)
        return MatchChange::Refused;

    // Keywords differ only beyond letter case, so a keyword that merely changes its case is no duplicate.
    bool isDuplicate = false;
    for (size_t other = 0; other < keywords.size(); ++other)
        isDuplicate |= other != size_t(match.index) && strEqualNoCase(keywords[other], keyword);
    // With the keywords "Red" and "Blue", changing "Blue" to "red" empties the second entry, as
    // the first already covers it. Changing "Red" to "red" is a plain replacement, because the
    // entry is not compared with itself.
    keywords[match.index] = isDuplicate ? "" : keyword;
    if (failed(iconSetKeywords(match.icon, keywords))) return MatchChange::Refused;
    iconChanged(match.icon);
    return isDuplicate ? MatchChange::KeywordRemoved : MatchChange::Replaced;
}

/// A text that the author has edited since it was found is left alone.
MatchChange change(const FindMatch& match, std::string_view replacement, const std::string& changedText) {
    bool replaced = false;
    switch (match.place) {
    case FindPlace::Keyword: return changeKeyword(match, changedText);
    case FindPlace::Title:
        // The title edit ends first, so that `titleGet` gives what the author typed last and not
        // the title from before the edit.
        replaced =
            mapEndTitleEdits() && titleGet(match.icon) == match.text && changeTitle(match.icon, changedText);
        break;
    case FindPlace::Calculation:
        replaced = calcWindowGetText(match.icon) == match.text &&
                   calcWindowReplace(match.icon, editRangeOf(match), replacement);
        break;
    case FindPlace::Display:
        // The insertion goes to the current selection, so the text must be open for typing with
        // exactly the match selected. A text that is merely selected as an object is refused here.
        const TextObject* text = tbGetEditText();
        replaced =
            text && text->text == match.text && text->selection == match.range && tbInsertText(replacement);
    }
    return replaced ? MatchChange::Replaced : MatchChange::Refused;
}

}  // namespace

// No value means that the stored text counts, as it does for every place but a calculation with an
// open window.
std::optional<std::vector<std::string>> findEditedTexts(IconId icon, FindPlace place) {
    const std::optional<std::string> script =
        place == FindPlace::Calculation ? calcWindowGetText(icon) : std::nullopt;
    return script ? std::optional(std::vector{*script}) : std::nullopt;
}

bool findLeaveDisplayEdit() {
    if (!dispEditCurrentIcon()) return true;
    // An unchanged display needs no storing and is left open as it is. A changed one is suspended
    // and resumed, and a refusal at either point stops the search.
    return tbEndTextEditing() && (!dispEditIsDirty() || (dispEditSuspend() && dispEditResume()));
}

bool findOpenMatch(const std::optional<FindMatch>& shown, const std::optional<FindMatch>& next,
                   OpenCalculation calculation) {
    if (!mapEndTitleEdits()) return false;
    // Two matches in the same calculation or display of one icon keep it open between them. When
    // `next` is missing, nothing stays in place and the editor of `shown` is closed.
    const bool staysInPlace = shown && next && shown->icon == next->icon && shown->place == next->place;
    if (shown && !staysInPlace) {
        if (shown->place == FindPlace::Calculation && !leaveCalculation(shown->icon, calculation))
            return false;
        if (shown->place == FindPlace::Display && !dispEditEnd()) return false;
    }
    if (next && !iconIsInLibrary(next->icon)) mapCloseWindowsOfTree(next->icon);
    return true;
}

bool findSelectMatch(const FindMatch& match) {
    if (match.place == FindPlace::Display) {
        if (!tbEndTextEditing()) return false;
        if (dispEditCurrentIcon() != match.icon) mapOpenIcon(match.icon, IconView::Content);
        // Asked again after opening, since the display may have failed to open, and the texts
        // would then be looked up in the wrong one.
        if (dispEditCurrentIcon() != match.icon) return false;
        selectInDisplay(match);
        return true;
    }
    // With the calculation window already open, the map is left where it is.
    if (match.place != FindPlace::Calculation || !calcWindowOf(match.icon)) mapGoToIcon(match.icon);
    if (match.place == FindPlace::Title) selectInTitle(match);
    if (match.place != FindPlace::Calculation) return true;
    windOpen(WindowType::Calculation, match.icon.bits());
    return calcWindowSelect(match.icon, editRangeOf(match));
}

MatchChange findShowMatchText(FindMatch& match, std::string_view replacement) {
    // Of a linked icon only the title can be changed here. An empty replacement is refused, so a
    // match cannot be deleted this way.
    if (replacement.empty() || (match.place != FindPlace::Title && isLinked(match.icon)))
        return MatchChange::Refused;
    // Replacing characters 4 to 7 of "red cat" with "horse" gives "red horse", and the range then
    // becomes 4 to 9.
    const std::string changedText =
        std::string(match.text).replace(match.range->start, match.range->length(), replacement);
    const MatchChange outcome = change(match, replacement, changedText);
    if (outcome == MatchChange::Refused) return outcome;

    // The match is updated only after a successful change, and before it is selected again,
    // because the selection is made from the new range.
    match.text = changedText;
    match.range->end = match.range->start + int(replacement.size());
    findSelectMatch(match);
    return outcome;
}

}  // namespace loom
