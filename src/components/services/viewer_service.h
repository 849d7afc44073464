#pragma once

// The viewer service: reads the images and sounds that the program takes in. Images come through the
// image readers of the platform (PNG, JPEG, GIF, BMP, TIFF, WebP), sounds through the sound library (WAV,
// AIFF, AU, FLAC, Ogg Vorbis). Importing classifies files with it, and sound playback decodes with it.
//
//     const Result<ViewerMedia> media = viewerReadFile(file);
//     if (media && media->category == MediaCategory::Image) use(media->image);

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/files/file_ref.h"
#include "platform/drawing/bitmap.h"
#include "platform/media/sound_file.h"

namespace loom {

enum class MediaCategory : uint8_t { Image, Sound };

/// One format that the service reads, as the import dialog lists it.
struct ViewerReader {
    MediaCategory category;
    std::string_view format;       ///< "PNG"
    std::string_view displayName;  ///< "PNG Image"
    std::string_view extensions;   ///< Without dots, separated by ";": "tif;tiff".
};

std::span<const ViewerReader> viewerReaders();

/// The reader whose extensions hold the name's, without regard to case; null when none does.
const ViewerReader* viewerReaderForName(std::string_view fileName);

/// Chooser patterns of the category, or of every reader: "*.png;*.jpg;...".
std::string viewerFilePatterns(std::optional<MediaCategory> category = std::nullopt);

struct ViewerMedia {
    MediaCategory category = MediaCategory::Image;
    const ViewerReader* reader = nullptr;
    Bitmap image;        ///< Of an image.
    DecodedSound sound;  ///< Of a sound.
};

/// Tells the format by the bytes, whatever the name says. `Error::UnsupportedFormat` when no reader takes
/// them.
Result<ViewerMedia> viewerRead(ByteView bytes);

/// Reads a file, or what a URL names (fetched once a run). The file's error, `Error::ReadFailed` for a URL
/// that gave nothing, or `Error::UnsupportedFormat`.
Result<ViewerMedia> viewerReadFile(const FileRef& file);

/// The reader of the bytes, told as `viewerRead` tells it but without decoding an image's pixels.
/// `Error::UnsupportedFormat` when no reader takes them.
Result<const ViewerReader*> viewerIdentify(ByteView bytes);

/// Only what a sound is, without decoding it.
Result<SoundFormat> viewerProbeSound(ByteView bytes);

}  // namespace loom
