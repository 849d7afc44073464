#pragma once

// Work on whole tables: dropping what is unused, and following changes of styles and fonts.

#include <set>

#include "text/styles/style_table.h"

namespace loom {

/// Frees the unnamed styles that no icon or button uses, and the hyperlink icons that no style links to.
void txtStyleTableCompact(FileIndex file);
void txtStyleCompactAll();

/// Notes that the style was redefined; `marks` are some of `kRedefinitionMarks`.
void txtStyleMarkUsedBy(TextStyleId id, Flags<TextStyleFlag> marks);
/// Lays out again the texts that use a redefined style. The marks stay until that has succeeded.
void txtStyleRedefineAll(bool force);

/// Teaches the font map the pairs of faces and sizes of a converted file, calling `step` for each style.
void txtStyleRemapFonts(FileIndex file, const std::function<void()>& step = {});

/// What the styles of the course and its libraries make of one face.
struct FaceUse {
    FontNameId name = FontNameId::None;
    int useCount = 0;
    bool usedByLocal = false;  ///< By an unnamed style that an icon refers to.
    std::set<int> sizes;
    std::set<int> sizesOnlyHere;  ///< Those for which the other platform's size is not known.
};

/// In the order of their ids.
std::vector<FaceUse> txtStyleFacesInUse();

bool txtStyleFontNameUsed(FontNameId name);
bool txtStyleFontSpecUsed(FontSpecId spec, bool mustSetSize);

}  // namespace loom
