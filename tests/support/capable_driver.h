#pragma once

// The test movie driver whose movies have a palette and interactivity and that tells what it was asked: the
// only driver of a module folder of its own, loaded a second time so that a test can read and clear its log.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "media/movies/movie_drivers.h"
#include "platform/system/shared_library.h"
#include "support/fixture_modules.h"

namespace loom {

class CapableDriver {
public:
    CapableDriver() {
        xmoShutdown();
        Result<SharedLibrary> loaded = SharedLibrary::load(folder.modules.hostPath("capable.xmo"));
        EXPECT_TRUE(loaded);
        if (loaded) library = std::move(*loaded);
        reset();
    }
    ~CapableDriver() { xmoShutdown(); }
    CapableDriver(const CapableDriver&) = delete;
    CapableDriver& operator=(const CapableDriver&) = delete;

    /// What the driver was asked since the last reset, a line a request.
    std::string log() const {
        return library ? reinterpret_cast<const char* (*)()>(library->find("capable_movies_log"))() : "";
    }
    /// The rectangle of the last draw request, and whether it came with a drawing context.
    std::string lastDraw() const {
        return library ? reinterpret_cast<const char* (*)()>(library->find("capable_movies_last_draw"))()
                       : "";
    }
    void reset() const {
        if (library) reinterpret_cast<void (*)()>(library->find("capable_movies_reset"))();
    }

    FixtureModules folder{"capable.xmo"};
    std::optional<SharedLibrary> library;
};

}  // namespace loom
