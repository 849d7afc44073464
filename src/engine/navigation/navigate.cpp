/*
 * Carries out navigation: a record from a Navigate icon or a clicked text link goes to
 * exNavigate(), which opens a window, leaves the framework, or works out a page and hands it to
 * exNavJump(). That function chooses between calling the framework and jumping to the page. The
 * entry into a page is reported back through the navigation host, and only then does the page get
 * into the history. navigationStartUp() installs these connections.
 */
#include "engine/navigation/navigate.h"

#include "engine/kernel/branch_records.h"
#include "engine/kernel/call_stack.h"
#include "engine/kernel/flow_jumps.h"
#include "engine/kernel/host.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/pending_action.h"
#include "engine/navigation/navigation_windows.h"
#include "engine/navigation/page_history.h"
#include "engine/navigation/page_search.h"
#include "engine/navigation/text_links.h"
#include "lang/values/conversion.h"
#include "lang/variables/system_variable_access.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"
#include "text/object/host.h"

namespace loom {
namespace {

IconId orElse(IconId wanted, IconId fallback) { return wanted ? wanted : fallback; }

IconId destinationOf(const NavRecord& record, IconId framework) {
    // The framework's last response serves as the current page only if it is a framework page.
    const IconId last = exLastResponse(framework);
    const IconId current = iconIsFrameworkPage(last) ? last : IconId();
    switch (record.kind) {
    case NavKind::Specific: return record.target;
    // Next and Previous wrap around: in a framework with pages A, B and C, Next from C gives A,
    // and Previous from A gives C. Without a current page, Previous leads nowhere.
    case NavKind::Next: return orElse(iconNextSibling(current), iconFirstChild(framework));
    case NavKind::Previous:
        return current ? orElse(iconPrevSibling(current), iconLastChild(framework)) : IconId();
    case NavKind::First: return iconFirstChild(framework);
    case NavKind::Last: return iconLastChild(framework);
    // This moves the history's cursor, so a destination must be worked out just once for each
    // navigation.
    case NavKind::Backup: return exHistoryBack();
    case NavKind::Calculated: return valueToIcon(navEvaluate(record).value_or(Value()));
    default: return {};
    }
}

// Looks through the whole call stack, not just its top, for a called icon directly below the
// framework.
bool hasCalledPage(IconId framework) {
    for (int depth = 0; depth < exCallDepth(); ++depth) {
        if (iconParent(exCallFrame(depth).called) == framework) return true;
    }
    return false;
}

/// The jump waits for the kernel's next step, since it may erase the text that is being clicked.
bool followTextLink(TextObject& text, IconId icon, int position) {
    const std::optional<NavRecord> link = navFromTextLink(icon, text, {position, position + 1});
    // The closure holds its own copy of the link, because it runs after this function has
    // returned.
    if (link) exSetPendingAction([link] { exNavigate(*link); });
    return link.has_value();
}

class NavigateExecutor : public IconExecutor {
public:
    void enter(IconId icon) override {
        if (const NavRecord record = navGetSettings(icon); record.leadsSomewhere()) exNavigate(record);
    }
};

class PageVisits : public NavigationHost {
public:
    void recordPageVisit(IconId page, FlowFlags flags) override { exNavPageEntered(page, flags); }
} pageVisits;

}  // namespace

IconExecutor& navigateExecutor() {
    static NavigateExecutor executor;
    return executor;
}

std::optional<Value> navEvaluate(const NavRecord& record) {
    // Only positive tags are properties of an icon; 0 means no expression, and negative ones are
    // slots of a text's fields, which are not evaluated here.
    if (record.expressionTag <= 0) return std::nullopt;
    const auto result = exEvalIconExpr(libResolveIcon(record.expressionOwner),
                                       PropertyTag(record.expressionTag), record.icon);
    return result ? std::optional(result->value) : std::nullopt;
}

bool exNavigate(const NavRecord& record) {
    const IconId framework = navEnclosingFramework(record.icon);
    exHighlightOff();
    switch (record.kind) {
    case NavKind::Exit:
        if (framework) exFrameworkExit(framework);
        return bool(framework);
    case NavKind::Recent: exRecentPagesOpen(record); return true;
    case NavKind::Search: exSearchDialogOpen(record); return true;
    default: break;
    }
    const IconId page = destinationOf(record, framework);
    // A calculated expression can yield any icon, and the other kinds may yield none, so
    // everything but a framework page is turned down here.
    if (!iconIsFrameworkPage(page)) return false;
    exNavJump(page, record.callAndReturn,
              record.kind == NavKind::Backup ? PageVisit::GoingBack : PageVisit::New);
    return true;
}

void exNavJump(IconId page, bool callAndReturn, PageVisit visit) {
    const IconId framework = iconParent(page);
    if (callAndReturn && !iconIsWithin(exCurrentIcon(), framework) && !hasCalledPage(framework))
        return exFrameworkCallPage(page);
    // Going back must not add the page again. After A, B, C a step back gives B; if B were added
    // as the newest, the next step back would give C instead of A.
    exJumpTo(page, visit == PageVisit::GoingBack ? kLearnerFlow | FlowFlag::KeepOutOfHistory : kLearnerFlow);
}

void exNavPageEntered(IconId page, FlowFlags flags) {
    // The flag is tested first, since exHistoryAdd() also puts the cursor for going back on the
    // newest page. The list of recent pages is refilled only if an entry was added.
    const bool added = !flags.has(FlowFlag::KeepOutOfHistory) && exHistoryAdd(page);
    exHistoryChanged();
    if (added) exRecentPagesRefill();
}

void navigationStartUp() {
    setNavigationHost(&pageVisits);
    presentationHooks().followTextLink = followTextLink;
    presentationHooks().searchHits = exSearchHitsOf;
    textObjectHosts().refreshTextLinks = navRefreshTextLinks;
    sysvarBind(SysVar::MatchCount, [](IconId) { return exSearchMatchCount(); });
    sysvarBind(SysVar::SearchPercentComplete, [](IconId) { return exSearchPercent(); });
    // The search writes this variable itself, whereas the two above are computed by their
    // functions.
    sysvarBindStored(SysVar::LastSearchString);
}

void navigationShutDown() {
    textObjectHosts().refreshTextLinks = {};
    setNavigationHost(nullptr);
}

}  // namespace loom
