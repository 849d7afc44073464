#pragma once

// Inside this folder only: what a `Font` stands for.

#include <string_view>
#include <vector>

#include "platform/base/geometry.h"
#include "platform/drawing/font.h"
#include "platform/text/code_page.h"

namespace loom {

/// How much of each pixel a character covers, from 0 to 255.
struct GlyphImage {
    Rect area{};  ///< relative to the character's start on the baseline
    std::vector<uint8_t> coverage;

    const uint8_t* coverageAt(Point point) const {
        return &coverage[size_t(point.y - area.top) * area.width() + (point.x - area.left)];
    }
};

/// A character is its one or two bytes.
int characterAdvance(Font font, std::string_view character);

/// At least the part of the character that lies in `wanted`. Valid until the next call.
const GlyphImage& glyphImage(Font font, std::string_view character, bool smooth, const Rect& wanted);

/// Where underline and strike-out lie, in rows below the baseline.
struct FontRules {
    int underlineTop = 0;
    int strikeOutTop = 0;
    int thickness = 1;
};

FontRules fontRules(Font font);

/// Calls `visit(character)` for each character of a text.
template <class Visit>
void forEachCharacter(std::string_view text, Visit visit) {
    while (!text.empty()) {
        const size_t size = charSizeAt(text);
        visit(text.substr(0, size));
        text.remove_prefix(size);
    }
}

}  // namespace loom
