/*
 * Exercises the main window's message handling: the splash and about boxes with their own waiting,
 * the queue of posted commands, keypad shortcuts, the system menu in the menu bar, the beep and
 * automation queries. Several tests put messages into the queue or send them directly and then
 * check who received them. Settings that are read at the start need restartApplication before they
 * show an effect.
 */
#include "core/alerts/beep.h"
#include "drive/flowline_builder.h"
#include "engine/sound/sound_playback.h"
#include "lang/variables/user_variables.h"
#include "media/sound/stored_sound.h"
#include "platform/controls/menu.h"
#include "platform/media/media_capture.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/window.h"
#include "shell/app/about_box.h"
#include "shell/app/automation_query.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"
#include "support/sound_writer.h"
#include "toolkit/commands/commands.h"
#include "toolkit/commands/message_loop.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

using MainWindow = ApplicationTest;

TEST_F(MainWindow, TheSplashScreenLastsSixSecondsAndLosesNoMessage) {
    bool called = false;
    postCall({}, [&] { called = true; });
    // Each idle turn moves the test clock on by 500 ms, so six seconds pass without real waiting;
    // the tolerance below is one such step. The comma expression advances the clock and then
    // returns true.
    setIdleHandler([this](IdleKind) { return clock.advance(500), true; });
    const uint64_t start = clock.ticks();
    aboutShow(AboutMode::Splash);
    EXPECT_NEAR(clock.ticks() - start, 6000, 500);
    EXPECT_TRUE(called);

    // The quit message is waiting before the box opens. The box has to end and pass it on, or the
    // main loop would never return 7.
    postQuitMessage(7);
    aboutShow(AboutMode::About);
    EXPECT_EQ(runMainLoop(), 7);
    setIdleHandler({});
}

TEST_F(MainWindow, TheKeyThatEndsTheCreditsDoesNothingElse) {
    // F12 is also the shortcut of a publishing command that raises an alert. The bare expect after
    // lastalert checks that the key only closed the box.
    play(
        "menu Help/About Courseloom\nwait 9000\nwindow About\nkey F12\nlastalert\nexpect\nmenu View/Toolbar");
}

TEST_F(MainWindow, WithItsCaptionOffTheScreenTheMenuBarCarriesTheSystemMenu) {
    // The system menu counts as present when the first entry of the bar has both a picture and a
    // submenu.
    const auto itemInBar = [] {
        const std::span<const MenuEntry> bar = menuEntries(windowMenu(wndMainWindow()));
        return !bar.empty() && bar.front().picture && bar.front().submenu;
    };
    EXPECT_FALSE(itemInBar());
    // A full-screen piece without a title bar, paused so that the menu bar shows over it.
    play(
        "build\ndisplay Sky\nwait Hold key\n.\nmenu Modify/File/Properties...\nset #40 = Use Full Screen\n"
        "set Title Bar = off\npress OK\nrestart\nwait 200");
    cmdExecute(Command::PlayPause);
    play("wait 200");
    ASSERT_TRUE(itemInBar());
    // The entry has a picture in place of a text, so the part of the path before the slash is
    // empty.
    EXPECT_EQ(valueOf("menustate /Restore"), "enabled");
    EXPECT_EQ(valueOf("menustate /Move"), "disabled");
    EXPECT_EQ(valueOf("menustate /Size"), "disabled");
    EXPECT_EQ(valueOf("menustate /Close"), "enabled");
    play("menu /Restore");
    EXPECT_FALSE(wndMainIsMaximized());
    EXPECT_FALSE(itemInBar());
}

TEST_F(MainWindow, AWaitingFunctionLeavesCommandsInTheQueue) {
    // Empties the queue, so that the two messages posted next are the first that pumpOneMessage
    // meets.
    dispatchPendingMessages();
    postMessage(wndMainWindow(), Msg::Null);
    cmdPost(Command::Close);
    EXPECT_EQ(pumpOneMessage(), PumpResult::Dispatched);
    // The pump stops at the command without carrying it out. The title below has no course name,
    // which shows that Close stayed in the queue and ran later with the script.
    EXPECT_EQ(pumpOneMessage(), PumpResult::CommandWaiting);
    EXPECT_EQ(valueOf("title"), "Courseloom");
}

