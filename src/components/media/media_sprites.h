#pragma once

// The sprite objects of pictures, whose media elements hold pictures of files or of the course, or media of
// a plug-in's sprite type. Pictures draw through a decoded copy that is kept while its source stays the
// same; a plug-in's media through a sprite instance of its own (plugin_sprites.h).

#include <cstdint>
#include <optional>

#include "components/media/media_element.h"
#include "graphics/dib/dib.h"

namespace loom {

/// Installs the drawing of sprite objects; the end forgets every decoded picture.
void mediaSpritesStart();
void mediaSpritesEnd();

/// The element's picture, decoded; none when its media cannot be had or are no picture. The pointer lasts
/// until the next call.
const Dib* mediaElemPicture(const MediaElement& element);
/// How many times pictures were decoded: once for each while its copy is kept.
uint64_t mediaPictureDecodes();

/// The media's own size, for the element stored as `stored`: a picture's, or the default rectangle's of a
/// plug-in's media; empty while it cannot be had.
Size mediaElemNaturalSize(const MediaElement& element, ByteView stored);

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
