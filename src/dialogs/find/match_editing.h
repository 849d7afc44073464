#pragma once

// Shows a match where the author would edit it, and changes it there.

#include "text/search/icon_search.h"

namespace loom {

/// For `FindOptions::editedTexts`: an open calculation window has the text that counts.
std::optional<std::vector<std::string>> findEditedTexts(IconId icon, FindPlace place);

/// Stores the display that is being edited, so that a search reads what the author sees. False when the
/// editor refuses.
bool findLeaveDisplayEdit();

enum class OpenCalculation : bool { AskAuthor, Apply };

/// Closes what was opened for `shown` and is of no use to `next`. False when an edit cannot be ended.
bool findOpenMatch(const std::optional<FindMatch>& shown, const std::optional<FindMatch>& next,
                   OpenCalculation calculation);

/// Opens its map, display or calculation, and selects its characters.
bool findSelectMatch(const FindMatch& match);

enum class MatchChange : uint8_t { Refused, Replaced, KeywordRemoved };

/// Replaces a match that `findSelectMatch` has shown, and makes `match` describe the new text.
MatchChange findShowMatchText(FindMatch& match, std::string_view replacement);

}  // namespace loom
