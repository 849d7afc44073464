/*
 * Shows a strip of tabs below a frame and swaps the dialog controls that belong to each tab. Tabs
 * are numbered from 1, and 0 means none. A click or arrow key only notifies the parent through
 * choose; the switch happens when selectTab is called. The tab list is the source of truth, and
 * updateStrip copies it into Qt's strip after a change. Shown tabs come before hidden ones, so
 * that strip index i is entry i of the list.
 */
#include "platform/controls/tab_control.h"

#include <QStyleOption>
#include <QStylePainter>
#include <QTabBar>

#include "platform/controls/dialog.h"
#include "platform/controls/layout_metrics.h"
#include "platform/qt/standard_control.h"
#include "platform/windows/focus.h"
#include "platform/windows/placement.h"

namespace loom {
namespace {

constexpr size_t kLongestTabCaption = 31;
/// Neighbouring tabs overlap by this much, so the tabs share the strip less these pixels.
constexpr int kTabOverlap = 4;
/// Fewer tabs than this take a quarter of the strip each, so that one tab never spans the dialog.
constexpr int kTabsThatFillTheStrip = 4;

/// Unlike Qt's, this strip may have no current tab.
class TabStrip : public QTabBar {
public:
    explicit TabStrip(QWidget* frame) : QTabBar(frame) {
        setShape(QTabBar::RoundedSouth);
        setDrawBase(false);
        setExpanding(false);
        setUsesScrollButtons(false);
        setElideMode(Qt::ElideRight);
    }

    bool hasCurrent = false;
    /// Whether the control has the focus, which the current tab then shows.
    bool focused = false;

protected:
    /// Equal shares of the strip, rounded so that they add up to it; the last tab also takes the
    /// overlap that Qt's tabs, which abut, have no use for.
    QSize tabSizeHint(int index) const override {
        const int tabs = count();
        int shared = parentWidget()->width() - kTabOverlap;
        if (tabs < kTabsThatFillTheStrip) shared = shared * tabs / kTabsThatFillTheStrip;
        // The difference of two rounded running totals, so no pixel is lost. A parent 405 wide
        // shares 401 among four tabs as 100, 100, 100 and 101, and the last one's 4 more make 405.
        // Three tabs in a width of 404 share 300: 100, 100 and 104.
        const int width = shared * (index + 1) / tabs - shared * index / tabs;
        return {width + (index == tabs - 1 ? kTabOverlap : 0), tabStripHeight()};
    }

    void initStyleOption(QStyleOptionTab* option, int index) const override {
        QTabBar::initStyleOption(option, index);
        // Qt keeps a current tab of its own while the strip has any, so its selected look is taken
        // off when no tab is current here.
        if (!hasCurrent) option->state &= ~QStyle::State_Selected;
        // The focus is ours, not Qt's, and the style shows it only when it came by the keyboard.
        const bool showsFocus = focused && hasCurrent && index == currentIndex();
        option->state.setFlag(QStyle::State_HasFocus, showsFocus);
        option->state.setFlag(QStyle::State_KeyboardFocusChange, showsFocus);
    }
};

class TabFrame : public QWidget {
public:
    TabFrame() { setFocusProxy(strip); }

    TabStrip* const strip = new TabStrip(this);

protected:
    void resizeEvent(QResizeEvent*) override {
        strip->setGeometry(0, height() - tabStripHeight(), width(), tabStripHeight());
    }

    void paintEvent(QPaintEvent*) override {
        QStyleOptionTabWidgetFrame option;
        option.initFrom(this);
        option.shape = strip->shape();
        const int overlap = style()->pixelMetric(QStyle::PM_TabBarBaseOverlap, nullptr, strip);
        // The frame reaches into the strip by the style's overlap. The bottom row is inclusive,
        // hence the 1: a strip at 200 with an overlap of 2 gives 201.
        option.rect.setBottom(strip->y() + overlap - 1);
        QStylePainter(this).drawPrimitive(QStyle::PE_FrameTabWidget, option);
    }
};

/// A page's caption and a new name alike.
std::string clippedCaption(std::string_view caption) {
    // Counts chars, an '&' mark included. A shorter caption is kept whole.
    return std::string(caption.substr(0, kLongestTabCaption));
}

struct Tab {
    std::string caption;
    bool shown = true;
    bool enabled = true;
    std::vector<Window> controls;
};

void showControls(const Tab* tab, bool show) {
    if (!tab) return;
    // Loops over a copy, since showing or hiding a window can run handlers that change the tab's
    // list.
    for (Window control : std::vector(tab->controls)) {
        showWindow(control, show ? ShowCommand::Show : ShowCommand::Hide);
    }
}

class TabControl : public StandardControl {
public:
    using StandardControl::StandardControl;

