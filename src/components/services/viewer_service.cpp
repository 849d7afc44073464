/*
 * Matches file names and raw bytes against one fixed table of image and sound formats. Names are
 * matched by extension alone. Bytes go to the image code first and to the sound code only if that
 * declines; the format found then selects the table row. Pointers to rows stay valid for the whole
 * run, since the table is constant and static.
 */
#include "components/services/viewer_service.h"

#include <array>

#include "components/services/download_table.h"
#include "core/files/fs_file.h"
#include "core/text/strings.h"
#include "platform/drawing/image_codec.h"

namespace loom {
namespace {

using enum MediaCategory;

/// Images in the order of `ViewerImageFormat`, then sounds by the sound library's container names.
constexpr std::array<ViewerReader, 12> kReaders = {{
    {Image, "PNG", "PNG Image", "png"},
    {Image, "JPEG", "JPEG Image", "jpg;jpeg;jpe;jfif"},
    {Image, "GIF", "GIF Image", "gif"},
    {Image, "BMP", "Windows Bitmap", "bmp;dib"},
    {Image, "TIFF", "TIFF Image", "tif;tiff"},
    {Image, "WEBP", "WebP Image", "webp"},
    {Sound, "WAV", "Wave Sound", "wav"},
    {Sound, "AIFF", "AIFF Sound", "aif;aiff;aifc"},
    {Sound, "AU", "Sun Audio", "au;snd"},
    {Sound, "FLAC", "FLAC Sound", "flac"},
    {Sound, "OGA", "Ogg Vorbis Sound", "ogg;oga"},
    {Sound, "MPEG", "MP3 Sound", "mp3"},
}};
// Index of the WAV row: images fill 0 to 5, sounds 6 to 11. An image row added before it must
// raise this number too.
constexpr size_t kFirstSoundReader = 6;

// Compares whole entries, so "tif" does not match "tiff". For "tif;tiff" the entries span 0 to 3
// and 4 to 8; start then becomes 9, past the size of 8, and the loop ends.
bool listsExtension(std::string_view extensions, std::string_view extension) {
    for (size_t start = 0; start <= extensions.size();) {
        const size_t end = std::min(extensions.find(';', start), extensions.size());
        if (strEqualNoCase(extensions.substr(start, end - start), extension)) return true;
        start = end + 1;
    }
    return false;
}

// Null when the container has no row, which callers must allow for.
const ViewerReader* soundReader(std::string_view container) {
    for (size_t i = kFirstSoundReader; i < kReaders.size(); ++i) {
        if (strEqualNoCase(kReaders[i].format, container)) return &kReaders[i];
    }
    return nullptr;
}

}  // namespace

std::span<const ViewerReader> viewerReaders() { return kReaders; }

const ViewerReader* viewerReaderForName(std::string_view fileName) {
    // The last dot counts: "a.b.png" gives "png", while a name ending in a dot gives an empty
    // extension, which no row holds.
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos) return nullptr;
    const std::string_view extension = fileName.substr(dot + 1);
    for (const ViewerReader& reader : kReaders) {
        if (listsExtension(reader.extensions, extension)) return &reader;
    }
    return nullptr;
}

std::string viewerFilePatterns(std::optional<MediaCategory> category) {
    std::string patterns;
    for (const ViewerReader& reader : kReaders) {
        if (category && reader.category != *category) continue;
        for (size_t start = 0; start < reader.extensions.size();) {
            const size_t end = std::min(reader.extensions.find(';', start), reader.extensions.size());
            // The separator goes before each pattern but the first, across rows too:
            // "*.gif;*.bmp;*.dib".
            patterns.append(patterns.empty() ? "" : ";")
                .append("*.")
                .append(reader.extensions.substr(start, end - start));
            start = end + 1;
        }
    }
    return patterns;
}

Result<ViewerMedia> viewerRead(ByteView bytes) {
    // The format's number is used as a row index, so the image rows must keep the order of the
    // enum.
    if (std::optional<DecodedImage> image = decodeViewerImage(bytes))
        return ViewerMedia{Image, &kReaders.at(size_t(image->format)), std::move(image->bitmap), {}};
    if (std::optional<DecodedSound> sound = decodeSound(bytes)) {
        const ViewerReader* reader = soundReader(sound->format.container);
        // The reader may be null here: a decoded sound is returned even if its container has no
        // row.
        return ViewerMedia{Sound, reader, {}, std::move(*sound)};
    }
    return Error::UnsupportedFormat;
}

Result<ViewerMedia> viewerReadFile(const FileRef& file) {
    if (fileRefIsUrl(file)) {
        const KeptFetch fetched = inetFetchKept({.url = file.path});
        if (failed(fetched.error)) return Error::ReadFailed;
        return viewerRead(fetched.data);
    }
    const Result<Bytes> bytes = fsReadFile(file);
    if (!bytes) return bytes.error();
    return viewerRead(*bytes);
}

Result<const ViewerReader*> viewerIdentify(ByteView bytes) {
    if (const std::optional<ImageProbe> image = probeViewerImage(bytes))
        return &kReaders.at(size_t(image->format));
    if (const std::optional<SoundFormat> sound = probeSound(bytes)) {
        // Unlike in viewerRead, a sound whose container has no row ends as UnsupportedFormat.
        if (const ViewerReader* reader = soundReader(sound->container)) return reader;
    }
    return Error::UnsupportedFormat;
}

Result<SoundFormat> viewerProbeSound(ByteView bytes) {
    std::optional<SoundFormat> format = probeSound(bytes);
    if (!format) return Error::UnsupportedFormat;
    return std::move(*format);
}

}  // namespace loom
