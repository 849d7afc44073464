/*
 * Points the host's plug-in lookup at a temporary folder for as long as the object lives. Files
 * get there as copies of built modules, so a test can age or delete them without touching the
 * build's output. Destruction shuts the host down and then clears the redirection.
 */
#include "components/plugin_folder.h"

#include <filesystem>

#include "components/hosting.h"
#include "platform/system/file_system.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"

namespace loom {
namespace {

// Expects `plugins` to end in a separator, which is cut off before the parent is sought:
// "C:\b\plugins\" with "plain" gives "C:\b\fixtures\plain.z32".
std::string buildModule(const std::string& plugins, std::string_view fixture) {
    if (fixture == "Probe") return plugins + "Probe.z32";
    // The fixtures lie beside the plug-in folder.
    const std::string root =
        plugins.substr(0, findLastPathSeparator(plugins.substr(0, plugins.size() - 1)) + 1);
    return root + "fixtures\\" + std::string(fixture) + ".z32";
}

}  // namespace

PluginFolder::PluginFolder() : buildPlugins_(moduleFolder(ModuleFolder::Plugins)) {
    temp_.write("plugins/.keep");
    (void)removePath(temp_.path("plugins/.keep"));
    // buildPlugins_ was filled in the initializer list, before this redirection, so it still names
    // the build's folder that add copies from.
    setModuleFolderForTesting(ModuleFolder::Plugins, path());
    (void)removePath(kovCacheFile());
}

PluginFolder::~PluginFolder() {
    kovHostShutdown();
    setModuleFolderForTesting(ModuleFolder::Plugins, {});
    (void)removePath(kovCacheFile());
}

std::string PluginFolder::path(std::string_view name) const {
    return temp_.path("plugins/" + std::string(name));
}

std::string PluginFolder::cacheFile() const { return kovCacheFile(); }

void PluginFolder::add(std::string_view fixture, std::string_view as) {
    const std::string source = buildModule(buildPlugins_, fixture);
    const Result<Bytes> bytes = readWholeFile(source);
    ASSERT_TRUE(bytes) << source;
    const std::string name = as.empty() ? std::string(fixture) + ".z32" : std::string(as);
    temp_.write("plugins/" + name, asText(*bytes));
    // Only the first copy of the probe is loaded, from the path the host will see, because a
    // library loaded from another path would have counters of its own.
    if (fixture == "Probe" && !probe_) {
        Result<SharedLibrary> library = SharedLibrary::load(path(name));
        ASSERT_TRUE(library);
        probe_ = std::move(*library);
    }
}

void PluginFolder::remove(std::string_view name) { ASSERT_EQ(removePath(path(name)), Error::None); }

void PluginFolder::touch(std::string_view name, int seconds) {
    const std::filesystem::path file = temp_.hostPath("plugins/" + std::string(name));
    std::filesystem::last_write_time(file,
                                     std::filesystem::last_write_time(file) + std::chrono::seconds(seconds));
}

// Needs an earlier successful add of "Probe"; until then probe_ is empty.
ProbeState& PluginFolder::probe() { return *static_cast<ProbeState*>(probe_->find("probeState")); }

}  // namespace loom
