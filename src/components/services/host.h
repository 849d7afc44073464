#pragma once

// What the program's own viewer services need of the levels above them, filled in at start-up.

#include <functional>
#include <optional>

#include "platform/base/bytes.h"

namespace loom {

struct ViewerHooks {
    /// The samples that a sound kept in the course's own form plays: its header, then its data, as a Sound
    /// icon of an older file keeps them. None for what is not such a sound.
    std::function<std::optional<Bytes>(ByteView stored)> playedSamples = [](ByteView) {
        return std::optional<Bytes>();
    };
};

ViewerHooks& viewerHooks();

}  // namespace loom
