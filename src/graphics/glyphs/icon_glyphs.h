// The pictures that stand for icons in maps, palettes, menus and the descriptions of models.
#pragma once

#include "core/ids.h"
#include "graphics/glyphs/glyphs.h"
#include "storage/icons/icon_types.h"

namespace loom {

Glyph mapIconTypePicture(IconType type);
/// Also tells the kinds of Decision, Calculation and Navigate icons apart.
Glyph mapIconPicture(IconId icon);
Glyph mapResponseSymbol(AttachKind type);
/// The picture that a model's description keeps for its first icon, when icons of that type show it; else
/// the picture of the type.
Glyph mapModelPicture(IconType type, int32_t picture);

}  // namespace loom
