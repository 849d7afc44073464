#pragma once

// The titles of icons. They compare without regard to case, and full-width characters as half-width ones.

#include <cstdint>
#include <string>
#include <string_view>

#include "storage/icons/icon_types.h"

namespace loom {

/// A longer title is cut.
inline constexpr size_t kMaxTitleLength = 409;

// ---- Reading

/// The stored title; for a Navigate icon without one of its own, the one made from its destination.
std::string iconGetTitle(IconId icon);
/// True for such a Navigate icon.
bool iconHasGeneratedTitle(IconId icon);

/// The title as the author sees it: a Conditional response shows its condition, the top of a course or
/// library the file's title, and a hyperlink's Navigate icon the styles that use it.
std::string titleGet(IconId icon);
/// The same, but a blank one reads like "Display icon with ID 65543".
std::string titleGetOrDefault(IconId icon);
/// The titles from the top of the tree down to the icon, joined by ':'.
std::string iconPathTitle(IconId icon, size_t maxLength = std::string::npos);

/// "Display", "Motion", ...
std::string iconTypeName(IconType type);

// ---- Writing

/// An empty text removes the title. The reserved icons take none, and succeed.
bool iconSetTitle(IconId icon, std::string_view text);
void iconDeleteTitle(IconId icon);

/// A code of the calculation language's errors; any of the compiler's may appear beside these.
enum class TitleError : int16_t { None = 0, OutOfMemory = 11, Failed = 18 };

/// What an editor calls. The title of a Conditional response is compiled and stored as its condition.
TitleError titleSet(IconId icon, std::string_view text);

/// Keeps `sel::kMatchAnyText` of a Text Entry response in step with its title `text`.
void titleUpdateExpressionFlag(IconId icon, std::string_view text);
/// Has every window and dialog that shows the icon's title show the new one.
void titleRefreshWindows(IconId icon);

// ---- Finding and checking

struct TitleMatch {
    IconId icon;
    bool unique = false;  ///< No second icon has the title.
};

/// The first icon with that title, other than `except`.
IconId iconFindByTitle(FileIndex file, std::string_view text, IconId except = {});
TitleMatch iconMatchTitle(FileIndex file, std::string_view text, IconId except = {});

/// The titles that cannot be unique, as numbers in the string table.
enum class ReservedTitle : uint16_t {
    Untitled = 1232,
    CalcsFromMap = 1233,
    DeletedIcon = 1234,
    DeletedFunction = 1235,
    DeletedVariable = 1236,
};

std::string reservedTitle(ReservedTitle which);
bool titleIsReserved(std::string_view text);

/// True when the icon cannot have the title, because it or the title's holder is named with '@'.
bool titleIsTaken(IconId icon, std::string_view text);
/// The opposite; a refusal is explained in an alert.
bool titleCheckUnique(IconId icon, std::string_view text);

/// `text` with its final digits replaced by a number that no title of the file has after that beginning.
std::string titleMakeUnique(FileIndex file, std::string_view text, size_t maxLength = kMaxTitleLength);

// ---- The tables behind the titles

/// What the file's hash table holds for a title; never 0.
uint16_t iconTitleHash(std::string_view text);
void fileBuildTitleHashes(FileIndex file);

enum class TitleList : uint8_t {
    HighCharacters,  ///< List 1: titles with characters above 127, written under a character map.
    Foreign,         ///< List 2: titles still in the other platform's character set.
};

bool iconInTitleList(IconId icon, TitleList which);
void iconSetInTitleList(IconId icon, TitleList which, bool member);
/// Adds the icon to the first list when its title has such characters.
void iconUpdateTitleList(IconId icon);
/// Translates the foreign titles for good.
bool fileRebuildTitleLists(FileIndex file);

}  // namespace loom
