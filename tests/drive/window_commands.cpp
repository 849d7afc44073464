// Listing and picking windows, and looking at the screen.

#include <cstdio>
#include <fstream>

#include "drive/target.h"
#include "drive/topics.h"
#include "graphics/screen/host.h"
#include "platform/drawing/image_codec.h"
#include "platform/system/clock.h"
#include "platform/text/code_page.h"
#include "platform/windows/automation.h"
#include "platform/windows/caret.h"
#include "platform/windows/focus.h"
#include "platform/windows/placement.h"
#include "support/movie_writer.h"
#include "toolkit/controls/progress.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom::drive {
namespace {

std::string describe(Window window) {
    const Rect rect = windowRectInParent(window);
    std::string line = windowClassName(window);
    if (windowId(window) != 0) line += " #" + std::to_string(windowId(window));
    line += " \"" + captionOf(window) + '"';
    for (int number : {rect.left, rect.top, rect.width(), rect.height()})
        line += ' ' + std::to_string(number);
    if (!isWindowEnabled(window)) line += " disabled";
    if (window == focusWindow()) line += " focus";
    return line;
}

void listWindows(Call& call) {
    for (Window window : visibleWindows()) {
        int depth = 0;
        for (Window parent = parentWindow(window); parent; parent = parentWindow(parent)) ++depth;
        call.list(describe(window), depth);
    }
}

/// By its whole title, or else by a part of it, or else by its class.
Window findTitled(const std::string& title) {
    std::vector<Window> windows = visibleWindows();
    std::erase_if(windows, [](Window window) {
        return parentWindow(window) && !windowStyle(window).has(WindowStyle::Caption) &&
               wndTypeOf(window) == WindowType::None && window != wndToolbar();
    });
    const std::function<bool(Window)> tests[] = {
        [&](Window window) { return sameCaption(captionOf(window), title); },
        [&](Window window) { return captionOf(window).find(title) != std::string::npos; },
        [&](Window window) { return isWindowOfClass(window, title); },
    };
    for (const auto& test : tests) {
        if (const auto found = std::ranges::find_if(windows, test); found != windows.end()) return *found;
    }
    throw Failure{"missing", "there is no window " + title};
}

/// As the presentation window is while a dialog has the author pick or drag in it.
bool isUsedFromBehind(Window window) {
    const Message question = Message::withFlag(wndActiveChild(), kMsgMayUseWindow, false, window);
    return window && WindowUse(sendMessage(question)) == WindowUse::WithoutActivation;
}

void pickWindow(Call& call) {
    const Window window = call.argument.empty() ? Window() : findTitled(call.argument);
    pickTargetWindow(window);
    const bool staysBehind = windowStyle(window).has(WindowStyle::ToolWindow) ||
                             wndTypeOf(window) == WindowType::IconPalette || window == wndToolbar() ||
                             window == wndActiveChild() || isUsedFromBehind(window);
    if (!staysBehind && isWindowEnabled(window) && isWindowEnabled(topLevelWindow(window)))
        wndBringToFront(window);
    call.value = captionOf(targetWindow());
}

std::string colorAt(Point onScreen) {
    char digits[sizeof "RRGGBB"];
    std::snprintf(digits, sizeof digits, "%06X", screenPixel(onScreen).toHex() & 0xFFFFFF);
    return digits;
}

void readPixel(Call& call) {
    const std::vector<int> at = call.numbers(2);
    call.value = colorAt(clientToScreen(targetWindow(), {at[0], at[1]}));
}

/// Also of windows that take no input, as the main window's while a modal dialog is open.
void readScreenPixel(Call& call) {
    const std::vector<int> at = call.numbers(2);
    call.value = colorAt({at[0], at[1]});
}

/// The frame of a test movie that the pixel shows, by its nearest colour.
void readMovieFrame(Call& call) {
    const std::vector<int> at = call.numbers(2);
    const uint32_t pixel = screenPixel(clientToScreen(targetWindow(), {at[0], at[1]})).toHex() & 0xFFFFFF;
    call.value = std::to_string(test::movieFrameOf(pixel));
}

/// For a shot taken later, while another command runs.
void writeShot(const std::string& path) {
    const Bytes png = encodeImage(captureScreen());
    if (!(std::ofstream(path, std::ios::binary) << asText(png) << std::flush))
        failCurrentCommand({"file", "cannot write " + path});
}

void takeShot(Call& call) {
    const Bytes png = encodeImage(captureScreen());
    if (!(std::ofstream(call.argument, std::ios::binary) << asText(png) << std::flush)) {
        throw Failure{"file", "cannot write " + call.argument};
    }
}

/// A transition copies its steps inside one screen update, so what is looked at then is looked at from the
/// sound poll that every step of it lets run. Once done, the look only passes the poll on: taking itself out
/// would also take out the looks that were asked for after it, which wrap it.
void onceTheClockReaches(uint64_t due, std::function<void()> action) {
    auto& poll = screenHooks().pollSound;
    poll = [due, action = std::move(action), before = poll]() mutable {
        if (before) before();
        if (action && tickCount64() >= due) std::exchange(action, {})();
    };
}

uint64_t dueTime(const std::string& milliseconds) {
    return tickCount64() + uint64_t(std::max(std::stoi(milliseconds), 0));
}

void takeShotLater(Call& call) {
    const std::vector<std::string> words = call.words();
    if (words.size() != 2) throw Failure{"usage", "shotat MS PATH"};
    onceTheClockReaches(dueTime(words[0]), [path = words[1]] { writeShot(path); });
}

/// The colours that the last `pixelsat` saw, once it has seen them.
std::optional<std::string>& seenColors() {
    static std::optional<std::string> seen;
    return seen;
}

void readPixelsLater(Call& call) {
    const std::vector<std::string> words = call.words();
    if (words.empty()) {
        if (!seenColors()) throw Failure{"missing", "the clock has not reached the time yet"};
        call.value = *std::exchange(seenColors(), std::nullopt);
        return;
    }
    if (words.size() < 3 || words.size() % 2 == 0) throw Failure{"usage", "pixelsat MS X Y [X Y...]"};
    std::vector<Point> points;
    for (size_t i = 1; i < words.size(); i += 2)
        points.push_back(clientToScreen(targetWindow(), {std::stoi(words[i]), std::stoi(words[i + 1])}));
    seenColors().reset();
    onceTheClockReaches(dueTime(words[0]), [points] {
        std::string colors;
        for (const Point point : points) colors += (colors.empty() ? "" : " ") + colorAt(point);
        seenColors() = colors;
    });
}

}  // namespace

