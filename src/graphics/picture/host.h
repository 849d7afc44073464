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

}  // namespace loom
