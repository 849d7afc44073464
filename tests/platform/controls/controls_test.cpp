// A small desktop program with every kind of control, played by mouse and keyboard.

#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/file_chooser.h"
#include "platform/controls/layout_metrics.h"
#include "platform/controls/list.h"
#include "platform/controls/menu.h"
#include "platform/controls/message_box.h"
#include "platform/controls/scroll_bar.h"
#include "platform/controls/tab_control.h"
#include "platform/controls/tool_tip.h"
#include "platform/drawing/art.h"
#include "platform/drawing/font.h"
#include "platform/system/clock.h"
#include "platform/system/paths.h"
#include "platform/windows/application.h"
#include "platform/windows/automation.h"
#include "platform/windows/focus.h"
#include "platform/windows/message_queue.h"
#include "support/dialog_play.h"
#include "support/patience.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

// The numbers are item and page ids. Those in the enum below must agree with this text; others,
// such as 3, 13 and 31, are used in the tests as plain numbers.
constexpr std::string_view kGallery = R"(
dialog "Properties: Sample Icon"
  row
    column wide
      form
        "&Title:" | edit 10
      tabs 500
        page 1 "Timing"
          form
            "Time &limit:" | edit 11 width=6 | "seconds"
                           | check 12 "Show &countdown"
                           | check 13 "Show button" disabled
            "&Erase:"      | combo 14
              option 5 "On exit"
              option 6 "Never"
            "File:"        | edit 15 "lesson.wav" readonly path
          row
            group "Branch"
              radio 20 "&Sequentially"
              radio 21 "At &random"
              radio 22 "To a calculated path"
            group "Icons"
              list 23 sorted lines=3
                option 1 "Welcome"
                option 2 "Quiz"
                option 3 "summary"
          label "Click an object in the presentation window to add it to the list of icons that are erased." wrap
        page 2 "Script"
          label "Drag the object to its destination" inverted
          text 30 return
          line
          "Volume:" | scrollbar 31 wide | label 32 "50" sunken width=4 center
          combo 33 editable | button 34 "..."
    column
      button 1 "OK" default
      button 2 "Cancel"
      space 12
      button 3 "&Open..." tip="Shows the icon"
      picture 4 sunken size=80x64
)";

enum Item {
    kTitle = 10,
    kLimit,
    kCountdown,
    kErase = 14,
    kFile,
    kSequential = 20,
    kRandom,
    kIcons = 23,
    kScript = 30,
    kTabs = 500
};
enum Command { kOpenCommand = 100, kAskCommand, kExitCommand };

using Reports = std::vector<std::pair<int, ControlNote>>;

// Gives each test a main window with a menu bar, two child windows and the gallery dialog with its
// first tab selected. Tests inject input, call play() to have it handled, and compare the reports
// that dialogProc() has collected.
class Controls : public testing::Test {
protected:
    Controls() {
        registerWindowClass({.name = "main",
                             .proc = [this](const Message& m) { return mainProc(m); },
                             .background = SystemColor::Workspace});
        registerWindowClass({.name = "map", .background = SystemColor::Window});
        main = createWindow({"main", "Sample", kMainWindowStyle | WindowStyle::Visible, {10, 10, 790, 590}});
        const Menu file = createMenu(
            {{kOpenCommand, "&Open...\tCtrl+O"}, {kAskCommand, "&Ask"}, {}, {kExitCommand, "E&xit"}});
        menu = createMenu(
            {{.text = "&File", .submenu = file},
             {.text = "&Edit", .submenu = createMenu({{.id = 1, .text = "&Undo", .enabled = false}})}});
        setWindowMenu(main, menu);
        for (Point corner : {Point{12, 12}, Point{60, 70}}) {
            createWindow({"map", "Level", kMainWindowStyle | WindowStyle::Child | WindowStyle::Visible,
                          Rect::at(corner, {260, 220}), main});
        }
        dialog = createDialog(layoutFrom(kGallery), main, [this](const Message& m, const WindowProc& next) {
            return dialogProc(m, next);
        });
        addLayoutTabs(item(kTabs));
        selectTab(item(kTabs), 1);
        showWindow(dialog);
        setActiveWindow(main);
        // The main window is the active one, so the dialog is told separately to draw its title
        // bar as active.
        sendMessage(Message::withFlag(dialog, Msg::NcActivate, true));
        setFocusWindow(dialog);
        // Drops what the set-up itself reported, so that a test starts with an empty list.
        play();
    }
    ~Controls() override {
        destroyMenu(menu);
        destroyWindow(main);
    }

