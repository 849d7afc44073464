/*
 * Plays random user input into the running application, one small step for each call from the idle
 * handler. step() runs the next closure in steps_, and when the queue is empty it lets
 * planAction() draw an action by percentage and queue its mouse or key events. A menu choice is
 * posted as a command at once instead of being queued. The constructor also installs the answers
 * to alerts, pop-up menus and file choosers. They draw from the same random generator as the
 * planning, so a change in the number or order of draws changes everything that a seed produces
 * afterwards.
 */
#include "monkey/monkey.h"

#include "core/alerts/alert_presenter.h"
#include "core/text/format.h"
#include "drive/target.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/palette/icon_palette.h"
#include "platform/controls/control.h"
#include "platform/controls/file_chooser.h"
#include "platform/system/clock.h"
#include "platform/windows/accelerators.h"
#include "platform/windows/placement.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// Passed to clockSleep before each step, so a plain click, which is a move, a press and a release,
// takes 60 ms.
constexpr uint32_t kStepMilliseconds = 20;

// A key that is listed twice is drawn twice as often: Enter has 2 chances in 35. Each name must be
// one that parseKeyStroke knows, because planKey() takes the value without a test.
constexpr std::string_view kKeys[] = {
    "Enter",      "Enter",     "Esc",    "Esc",    "Tab",    "Tab",    "Shift+Tab", "Space",    "Delete",
    "Backspace",  "Left",      "Right",  "Up",     "Down",   "Home",   "End",       "PageUp",   "PageDown",
    "Shift+Left", "Shift+End", "Ctrl+A", "Ctrl+C", "Ctrl+X", "Ctrl+V", "Ctrl+V",    "Ctrl+Z",   "Ctrl+Z",
    "Ctrl+G",     "Ctrl+I",    "Ctrl+E", "Ctrl+R", "Ctrl+P", "Ctrl+J", "Ctrl+S",    "Ctrl+Tab",
};

constexpr std::string_view kTexts[] = {
    "a",   "7",       "-1",      "0.5",   "99999999999",        "Paris", "one two", "\xC3\xA9",     "\"",
    "{",   "{score}", "{1 + 1}", "score", "score := score + 1", "TRUE",  "[1, 2]",  "IconID@\"a\"", "*",
    "a|b", "--",
};

/// Without these a course has time to grow. The libraries that New and Open also offer are kept.
bool throwsWorkAway(const std::vector<std::string>& captions) {
    // Whole paths are compared, so {"File", "New"} does not match and the descent can go on to the
    // third caption.
    static const std::vector<std::vector<std::string>> kCourseEnders = {{"File", "Exit"},
                                                                        {"File", "Close"},
                                                                        {"File", "New", "File"},
                                                                        {"File", "New", "Project"},
                                                                        {"File", "Open", "File..."}};
    return std::ranges::find(kCourseEnders, captions) != kCourseEnders.end();
}

std::string placeOf(Point at) { return fmtPrintf("%d,%d", at.x, at.y); }

}  // namespace

Monkey::Monkey(uint32_t seed, const TempFolder& folder, std::function<void(const std::string&)> log)
    : random_(seed), log_(std::move(log)) {
    // The answers hold `this`, and the one for choosers also holds a reference to `folder`, which
    // must therefore outlive the monkey.
    setAlertPresenter([this](const AlertBox& box) {
        log_("  alert " + box.text);
        return anyOf(box.buttons).answer;
    });
    setPopupMenuResponder([this](Menu menu, Window owner) {
        const std::optional<MenuEntry> entry = anyEntry(menu, owner);
        return entry ? std::optional(entry->id) : std::nullopt;
    });
    setFileChooserResponder([this, &folder](FileChooser& chooser, const FileChooserSpec& spec) {
        // There are four names for an extension, file0 to file3, so later saves run into files
        // that exist and an open has a chance to find one.
        chooser.setName(folder.hostPath(fmtPrintf("file%d.%s", below(4), spec.defaultExtension)));
        static_cast<void>(chooser.accept());
    });
}

Monkey::~Monkey() {
    // The installed answers point to this object and must not stay behind when it is gone.
    setAlertPresenter({});
    setPopupMenuResponder({});
    setFileChooserResponder({});
}

void Monkey::step() {
    clockSleep(kStepMilliseconds);
    if (steps_.empty()) planAction();
    // An action may have queued nothing, as when a menu command was posted or no usable entry was
    // found. It still counts as an action.
    if (steps_.empty()) return;
    // The step leaves the queue before it runs. If it brings about another call of step(), as from
    // a modal loop, that call finds the following step at the front.
    const std::function<void()> next = std::move(steps_.front());
    steps_.pop_front();
    next();
}

