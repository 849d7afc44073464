// Mouse and keyboard. The program gets its turn between the moves and presses, as it does with a user.

#include <filesystem>
#include <fstream>
#include <sstream>

#include "drive/mouse_steps.h"
#include "drive/target.h"
#include "drive/topics.h"
#include "platform/controls/control.h"
#include "platform/controls/tab_control.h"
#include "platform/text/code_page.h"
#include "platform/windows/accelerators.h"
#include "platform/windows/automation.h"
#include "platform/windows/file_drops.h"
#include "platform/windows/placement.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom::drive {
namespace {

// Turns script commands into mouse, wheel, keyboard and drag-and-drop input for the target window.
// A handler parses its argument and works out screen points as soon as it is called. It then
// queues moves, button changes and drops with `call.then`, one step each, while wheel turns, typed
// text and keys are injected at once. The helpers for clicks, double clicks and drags stand
// outside the unnamed namespace, so that other command files can build on the same steps.
constexpr int kDragSteps = 4;

// The conversion uses the window's position at the time of the call. Queued steps keep the
// resulting screen point, so they do not follow a window that moves in the meantime.
Point onScreen(int x, int y) { return clientToScreen(targetWindow(), {x, y}); }

Point pointOf(const Call& call) {
    const std::vector<int> at = call.numbers(2);
    return onScreen(at[0], at[1]);
}

void addMove(Call& call, Point to) {
    // The point is captured by value, because the step runs after this function has returned.
    call.then([to] { injectMouseMove(to); });
}

void addButton(Call& call, bool down, MouseKey button = MouseKey::Left, bool doubleClick = false) {
    call.then([=] { injectMouseButton(button, down, doubleClick); });
}

void doubleClick(Call& call) { addDoubleClick(call, pointOf(call)); }

void drag(Call& call) {
    const std::vector<int> at = call.numbers(4);
    addDrag(call, onScreen(at[0], at[1]), onScreen(at[2], at[3]));
}

// Searches the tab strips among the target's visible windows and chooses the first tab whose plain
// caption matches. False means that no tab matched, which lets `press` go on to look for a
// control.
bool chooseTabByCaption(const std::string& caption) {
    for (Window tabs : visibleWindows(targetWindow())) {
        if (!isControlOfKind(tabs, ControlKind::TabStrip)) continue;
        // The strip's own number of tabs is not asked for: the loop tries each index from 0 to
        // kMostTabs inclusive.
        for (int tab = 0; tab <= kMostTabs; ++tab) {
            if (!sameCaption(toUtf8(plainCaption(tabCaption(tabs, tab))), caption)) continue;
            chooseTab(tabs, tab);
            return true;
        }
    }
    return false;
}

void press(Call& call) {
    if (call.argument.empty()) throw Failure{"usage", "it takes a caption"};
    // Tabs go first, so a tab wins over a control of the same caption. It is chosen directly,
    // without any mouse steps.
    if (chooseTabByCaption(call.argument)) return;
    const Window control = findControl(call.argument);
    // A click on a disabled control would do nothing and the script would go on unaware, so this
    // is reported as a failure.
    if (!isWindowEnabled(control)) throw Failure{"disabled", call.argument + " is disabled"};
    // A check box or radio button may be much wider than the part of it that takes clicks.
    const Rect rect = windowRect(control);
    const bool marked =
        isControlOfKind(control, ControlKind::CheckBox) || isControlOfKind(control, ControlKind::RadioButton);
    // Half the height in from the left edge lands on the mark itself. For a check box at left 10,
    // 200 wide and 16 high, x is 10 + 16 / 2 = 18, where the centre would be 110.
    addClick(call, marked ? Point{rect.left + rect.height() / 2, rect.center().y} : rect.center());
}

/// Opens the progress dialog and clicks its Cancel, so that the next long operation, which shows its progress
/// in the dialog that is open, stops at its first look.
void cancelNextProgress(Call& call) {
    // The dialog has to be open before its Cancel button can be located. It stays open after the
    // click, until `closeprogress` or something else closes it.
    if (!thermOpen("", 0, 1)) throw Failure{"state", "a progress dialog is open already"};
    addClick(call, windowRect(dlgItem(thermWindow(), kCancelItem)).center());
}

/// Clicks where the close button is drawn, so that the click meets what a real one meets: a disabled or
/// covered window, a modal dialog, input held by a tool.
void clickCloseBox(Call& call) {
    const Window window = targetWindow();
    const std::optional<Point> button = closeButtonOnScreen(window);
    if (!button) throw Failure{"state", windowText(window) + " has no close box"};
    addClick(call, *button);
}

KeyStroke strokeOf(const Call& call) {
    if (const std::optional<KeyStroke> stroke = parseKeyStroke(call.argument)) return *stroke;
    throw Failure{"usage", "there is no key " + call.argument};
}

// No argument means the left button. The word "right" is the only one accepted, so "left" is
// refused like any unknown name.
MouseKey buttonOf(const Call& call) {
    if (call.argument.empty()) return MouseKey::Left;
    if (call.argument == "right") return MouseKey::Right;
    throw Failure{"usage", "there is no button " + call.argument};
}

void strikeKey(Call& call) {
    // This name is handled before the parser sees it, since it is the same virtual key as Enter
    // and differs only in the keypad flag.
    if (call.argument == "KeypadEnter") return injectKeyStroke({VirtualKey::Enter}, /*onKeypad=*/true);
    injectKeyStroke(strokeOf(call));
}

}  // namespace