    QWidget* createWidget() override { return frame_ = new TabFrame; }

    DialogCodes dialogCodes(VirtualKey) const override { return DialogCode::WantArrows; }

    Answer handle(const Message& message) override {
        switch (message.id) {
        case Msg::NcHitTest:
            // Only the tabs themselves take the mouse; elsewhere it passes through to what lies
            // behind the control.
            return raw(tabAt(screenToClient(window_, message.point)) ? HitArea::Client
                                                                     : HitArea::Transparent);
        case Msg::LeftDown:
            if (const Tab* tab = find(tabAt(message.point)); tab && tab->enabled)
                choose(tabAt(message.point));
            return 0;
        case Msg::KeyDown:
            if (message.key() == VirtualKey::Left) chooseNeighbourTab(window_, -1);
            if (message.key() == VirtualKey::Right) chooseNeighbourTab(window_, 1);
            return 0;
        // Kept from the base, because a QTabBar changes its current tab by the wheel.
        case Msg::MouseWheel: return 0;
        case Msg::SetFocus:
        case Msg::KillFocus:
            // Stored before the repaint, as initStyleOption reads it to draw the focus on the
            // current tab.
            frame_->strip->focused = message.id == Msg::SetFocus;
            frame_->strip->update();
            return StandardControl::handle(message);
        default: return StandardControl::handle(message);
        }
    }

    // Finds hidden tabs too; null for 0 and for numbers past the end.
    Tab* find(int tab) { return tab >= 1 && tab <= std::ssize(tabs) ? &tabs[tab - 1] : nullptr; }
    int shownCount() const { return int(std::ranges::count(tabs, true, &Tab::shown)); }

    void choose(int tab) {
        // The current tab is not announced again. For another one, nothing changes here until the
        // parent calls selectTab.
        if (tab == current) return;
        sendMessage(Message::command(parentWindow(window_), tab, raw(ControlNote::TabChosen), window_));
    }

    // Brings the strip in line with the list. Which strip tab is added or removed does not matter,
    // since the loop then rewrites the caption and state of every one.
    void updateStrip() {
        TabStrip& strip = *frame_->strip;
        while (strip.count() > shownCount()) strip.removeTab(0);
        while (strip.count() < shownCount()) strip.addTab({});
        for (int i = 0; i < strip.count(); ++i) {
            strip.setTabText(i, toQString(plainCaption(tabs[i].caption)).replace("&", "&&"));
            // Qt moves off its current tab when that is disabled, so the current one stays enabled
            // in the strip.
            strip.setTabEnabled(i, tabs[i].enabled || i + 1 == current);
        }
        strip.hasCurrent = current > 0;
        // With no current tab this passes -1, which Qt ignores; hasCurrent then hides the
        // selection Qt still holds.
        strip.setCurrentIndex(current - 1);
        strip.update();
    }

    std::vector<Tab> tabs;
    int current = 0;

private:
    // Qt answers -1 beside the tabs, which becomes 0.
    int tabAt(Point point) const { return frame_->strip->tabAt(toQPoint(point) - frame_->strip->pos()) + 1; }

