/*
 * Runs small scripted courses with video icons against a simulated player and overlay, and checks
 * both the scripts' variables and the text log of what those devices were told. The fixture loads
 * the simulated driver library itself, so that a test can read its log, reset it or make it fail,
 * while the video layer opens the same file through its saved settings. A typical test starts the
 * simulated player, builds a course with play(), restarts it and compares messages in the order
 * they were sent. Time in the course advances through script waits, so conditions that need the
 * disc to move are polled with runUntil(). Where a test cares about one phase alone, it notes the
 * log's length first and reads what follows that mark.
 */
#include <chrono>
#include <map>
#include <thread>

#include "core/rectangles.h"
#include "drive/flowline_builder.h"
#include "engine/executors/video_host.h"
#include "engine/objects/runtime_object.h"
#include "engine/presentation/presentation_window.h"
#include "graphics/screen/presentation_screen.h"
#include "media/video/video_drivers.h"
#include "platform/system/machine.h"
#include "platform/system/shared_library.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_properties.h"
#include "support/alert_recorder.h"
#include "support/application_test.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

class VideoIcon : public ApplicationTest {
protected:
    // A library that fails to load ends SetUp at the assertion, before the result is dereferenced.
    // The log function is looked up once and kept, and the reset then drops whatever the library
    // still holds from an earlier test.
    void SetUp() override {
        ApplicationTest::SetUp();
        Result<SharedLibrary> loaded =
            SharedLibrary::load(moduleFolder(ModuleFolder::Modules) + "simulated.vdr");
        ASSERT_TRUE(loaded);
        player = std::move(*loaded);
        log = reinterpret_cast<const char* (*)()>(player->find("simulated_player_log"));
        reinterpret_cast<void (*)()>(player->find("simulated_player_reset"))();
    }
    // The drivers are closed here while the fixture still holds the library, because the player
    // member is released later, when the fixture object is destroyed.
    void TearDown() override {
        vdoShutDown();
        ApplicationTest::TearDown();
    }

    // Shuts the video layer down before saving, so that the start-up after it works from the new
    // settings. One driver file serves as both player and overlay; the argument picks the overlay
    // model, as the test of an overlay without a key colour does.
    static void useSimulatedPlayer(std::string_view overlay = "Simulated Overlay") {
        vdoShutDown();
        vdoSaveSettings({.port = "Com1",
                         .playerModel = "Simulated Player",
                         .overlayModel = std::string(overlay),
                         .playerDriver = "simulated.vdr",
                         .overlayDriver = "simulated.vdr"});
        vdoStartUp();
    }

