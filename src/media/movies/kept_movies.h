#pragma once

// Driver movies that scripts open ahead of their use (Preload) and close again (Unload), and asking the
// author where a movie file has gone.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "media/movies/movie_drivers.h"

namespace loom {

enum class MovieLocation : uint8_t {
    Cancelled = 0,
    Found = 1,
    Chosen = 2,  ///< The author chose another file, which the reference now names.
};

/// When the file is not where the reference says, it is looked for by its name (`fileLocate`), and the
/// reference names where it was found; else the author is asked for it in an Open dialog of the movies that
/// drivers play.
MovieLocation xmoLocateMovie(FileRef& file);

/// Opens the icon's driver movie and keeps it for the presentation; true when it is open (or was already,
/// for the file that the icon names). A file found elsewhere or chosen by the author in place of a missing
/// one is handed to `keepFound` once the driver has loaded it, before the movie is kept under what the icon
/// names then.
bool xmoOpenIconMovie(IconId icon, const std::function<void(const FileRef&)>& keepFound = {});
/// The kept movie of the icon, handed over to whoever shows it; null when none is kept. The icon stays
/// among the kept ones, for the movie to come back when it is no longer shown. A kept movie of a file that
/// the icon no longer names is closed, and none is handed over.
std::unique_ptr<DriverMovie> xmoTakeIconMovie(IconId icon);
/// The movie that is shown for the icon is kept from now on: it comes back when it is no longer shown.
void xmoKeepShownMovie(IconId icon);
/// A movie no longer shown, opened for the file that the icon then named (`xmoGetMovieFileRef`, before it
/// was located): kept again when its icon is still among the kept ones, else closed.
void xmoGiveBackIconMovie(IconId icon, std::unique_ptr<DriverMovie> movie, const std::string& named);
bool xmoIsIconMovieKept(IconId icon);
/// Kept movies go with the file of their icon.
void xmoKeptMoviesStartUp();
void xmoKeptMoviesShutDown();

/// Closes the icon's kept movie, or only forgets it while it is shown; the null id does so for every one.
void xmoCloseIconMovie(IconId icon);
/// The driver's own handle of a kept movie, for `GetMovieInstance`; 0 without one.
int32_t xmoKeptMovieHandle(IconId icon);

}  // namespace loom