    Answer mainProc(const Message& message) {
        if (message.id == Msg::Command) commands.push_back(message.commandId());
        return defaultWindowProc(message);
    }

    Answer dialogProc(const Message& message, const WindowProc& next) {
        if (message.id != Msg::Command) return next(message);
        const ControlNote note = noteOf(message);
        // The strip just reports a choice, and the switch is made here. For this note commandId()
        // is the number of the tab, so reports read {2, TabChosen} without the id of the strip.
        if (note == ControlNote::TabChosen) selectTab(message.control(), message.commandId());
        // Focus notes are left out, otherwise every Tab key or click would add some to the
        // expected lists.
        if (note != ControlNote::GotFocus && note != ControlNote::LostFocus)
            reports.emplace_back(message.commandId(), note);
        // Commands end here without reaching `next`, so OK and Cancel are reported and the dialog
        // stays open.
        return 0;
    }

    Window item(int id) const { return childWindowById(dialog, id); }

    /// What the controls have reported since the last call.
    Reports play() {
        pumpDialog(dialog);
        return std::exchange(reports, {});
    }

    // The results 1, 3 and 2 differ from the order of the buttons, so a mix-up of position and
    // result shows.
    MessageBoxSpec question() const {
        return {.owner = main,
                .caption = "Sample",
                .text = "Save changes to \"Lesson & Quiz\" before closing?",
                .icon = MessageIcon::Question,
                .buttons = {{"&Yes", 1}, {"&No", 3}, {"Cancel", 2}},
                .escapeResult = 2};
    }

    // As a member it exists before the constructor's body makes windows, and still exists while
    // the destructor's body destroys them.
    PlatformSession session;
    Window main, dialog;
    Menu menu;
    Reports reports;
    std::vector<int> commands;
};

TEST_F(Controls, BothPagesAreTidyAndSwitchByKeyAndMouse) {
    injectText("Opening question");
    play();
    EXPECT_EQ(dialogLayoutProblems(dialog), std::vector<std::string>());
    leaveShot("gallery_1");

    // The focus is in the title field, outside the tabs, and the key still turns the page.
    injectKeys({"Ctrl+Tab"});
    play();
    EXPECT_TRUE(isWindowVisible(item(kScript)));
    EXPECT_FALSE(isWindowVisible(item(kLimit)));
    EXPECT_EQ(dialogLayoutProblems(dialog), std::vector<std::string>());
    leaveShot("gallery_2");

    const Rect tabs = windowRect(item(kTabs));
    // The tabs lie along the bottom edge of the control, so this point is on the first one.
    injectClick({tabs.left + 20, tabs.bottom - 10});
    EXPECT_EQ(play(), (Reports{{1, ControlNote::TabChosen}}));
}

TEST_F(Controls, TwoTabsTakeAQuarterOfTheStripEach) {
    const Rect tabs = windowRect(item(kTabs));
    // With a width of 404 a quarter is 100. Then x = 198 is still on tab 2, x = 208 is past both
    // tabs and reports nothing, and x = 96 is on tab 1.
    const int quarter = (tabs.width() - 4) / 4;
    const auto clickAt = [&](int x) {
        injectClick({tabs.left + x, tabs.bottom - 6});
        return play();
    };
    EXPECT_EQ(clickAt(2 * quarter - 2), (Reports{{2, ControlNote::TabChosen}}));
    EXPECT_EQ(clickAt(2 * quarter + 8), Reports{});
    EXPECT_EQ(clickAt(quarter - 4), (Reports{{1, ControlNote::TabChosen}}));
}

