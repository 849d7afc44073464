#pragma once

// Plug-in hosting for a test that does not start the whole program, such as one that reads URLs: the
// networking object that carries them is a class of the host's.

#include "components/hosting.h"

namespace loom::test {

struct PluginHosting {
    PluginHosting() : started(kovHostStartup()) {}
    ~PluginHosting() { kovHostShutdown(); }
    PluginHosting(const PluginHosting&) = delete;
    PluginHosting& operator=(const PluginHosting&) = delete;

    const bool started;
};

}  // namespace loom::test
