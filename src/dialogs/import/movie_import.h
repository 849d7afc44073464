#pragma once

// Bringing a movie file into a Movie icon: a file that an importer module reads becomes frames kept in the
// course, one that a movie driver plays is kept as its file with the driver's header.

#include "core/files/file_ref.h"
#include "media/import/import_kinds.h"
#include "media/import/importer_modules.h"

namespace loom {

/// What a file is to the movie import.
enum class MovieFileKind : uint8_t {
    Driver = 1,  ///< A movie driver plays it from its file.
    Still = 2,   ///< Importer kinds that a Movie icon cannot take.
    Stream = 3,
    Frames = 5,  ///< An importer module reads its frames into the course.
    None = 7,
};

/// The importers are asked first, then the drivers; a file without an extension is neither's.
MovieFileKind movFileKind(const ImporterList& importers, const FileRef& file);

/// The two choices of the movie import options.
struct MovieImportSettings {
    bool blackTransparent = false;  ///< "Use black as the transparent color"
    bool fullFrames = false;        ///< "Use full frames (Better for dynamic playback)"
};

struct MovieImportArgs {
    FileRef file;
    /// The records of the icon's former frames go; else they stay for the caller to put back.
    bool deleteOld = true;
    MovieImportSettings settings;
    /// A driver movie keeps the size of the icon's former one.
    bool keepSize = false;
};

enum class MovieImportResult : uint8_t {
    Done = 0,
    NoMemory = 3,  ///< Movie importers are installed but none loads, or the header could not be stored.
    NotAMovie = 5,
    NoImporters = 9,  ///< No movie importer is installed.
    Failed = 14,      ///< The importer or the driver could not read it, or the icon cannot name the file; the
                      ///< user has been told.
    Cancelled = 15,   ///< The author stopped it; nothing has changed.
};

struct MovieImported {
    MovieImportResult result = MovieImportResult::Failed;
    double framesPerSecond = 0;
};

/// Imports into the icon, or its library icon when it is linked to one, through the reader that the import
/// found to take the file. On success the icon holds the new movie, with the first-import defaults where it
/// had none; a failure leaves it as it was.
MovieImported movImportIntoIcon(IconId icon, const ImportSource& source, const MovieImportArgs& args);
/// The same for a file that is identified here, as a movie.
MovieImported movImportIntoIcon(IconId icon, const MovieImportArgs& args);

/// Shows the frame about to be coded, of `count`, in the open progress dialog; false when it was cancelled.
/// Every pass over a Movie icon's frames, its import or a new coding of them, reports so.
bool movShowFrameProgress(int frame, int count);

/// Gives a Movie icon an empty driver-movie header, and a position and size, where it lacks them.
Error movNewDriverMovie(IconId icon);
/// Gives an icon with a new movie its position and size where it lacks them.
void movSetPlaceDefaults(IconId icon);

}  // namespace loom
