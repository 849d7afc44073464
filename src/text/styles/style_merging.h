#pragma once

// Brings styles from the clipboard or another file into a table without making duplicates.

#include <map>

#include "text/styles/style_table.h"

namespace loom {

/// As `txtStyleCompare` of the two styles, but links that lead into different files count as equal.
TextAttributes txtStyleCompare(TextStyleId a, TextStyleId b);

/// Another lasting style of its table that is the same in kind and attributes, or the null id.
TextStyleId txtStyleFindSame(TextStyleId id);

/// What becomes of a named style whose name another style bears.
enum class StyleMerging : uint8_t {
    AlwaysAdd = 0,
    UseNamesake = 1,
    RenameIfDifferent = 2,  ///< "Title" is then "Title2", "Title3" or whichever is equal or free.
};

/// A style of its table to use in its place, or the null id. It may rename the style.
TextStyleId txtStyleFindEquivalent(TextStyleId id, StyleMerging merging);

/// "Heading2" for "Heading", "Item10" for "Item9".
std::string txtStyleNextName(std::string_view name);

/// For each number in a stored table, the number of that style in the table that it was added to.
using StyleNumberMap = std::map<uint16_t, uint16_t>;

/// Adds the styles of a stored table, as far as there is room. A damaged one adds nothing.
Result<StyleNumberMap> txtStyleReadBlock(ByteView block, FileIndex file);
/// 0 for a number that the block did not have.
uint16_t txtStyleBlockMap(const StyleNumberMap& map, uint16_t storedNumber);

struct CopiedStyle {
    TextStyleId id;  ///< The null id when there is no such style or no room.
    bool added = false;
};

/// A custom cursor comes along. A link keeps its number, which the caller must translate.
CopiedStyle txtStyleCopyToFile(TextStyleId source, FileIndex target, StyleMerging merging);

/// Whether a named style of `source` has a namesake with other attributes in `target`.
bool txtStyleNamesConflict(FileIndex source, FileIndex target);

}  // namespace loom
