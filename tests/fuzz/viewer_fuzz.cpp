// Reads any bytes as media that the viewer services take in from outside: told by their bytes, probed and
// decoded as an image or a sound, classified for import under the extension of each reader and of none, and
// dropped onto a display under each format that a reader lists. What decodes as an image must be told as the
// same image without decoding it.

#include <cstdlib>
#include <string>
#include <vector>

#include "components/services/viewer_component.h"
#include "components/services/viewer_service.h"
#include "fuzz_application.h"
#include "media/import/import_kinds.h"
#include "media/import/picture_import.h"
#include "platform/drawing/image_codec.h"
#include "reader_names.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

struct Session : FuzzApplication {
    IconId icon = [] {
        const IconId made = iconCreate(kCourseFile, IconType::Display, "Fuzzed");
        iconLinkFirst(made, topIcon(kCourseFile));
        return made;
    }();
};

void readBytes(ByteView bytes) {
    const Result<ViewerMedia> media = viewerRead(bytes);
    const Result<const ViewerReader*> told = viewerIdentify(bytes);
    static_cast<void>(viewerProbeSound(bytes));
    static_cast<void>(checkViewerImage(bytes));
    static_cast<void>(imageTooLarge(bytes));
    if (!media || media->category != MediaCategory::Image) return;
    if (!media->reader || media->image.size().empty() || !told || *told != media->reader) std::abort();
}

/// Those of the readers, and two that only the import tells.
std::vector<std::string> fileNames() {
    std::vector<std::string> names = fuzzReaderFileNames("dropped");
    names.insert(names.end(), {"dropped.rtf", "dropped.flc"});
    return names;
}

void dropAs(ByteView bytes, IconId icon) {
    std::vector<std::string> formats{"PNG"};
    if (const Result<std::vector<ViewerListing>> plugins = viewerListReaders()) {
        for (const ViewerListing& plugin : *plugins) formats.push_back(plugin.format);
    }
    for (const std::string& format : formats)
        static_cast<void>(impPictureOfPastedMedia(bytes, format, icon, {20, 20}));
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    Session& session = fuzzStartOnce<Session>();
    static const std::vector<std::string> names = fileNames();
    const ByteView bytes(data, size);
    readBytes(bytes);
    const TempFolder folder;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    for (const std::string& name : names) {
        const FileRef ref = folder.write(name, file);
        static_cast<void>(impIdentifyFile(kImportAllKinds, ref));
        const Result<ViewerMedia> read = viewerReadFile(ref);
        if (read && read->category == MediaCategory::Image && !read->reader) std::abort();
    }
    dropAs(bytes, session.icon);
    return 0;
}
