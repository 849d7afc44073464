// Takes the input as the picture that an importer module hands back for a file that only it reads: the
// pictures probe of the build tree's fixtures gives back the bytes of its file after the word "image". The
// picture is decoded as a button state keeps it and placed on a display as the Import command places it;
// what places must draw.

#include <cstdlib>
#include <string>

#include "fuzz_application.h"
#include "graphics/picture/pig_draw.h"
#include "media/import/import_kinds.h"
#include "media/import/picture_import.h"
#include "platform/drawing/dc.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

struct Session : FuzzApplication {
    const TempFolder& modules = fuzzSessionFolder();
    const TempFolder& files = fuzzSessionFolder();
    Session() { fuzzUseFixtureModule(modules, "pictures.imp"); }
};

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    Session& session = fuzzStartOnce<Session>();
    const FileRef file =
        session.files.write("fuzzed.pcx", "image" + std::string(reinterpret_cast<const char*>(data), size));
    const ImportSource source = impIdentifyFile(kImportAllKinds, file);
    if (source.reader != ImportReader::StillModule) std::abort();  // the build makes the probe
    const bool decodes = static_cast<bool>(impImageOfFile(source));

    // Each picture goes on a display of its own, which goes with its records; nothing refers to it.
    const IconId icon = iconCreate(kCourseFile, IconType::Display, "Fuzzed");
    iconLinkFirst(icon, topIcon(kCourseFile));
    // What decodes for a button decodes for a display too.
    const Result<Bytes> picture = impModulePictureOf(source, icon, {40, 40});
    if (decodes != static_cast<bool>(picture)) std::abort();
    if (picture) {
        const OwnedDc dc(Bitmap({80, 80}));
        if (failed(pigDrawToDC(*picture, icon.file(), dc, {}))) std::abort();
    }
    iconUnlink(icon);
    iconDelete(icon);
    return 0;
}
