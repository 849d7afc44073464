#pragma once

// What a Movie icon holds: frames kept in the course, a movie that a driver plays from its file, or none.

#include <cstdint>

#include "core/ids.h"

namespace loom {

enum class MovieKind : uint16_t {
    None = 0,
    Frames = 4098,
    Driver = 8192,
};

/// By the icon's movie header: that of a frame movie first, else that of a driver movie.
MovieKind movIconKind(IconId icon);

}  // namespace loom