TEST_F(Controls, HiddenTabsLendTheirPagesAndDisabledTabsIgnoreClicks) {
    const Window tabs = item(kTabs);
    // Page 2 is listed a second time, as hidden tab 3. addTab returns the new tab's number, or 0
    // when it refuses.
    EXPECT_EQ(addTab(tabs, 2, false), 3);
    EXPECT_EQ(addTab(tabs, 1, true), 0) << "a shown tab after a hidden one";
    EXPECT_FALSE(selectTab(tabs, 3));
    EXPECT_EQ(currentTab(tabs), 1);

    // The current tab borrows the hidden tab's page in place of its own.
    shareTabPage(tabs, 3, 1);
    // Tab 1 is still the current tab, but shows the controls of page 2.
    EXPECT_TRUE(isWindowVisible(item(kScript)));
    EXPECT_FALSE(isWindowVisible(item(kLimit)));

    // A click on a disabled tab says nothing; an arrow key still offers it.
    EXPECT_TRUE(enableTab(tabs, 2, false));
    // There are three tabs, so number 4 names none.
    EXPECT_FALSE(enableTab(tabs, 4, false));
    const Rect strip = windowRect(tabs);
    // Three eighths of the usable width is the middle of the second quarter, which is tab 2.
    injectClick({strip.left + (strip.width() - 4) * 3 / 8, strip.bottom - 6});
    EXPECT_EQ(play(), Reports{});
    setFocusWindow(tabs);
    injectKeys({"Right"});
    EXPECT_EQ(play(), (Reports{{2, ControlNote::TabChosen}}));

    // Controls that another tab lists outlive the removal of one of them.
    EXPECT_TRUE(removeTab(tabs, 3));
    EXPECT_TRUE(isWindow(item(kScript)));
    EXPECT_TRUE(removeTab(tabs, 2));
    EXPECT_TRUE(isWindow(item(kScript))) << "tab 1 has borrowed them";
    EXPECT_TRUE(removeTab(tabs, 1));
    // Tab 1 was the last to list the script field, so the field goes with it.
    EXPECT_FALSE(isWindow(item(kScript)));
    EXPECT_FALSE(removeTab(tabs, 1));
    EXPECT_EQ(shownTabCount(tabs), 0);
    EXPECT_EQ(currentTab(tabs), 0);
}

TEST_F(Controls, ATabsNameHasAtMost31Characters) {
    const std::string longName = "Interaction and Response Options for Learners";
    const Window paged = createDialog(
        layoutFrom("dialog \"Paged\"\n  tabs 500\n    page 7 \"" + longName + "\"\n      edit 8\n"), main,
        [](const Message& m, const WindowProc& next) { return next(m); });
    const Window tabs = childWindowById(paged, kTabs);
    // The page in the layout makes no tab by itself; this call makes it tab 1. The checks below
    // address that tab, so the test stops here if it is missing.
    ASSERT_EQ(addTab(tabs, 7), 1);
    // The name has 45 characters and is cut to "Interaction and Response Option". The same limit
    // holds for a caption that is set later.
    EXPECT_EQ(tabCaption(tabs, 1), longName.substr(0, 31));
    setTabCaption(tabs, 1, "Short");
    EXPECT_EQ(tabCaption(tabs, 1), "Short");
    setTabCaption(tabs, 1, longName + longName);
    EXPECT_EQ(tabCaption(tabs, 1), longName.substr(0, 31));
    destroyWindow(paged);
}

TEST_F(Controls, APageOfMoreThan32ControlsIsRefused) {
    // The two counts stand on either side of the limit: 32 fields give tab 1, while 33 make addTab
    // refuse the page as a whole with 0.
    for (const int edits : {32, 33}) {
        std::string layout = "dialog \"Paged\"\n  tabs 500\n    page 7 \"Many\"\n";
        for (int i = 0; i < edits; ++i) layout += "      edit " + std::to_string(10 + i) + "\n";
        const Window paged = createDialog(layoutFrom(layout), main,
                                          [](const Message& m, const WindowProc& next) { return next(m); });
        EXPECT_EQ(addTab(childWindowById(paged, kTabs), 7), edits == 32 ? 1 : 0) << edits;
        destroyWindow(paged);
    }
}

TEST_F(Controls, TheStripIsTwoLinesOfTheFontLessThreePixelsHigh) {
    const Rect tabs = windowRect(item(kTabs));
    // A font 16 pixels high gives a strip of 29. Its top row is then bottom - 29, and a click at
    // bottom - 30 falls on the page and reports nothing.
    const int strip = 2 * fontMetrics(interfaceFont()).height - 3;
    const auto clickAt = [&](int y) {
        injectClick({tabs.left + tabs.width() * 3 / 8, y});
        return play();
    };
    EXPECT_EQ(clickAt(tabs.bottom - strip - 1), Reports{});
    EXPECT_EQ(clickAt(tabs.bottom - strip), (Reports{{2, ControlNote::TabChosen}}));
}

