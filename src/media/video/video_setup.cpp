// The video settings dialog: the player, the overlay and the port that the video host opens.

#include <algorithm>
#include <optional>

#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/text/strings.h"
#include "media/video/video_drivers.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/help/help_pages.h"

namespace loom {
namespace {

constexpr int kOverlayItem = 9;
constexpr int kPlayerItem = 11;
constexpr int kPortItem = 13;
constexpr int kHelpItem = 3;
/// Switches video off and closes the dialog.
constexpr int kVideoOffItem = 103;

/// List data is the row's index plus one, so that no selection reads as 0.
void fill(Window dialog, int item, const std::vector<std::string>& names, size_t chosen) {
    for (size_t index = 0; index < names.size(); ++index)
        dlgListAdd(dialog, item, names[index], ListData(index + 1));
    dlgListSelectData(dialog, item, ListData(chosen + 1));
}

/// The row of the port named, else the first.
size_t rowOf(const std::vector<std::string>& names, std::string_view chosen) {
    const auto found = std::ranges::find_if(
        names, [chosen](const std::string& name) { return strEqualNoCase(name, chosen); });
    return found == names.end() ? 0 : size_t(found - names.begin());
}

/// The row of the model named of the driver named; a model of that name of another driver, as one whose
/// file was renamed, when the driver has none; else the first.
size_t rowOf(const std::vector<VideoModel>& models, std::string_view name, std::string_view driver) {
    std::optional<size_t> named;
    for (size_t row = 0; row < models.size(); ++row) {
        if (!strEqualNoCase(models[row].name, name)) continue;
        if (strEqualNoCase(models[row].driver, driver)) return row;
        if (!named) named = row;
    }
    return named.value_or(0);
}

std::vector<std::string> namesOf(const std::vector<VideoModel>& models) {
    std::vector<std::string> names;
    for (const VideoModel& model : models) names.push_back(model.name);
    return names;
}

class VideoSetupDialog : public DlgHandler {
public:
    VideoSetupDialog(VideoModels models, std::vector<std::string> ports)
        : models_(std::move(models)), ports_(std::move(ports)) {}

private:
    VideoModels models_;
    std::vector<std::string> ports_;

    bool onFill() override {
        const VideoSettings settings = vdoReadSettings();
        fill(dialog(), kOverlayItem, namesOf(models_.overlays),
             rowOf(models_.overlays, settings.overlayModel, settings.overlayDriver));
        fill(dialog(), kPlayerItem, namesOf(models_.players),
             rowOf(models_.players, settings.playerModel, settings.playerDriver));
        fill(dialog(), kPortItem, ports_, rowOf(ports_, settings.port));
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.clicked(kHelpItem)) helpForWindow(dialog());
        if (command.clicked(kVideoOffItem)) {
            vdoSwitchOff();
            dlgEnd(dialog(), kVideoOffItem, kVideoOffItem);
            return;
        }
        if (command.doubleClicked(kPlayerItem)) {
            if (apply()) dlgEnd(dialog(), kOkItem, kOkItem);
            return;
        }
        if (command.item == kOkItem && !apply()) return;
        DlgHandler::onCommand(command);
    }

    /// The chosen devices are opened; only when they answer are they kept and written to the settings.
    bool apply() {
        const ListData overlay = dlgListSelectedData(dialog(), kOverlayItem);
        const ListData player = dlgListSelectedData(dialog(), kPlayerItem);
        const ListData port = dlgListSelectedData(dialog(), kPortItem);
        if (!overlay || !player || !port) {
            alertShow(Alert::VideoSetupFailed, VideoSetupFailedMessage::NothingSelected);
            return false;
        }
        const VideoModel& chosenPlayer = models_.players.at(player - 1);
        const VideoModel& chosenOverlay = models_.overlays.at(overlay - 1);
        return vdoApplySetup({.port = ports_.at(port - 1),
                              .playerModel = chosenPlayer.name,
                              .overlayModel = chosenOverlay.name,
                              .playerDriver = chosenPlayer.driver,
                              .overlayDriver = chosenOverlay.driver});
    }
};

}  // namespace

bool vdoApplySetup(const VideoSettings& chosen) {
    vdoCloseDrivers();
    vdoUnloadDrivers();
    // A driver that was listed may be gone or broken since.
    for (const auto& [model, driver] : {std::pair(chosen.playerModel, chosen.playerDriver),
                                        std::pair(chosen.overlayModel, chosen.overlayDriver)}) {
        if (vdoDriverLoads(model, driver)) continue;
        alertShow(Alert::VideoSetupFailed, VideoSetupFailedMessage::DriverNotLoaded, vdoDriverPath(driver));
        vdoGoOnWithoutVideo();
        return false;
    }
    const VideoSettings previous = vdoReadSettings();
    vdoSaveSettings(chosen);
    // A player that opens on its port but does not answer there is none.
    const VideoResult result = vdoEnsureDrivers(true);
    if (result == VideoResult::Ready) return true;
    // The devices that did not answer are not the live ones either.
    vdoSaveSettings(previous);
    vdoReloadSettings();
    const std::string& failed =
        result == VideoResult::PlayerFailed ? chosen.playerModel : chosen.overlayModel;
    alertShow(Alert::VideoSetupFailed, VideoSetupFailedMessage::NoAnswer, failed);
    return false;
}

namespace {

/// Tells why there can be no video, which is then switched off.
VideoOpen withoutVideo(NoVideoMessage why) {
    alertShow(Alert::NoVideo, why);
    vdoSwitchOff();
    return VideoOpen::WithoutVideo;
}

}  // namespace

VideoOpen vdoSetupDialog() {
    vdoCloseDrivers();
    std::vector<std::string> ports = vdoPortNames(vdoReadSettings().port);
    if (ports.empty()) return withoutVideo(NoVideoMessage::NoPorts);
    VideoModels models = vdoListDriverModels();
    if (!models.driversFound) return withoutVideo(NoVideoMessage::NoDrivers);
    VideoSetupDialog dialog(std::move(models), std::move(ports));
    const int answer = dlgRunModal(DialogId::VideoPreferences, dialog);
    if (answer == kVideoOffItem) return VideoOpen::WithoutVideo;
    if (answer != kOkItem) return VideoOpen::NotReady;
    return vdoEnsureDrivers() == VideoResult::Ready ? VideoOpen::Ready : VideoOpen::NotReady;
}

}  // namespace loom
