#pragma once

// Which face and size on one platform stands in for a face and size of the other. There is one map, which
// belongs to the open course: font_map_record.h keeps it there, and font_map_file.h in a text file.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "text/fonts/text_platform.h"

namespace loom {

/// One face that may stand in for a source face.
struct FontSubstitute {
    std::string face;
    bool mapsSizes = true;
    bool automatic = false;  ///< Learnt from a converted file.
    std::map<int, int> sizes;
    std::optional<bool> installed;  ///< Nothing until a lookup has asked.
    bool chosen = false;            ///< A lookup fell back on it, and later ones keep to that.
};

/// The substitutes of each source face, the preferred one first. Case counts.
using FontMapTable = std::map<std::string, std::vector<FontSubstitute>, std::less<>>;
using FontMap = PerDirection<FontMapTable>;

/// The source whose substitutes serve a face that has no installed one of its own.
inline constexpr std::string_view kAnyFace = "";

FontMap& fontMap();

enum class FontMapOutcome : uint8_t { Unmapped = 0, Mapped = 1, ByDefault = 2, Installed = 3 };

struct MappedFont {
    std::string face;
    int size = 0;
    bool mapsSizes = false;
    FontMapOutcome outcome = FontMapOutcome::Unmapped;
};

/// The face and size on the opposite platform. What the map does not know stays as it is.
MappedFont fontmap_apply(TextPlatform source, std::string_view face, int size = 0);

/// The size that a known pair of faces gives; nothing when it has no entry for it.
std::optional<int> fontmapMapSize(TextPlatform source, std::string_view face, std::string_view target,
                                  int size);

/// Null when the map does not pair these faces. Valid until the map changes.
FontSubstitute* fontmapPair(TextPlatform source, std::string_view face, std::string_view target);

/// Finds or adds the pair. An automatic one comes before the face's other substitutes, any other after them.
FontSubstitute& fontmapAdd(TextPlatform source, std::string_view face, std::string_view target,
                           bool mapsSizes, bool automatic = false);

/// Once the map is settled for the course, the libraries that open later leave it alone.
bool fontmapIsSettled();
void fontmapSettle();
/// Empties it, unsettles it, and resets the character tables.
void fontmapReload();

// An edit that can be cancelled. It covers the character map too.
void fontmapBeginEdit();
void fontmapCancelEdit();
void fontmapEndEdit();

}  // namespace loom
