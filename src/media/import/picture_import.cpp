/*
 * Turns image files, importer module output, plug-in media and pasted images into decoded bitmaps
 * or into the bytes of a picture with one object. Pixels at hand go straight to a `PigWriter` as
 * an opaque bitmap object; media kept as such are loaded into a `MediaElement`, written to their
 * stored form and embedded as a sprite object by `spritePictureAt`. `impPictureOfFile` and
 * `impImageOfFile` choose the route by the source's reader. An element has to be loaded before it
 * is written, and a plug-in's size is asked only after that write. Previews take the same load,
 * write and measure steps through `PluginPreview`, without an icon.
 */
#include "media/import/picture_import.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "components/media/media_element.h"
#include "components/media/media_sprites.h"
#include "components/media/plugin_sprites.h"
#include "components/services/media_formats.h"
#include "components/services/viewer_component.h"
#include "components/services/viewer_service.h"
#include "core/files/fs_file.h"
#include "core/text/strings.h"
#include "graphics/dib/dib_bitmaps.h"
#include "graphics/picture/pig_writer.h"
#include "media/import/import_kinds.h"
#include "media/import/importer_modules.h"
#include "platform/drawing/dc.h"
#include "platform/drawing/image_codec.h"
#include "storage/document/course.h"
#include "storage/icons/icon_properties.h"

