/*
 * Offers the pages of the course through two linked lists: the framework chosen in the first fills
 * the second with its pages, and a search narrows the second to those with a match. Rows carry
 * icon ids as their data, with the course's own icon standing for the entire file and 0 for the
 * pages found. Call fill before anything else, since the other methods work on the window that it
 * keeps; react then follows the commands, and selectedPage gives the outcome.
 */
#include "dialogs/navigation/page_finder.h"

#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "dialogs/icon_row.h"
#include "graphics/glyphs/glyphs.h"
#include "platform/controls/dialog.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"
#include "text/search/find_engine.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"

namespace loom {
namespace {

enum Text { kEntireFileText = 7488, kPagesFoundText };

constexpr IconId kCourse = topIcon(kCourseFile);
constexpr ListData kFoundPages = 0;
constexpr int kLongestFindText = 255;
/// What the list of frameworks calls one without a title.
constexpr std::string_view kUntitledFramework = "??";

IconId iconOf(ListData data) { return IconId(uint32_t(data)); }

// A title of nothing but blanks and tabs would leave a row that looks empty, so it counts as no
// title.
std::string frameworkTitle(IconId framework) {
    const std::string title = titleGet(framework);
    return title.find_first_not_of(" \t") == std::string::npos ? std::string(kUntitledFramework) : title;
}

// A framework gives its direct children. The course gives every framework page at any depth, found
// by dropping all other icons from its descendants.
std::vector<IconId> pagesOf(IconId frameworkOrCourse) {
    if (frameworkOrCourse != kCourse) return iconChildren(frameworkOrCourse).toVector();
    std::vector<IconId> pages = iconDescendants(kCourse);
    std::erase_if(pages, std::not_fn(iconIsFrameworkPage));
    return pages;
}

}  // namespace

void PageFinder::fill(Window dialog, IconId destination) {
    dialog_ = dialog;
    lastChosen_ = destination;
    dlgListAdd(dialog_, kFrameworks, strLoadText(kEntireFileText), kCourse.bits());
    for (const IconId icon : iconDescendants(kCourse)) {
        if (iconType(icon) == IconType::Framework)
            dlgListAdd(dialog_, kFrameworks, frameworkTitle(icon), icon.bits());
    }
    // List positions count from 1, as in find. The page list is then filled by calling
    // showFramework directly.
    dlgListSetCurSel(dialog_, kFrameworks, 1);
    showFramework();

    const NavFindIn findIn = iconGetInfo(kCourse, sel::kPageFinderFindIn);
    dlgCheckButton(dialog_, kInWords, findIn != NavFindIn::Keywords);
    dlgCheckButton(dialog_, kInKeywords, findIn != NavFindIn::Words);
    dlgLimitText(dialog_, kFindText, kLongestFindText);
    enableFind();
}

void PageFinder::react(const DlgCommand& command) {
    if (command.changed(kFrameworks)) showFramework();
    if (command.clicked(kFind)) find();
    if (command.changed(kFindText) || command.item == kInWords || command.item == kInKeywords) enableFind();
    if (command.changed(kPages)) {
        lastChosen_ = selectedPage();
        // Once a page is chosen, Enter confirms the dialog and no longer starts a search.
        setDefaultDialogButton(dialog_, kOkItem);
    }
}

void PageFinder::draw(const DlgDrawing& row) const {
    clearListRow(row);
    const IconId icon = iconOf(row.data);
    // The two special rows are no pages or frameworks to draw: the course gets the map, and the
    // null id of the found pages gets the search glyph.
    if (icon && icon != kCourse) return drawIconRow(row.dc, row.rect, icon, row.text);
    drawGlyphCentered(row.dc, icon ? Glyph::Map : Glyph::NavigateSearch, iconRowPicture(row.rect));
    drawRowText(row.dc, iconRowTitle(row.rect), row.text);
}

void PageFinder::remember() const {
    iconSetInfo(kCourse, sel::kPageFinderFindIn,
                navFindIn(dlgIsButtonChecked(dialog_, kInKeywords), dlgIsButtonChecked(dialog_, kInWords)));
    iconSetInfo(kCourse, sel::kPageFinderFramework,
                iconOf(dlgListSelectedData(dialog_, kFrameworks)).number());
}

IconId PageFinder::selectedPage() const { return iconOf(dlgListSelectedData(dialog_, kPages)); }

void PageFinder::showFramework() {
    const ListData framework = dlgListSelectedData(dialog_, kFrameworks);
    // The found pages are listed already and could not be gathered again from the entry, so
    // choosing it changes nothing.
    if (framework == kFoundPages) return;
    // Choosing a real framework discards the search result along with its entry. The deletion can
    // shift the rows, so the framework is selected again by its data.
    dlgListDeleteData(dialog_, kFrameworks, kFoundPages);
    dlgListSelectData(dialog_, kFrameworks, framework);
    showPages(pagesOf(iconOf(framework)));
}

void PageFinder::showPages(std::vector<IconId> pages) {
    if (iconGetInfo(kCourse, sel::kSortPagesByTitle)) {
        // Case is ignored, and pages with equal titles keep their order because the sort is
        // stable.
        std::ranges::stable_sort(
            pages, [](IconId a, IconId b) { return strCompareNoCase(titleGet(a), titleGet(b)) < 0; });
    }
    dlgListReset(dialog_, kPages);
    for (const IconId page : pages) dlgListAdd(dialog_, kPages, titleGetOrDefault(page), page.bits());
    // Selects the last chosen page again if the new list has it.
    dlgListSelectData(dialog_, kPages, lastChosen_.bits());
    dlgListShowSelection(dialog_, kPages);
}

void PageFinder::find() {
    FindOptions options{.query = {dlgGetItemText(dialog_, kFindText)}, .places = {}};
    if (dlgIsButtonChecked(dialog_, kInWords)) options.places |= FindPlace::Display;
    if (dlgIsButtonChecked(dialog_, kInKeywords)) options.places |= FindPlace::Keyword;

    // Only the pages now listed are searched, so a second search narrows the first: if 3 of 10
    // pages matched, the next one looks at those 3. The matches are gathered apart because
    // showPages empties the list being read.
    std::vector<IconId> found;
    for (int position = 1; position <= dlgListCount(dialog_, kPages); ++position) {
        const IconId page = iconOf(dlgListData(dialog_, kPages, position));
        // The whole subtree of a page is searched, and its first match is enough to list the page
        // once.
        if (FindState({.options = options, .icons = iconSubtree(page)}).findNext()) found.push_back(page);
    }
    if (!dlgListFindData(dialog_, kFrameworks, kFoundPages))
        dlgListAdd(dialog_, kFrameworks, strLoadText(kPagesFoundText), kFoundPages);
    dlgListSelectData(dialog_, kFrameworks, kFoundPages);
    // Called directly, since showFramework returns at once for the entry just selected.
    showPages(std::move(found));
}

void PageFinder::enableFind() {
    const bool possible = dlgItemHasText(dialog_, kFindText) &&
                          (dlgIsButtonChecked(dialog_, kInWords) || dlgIsButtonChecked(dialog_, kInKeywords));
    // Searching needs some text and at least one place to look. Find becomes the default button
    // just when it is enabled, otherwise OK does, so Enter never lands on a disabled Find.
    dlgEnableItem(dialog_, kFind, possible);
    setDefaultDialogButton(dialog_, possible ? int(kFind) : kOkItem);
}

}  // namespace loom
