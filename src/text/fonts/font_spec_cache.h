#pragma once

// One measured `FontSpec` for each face and size in use. Ids last until the last style table closes.

#include "text/fonts/font_spec.h"

namespace loom {

enum class FontSpecId : uint16_t { None = 0 };

/// Both give `None` when the cache is full.
FontSpecId fontSpecCreate(FontNameId name, int points);
FontSpecId fontSpecAdd(FontNameId name, FontSpec spec);

FontSpecId fontSpecFind(FontNameId name, int points);
FontSpecId fontSpecFindByOtherSize(FontNameId name, int size);

/// It stays where it is while its id lasts. An id that names nothing gives one with all measures 0.
const FontSpec& fontSpecLock(FontSpecId id);
/// `fontSpecSetMode` on the cached one; false for an id that names nothing.
bool fontSpecSetCachedMode(FontSpecId id, FontMode mode);
FontNameId fontSpecNameId(FontSpecId id);
int fontSpecSize(FontSpecId id, TextPlatform platform = TextPlatform::Own);

/// After the font map changed: see `fontSpecNormalize`. What lost its size here gets it anew.
void fontSpecRemapAll(TextPlatform kept);
void fontSpecsFree();

// The section of a style record. A stored id is a position in it.

void fontSpecsWrite(ByteWriter& out);
/// Finds or adds the size for that face; `None` when the section has no such entry.
FontSpecId fontSpecFromSection(ByteView section, uint16_t storedId, FontNameId name);
void fontSpecsSwap(Swapper& section);

}  // namespace loom
