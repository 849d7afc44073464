#pragma once

// A plug-in folder of the test's own, filled from the fixtures and the probe that the build made, with a
// cache file of its own.

#include <string>
#include <string_view>

#include "../plugins/probe/probe_state.h"
#include "platform/system/shared_library.h"
#include "support/temp_folder.h"

namespace loom {

class PluginFolder {
public:
    PluginFolder();
    ~PluginFolder();

    /// Copies a fault fixture ("plain", "version3") or "Probe" into the folder, as `as` when given.
    void add(std::string_view fixture, std::string_view as = {});
    void remove(std::string_view name);
    /// Moves the file's time by whole seconds, as a copy from elsewhere would.
    void touch(std::string_view name, int seconds);
    std::string path(std::string_view name = {}) const;
    std::string cacheFile() const;

    /// The probe's counters; they stay while the test holds the probe, across starts.
    ProbeState& probe();

private:
    std::string buildPlugins_;
    TempFolder temp_;
    std::optional<SharedLibrary> probe_;
};

}  // namespace loom