    /// The player's frame moves as it is polled, every few hundred milliseconds of the run.
    void runUntil(const std::function<bool()>& done) {
        // The condition is tested before each pass, so one that already holds costs no wait. At
        // most 400 passes of 300 give 120 seconds of course time. Running out is not reported, so
        // callers check the outcome again afterwards.
        for (int tries = 0; tries < 400 && !done(); ++tries) {
            play("wait 300");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    // Returns a copy of the log's text, so a string kept by a test stays as it was while the
    // player is told more.
    std::string messages() const { return log(); }
    /// What the player was told since the mark.
    std::string messagesSince(size_t mark) const { return messages().substr(mark); }
    // Take marks after this call, not before it: a mark beyond the end of a shortened log makes
    // substr in messagesSince() throw.
    void forget() const { reinterpret_cast<void (*)()>(player->find("simulated_player_reset"))(); }

    // Must stay loaded as long as the log pointer below is used, since that pointer leads into
    // this library.
    std::optional<SharedLibrary> player;
    const char* (*log)() = nullptr;
};

TEST_F(VideoIcon, PlaysFromItsStartToItsEndFrameForwardsOrBackwardsAndTheFlowWaits) {
    struct Case {
        const char* settings;
        const char* expected;
    };
    // The order of the two frames decides the direction: 100 to 130 plays with reverse 0, 400 to
    // 300 with reverse 1. Speed 3 is the rate sent as normal 1, while 5 is sent as normal 0. The
    // third case shows a rate of 7 turned into 5 before the search.
    const Case cases[] = {
        {"speed=3 startframe=100 endframe=130",
         "search 100\naudio 1\nframe numbers 0\nvideo 1\nplace 0 0 0\nplay 130 normal 1 reverse 0\n"},
        {"speed=5 startframe=400 endframe=300",
         "search 400\naudio 1\nframe numbers 0\nvideo 1\nplace 0 0 0\nplay 300 normal 0 reverse 1\n"},
        // A damaged course's rate beyond the fastest plays at the fastest, which is all a player takes.
        {"speed=7 startframe=100 endframe=130",
         "speed 5\nsearch 100\naudio 1\nframe numbers 0\nvideo 1\nplace 0 0 0\nplay 130 normal 0 reverse "
         "0\n"},
    };
    for (const Case& test : cases) {
        useSimulatedPlayer();
        // Drops the messages of start-up and of the case before, so a match below must come from
        // this case's own run.
        reinterpret_cast<void (*)()>(player->find("simulated_player_reset"))();
        play(std::string("new\nvar after\nbuild\n  video Disc channel1 shown ") + test.settings +
             "\n  calc After: after := 1\n  wait Stay click\n.");
        play("restart");
        // Read directly after the restart, while the disc still has frames to play. A value of 1
        // here would mean that the flow had run past the icon to the calculation.
        EXPECT_EQ(valueOf("eval after"), "0") << test.settings;
        runUntil([this] { return valueOf("eval after") == "1"; });
        EXPECT_EQ(valueOf("eval after"), "1") << test.settings;
        const std::string told = messages();
        // The expected text is one unbroken run of messages, so it checks order as well as
        // content: the start frame is searched before the picture is switched on, and the picture
        // is on and placed before playing begins.
        EXPECT_NE(told.find(test.expected), std::string::npos) << told;
    }
}

// A player may tell any number as its highest frame; what is sent to it stays on the frames of a disc.
TEST_F(VideoIcon, APlayerThatTellsMoreFramesThanADiscHoldsIsSentOnlyFramesOfADisc) {
    struct Case {
        int32_t told;
        const char* settings;
        const char* expected;
        const char* length;
    };
    // The reported number is first brought into 1 to 65535, then both frames are brought into that
    // length. With 100000 reported, 70000 and 90000 both become 65535. With INT32_MAX, the start
    // 10 stays and the end 1000000 becomes 65535. With -7 the length is 1, so 10 and 20 both
    // become 1.
    const Case cases[] = {
        {100000, "startframe=70000 endframe=90000", "search 65535\n", "65535"},
        {INT32_MAX, "startframe=10 endframe=1000000", "search 10\n", "65535"},
        {-7, "startframe=10 endframe=20", "search 1\n", "1"},
    };
    for (const Case& test : cases) {
        useSimulatedPlayer();
        forget();
        // Set after the reset, so that the reset cannot undo it, and before the course is built
        // and played.
        reinterpret_cast<void (*)(int32_t)>(player->find("simulated_player_disc"))(test.told);
        play(std::string("new\nbuild\n  video Disc speed=3 videotiming=concurrent ") + test.settings +
             "\n  wait Stay click\n.");
        play("restart\nwait 100");
        play("eval MediaLength@\"Disc\"\nexpect " + std::string(test.length));
        // The script plays on to the end frame as the icon did.
        play("eval VideoSpeed(3)");
        const std::string told = messages();
        // In each case the icon's end frame lies beyond the disc's length, so the length is also
        // the frame that playing must end on.
        const std::string end = "play " + std::string(test.length) + " normal 1 reverse 0\n";
        EXPECT_NE(told.find(test.expected), std::string::npos) << test.told << "\n" << told;
        EXPECT_NE(told.find(end), std::string::npos) << test.told << "\n" << told;
        // When an icon starts, search and picture messages stand between its speed and its play,
        // as the first test shows. A speed followed directly by a play therefore belongs to the
        // VideoSpeed call.
        EXPECT_NE(told.find("speed 3\n" + end), std::string::npos) << test.told << "\n" << told;
        // These are the end frames and frame counts of the cases as given, before they are
        // limited. None of them may reach the player in a play message.
        for (const char* beyond : {"play 90000", "play 100000", "play 1000000", "play 2147483647"})
            EXPECT_EQ(told.find(beyond), std::string::npos) << test.told << "\n" << told;
        vdoShutDown();
    }
}

// A driver whose every message in turn fails: what cannot be opened or found is told, video then goes off
// when the user says so, and the flow goes on in any case. A failing "playing" answer is a disc that plays.
TEST_F(VideoIcon, ADriverThatFailsAnyOneMessageIsToldOrPassedOverAndTheFlowGoesOn) {
    const std::string silentPlayer = "alert Unable to communicate with the current player device.";
    const std::string silentOverlay = "alert Unable to communicate with the current overlay device.";
    // Messages that have an entry must produce that alert when they fail; for a message without
    // one, the loop below demands that no alert appears at all.
    const std::map<int32_t, std::string> told{
        {VDO_MODEL_NAME, silentPlayer},
        {VDO_DRIVER_INFO, silentPlayer},
        {VDO_OPEN, silentPlayer},
        {VDO_READY, silentPlayer},
        {VDO_OVERLAY_OPEN, silentOverlay},
        {VDO_OVERLAY_KEY_COLOR, "alert Unable to set the selected Chromakey color with Simulated Overlay."}};
    // Relies on the message numbers being consecutive from VDO_MODEL_NAME to VDO_OVERLAY_PLACE,
    // apart from the range between VDO_RAW_COMMAND and VDO_OVERLAY_OPEN, which is stepped over. A
    // message numbered after VDO_OVERLAY_PLACE would need the upper bound moved to be covered.
    for (int32_t message = VDO_MODEL_NAME; message <= VDO_OVERLAY_PLACE; ++message) {
        if (message == VDO_IS_PLAYING || (message > VDO_RAW_COMMAND && message < VDO_OVERLAY_OPEN)) continue;
        useSimulatedPlayer();
        forget();
        // The failure is set once start-up is over, so it strikes while the course runs.
        reinterpret_cast<void (*)(int32_t)>(player->find("simulated_player_fail"))(message);
        play(
            "new\nvar after\nbuild\n  video Disc shown speed=5 startframe=100 endframe=110\n  calc After: "
            "after := 1\n  wait Stay click\n.");
        const auto expected = told.find(message);
        // The key colour alert offers no choice of going on without video, so no answer is
        // prepared for it. For the other alerts the answer has to precede the restart, because the
        // alert comes up while that restart is being played.
        const bool asks = expected != told.end() && expected->second != told.at(VDO_OVERLAY_KEY_COLOR);
        const std::string shown =
            play(std::string(asks ? "answer &Continue Without Video\n" : "") + "restart\nwait 100");
        // This holds for each failing message, alert or not: the calculation after the icon must
        // still be reached.
        runUntil([this] { return valueOf("eval after") == "1"; });
        EXPECT_EQ(valueOf("eval after"), "1") << message;
        if (expected == told.end()) {
            EXPECT_EQ(shown.find("alert "), std::string::npos) << message << "\n" << shown;
        } else {
            EXPECT_NE(shown.find(expected->second), std::string::npos) << message << "\n" << shown;
        }
        vdoShutDown();
    }
}

// Closing the drivers, as Video Preferences does while a run waits, ends the current icon: VideoSpeed then
// plays on to the player's last frame, not to the icon's end.
TEST_F(VideoIcon, ClosingTheDriversEndsTheCurrentIcon) {
    useSimulatedPlayer();
    play(
        "build\n  video Disc speed=0 videotiming=concurrent framenumbers startframe=50 endframe=90\n"
        "  wait Stay click\n.");
    play("restart\nwait 100");
    // With speed 0 and concurrent timing the flow has moved on to the wait, yet the icon is still
    // the current one. Without this check the next expectation could pass for an icon that was
    // never current.
    ASSERT_TRUE(vdoCurrentIcon());
    vdoCloseDrivers();
    EXPECT_FALSE(vdoCurrentIcon());
    // Opened again so that the VideoSpeed call below has a player to act on; reopening must not
    // bring the ended icon back.
    ASSERT_EQ(vdoOpenDrivers(false), VideoOpen::Ready);
    const size_t mark = messages().size();
    play("eval VideoSpeed(2)");
    const std::string told = messagesSince(mark);
    // The space after 90 keeps a longer frame number that begins with 90 from matching. The second
    // expectation makes sure that some play message was sent, so the first cannot pass on an empty
    // log.
    EXPECT_EQ(told.find("play 90 "), std::string::npos) << told;
    EXPECT_NE(told.find("play "), std::string::npos) << told;
    vdoShutDown();
}

TEST_F(VideoIcon, TheVideoFunctionsAndVariablesActOnThePlayerOfTheCurrentIcon) {
    useSimulatedPlayer();
    play(
        "build\n  video Disc speed=0 videotiming=concurrent framenumbers startframe=50 endframe=90\n"
        "  wait Stay click\n.");
    play("restart\nwait 100");
    // At speed 0 the icon shows its start frame and stands still, so VideoDone is already 1 before
    // any script plays the disc.
    play("eval VideoFrame\nexpect 50\neval VideoResponding\nexpect 1\neval VideoDone\nexpect 1");
    // A script's rate beyond 5 starts no playing, as VideoDone stays 1. This differs from the
    // icon's own speed setting, where 7 plays at 5.
    play("eval VideoSpeed(6)\neval VideoDone\nexpect 1");
    play("eval VideoSpeed(2)\neval VideoDone\nexpect 0");
    runUntil([this] { return valueOf("eval VideoDone") == "1"; });
    // Playing forwards has ended on the icon's end frame. The negative rate then plays backwards
    // to its start frame, so the section of the current icon bounds both directions.
    play("eval VideoFrame\nexpect 90\neval VideoSpeed(-3)");
    runUntil([this] { return valueOf("eval VideoDone") == "1"; });
    // A step of 0 goes one frame forwards, from 50 to 51.
    play("eval VideoFrame\nexpect 50\neval VideoStep(0)\neval VideoFrame\nexpect 51");
    // Seeking to 0 lands on frame 1, the lowest frame of a disc.
    play("eval VideoSeek(0)\neval VideoFrame\nexpect 1\neval VideoSend(\"FR?\", 1)\nexpect R:FR?");
    play("eval VideoText(\"Hello\", 2)");
    const std::string told = messages();
    // The text is shown as the current icon shows the frame numbers.
    EXPECT_NE(told.find("text\nHello\nat 2 frame numbers 1\n"), std::string::npos) << told;
    EXPECT_NE(told.find("speed 2\nplay 90 normal 0 reverse 0\n"), std::string::npos) << told;
    EXPECT_NE(told.find("speed 3\nplay 50 normal 1 reverse 1\n"), std::string::npos) << told;

    // With no player model chosen, VideoResponding must turn to 0. The settings are changed
    // between shutting down and starting up, the same order useSimulatedPlayer() keeps.
    vdoShutDown();
    vdoSaveSettings({.port = "Com1", .playerModel = "None", .overlayModel = "None"});
    vdoStartUp();
    play("eval VideoResponding\nexpect 0");
}

TEST_F(VideoIcon, TheMediaFunctionsAndVariablesActOnAVideoIconsPlayer) {
    useSimulatedPlayer();
    play(
        "build\n  video Disc speed=3 videotiming=concurrent startframe=100 endframe=120\n  wait Stay "
        "click\n.");
    play("restart\nwait 100");
    const std::string at = "@\"Disc\"", id = "IconID" + at;
    // The simulated player's frame moves on as it is asked.
    const int position = std::stoi(valueOf("eval MediaPosition" + at));
    EXPECT_GT(position, 100);
    EXPECT_LT(position, std::stoi(valueOf("eval VideoFrame")));
    play("eval MediaPlaying" + at + "\nexpect 1\neval MediaRate" + at + "\nexpect 3");
    // The driver writes the highest frame through this address, which is passed as an integer
    // parameter. MediaLength must report the same number.
    int32_t highest = 0;
    ASSERT_EQ(vdoPlayer(VDO_MAX_FRAME, reinterpret_cast<intptr_t>(&highest)), VDO_OK);
    play("eval MediaLength" + at + "\nexpect " + std::to_string(highest));

    play("eval MediaSeek(" + id + ", 300)\neval MediaPosition" + at + "\nexpect 300");
    const size_t mark = messages().size();
    // The disc was just moved to 300, outside the icon's section. MediaPlay must therefore search
    // frame 100 again and play to 120, and the pause must follow at once as a still.
    play("eval MediaPlay(" + id + ")\neval MediaPause(" + id + ", 1)\neval MediaPlaying" + at + "\nexpect 0");
    const std::string told = messagesSince(mark);
    EXPECT_NE(told.find("search 100\n"), std::string::npos) << told;
    EXPECT_NE(told.find("play 120 normal 1 reverse 0\nstill\n"), std::string::npos) << told;
    // A playing disc would move on as it is asked, so the same position after 600 more shows that
    // the pause holds.
    const std::string held = valueOf("eval MediaPosition" + at);
    play("wait 600\neval MediaPosition" + at + "\nexpect " + held);
}

TEST_F(VideoIcon, WithoutSettingsTheAlertShowsOnceAndContinuingWithoutVideoHolds) {
    vdoShutDown();
    vdoSaveSettings({.port = "Com1", .playerModel = "None", .overlayModel = "None"});
    vdoStartUp();
    play(
        "var after\nbuild\n  video First startframe=1\n  video Second startframe=1\n  calc After: after := "
        "1\n  wait Stay click\n.");
    // One answer is prepared although two video icons follow each other. The second must pass
    // without an alert of its own for the flow to reach the calculation.
    const std::string shown = play("answer Continue Without Video\nrestart\nwait 100");
    EXPECT_EQ(valueOf("eval after"), "1");
    size_t alerts = 0;
    // Counts the alerts by searching on from one character after the last match, until none is
    // left.
    for (size_t at = shown.find("alert There are no Player"); at != std::string::npos;
         at = shown.find("alert There are no Player", at + 1))
        ++alerts;
    EXPECT_EQ(alerts, 1u) << shown;
}

TEST_F(VideoIcon, ItsStopConditionAKeyOrAClickStillThePlayerAndTheFlowGoesOn) {
    struct Case {
        const char* settings;
        const char* input;
    };
    // An empty input means that the stop condition alone must end the icon: once the frame reaches
    // 110, or at once where the condition is simply 1. The keystop setting is tried with both a
    // key and a click.
    const Case cases[] = {
        {"hasstop stopif=VideoFrame>=110", ""},
        {"hasstop stopif=1", ""},
        {"keystop", "key Space"},
        {"keystop", "click 200 200"},
    };
    for (const Case& test : cases) {
        useSimulatedPlayer();
        forget();
        play(std::string("new\nvar after\nbuild\n  video Disc speed=1 shown startframe=100 endframe=4000 ") +
             test.settings + "\n  calc After: after := 1\n  wait Stay click\n.");
        // Taken before the restart, because a condition that is true from the outset can still the
        // player within the first wait.
        const size_t mark = messages().size();
        play("restart\nwait 300");
        if (*test.input) play(test.input);
        runUntil([this] { return valueOf("eval after") == "1"; });
        EXPECT_EQ(valueOf("eval after"), "1") << test.settings;
        EXPECT_NE(messagesSince(mark).find("still"), std::string::npos)
            << test.settings << messagesSince(mark);
        // A frame below the end shows that the icon was stopped, not that it had played its
        // section out.
        EXPECT_LT(std::stoi(valueOf("eval VideoFrame")), 4000) << test.settings;
    }
}

TEST_F(VideoIcon, ErasingSwitchesTheVideoOffOnceItHasPlayedUnlessItFreezesUntilItsCondition) {
    struct Case {
        const char* freeze;
        bool offAtErase;
    };
    // The first case expects the picture to go off with the erase; the second keeps its last frame
    // until the variable done becomes true, which the test brings about itself further down.
    for (const Case test : {Case{"freeze=never", true}, Case{"freeze=last freezeuntil=done", false}}) {
        useSimulatedPlayer();
        forget();
        play(std::string(
                 "new\nvar after done\nbuild\n  video Disc shown speed=3 startframe=100 endframe=112 ") +
             test.freeze + "\n  erase Gone icons=Disc\n  calc After: after := 1\n  wait Stay click\n.");
        play("restart");
        runUntil([this] { return valueOf("eval after") == "1"; });
        ASSERT_EQ(valueOf("eval after"), "1") << test.freeze;
        const std::string told = messages();
        const size_t played = told.find("play 112");
        // The search for the switch-off begins at this position, so that a "video 0" sent before
        // the section played does not count.
        ASSERT_NE(played, std::string::npos) << told;
        EXPECT_EQ(told.find("video 0", played) != std::string::npos, test.offAtErase) << test.freeze << told;
        if (test.offAtErase) continue;

        // The frozen picture stays until its condition comes true.
        const size_t mark = messages().size();
        // Changing the variable while the course waits is enough; the flow does not have to pass
        // the video or the erase icon again.
        play("calc\ndone := 1\n.\nwait 100");
        EXPECT_NE(messagesSince(mark).find("video 0"), std::string::npos) << messagesSince(mark);
    }
}

TEST_F(VideoIcon, AVideoErasedWhileItPlaysIsSwitchedOffOnlyOnceItHasPlayed) {
    useSimulatedPlayer();
    play(
        "var after\nbuild\n  video Disc shown videotiming=concurrent speed=1 startframe=100 endframe=130\n"
        "  erase Gone icons=Disc\n  calc After: after := 1\n  wait Stay click\n.");
    // Concurrent timing lets the flow run through the erase and the calculation within the first
    // wait, while the disc is still on its way from 100 to 130. No switch-off may be in the log
    // yet.
    const size_t mark = messages().size();
    play("restart\nwait 100");
    EXPECT_EQ(valueOf("eval after"), "1");
    EXPECT_EQ(messagesSince(mark).find("video 0"), std::string::npos) << messagesSince(mark);
    runUntil([&] { return messagesSince(mark).find("video 0") != std::string::npos; });
    // Frame 130 is the icon's end, so the erase neither cut the section short nor let it run
    // further.
    EXPECT_EQ(valueOf("eval VideoFrame"), "130");
}

TEST_F(VideoIcon, PausingTheRunStillsThePlayerAndContinuingPlaysOnFromThere) {
    useSimulatedPlayer();
    play("var after\nbuild\n  video Disc speed=1 startframe=100 endframe=4000\n  calc After: after := 1\n.");
    play("restart\nwait 300");
    // The mark is moved between pausing and continuing, so each half is judged by its own
    // messages.
    size_t mark = messages().size();
    simSetRunning(false);
    EXPECT_NE(messagesSince(mark).find("still"), std::string::npos) << messagesSince(mark);
    mark = messages().size();
    simSetRunning(true);
    play("wait 100");
    const std::string resumed = messagesSince(mark);
    EXPECT_NE(resumed.find("play 4000 normal 0 reverse 0"), std::string::npos) << resumed;
    // A search would send the disc back to a given frame. Its absence, together with a play to
    // 4000, shows that the run goes on from where the player was stilled.
    EXPECT_EQ(resumed.find("search"), std::string::npos) << resumed;
    EXPECT_EQ(valueOf("eval after"), "0");
}

TEST_F(VideoIcon, TheControllerPlaysTheSectionAndTheFlowWaitsUntilTheLearnerClosesIt) {
    useSimulatedPlayer();
    play(
        "var after\nbuild\n  video Disc speed=0 usercontrol startframe=150 endframe=100\n  calc After: after "
        ":= "
        "1\n  wait Stay click\n.");
    play("restart\nwait 100");
    const Window controller = wndFindByType(WindowType::VideoController);
    ASSERT_TRUE(controller);
    size_t mark = messages().size();
    // Each press answers to one group of messages below, in order: #8 plays forwards, #2
    // backwards, #9 forwards at speed 5, #5 stills and #4 steps back. The icon's start of 150 and
    // end of 100 are taken as a section from low to high, so forwards ends on 150 and backwards on
    // 100.
    play("window Controller\npress #8\npress #2\npress #9\npress #5\npress #4");
    EXPECT_NE(messagesSince(mark).find("speed 3\nplay 150 normal 1 reverse 0\n"
                                       "speed 3\nplay 100 normal 1 reverse 1\n"
                                       "speed 5\nplay 150 normal 0 reverse 0\nstill\nstep back\n"),
              std::string::npos)
        << messagesSince(mark);
    // The player stands still by now, but the flow must stay at the icon for as long as the
    // controller is open.
    play("wait 1000");
    EXPECT_EQ(valueOf("eval after"), "0");

    // The message is only queued here; it takes effect while runUntil() plays on. After the close
    // the controller's position must be found among the icon's properties.
    postMessage({.window = controller, .id = Msg::Close});
    runUntil([this] { return valueOf("eval after") == "1"; });
    EXPECT_EQ(valueOf("eval after"), "1");
    EXPECT_FALSE(wndFindByType(WindowType::VideoController));
    EXPECT_TRUE(iconPropGetPoint(iconTitled("Disc"), PropertyTag::VideoControllerPosition));
}

// A jump out of the icon that waits ends its controller: the learner cannot play the left icon's section.
TEST_F(VideoIcon, AJumpOutOfTheWaitingIconClosesItsController) {
    useSimulatedPlayer();
    play(
        "var later\nbuild\n  interaction Menu\n    calc Leave on=button perpetual flow=return: "
        "GoTo(IconID@\"Later\")\n  video Disc speed=0 usercontrol startframe=150 endframe=100\n"
        "  wait Stay click\n  calc Later: later := 1\n  wait End click\n.");
    play("restart\nwait 100");
    ASSERT_TRUE(wndFindByType(WindowType::VideoController));
    // The perpetual button stays live after the flow has left its interaction, so it can be pushed
    // while the video icon waits. Its jump leads past the wait to Later, and the flow then rests
    // at End.
    play("window Presentation Window\npush Leave\nwait 300");
    EXPECT_EQ(valueOf("eval later"), "1");
    EXPECT_FALSE(wndFindByType(WindowType::VideoController));
    EXPECT_EQ(valueOf("position"), "End");
}

TEST_F(VideoIcon, TheOverlayTakesThePlaceOfItsDisplayAndTheKeyColourIsTheScriptsOwn) {
    // The display is shown before the video, or after it.
    const std::string display = "  display Frame box=40,30,200,150 color=FF00FF\n";
    const std::string video = "  video Disc speed=0 videotiming=concurrent startframe=10 overlay=Frame\n";
    // Both orders are tried because the overlay has to find its display whether that is already
    // shown or appears after the video has started.
    for (const std::string& flow : {display + video, video + display}) {
        useSimulatedPlayer();
        forget();
        play("new\nbuild\n" + flow + "  wait Stay click\n.");
        play("restart\nwait 100");
        const std::optional<Rect> frame = exObjectRect(iconTitled("Frame"));
        ASSERT_TRUE(frame);
        // The player is given screen coordinates, so the display's corners go from the
        // presentation to the window's client area and from there to the screen. The text compared
        // holds the left, top and right edges.
        const Point corner = clientToScreen(simGetWindow(), screenPointToClient(frame->topLeft()));
        const Point far = clientToScreen(simGetWindow(), screenPointToClient(frame->bottomRight()));
        const std::string placed = "place " + std::to_string(corner.x) + " " + std::to_string(corner.y) +
                                   " " + std::to_string(far.x);
        EXPECT_NE(messages().find(placed), std::string::npos) << flow << messages();
    }

    const size_t mark = messages().size();
    // Components of 16 bits are brought down to 8, so red 65535 becomes 255. A colour made by RGB
    // keeps red in the lowest byte and blue in the third, so blue 255 is 255 times 65536, or
    // 16711680.
    play("eval VideoChromaKey(65535, 0, 0)\neval VideoChromaKey(RGB(0, 0, 255))");
    EXPECT_NE(messagesSince(mark).find("key colour 255\nkey colour 16711680\n"), std::string::npos)
        << messagesSince(mark);
}

// The overlay's picture goes with the presentation window, also when the player no longer answers.
TEST_F(VideoIcon, TheOverlayIsHiddenWhenThePresentationWindowGoes) {
    for (const bool answers : {true, false}) {
        useSimulatedPlayer();
        forget();
        play(
            "new\nbuild\n  display Frame box=40,30,200,150\n  video Disc speed=0 videotiming=concurrent "
            "startframe=10 overlay=Frame\n  wait Stay click\n.\nrestart\nwait 100");
        // The failure begins once the course is running and the overlay is in place, so what is
        // tested is the hiding alone and not the opening.
        if (!answers) reinterpret_cast<void (*)(int32_t)>(player->find("simulated_player_fail"))(VDO_READY);
        const size_t mark = messages().size();
        play("window Presentation Window\nclosebox\nwait 100");
        EXPECT_FALSE(simGetWindow());
        EXPECT_NE(messagesSince(mark).find("place 0 0 0\n"), std::string::npos)
            << answers << messagesSince(mark);
    }
}

// An overlay that takes no key colour is not given the course's as each icon plays; a script that asks for
// one is told that it cannot be set.
TEST_F(VideoIcon, AnOverlayWithoutAKeyColourIsNotGivenOne) {
    useSimulatedPlayer("Keyless Overlay");
    // Must exist before the course is played, so that an alert raised by the icon itself is
    // recorded too.
    AlertRecorder alerts;
    play("build\n  video Disc speed=0 videotiming=concurrent startframe=10\n  wait Stay click\n.");
    play("restart\nwait 100");
    // Proves that the icon did reach the player; otherwise the missing key colour below would say
    // nothing.
    EXPECT_NE(messages().find("search 10"), std::string::npos) << messages();
    EXPECT_EQ(messages().find("key colour"), std::string::npos) << messages();
    EXPECT_TRUE(alerts.shown().empty()) << alerts.lastText();
    play("eval VideoChromaKey(RGB(0, 0, 255))");
    EXPECT_EQ(alerts.lastText(), "Unable to set the selected Chromakey color with Keyless Overlay.");
}

TEST_F(VideoIcon, TheOverlayFollowsItsDisplayWhereAMotionIconMovesIt) {
    useSimulatedPlayer();
    play(
        "new\nbuild\n  display Frame box=40,30,200,150 color=FF00FF\n"
        "  video Disc speed=0 videotiming=concurrent startframe=10 overlay=Frame\n"
        "  motion Away moves=Frame motion=point x=300 y=200\n  wait Stay click\n.");
    forget();
    play("restart\nwait 100");
    const std::optional<Rect> frame = exObjectRect(iconTitled("Frame"));
    ASSERT_TRUE(frame);
    // Makes sure that the motion has finished at its target before the overlay's place is compared
    // with the display's.
    ASSERT_EQ(rectCenter(*frame), (Point{300, 200}));
    const Point corner = clientToScreen(simGetWindow(), screenPointToClient(frame->topLeft()));
    const Point far = clientToScreen(simGetWindow(), screenPointToClient(frame->bottomRight()));
    const std::string placed = "place " + std::to_string(corner.x) + " " + std::to_string(corner.y) + " " +
                               std::to_string(far.x) + "\n";
    // Where the display ends is the overlay's last place.
    const std::string told = messages();
    // Earlier places along the way are allowed, but the last one must be the display's final
    // position. If neither text were found, both searches would give npos and be equal, which is
    // why the next expectation is needed.
    EXPECT_EQ(told.rfind("place "), told.rfind(placed)) << told;
    EXPECT_NE(told.rfind(placed), std::string::npos) << told;
}

TEST_F(VideoIcon, AResumedRunSearchesItsStartAgainAndPlaysOnWhileTheFlowWaits) {
    useSimulatedPlayer();
    const std::string course = folder.hostPath("resumed.c6p");
    // The second save is made 300 into the run, so the file holds a run that waits at the video
    // icon. Opening it later must go on from there without a restart.
    play(
        "var after\nbuild\n  file resume\n  video Disc speed=1 startframe=100 endframe=4000\n  calc After: "
        "after := 1\n.\nsave " +
        course + "\nrestart\nwait 300\nsave " + course);
    restartApplication();
    // The simulated player is set up again after the application's restart, before the course is
    // opened, since opening already resumes the video.
    useSimulatedPlayer();
    forget();
    play("open " + course + "\nwait 300");
    const std::string told = messages();
    EXPECT_NE(told.find("search 100"), std::string::npos) << told;
    EXPECT_NE(told.find("play 4000 normal 0 reverse 0"), std::string::npos) << told;
    // The flow is back at the icon and the calculation has not run, although the disc had to begin
    // again at frame 100.
    EXPECT_EQ(valueOf("position"), "Disc");
    EXPECT_EQ(valueOf("eval after"), "0");
}

}  // namespace
}  // namespace loom
