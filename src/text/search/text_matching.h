#pragma once

#include "text/object/text_object.h"

namespace loom {

struct TextQuery {
    std::string pattern;  ///< With the wildcards of wildcard.h.
    bool matchCase = false;
    bool wholeWord = false;  ///< With a wildcard, a match is then a single word.

    bool operator==(const TextQuery&) const = default;
};

/// The first match that starts at `from` or later, and the last that starts before `before`. A match is
/// never empty.
std::optional<TextRange> findInText(std::string_view text, const TextQuery& query, int from = 0);
std::optional<TextRange> findInTextBackwards(std::string_view text, const TextQuery& query, int before);

}  // namespace loom
