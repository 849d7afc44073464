#pragma once

// What a Movie icon holds: frames kept in the course, a movie that a driver plays from its file, or none.

#include <cstdint>

#include "core/ids.h"
#include "graphics/movies/frame_movie.h"
#include "media/movies/movie_drivers.h"

namespace loom {

/// The first word of the stored movie header.
enum class MovieKind : uint16_t {
    None = 0,
    Frames = FrameMovieProperty::kFrameMovieKind,
    Driver = DriverMovieHeader::kDriverMovieKind,
};

/// By the icon's movie header: that of a frame movie first, else that of a driver movie.
MovieKind movIconKind(IconId icon);

}  // namespace loom
