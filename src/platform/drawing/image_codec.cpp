#include "platform/drawing/image_codec.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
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
    const QByteArrayList accepted{"png", "jpeg", "gif", "bmp"};
    return accepted.contains(reader.format()) ? takeDecodedImage(reader.read()) : Bitmap();
}

std::optional<DecodedImage> decodeViewerImage(ByteView bytes) {
    QByteArray data = QByteArray::fromRawData(asText(bytes).data(), qsizetype(bytes.size()));
    QBuffer file(&data);
    QImageReader reader(&file);
    const std::optional<ViewerImageFormat> format = viewerFormatOf(reader.format());
    if (!format) return std::nullopt;
    Bitmap bitmap = takeDecodedImage(reader.read());
    if (!bitmap) return std::nullopt;
    return DecodedImage{*format, std::move(bitmap)};
}

std::optional<ImageProbe> probeViewerImage(ByteView bytes) {
    QByteArray data = QByteArray::fromRawData(asText(bytes).data(), qsizetype(bytes.size()));
    QBuffer file(&data);
    QImageReader reader(&file);
    const std::optional<ViewerImageFormat> format = viewerFormatOf(reader.format());
    if (!format) return std::nullopt;
    // Formats whose header tells no size are decoded to learn it.
    QSize size = reader.size();
    if (!size.isValid()) size = reader.read().size();
    if (size.isEmpty()) return std::nullopt;
    return ImageProbe{*format, {size.width(), size.height()}};
}

}  // namespace loom