// Queues three steps: move, press, release. The move comes first because the button steps carry no
// position of their own.
void addClick(Call& call, Point at, MouseKey button) {
    addMove(call, at);
    addButton(call, true, button);
    addButton(call, false, button);
}

// Queues a whole click and then a second press and release, five steps in all. Only the second
// press carries the double-click flag.
void addDoubleClick(Call& call, Point at) {
    addClick(call, at);
    addButton(call, true, MouseKey::Left, /*doubleClick=*/true);
    addButton(call, false);
}

// Presses at the start, moves in kDragSteps equal parts and releases at the end, so that the
// program sees movement while the button is down.
void addDrag(Call& call, Point from, Point to) {
    const Point by = to - from;
    addMove(call, from);
    addButton(call, true);
    // Multiplying before dividing keeps the parts even and makes the last one end exactly on `to`.
    // From x = 10 to x = 20 the moves go to 12, 15, 17 and 20.
    for (int step = 1; step <= kDragSteps; ++step)
        addMove(call, from + Point{by.x * step / kDragSteps, by.y * step / kDragSteps});
    addButton(call, false);
}

/// "X Y [shift] PATH...": the point on the screen, whether Shift is held, and the files' full paths.
struct DraggedFiles {
    Point at;
    bool link = false;
    // Absolute paths, at least one when `draggedFiles` returns.
    std::vector<std::string> paths;
};

// Reads the argument word by word, so a path cannot contain blanks. `usage` becomes the failure's
// text when the point or the paths are missing.
DraggedFiles draggedFiles(const Call& call, std::string_view usage) {
    std::istringstream in(call.argument);
    int x = 0;
    int y = 0;
    if (!(in >> x >> y)) throw Failure{"usage", std::string(usage)};
    DraggedFiles dragged;
    for (std::string word; in >> word;) {
        // The word is the flag only while no path has been read; after a path it is taken as a
        // file of that name.
        if (word == "shift" && dragged.paths.empty()) {
            dragged.link = true;
        } else {
            // Relative paths are resolved against the driver's current folder while the command is
            // parsed, not when the drop happens.
            dragged.paths.push_back(std::filesystem::absolute(word).string());
        }
    }
    if (dragged.paths.empty()) throw Failure{"usage", std::string(usage)};
    dragged.at = onScreen(x, y);
    return dragged;
}

/// As another program drops files there.
void dropFiles(Call& call) {
    const DraggedFiles dropped = draggedFiles(call, "dropfiles X Y [shift] PATH...");
    call.then([dropped] { injectFileDrop(dropped.at, dropped.paths, dropped.link); });
}

/// As another program drags files to there; VALUE is what a drop there would do.
void dragFiles(Call& call) {
    const DraggedFiles dragged = draggedFiles(call, "dragfiles X Y [shift] PATH...");
    call.then([dragged] { injectFileDragMove(dragged.at, dragged.paths, dragged.link); });
    // Reading the answer is a step of its own, so that the program gets its turn to respond to the
    // drag first. The call is captured by reference and must outlive its steps, as its value is
    // set here.
    call.then([&call, link = dragged.link] {
        // A refusal gives "none" whether or not Shift is held; only an accepted drag is told apart
        // as link or copy.
        call.value = !fileDragAccepted() ? "none" : link ? "link" : "copy";
    });
}

/// "X Y [shift] TYPE TEXT": the point on the screen, whether Shift is held, and the text as data of that
/// type; "@PATH" gives the file's bytes.
struct DraggedData {
    Point at;
    // The type's name together with the bytes offered under it.
    DroppedData data;
    bool link = false;
};

// Parses the point, the optional flag, the type and the data. For "10 20 shift note Hi there" the
// first word after the point sets `link`, the next becomes the type "note", and the data is "Hi
// there".
DraggedData draggedData(const Call& call, std::string_view usage) {
    std::istringstream in(call.argument);
    int x = 0;
    int y = 0;
    std::string type;
    if (!(in >> x >> y >> type)) throw Failure{"usage", std::string(usage)};
    const bool link = type == "shift";
    if (link && !(in >> type)) throw Failure{"usage", std::string(usage)};
    std::string text;
    // Takes the rest of the line with its inner blanks. When nothing follows the type, the text
    // stays empty and empty data is offered, which is not an error.
    std::getline(in >> std::ws, text);
    Bytes bytes(text.begin(), text.end());
    // A leading @ always means a file, so literal text cannot begin with one. The file is read
    // now, which makes an unreadable path fail before any input is injected.
    if (text.starts_with('@')) {
        std::ifstream file(text.substr(1), std::ios::binary);
        if (!file) throw Failure{"file", "cannot read " + text.substr(1)};
        bytes.assign(std::istreambuf_iterator<char>(file), {});
    }
    return {onScreen(x, y), {type, std::move(bytes)}, link};
}

