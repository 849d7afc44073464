#pragma once

// Media of a plug-in's sprite type inside a display's picture. The media element's reference names the
// format its media are stored under (or, for a linked file, has an extension) that an image reader of the
// viewer services reads besides the program's own pictures; the viewer services give the plug-in asset that
// reads the media, and a sprite instance of it draws them and says where they are hit. Instances are
// made when a sprite object is first drawn or tested and kept in a small table, from which the one used
// longest ago goes when it is full. A linked file that is named anew (its name calculated) is relinked:
// the instance of the old file goes, and one of the new is made.
//
//     if (mediaElemIsPluginMedia(element)) ...
//     pluginSpriteDraw(dc, {.data = sprite.data, .element = element, .rect = rect, .style = style});

#include <optional>

#include "components/media/media_element.h"
#include "components/media/sprite_properties.h"
#include "components/services/viewer_component.h"
#include "graphics/shapes/graphic_style.h"
#include "platform/drawing/dc_handle.h"

namespace loom {

/// Whether the element's media are of a plug-in's image reader.
bool mediaElemIsPluginMedia(const MediaElement& element);

/// The plug-in asset that the viewer services give for the element's media, its media read: for a linked
/// file, of the file they open; else of the media under the reference's format. `Error::FileNotFound` when
/// no plug-in's asset reads them, `Error::ZorbNotFound` while no viewer runs.
Result<ViewerAsset> mediaElemPluginAsset(const MediaElement& element);

/// One sprite object of a picture as it is drawn or tested.
struct PluginSpriteUse {
    ByteView data;  ///< The object's stored element: with the icon, what tells its instance apart.
    const MediaElement& element;
    Rect rect;
    GraphicStyle style;
};

/// Draws through the plug-in: whether it drew; none, with nothing drawn, when no instance could be had or
/// its asset tells no bounds, so that where the media go is not known. A drawing that the plug-in fails
/// leaves what it may have drawn to it.
std::optional<bool> pluginSpriteDraw(Dc dc, const PluginSpriteUse& use);
/// Whether the plug-in says that the point is on its sprite: never outside the rectangle, nor when the
/// plug-in fails to tell; none, as for drawing, when it cannot be asked.
std::optional<bool> pluginSpriteHit(const PluginSpriteUse& use, Point point);
/// The size of the asset's default rectangle; none when it cannot be had.
std::optional<Size> pluginSpriteSize(const PluginSpriteUse& use);
/// A property of the asset, as `spriteGetIntProp` reads it; `LibraryNotFound` also when no instance could be
/// had.
Result<int32_t> pluginSpriteIntProp(const PluginSpriteUse& use, SpriteProperty property);

/// The ink a sprite of a picture is told for a drawing mode.
int32_t pluginSpriteInk(DrawMode mode);

/// Lets go of the instances of the icon's sprite objects, once its display is gone.
void pluginSpritesRelease(IconId icon);
/// Lets go of every instance.
void pluginSpritesForget();
/// How many instances the table keeps at most; 0 refuses every one. For tests.
void pluginSpritesSetLimit(size_t limit);
size_t pluginSpritesLive();

}  // namespace loom
