#pragma once

// The bytes of a packed text and the struct that stands for them.

#include "text/object/text_object.h"

namespace loom {

enum class PackedTextFlag : uint8_t {
    NeedsNoMapping = 1,  ///< No character differs between the platforms.
    EditLocked = 2,
};

struct PackedText {
    Rect textRect;
    Rect frameRect;
    int16_t lineSpacing = kSingleLineSpacing;
    DrawMode mode = DrawMode::Opaque;
    Color backColour;
    int16_t border = kNoTextBorder;
    std::optional<TextScrollRecord> scrollBar;
    bool scrolling = false;
    bool smooth = false;
    TextPlatform charset = TextPlatform::Own;
    Flags<PackedTextFlag> flags;

    std::vector<TextRun> runs;
    std::vector<TextLine> lines;  ///< Empty when the reader must lay the text out.
    std::vector<TextItem> items;
    ByteView styles;
    std::string_view characters;
};

/// Lines that do not fit the stored form are left out.
Bytes packedTextWrite(const PackedText& text);
/// Nothing unless every section lies within the block and every position within the characters. The views
/// of the result point into the block.
std::optional<PackedText> packedTextRead(ByteView block);

}  // namespace loom
