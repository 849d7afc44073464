#pragma once

// The sprite objects of pictures, whose media elements hold pictures of files or of the course: they draw
// through a decoded copy that is kept while its source stays the same.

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

/// An element read from a sprite's stored form for the icon, with the sprite's crop.
Result<MediaElement> mediaElemOfSprite(ByteView stored, IconId icon, std::optional<Rect> crop);

}  // namespace loom
