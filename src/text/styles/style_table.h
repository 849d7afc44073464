#pragma once

// The text styles of each open file. Texts name them by number, and a style keeps its number until it is
// freed. The file's slot opens, saves and closes its table: see text_styles_start.h.

#include <vector>

#include "core/ids.h"
#include "text/styles/text_style.h"

namespace loom {

using TextStyleId = FileScopedId<struct TextStyleTag>;

/// The named style that sets every attribute, and the copy of it that every text starts from.
inline constexpr uint16_t kDefaultStyleNumber = 1;
inline constexpr uint16_t kDefaultCopyNumber = 2;
constexpr TextStyleId defaultTextStyle(FileIndex file) { return {file, kDefaultStyleNumber}; }
constexpr TextStyleId defaultTextStyleCopy(FileIndex file) { return {file, kDefaultCopyNumber}; }
inline constexpr uint16_t kMaxStyleNumber = 32767;

/// The style that button labels start with.
TextStyleId txtStyleButtonStyle(FileIndex file);

bool txtStyleExists(TextStyleId id);
/// The style, which stays where it is until its table closes. For an id that names none it is an empty
/// one, and changing that has no effect.
TextStyle& txtStyleLock(TextStyleId id);

/// The file's styles in the order of their numbers; and those of the course and all open libraries.
std::vector<TextStyleId> txtStylesOf(FileIndex file);
std::vector<TextStyleId> txtStylesOfAllFiles();
/// The course and the libraries that have a table.
std::vector<FileIndex> txtStyleFiles();

/// A style under the lowest free number: empty, the same as a temporary one, or a copy of `style`. The
/// null id when the table is full or not open.
TextStyleId txtStyleAlloc(TextStyleKind kind, FileIndex file);
TextStyleId txtStyleNew(TextStyleKind kind, FileIndex file);
TextStyleId txtStyleAdd(TextStyle style, FileIndex file);
void txtStyleFree(TextStyleId id);

/// "(Default Style)", a named style's name, or else its description.
std::string txtStyleName(TextStyleId id);
/// Ignores case. The null id when no named style but `except` has that name.
TextStyleId txtStyleFindByName(FileIndex file, std::string_view name, TextStyleId except = {});

/// The Navigate icon of its hot text, or the null id.
IconId txtStyleLink(TextStyleId id);
/// "Text Style: " and the name of the first named style that links to the icon.
std::string txtStyleLinkingStyleText(IconId navigate);

/// Takes `TextStyleFlag::ButtonLabel` from every style.
void txtStyleClearButtonFlags(FileIndex file);

// Whole tables.

/// A table with only the three styles that every file has.
Error txtStyleTableOpen(FileIndex file);
/// The record manager's error when the record cannot be had, and `DamagedFile` for a record that is no
/// style table. A style table damaged inside gives the file the three standard styles, which is noted as
/// a lost part; its record keeps its bytes.
Error txtStyleTableLoad(FileIndex file);
Error txtStyleTableRead(FileIndex file, ByteView record);
Error txtStyleTableSave(FileIndex file);
/// The font names and specifications go with the last table.
void txtStyleTableClose(FileIndex file);

/// The stored form of the whole table, and of some of its styles without their links.
Bytes txtStylePackTable(FileIndex file);
Bytes txtStylePackUsed(FileIndex file, std::span<const uint16_t> numbers);

}  // namespace loom