/// As another program drops the data there.
void dropData(Call& call) {
    DraggedData dropped = draggedData(call, "dropdata X Y [shift] TYPE TEXT|@PATH");
    call.then(
        [dropped = std::move(dropped)] { injectFileDrop(dropped.at, {}, dropped.link, {dropped.data}); });
}

/// As another program drags the data to there; VALUE is what a drop there would do.
void dragData(Call& call) {
    DraggedData dragged = draggedData(call, "dragdata X Y [shift] TYPE TEXT|@PATH");
    // Copied out before `dragged` is moved into the first step, because the second step needs it
    // too.
    const bool link = dragged.link;
    call.then(
        [dragged = std::move(dragged)] { injectFileDragMove(dragged.at, {}, dragged.link, {dragged.data}); });
    call.then([&call, link] { call.value = !fileDragAccepted() ? "none" : link ? "link" : "copy"; });
}

// Registers each command under its name with its help text and handler. A name that is already in
// the table would have its entry replaced.
void addInputCommands(CommandTable& table) {
    table["dropfiles"] = {"X Y [shift] PATH...: drops the files there as another program would", dropFiles};
    table["dragfiles"] = {
        "X Y [shift] PATH...: drags the files to there as another program would; VALUE is copy, link or none",
        dragFiles};
    table["dragdata"] = {
        "X Y [shift] TYPE TEXT|@PATH: drags the text, or the file's bytes, to there as data of the type, "
        "as another program would; VALUE is copy, link or none",
        dragData};
    table["dragleave"] = {"the files or data being dragged leave the program's windows",
                          [](Call& call) { call.then(injectFileDragLeave); }};
    table["dropdata"] = {
        "X Y [shift] TYPE TEXT|@PATH: drops the text, or the file's bytes, there as data of the type, as "
        "another "
        "program would",
        dropData};
    table["click"] = {"X Y: in the client area of the picked window",
                      [](Call& call) { addClick(call, pointOf(call)); }};
    table["rightclick"] = {"X Y", [](Call& call) { addClick(call, pointOf(call), MouseKey::Right); }};
    table["doubleclick"] = {"X Y", doubleClick};
    table["drag"] = {"X Y X Y", drag};
    table["move"] = {"X Y: moves the pointer", [](Call& call) { addMove(call, pointOf(call)); }};
    table["moveto"] = {"CAPTION|#ID: moves the pointer to the middle of a control",
                       [](Call& call) { addMove(call, windowRect(findControl(call.argument)).center()); }};
    // No move is queued, so the pointer must already have been placed, for example with `move`.
    table["mousedown"] = {"[right]: presses the left button, or the right one",
                          [](Call& call) { addButton(call, true, buttonOf(call)); }};
    table["mouseup"] = {"[right]: releases it", [](Call& call) { addButton(call, false, buttonOf(call)); }};
    table["wheel"] = {"NOTCHES: positive is up",
                      [](Call& call) { injectMouseWheel(call.numbers(1)[0] * kWheelNotch); }};
    table["press"] = {"CAPTION|#ID: clicks a control or a tab", press};
    table["closebox"] = {"clicks the close box of the window that input goes to", clickCloseBox};
    table["cancelprogress"] = {
        "the next long operation is cancelled at its first look at its progress; closeprogress ends that",
        cancelNextProgress};
    table["closeprogress"] = {"closes the progress dialog that cancelprogress opened",
                              [](Call&) { thermClose(); }};
    // The dialog does not exist yet, so the callback looks up its Cancel button and clicks it only
    // once the dialog has opened.
    table["cancelopening"] = {
        "the next progress dialog to open gets its Cancel pressed: its operation stops at its first look, "
        "also when menus and dialogs start it",
        [](Call&) {
            thermWhenNextOpened(
                [](Window dialog) { injectClick(windowRect(dlgItem(dialog, kCancelItem)).center()); });
        }};
    table["type"] = {"TEXT: types it; \\r is Enter and \\t is Tab",
                     [](Call& call) { injectText(unescaped(call.argument)); }};
    table["key"] = {"NAME: strikes a key, such as Enter, F5 or Ctrl+Shift+S", strikeKey};
    // Only the key of the parsed stroke is passed on. It stays down until a `keyup` releases it.
    table["keydown"] = {"NAME: holds a key, such as Shift",
                        [](Call& call) { injectKey(strokeOf(call).key, true); }};
    table["keyup"] = {"NAME: releases it", [](Call& call) { injectKey(strokeOf(call).key, false); }};
}

}  // namespace loom::drive
