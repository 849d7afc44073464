#include "platform/drawing/image_codec.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>
#include <memory>

#include "platform/qt/drawing_conversions.h"

namespace loom {
namespace {

constexpr int kJpegQuality = 90;

const char* codecName(ImageFormat format) {
    switch (format) {
    case ImageFormat::Jpeg: return "jpeg";
    case ImageFormat::Bmp: return "bmp";
    case ImageFormat::Png: break;
    }
    return "png";
}

QImage::Format bitmapFormatFor(const QImage& image) {
    return image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
}

constexpr int kBytesInMegabyte = 1024 * 1024;

/// A reader of bytes that refuses to make a picture of more than `kLargestPicturePixels`.
void limitAllocation(QImageReader& reader) {
    reader.setAllocationLimit(int(kLargestPicturePixels * int64_t(sizeof(uint32_t)) / kBytesInMegabyte));
}

/// A decoded image as a bitmap over Qt's own pixels: rows of 32-bit pixels have no padding, so a
/// freshly read image needs no copy (one that is shared is copied once, when its pixels are taken).
Bitmap takeDecodedImage(QImage image) {
    if (image.isNull()) return {};
    const BitmapKind kind = image.hasAlphaChannel() ? BitmapKind::Alpha : BitmapKind::Color;
    const QImage::Format format = bitmapFormatFor(image);
    auto owner = std::make_shared<QImage>(std::move(image).convertToFormat(format));
    if (owner->isNull() || owner->bytesPerLine() != qsizetype(owner->width()) * qsizetype(sizeof(Pixel)))
        return fromQImage(*owner);
    const Size size{owner->width(), owner->height()};
    auto* pixels = reinterpret_cast<Pixel*>(owner->bits());
    return Bitmap::adopt(size, kind, std::shared_ptr<Pixel[]>(std::move(owner), pixels));
}

std::optional<ViewerImageFormat> viewerFormatOf(const QByteArray& name) {
    static constexpr std::pair<const char*, ViewerImageFormat> kFormats[] = {
        {"png", ViewerImageFormat::Png},   {"jpeg", ViewerImageFormat::Jpeg},
        {"gif", ViewerImageFormat::Gif},   {"bmp", ViewerImageFormat::Bmp},
        {"tiff", ViewerImageFormat::Tiff}, {"webp", ViewerImageFormat::Webp}};
    for (const auto& [known, format] : kFormats) {
        if (name == known) return format;
    }
    return std::nullopt;
}

/// A BMP file's header fields that tell how many bytes its pixels take.
namespace bmp {
constexpr size_t kFileHeaderSize = 14;
constexpr size_t kPixelOffsetAt = 10;
constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
enum class Compression : uint32_t { Rgb = 0, Rle8 = 1, Rle4 = 2, BitFields = 3, AlphaBitFields = 6 };
}  // namespace bmp

/// Whether a BMP file holds every byte of pixels that its header announces. The image library reads a
/// cut-off file without a word, filling what is missing.
bool bmpIsWhole(ByteView file) {
    ByteReader in(file);
    const uint32_t pixelsAt = in.skip(bmp::kPixelOffsetAt).u32();
    const uint32_t headerSize = in.u32();
    int64_t width = 0;
    int64_t height = 0;
    uint32_t bitsPerPixel = 0;
    auto compression = bmp::Compression::Rgb;
    uint32_t imageSize = 0;
    if (headerSize == bmp::kCoreHeaderSize) {
        width = in.u16();
        height = in.u16();
        bitsPerPixel = in.skip(2).u16();
    } else {
        width = in.i32();
        height = std::abs(int64_t(in.i32()));
        bitsPerPixel = in.skip(2).u16();
        compression = bmp::Compression(in.u32());
        imageSize = in.u32();
    }
    if (!in.ok() || headerSize < bmp::kCoreHeaderSize ||
        (headerSize != bmp::kCoreHeaderSize && headerSize < bmp::kInfoHeaderSize) ||
        pixelsAt < bmp::kFileHeaderSize + headerSize || pixelsAt > file.size())
        return false;
    const uint64_t held = file.size() - pixelsAt;
    switch (compression) {
    case bmp::Compression::Rgb:
    case bmp::Compression::BitFields:
    case bmp::Compression::AlphaBitFields: {
        constexpr uint64_t kRowAlignBits = 32;
        if (width < 0) return false;
        const uint64_t rowBytes = (uint64_t(width) * bitsPerPixel + kRowAlignBits - 1) / kRowAlignBits * 4;
        return rowBytes == 0 || uint64_t(height) <= held / rowBytes;
    }
    default: return imageSize <= held;
    }
}

/// The blocks of a GIF file that lead to its first picture's pixels.
namespace gif {
constexpr size_t kScreenDescriptorSize = 13;
constexpr size_t kImageDescriptorSize = 9;
constexpr size_t kFlagsInScreen = 10;
constexpr size_t kFlagsInImage = 8;
constexpr uint8_t kHasColourTable = 0x80;
constexpr uint8_t kColourTableBits = 0x07;
/// The first byte of a block.
enum Introducer : uint8_t { kExtension = 0x21, kImage = 0x2C };

/// The size of the colour table that the flags announce.
size_t colourTableSize(uint8_t flags) {
    return (flags & kHasColourTable) ? size_t(3) << ((flags & kColourTableBits) + 1) : 0;
}
}  // namespace gif

/// Whether a GIF file holds all the data of its first picture, the one that is shown, up to the block that
/// ends it. The image library reads a cut-off file without a word, filling what is missing with black.
bool gifIsWhole(ByteView file) {
    if (file.size() < gif::kScreenDescriptorSize) return false;
    size_t at = gif::kScreenDescriptorSize + gif::colourTableSize(file[gif::kFlagsInScreen]);
    // Sub-blocks, each led by its length, up to the empty one; false when the file ends before it.
    const auto skipSubBlocks = [&] {
        while (at < file.size()) {
            const uint8_t length = file[at++];
            if (length == 0) return true;
            at += length;
        }
        return false;
    };
    while (at < file.size()) {
        const uint8_t introducer = file[at++];
        if (introducer == gif::kExtension) {
            ++at;  // the label
            if (!skipSubBlocks()) return false;
        } else if (introducer == gif::kImage) {
            if (at + gif::kImageDescriptorSize >= file.size()) return false;
            at += gif::kImageDescriptorSize + gif::colourTableSize(file[at + gif::kFlagsInImage]);
            ++at;  // the code size
            return skipSubBlocks();
        } else {
            return false;
        }
    }
    return false;
}

/// Whether the bytes of an image of the format hold all that their header announces.
bool isWholeImage(const QByteArray& format, ByteView bytes) {
    if (format == "bmp") return bmpIsWhole(bytes);
    if (format == "gif") return gifIsWhole(bytes);
    return true;
}

}  // namespace

QImage toQImage(const Bitmap& bitmap) {
    if (!bitmap) return {};
    const auto format =
        bitmap.kind() == BitmapKind::Alpha ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const auto release = [](void* reference) { delete static_cast<Bitmap*>(reference); };
    return {reinterpret_cast<uchar*>(bitmap.row(0)),
            bitmap.width(),
            bitmap.height(),
            format,
            release,
            new Bitmap(bitmap)};
}

Bitmap fromQImage(const QImage& image) {
    const bool alpha = image.hasAlphaChannel();
    const QImage converted = image.convertToFormat(bitmapFormatFor(image));
    Bitmap bitmap({converted.width(), converted.height()}, alpha ? BitmapKind::Alpha : BitmapKind::Color);
    for (int y = 0; y < bitmap.height(); ++y)
        std::copy_n(reinterpret_cast<const Pixel*>(converted.constScanLine(y)), bitmap.width(),
                    bitmap.row(y));
    return bitmap;
}

Bytes encodeImage(const Bitmap& bitmap, ImageFormat format) {
    QBuffer file;
    if (!toQImage(bitmap).save(&file, codecName(format), format == ImageFormat::Jpeg ? kJpegQuality : -1))
        return {};
    return {file.data().begin(), file.data().end()};
}

Bitmap decodeImage(ByteView bytes) {
    QByteArray data = QByteArray::fromRawData(asText(bytes).data(), qsizetype(bytes.size()));
    QBuffer file(&data);
    QImageReader reader(&file);
    limitAllocation(reader);
    const QByteArrayList accepted{"png", "jpeg", "gif", "bmp"};
    const QByteArray format = reader.format();
    return accepted.contains(format) && isWholeImage(format, bytes) ? takeDecodedImage(reader.read())
                                                                    : Bitmap();
}

namespace {

/// What `read` makes of a reader over the bytes, when they are a whole image of the viewer's formats.
template <typename Read>
auto readViewerImage(ByteView bytes, Read read) -> decltype(read(std::declval<QImageReader&>(), {})) {
    QByteArray data = QByteArray::fromRawData(asText(bytes).data(), qsizetype(bytes.size()));
    QBuffer file(&data);
    QImageReader reader(&file);
    limitAllocation(reader);
    const std::optional<ViewerImageFormat> format = viewerFormatOf(reader.format());
    if (!format || !isWholeImage(reader.format(), bytes)) return std::nullopt;
    return read(reader, *format);
}

}  // namespace

std::optional<DecodedImage> decodeViewerImage(ByteView bytes) {
    return readViewerImage(bytes, [](QImageReader& reader, ViewerImageFormat format) {
        Bitmap bitmap = takeDecodedImage(reader.read());
        return bitmap ? std::optional(DecodedImage{format, std::move(bitmap)}) : std::nullopt;
    });
}

bool imageTooLarge(ByteView bytes) {
    const std::optional<ImageProbe> probe = probeViewerImage(bytes);
    return probe && int64_t(probe->size.width) * probe->size.height > kLargestPicturePixels;
}

std::optional<ImageProbe> probeViewerImage(ByteView bytes) {
    return readViewerImage(bytes, [](QImageReader& reader, ViewerImageFormat format) {
        // Formats whose header tells no size are decoded to learn it.
        QSize size = reader.size();
        if (!size.isValid()) size = reader.read().size();
        if (size.isEmpty()) return std::optional<ImageProbe>();
        return std::optional(ImageProbe{format, {size.width(), size.height()}});
    });
}

std::optional<ImageProbe> checkViewerImage(ByteView bytes) {
    return readViewerImage(bytes, [](QImageReader& reader, ViewerImageFormat format) {
        QSize size = reader.size();
        if (format == ViewerImageFormat::Jpeg && size.isValid()) {
            // A smaller decode escapes the reader's limit, so the size is held against it here.
            if (int64_t(size.width()) * size.height() > kLargestPicturePixels)
                return std::optional<ImageProbe>();
            // The decoder's own scaling rounds up, so asking for that size leaves nothing to scale after it.
            constexpr int kJpegCheckScale = 8;
            reader.setScaledSize({std::max(1, (size.width() + kJpegCheckScale - 1) / kJpegCheckScale),
                                  std::max(1, (size.height() + kJpegCheckScale - 1) / kJpegCheckScale)});
            if (reader.read().isNull()) return std::optional<ImageProbe>();
        } else {
            size = reader.read().size();
        }
        if (size.isEmpty()) return std::optional<ImageProbe>();
        return std::optional(ImageProbe{format, {size.width(), size.height()}});
    });
}

}  // namespace loom
