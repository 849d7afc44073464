#include "media/movies/kept_movies.h"

#include <map>

#include "core/files/fs_paths.h"
#include "media/import/importer_modules.h"
#include "storage/document/file_kinds.h"
#include "storage/document/host.h"
#include "toolkit/dialog/file_dialogs.h"

namespace loom {
namespace {

constexpr size_t kDriverFilterSize = 2000;

/// A movie kept for its icon, with the file that the icon named when it was opened.
struct KeptMovie {
    std::unique_ptr<DriverMovie> movie;
    std::string named;
};

/// A kept movie that the presentation shows has no movie here until the presentation gives it back.
struct KeptMovies {
    std::map<IconId, KeptMovie> movies;
};

KeptMovies& kept() {
    static KeptMovies state;
    return state;
}

/// Between start-up and shut-down; a movie that leaves the screen later, as the program ends, just closes.
bool keeping = false;

/// The file that the icon names now, as the movie of a kept one was named.
std::string namedFile(IconId icon) {
    const std::optional<FileRef> file = xmoGetMovieFileRef(icon);
    return file ? file->path : std::string();
}

/// The icon's kept entry, without a movie of a file that the icon no longer names, as when the author has
/// brought another movie into the icon since: that one is closed, so that the icon's own is opened.
KeptMovie* keptEntry(IconId icon) {
    const auto found = kept().movies.find(icon);
    if (found == kept().movies.end()) return nullptr;
    KeptMovie& entry = found->second;
    if (entry.movie && entry.named != namedFile(icon)) entry = {};
    return &entry;
}

struct KeptMovieFiles final : DocumentObserver {
    void fileReleased(FileIndex file) override {
        std::erase_if(kept().movies, [file](const auto& entry) { return entry.first.file() == file; });
    }
} keptMovieFiles;

}  // namespace

void xmoKeptMoviesStartUp() {
    addDocumentObserver(keptMovieFiles);
    keeping = true;
}

void xmoKeptMoviesShutDown() {
    keeping = false;
    removeDocumentObserver(keptMovieFiles);
    xmoCloseIconMovie({});
}

MovieLocation xmoLocateMovie(FileRef& file) {
    if (fsExistsEx(file, true)) return MovieLocation::Found;
    // A file gone from where the icon says may be found by its name along the search path, beside the
    // course or in the standard places.
    if (const std::optional<FileRef> found = fileLocate(file)) {
        file = *found;
        return MovieLocation::Found;
    }
    const std::optional<FileRef> chosen =
        stdfilOpen({.title = FileDialogTitle::WhereIsMovie,
                    .filterText = xmoBuildFilter(kDriverFilterSize) + impAllFilesFilter(),
                    .initialName = fileRefGetName(file)},
                   fileRefGetName(file));
    if (!chosen) return MovieLocation::Cancelled;
    file = *chosen;
    return MovieLocation::Chosen;
}

bool xmoOpenIconMovie(IconId icon, const std::function<void(const FileRef&)>& keepFound) {
    if (const KeptMovie* entry = keptEntry(icon); entry && entry->movie) return true;
    std::optional<FileRef> file = xmoGetMovieFileRef(icon);
    if (!file) return false;
    const std::string named = file->path;
    if (xmoLocateMovie(*file) == MovieLocation::Cancelled) return false;
    std::unique_ptr<DriverMovie> movie =
        DriverMovie::open(*file, XmoOpen{.icon = int32_t(icon.bits()), .presenting = 1});
    if (!movie || !movie->load(*file)) return false;
    if (keepFound && file->path != named) keepFound(*file);
    kept().movies[icon] = {std::move(movie), namedFile(icon)};
    return true;
}

std::unique_ptr<DriverMovie> xmoTakeIconMovie(IconId icon) {
    KeptMovie* entry = keptEntry(icon);
    return entry ? std::move(entry->movie) : nullptr;
}

void xmoKeepShownMovie(IconId icon) { kept().movies.try_emplace(icon); }

void xmoGiveBackIconMovie(IconId icon, std::unique_ptr<DriverMovie> movie, const std::string& named) {
    if (!keeping) return;
    const auto found = kept().movies.find(icon);
    if (found == kept().movies.end()) return;
    // One of another file than the kept one's takes its place: it has left the screen since.
    KeptMovie& entry = found->second;
    if (!entry.movie || entry.named != named) entry = {std::move(movie), named};
}

bool xmoIsIconMovieKept(IconId icon) { return kept().movies.contains(icon); }

void xmoCloseIconMovie(IconId icon) {
    if (!icon) {
        kept().movies.clear();
    } else {
        kept().movies.erase(icon);
    }
}

int32_t xmoKeptMovieHandle(IconId icon) {
    KeptMovie* entry = keptEntry(icon);
    if (!entry || !entry->movie) return 0;
    int32_t handle = 0;
    return entry->movie->sendRecord(XMO_NATIVE_HANDLE, handle) == XMO_OK ? handle : 0;
}

}  // namespace loom
