/*
 * Runs small flow lines through the runtime and checks where they stop, which marks they pass and
 * what stays on the screen. A script builds and restarts a piece; the test then sends clicks and
 * keys, jumps, or calls kernel functions on the waiting piece. Results come from script commands
 * such as trace and position, or from the kernel's getters. Icons can be looked up by title only
 * once the piece is built.
 */
#include "engine/kernel/kernel.h"

#include <filesystem>

#include "drive/flowline_builder.h"
#include "engine/erasing/display_sequence.h"
#include "engine/executors/executors.h"
#include "engine/kernel/branch_records.h"
#include "engine/kernel/call_stack.h"
#include "engine/kernel/flow_jumps.h"
#include "engine/kernel/run_settings.h"
#include "engine/kernel/run_table.h"
#include "engine/menubar/menu_bar.h"
#include "engine/run/idle_loop.h"
#include "engine/run/module_table.h"
#include "engine/run/run.h"
#include "engine/run/session.h"
#include "engine/state/state_file.h"
#include "graphics/screen/presentation_screen.h"
#include "mapwin/map/linking.h"
#include "storage/icons/icon_info.h"
#include "storage/records/records.h"
#include "support/application_test.h"
#include "support/patience.h"

namespace loom {
namespace {

class Kernel : public ApplicationTest {
protected:
    // The flow line comes without a last line break, since the closing dot gets its own line here.
    // The returned output of the script lets a test look for alerts.
    std::string start(const std::string& flowline) {
        return play("var n\nbuild\n" + flowline + "\n.\nrestart");
    }
    // Reading the trace also empties it: once "A" has been read, the next mark gives "B", not "A
    // B".
    std::string trace() { return valueOf("trace"); }
    // For flow lines too long to count on their reaching the next wait within the call that set
    // them going.
    static void runOn() {
        while (exIsBusy()) exIdleSlice();
    }
};

TEST_F(Kernel, AWaitIconEndsOnlyOnItsOwnKindOfInput) {
    start("wait Click click\nmark A\nwait Key key\nmark B");
    EXPECT_TRUE(exSendKey('x'));
    EXPECT_EQ(trace(), "");
    EXPECT_TRUE(exSendClick({}));
    EXPECT_EQ(trace(), "A");
    EXPECT_FALSE(exSendClick({}));
    exSendKey('x');
    EXPECT_EQ(trace(), "B");
    EXPECT_TRUE(exIsEnded());
}

TEST_F(Kernel, ADecisionRepeatsUntilAClickOrItsTimeIsUp) {
    start(
        "decision Loop repeat=click\n wait Step click\nmark Clicked\n"
        "decision Timed repeat=until until=0\n wait Stuck click\nmark Late");
    // The first click only ends Step, and the loop comes round to it again. Once exTakeClickRepeat
    // has returned true, the next end of Step leads out of the loop.
    exSendClick({});
    EXPECT_EQ(trace(), "");
    EXPECT_TRUE(exTakeClickRepeat());
    exSendClick({});
    EXPECT_EQ(trace(), "Clicked");

    // The condition until=0 is never fulfilled, so only the expired time leads on to Late,
    // although Stuck still waits for its click.
    exDecisionTimeIsUp(iconTitled("Timed"));
    EXPECT_EQ(trace(), "Late");
    EXPECT_TRUE(exBranch(iconTitled("Timed")).timeExpired);
}

TEST_F(Kernel, ADecisionCountsBeyondSixteenBits) {
    start("decision Loop repeat=times times=40000\n wait Step click\nmark Done");
    // Setting the counter saves tens of thousands of clicks: the first click begins round 40000
    // and the second completes it. A signed sixteen-bit counter would read 40000 as -25536.
    exEditBranch(iconTitled("Loop")).counter = 39999;
    exSendClick({});
    EXPECT_EQ(trace(), "");
    exSendClick({});
    EXPECT_EQ(trace(), "Done");
}

// A path taken 256 times or more still counts as taken, as a response matched as often counts as matched.
TEST_F(Kernel, APathTakenThreeHundredTimesStillCountsAsTaken) {
    start("decision Loop repeat=times times=300\n mark M\nwait Done click");
    // The count stops at 255; wrapping would give 300 - 256 = 44, and 0 after exactly 256 rounds.
    EXPECT_EQ(int(exRunEntry(iconTitled("M")).timesSelected), UINT8_MAX);
}

TEST_F(Kernel, ACalledPageReturnsThroughTheExitPaneToTheWaitingCaller) {
    start(
        "wait Caller click\nframework Book\n entry mark In\n map One\n  display Picture box=0,0,9,9\n"
        " mark Two\n exit mark Out");
    exFrameworkCallPage(iconTitled("One"));
    EXPECT_EQ(trace(), "In");
    EXPECT_EQ(exCallStackText(), "Map \"One\" called from Wait \"Caller\"\r");

    // A jump between pages of one framework runs neither pane, and the call moves along: Two now
    // has Caller as its caller.
    EXPECT_EQ(valueOf("goto Two\ntrace"), "Two");
    EXPECT_EQ(exCalledFrom(iconTitled("Two")), iconTitled("Caller"));
    play("goto One");

    // The jump back to One has shown Picture again, so the empty screen below proves that the exit
    // erases the page besides running Out.
    exFrameworkExit(iconTitled("Book"));
    play("trace\nexpect Out\nposition\nexpect Caller\nshown\nexpect nothing");
    EXPECT_EQ(exKernelState(), KernelState::Waiting);
    EXPECT_EQ(exCallDepth(), 0);
}

TEST_F(Kernel, AJumpFromACalledPageToAnotherFrameworkLeavesThroughBothPanes) {
    start(
        "wait Caller click\nframework A\n entry mark AIn\n map A1\n  mark InA1\n  wait Stay click\n exit "
        "mark AOut\n"
        "framework B\n entry mark BIn\n map B1\n  mark InB1\n map B2\n  mark InB2\n  wait There click\n exit "
        "mark BOut");
    exFrameworkCallPage(iconTitled("A1"));
    EXPECT_EQ(trace(), "AIn InA1");
    EXPECT_EQ(exCallDepth(), 1);
    // B is entered straight at B2, so InB1 is missing. The jump gives up the call instead of
    // returning to Caller, and the depth falls from 1 to 0.
    EXPECT_EQ(valueOf("goto B2\ntrace"), "AOut BIn InB2");
    EXPECT_EQ(valueOf("position"), "There");
    EXPECT_EQ(exCallDepth(), 0);
    EXPECT_EQ(valueOf("eval NavFrom ^ \" \" ^ NavTo"), "0 0");
}

TEST_F(Kernel, ARunCanStartAtOrBehindAnIcon) {
    start("mark A\nmap Group\n mark B\n mark C\nmark D");
    exRunReset({iconTitled("B")});
    EXPECT_EQ(trace(), "B C D");
    // The second field starts the run behind the icon; the flow still finds its way out of Group
    // to D.
    exRunReset({iconTitled("B"), true});
    EXPECT_EQ(trace(), "C D");
}

TEST_F(Kernel, AModuleThatCannotStartEndsTheRunWithNothingHeld) {
    start("calc Set: n := 5\nwait Here click");
    ASSERT_EQ(exCurrentIcon(), iconTitled("Here"));
    // Failing in the middle means that earlier modules have really been initialised when the error
    // comes, so the checks below cover a start that was half done.
    const size_t failing = runtimeModules().size() / 2;
    size_t started = 0;
    const Error error = exBeginRun([&](const ModuleEntry& entry) {
        return started++ == failing ? Error::OutOfMemory : entry.module.initialise(false);
    });
    EXPECT_EQ(error, Error::OutOfMemory);
    EXPECT_FALSE(exRunIsActive());
    EXPECT_FALSE(exStateFileExists());
    EXPECT_EQ(exCurrentIcon(), IconId());
    EXPECT_FALSE(exSendClick({}));
    EXPECT_EQ(trace(), "");
}

TEST_F(Kernel, StepsOffAnIconThatTheAuthorRemoves) {
    start("map Doomed\n display Picture box=0,0,9,9\n wait Here click\nmark Next");
    // The piece is waiting inside Doomed at this moment, so its current icon goes away with the
    // map.
    mapUnlinkIcon(iconTitled("Doomed"));
    EXPECT_EQ(valueOf("shown"), "nothing");
    EXPECT_EQ(trace(), "Next");
}

TEST_F(Kernel, ForgetsAnExitIconThatTheAuthorRemoves) {
    start("wait Here click\nmark Farewell");
    // The result is the type of the icon that was set; a mark is a calc icon.
    ASSERT_EQ(exSetExitIcon(iconTitled("Farewell")), IconType::Calc);
    mapUnlinkIcon(iconTitled("Farewell"));
    EXPECT_FALSE(exExitIcon());
}

TEST_F(Kernel, OnlyTheFilesPropertiesBringBackAMenuBarThatThePieceHid) {
    start("wait Here click");
    smenuShowBar(false, false);
    exBroadcastEvent({AuthoringChange::Kind::OptionsChanged, iconTitled("Here")});
    EXPECT_FALSE(smenuBarShown());
    exBroadcastEvent({AuthoringChange::Kind::PropertiesChanged, topIcon(kCourseFile)});
    EXPECT_TRUE(smenuBarShown());
}

TEST_F(Kernel, TheIconLogWrapsAround) {
    start("wait First click\ndecision Loop repeat=times times=99\n mark A\nmark Y\nmark Z\nwait Last click");
    // A size of 3 keeps three icons behind the current one, so 0 to 3 steps back find an icon and
    // 4 finds none. The 99 rounds of A overrun the log many times.
    exSetIconLogSize(3);
    exSendClick({});
    runOn();
    const char* const expected[] = {"Last", "Z", "Y", "A"};
    for (int back = 0; back <= 3; ++back) EXPECT_EQ(exIconLogGet(back), iconTitled(expected[back]));
    EXPECT_FALSE(exIconLogGet(4));
}

TEST_F(Kernel, SequenceNumbersSurviveALongPiece) {
    std::string flowline = "display Frame box=0,0,9,9\n";
    // Frame stays displayed all along, so the screen is not empty at any point where the numbering
    // could simply start over.
    for (int n = 0; n < 600; ++n) flowline += "decision D\n mark M\n";
    const std::string output = start(flowline + "decision Last\n display Brief box=0,0,9,9\nwait End click");
    runOn();
    EXPECT_EQ(output.find("alert"), std::string::npos);
    EXPECT_EQ(valueOf("shown"), "Frame");
    EXPECT_LT(exSeqCounter(), kMaxSequence);
}

TEST_F(Kernel, TheSequenceCounterStopsWhenTooMuchIsDisplayed) {
    std::string flowline;
    // None of these displays is erased, and there are ten more than the highest sequence number.
    for (int n = 0; n < kMaxSequence + 10; ++n) flowline += "display D box=0,0,9,9\n";
    start(flowline + "wait End click");
    runOn();
    EXPECT_EQ(exSeqCounter(), kMaxSequence);
    EXPECT_EQ(valueOf("position"), "End");
}

TEST_F(Kernel, TheSyncClockWaitsForItsPointAndRestsWhilePaused) {
    start("wait Here click");
    // Setting the point does not start the clock: the 5000 ticks spent at the wait do not count,
    // nor do the 9000 while paused. Only the 1500 in between do.
    exSyncPoint(1);
    clock.advance(5000);
    EXPECT_FALSE(exSyncWaitDone(2));
    exSendClick({});
    runOn();
    clock.advance(1500);
    exPauseOrResume(false);
    clock.advance(9000);
    exPauseOrResume(true);
    EXPECT_EQ(exSyncElapsed(), 1500u);

    const uint64_t before = clock.ticks();
    // Two seconds are 2000 ticks from the start of the clock, of which 1500 have passed, so the
    // wait lasts about 500 more.
    exSyncWait(2);
    EXPECT_NEAR(clock.ticks() - before, 500, 5);
}

TEST_F(Kernel, ADamagedPictureIsReportedOnceAndTheFlowGoesOn) {
    play("build\ndisplay A box=0,0,9,9\ndisplay B box=0,0,9,9\nmark After\n.");
    for (const char* title : {"A", "B"}) {
        const RecordId picture = iconContentRecord(iconTitled(title));
        // The record keeps its type and only its content becomes unusable, so the error shows when
        // the picture is displayed.
        ASSERT_EQ(rmPutRecord(picture, rmRecordType(picture), Bytes(50, 1)), Error::None);
    }
    // The answer has to be given before the restart, because the alert comes up while the restart
    // runs.
    const std::string output = play("answer Continue\nrestart\ntrace\nexpect After");
    EXPECT_NE(output.find("Unable to display icon \"A\""), std::string::npos) << output;
    EXPECT_EQ(output.find("icon \"B\""), std::string::npos);
}

TEST_F(Kernel, QuitInTheAlertOfADamagedPictureEndsThePiece) {
    play("build\ndisplay A box=0,0,9,9\nmark After\n.");
    const RecordId picture = iconContentRecord(iconTitled("A"));
    ASSERT_EQ(rmPutRecord(picture, rmRecordType(picture), Bytes(50, 1)), Error::None);
    const std::string output = play("answer Quit\nrestart\nwait 100\ntrace");
    EXPECT_NE(output.find("Unable to display icon \"A\""), std::string::npos) << output;
    EXPECT_EQ(output.find("After"), std::string::npos) << output;
    EXPECT_FALSE(screenWindow());
}

TEST_F(Kernel, ADocumentWithBlanksIsOneArgumentOfTheProgram) {
    const std::string made = folder.hostPath("a; b.txt");
    // If the path were split at its blank or its semicolon, touch would make files of other names
    // and this one would not appear.
    play("build\ncalc Launch: JumpOutReturn(\"touch\", \"" + made + "\")\n.\nsave " +
         folder.hostPath("launch.c6p") + "\nrestart");
    EXPECT_TRUE(test::waitUntil([&] { return std::filesystem::exists(made); }));
}

}  // namespace
}  // namespace loom
