// Plays the input as every answer that a movie driver gives: the answering driver of the build tree's
// fixtures reads them from the movie file. The movie is probed as the import probes it, and opened, told
// of and drawn as a preview is. A probe that succeeds gives a header that is stored as it reads.

#include <cmath>
#include <cstdlib>

#include "fuzz/fuzz_application.h"
#include "media/movies/movie_drivers.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

struct Session : FuzzApplication {
    TempFolder modules;
    TempFolder movies;
    Session() {
        fuzzUseFixtureModule(modules, "answering.xmo");
        if (!xmoEnsureDrivers() || xmoKinds().size() != 1) std::abort();
    }
};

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
    made.alerts.take();
    return 0;
}