    TabFrame* frame_ = nullptr;
};

/// Runs `change` on a tab, if there is one, and shows the result.
template <typename Change>
bool changeTab(Window tabs, int tab, Change change) {
    const auto control = controlAs<TabControl>(tabs);
    if (!control || !control->find(tab)) return false;
    change(*control, *control->find(tab));
    // The change may have run handlers that destroyed the tab control.
    if (isWindow(tabs)) control->updateStrip();
    return true;
}

}  // namespace

StandardControlPtr makeTabControl(Window window, const ControlSpec& spec) {
    return std::make_shared<TabControl>(window, spec);
}

int addTab(Window tabs, int pageId, bool shown) {
    const auto control = controlAs<TabControl>(tabs);
    if (!control) return 0;
    const int count = int(control->tabs.size());
    // A shown tab is refused once a hidden one exists, which keeps the shown tabs in front. The
    // result is the new tab's number, or 0 when it is refused or the page is not found.
    if (count >= kMostTabs || (shown && control->shownCount() < count)) return 0;
    for (DialogPageControls& page : dialogPages(parentWindow(tabs))) {
        if (page.id != pageId) continue;
        if (page.controls.size() > kMostPageControls) return 0;
        control->tabs.push_back({clippedCaption(page.caption), shown, true, std::move(page.controls)});
        control->updateStrip();
        return count + 1;
    }
    return 0;
}

bool addLayoutTabs(Window tabs) {
    // Stops at the first page that cannot be added; tabs added before it stay. A dialog without
    // pages gives true.
    return std::ranges::all_of(dialogPages(parentWindow(tabs)), [tabs](const DialogPageControls& page) {
        return addTab(tabs, page.id, page.shown) != 0;
    });
}

bool removeTab(Window tabs, int tab) {
    // Deselecting first moves the focus out, hides the controls and sets the current number to 0,
    // so the erase never leaves it pointing at the removed tab.
    if (tab == currentTab(tabs)) selectTab(tabs, 0);
    return changeTab(tabs, tab, [tab](TabControl& control, Tab& removed) {
        // Taken out before the erase, after which the reference no longer stands for this tab.
        std::vector<Window> unshared = std::move(removed.controls);
        control.tabs.erase(control.tabs.begin() + tab - 1);
        // The tabs behind move up by one: with 3 current, removing 2 makes it 2.
        if (control.current > tab) --control.current;
        for (const Tab& other : control.tabs) {
            // Windows that another tab lists through shareTabPage are kept; just the rest are
            // destroyed.
            for (Window shared : other.controls) std::erase(unshared, shared);
        }
        for (Window window : unshared) destroyWindow(window);
    });
}

int shownTabCount(Window tabs) {
    const auto control = controlAs<TabControl>(tabs);
    return control ? control->shownCount() : 0;
}

int currentTab(Window tabs) {
    const auto control = controlAs<TabControl>(tabs);
    return control ? control->current : 0;
}

bool selectTab(Window tabs, int tab) {
    const auto control = controlAs<TabControl>(tabs);
    // Hidden tabs lie past the shown count and cannot be selected. Zero or less deselects.
    if (!control || tab > control->shownCount()) return false;
    if (tab == control->current) return true;
    const Tab* leaving = control->find(control->current);
    // The focus has to leave before its window is hidden. The old tab is looked up again
    // afterwards, because handlers of the focus change may alter the list.
    if (leaving && std::ranges::count(leaving->controls, focusWindow())) setFocusWindow(tabs);
    showControls(control->find(control->current), false);
    // Set before the new controls are shown, so that handlers called by that already read the new
    // tab.
    control->current = std::max(tab, 0);
    showControls(control->find(tab), true);
    if (isWindow(tabs)) control->updateStrip();
    return true;
}

void chooseTab(Window tabs, int tab) {
    const auto control = controlAs<TabControl>(tabs);
    if (control && tab >= 1 && tab <= control->shownCount()) control->choose(tab);
}

void chooseNeighbourTab(Window tabs, int step) {
    const int count = shownTabCount(tabs);
    // With no tab current, a step of -1 starts from 1 and so wraps to the last; a step of 1 starts
    // from 0 and reaches the first.
    const int from = currentTab(tabs) == 0 && step < 0 ? 1 : currentTab(tabs);
    // Adding count before the second remainder keeps the result positive. Of four tabs, 1 with
    // step -1 gives (-1 + 4) % 4 + 1 = 4, and 4 with step 1 gives 1.
    if (count > 0) chooseTab(tabs, ((from - 1 + step) % count + count) % count + 1);
}

bool enableTab(Window tabs, int tab, bool enable) {
    return changeTab(tabs, tab, [enable](TabControl&, Tab& changed) { changed.enabled = enable; });
}

std::string tabCaption(Window tabs, int tab) {
    const auto control = controlAs<TabControl>(tabs);
    // An unknown tab reads as an empty caption, and setting one on it does nothing.
    return control && control->find(tab) ? control->find(tab)->caption : std::string();
}

void setTabCaption(Window tabs, int tab, std::string_view caption) {
    changeTab(tabs, tab, [caption](TabControl&, Tab& changed) { changed.caption = clippedCaption(caption); });
}

void shareTabPage(Window tabs, int source, int target) {
    changeTab(tabs, target, [=](TabControl& control, Tab& borrower) {
        const Tab* lender = control.find(source);
        if (!lender) return;
        // The borrower's old controls are hidden before the list is replaced, since afterwards it
        // no longer knows them. From then on both tabs list the same windows.
        if (target == control.current) showControls(&borrower, false);
        borrower.controls = lender->controls;
        if (target == control.current) showControls(&borrower, true);
    });
}

}  // namespace loom
