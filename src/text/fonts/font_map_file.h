#pragma once

// The font map and the character map as a text that an author can edit. resources/fonts/FONTMAP.TXT is the
// default one, and explains the syntax.

#include <string>
#include <string_view>

#include "core/files/file_ref.h"

namespace loom {

enum class FontMapLoading : bool {
    Replace,
    Merge,  ///< The pairs of faces that the text does not name stay, behind those that it does.
};

/// A line that makes no sense is reported with an alert and skipped. `path` is for those alerts.
void fontmapLoadText(std::string_view text, std::string_view path, FontMapLoading loading);
Error fontmapLoadFile(const FileRef& file, FontMapLoading loading);

/// FONTMAP.TXT from the program's folder, or else the built-in one.
void fontmapLoadDefault();

/// Both maps, and as comments the faces and sizes in use that they do not cover.
std::string fontmapText();
/// First drops the styles that nothing uses.
Error fontmapSaveFile(const FileRef& file);

}  // namespace loom