TEST_F(Controls, MoveAndSizeFromTheSystemMenuFollowThePointerUntilAClick) {
    const std::vector<MenuEntry> entries = systemMenuEntries(main);
    std::vector<std::string> texts;
    for (const MenuEntry& entry : entries) texts.push_back(entry.text + (entry.enabled ? "" : " (off)"));
    EXPECT_EQ(texts, (std::vector<std::string>{"&Restore (off)", "&Move", "&Size", "Mi&nimize", "Ma&ximize",
                                               "- (off)", "&Close"}));

    const Rect before = windowRect(main);
    const Point start{300, 200};
    injectMouseMove(start);
    play();
    for (const SystemCommand command : {SystemCommand::Move, SystemCommand::Size}) {
        // The pointer moves once the tracking has begun, as the author's hand does after the menu closed.
        postMessage(Message::system(main, command));
        // The call is queued behind the command, so it runs when the tracking has started. Its
        // click ends the tracking.
        postCall({}, [start] {
            injectMouseMove(start + Point{30, 20});
            injectClick(start + Point{30, 20});
        });
        play();
        // With the tracking over, this move must leave the window alone. It also puts the pointer
        // back for the second command.
        injectMouseMove(start);
        play();
    }
    // Move shifts all four edges by (30, 20), and Size then shifts right and bottom once more.
    // {10, 10, 790, 590} becomes {40, 30, 850, 630}.
    EXPECT_EQ(windowRect(main),
              (Rect{before.left + 30, before.top + 20, before.right + 60, before.bottom + 40}));
}

TEST_F(Controls, ADoubleClickOnTheSystemMenuPictureOfTheBarClosesTheWindow) {
    insertMenuEntry(menu, 0,
                    {.submenu = createMenu(systemMenuEntries(main)),
                     .picture = artBitmap("app/courseloom", {.size = {16, 16}})});
    play();
    // The first click opens the system menu, as Alt does; the second lands on the picture.
    sendMessage(Message::system(main, SystemCommand::KeyMenu));
    EXPECT_TRUE(isWindow(main));
    // A negative y in client coordinates lies in the menu bar, and x = 8 is the middle of the
    // picture, which is 16 pixels wide. One injected click is enough, as the command above counts
    // as the first.
    injectClick(clientToScreen(main, {8, -10}));
    play();
    EXPECT_FALSE(isWindow(main));
}

TEST_F(Controls, AStripWithoutACurrentTabDrawsEveryTabUnselected) {
    const Rect tabs = windowRect(item(kTabs));
    const Point onFirstTab{tabs.left + 20, tabs.bottom - 6};
    const auto firstTabWith = [&](int current) {
        selectTab(item(kTabs), current);
        play();
        return screenPixel(onFirstTab);
    };
    // With tab 2 current, this is the colour of the first tab when it is not selected. The check
    // with tab 1 proves that the pixel tells the two states apart; without it the last comparison
    // would mean little.
    const Color unselected = firstTabWith(2);
    EXPECT_NE(firstTabWith(1), unselected);
    EXPECT_EQ(firstTabWith(0), unselected);
    EXPECT_EQ(currentTab(item(kTabs)), 0);
    EXPECT_EQ(dialogLayoutProblems(dialog), std::vector<std::string>());
}

TEST_F(Controls, TheCurrentTabShowsTheFocusWhileTheStripHasIt) {
    const Rect tabs = windowRect(item(kTabs));
    const auto firstTab = [&](int focus) {
        setFocusWindow(item(focus));
        play();
        std::vector<Color> pixels;
        // Compares a block of 60 by 20 pixels at the left end of the strip, since a focus mark may
        // touch few of them. The third picture shows that the mark goes away again.
        for (int y = tabs.bottom - 20; y < tabs.bottom; ++y) {
            for (int x = tabs.left; x < tabs.left + 60; ++x) pixels.push_back(screenPixel({x, y}));
        }
        return pixels;
    };
    const std::vector<Color> unfocused = firstTab(kTitle);
    EXPECT_NE(firstTab(kTabs), unfocused);
    EXPECT_EQ(firstTab(kTitle), unfocused);
}

