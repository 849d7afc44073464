#pragma once

// The names of media formats, as the media services give them: each name has a 16-bit identifier for as
// long as the program runs, the standard names those of the clipboard, a new name a new registered one.
// Exports ask a format's file extension.

#include <courseloom/plugin.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace loom {

inline constexpr std::string_view kFormatBitmap = KOV_FORMAT_BITMAP;
inline constexpr std::string_view kFormatDib = KOV_FORMAT_DIB;
inline constexpr std::string_view kFormatBmp = KOV_FORMAT_BMP;
inline constexpr std::string_view kFormatMetafilePicture = KOV_FORMAT_METAFILE_PICTURE;
inline constexpr std::string_view kFormatDraggedFiles = KOV_FORMAT_DRAGGED_FILES;
inline constexpr std::string_view kFormatSound = KOV_FORMAT_SOUND;
inline constexpr std::string_view kFormatRichText = KOV_FORMAT_RICH_TEXT;

/// Registers a name that is new. None for an empty name, and for a new one once every number has a name.
std::optional<uint16_t> mediaFormatId(std::string_view name);

/// None for an identifier that no name was given.
std::optional<std::string> mediaFormatName(uint16_t id);

/// Without the dot, such as "WAV"; empty when the format has none that is known.
std::string mediaFormatExtension(std::string_view name);

/// Forgets the names registered since the start, for a test.
void mediaFormatsReset();

}  // namespace loom
