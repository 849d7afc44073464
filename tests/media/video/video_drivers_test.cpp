#include "media/video/video_drivers.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <string>

#include "core/settings/settings.h"
#include "platform/system/machine.h"
#include "platform/system/shared_library.h"
#include "support/alert_recorder.h"
#include "support/fixture_modules.h"
#include "support/test_environment.h"

namespace loom {
namespace {

constexpr std::string_view kPlayer = "Simulated Player";
constexpr std::string_view kOverlay = "Simulated Overlay";
constexpr std::string_view kDriver = "simulated.vdr";

/// The simulated player's own functions, to read and clear what it was told.
struct SimulatedPlayer {
    SimulatedPlayer() {
        Result<SharedLibrary> loaded =
            SharedLibrary::load(moduleFolder(ModuleFolder::Modules) + std::string(kDriver));
        EXPECT_TRUE(loaded);
        if (!loaded) return;
        library = std::move(*loaded);
        log = reinterpret_cast<const char* (*)()>(library->find("simulated_player_log"));
        reset = reinterpret_cast<void (*)()>(library->find("simulated_player_reset"));
        name = reinterpret_cast<void (*)(const char*)>(library->find("simulated_player_name"));
        reset();
    }
    std::string messages() const { return log(); }

    std::optional<SharedLibrary> library;
    const char* (*log)() = nullptr;
    void (*reset)() = nullptr;
    void (*name)(const char*) = nullptr;
};

class VideoDrivers : public ::testing::Test {
protected:
    void SetUp() override { settingsOpen(); }
    void TearDown() override {
        vdoShutDown();
        settingsClose();
    }

    static void configure(std::string_view player, std::string_view overlay,
                          std::string_view driver = kDriver, std::string_view port = "Com1") {
        vdoSaveSettings({.port = std::string(port),
                         .playerModel = std::string(player),
                         .overlayModel = std::string(overlay),
                         .playerDriver = std::string(driver),
                         .overlayDriver = std::string(driver)});
        vdoShutDown();
        vdoStartUp();
    }

    SimulatedPlayer disc;
};

TEST_F(VideoDrivers, ConfiguredModelsAreFoundOpenedOnTheirPortAndPlay) {
    configure(kPlayer, kOverlay);
    ASSERT_EQ(vdoOpenDrivers(true), VideoOpen::Ready);
    EXPECT_TRUE(vdoPlayerIsReal());
    EXPECT_EQ(disc.messages(), "open\nCom1\noverlay open\n");

    vdoPlayer(VDO_SEARCH, 10);
    VdoPlay play{.frame = 20, .normal = 1, .reverse = 0};
    vdoPlayer(VDO_PLAY, reinterpret_cast<intptr_t>(&play));
    int32_t frame = 0;
    int polls = 0;
    while (vdoPlayer(VDO_IS_PLAYING) != 0 && polls < 100) ++polls;
    vdoPlayer(VDO_CURRENT_FRAME, reinterpret_cast<intptr_t>(&frame));
    EXPECT_EQ(frame, 20);
    EXPECT_GT(polls, 1);

    vdoCloseDrivers();
    EXPECT_NE(disc.messages().find("still\nvideo 0\nclose\noverlay close\n"), std::string::npos)
        << disc.messages();
}

TEST_F(VideoDrivers, NoneBindsTheNullDriverThatAnswersEverything) {
    configure("None", "none");
    EXPECT_FALSE(vdoConfigured());
    EXPECT_EQ(vdoEnsureDrivers(), VideoResult::Ready);
    int32_t highest = 0;
    EXPECT_EQ(vdoPlayer(VDO_MAX_FRAME, reinterpret_cast<intptr_t>(&highest)), VDO_OK);
    EXPECT_EQ(highest, VDO_HIGHEST_FRAME);
    EXPECT_FALSE(vdoPlayerIsReal());
    EXPECT_EQ(disc.messages(), "");
}

TEST_F(VideoDrivers, AModelThatTheDriverDoesNotListIsToldAsAFailureOfItsDevice) {
    struct Case {
        std::string_view player, overlay, driver;
        VideoResult result;
    };
    const Case cases[] = {
        {"Other Player", kOverlay, kDriver, VideoResult::PlayerFailed},
        {kPlayer, "Other Overlay", kDriver, VideoResult::OverlayFailed},
        {kPlayer, kOverlay, "absent.vdr", VideoResult::PlayerFailed},
    };
    for (const Case& test : cases) {
        configure(test.player, test.overlay, test.driver);
        EXPECT_EQ(vdoEnsureDrivers(), test.result) << test.player << test.overlay << test.driver;
        EXPECT_FALSE(vdoPlayerIsReal());
    }
}

TEST_F(VideoDrivers, ContinuingWithoutVideoHoldsAndNothingConfiguredAsksOnce) {
    configure("Other Player", kOverlay);
    AlertRecorder alerts;
    alerts.answerNext(AlertAnswer::Second);
    EXPECT_EQ(vdoOpenDrivers(true), VideoOpen::WithoutVideo);
    EXPECT_EQ(vdoOpenDrivers(true), VideoOpen::NotReady);
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].text, "Unable to communicate with the current player device.");

