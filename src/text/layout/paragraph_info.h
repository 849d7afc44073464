#pragma once

#include "text/object/text_object.h"

namespace loom {

/// No indent leaves a line less room than this.
inline constexpr int kMinLineWidth = 20;

struct TextTabStop {
    int x = 0;
    bool decimal = false;
};

/// A paragraph's attributes in the coordinates of its text.
struct ParaInfo {
    ParaAlign align = ParaAlign::Left;
    int firstIndent = 0;  ///< From `left`.
    int left = 0;
    int right = 0;
    std::vector<TextTabStop> tabs;  ///< From left to right.
};

/// What a complete style makes of the text's rectangle.
ParaInfo textRunParagraph(const TextObject& object, const TextStyle& style);
/// That of the paragraph which holds the position, by the runs as they are.
ParaInfo textObjParaInfo(const TextObject& object, int position);

}  // namespace loom
