/*
 * Binds a player and an overlay, each to the entry function of a driver library or to one of two
 * built-in functions, and passes messages to them. The shared state is made on first use and holds
 * the settings and both devices. vdoEnsureDrivers leads from settings through loading and model
 * lookup to opening; vdoOpenDrivers adds the user's choices when that fails, and vdoCloseDrivers
 * undoes it. Messages to a bound device go through send, whichever kind of driver it has. Apart
 * from the live devices, driver files are loaded briefly to test them or list their models.
 */
#include "media/video/video_drivers.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/files/code_library.h"
#include "core/settings/settings.h"
#include "core/text/strings.h"
#include "platform/system/file_system.h"
#include "platform/system/machine.h"
#include "platform/system/serial_ports.h"
#include "platform/system/shared_library.h"

namespace loom {
namespace {

constexpr std::string_view kSection = "Video";
constexpr std::string_view kPortKey = "Port";
constexpr std::string_view kPlayerKey = "Player";
constexpr std::string_view kOverlayKey = "Overlay";
constexpr std::string_view kPlayerDriverKey = "PlayerDriver32";
constexpr std::string_view kOverlayDriverKey = "OverlayDriver32";
constexpr std::string_view kNoDevice = "None";
/// A port that no list holds, for settings that name none.
constexpr std::string_view kUnsetPort = "Printer Port";
// Holds "Com1" to "Com4". The default for an unset port is cut to the same length and becomes
// "Prin", which matches none of them.
constexpr size_t kPortNameLength = 4;
// One less than the driver's field, which leaves room for the closing zero. Names from drivers and
// names from the settings are both cut to this length, so that a long name still compares equal.
constexpr size_t kModelNameLength = VDO_NAME_SIZE - 1;
/// What the missing driver's open answers.
constexpr int16_t kMissingOpenFailure = -3;
constexpr int16_t kFirstModel = 1;
constexpr std::string_view kDriverPattern = "*.vdr";
constexpr std::string_view kPortFormat = "Com";
constexpr int kPortCount = 4;

// The answers that both built-in drivers share. An unknown message also gets VDO_OK, but its
// parameter is left as it was, so callers must set their answer blocks to usable values
// beforehand.
int16_t answerReady(int32_t message, intptr_t parameter) noexcept {
    auto* out = reinterpret_cast<int32_t*>(parameter);
    switch (message) {
    case VDO_READY:
        if (out) *out = 1;
        break;
    case VDO_CURRENT_FRAME:
        if (out) *out = 0;
        break;
    case VDO_MAX_FRAME:
        if (out) *out = VDO_HIGHEST_FRAME;
        break;
    default: break;
    }
    return VDO_OK;
}

// Accepts the open messages as well, so a device set to "None" passes through the same opening
// steps as a real one.
int16_t nullDriver(VdoInstance*, int32_t message, intptr_t parameter) noexcept {
    return answerReady(message, parameter);
}

// VDO_OPEN is the message refused here; the rest are answered as by the null driver, so a caller
// that asks for a frame still gets a defined value.
int16_t missingDriver(VdoInstance* instance, int32_t message, intptr_t parameter) noexcept {
    if (message != VDO_OPEN) return answerReady(message, parameter);
    if (instance) instance->model = kFirstModel;
    return kMissingOpenFailure;
}

// A null entry means that nothing is bound. Otherwise the entry is a built-in function, with no
// need of a library, or an address inside `library`, which must then be held as long as the entry
// is used.
struct Device {
    VdoInstance instance{};
    VdoEntryFn entry = nullptr;
    std::optional<SharedLibrary> library;
};

struct VideoState {
    VideoSettings settings;
    Device player;
    Device overlay;
    bool overlayTakesKey = false;  ///< As the opened overlay answered.
};

// Empty until vdoStartUp or the first call of video(), and again after vdoShutDown.
std::optional<VideoState> state;
/// What the engine clears when the drivers close: its current video icon.
void (*closeHook)() = nullptr;

VideoState& video() {
    if (!state) vdoStartUp();
    return *state;
}

bool isNone(std::string_view model) { return model.empty() || strEqualNoCase(model, kNoDevice); }

// Also clears the instance, so no model number or driver data of the former driver is left for the
// next one.
void bindMissing(Device& device) {
    device.library.reset();
    device.entry = missingDriver;
    device.instance = {};
}

/// A driver is named by its file in the module folder: a name with a folder in it would load code from
/// elsewhere.
bool isDriverFileName(std::string_view file) {
    return !file.empty() && file != "." && file != ".." &&
           file.find_first_of("/\\:") == std::string_view::npos;
}

/// The driver's library with its entry; none when the file does not load or has no entry.
std::optional<std::pair<SharedLibrary, VdoEntryFn>> loadDriver(std::string_view file) {
    if (!isDriverFileName(file)) return std::nullopt;
    Result<SharedLibrary> library = dllLoad(fileRefFromPath(vdoDriverPath(file)));
    if (!library) return std::nullopt;
    const auto entry = reinterpret_cast<VdoEntryFn>(library->find(VDO_ENTRY_NAME));
    if (!entry) return std::nullopt;
    // The library is handed over together with its entry, because the address is good only while
    // the library stays loaded.
    return std::pair(std::move(*library), entry);
}

/// False when the driver file cannot be loaded or has no entry.
bool load(Device& device, std::string_view model, std::string_view file, bool needsPort) {
    device.instance = {};
    if (isNone(model)) {
        device.entry = nullDriver;
        return true;
    }
    if (needsPort && video().settings.port.empty()) return false;
    std::optional<std::pair<SharedLibrary, VdoEntryFn>> loaded = loadDriver(file);
    // The device's entry is not set on failure; vdoLoadDrivers then binds the missing driver.
    if (!loaded) return false;
    device.library = std::move(loaded->first);
    device.entry = loaded->second;
    return true;
}

/// As far as the settings keep a model's name: a name that fills the whole field, with no end, is cut there,
/// and the spaces that the settings drop around a value are dropped.
std::string modelName(const VdoModelName& name) {
    std::string_view kept(name.name, strnlen(name.name, kModelNameLength));
    // For a name of blanks alone the search gives npos, which is cut to the size, so the view
    // becomes empty. In the next line npos + 1 wraps to 0 and removes nothing more. "  AB "
    // becomes "AB".
    kept.remove_prefix(std::min(kept.find_first_not_of(' '), kept.size()));
    kept.remove_suffix(kept.size() - std::min(kept.find_last_not_of(' ') + 1, kept.size()));
    return std::string(kept);
}

/// Quotes around a whole value are dropped when the settings give it back.
bool isQuoted(std::string_view name) {
    // The length test keeps a lone quote character from counting as both the opening and the
    // closing one.
    return name.size() >= 2 && name.front() == name.back() && (name.front() == '"' || name.front() == '\'');
}

/// A name that the settings can keep and give back as this model: not empty, not the name of no device,
/// on one line and not in quotes.
bool isModelName(std::string_view name) {
    // The comparison is made on unsigned bytes: with a signed char, accented letters and other
    // bytes from 128 up would be negative and be taken for control characters.
    return !isNone(name) && !isQuoted(name) &&
           std::none_of(name.begin(), name.end(), [](char c) { return uint8_t(c) < uint8_t(' '); });
}

// Besides returning the number, a match stores it in the device's instance, which the driver
// receives with the open message. This lookup must therefore come before opening. The built-in
// drivers are settled first, as they do not fill in driver information.
int16_t findModel(Device& device, std::string_view model, VdoModelKind kind) {
    if (!device.entry) return 0;
    if (device.entry == nullDriver) return device.instance.model = kFirstModel;
    if (device.entry == missingDriver) return 0;
    VdoDriverInfo info{};
    // These questions go to the driver with no instance, since nothing is open yet. A driver of
    // another interface version is left before its model counts are used.
    if (device.entry(nullptr, VDO_DRIVER_INFO, reinterpret_cast<intptr_t>(&info)) != VDO_OK ||
        info.version != VDO_INTERFACE_VERSION)
        return 0;
    const int16_t count = kind == VDO_KIND_PLAYER ? info.playerModels : info.overlayModels;
    // Runs from the highest number down, so of two models with the same name the higher number
    // wins. With a count of 3 it asks for 3, 2, 1; with 0 it asks for none. A number whose name
    // the driver does not give is passed over.
    for (int16_t number = count; number >= kFirstModel; --number) {
        VdoModelName name{.model = number, .kind = int16_t(kind)};
        if (device.entry(nullptr, VDO_MODEL_NAME, reinterpret_cast<intptr_t>(&name)) != VDO_OK) continue;
        if (strEqualNoCase(modelName(name), model)) return device.instance.model = number;
    }
    return 0;
}

// An unbound device gives 0 and no call is made.
int16_t send(Device& device, int32_t message, intptr_t parameter) {
    if (!device.entry) return 0;
    return device.entry(&device.instance, message, parameter);
}

// Sends the closing messages but keeps both entries and libraries, so it has to run before
// vdoUnloadDrivers.
void closeBoth() {
    send(video().player, VDO_CLOSE, 0);
    send(video().overlay, VDO_OVERLAY_CLOSE, 0);
}

// The mark that video was given up, as after vdoGoOnWithoutVideo; vdoOpenDrivers then shows no
// alert.
bool bothMissing() { return video().player.entry == missingDriver && video().overlay.entry == missingDriver; }

bool ready(Device& device) {
    int32_t answer = 0;
    return send(device, VDO_READY, reinterpret_cast<intptr_t>(&answer)) == VDO_OK;
}

}  // namespace

// The name is appended with no separator, so the folder text must already end in one.
std::string vdoDriverPath(std::string_view file) {
    return moduleFolder(ModuleFolder::Modules) + std::string(file);
}

// The library is loaded for the test alone and dropped at the end of the expression; the live
// devices are not touched.
bool vdoDriverLoads(std::string_view model, std::string_view file) {
    return isNone(model) || loadDriver(file).has_value();
}

void vdoStartUp() {
    state.emplace();
    state->settings = vdoReadSettings();
}

// Without the test, closing would go through video() and create a state just to discard it. The
// state must outlast the closing, which still sends messages through it.
void vdoShutDown() {
    if (state) vdoCloseDrivers();
    state.reset();
}

VideoSettings vdoReadSettings() {
    return {
        .port =
            readSetting(kSection, kPortKey, kUnsetPort.substr(0, kPortNameLength)).substr(0, kPortNameLength),
        .playerModel = readSetting(kSection, kPlayerKey, kNoDevice).substr(0, kModelNameLength),
        .overlayModel = readSetting(kSection, kOverlayKey, kNoDevice).substr(0, kModelNameLength),
        .playerDriver = readSetting(kSection, kPlayerDriverKey),
        .overlayDriver = readSetting(kSection, kOverlayDriverKey)};
}

void vdoReloadSettings() { video().settings = vdoReadSettings(); }

void vdoSaveSettings(const VideoSettings& settings) {
    (void)writeSetting(kSection, kPortKey, settings.port);
    (void)writeSetting(kSection, kPlayerKey, settings.playerModel);
    (void)writeSetting(kSection, kOverlayKey, settings.overlayModel);
    (void)writeSetting(kSection, kPlayerDriverKey, settings.playerDriver);
    (void)writeSetting(kSection, kOverlayDriverKey, settings.overlayDriver);
}

// The overlay is tried even when the player has failed, so that both devices end up with an entry.
// When both fail, the player's failure is the one reported.
VideoResult vdoLoadDrivers() {
    VideoState& v = video();
    VideoResult result = VideoResult::Ready;
    if (!load(v.player, v.settings.playerModel, v.settings.playerDriver, true)) {
        bindMissing(v.player);
        result = VideoResult::PlayerFailed;
    }
    if (!load(v.overlay, v.settings.overlayModel, v.settings.overlayDriver, false)) {
        bindMissing(v.overlay);
        if (result == VideoResult::Ready) result = VideoResult::OverlayFailed;
    }
    return result;
}

// Sends no message: open drivers have to be closed first, since their libraries are let go here.
// Both entries become null, which makes the next vdoEnsureDrivers load afresh.
void vdoUnloadDrivers() {
    VideoState& v = video();
    v.player = {};
    v.overlay = {};
    v.overlayTakesKey = false;
}

int16_t vdoFindPlayerModel() {
    return findModel(video().player, video().settings.playerModel, VDO_KIND_PLAYER);
}

int16_t vdoFindOverlayModel() {
    return findModel(video().overlay, video().settings.overlayModel, VDO_KIND_OVERLAY);
}

// The built-in drivers count as loaded too; only a null entry does not.
bool vdoDriversLoaded() { return video().player.entry && video().overlay.entry; }

bool vdoConfigured() {
    return !isNone(video().settings.playerModel) || !isNone(video().settings.overlayModel);
}

VideoResult vdoEnsureDrivers(bool playerMustAnswer) {
    VideoState& v = video();
    if (vdoDriversLoaded()) return VideoResult::Ready;
    // The settings are read again before loading, so a change saved since the start takes effect
    // here.
    v.settings = vdoReadSettings();
    if (const VideoResult loaded = vdoLoadDrivers(); loaded != VideoResult::Ready) return loaded;

    // A model that its driver does not list is told as a failure of that device, so that the user hears of
    // it.
    VideoResult result = VideoResult::Ready;
    // The order matters: the lookups put the model numbers into the instances, and only then are
    // the open messages sent. The chain stops at the first failure, so a player that does not open
    // leaves the overlay unasked.
    if (!vdoFindPlayerModel()) {
        result = VideoResult::PlayerFailed;
    } else if (!vdoFindOverlayModel()) {
        result = VideoResult::OverlayFailed;
    } else if (send(v.player, VDO_OPEN, reinterpret_cast<intptr_t>(v.settings.port.c_str())) != VDO_OK ||
               (playerMustAnswer && !ready(v.player))) {
        result = VideoResult::PlayerFailed;
    } else if (send(v.overlay, VDO_OVERLAY_OPEN, 0) != VDO_OK) {
        result = VideoResult::OverlayFailed;
    }
    if (result == VideoResult::Ready) {
        // The block starts with canSetKey false. The null driver answers VDO_OK without filling it
        // in, so an overlay set to "None" takes no key colour.
        VdoKeyCaps caps{.model = v.overlay.instance.model};
        v.overlayTakesKey =
            send(v.overlay, VDO_OVERLAY_KEY_CAPS, reinterpret_cast<intptr_t>(&caps)) == VDO_OK &&
            caps.canSetKey;
        return result;
    }
    // After a failure both devices are closed, even if just one failed, and both get the missing
    // driver. The close hook is not called on this path.
    closeBoth();
    vdoUnloadDrivers();
    bindMissing(v.player);
    bindMissing(v.overlay);
    return result;
}

// Closing leaves both entries null, and the next vdoEnsureDrivers would load the drivers again.
// Binding the missing driver to both prevents that.
void vdoGoOnWithoutVideo() {
    vdoCloseDrivers();
    bindMissing(video().player);
    bindMissing(video().overlay);
}

VideoOpen vdoOpenDrivers(bool ask) {
    // Goes on to the drivers only when a device is configured and video has not been given up. In
    // both branches the first alert button leads to the setup dialog, the second goes on without
    // video, and another answer gives NotReady.
    if (vdoConfigured() && !bothMissing()) {
        const VideoResult result = vdoEnsureDrivers();
        // Only the player is asked whether it answers: the overlay has no such message.
        if (result == VideoResult::Ready && ready(video().player)) return VideoOpen::Ready;
        if (!ask) return VideoOpen::NotReady;
        // Drivers that opened leave the player as the one that did not answer.
        const auto device = result == VideoResult::OverlayFailed ? VideoDeviceSilentMessage::Overlay
                                                                 : VideoDeviceSilentMessage::Player;
        const AlertAnswer answer = alertShow(Alert::VideoDeviceSilent, device);
        if (answer == AlertAnswer::First) return vdoSetupDialog();
        if (answer != AlertAnswer::Second) return VideoOpen::NotReady;
    } else {
        if (bothMissing() || !ask) return VideoOpen::NotReady;
        // Reached only when neither device is configured and the caller allows questions.
        const AlertAnswer answer = alertShow(Alert::NoVideoDrivers);
        if (answer == AlertAnswer::First) return vdoSetupDialog();
        if (answer != AlertAnswer::Second) return VideoOpen::NotReady;
    }
    vdoGoOnWithoutVideo();
    return VideoOpen::WithoutVideo;
}

void vdoCloseDrivers() {
    if (!vdoDriversLoaded()) return;
    // A player that answers is set to a still picture and sent VDO_VIDEO while it is still open;
    // one that does not answer is spared these messages and just closed.
    if (ready(video().player)) {
        send(video().player, VDO_STILL, 0);
        send(video().player, VDO_VIDEO, 0);
    }
    closeBoth();
    vdoUnloadDrivers();
    // Called last, when both entries are null, so a message sent from the hook reaches no driver.
    // It also runs when only built-in drivers were bound.
    if (closeHook) closeHook();
}

void vdoSetCloseHook(void (*whenClosed)()) { closeHook = whenClosed; }

int16_t vdoPlayer(int32_t message, intptr_t parameter) { return send(video().player, message, parameter); }

bool vdoOverlayTakesKey() { return video().overlayTakesKey; }

int32_t vdoCurrentFrame() {
    int32_t frame = 0;
    // The driver's value counts only with VDO_OK; whatever a failing call wrote into the frame is
    // dropped.
    return vdoPlayer(VDO_CURRENT_FRAME, reinterpret_cast<intptr_t>(&frame)) == VDO_OK ? frame : 0;
}

// Binding is tested first, because send gives a plain 0 for an unbound device.
bool vdoPlayerReady() { return vdoDriversLoaded() && ready(video().player); }
int16_t vdoOverlay(int32_t message, intptr_t parameter) { return send(video().overlay, message, parameter); }

namespace {

/// The models of one driver of each kind, highest number first, as the driver names them.
void listModels(VdoEntryFn entry, const std::string& driver, VideoModels& models) {
    // Works on an entry that is bound to no device, so listing leaves the live player and overlay
    // as they are.
    VdoDriverInfo info{};
    if (entry(nullptr, VDO_DRIVER_INFO, reinterpret_cast<intptr_t>(&info)) != VDO_OK ||
        info.version != VDO_INTERFACE_VERSION)
        return;
    for (int16_t number = info.playerModels; number >= kFirstModel; --number) {
        VdoModelName name{.model = number, .kind = int16_t(VDO_KIND_PLAYER)};
        VdoPlayerCaps caps{};
        if (entry(nullptr, VDO_MODEL_NAME, reinterpret_cast<intptr_t>(&name)) != VDO_OK ||
            !isModelName(modelName(name)))
            continue;
        if (entry(nullptr, VDO_PLAYER_CAPS, reinterpret_cast<intptr_t>(&caps)) == VDO_OK && caps.hidden)
            continue;
        models.players.push_back({modelName(name), driver});
    }
    for (int16_t number = info.overlayModels; number >= kFirstModel; --number) {
        VdoModelName name{.model = number, .kind = int16_t(VDO_KIND_OVERLAY)};
        VdoKeyCaps caps{.model = number};
        if (entry(nullptr, VDO_MODEL_NAME, reinterpret_cast<intptr_t>(&name)) != VDO_OK ||
            !isModelName(modelName(name)))
            continue;
        // Only the driver information, the model names and the player's capabilities are asked without an
        // instance block; the overlay is asked with one, as when it is opened.
        VdoInstance instance{.model = number};
        // A model is left out only when the driver answers and says that it is hidden; one whose
        // driver refuses the question stays in the list.
        if (entry(&instance, VDO_OVERLAY_KEY_CAPS, reinterpret_cast<intptr_t>(&caps)) == VDO_OK &&
            caps.hidden)
            continue;
        models.overlays.push_back({modelName(name), driver});
    }
}

/// A driver file that the settings can name and give back as itself: no blank at either end, not in quotes,
/// on one line.
bool isKeptFileName(std::string_view file) {
    const auto blank = [](char c) { return c == ' '; };
    // The blank test looks for spaces at the ends. A tab needs no test of its own, as it lies
    // below the space and is refused anywhere in the name.
    return !file.empty() && !blank(file.front()) && !blank(file.back()) && !isQuoted(file) &&
           std::none_of(file.begin(), file.end(), [](char c) { return uint8_t(c) < uint8_t(' '); });
}

}  // namespace

VideoModels vdoListDriverModels() {
    // "None" is entered before the folder is read, so both lists have a choice even when the
    // folder cannot be listed or holds no drivers.
    VideoModels models{{{std::string(kNoDevice), {}}}, {{std::string(kNoDevice), {}}}};
    const std::string folder = moduleFolder(ModuleFolder::Modules);
    const Result<std::vector<FolderEntry>> entries = listFolder(folder, kDriverPattern);
    if (!entries) return models;
    for (const FolderEntry& entry : *entries) {
        if (entry.status.isFolder) continue;
        // Set before the name and the library are tested, so a folder whose drivers all fail to
        // load can be told from one that has none.
        models.driversFound = true;
        if (!isKeptFileName(entry.name)) continue;
        // The library lives for one turn of the loop; the models keep their own copies of the
        // names, which stay valid after it is let go.
        Result<SharedLibrary> library = dllLoad(fileRefFromPath(folder + entry.name));
        if (!library) continue;
        if (const auto bound = reinterpret_cast<VdoEntryFn>(library->find(VDO_ENTRY_NAME)))
            listModels(bound, entry.name, models);
    }
    return models;
}

std::vector<std::string> vdoPortNames(std::string_view configured) {
    std::vector<std::string> ports;
    for (int number = 1; number <= kPortCount; ++number) {
        std::string name = std::string(kPortFormat) + std::to_string(number);
        const PortProbe probe = probeSerialPort(number);
        // A busy port is listed only if it is the configured one, compared without case. With
        // "com2" configured, Com1 free and Com2 and Com3 busy, the list is Com1, Com2.
        if (probe == PortProbe::Opens || (probe == PortProbe::Busy && strEqualNoCase(name, configured)))
            ports.push_back(std::move(name));
    }
    return ports;
}

void vdoSwitchOff() {
    vdoCloseDrivers();
    VideoState& v = video();
    // Closing left both entries null. With the null driver bound they count as loaded, so
    // vdoEnsureDrivers loads nothing. The model numbers are set by hand, since the lookup that
    // would set them is not run.
    v.player.entry = nullDriver;
    v.overlay.entry = nullDriver;
    v.player.instance.model = v.overlay.instance.model = kFirstModel;
}

// False also when nothing is bound to the player.
bool vdoPlayerIsReal() {
    const VdoEntryFn entry = video().player.entry;
    return entry && entry != nullDriver && entry != missingDriver;
}

}  // namespace loom
