#include "media/import/picture_import.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "components/assets/asset_registry.h"
#include "components/media/media_element.h"
#include "components/media/media_sprites.h"
#include "core/files/fs_file.h"
#include "core/files/host.h"
#include "core/text/strings.h"
#include "graphics/dib/dib_bitmaps.h"
#include "graphics/picture/pig_writer.h"
#include "media/import/importer_modules.h"
#include "platform/drawing/image_codec.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

/// Those of the formats that `decodeViewerImage` tells apart.
constexpr std::array<std::string_view, 10> kPictureExtensions = {"png", "jpg", "jpeg", "jpe",  "gif",
                                                                 "bmp", "dib", "tif",  "tiff", "webp"};

Rect centredOn(Point centre, Size size) {
    return Rect::at(centre - Point{size.width / 2, size.height / 2}, size);
}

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

Result<Dib> impReadPictureThroughModule(const FileRef& file, IconId target) {
    const ImporterList modules = impLoadImporters(ImporterPurpose::Still);
    ImportOutput output{};
    const ImportAnswer answer = impImportFile(modules, file, output, {.target = target});
    const auto freed = [&output](auto result) {
        impFreeOutput(output);
        return result;
    };
    if (answer.result == IMPORTER_NO_IMPORTER) return freed(Error::UnsupportedFormat);
    if (answer.result != IMPORTER_OK) return freed(impErrorToCode(answer.result));
    if (!output.picture || output.pictureSize <= 0) return freed(Error::UnsupportedFormat);
    std::optional<DecodedImage> decoded =
        decodeViewerImage(ByteView(static_cast<const uint8_t*>(output.picture), size_t(output.pictureSize)));
    impFreeOutput(output);
    if (!decoded) return Error::BadData;
    std::optional<Dib> image = dibFromBitmap(decoded->bitmap, 24);
    if (!image) return Error::OutOfMemory;
    return std::move(*image);
}

Result<Bytes> impPictureOfImage(const DibView& image, FileIndex file, Point centre) {
    const Rect destination = centredOn(centre, image.header.pixelSize());
    PigWriter writer(file);
    writer.style = GraphicStyle{.mode = DrawMode::Opaque};
    if (const PigError error = writer.write(
            PigBitmap{.image = image, .source = image.header.bounds(), .destination = destination});
        failed(error)) {
        return pigErrorAlert(error);
    }
    return writer.finish();
}

Result<Bytes> impPictureOfBitmap(const Bitmap& image, FileIndex file, Point centre) {
    PigWriter writer(file);
    writer.style = GraphicStyle{.mode = DrawMode::Opaque};
    if (const PigError error = writer.write(image, centredOn(centre, image.size())); failed(error))
        return pigErrorAlert(error);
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
    writer.write(PigEmbedded{.kind = PigOpcode::Sprite, .rect = centredOn(centre, size), .data = *stored});
    return writer.finish();
}

bool impIsPluginMedia(const FileRef& file) { return zorbAssetRegForFile(fileRefGetName(file)) != nullptr; }

Result<Bytes> impPluginPictureOf(const FileRef& file, IconId icon, Point centre, bool link) {
    const AssetType* type = zorbAssetRegForFile(fileRefGetName(file));
    if (!type) return Error::UnsupportedFormat;
    MediaElement element(icon);
    element.fit = MediaFit::AsIs;
    if (link) {
        FileRef named = file;
        if (const std::optional<FileRef> course = currentCourseFileRef();
            course && !fileIsUntitled(icon.file()))
            fileRefMakeRelative(named, *course);
        if (const Error error = element.loadFile(named, false); failed(error)) return error;
    } else {
        const Result<Bytes> media = fsReadFile(file);
        if (!media) return media.error();
        if (const Error error = element.loadData(*media, type->format, MediaRefKind::PluginRead);
            failed(error))
            return error;
    }
    const Result<Bytes> stored = element.write();
    const Size size = stored ? mediaElemNaturalSize(element, *stored) : Size{};
    if (!stored || size.empty()) {
        if (link) static_cast<void>(element.ref()->deleteStored());
        return stored ? Error::UnsupportedFormat : stored.error();
    }
    PigWriter writer(icon.file());
    writer.style = GraphicStyle{.mode = DrawMode::Opaque};
    writer.write(PigEmbedded{.kind = PigOpcode::Sprite, .rect = centredOn(centre, size), .data = *stored});
    return writer.finish();
}

Result<Bytes> impPictureOfFile(const FileRef& file, IconId icon, FileIndex records, Point centre, bool link) {
    if (impIsPluginMedia(file)) return impPluginPictureOf(file, icon, centre, link);
    const bool readHere = impIsPictureExtension(file);
    if (link && readHere) return impLinkedPictureOf(file, icon, centre);
    if (readHere) {
        const Result<Bitmap> image = impReadPictureBitmap(file);
        if (!image) return image.error();
        return impPictureOfBitmap(*image, records, centre);
    }
    const Result<Dib> image = impReadPictureThroughModule(file, icon);
    if (!image) return image.error();
    return impPictureOfImage(*image, records, centre);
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
