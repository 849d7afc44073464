#pragma once

// The sprite objects of pictures, whose media elements hold pictures of files or of the course, or media of
// a plug-in's sprite type. Pictures draw through a decoded copy that is kept while its source stays the
// same; a plug-in's media through a sprite instance of its own (plugin_sprites.h).

#include <cstdint>
#include <optional>

#include "components/media/media_element.h"
#include "graphics/dib/dib.h"
#include "platform/system/file_system.h"

namespace loom {

/// Installs the drawing of sprite objects; the end forgets every decoded picture.
void mediaSpritesStart();
void mediaSpritesEnd();

/// The element's picture, decoded; none when its media cannot be had or are no picture. The pointer lasts
/// until the next call.
const Dib* mediaElemPicture(const MediaElement& element);
/// How many times pictures were decoded: once for each while its copy is kept.
uint64_t mediaPictureDecodes();

/// What media were read from, to tell whether what was made of them still stands for them: a file as it
/// stands, or the bytes that the course or memory holds.
struct MediaSource {
    std::string path;  ///< Empty for held bytes.
    int64_t size = 0;
    /// A file written again within a second, or replaced by another, is another file.
    int64_t modified = 0;
    int32_t modifiedNanoseconds = 0;
    FileIdentity identity;
    uint64_t fingerprint = 0;  ///< Of held bytes.

    friend bool operator==(const MediaSource&, const MediaSource&) = default;
};
/// None for media that cannot be told apart from others, at a URL or in no file that is there.
std::optional<MediaSource> mediaSourceOf(const MediaRef& ref);

/// The media's own size, for the element stored as `stored`: a picture's, or the default rectangle's of a
/// plug-in's media; empty while it cannot be had.
Size mediaElemNaturalSize(const MediaElement& element, ByteView stored);

/// Where the media of the element stored as `stored` show for an object of that rectangle: the rectangle,
/// or, when it is empty, one of the media's own size at its corner (left empty while that cannot be had).
Rect mediaElemShownRect(const MediaElement& element, ByteView stored, const Rect& object);

/// What is told of an element's media; 0 and empty where it is not known.
struct MediaInformation {
    std::string format;
    int32_t size = 0;  ///< In bytes, as stored.
    int32_t colorDepth = 0;
};
/// Of the element stored as `stored`: the reference's format and size, and the depth of a picture or as the
/// plug-in's asset tells it.
MediaInformation mediaElemInformation(const MediaElement& element, ByteView stored);

/// An element read from a sprite's stored form for the icon, with the sprite's crop.
Result<MediaElement> mediaElemOfSprite(ByteView stored, IconId icon, std::optional<Rect> crop);

}  // namespace loom
