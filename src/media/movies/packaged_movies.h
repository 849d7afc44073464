#pragma once

// Driver movies that a package carries inside: the movie file's bytes in records of its Movie icon. A
// driver plays only from a file, so while a run needs such a movie it is written out once into a folder of
// the run's own in the user's cache, which goes again when its file closes and when the program ends, or at
// the next start when the run did not end.

#include <optional>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "platform/base/error.h"

namespace loom {

/// Stores the file that the Movie icon names in records of the icon, which is then no longer linked; its
/// file expression stays. Fails when the file cannot be read.
Error xmoStoreMovieInside(IconId icon);

/// Whether the icon (through its library link) carries its driver movie inside.
bool xmoHoldsMovieInside(IconId icon);

/// The file into which the movie that the icon carries inside was written for this run; none when it holds
/// none or it cannot be written.
std::optional<FileRef> xmoMovieInsideFile(IconId icon);

/// Also removes the folders that runs which have ended without removing them left in the cache.
void xmoMoviesInsideStartUp();
/// Removes every file written and the run's folder.
void xmoMoviesInsideShutDown();

}  // namespace loom
