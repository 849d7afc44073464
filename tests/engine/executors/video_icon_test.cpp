#include <chrono>
#include <thread>

#include "media/video/video_drivers.h"
#include "platform/system/machine.h"
#include "platform/system/shared_library.h"
#include "support/application_test.h"

namespace loom {
namespace {

class VideoIcon : public ApplicationTest {
protected:
    void SetUp() override {
        ApplicationTest::SetUp();
        Result<SharedLibrary> loaded =
            SharedLibrary::load(moduleFolder(ModuleFolder::Modules) + "simulated.vdr");
        ASSERT_TRUE(loaded);
        player = std::move(*loaded);
        log = reinterpret_cast<const char* (*)()>(player->find("simulated_player_log"));
        reinterpret_cast<void (*)()>(player->find("simulated_player_reset"))();
    }
    void TearDown() override {
        vdoShutDown();
        ApplicationTest::TearDown();
    }

    static void useSimulatedPlayer() {
        vdoShutDown();
        vdoSaveSettings({.port = "Com1",
                         .playerModel = "Simulated Player",
                         .overlayModel = "Simulated Overlay",
                         .playerDriver = "simulated.vdr",
                         .overlayDriver = "simulated.vdr"});
        vdoStartUp();
    }

    /// The player's frame moves as it is polled, every few hundred milliseconds of the run.
    void runUntil(const std::function<bool()>& done) {
        for (int tries = 0; tries < 400 && !done(); ++tries) {
            play("wait 300");
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }

    std::string messages() const { return log(); }

    std::optional<SharedLibrary> player;
    const char* (*log)() = nullptr;
};

TEST_F(VideoIcon, PlaysFromItsStartToItsEndFrameForwardsOrBackwardsAndTheFlowWaits) {
    struct Case {
        const char* settings;
        const char* expected;
    };
    const Case cases[] = {
        {"speed=3 startframe=100 endframe=130",
         "search 100\naudio 1\nframe numbers 0\nvideo 1\nplay 130 normal 1 reverse 0\n"},
        {"speed=5 startframe=400 endframe=300",
         "search 400\naudio 1\nframe numbers 0\nvideo 1\nplay 300 normal 0 reverse 1\n"},
    };
    for (const Case& test : cases) {
        useSimulatedPlayer();
        reinterpret_cast<void (*)()>(player->find("simulated_player_reset"))();
        play(std::string("new\nvar after\nbuild\n  video Disc channel1 shown ") + test.settings +
             "\n  calc After: after := 1\n  wait Stay click\n.");
        play("restart");
        EXPECT_EQ(valueOf("eval after"), "0") << test.settings;
        runUntil([this] { return valueOf("eval after") == "1"; });
        EXPECT_EQ(valueOf("eval after"), "1") << test.settings;
        const std::string told = messages();
        EXPECT_NE(told.find(test.expected), std::string::npos) << told;
    }
}

TEST_F(VideoIcon, TheVideoFunctionsAndVariablesActOnThePlayerOfTheCurrentIcon) {
    useSimulatedPlayer();
    play(
        "build\n  video Disc speed=0 videotiming=concurrent startframe=50 endframe=90\n  wait Stay click\n.");
    play("restart\nwait 100");
    play("eval VideoFrame\nexpect 50\neval VideoResponding\nexpect 1\neval VideoDone\nexpect 1");
    play("eval VideoSpeed(6)\neval VideoDone\nexpect 1");
    play("eval VideoSpeed(2)\neval VideoDone\nexpect 0");
    runUntil([this] { return valueOf("eval VideoDone") == "1"; });
    play("eval VideoFrame\nexpect 90\neval VideoSpeed(-3)");
    runUntil([this] { return valueOf("eval VideoDone") == "1"; });
    play("eval VideoFrame\nexpect 50\neval VideoStep(0)\neval VideoFrame\nexpect 51");
    play("eval VideoSeek(0)\neval VideoFrame\nexpect 1\neval VideoSend(\"FR?\", 1)\nexpect R:FR?");
    const std::string told = messages();
    EXPECT_NE(told.find("speed 2\nplay 90 normal 0 reverse 0\n"), std::string::npos) << told;
    EXPECT_NE(told.find("speed 3\nplay 50 normal 1 reverse 1\n"), std::string::npos) << told;

    vdoShutDown();
    vdoSaveSettings({.port = "Com1", .playerModel = "None", .overlayModel = "None"});
    vdoStartUp();
    play("eval VideoResponding\nexpect 0");
}

TEST_F(VideoIcon, WithoutSettingsTheAlertShowsOnceAndContinuingWithoutVideoHolds) {
    vdoShutDown();
    vdoSaveSettings({.port = "Com1", .playerModel = "None", .overlayModel = "None"});
    vdoStartUp();
    play(
        "var after\nbuild\n  video First startframe=1\n  video Second startframe=1\n  calc After: after := "
        "1\n  wait Stay click\n.");
    const std::string shown = play("answer Continue Without Video\nrestart\nwait 100");
    EXPECT_EQ(valueOf("eval after"), "1");
    size_t alerts = 0;
    for (size_t at = shown.find("alert There are no Player"); at != std::string::npos;
         at = shown.find("alert There are no Player", at + 1))
        ++alerts;
    EXPECT_EQ(alerts, 1u) << shown;
}

}  // namespace
}  // namespace loom
