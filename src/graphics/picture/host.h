#pragma once

#include "core/ids.h"
#include "graphics/picture/pig_shape.h"

namespace loom {

/// What a text shows in the place of its embedded expressions.
enum class PigFieldMode : uint8_t { Values, Source, Nothing };

/// Implemented by the text objects.
class PictureTextHost {
public:
    virtual ~PictureTextHost() = default;

    /// Unpacks a text with the styles of the icon's file (through its library link), lays it out and draws.
    virtual PigError drawText(Dc dc, const PigEmbedded& text, IconId icon, PigFieldMode fields) = 0;
};

void pigSetTextHost(PictureTextHost* host);

/// Where a sprite object is drawn: media that cannot be had show as a placeholder only while editing.
enum class PigSpritePass : uint8_t { Running, Editing };

/// Implemented by the media elements, whose stored form a sprite object holds.
class PictureSpriteHost {
public:
    virtual ~PictureSpriteHost() = default;

    /// Draws the media of the sprite in its rectangle with the style's mode, for the icon that holds it.
    virtual PigError drawSprite(Dc dc, const PigEmbedded& sprite, IconId icon, const GraphicStyle& style,
                                PigSpritePass pass) = 0;
    /// Whether a point of the picture lies on the sprite: where a plug-in's media say, and in a run where a
    /// picture draws in the style's mode; none for media that leave it to the sprite's rectangle.
    virtual std::optional<bool> hitSprite(const PigEmbedded& sprite, IconId icon, const GraphicStyle& style,
                                          Point point, PigSpritePass pass) = 0;
    /// Where the sprite shows: its rectangle, or, when that is empty, a rectangle of its media's own size at
    /// its corner.
    virtual Rect spriteRect(const PigEmbedded& sprite, IconId) { return sprite.rect; }
    /// Where the sprite's data hold the 32-bit number of a record of the picture's file that keeps its
    /// media; none when the media lie elsewhere.
    virtual std::optional<size_t> spriteRecordOffset(ByteView data) = 0;
    /// The sprite's data as another icon can take them: with the text that names its media. None when they
    /// stay as they are.
    virtual std::optional<Bytes> portableSprite(ByteView data, IconId icon) = 0;
    /// Data that came from elsewhere made the icon's own: what names the media goes into the icon. None when
    /// they stay as they are.
    virtual std::optional<Bytes> adoptSprite(ByteView data, IconId icon) = 0;
};

void pigSetSpriteHost(PictureSpriteHost* host);
/// The installed host; null without one.
PictureSpriteHost* pigSpriteHost();

}  // namespace loom
