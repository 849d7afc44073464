#pragma once

// The name under which links from courses find a library icon again. Link names compare without case.

#include <string>
#include <string_view>

#include "storage/icons/icon_titles.h"

namespace loom {

/// Empty when the icon has none.
std::string iconGetLinkName(IconId icon);

/// An empty text removes the name; the reserved icons take none. False, with nothing changed, when the
/// file's names cannot be read or take no more.
bool iconSetLinkName(IconId icon, std::string_view text);
void iconDeleteLinkName(IconId icon);

/// Which stored entry holds the icon's link name; 0 for none. In files of early versions icons may share one.
uint32_t iconLinkNameEntry(IconId icon);
/// Gives such an icon a stored name of its own, made unique among the icons of its type.
bool iconSeparateLinkName(IconId icon);

/// The first icon of that type with that link name, other than `except`.
IconId iconFindByLinkName(FileIndex file, IconType type, std::string_view text, IconId except = {});

/// `text` with its final digits replaced by a number that makes it new among the icons of that type.
std::string linkNameMakeUnique(FileIndex file, IconType type, std::string_view text,
                               size_t maxLength = kMaxTitleLength);

}  // namespace loom
