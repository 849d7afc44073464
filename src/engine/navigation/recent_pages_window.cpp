// The window that lists the page history.
#include "engine/navigation/navigation_windows.h"
#include "engine/navigation/page_chooser.h"
#include "engine/navigation/page_history.h"
#include "platform/windows/window.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

constexpr int kPagesItem = 3;
/// A longer list scrolls.
constexpr int kMostLinesAtFirst = 20;

class RecentPagesWindow : public PageChooser {
public:
    RecentPagesWindow() : PageChooser(kPagesItem, PageVisit::GoingBack) {}

    // The list is rebuilt from history entry 1 up to the first empty one or the limit, where 0
    // means no limit: of 8 pages, a limit of 5 lists entries 1 to 5, and 0 lists all 8. Each line
    // carries its page's icon bits, from which pageAt makes the icon again.
    void refill() {
        const int limit = iconGetInfo(icon(), sel::kMaxRecentPages);
        dlgListReset(dialog(), kPagesItem);
        for (int n = 1; exHistoryGet(n) && (limit == 0 || n <= limit); ++n)
            dlgListAdd(dialog(), kPagesItem, navPageTitle(exHistoryGet(n)), exHistoryGet(n).bits());
    }

private:
    bool onFill() override {
        setWindowText(dialog(), exIconPropertyText(icon(), PropertyTag::RecentWindowTitle));
        refill();
        // Comes after refill, because it counts the lines: 4 pages ask for 5 lines, 30 pages for
        // 20.
        takePlace(std::min(dlgListCount(dialog(), kPagesItem) + 1, kMostLinesAtFirst));
        return true;
    }

    IconId pageAt(int position) const override {
        return IconId(uint32_t(dlgListData(dialog(), kPagesItem, position)));
    }
};

}  // namespace

void exRecentPagesOpen(const NavRecord& record) {
    PageChooser::open<RecentPagesWindow>(DialogId::RecentPages, record);
}

// Without an open window of this type there is nothing to refill, and the call does nothing.
void exRecentPagesRefill() {
    if (const auto window =
            dlgHandlerAs<RecentPagesWindow>(wndFindByType(windowTypeOf(DialogId::RecentPages))))
        window->refill();
}

}  // namespace loom