namespace loom {
namespace {

/// Those of the formats that `decodeViewerImage` tells apart.
constexpr std::array<std::string_view, 10> kPictureExtensions = {"png", "jpg", "jpeg", "jpe",  "gif",
                                                                 "bmp", "dib", "tif",  "tiff", "webp"};

/// Centred on the point, or moved the least that keeps its edges within the display's coordinates, which
/// a picture of a placeable size always fits.
Rect centredOn(Point centre, Size size) {
    // Halves are whole numbers, so an odd side puts its extra pixel right of or below the point: a
    // 101 by 50 image centred at (200, 100) starts at (150, 75), before any move into the
    // coordinates.
    return rectWithinCoordinates(centre - Point{size.width / 2, size.height / 2}, size);
}

// Each side is held to the limit on its own, and a side of exactly the limit passes. This says
// nothing about the number of pixels.
bool placeable(Size size) { return size.width <= kLongestPictureSide && size.height <= kLongestPictureSide; }

// An error passes through untouched, and the size is looked at only when there is an image.
Result<Bitmap> placeableBitmap(Result<Bitmap> image) {
    if (image && !placeable(image->size())) return Error::PictureTooLarge;
    return image;
}

}  // namespace

bool impIsPictureExtension(const FileRef& file) {
    return impIsPictureExtension(fileRefGetWholeExtension(file));
}

bool impIsPictureExtension(std::string_view extension) {
    // The extension comes without its dot and has to equal a whole entry, so "jp" does not match
    // "jpg".
    return std::ranges::any_of(kPictureExtensions,
                               [&](std::string_view known) { return strEqualNoCase(extension, known); });
}

std::string impPictureFilter() {
    std::string filter = "Pictures|";
    for (const std::string_view extension : kPictureExtensions)
        filter.append("*.").append(extension).append(";");
    // The loop leaves a semicolon after the last pattern; it is overwritten by the bar that closes
    // the entry, so the end reads "*.webp|" and not "*.webp;|".
    filter.back() = '|';
    return filter;
}

Result<Bitmap> impReadPictureBitmap(const FileRef& file) {
    const Result<Bytes> bytes = fsReadFile(file);
    if (!bytes) return bytes.error();
    std::optional<DecodedImage> decoded = decodeViewerImage(*bytes);
    // The decoder gives no reason when it returns nothing, so the bytes are looked at again to
    // tell an image that is too large from one that is damaged or of no known format.
    if (!decoded) return imageTooLarge(*bytes) ? Error::PictureTooLarge : Error::BadData;
    return std::move(decoded->bitmap);
}

Result<Dib> impReadPictureFile(const FileRef& file) {
    const Result<Bitmap> bitmap = impReadPictureBitmap(file);
    if (!bitmap) return bitmap.error();
    // The DIB has 24 bits per pixel whatever the file's own depth was. The bitmap is already
    // decoded here, so a missing result is reported as lack of memory, not as bad data.
    std::optional<Dib> image = dibFromBitmap(*bitmap, 24);
    if (!image) return Error::OutOfMemory;
    return std::move(*image);
}

Result<Bytes> impPictureOfImage(const DibView& image, FileIndex file, Point centre) {
    // Refused before the writer exists, so an image that no display could place never gets as far
    // as putting records into `file`.
    if (!placeable(image.header.pixelSize())) return Error::PictureTooLarge;
    const Rect destination = centredOn(centre, image.header.pixelSize());
    PigWriter writer(file);
    writer.style = GraphicStyle{.mode = DrawMode::Opaque};
    if (const PigError error = writer.write(
            PigBitmap{.image = image, .source = image.header.bounds(), .destination = destination});
        failed(error)) {
        // The writer speaks in `PigError`; callers get the program's own error. `finish` is
        // reached only after a write that succeeded.
        return pigErrorAlert(error);
    }
    return writer.finish();
}

Result<Bytes> impPictureOfBitmap(const Bitmap& image, FileIndex file, Point centre) {
    // The same order as in `impPictureOfImage`: the size test comes first, then the style, which
    // is set before the object is written.
    if (!placeable(image.size())) return Error::PictureTooLarge;
    PigWriter writer(file);
    writer.style = GraphicStyle{.mode = DrawMode::Opaque};
    if (const PigError error = writer.write(image, centredOn(centre, image.size())); failed(error))
        return pigErrorAlert(error);
    return writer.finish();
}

namespace {

/// A picture of one sprite object that shows the element's media in `rect`. A failure deletes what the
/// element stored.
Result<Bytes> spritePictureAt(const MediaElement& element, const Rect& rect) {
    const Result<Bytes> stored = element.write();
    if (!stored) {
        // The element may already have stored a link or a record when its write fails, and no
        // picture would refer to it. An element without media, as `impEmptyImagePicture` passes,
        // has no reference to delete. The result of the deletion is dropped because the write's
        // error is the one to report.
        if (element.ref()) static_cast<void>(element.ref()->deleteStored());
        return stored.error();
    }
    // The picture is written for the file of the element's icon, the same file that holds the
    // element's records.
    PigWriter writer(element.icon.file());
    writer.style = GraphicStyle{.mode = DrawMode::Opaque};
    writer.write(PigEmbedded{.kind = PigOpcode::Sprite, .rect = rect, .data = *stored});
    return writer.finish();
}

/// The same at the media's natural size, centred at `centre`.
Result<Bytes> spritePictureOf(const MediaElement& element, Size size, Point centre) {
    return spritePictureAt(element, centredOn(centre, size));
}

/// A picture of the file, linked or with a copy of its bytes.
Result<Bytes> filePictureOf(const FileRef& file, IconId icon, Point centre, bool import) {
    // Decoding comes before loading, so a file that is no usable image is refused before the icon
    // gets a media link or a copy. The size found here later sets the object's rectangle.
    const Result<Size> size = impCheckPictureFile(file);
    if (!size) return size.error();
    MediaElement element(icon);
    element.fit = MediaFit::AsIs;
    // `import` decides between a copy of the bytes and a bare link; the reference is made relative
    // to the course in both cases.
    if (const Error error = element.loadFile(courseRelativeRef(file, icon.file()), import); failed(error))
        return error;
    return spritePictureOf(element, *size, centre);
}

/// The image that the source's importer module hands back for the file, as the bytes of an image file. A
/// module that asks the host to place the file as a document is refused: a picture was asked for.
Result<Bytes> moduleImageOf(const ImportSource& source, IconId target, bool tell) {
    // Starts zeroed, so a module that fills in nothing is seen below as having given no picture.
    ImportOutput output{};
    const ImportAnswer answer =
        impImportFile(source, output, {.target = target, .reportFailures = tell, .placesFiles = false});
    // This answer stands when the module reports success but hands back no picture or one of no
    // length. The branches below set `image` instead of returning, so that the output is freed on
    // every path.
    Result<Bytes> image = Error::UnsupportedFormat;
    // A failure that was already told is not told a second time, since the second call is skipped
    // then. `SaveCancelled` lets the caller know that the user has seen the alert.
    if (tell && (answer.told || impTellModuleFailure(source, answer.result))) {
        image = Error::SaveCancelled;
    } else if (answer.result != IMPORTER_OK) {
        image = impErrorToCode(answer.result);
    } else if (answer.result == IMPORTER_OK && output.picture && output.pictureSize > 0) {
        // The bytes have to be taken before `impFreeOutput` below gives the module's output back.
        std::optional<Bytes> bytes = impOutputPicture(output);
        image = bytes ? Result<Bytes>(std::move(*bytes)) : Result<Bytes>(Error::BadData);
    }
    impFreeOutput(output);
    return image;
}

}  // namespace

Result<Size> impCheckPictureFile(const FileRef& file) {
    const Result<Bytes> bytes = fsReadFile(file);
    if (!bytes) return bytes.error();
    const Result<Size> size = impCheckPictureBytes(*bytes);
    // `impCheckPictureBytes` reports a size without testing the sides, so the limit is applied
    // here. An error from it is returned as it is.
    if (size && !placeable(*size)) return Error::PictureTooLarge;
    return size;
}

Result<Size> impCheckPictureBytes(ByteView bytes) {
    const std::optional<ImageProbe> image = checkViewerImage(bytes);
    if (!image) return imageTooLarge(bytes) ? Error::PictureTooLarge : Error::BadData;
    return image->size;
}

namespace {
// Declared ahead because `impImageOfFile` calls it, while its definition has to follow
// `PluginPreview`. Both blocks belong to the one unnamed namespace of this source file.
Result<Bitmap> pluginImageOf(const FileRef& file);
}  // namespace

Result<Bitmap> impImageOfFile(const ImportSource& source, bool tell) {
    switch (source.reader) {
    case ImportReader::Picture: return placeableBitmap(impReadPictureBitmap(source.file));
    case ImportReader::Sprite: return placeableBitmap(pluginImageOf(source.file));
    case ImportReader::StillModule: {
        // No icon is named as the target, since the image goes back to the caller and is not
        // stored for an icon.
        const Result<Bytes> bytes = moduleImageOf(source, {}, tell);
        if (!bytes) return bytes.error();
        std::optional<DecodedImage> decoded = decodeViewerImage(*bytes);
        if (!decoded) return imageTooLarge(*bytes) ? Error::PictureTooLarge : Error::BadData;
        return placeableBitmap(std::move(decoded->bitmap));
    }
    default: return Error::UnsupportedFormat;
    }
}

Result<Bytes> impEmptyImagePicture(IconId icon, const Rect& rect) {
    MediaElement element(icon);
    // The element gets no media, so it is written without a reference, and `rect` is used just as
    // given, without centring or a size limit.
    element.fit = MediaFit::AsIs;
    return spritePictureAt(element, rect);
}

Result<Bytes> impLinkedPictureOf(const FileRef& file, IconId icon, Point centre) {
    return filePictureOf(file, icon, centre, false);
}

Result<Bytes> impImportedPictureOf(const FileRef& file, IconId icon, Point centre) {
    return filePictureOf(file, icon, centre, true);
}

Result<Size> impLoadModulePicture(MediaElement& element, const ImportSource& source, bool tell) {
    const IconId icon = element.icon;
    // Running the module, decoding and testing the size all come before the first record is
    // stored, so these failures need no cleanup.
    const Result<Bytes> bytes = moduleImageOf(source, icon, tell);
    if (!bytes) return bytes.error();
    const std::optional<DecodedImage> decoded = decodeViewerImage(*bytes);
    if (!decoded) return imageTooLarge(*bytes) ? Error::PictureTooLarge : Error::BadData;
    if (!placeable(decoded->bitmap.size())) return Error::PictureTooLarge;
    // The media link names the file the picture came from; the record holds what the module made of it.
    const std::optional<PropertyTag> tag = iconFreeMediaTag(icon);
    // The tag is looked up once and used for both references, so that the link and the imported
    // data sit under the same one. A second lookup after the link was stored could give another
    // tag.
    if (!tag) return Error::LibraryNotFound;
    std::unique_ptr<MediaRef> linked = mediaRefNew(MediaRefKind::LinkedFile);
    static_cast<void>(linked->open(icon, *tag));
    if (const Error error = linked->setFile(courseRelativeRef(source.file, icon.file())); failed(error))
        return error;
    std::unique_ptr<MediaRef> imported = mediaRefNew(MediaRefKind::ImportedData);
    static_cast<void>(imported->open(icon, *tag));
    // An image whose reader is not identified is still loaded, only without a format name.
    const Result<const ViewerReader*> reader = viewerIdentify(*bytes);
    if (const Error error = imported->load(*bytes, reader ? (*reader)->format : std::string_view{});
        failed(error)) {
        // The link was stored first; left behind, it would occupy the tag and name a file whose
        // data never arrived.
        static_cast<void>(linked->deleteStored());
        return error;
    }
    // The element takes the imported data, not the link, as its reference. This comes last, so
    // each failure above leaves the element with the reference it had.
    element.setRef(std::move(imported));
    return decoded->bitmap.size();
}

Result<Bytes> impModulePictureOf(const ImportSource& source, IconId icon, Point centre, bool tell) {
    MediaElement element(icon);
    element.fit = MediaFit::AsIs;
    const Result<Size> size = impLoadModulePicture(element, source, tell);
    if (!size) return size.error();
    return spritePictureOf(element, *size, centre);
}

Result<Bytes> impPictureOfPastedImage(const DibView& image, IconId icon, Point centre) {
    // The DIB is turned into the bytes of a BMP file first, because readers are identified from a
    // file's bytes. The object's size is still taken from the DIB's header.
    const Bytes file = dibFileBytes(image);
    const Result<const ViewerReader*> reader = viewerIdentify(file);
    if (!reader) return Error::BadData;
    MediaElement element(icon);
    element.fit = MediaFit::AsIs;
    if (const Error error = element.loadData(file, (*reader)->format); failed(error)) return error;
    return spritePictureOf(element, image.header.pixelSize(), centre);
}

namespace {

/// The format of the image reader that the viewer service lists for the file besides the program's own
/// pictures, a plug-in's; none when it lists none.
std::optional<std::string> pluginFormatOf(const FileRef& file) {
    // The reader is found from the file's name, without opening the file. A plug-in that lists the
    // type under another category, such as "Sound", counts as none.
    std::optional<ViewerListing> reader = viewerPluginReaderFor(fileRefGetName(file));
    if (!reader || reader->category != "Image") return std::nullopt;
    return std::move(reader->format);
}

/// The picture of an element that shows its media through a plug-in, at the size that the plug-in gives.
Result<Bytes> pluginElementPicture(const MediaElement& element, Point centre, bool link) {
    const Result<Bytes> stored = element.write();
    // The plug-in measures the stored form, so the write comes first. When that write fails, the
    // empty size is not taken for an unsupported format: `spritePictureOf` writes again, and a
    // failure there cleans up and gives its error.
    const Size size = stored ? mediaElemNaturalSize(element, *stored) : Size{};
    if (stored && size.empty()) {
        // Only a linked file has left a media link to remove; its reference exists because
        // `loadFile` succeeded before this call. Media loaded as `PluginRead` are kept in the
        // picture itself.
        if (link) static_cast<void>(element.ref()->deleteStored());
        return Error::UnsupportedFormat;
    }
    return spritePictureOf(element, size, centre);
}

/// The picture of a file whose media a plug-in's sprite type keeps under the format's name.
Result<Bytes> pluginPictureOf(const FileRef& file, std::string_view format, IconId icon, Point centre,
                              bool link) {
    MediaElement element(icon);
    element.fit = MediaFit::AsIs;
    if (link) {
        if (const Error error = element.loadFile(courseRelativeRef(file, icon.file()), false); failed(error))
            return error;
    } else {
        const Result<Bytes> media = fsReadFile(file);
        if (!media) return media.error();
        // The media stay under the plug-in's format name, which picks the sprite type that shows
        // them later.
        if (const Error error = element.loadData(*media, format, MediaRefKind::PluginRead); failed(error))
            return error;
    }
    return pluginElementPicture(element, centre, link);
}

}  // namespace

Result<Bytes> impPictureOfPastedMedia(ByteView media, std::string_view format, IconId icon, Point centre) {
    MediaElement element(icon);
    element.fit = MediaFit::AsIs;
    // A plug-in's format is taken at its name and measured by the plug-in. For other formats the
    // name is set aside and the bytes themselves have to prove to be an image.
    if (viewerPluginReaderOf(format)) {
        if (const Error error = element.loadData(media, format, MediaRefKind::PluginRead); failed(error))
            return error;
        return pluginElementPicture(element, centre, false);
    }
    const Result<ViewerMedia> image = viewerRead(media);
    if (!image || image->category != MediaCategory::Image) return Error::BadData;
    // Stored under the format of the reader that recognised the bytes, which may differ from the
    // name they came with.
    if (const Error error = element.loadData(media, image->reader->format); failed(error)) return error;
    return spritePictureOf(element, image->image.size(), centre);
}

std::vector<ImportClipFormat> impClipboardFormats(ImportKinds accepted) {
    constexpr size_t kMostFormats = 64;
    std::vector<ImportClipFormat> formats;
    // These two lead the list whatever is accepted; a name without a format id is left out.
    for (const std::string_view name : {kFormatDib, kFormatBitmap}) {
        if (const std::optional<uint16_t> id = mediaFormatId(name))
            formats.push_back({*id, std::string(name), {}});
    }
    if (!accepted.hasAny(ImportKind::Image | ImportKind::Sound)) return formats;
    const bool both = accepted.has(ImportKind::Image) && accepted.has(ImportKind::Sound);
    for (const ViewerListing& reader : viewerListReaders().valueOr({})) {
        const bool taken = both || (reader.category == "Image" && accepted.has(ImportKind::Image)) ||
                           (reader.category == "Sound" && accepted.has(ImportKind::Sound));
        // The limit counts the two entries above, so with both present at most 62 readers are
        // added. Once it is reached, the rest of the list is passed over.
        if (!taken || formats.size() >= kMostFormats) continue;
        if (const std::optional<uint16_t> id = mediaFormatId(reader.format))
            formats.push_back({*id, reader.format, reader.displayName});
    }
    return formats;
}

bool impIsPluginMedia(const FileRef& file) { return pluginFormatOf(file).has_value(); }

Result<Bytes> impPluginPictureOf(const FileRef& file, IconId icon, Point centre, bool link) {
    // Without a listed image reader the answer is given before the file is read or anything is
    // stored for the icon.
    const std::optional<std::string> format = pluginFormatOf(file);
    if (!format) return Error::UnsupportedFormat;
    return pluginPictureOf(file, *format, icon, centre, link);
}

namespace {

/// The media of a file of a plug-in's image type in an element that belongs to no icon, with its stored
/// form and the size that the plug-in gives them.
struct PluginPreview {
    // Element and stored form are kept together because drawing needs both at once.
    MediaElement element;
    Bytes stored;
    Size size;
};

// Nothing comes back if loading, writing or measuring fails, so a preview that exists has a size
// that is not empty. `impFitRect` relies on that when it divides by a side of the media.
std::optional<PluginPreview> pluginPreviewOf(ByteView media, std::string_view format) {
    PluginPreview preview;
    if (failed(preview.element.loadData(media, format, MediaRefKind::PluginRead))) return std::nullopt;
    Result<Bytes> stored = preview.element.write();
    if (!stored) return std::nullopt;
    preview.stored = std::move(*stored);
    preview.size = mediaElemNaturalSize(preview.element, preview.stored);
    if (preview.size.empty()) return std::nullopt;
    return preview;
}

std::optional<PluginPreview> pluginPreviewOf(const FileRef& file) {
    const std::optional<std::string> format = pluginFormatOf(file);
    // Without a format `media` holds an error, so `format` is dereferenced below only when it has
    // a value.
    const Result<Bytes> media = format ? fsReadFile(file) : Result<Bytes>(Error::UnsupportedFormat);
    if (!media) return std::nullopt;
    return pluginPreviewOf(*media, *format);
}

/// Media of a plug-in's image type as the plug-in shows them, on white at their own size.
Result<Bitmap> pluginImageOf(const std::optional<PluginPreview>& preview) {
    // The preview carries no reason for its absence, so an unreadable file and media that the
    // plug-in rejects both end as `BadData`.
    if (!preview) return Error::BadData;
    Bitmap image(preview->size);
    if (!image) return Error::OutOfMemory;
    // Filled before the plug-in draws, so that whatever it leaves unpainted is white.
    image.fill(kWhite);
    const OwnedDc dc(image);
    const bool drawn =
        pluginSpriteDraw(
            dc, {.data = preview->stored, .element = preview->element, .rect = Rect::at({}, preview->size)})
            .value_or(false);
    // An error from the plug-in's drawing counts the same as a plain "not drawn".
    if (!drawn) return Error::BadData;
    return image;
}

Result<Bitmap> pluginImageOf(const FileRef& file) { return pluginImageOf(pluginPreviewOf(file)); }

}  // namespace

Result<Bitmap> impImageOfPluginMedia(ByteView media, std::string_view format) {
    return pluginImageOf(pluginPreviewOf(media, format));
}

bool impDrawPluginPreview(const FileRef& file, Dc dc, const Rect& frame) {
    const std::optional<PluginPreview> preview = pluginPreviewOf(file);
    if (!preview) return false;
    return pluginSpriteDraw(dc, {.data = preview->stored,
                                 .element = preview->element,
                                 .rect = impFitRect(preview->size, frame)})
        .value_or(false);
}

// Measuring costs a full read and load of the file, since the size is asked of a loaded and
// written element.
std::optional<Size> impPluginPictureSize(const FileRef& file) {
    const std::optional<PluginPreview> preview = pluginPreviewOf(file);
    return preview ? std::optional(preview->size) : std::nullopt;
}

std::optional<Size> impPluginMediaSize(ByteView media, std::string_view format) {
    const std::optional<PluginPreview> preview = pluginPreviewOf(media, format);
    return preview ? std::optional(preview->size) : std::nullopt;
}

Result<Bytes> impPictureOfFile(const ImportSource& source, IconId icon, Point centre, bool link, bool tell) {
    const FileRef& file = source.file;
    switch (source.reader) {
    // The source already names the plug-in's format, so it is not looked up again as in
    // `impPluginPictureOf`. `link` has no effect for a module's picture, and `tell` matters only
    // there.
    case ImportReader::Sprite: return pluginPictureOf(file, source.readerName, icon, centre, link);
    case ImportReader::StillModule: return impModulePictureOf(source, icon, centre, tell);
    case ImportReader::Picture:
        return link ? impLinkedPictureOf(file, icon, centre) : impImportedPictureOf(file, icon, centre);
    default: return Error::UnsupportedFormat;
    }
}

Rect impFitRect(Size media, const Rect& frame) {
    Size shown = media;
    // Media that fit are never enlarged: 100 by 50 in a frame of 400 by 300 keeps its size and
    // starts 150 from the left and 125 from the top.
    if (media.width > frame.width() || media.height > frame.height()) {
        // The side of the smaller ratio takes the frame's whole side; the other is scaled as it is, exactly,
        // where a ratio in floating point can leave the first a pixel short.
        const auto scaled = [](int side, int to, int from) {
            // The product is formed in 64 bits so that large sides do not overflow, and a very
            // thin image keeps at least one pixel: 5000 by 2 in a frame of 100 by 100 becomes 100
            // by 1, not 100 by 0.
            return std::max(1, int(int64_t(side) * to / from));
        };
        // Compares the two ratios by cross multiplication, without dividing. For 800 by 600 in 400
        // by 200, 240000 is more than 160000, so the height rules: the image becomes 266 by 200
        // and starts 67 from the left.
        const bool byWidth = int64_t(frame.width()) * media.height <= int64_t(frame.height()) * media.width;
        shown = byWidth ? Size{frame.width(), scaled(media.height, frame.width(), media.width)}
                        : Size{scaled(media.width, frame.height(), media.height), frame.height()};
    }
    return Rect::at(
        {frame.left + (frame.width() - shown.width) / 2, frame.top + (frame.height() - shown.height) / 2},
        shown);
}

Error impPlacingError(PigError error) {
    if (!failed(error)) return Error::None;
    if (isTooManyObjects(error) || error == PigError::OutOfMemory) return Error::OutOfMemory;
    // A damaged picture, and records or files that it names and that are not there, are told as such.
    const Error general = pigErrorAlert(error);
    // Real shortage of memory has returned above, so `OutOfMemory` here is only the alert's
    // general answer for some other failure, and it is replaced so that the user is not told of a
    // lack of memory.
    return general != Error::OutOfMemory ? general : Error::LibraryNotFound;
}

}  // namespace loom