void Monkey::planAction() {
    ++actionCount_;
    // Window and point are drawn before the kind of action is known, so keys and menu choices use
    // up these random numbers too.
    const Window window = anyWindow();
    const Point at = anyPointIn(window);
    const std::string where =
        fmtPrintf("%s in %s \"%s\"", placeOf(at), windowClassName(window), windowText(window).substr(0, 30));

    // The draw is 0 to 99, and each limit less the one before gives a share: menu 14, palette 8,
    // key 18, text 8, wheel 2, right click 2, double click 10, drag 14, click 24.
    const int percent = below(100);
    if (percent < 14) return planMenuChoice();
    if (percent < 22) return planPaletteDrop();
    if (percent < 40) return planKey();
    if (percent < 48) return planText();
    // Gives -2 to 2 notches, zero included, drawn when the step runs and not when it is planned.
    if (percent < 50) return steps_.push_back([this] { injectMouseWheel((below(5) - 2) * kWheelNotch); });
    if (percent < 52) {
        log_("rightclick " + where);
        planClick(at, MouseKey::Right);
    } else if (percent < 62) {
        log_("doubleclick " + where);
        planClick(at, MouseKey::Left);
        // The second press carries the double-click flag and follows a complete ordinary click.
        steps_.push_back([] { injectMouseButton(MouseKey::Left, true, /*doubleClick=*/true); });
        steps_.push_back([] { injectMouseButton(MouseKey::Left, false); });
    } else if (percent < 76) {
        log_("drag " + where);
        planWithModifier([&] { planDrag(at, anyPointIn(below(4) == 0 ? anyWindow() : window)); });
    } else {
        log_("click " + where);
        planWithModifier([&] { planClick(at, MouseKey::Left); });
    }
}

void Monkey::planMenuChoice() {
    const Window owner = wndMainWindow();
    // The main window is disabled while a modal dialog is up, and a key can still reach that
    // dialog.
    if (!isWindowEnabled(owner)) return planKey();
    if (const std::optional<MenuEntry> entry = anyEntry(windowMenu(owner), owner))
        postMessage(Message::command(owner, entry->id));
}

void Monkey::planPaletteDrop() {
    const Window palette = iconPaletteWindow(), map = mapActiveWindow();
    if (!isWindowVisible(palette) || !map) return planKey();
    const auto type = IconType(raw(IconType::Display) + below(raw(IconType::Navigate)));
    const Point to = anyPointIn(map);
    log_(fmtPrintf("drop type %d at %s", type, placeOf(to)));
    // The button's rectangle is in client coordinates of the palette, while `to` is already a
    // screen point.
    planDrag(clientToScreen(palette, iconPaletteButtonRect(type).center()), to);
}

void Monkey::planClick(Point at, MouseKey button) {
    steps_.push_back([at] { injectMouseMove(at); });
    steps_.push_back([button] { injectMouseButton(button, true); });
    steps_.push_back([button] { injectMouseButton(button, false); });
}

void Monkey::planDrag(Point from, Point to) {
    steps_.push_back([from] { injectMouseMove(from); });
    steps_.push_back([] { injectMouseButton(MouseKey::Left, true); });
    // The stop halfway gives the program a move with the button down before the pointer reaches
    // its goal.
    for (const Point via : {Rect::between(from, to).center(), to})
        steps_.push_back([via] { injectMouseMove(via); });
    steps_.push_back([] { injectMouseButton(MouseKey::Left, false); });
}

void Monkey::planKey() {
    const std::string_view name = anyOf(kKeys);
    log_("key " + std::string(name));
    steps_.push_back([name] { injectKeyStroke(parseKeyStroke(name).value()); });
}

void Monkey::planText() {
    const std::string_view text = anyOf(kTexts);
    log_("type " + std::string(text));
    steps_.push_back([text] { injectText(text); });
}

void Monkey::planWithModifier(const std::function<void()>& plan) {
    // Five actions in six go without a modifier. plan() must queue its steps between the press and
    // the release of the key.
    if (below(6) != 0) return plan();
    const VirtualKey key = below(2) == 0 ? VirtualKey::Shift : VirtualKey::Control;
    log_(key == VirtualKey::Shift ? "  with Shift" : "  with Ctrl");
    steps_.push_back([key] { injectKey(key, true); });
    plan();
    steps_.push_back([key] { injectKey(key, false); });
}

/// Goes down through the submenus as a user would, so that each is brought up to date first.
std::optional<MenuEntry> Monkey::anyEntry(Menu menu, Window owner) {
    std::vector<std::string> captions;
    for (Menu list = menu; !menuEntries(list).empty();) {
        const std::string text = anyOf(menuEntries(list)).text;
        // Cuts off the shortcut: "&Open...\tCtrl+O" leaves "&Open...". Without a tab, find gives
        // npos and the whole text stays.
        captions.push_back(plainCaption(text.substr(0, text.find('\t'))));
        const std::optional<MenuEntry> entry = findMenuEntryByCaptions(menu, owner, captions);
        // A path that ends the course gets through once in twenty draws.
        if (!entry || !entry->enabled || entry->isSeparator() || (throwsWorkAway(captions) && below(20) != 0))
            break;
        if (!(list = entry->submenu)) {
            log_("menu " + captions.front() + '/' + captions.back());
            return entry;
        }
    }
    return std::nullopt;
}

/// Mostly the window in use or one of its controls.
Window Monkey::anyWindow() {
    std::vector<Window> windows = drive::visibleWindows(below(3) == 0 ? Window() : drive::targetWindow());
    std::erase_if(windows, [](Window window) {
        // A control can be enabled while its top-level window is blocked by a modal one, so both
        // are asked.
        return !isWindowEnabled(window) || !isWindowEnabled(topLevelWindow(window));
    });
    return windows.empty() ? wndMainWindow() : anyOf(windows);
}

/// Half of the time near its top left corner, where a flowline has its icons.
Point Monkey::anyPointIn(Window window) {
    constexpr Size kCorner{120, 240};
    Size size = clientRect(window).size();
    if (below(2) == 0) size = {std::min(size.width, kCorner.width), std::min(size.height, kCorner.height)};
    // below() treats a limit under 1 as 1, so an empty window yields its top left corner.
    return clientToScreen(window, {below(size.width), below(size.height)});
}

}  // namespace loom