TEST_F(Controls, TheKeyboardReachesEverything) {
    std::vector<int> stops;
    for (int i = 0; i < 8; ++i) {
        // The id is noted before Tab is pressed, so the first stop is the field that had the focus
        // from the start.
        stops.push_back(windowId(focusWindow()));
        injectKeys({"Tab"});
        play();
    }
    // The disabled check box 13 is passed over, the read-only field 15 is not, and a group of
    // radio buttons is a single stop.
    EXPECT_EQ(stops, (std::vector<int>{kTitle, kTabs, kLimit, kCountdown, kErase, 15, kSequential, kIcons}));

    // Alt+C ticks the check box, Alt+S picks the first radio button and Down the next. Alt+E goes
    // to the combo box, where Down picks the first option. Alt+L moves to the time limit and
    // reports nothing, since focus notes are dropped. Enter then clicks the default button and Esc
    // the cancel button.
    injectKeys({"Alt+C", "Alt+S", "Down", "Alt+E", "Down", "Alt+L", "Enter", "Esc"});
    const auto clicked = ControlNote::Clicked;
    EXPECT_EQ(play(), (Reports{{kCountdown, clicked},
                               {kSequential, clicked},
                               {kRandom, clicked},
                               {kErase, ControlNote::SelectionChanged},
                               {kOkItem, clicked},
                               {kCancelItem, clicked}}));
    EXPECT_EQ(buttonCheck(item(kCountdown)), CheckState::Checked);
    EXPECT_EQ(buttonCheck(item(kSequential)), CheckState::Unchecked);
    // 5 is the id that the layout gives to "On exit", the first option.
    EXPECT_EQ(listEntryData(item(kErase), selectedListEntry(item(kErase)).value()), 5);
}

TEST_F(Controls, TheMouseClicksButtonsAndEntries) {
    injectClickOn(item(kRandom));
    // This button is disabled, so the click leaves no report.
    injectClickOn(item(13));
    // Sorting ignores case: "Quiz", "summary", "Welcome". By plain byte values entry 1 would be
    // "Welcome".
    injectClick(clientToScreen(item(kIcons), listEntryRect(item(kIcons), 1).center()));
    EXPECT_EQ(play(), (Reports{{kRandom, ControlNote::Clicked}, {kIcons, ControlNote::SelectionChanged}}));
    EXPECT_EQ(listEntryText(item(kIcons), selectedListEntry(item(kIcons)).value()), "summary");

    // A press that is released elsewhere is no click.
    injectMouseMove(windowRect(item(kOkItem)).center());
    injectMouseButton(MouseKey::Left, true);
    injectMouseMove(windowRect(item(kCancelItem)).center());
    injectMouseButton(MouseKey::Left, false);
    EXPECT_EQ(play(), Reports());
}

TEST_F(Controls, EditsKeepTheirLimitAndSpeakTheCodePage) {
    // Of "Übung" the limit lets in "Übun", and Backspace leaves "Übu". Ü counts as one character
    // because it is one byte in the code page.
    setEditLimit(item(kTitle), 4);
    injectText("Übung");
    injectKeys({"Backspace"});
    play();
    // The literal is split because the "b" would otherwise be read as another digit of the hex
    // escape.
    EXPECT_EQ(windowText(item(kTitle)),
              "\xDC"
              "bu");

    selectTab(item(kTabs), 2);
    setWindowText(item(kScript), "one\rtwo");
    setFocusWindow(item(kScript));
    // The line break takes two characters, so "two" lies at 5 to 8. It is cut, Enter adds another
    // break and the paste puts it back, with the caret at 3 + 2 + 2 + 3 = 10.
    setEditSelection(item(kScript), {5, 8});
    doEditAction(item(kScript), EditAction::Cut);
    injectKeys({"Enter", "Ctrl+V"});
    play();
    EXPECT_EQ(windowText(item(kScript)), "one\r\n\r\ntwo");
    EXPECT_EQ(editSelection(item(kScript)), (EditRange{10, 10}));
}

TEST_F(Controls, AFileNameFieldShowsANameBeyondTheCodePageAsTheHostWritesItAndTakesItBack) {
    // The folder and the file are held under their aliases; beside them, a reserved character's alias
    // stays one, since it would read back as a separator.
    const std::string path = nameFromHost("音声/声~{5C}.wav");
    ASSERT_EQ(path, "~{97F3}~{58F0}\\~{58F0}~{7E}{5C}.wav");
    // The layout makes this field read-only, and the test types into it further down.
    setEditReadOnly(item(kFile), false);
    setWindowText(item(kFile), path);
    EXPECT_EQ(windowText(item(kFile)), path);

    // Each of the three shows as one character: the caret steps over an alias whole.
    setFocusWindow(item(kFile));
    setEditSelection(item(kFile), {0, 0});
    injectKeys({"Shift+Right", "Shift+Right"});
    play();
    // Two aliases of seven characters each, such as ~{97F3}.
    EXPECT_EQ(editSelection(item(kFile)), (EditRange{0, 14}));

    // What is typed there beyond the code page comes in as its alias, where another field takes a "?".
    injectKeys({"End"});
    injectText("課");
    play();
    setFocusWindow(item(kTitle));
    injectText("課");
    play();
    EXPECT_EQ(windowText(item(kFile)), path + "~{8AB2}");
    EXPECT_EQ(windowText(item(kTitle)), "?");
}