/// "none", or the caret's window, place and whether it shows.
std::string tellCaret() {
    const Window window = caretWindow();
    if (!window) return "none";
    const Point at = caretPosition();
    return toUtf8(windowText(window)) + ' ' + std::to_string(at.x) + ' ' + std::to_string(at.y) +
           (isCaretShown() ? " shown" : " hidden");
}

void addWindowCommands(CommandTable& table) {
    table["caret"] = {"VALUE is none, or the caret's window, its x and y and shown or hidden",
                      [](Call& call) { call.value = tellCaret(); }};
    table["windows"] = {"lists the visible windows and controls: class, id, text, x, y, width, height",
                        listWindows};
    table["window"] = {
        "[TITLE]: picks the window that later input goes to, or lets it follow the active one; VALUE is its "
        "title",
        pickWindow};
    table["text"] = {"CAPTION|#ID: VALUE is the text of a control",
                     [](Call& call) { call.value = captionOf(findControl(call.argument)); }};
    table["pixel"] = {"X Y: VALUE is the colour there, as RRGGBB", readPixel};
    table["screenpixel"] = {"X Y: VALUE is the colour at that point of the screen, as RRGGBB",
                            readScreenPixel};
    table["movieframe"] = {"X Y: VALUE is the frame, from 0, of a test movie that the pixel there shows",
                           readMovieFrame};
    table["shot"] = {"PATH: writes a PNG of the whole screen", takeShot};
    table["progressshot"] = {
        "PATH: writes a PNG of the whole screen once the next progress dialog has opened",
        [](Call& call) { thermWhenNextOpened([path = call.argument](Window) { writeShot(path); }); }};
    table["shotat"] = {
        "MS PATH: writes a PNG of the whole screen once the clock has moved on that far, also in "
        "the middle of a transition",
        takeShotLater};
    table["pixelsat"] = {
        "MS X Y [X Y...]: notes the colours at those points once the clock has moved on that far, "
        "also in the middle of a transition; without arguments VALUE is what it saw, as RRGGBB "
        "RRGGBB...",
        readPixelsLater};
}

}  // namespace loom::drive