    configure("None", "None");
    EXPECT_EQ(vdoOpenDrivers(false), VideoOpen::NotReady);
    alerts.answerNext(AlertAnswer::Second);
    EXPECT_EQ(vdoOpenDrivers(true), VideoOpen::WithoutVideo);
    EXPECT_EQ(vdoOpenDrivers(true), VideoOpen::NotReady);
    ASSERT_EQ(alerts.shown().size(), 2u);
    EXPECT_EQ(alerts.shown()[1].text, "There are no Player or Overlay Video Device Drivers selected.");

    // A player that opens on its port but does not answer there is told as the player.
    configure(kPlayer, kOverlay, kDriver, "Com4");
    alerts.answerNext(AlertAnswer::Second);
    EXPECT_EQ(vdoOpenDrivers(true), VideoOpen::WithoutVideo);
    EXPECT_EQ(alerts.lastText(), "Unable to communicate with the current player device.");
}

TEST_F(VideoDrivers, ChosenDevicesAreKeptOnlyWhenTheirDriversLoadAndAnswer) {
    configure("None", "None");
    AlertRecorder alerts;
    const VideoSettings working{.port = "Com1",
                                .playerModel = std::string(kPlayer),
                                .overlayModel = std::string(kOverlay),
                                .playerDriver = std::string(kDriver),
                                .overlayDriver = std::string(kDriver)};
    struct Case {
        VideoSettings chosen;
        std::string alert;
    };
    VideoSettings gonePlayer = working;
    gonePlayer.playerDriver = "gone.vdr";
    VideoSettings goneOverlay = working;
    goneOverlay.overlayDriver = "gone.vdr";
    VideoSettings unlisted = working;
    unlisted.overlayModel = "Other Overlay";
    // The simulated player opens on Com4 but does not answer there.
    VideoSettings silent = working;
    silent.port = "Com4";
    const Case cases[] = {
        {gonePlayer, "Unable to load driver " + vdoDriverPath("gone.vdr") + "."},
        {goneOverlay, "Unable to load driver " + vdoDriverPath("gone.vdr") + "."},
        {unlisted, "Unable to communicate with Other Overlay."},
        {silent, "Unable to communicate with Simulated Player."},
    };
    for (const Case& test : cases) {
        (void)alerts.take();
        EXPECT_FALSE(vdoApplySetup(test.chosen));
        ASSERT_EQ(alerts.shown().size(), 1u);
        EXPECT_EQ(alerts.shown()[0].text, test.alert);
        EXPECT_FALSE(vdoPlayerIsReal());
        EXPECT_EQ(vdoReadSettings().playerModel, "None");
        // Once the run that went on without video has ended, the devices are "None" again.
        vdoCloseDrivers();
        EXPECT_FALSE(vdoConfigured());
        EXPECT_EQ(vdoOpenDrivers(false), VideoOpen::NotReady);
    }

    // A player that opens but does not answer is given up before the overlay is opened.
    disc.reset();
    EXPECT_FALSE(vdoApplySetup(silent));
    EXPECT_EQ(disc.messages().find("overlay open"), std::string::npos) << disc.messages();

    (void)alerts.take();
    EXPECT_TRUE(vdoApplySetup(working));
    EXPECT_TRUE(alerts.shown().empty());
    EXPECT_TRUE(vdoPlayerIsReal());
    EXPECT_EQ(vdoReadSettings().overlayModel, kOverlay);

    // Video off leaves the settings and answers for both devices without a driver.
    vdoSwitchOff();
    EXPECT_FALSE(vdoPlayerIsReal());
    EXPECT_EQ(vdoEnsureDrivers(), VideoResult::Ready);
    EXPECT_EQ(vdoReadSettings().playerModel, kPlayer);
}

TEST_F(VideoDrivers, WithoutAnyVideoDriverTheSetupSaysSoAndSwitchesVideoOff) {
    configure(kPlayer, kOverlay);
    AlertRecorder alerts;
    {
        const FixtureModules noVideoDrivers{"capable.xmo"};
        EXPECT_EQ(vdoSetupDialog(), VideoOpen::WithoutVideo);
    }
    ASSERT_EQ(alerts.shown().size(), 1u);
    EXPECT_EQ(alerts.shown()[0].text, "No video drivers could be found. Video disabled.");
    EXPECT_FALSE(vdoPlayerIsReal());
    EXPECT_EQ(vdoEnsureDrivers(), VideoResult::Ready);
}