TEST_F(Controls, ACaretStandsStillWhileTheClockIsInjected) {
    // Longer than a blink of Qt's caret by the machine's clock.
    constexpr auto kPastABlink = std::chrono::milliseconds(1200);
    const InjectedClock clock;
    setFocusWindow(item(kTitle));
    play();
    const auto picture = [&] { return captureScreen().copyOf(windowRect(item(kTitle))); };
    const Bitmap first = picture();
    bool still = true;
    // The loop goes by the machine's clock, because the injected one does not show whether real
    // time still drives the caret. It ends at the first picture that differs.
    for (const auto end = std::chrono::steady_clock::now() + kPastABlink;
         still && std::chrono::steady_clock::now() < end;) {
        std::this_thread::sleep_for(test::kLookInterval);
        play();
        still = std::ranges::equal(picture().pixels(), first.pixels());
    }
    EXPECT_TRUE(still);
}

TEST_F(Controls, ATipAppearsWhileThePointerRestsOnItsControl) {
    const InjectedClock clock;
    const auto tipAfterResting = [&](Window control) {
        injectMouseMove(windowRect(control).center());
        play();
        // The pointer has to rest for a while before a tip shows, and the first play() has already
        // handled its arrival.
        sleepPresenting(600);
        play();
        return shownToolTipText();
    };
    EXPECT_EQ(tipAfterResting(item(3)), "Shows the icon");
    // OK has no tip in the layout. The empty text also shows that the tip of the button before has
    // gone.
    EXPECT_EQ(tipAfterResting(item(kOkItem)), "");
}

TEST_F(Controls, AScrollBarLeavesItsPositionToItsParent) {
    std::vector<ScrollAction> actions;
    subclassWindow(dialog, [&](const Message& message, const WindowProc& next) {
        if (message.id == Msg::HorizontalScroll) actions.push_back(message.scrollAction());
        return next(message);
    });
    selectTab(item(kTabs), 2);
    injectClickOn(item(31));
    play();
    // The thumb stands at 0, so a click in the middle of the bar lands beyond it and asks for a
    // page. End follows when the button is released.
    EXPECT_EQ(actions, (std::vector{ScrollAction::PageDown, ScrollAction::End}));
    // The dialog passes the message on and sets no position, so the bar stays where it was.
    EXPECT_EQ(scrollBarPosition(item(31)), 0);
}

TEST_F(Controls, AMenuChoiceIsACommand) {
    sendMessage(Message::system(main, SystemCommand::KeyMenu, 'f'));
    leaveShot("gallery_menu");
    // The menu opens with its first entry, Open, selected. Down goes to Ask and Enter chooses it.
    injectKeys({"Down", "Enter"});
    play();
    EXPECT_EQ(commands, std::vector<int>{kAskCommand});

    // The search ignores case and the & marks, so "edit" finds "&Edit".
    const std::string undo[] = {"edit", "Undo"};
    EXPECT_FALSE(findMenuEntryByCaptions(menu, main, undo).value().enabled);
}

TEST_F(Controls, AMessageBoxIsModalAndGivesTheFocusBack) {
    // Enter takes the first button, N is the marked letter of "&No", and Esc gives the
    // escapeResult of the question.
    for (const auto& [key, result] : {std::pair{"Enter", 1}, {"N", 3}, {"Esc", 2}}) {
        // showMessageBox() does not return until the box is closed, so the steps are set up
        // beforehand and run while it is open.
        const ModalSteps steps{[&, name = key] {
            EXPECT_FALSE(isWindowEnabled(main));
            EXPECT_EQ(dialogLayoutProblems(activeWindow()), std::vector<std::string>());
            leaveShot("gallery_message");
            injectKeys({name});
        }};
        EXPECT_EQ(showMessageBox(question()), result);
        // The owner was disabled while the box was up. It must be usable again and the focus back
        // in the dialog's field.
        EXPECT_TRUE(isWindowEnabled(main));
        EXPECT_EQ(focusWindow(), item(kTitle));
    }
}

