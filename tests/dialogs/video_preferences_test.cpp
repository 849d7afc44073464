#include <gtest/gtest.h>

#include <filesystem>

#include "media/video/video_drivers.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "support/application_test.h"
#include "support/temp_folder.h"
#include "support/test_environment.h"

namespace loom {
namespace {

// The simulated player's driver lies in the module folder: one player and one overlay model.
class VideoPreferences : public ApplicationTest {
protected:
    static constexpr std::string_view kOpen = "menu File/Preferences/Video...\n";
};

TEST_F(VideoPreferences, ListsTheDriversModelsAndKeepsWhatAnswers) {
    play(std::string(kOpen) +
         "get Video Player\nexpect None\nget Video Port\nexpect Com1\n"
         "set Video Player = Simulated Player\nset Video Overlay = Simulated Overlay\n"
         "set Video Port = Com3\npress OK");
    const VideoSettings settings = vdoReadSettings();
    EXPECT_EQ(settings.playerModel, "Simulated Player");
    EXPECT_EQ(settings.overlayModel, "Simulated Overlay");
    EXPECT_EQ(settings.port, "Com3");
    EXPECT_EQ(settings.playerDriver, "simulated.vdr");
    EXPECT_TRUE(vdoPlayerIsReal());

    // Opened again, it shows what is set; Cancel changes nothing.
    play(std::string(kOpen) +
         "get Video Player\nexpect Simulated Player\nget Video Port\nexpect Com3\n"
         "set Video Player = None\npress Cancel");
    EXPECT_EQ(vdoReadSettings().playerModel, "Simulated Player");

    // Choosing None for both switches video off and keeps that.
    play(std::string(kOpen) + "set Video Player = None\nset Video Overlay = None\npress OK");
    EXPECT_EQ(vdoReadSettings().playerModel, "None");
    EXPECT_EQ(vdoReadSettings().overlayModel, "None");
    EXPECT_FALSE(vdoPlayerIsReal());
    play("eval VideoResponding\nexpect 0");
}

// Two drivers that name their models alike: opened again, the dialog shows the models of the driver that is
// set, so that OK keeps it.
TEST_F(VideoPreferences, ModelsThatTwoDriversNameAlikeAreShownAgainAsThoseOfTheDriverThatIsSet) {
    const std::string simulated = pathToHost(vdoDriverPath("simulated.vdr")).value_or("");
    TempFolder modules;
    for (const char* copy : {"first.vdr", "second.vdr"})
        std::filesystem::copy_file(simulated, modules.hostPath(copy));
    setModuleFolderForTesting(ModuleFolder::Modules, modules.path());
    for (const std::string driver : {"first.vdr", "second.vdr"}) {
        vdoSaveSettings({.port = "Com1",
                         .playerModel = "Simulated Player",
                         .overlayModel = "Simulated Overlay",
                         .playerDriver = driver,
                         .overlayDriver = driver});
        play(std::string(kOpen) + "get Video Player\nexpect Simulated Player\npress OK");
        EXPECT_EQ(vdoReadSettings().playerDriver, driver);
        EXPECT_EQ(vdoReadSettings().overlayDriver, driver);
    }
    vdoCloseDrivers();
    setModuleFolderForTesting(ModuleFolder::Modules, {});
}

// A driver whose file name the settings would give back otherwise, without the spaces around it, is not
// offered: it could be chosen but never found again.
TEST_F(VideoPreferences, ADriverWhoseFileNameTheSettingsCannotKeepIsNotOffered) {
    const std::string simulated = pathToHost(vdoDriverPath("simulated.vdr")).value_or("");
    TempFolder modules;
    std::filesystem::copy_file(simulated, modules.hostPath(" spaced.vdr"));
    setModuleFolderForTesting(ModuleFolder::Modules, modules.path());
    EXPECT_EQ(vdoListDriverModels().players.size(), 1u);
    std::filesystem::copy_file(simulated, modules.hostPath("plain.vdr"));
    const VideoModels models = vdoListDriverModels();
    ASSERT_EQ(models.players.size(), 2u);
    EXPECT_EQ(models.players[1].driver, "plain.vdr");
    setModuleFolderForTesting(ModuleFolder::Modules, {});
}

TEST_F(VideoPreferences, WithoutAnyPortItSaysSoAndVideoStaysOff) {
    setTestSerialPorts(0);
    const std::string shown = play(std::string(kOpen) + "windows");
    setTestSerialPorts(kTestSerialPorts);
    EXPECT_NE(shown.find("alert No communication ports exist or all are busy."), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Video P&ort:"), std::string::npos) << shown;
    EXPECT_TRUE(vdoDriversLoaded());
    EXPECT_FALSE(vdoPlayerIsReal());
    EXPECT_EQ(vdoReadSettings().playerModel, "None");
}

}  // namespace
}  // namespace loom
