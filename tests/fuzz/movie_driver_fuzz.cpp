// Plays the input as every answer that a movie driver gives: the answering driver of the build tree's
// fixtures reads them from the movie file. The movie is probed as the import probes it, and opened, told
// of and drawn as a preview is. A probe that succeeds gives a header that is stored as it reads. Then a
// Movie icon plays it in a run, where scripts pause, seek and read it and its frames are stepped.

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "core/text/quoting.h"
#include "drive/player.h"
#include "drive/topics.h"
#include "engine/objects/movie_object.h"
#include "engine/objects/runtime_object.h"
#include "engine/tracking/stored_expression.h"
#include "fuzz/fuzz_application.h"
#include "media/movies/movie_drivers.h"
#include "platform/base/scope.h"
#include "platform/windows/automation.h"
#include "shell/app/main_loop.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/records/file_indexes.h"
#include "support/temp_folder.h"
#include "sysfuncs/icons/icon_functions.h"

namespace loom {
namespace {

struct Session : FuzzApplication {
    const TempFolder& modules = fuzzSessionFolder();
    const TempFolder& movies = fuzzSessionFolder();
    IconId movie;
    Session() {
        fuzzUseFixtureModule(modules, "answering.xmo");
        if (!xmoEnsureDrivers() || xmoKinds().size() != 1) std::abort();
        // The scripts of the run reach the movie.
        bindMediaFunctions();
        movie = iconCreate(kCourseFile, IconType::Movie, "Fuzzed");
        if (!movie) std::abort();
        iconLinkLast(movie, topIcon(kCourseFile), ChildList::Main);
        const DriverMovieHeader header{.frameCount = 3, .framesPerSecond = 10, .width = 32, .height = 24};
        iconSetInfo(movie, sel::kMovieConcurrency, Concurrency::Concurrent);
        iconSetInfo(movie, sel::kMoviePlay, MoviePlay::Repeatedly);
        if (failed(iconPropSet(movie, PropertyTag::ExternalMovie, header.encode())) ||
            failed(exStoreExpression(movie, PropertyTag::MediaFile, strQuote(movies.path("movie.amv")))))
            std::abort();
    }
};

constexpr std::string_view kRun =
    "restart\nwait 60\neval MediaPosition@\"Fuzzed\"\neval MediaLength@\"Fuzzed\"\n"
    "eval MediaRate@\"Fuzzed\"\neval MediaSeek(IconID@\"Fuzzed\", 2)\neval MediaPause(IconID@\"Fuzzed\", 1)\n"
    "eval MediaPause(IconID@\"Fuzzed\", 0)\nwait 60\n";

/// Plays the movie in a run, as the flow comes to its icon.
void present(IconId icon) {
    std::istringstream script{std::string(kRun)};
    std::ostringstream output;
    const ScopeExit restore([previous = std::cout.rdbuf(output.rdbuf())] {
        std::cout.rdbuf(previous);
        setIdleHandler({});
    });
    drive::Player player(script, drive::allCommands());
    setIdleHandler([&player](IdleKind) { return player.playNext(); });
    runMainLoop();
    static_cast<void>(player.finish());
    if (auto* shown = dynamic_cast<ShownMovie*>(exFindObject(icon))) {
        shown->stepFrame(true);
        shown->stepFrame(false);
        if (shown->currentFrame() < -1 || shown->frameCount() < 0) std::abort();
    }
}

void probe(const FileRef& file) {
    const std::optional<MovieProbe> probed = xmoProbeMovie(file);
    if (!probed) return;
    const DriverMovieHeader& header = probed->header;
    const std::optional<DriverMovieHeader> stored = DriverMovieHeader::decode(header.encode());
    if (!stored || stored->frameCount != header.frameCount || stored->width != header.width ||
        stored->height != header.height || stored->framesPerSecond != header.framesPerSecond)
        std::abort();
    if (header.width < 0 || header.height < 0 || header.frameCount < 0 ||
        header.framesPerSecond != int16_t(std::trunc(probed->framesPerSecond)))
        std::abort();
}

void preview(const FileRef& file) {
    std::unique_ptr<DriverMovie> movie = DriverMovie::open(file, XmoOpen{});
    if (!movie || !movie->load(file)) return;
    (void)movie->info();
    (void)movie->capabilities();
    (void)movie->frameCount();
    (void)movie->currentFrame();
    const Bitmap picture = movie->picture();
    if (picture && (picture.size().width <= 0 || picture.size().height <= 0)) std::abort();
    (void)movie->close();
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    Session& made = fuzzStartOnce<Session>();
    made.movies.write("movie.amv", std::string_view(reinterpret_cast<const char*>(data), size));
    const FileRef file = made.movies.ref("movie.amv");
    probe(file);
    preview(file);
    present(made.movie);
    made.alerts.take();
    return 0;
}
