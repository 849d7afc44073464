#pragma once

// The mattes of a frame movie, made or dropped to suit its mode without coding its images again.

#include <functional>

#include <cstdint>

#include "storage/records/records.h"

namespace loom {

/// Writes the icon's stored movie anew with mattes when its mode is Matted (made from the icon's
/// transparent colour) and without them otherwise; the images are taken over as they are stored. The
/// new list replaces the icon's, whose records are deleted. `progress` is told of each frame (from 1)
/// before it is written. Returns IMPORTER_OK, IMPORTER_OUT_OF_MEMORY when the movie cannot be read, or
/// IMPORTER_DISK_FULL when a record cannot be written; the icon is then unchanged.
int32_t fmovieUpdateMattes(IconId icon, const std::function<void(int frame, int count)>& progress);

}  // namespace loom