TEST_F(Controls, AMessageBoxShowsANameBeyondTheCodePageAsTheHostWritesIt) {
    // The name is stored under its alias; the box shows the one character it stands for, far narrower
    // than the alias would be.
    MessageBoxSpec spec = question();
    spec.text = nameFromHost("壊");
    ASSERT_EQ(spec.text, "~{58CA}");
    int inkWidth = -1;
    const ModalSteps steps{[&] {
        const Bitmap label = captureScreen().copyOf(windowRect(childWindowById(activeWindow(), 100)));
        // These start values make a label without ink come out as zero or less, which the check
        // for more than 0 catches.
        int first = label.width(), last = -1;
        for (int y = 0; y < label.height(); ++y) {
            for (int x = 0; x < label.width(); ++x) {
                const Color color = label.colorAt({x, y});
                // A pixel counts as ink when all three channels are dark, which leaves out a light
                // background and the pale edges of letters.
                if (color.red() < 128 && color.green() < 128 && color.blue() < 128) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        inkWidth = last - first + 1;
        injectKeys({"Esc"});
    }};
    EXPECT_EQ(showMessageBox(spec), 2);
    EXPECT_GT(inkWidth, 0);
    // The bound is the width of just the first three of the alias's seven characters, so a box
    // that showed the alias would fail.
    EXPECT_LT(inkWidth, sizeForText({.text = "~{5", .style = ControlStyle::Literal}).width);
}

TEST_F(Controls, AMenuShowsANameBeyondTheCodePageAsTheHostWritesIt) {
    // A menu that shows these twenty characters is far narrower than their alias would make it.
    const std::string name = nameFromHost("壊れた課題壊れた課題壊れた課題壊れた課題");
    const Menu popup = createMenu({{.id = 7, .text = name}});
    const InjectedClock clock;  // nothing else on the screen changes meanwhile, not even a caret
    play();
    const Bitmap before = captureScreen();
    // The menu's sides are taken from the columns that differ from the picture before. If nothing
    // changed, right stays below left and the check after the call fails.
    int left = before.width(), right = -1;
    const ModalSteps steps{[&] {
        const Bitmap open = captureScreen();
        for (int y = 0; y < open.height(); ++y) {
            for (int x = 0; x < open.width(); ++x) {
                if (open.colorAt({x, y}).value == before.colorAt({x, y}).value) continue;
                left = std::min(left, x);
                right = std::max(right, x);
            }
        }
        injectKeys({"Esc"});
    }};
    // The call lasts until the step above has pressed Esc, which makes the answer empty.
    EXPECT_EQ(trackPopupMenu(popup, {100, 100}, main), std::nullopt);
    destroyMenu(popup);
    EXPECT_GT(right, left);
    // Each of the twenty characters has an alias of seven, so the alias is 140 characters long.
    // Two thirds of its width leaves room for the menu's borders and margins.
    EXPECT_LT(right - left, sizeForText({.text = name, .style = ControlStyle::Literal}).width * 2 / 3);
}

TEST_F(Controls, AWrappedLabelBreaksAWordTooWideForItsLineAndShowsAllOfIt) {
    const std::string name(90, 'n');
    const std::string text = "The file \"" + name + ".c6p\" cannot be opened.";
    constexpr int kWidth = 200;
    // The width of the rectangle is where the lines wrap; its height of 0 sets no limit.
    const Size wrapped = sizeForText(
        {.text = text, .rect = {0, 0, kWidth, 0}, .style = ControlStyle::Wrap | ControlStyle::Literal});
    const Size oneLine = sizeForText({.text = text, .style = ControlStyle::Literal});
    EXPECT_LE(wrapped.width, kWidth + 1);  // the text's bounds may take a pixel of overhang
    // Every character is on some line: the name's lines together are as wide as the name.
    EXPECT_GE(wrapped.width * (wrapped.height / oneLine.height), oneLine.width - kWidth);
    // Without a break inside the name there would be fewer lines, with the long word sticking out
    // of one of them.
    EXPECT_GE(wrapped.height, 4 * oneLine.height);

    // Words that fit on a line must not be broken, so this text still takes exactly two lines.
    const std::string words = "A short text of ordinary words wraps between them as before.";
    EXPECT_EQ(sizeForText({.text = words, .rect = {0, 0, kWidth, 0}, .style = ControlStyle::Wrap}).height,
              2 * oneLine.height);
}

TEST_F(Controls, TheChooserAddsTheExtensionAndAsksBeforeReplacing) {
    const TempFolder folder;
    // This file makes the chooser ask, because "old" with the default extension becomes old.txt.
    folder.write("old.txt");
    // Each step runs when the chooser waits for input. The first names the existing file, the
    // second answers No to replacing it, and the third finds the chooser still open, overwrites
    // the name and accepts.
    const ModalSteps steps{[] {
                               leaveShot("gallery_chooser");
                               injectText("old");
                               injectKeys({"Enter"});
                           },
                           [] { injectKeys({"N"}); },
                           [] {
                               injectKeys({"Ctrl+A"});
                               injectText("new");
                               injectKeys({"Enter"});
                           }};
    const FileChoice choice = runFileChooser({.owner = main,
                                              .saving = true,
                                              .title = "Save As",
                                              .filters = {{"Text files", {"*.txt"}}},
                                              .folder = folder.hostPath(),
                                              .defaultExtension = "txt"});
    EXPECT_EQ(choice.result, kOkItem);
    EXPECT_EQ(choice.path, folder.hostPath("new.txt"));
}

TEST_F(Controls, F1InTheChooserAsksForHelp) {
    for (const char* key : {"F1", "Shift+F1"}) {
        std::vector<FileChooserNote> notes;
        // The chooser stays open after the request for help, so a second step has to close it.
        const ModalSteps steps{[key] { injectKeys({key}); }, [] { injectKeys({"Escape"}); }};
        const FileChoice choice =
            runFileChooser({.owner = main, .hook = [&](FileChooser&, const FileChooserEvent& event) {
                                notes.push_back(event.note);
                                return true;
                            }});
        EXPECT_EQ(choice.result, kCancelItem) << key;
        // Other notes may arrive as well, so just the help notes are counted. One key press must
        // give exactly one.
        EXPECT_EQ(std::ranges::count(notes, FileChooserNote::Help), 1) << key;
    }
}

TEST_F(Controls, AWatcherIsToldOfAChooserAsItShowsAndMayBringItToTheFront) {
    int seen = 0;
    // Setting a watcher returns the one before, which is put back below. Otherwise this one would
    // stay installed with a reference to the local `seen`.
    const FileChooserWatcher before = setFileChooserWatcher([&](FileChooser& chooser) {
        ++seen;
        chooser.bringToFront();
    });
    const ModalSteps steps{[&] {
        // The watcher has already run when the first step gets its turn.
        EXPECT_EQ(seen, 1);
        injectKeys({"Escape"});
    }};
    EXPECT_EQ(runFileChooser({.owner = main}).result, kCancelItem);
    setFileChooserWatcher(before);
    // Closing the chooser has not called the watcher again.
    EXPECT_EQ(seen, 1);
}

TEST_F(Controls, AQuitEndsAChooserAndWaitsForTheLoopOutside) {
    const ModalSteps steps{[] { postQuitMessage(4); }};
    EXPECT_EQ(runFileChooser({.owner = main}).result, kCancelItem);
    // The chooser's own loop ends on the quit message but leaves it in the queue, exit code
    // included, so that the outer loop ends too.
    const std::optional<Message> quit = takeMessage();
    ASSERT_TRUE(quit);
    EXPECT_EQ(quit->id, Msg::Quit);
    EXPECT_EQ(quit->number(), 4);
}

/// For trying the sample by hand on a real display: prints what happens, until File > Exit.
TEST_F(Controls, DISABLED_ByHand) {
    // The window can also be closed by other means than the Exit command, and waiting on would
    // then have no end.
    for (int command = 0; command != kExitCommand && isWindow(main);) {
        waitMessage();
        for (const auto& [id, note] : play())
            std::cout << "item " << id << " note " << raw(note) << std::endl;
        // Takes the last command of this round and empties the list, so that no command is carried
        // out twice.
        command = commands.empty() ? 0 : std::exchange(commands, {}).back();
        if (command == kAskCommand) std::cout << "answer " << showMessageBox(question()) << std::endl;
        if (command == kOpenCommand)
            std::cout << "file " << runFileChooser({.owner = main}).path << std::endl;
    }
}

}  // namespace
}  // namespace loom
