// The host's side of the component core: its one core, started with the program and stopped at its end.
#include "components/hosting.h"

#include "components/assets/asset_callback.h"
#include "components/media/plugin_sprites.h"

#include "components/assets/asset_registry.h"
#include "components/assets/zorb_asset.h"
#include "components/core/core_life.h"
#include "components/core/core_state.h"
#include "components/events/plugin_events.h"
#include "components/host/host_calls.h"
#include "components/host/host_table.h"
#include "components/host/image_copy.h"
#include "components/notify/notifications.h"
#include "components/registry/folder_walk.h"
#include "components/registry/registrations.h"
#include "components/registry/registry.h"
#include "components/scripting/scripting.h"
#include "components/services/download_status_class.h"
#include "components/services/download_stream.h"
#include "components/services/drop_target.h"
#include "components/services/media_component.h"
#include "components/services/networking_class.h"
#include "components/services/viewer_component.h"
#include "components/sprites/sprite_assets.h"
#include "components/tools/plugin_tools.h"
#include "core/alerts/alert_messages.h"
#include "core/alerts/alerts.h"
#include "core/settings/settings.h"
#include "core/text/string_table.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

constexpr int kDirectorySectionText = 6796;
constexpr int kCacheFolderKeyText = 6808;
constexpr int kCacheFileText = 7868;  // With the separator it follows.
constexpr std::string_view kWasInterrogated = "_rt_WasInterrogated";
constexpr std::string_view kWasTerminated = "_rt_WasTerminated";

struct HostRecord {
    KovCore* core = nullptr;
    bool started = false;
} host;

enum class FolderState : uint8_t { Stopping, Starting };

// Interrogate and terminate, once per registration and run.
KovResult lifecycleCall(KovDictionary*, const char*, uint32_t, uint32_t, int32_t, KovDictionary*,
                        KovDictionary* reg, const KovGuid* classId, const KovGuid* iid, void* user) {
    const bool starting = *static_cast<FolderState*>(user) == FolderState::Starting;
    if (!(*iid == (starting ? IID_KovInterrogate : IID_KovTerminate))) return KOV_OK;
    const std::string_view flag = starting ? kWasInterrogated : kWasTerminated;
    if (kovRegFlag(reg, flag).value_or(false)) return KOV_OK;
    KovPtr<KovLifecycle> call;
    if (kovCreateInstance(host.core, *classId, *iid, call.out()) != KOV_OK) return KOV_OK;
    kovCallPlugin([&] { return call->Run(call.get()); });
    call.reset();
    (void)dictSetFlag(reg, flag, true);
    return KOV_OK;
}

void setFolderState(FolderState state) {
    (void)kovForEachRegistration(lifecycleCall, &state, PluginFolders::Both);
}

bool hostInit() {
    KovResult result = kovInitCore(nullptr, kovCacheFile(), CLSID_KovHostServices, &host.core);
    if (result == KOV_OK) result = kovStartCore(host.core);
    if (result == KOV_OK) result = kovRegisterHostClasses(host.core, hostEntries());
    if (result == KOV_OK)
        for (const PluginFolders which : {PluginFolders::Main, PluginFolders::Second})
            if (const std::optional<std::string> folder = kovPluginFolder(which))
                (void)kovAddFolder(host.core, *folder, kPluginFolderDepth);
    const KovResult registered = result == KOV_OK ? kovRegisterPlugins(host.core) : result;
    if (host.core) {
        setFolderState(FolderState::Starting);
        host.started = true;
        if (kovDuplicateFound(host.core) != KOV_OK)
            alertShow(Alert::ZorbLoadProblem, ZorbLoadProblemMessage::Duplicate);
    }
    if (result != KOV_OK || registered != KOV_OK)
        alertShow(Alert::ZorbLoadProblem, ZorbLoadProblemMessage::Failed);
    return result == KOV_OK;
}

void hostTerm() {
    if (host.started) setFolderState(FolderState::Stopping);
    host.started = false;
    // A client that a terminate call added goes while its module is still there.
    kovNotifyReleaseClients();
    kovTermCore(host.core);
}

}  // namespace

std::string kovCacheFile() {
    std::string folder =
        readPathSetting(strLoadText(kDirectorySectionText), strLoadText(kCacheFolderKeyText));
    if (folder.empty()) folder = userFolder(UserFolder::Cache);
    if (folder.empty()) return {};
    std::string path = withTrailingSeparator(absolutePath(folder));
    path.pop_back();
    return path + strLoadText(kCacheFileText);
}

KovCore* kovHostCore() { return host.core; }

KovRegistry* kovHostRegistry() {
    return host.core && host.core->registry ? host.core->registry->face() : nullptr;
}

namespace {

bool startHosting() {
    // A second start finds them there already.
    (void)viewerServiceRegister();
    (void)mediaServicesRegister();
    (void)dropTargetRegister();
    (void)downloadStatusRegister();
    (void)networkingRegister();
    (void)downloadStreamRegister();
    (void)assetCallbackRegister();
    kovNotifyInit();
    // The image layer runs without plug-ins too; it learns the core once there is one.
    imlLoad();
    if (!hostInit()) return false;
    imlSetContext(intptr_t(host.core));
    zorbAssetRegStartup();
    zorbToolStartup();
    spriteTableStartUp();
    mmzStartup();
    return viewerStart();
}

}  // namespace

bool kovHostStartup() {
    kovHostShutdown();
    if (startHosting()) return true;
    // The program ends without it; what started is stopped in order, the plug-ins it asked in terminated.
    kovHostShutdown();
    return false;
}

void kovHostShutdown() {
    viewerStop();
    mediaServicesShutDown();
    zevEndRun();
    mmzShutdown();
    pluginSpritesForget();
    spriteTableShutDown();
    zorbAssetRegShutdown();
    zorbToolEnd();
    kovNotifyReleaseClients();
    if (host.core) hostTerm();
    kovNotifyTerm();
    imlUnload();
}

}  // namespace loom
