#pragma once

// The work of each upgrade step, and what its weight and extra test need. Each rule works on one open
// file, advances the shared progress bar as it goes, and answers 0 or an error.

#include <vector>

#include "core/ids.h"
#include "platform/base/error.h"

namespace loom {

// ---- Records (upgrade_records.cpp)

bool upgradeHasSharedLinkNames(FileIndex file);
Error upgradeSeparateLinkNames(FileIndex file);
bool upgradeRootHeaderIsShort(FileIndex file);
Error upgradeExpandRootIcon(FileIndex file);
/// The records of the user-code tables and the library references that fail their check.
bool upgradeHasBadFunctionRecords(FileIndex file);
Error upgradeDropBadFunctionRecords(FileIndex file);
/// Gives every record the type of its role and has the next commit store it in the current layout.
Error convertRecords(FileIndex file, bool progress);
/// Gives every user variable a stored value, and drops the table that older versions kept them in.
Error convertUserVariables(FileIndex file);
/// Cuts the sound data of Sound icons into records of the current size.
Error convertSoundChunks(FileIndex file);

// ---- Icons (upgrade_icons.cpp)

/// Sets the character map's switches back to their defaults, and teaches the font map the pairs of faces
/// and sizes that the file's styles know on both platforms.
Error upgradeRemapFonts(FileIndex file);
Error upgradeMapTitles(FileIndex file);
Error convertMediaPaths(FileIndex file, bool progress);
Error convertScreenSize(FileIndex file, bool progress);
Error upgradeTextSignatures(FileIndex file);
Error upgradeInitialPositioning(FileIndex file);
Error upgradeKeywords(FileIndex file);
Error convertMovieRates(FileIndex file, bool progress);
Error upgradeSpriteModes(FileIndex file);
Error upgradeTriggers(FileIndex file);

/// The icons that a walk over the whole file visits: a course's below icon 1, a library's below icon 2.
std::vector<IconId> upgradeTreeIcons(FileIndex file);

}  // namespace loom