TEST_F(VideoDrivers, TheModelsAreListedHighestFirstAndAnOverlayIsAskedWithAnInstanceBlock) {
    const VideoModels models = vdoListDriverModels();
    EXPECT_TRUE(models.driversFound);
    const auto names = [](const std::vector<VideoModel>& listed) {
        std::string joined;
        for (const VideoModel& model : listed) joined += model.name + "/" + model.driver + ";";
        return joined;
    };
    EXPECT_EQ(names(models.players), "None/;Simulated Player/simulated.vdr;");
    EXPECT_EQ(names(models.overlays), "None/;Keyless Overlay/simulated.vdr;Simulated Overlay/simulated.vdr;");
    // A driver may take its instance block for granted in every message but the three of the listing.
    EXPECT_EQ(disc.messages().find("without an instance"), std::string::npos) << disc.messages();
}

// A name is offered as far as the settings keep it, so that the model offered is the one that is found
// again: one that fills the driver's whole field without an end is cut there, and the blanks that the
// settings drop around a value are dropped here too.
TEST_F(VideoDrivers, AModelNameIsOfferedAndFoundAsTheSettingsKeepIt) {
    const struct {
        const char* told;
        const char* kept;
    } cases[] = {{"Simulated Disc Player 22", "Simulated Disc Player"},
                 {"  Laser Disc", "Laser Disc"},
                 {"Laser Disc   ", "Laser Disc"},
                 {" Laser  Disc ", "Laser  Disc"}};
    for (const auto& test : cases) {
        configure("None", "None");
        disc.reset();
        disc.name(test.told);
        const VideoModels models = vdoListDriverModels();
        ASSERT_EQ(models.players.size(), 2u) << test.told;
        EXPECT_EQ(models.players[1].name, test.kept);
        AlertRecorder alerts;
        EXPECT_TRUE(vdoApplySetup({.port = "Com1",
                                   .playerModel = models.players[1].name,
                                   .overlayModel = std::string(kOverlay),
                                   .playerDriver = std::string(kDriver),
                                   .overlayDriver = std::string(kDriver)}))
            << test.told;
        EXPECT_TRUE(alerts.shown().empty()) << test.told;
        EXPECT_TRUE(vdoPlayerIsReal()) << test.told;
        EXPECT_EQ(vdoReadSettings().playerModel, test.kept);
        EXPECT_EQ(vdoFindPlayerModel(), 1) << test.told;
    }
}

// A model that the settings could not give back as itself is not offered: an empty name, blanks or "None"
// would come back as no device, a name of two lines would break the settings file, and one in quotes would
// come back without them.
TEST_F(VideoDrivers, AModelNameThatTheSettingsCannotKeepIsNotOffered) {
    for (const char* name :
         {"", "   ", "none", " None ", "NONE", "Two\nLines", "Tab\tbed", "\"Quoted\"", "'Quoted'"}) {
        disc.reset();
        disc.name(name);
        const VideoModels models = vdoListDriverModels();
        ASSERT_EQ(models.players.size(), 1u) << name;
        EXPECT_EQ(models.players[0].name, "None");
    }
    disc.reset();
    EXPECT_EQ(vdoListDriverModels().players.size(), 2u);
}

// The driver settings name files of the module folder; one that leads through a folder loads nothing, even
// where it would find the same driver.
TEST_F(VideoDrivers, ADriverSettingWithAFolderInItLoadsNothing) {
    AlertRecorder alerts;
    for (const std::string driver :
         {"../modules/simulated.vdr", "./simulated.vdr", "..\\modules\\simulated.vdr"}) {
        configure(kPlayer, kOverlay, driver);
        EXPECT_EQ(vdoEnsureDrivers(), VideoResult::PlayerFailed) << driver;
        EXPECT_FALSE(vdoPlayerIsReal()) << driver;
        EXPECT_FALSE(vdoDriverLoads(kPlayer, driver)) << driver;
    }
    EXPECT_EQ(disc.messages().find("open"), std::string::npos) << disc.messages();
    configure(kPlayer, kOverlay);
    EXPECT_EQ(vdoEnsureDrivers(), VideoResult::Ready);
    EXPECT_TRUE(vdoPlayerIsReal());
}

TEST_F(VideoDrivers, OnlyPortsThatExistAndOpenAreOfferedAndABusyOneOnlyWhenConfigured) {
    const std::filesystem::path folder = setTestSerialPorts(3);
    EXPECT_EQ(vdoPortNames("Com1"), (std::vector<std::string>{"Com1", "Com2", "Com3"}));

    // Another program holds ports 2 and 3.
    const int second = ::open((folder / "ttyS1").c_str(), O_RDWR);
    const int third = ::open((folder / "ttyS2").c_str(), O_RDWR);
    ASSERT_EQ(::flock(second, LOCK_EX), 0);
    ASSERT_EQ(::flock(third, LOCK_EX), 0);
    EXPECT_EQ(vdoPortNames("com3"), (std::vector<std::string>{"Com1", "Com3"}));
    ::close(second);
    ::close(third);

    setTestSerialPorts(0);
    EXPECT_TRUE(vdoPortNames("Com1").empty());
    setTestSerialPorts(kTestSerialPorts);
}

}  // namespace
}  // namespace loom
