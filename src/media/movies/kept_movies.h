#pragma once

// Driver movies that scripts open ahead of their use (Preload) and close again (Unload), and asking the
// author where a movie file has gone.

#include <memory>
#include <optional>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "media/movies/movie_drivers.h"

namespace loom {

enum class MovieLocation : uint8_t {
    Cancelled = 0,
    Found = 1,
    Chosen = 2,  ///< The author chose another file, which the reference now names.
};

/// When the file is not where the reference says, the author is asked for it in an Open dialog of the
/// movies that drivers play.
MovieLocation xmoLocateMovie(FileRef& file);

/// Opens the icon's driver movie and keeps it for the presentation; true when it is open (or was already).
bool xmoOpenIconMovie(IconId icon);
/// The kept movie of the icon, handed over to whoever shows it; null when none is kept.
std::unique_ptr<DriverMovie> xmoTakeIconMovie(IconId icon);
bool xmoIsIconMovieKept(IconId icon);
/// Kept movies go with the file of their icon.
void xmoKeptMoviesStartUp();
void xmoKeptMoviesShutDown();

/// The null id closes every kept movie.
void xmoCloseIconMovie(IconId icon);
/// The driver's own handle of a kept movie, for `GetMovieInstance`; 0 without one.
int32_t xmoKeptMovieHandle(IconId icon);

}  // namespace loom
