#pragma once

// A repair of older pictures: a BMP picture of a sprite object that shows narrower than the picture but
// at its full height gets a crop to what shows.

namespace loom {

/// Every Display and Interaction icon of the course and of the open libraries.
void cropBitmapSprites();

}  // namespace loom
