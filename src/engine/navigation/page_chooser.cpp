/*
 * Provides the shared behaviour of the windows that list pages: opening, placing, going to the
 * chosen page and closing. A choice in the list becomes a pending action, so the jump is made
 * outside the dialog's command handling. The window's rectangle is stored when it closes and is
 * used again by takePlace(). The window texts come from an icon's properties, with loaded defaults
 * behind them.
 */
#include "engine/navigation/page_chooser.h"

#include "core/search/text_match.h"
#include "core/text/string_table.h"
#include "engine/kernel/pending_action.h"
#include "engine/navigation/navigation_windows.h"
#include "engine/presentation/presentation_window.h"
#include "engine/run/idle_loop.h"
#include "platform/controls/dialog.h"
#include "platform/windows/focus.h"
#include "platform/windows/placement.h"
#include "storage/document/course.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

constexpr int kFirstDefaultText = 7164;
/// In the order of their default texts.
constexpr std::array kTextTags = {PropertyTag::RecentWindowTitle, PropertyTag::FindWindowTitle,
                                  PropertyTag::FindWordPrompt,    PropertyTag::FindListHeading,
                                  PropertyTag::FindButtonLabel,   PropertyTag::FindGoToLabel,
                                  PropertyTag::FindCancelLabel,   PropertyTag::IgnoredWordsFile,
                                  PropertyTag::FindPauseLabel,    PropertyTag::FindResumeLabel};

/// The lines that the layouts give a list.
constexpr int kLeastListLines = 3;

}  // namespace

std::string exIconPropertyText(IconId icon, PropertyTag tag) {
    if (iconPropHas(icon, tag)) return iconPropGetString(icon, tag);
    const auto known = std::ranges::find(kTextTags, tag);
    // The place in kTextTags selects the default: FindWordPrompt is third and so has index 2. A
    // tag that is not listed gets index 0.
    return strLoadText(kFirstDefaultText, known == kTextTags.end() ? 0 : int(known - kTextTags.begin()));
}

std::string navPageTitle(IconId page) { return iconIsValid(page) ? matchStripComment(titleGet(page)) : ""; }

void exCloseNavigationWindows() {
    for (const DialogId id : kNavigationWindows) dlgCloseByType(id);
}

void PageChooser::open(DialogId id, const NavRecord& record, std::shared_ptr<PageChooser> fresh) {
    // An open window just takes over the new record and comes to the front; the fresh chooser is
    // dropped.
    if (const auto chooser = dlgHandlerAs<PageChooser>(wndFindByType(windowTypeOf(id)))) {
        chooser->record_ = record;
        return bringWindowToTop(chooser->dialog());
    }
    // The record has to be set before the handler is moved into the dialog.
    fresh->record_ = record;
    dlgOpenModeless(id, std::move(fresh), {.userValue = topIcon(kCourseFile).bits()});
}

bool PageChooser::closesWhenChosen() {
    return iconGetInfo(topIcon(kCourseFile), sel::kCloseWhenPageSelected);
}

void PageChooser::goToSelectedPage() {
    const IconId page = pageAt(dlgListCurSel(dialog(), listItem_));
    if (!iconIsFrameworkPage(page)) return;
    // The values are copied, since the window and this chooser may be gone when the action runs.
    // The page is checked again because the course may have changed in the meantime.
    exSetPendingAction([page, call = record_.callAndReturn, visit = visit_] {
        if (iconIsFrameworkPage(page)) exNavJump(page, call, visit);
    });
    exWakeNow();
    setFocusWindow(simGetWindow());
    // Closing comes last, after everything that still needs the dialog or the members.
    if (closesWhenChosen()) onCloseBox();
}

void PageChooser::takePlace(int lines) {
    const Rect least = windowRect(dialog());
    const int lineHeight = dlgGetItemRect(dialog(), listItem_).height() / kLeastListLines;
    // The layout's size is the least size. If its list is 48 high, a line counts as 16, and asking
    // for 10 lines adds 7 * 16 = 112; asking for 3 or fewer adds nothing.
    Rect place = least;
    place.bottom += std::max(lines - kLeastListLines, 0) * lineHeight;
    // A remembered place wins over the grown one, so `lines` then has no effect, but its size is
    // raised to the layout's where it is smaller.
    if (const std::optional<Rect> last = exNavDialogRectGet(dialogId())) {
        place = Rect::at(last->topLeft(),
                         {std::max(last->width(), least.width()), std::max(last->height(), least.height())});
    }
    setWindowRect(dialog(), wndClampRectToScreen(place));
}

void PageChooser::onCommand(const DlgCommand& command) {
    // Going to the page may close the window, so the base handler is not called afterwards.
    if (command.changed(listItem_)) return goToSelectedPage();
    DlgHandler::onCommand(command);
}

void PageChooser::onCloseBox() { dlgCloseModeless(dialog(), kCancelItem); }

void PageChooser::onClosing(int) { exNavDialogRectSet(dialogId(), windowRect(dialog())); }

}  // namespace loom