TEST_F(MainWindow, KeypadKeysAreShortcutsUnlessTheSettingSaysNo) {
    const auto reachesWindow = [this] {
        bool reached = false;
        const Window window = createWindow(
            {"CLXMainClass", "", WindowStyle::Child | WindowStyle::Visible, {}, wndMainWindow()});
        // The comma expression notes a KeyDown and returns 0. If the loop takes the key as a
        // shortcut, the message never gets to this procedure and reached stays false.
        setWindowProc(window,
                      [&](const Message& message) { return reached |= message.id == Msg::KeyDown, 0; });
        loopDispatchMessage(Message::ofKey(window, Msg::KeyDown, VirtualKey::Clear));
        destroyWindow(window);
        return reached;
    };
    EXPECT_FALSE(reachesWindow());
    writeSetting("ZWK", "KeypadShortcuts", "no");
    restartApplication();
    EXPECT_TRUE(reachesWindow());
    // The setting was written as "no" and reads back as "NO", so the program has stored it again
    // in its own spelling.
    EXPECT_EQ(readSetting("ZWK", "KeypadShortcuts"), "NO");
}

TEST_F(MainWindow, AWarningBeepStopsTheSoundThatPlays) {
    mediaCaptureAudio(true);
    // With concurrent timing the flow goes on to the wait while the sound plays, and a stop
    // condition of 0 never becomes true, so only the beep can end it.
    play("build\n  sound Long timing=concurrent plays=until stopwhen=0\n  wait Stay click\n.");
    const Result<StoredSound> sound =
        storedSoundFromFile(test::wavFile(8000, 1, std::vector<int16_t>(8000, 1000)));
    ASSERT_TRUE(sound);
    ASSERT_EQ(iconStoreSound(iconTitled("Long"), *sound), Error::None);
    play("restart\nwait 100");
    ASSERT_TRUE(exSoundIsPlaying());
    utilBeep();
    EXPECT_FALSE(exSoundIsPlaying());
}

TEST_F(MainWindow, AnswersQueriesAboutVariables) {
    ASSERT_TRUE(varCreate(fileHolder(kCourseFile), "motto", Value("say \"hi\"")));
    // The query travels both ways: the name goes in, and the window writes the answer into the
    // same object. The message returns 1 when the variable was found and 0 otherwise.
    AutomationQuery query{.name = "motto"};
    EXPECT_EQ(sendMessage(Message::withPayload(wndMainWindow(), kMsgAutomationQuery, query)), 1);
    EXPECT_EQ(query.answer, R"("say \"hi\"")");
    // A bare number in place of a payload must be refused and not read as a query.
    EXPECT_EQ(sendMessage({.window = wndMainWindow(), .id = kMsgAutomationQuery, .second = 0x1234}), 0);

    // The fields keep their size: a long name finds nothing, and a long value is cut.
    ASSERT_TRUE(varCreate(fileHolder(kCourseFile), "essay", Value(std::string(1000, 'w'))));
    AutomationQuery longAnswer{.name = "essay"};
    EXPECT_EQ(sendMessage(Message::withPayload(wndMainWindow(), kMsgAutomationQuery, longAnswer)), 1);
    // The opening quote and 254 letters make 255 characters; the closing quote is lost to the cut.
    EXPECT_EQ(longAnswer.answer, '"' + std::string(254, 'w'));  // With its terminator, 256 bytes.
    // Cut to the field's size, this name would still begin with motto, and it must not be taken
    // for that variable.
    AutomationQuery longName{.name = "motto" + std::string(300, ' ')};
    EXPECT_EQ(sendMessage(Message::withPayload(wndMainWindow(), kMsgAutomationQuery, longName)), 0);
}

}  // namespace
}  // namespace loom
