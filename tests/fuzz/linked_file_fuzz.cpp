// Takes the input as a linked media file that a run finds along the course's search path, not where its link
// names it: written under one extension of each of the program's readers and of each plug-in viewer reader
// (and none), linked from a display's sprite object, told about as the properties tell it and drawn.

#include <cstdlib>
#include <string>
#include <vector>

#include "components/media/media_element.h"
#include "components/media/media_sprites.h"
#include "fuzz_application.h"
#include "graphics/picture/pig_draw.h"
#include "graphics/picture/pig_writer.h"
#include "platform/drawing/dc.h"
#include "reader_names.h"
#include "storage/document/file_kinds.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

struct Session : FuzzApplication {
    const TempFolder& found = fuzzSessionFolder();
    IconId icon = [] {
        const IconId made = iconCreate(kCourseFile, IconType::Display, "Fuzzed");
        iconLinkFirst(made, topIcon(kCourseFile));
        return made;
    }();
    Session() {
        if (failed(iconPropSetString(topIcon(kCourseFile), PropertyTag::SearchPath, found.path())))
            std::abort();
        // The target means nothing unless a run finds the file there.
        const FileRef written = found.write("linked");
        const std::optional<FileRef> located = fileLocate(fileRefFromPath(found.path("gone/linked")));
        if (!located || located->path != written.path) std::abort();
    }
};

/// The link names a folder that is not there, so that only the search path finds the file.
void showLinked(const Session& session, const std::string& name) {
    const IconId icon = session.icon;
    MediaElement element(icon);
    element.fit = MediaFit::AsIs;
    if (failed(element.loadFile(fileRefFromPath(session.found.path("gone/" + name)), false))) std::abort();
    if (const Result<Bytes> stored = element.write()) {
        static_cast<void>(mediaElemNaturalSize(element, *stored));
        static_cast<void>(mediaElemInformation(element, *stored));
        PigWriter writer(icon.file());
        writer.write(PigEmbedded{.kind = PigOpcode::Sprite, .rect = {4, 4, 60, 60}, .data = *stored});
        const OwnedDc dc(Bitmap({64, 64}));
        static_cast<void>(pigDrawToDC(writer.finish(), icon.file(), dc, {}, icon));
    }
    static_cast<void>(element.ref()->deleteStored());
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    Session& session = fuzzStartOnce<Session>();
    static const std::vector<std::string> names = fuzzReaderFileNames("linked");
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    // Pictures are kept decoded by where they come from; each input is new.
    mediaSpritesEnd();
    mediaSpritesStart();
    for (const std::string& name : names) {
        session.found.write(name, file);
        showLinked(session, name);
    }
    static_cast<void>(iconPropListStore(session.icon, {}));
    return 0;
}
