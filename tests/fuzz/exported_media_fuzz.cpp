// Takes the input as a display's picture and as a sound file imported into a Sound icon, exports both with
// links to the exported files, and reads back what was written: every BMP and WAVE file that the export
// writes must read again as a picture and a sound, and the display that now links them must draw.

#include <cstdlib>
#include <filesystem>

#include "core/files/file_ref.h"
#include "dialogs/export/export_media.h"
#include "displayedit/session/display_storing.h"
#include "fuzz_application.h"
#include "graphics/picture/pig_draw.h"
#include "media/import/picture_import.h"
#include "media/sound/stored_sound.h"
#include "platform/drawing/dc.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/records.h"
#include "support/temp_folder.h"

namespace loom {
namespace {

IconId newIcon(IconType type) {
    const IconId icon = iconCreate(kCourseFile, type, "Fuzzed");
    iconLinkFirst(icon, topIcon(kCourseFile));
    return icon;
}

void readBack(const TempFolder& out) {
    for (const auto& entry : std::filesystem::directory_iterator(out.hostPath())) {
        const std::string name = entry.path().filename().string();
        const FileRef file = out.ref(name);
        if (entry.path().extension() == ".BMP" && !impReadPictureFile(file)) std::abort();
        const std::string bytes = out.read(name);
        const ByteView read(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
        if (entry.path().extension() == ".WAV" && !storedSoundFromFile(read)) std::abort();
    }
}

void drawDisplay(IconId icon) {
    const RecordId content = iconContentRecord(icon);
    if (!content) return;
    const Result<Bytes> picture = rmCopyRecord(content);
    if (!picture) return;
    const OwnedDc dc(Bitmap({80, 80}));
    static_cast<void>(pigDrawToDC(*picture, icon.file(), dc, {}, icon));
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    fuzzStartOnce<FuzzApplication>();
    const ByteView input(data, size);
    const IconId display = newIcon(IconType::Display);
    const IconId sound = newIcon(IconType::Sound);
    if (!dispEditStore(display, input)) std::abort();
    if (const Result<StoredSound> stored = storedSoundFromFile(input))
        static_cast<void>(iconStoreSound(sound, *stored));

    const TempFolder out;
    expRun({.folder = fileRefGetPath(fileRefFromHost(out.hostPath())), .link = true}, {display, sound});
    readBack(out);
    drawDisplay(display);
    for (const IconId icon : {display, sound}) {
        iconUnlink(icon);
        iconDelete(icon);
    }
    return 0;
}
