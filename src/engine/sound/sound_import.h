#pragma once

// Bringing a sound file into a Sound icon: the icon's sound becomes a media element, kept in its sound
// information, whose reference holds a copy of the file's bytes in records of the icon or, linked, names
// the file. The icon then plays at its normal rate, and what played of its former sound stops.

#include <string_view>

#include "core/files/file_ref.h"
#include "core/ids.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"
#include "storage/icons/property_tags.h"

namespace loom {

/// The playback-rate expression of a Sound icon that plays at its normal rate, in percent.
inline constexpr std::string_view kNormalRateText = "100";

/// The error of `storedSoundFromFile` for a file that holds no sound that can be played; `SaveCancelled` when
/// the author cancelled the storing of a long one. A failure leaves the icon's sound as it was.
Error exSoundImport(IconId icon, const FileRef& file, bool link);

/// The same with the bytes of a sound file that came without a file, such as data dropped by another
/// program; the icon keeps them.
Error exSoundImportData(IconId icon, ByteView bytes);

/// Makes the icon's sound the file that the expression under `tag` names, keeping the records it has.
Error exSoundLinkTo(IconId icon, PropertyTag tag);

}  // namespace loom
