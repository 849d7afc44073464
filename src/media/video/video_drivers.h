#pragma once

// The video host: the player and overlay drivers named in the [Video] settings, loaded from the module
// folder when something first needs them, with two built-in stand-ins. A device set to "None" gets the null
// driver, which answers every message; a device whose driver cannot be loaded, opened or matched gets the
// missing driver, whose open fails, so that video does nothing.

#include <cstdint>
#include <string>
#include <vector>

#include <courseloom/video_driver.h>

namespace loom {

/// What loading, finding and opening the drivers answer.
enum class VideoResult : int16_t {
    Ready = 0,
    PlayerFailed = 4,
    OverlayFailed = 5,
};

/// What `vdoOpenDrivers` tells its caller.
enum class VideoOpen : uint8_t {
    Ready,
    NotReady,      ///< Or video is switched off.
    WithoutVideo,  ///< The user chose to go on without it.
};

struct VideoSettings {
    std::string port;
    std::string playerModel;
    std::string overlayModel;
    std::string playerDriver;  ///< File name in the module folder.
    std::string overlayDriver;
};

void vdoStartUp();
void vdoShutDown();

VideoSettings vdoReadSettings();
void vdoSaveSettings(const VideoSettings& settings);
/// The live configuration takes the devices that the settings name, as when a run starts; drivers that are
/// bound stay so until they are closed.
void vdoReloadSettings();

[[nodiscard]] VideoResult vdoLoadDrivers();
void vdoUnloadDrivers();
/// The model's number in its driver, 0 when the driver does not list it (1 for the null driver).
int16_t vdoFindPlayerModel();
int16_t vdoFindOverlayModel();
/// Loads and opens the configured drivers unless both are bound already. With `playerMustAnswer`, a player
/// that opens but does not answer fails before the overlay is opened.
[[nodiscard]] VideoResult vdoEnsureDrivers(bool playerMustAnswer = false);
bool vdoDriversLoaded();
/// A player or an overlay other than "None" is configured.
bool vdoConfigured();
/// With `ask`, a failure is told and the user may go on without video.
VideoOpen vdoOpenDrivers(bool ask);
/// Closing ends the current video icon: `whenClosed` is called once the drivers are closed, to clear it.
void vdoCloseDrivers();
void vdoSetCloseHook(void (*whenClosed)());
/// Both devices are switched off: closed, unloaded and the missing driver bound, until the next start.
void vdoGoOnWithoutVideo();

/// The player's messages; VDO_OK or the driver's answer.
int16_t vdoPlayer(int32_t message, intptr_t parameter = 0);
int16_t vdoOverlay(int32_t message, intptr_t parameter = 0);

/// The overlay that was opened said that it takes a key colour.
bool vdoOverlayTakesKey();

/// The player's frame; 0 when it does not tell.
int32_t vdoCurrentFrame();
/// The drivers are loaded and the player answers.
bool vdoPlayerReady();

/// A real driver, neither null nor missing, is bound to the player.
bool vdoPlayerIsReal();

/// A model that a driver of the module folder offers; "None" has no driver.
struct VideoModel {
    std::string name;
    std::string driver;  ///< File name in the module folder.
};

struct VideoModels {
    std::vector<VideoModel> players;
    std::vector<VideoModel> overlays;
    bool driversFound = false;  ///< The module folder holds a "*.vdr" file.
};

/// Every model that the drivers of the module folder offer and do not hide, "None" first in each list.
VideoModels vdoListDriverModels();

/// The serial ports that a player can be set on, as the settings name them: those that open, and the
/// configured one also while another program holds it.
std::vector<std::string> vdoPortNames(std::string_view configured);

/// Where the driver file of that name lies: in the module folder.
std::string vdoDriverPath(std::string_view file);
/// The model is "None", or its driver file loads and has its entry.
bool vdoDriverLoads(std::string_view model, std::string_view file);

/// Makes the chosen devices the live ones: the old drivers are closed and unloaded and the new ones loaded
/// and opened. Only when they answer are the settings written; otherwise the user is told why, and both
/// devices are left on the missing driver. True when they answer.
bool vdoApplySetup(const VideoSettings& chosen);

/// Video is switched off: both devices are closed and unloaded, and the null driver answers for both.
void vdoSwitchOff();

/// The video settings dialog; Ready when it was confirmed and the chosen devices answer.
VideoOpen vdoSetupDialog();

}  // namespace loom
