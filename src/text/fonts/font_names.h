#pragma once

// The faces that the open files use, each with its name on both platforms. A name that was not given is
// derived through the font map when it is first wanted. Ids last until the last style table closes.

#include <string>
#include <string_view>

#include "platform/base/bytes.h"
#include "platform/base/enums.h"
#include "storage/byteorder/swapper.h"
#include "text/fonts/text_platform.h"

namespace loom {

enum class FontNameId : uint16_t { None = 0 };

/// A stored face name, with its NUL.
inline constexpr size_t kFaceNameSize = 32;

enum class FontNameFlag : uint16_t {
    GivenForOther = 0x10,
    GivenForOwn = 0x20,
    MapsSizes = 0x40,  ///< The font map also maps the sizes of this face.
    Derived = 0x80,    ///< The missing name came from the font map.
};

/// `None` for an empty name, and when the table is full.
FontNameId fontNameAdd(std::string_view name, TextPlatform platform = TextPlatform::Own);
/// Ignores case.
FontNameId fontNameFind(std::string_view name, TextPlatform platform = TextPlatform::Own);
FontNameId fontNameFindOrAdd(std::string_view name, TextPlatform platform = TextPlatform::Own);

/// Empty flags leave the entry's own.
void fontNameSetName(FontNameId id, TextPlatform platform, std::string_view name,
                     Flags<FontNameFlag> flags = {});

/// Both are empty for an id that names nothing. The second derives nothing.
std::string fontNameGet(FontNameId id, TextPlatform platform = TextPlatform::Own);
std::string fontNameGetStored(FontNameId id, TextPlatform platform);
Flags<FontNameFlag> fontNameFlags(FontNameId id);

/// After the font map changed: a face that has a name on `kept` forgets the one on the opposite platform.
void fontNamesRemap(TextPlatform kept);
void fontNamesFree();

// The section of a style record. A stored id is a position in it.

void fontNamesWrite(ByteWriter& out);
/// Finds or adds the face; `None` when the section has no such entry.
FontNameId fontNameFromSection(ByteView section, uint16_t storedId);
void fontNamesSwap(Swapper& section);

}  // namespace loom
