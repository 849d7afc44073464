// Imports the input as a movie through the frame importers of the module folder: as the first bitmap of a
// numbered sequence and as an FLC animation. A movie that imports is stored in the course and plays back
// every frame.

#include <cstdlib>
#include <string>

#include "graphics/movies/frame_import.h"
#include "graphics/movies/frame_playback.h"
#include "media/import/importer_modules.h"
#include "storage/groups/chunk_list.h"
#include "support/test_course.h"
#include "support/test_environment.h"

namespace loom {
namespace {

/// The movie functions of one module, as the Import command calls them.
class ModuleFrames : public MovieFrameSource {
public:
    explicit ModuleFrames(const ImporterEntries& entries) : entries_(entries) {}
    bool open(ImportMovieRecord& record) override { return entries_.openMovie(&record) != 0; }
    bool next(ImportMovieRecord& record) override { return entries_.nextMovieFrame(&record) != 0; }
    void close(ImportMovieRecord& record) override { entries_.closeMovie(&record); }

private:
    const ImporterEntries& entries_;
};

const ImporterList& movieImporters() {
    static const ImporterList list = [] {
        isolateTestEnvironment();
        return impLoadImporters(ImporterPurpose::Movie);
    }();
    return list;
}

void importAs(const TempFolder& folder, std::string_view name) {
    const ImporterModule* module = impFindImporter(movieImporters(), folder.ref(name));
    if (!module) std::abort();  // the build makes both modules
    ModuleFrames frames(module->entries);
    FrameImport imported;
    if (fmovieImport(frames, folder.hostPath(name), kCourseFile, {}, imported) != IMPORTER_OK) return;
    std::optional<FrameMoviePlayer> player = FrameMoviePlayer::open(imported.list, imported.property);
    if (!player) std::abort();
    for (int32_t frame = 0; frame < player->frameCount(); ++frame) {
        if (!player->decode(frame)) std::abort();
    }
    chunkListDeleteAll(imported.list);
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    (void)movieImporters();
    const TestCourse course;
    const TempFolder folder;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    for (const std::string_view name : {"walk1.bmp", "movie.flc"}) {
        folder.write(name, file);
        importAs(folder, name);
    }
    return 0;
}
