#include "media/import/picture_import.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "components/media/media_element.h"
#include "core/files/fs_file.h"
#include "core/files/host.h"
#include "core/text/strings.h"
#include "graphics/dib/dib_bitmaps.h"
#include "graphics/picture/pig_writer.h"
#include "platform/drawing/image_codec.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

/// Those of the formats that `decodeViewerImage` tells apart.
constexpr std::array<std::string_view, 10> kPictureExtensions = {"png", "jpg", "jpeg", "jpe",  "gif",
                                                                 "bmp", "dib", "tif",  "tiff", "webp"};

}  // namespace

bool impIsPictureExtension(const FileRef& file) {
    const std::string extension = fileRefGetWholeExtension(file);
    return std::ranges::any_of(kPictureExtensions,
                               [&](std::string_view known) { return strEqualNoCase(extension, known); });
}

std::string impPictureFilter() {
    std::string filter = "Pictures|";
    for (const std::string_view extension : kPictureExtensions)
        filter.append("*.").append(extension).append(";");
    filter.back() = '|';
    return filter;
}

Result<Bitmap> impReadPictureBitmap(const FileRef& file) {
    const Result<Bytes> bytes = fsReadFile(file);
    if (!bytes) return bytes.error();
    std::optional<DecodedImage> decoded = decodeViewerImage(*bytes);
    if (!decoded) return Error::BadData;
    return std::move(decoded->bitmap);
}

Result<Dib> impReadPictureFile(const FileRef& file) {
    const Result<Bitmap> bitmap = impReadPictureBitmap(file);
    if (!bitmap) return bitmap.error();
    std::optional<Dib> image = dibFromBitmap(*bitmap, 24);
    if (!image) return Error::OutOfMemory;
    return std::move(*image);
}

Result<Bytes> impPictureOfImage(const DibView& image, FileIndex file, Point centre) {
    const Size size = image.header.pixelSize();
    const Rect destination = Rect::at(centre - Point{size.width / 2, size.height / 2}, size);
    PigWriter writer(file);
    writer.style = GraphicStyle{.mode = DrawMode::Opaque};
    if (const PigError error = writer.write(
            PigBitmap{.image = image, .source = image.header.bounds(), .destination = destination});
        failed(error)) {
        return pigErrorAlert(error);
    }
    return writer.finish();
}

Result<Bytes> impLinkedPictureOf(const FileRef& file, IconId icon, Point centre) {
    const Result<Bitmap> image = impReadPictureBitmap(file);
    if (!image) return image.error();
    FileRef named = file;
    // An untitled course has no folder of its own yet, so the path stays whole.
    if (const std::optional<FileRef> course = currentCourseFileRef(); course && !fileIsUntitled(icon.file()))
        fileRefMakeRelative(named, *course);
    MediaElement element(icon);
    element.fit = MediaFit::AsIs;
    if (const Error error = element.loadFile(named, false); failed(error)) return error;
    const Result<Bytes> stored = element.write();
    if (!stored) {
        static_cast<void>(element.ref()->deleteStored());
        return stored.error();
    }
    const Size size = image->size();
    PigWriter writer(icon.file());
    writer.style = GraphicStyle{.mode = DrawMode::Opaque};
    writer.write(PigEmbedded{.kind = PigOpcode::Sprite,
                             .rect = Rect::at(centre - Point{size.width / 2, size.height / 2}, size),
                             .data = *stored});
    return writer.finish();
}

Rect impFitRect(Size media, const Rect& frame) {
    Size shown = media;
    if (media.width > frame.width() || media.height > frame.height()) {
        const double scale =
            std::min(double(frame.width()) / media.width, double(frame.height()) / media.height);
        shown = {std::max(1, int(media.width * scale)), std::max(1, int(media.height * scale))};
    }
    return Rect::at(
        {frame.left + (frame.width() - shown.width) / 2, frame.top + (frame.height() - shown.height) / 2},
        shown);
}

}  // namespace loom
