/*
 * Chooses the window that input goes to and finds controls by caption or id. The picked window is
 * kept between calls, and targetWindow checks on each call whether it still takes input.
 * findControl walks visibleWindows from that target first and from all top-level windows after it,
 * matching through captionOf and sameCaption.
 */
#include "drive/target.h"

#include "drive/command.h"
#include "platform/controls/dialog.h"
#include "platform/text/code_page.h"
#include "platform/windows/focus.h"
#include "platform/windows/placement.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom::drive {
namespace {

Window picked;

// The top-level window is asked too, because a modal dialog disables its owner while the controls
// inside still count as enabled themselves.
bool takesInput(Window window) {
    return isWindowVisible(window) && isWindowEnabled(window) && isWindowEnabled(topLevelWindow(window));
}

// Cuts any run of dots, colons and spaces at the end: "Open..." becomes "open". With nothing else
// in the caption, npos + 1 is 0 and the result is empty, which sameCaption matches only by exact
// text.
std::string comparable(std::string_view caption) {
    return textToLower(fromUtf8(caption.substr(0, caption.find_last_not_of(".: ") + 1)));
}

}  // namespace

Window targetWindow() {
    if (takesInput(picked)) return picked;
    if (activeWindow() && activeWindow() != wndMainWindow()) return activeWindow();
    return takesInput(wndActiveChild()) ? wndActiveChild() : wndMainWindow();
}

void pickTargetWindow(Window window) { picked = window; }

std::vector<Window> visibleWindows(Window root) {
    std::vector<Window> found;
    // A hidden window ends the walk here, so its descendants are left out as well.
    if (root && !isWindowVisible(root)) return found;
    if (root) found.push_back(root);
    for (Window below : root ? childWindowsInTabOrder(root) : topLevelWindows()) {
        std::ranges::copy(visibleWindows(below), std::back_inserter(found));
    }
    return found;
}

std::string captionOf(Window window) {
    const bool hasMnemonic =
        !windowStyle(window).has(WindowStyle::Caption) && !isWindowOfClass(window, "edit");
    return toUtf8(hasMnemonic ? plainCaption(windowText(window)) : windowText(window));
}

bool sameCaption(std::string_view a, std::string_view b) {
    return a == b || (!comparable(a).empty() && comparable(a) == comparable(b));
}

Window findControl(std::string_view name) {
    for (Window root : {targetWindow(), Window()}) {
        // A field that holds the text, and then a label that says it, only where no other control is named
        // so.
        Window field, label;
        for (Window window : visibleWindows(root)) {
            const bool isControl = parentWindow(window) && !windowStyle(window).has(WindowStyle::Caption);
            if (!isControl || isControlParked(window) || !isWindowEnabled(topLevelWindow(window))) continue;
            if (name != '#' + std::to_string(windowId(window)) && !sameCaption(captionOf(window), name))
                continue;
            Window& kept = isWindowOfClass(window, "static") ? label : field;
            if (!isWindowOfClass(window, "static") && !isWindowOfClass(window, "edit")) return window;
            if (!kept) kept = window;
        }
        // Decided before the next root is searched, so a label in the target window wins over a
        // button elsewhere.
        if (field || label) return field ? field : label;
    }
    throw Failure{"missing", "there is no control " + std::string(name)};
}

}  // namespace loom::drive
