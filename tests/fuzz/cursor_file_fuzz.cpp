// Reads the input as a cursor file that the author loads for a response, and as the record of a custom
// cursor that a course keeps. A file that is taken gives a record of 32 by 32 pixels of one bit; a record
// that reads writes back to the bytes it was read from, gives the small record that other platforms read,
// and draws as the cursor dialogs preview it.

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "platform/drawing/bitmap.h"
#include "platform/drawing/dc.h"
#include "support/temp_folder.h"
#include "toolkit/cursors/cursor_preview.h"
#include "toolkit/cursors/cursor_record.h"

namespace loom {
namespace {

constexpr Size kFileCursorSize{32, 32};
constexpr Size kPreviewSize{40, 40};
constexpr size_t kMostLookedAt = 1 << 20;

void useRecord(ByteView record, bool fromFile) {
    const std::optional<CursorImage> image = cursParseRecord(record);
    if (!image) {
        if (fromFile) std::abort();
        return;
    }
    if (fromFile && (image->size != kFileCursorSize || image->bitsPerPixel != 1)) std::abort();
    const Bytes written = cursCreateRecord(*image);
    if (written.size() > record.size() || !std::ranges::equal(written, record.first(written.size())))
        std::abort();
    if (!cursCreateSmallRecord(record)) std::abort();

    const Bitmap picture(kPreviewSize);
    cursDrawImage(OwnedDc(picture), *image, picture.bounds());
}

}  // namespace
}  // namespace loom

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace loom;
    static const TempFolder folder;
    const ByteView input{data, size};
    const FileRef file =
        folder.write("fuzzed.cur", std::string_view(reinterpret_cast<const char*>(data), size));

    // The reader looks at the first megabyte only: a cursor's first image lies near the start.
    const std::optional<Bytes> fromFile = cursReadCurFile(file);
    if (size <= kMostLookedAt && fromFile != cursParseCurFile(input)) std::abort();
    if (fromFile) useRecord(*fromFile, true);
    useRecord(input, false);
    return 0;
}
