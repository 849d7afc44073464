#pragma once

// Judges what a learner typed against the pattern of a Text Entry response.
//
// A pattern is alternatives separated by '|', each of them words with wildcards (see wildcard.h). One that
// starts with "#2" counts only at the second attempt; one that starts with '~' matches when too few of its
// words do.

#include <string>
#include <string_view>

#include "core/containers/id_set.h"
#include "platform/base/enums.h"

namespace loom {

/// The bits are those of the response's stored options byte.
enum class MatchOption : uint8_t {
    Incremental = 0x04,
    IgnoreWordOrder = 0x08,
    IgnoreExtraWords = 0x10,
    IgnoreSpaces = 0x20,
    IgnorePunctuation = 0x40,
    IgnoreCapitalization = 0x80,
};
using MatchOptions = Flags<MatchOption>;

struct TextPattern {
    std::string_view text;  ///< Only the first 409 bytes count.
    MatchOptions options;
    int matchAtLeast = 0;  ///< 0 asks for every word of an alternative.
};

/// `hits` records the pattern words that have been matched, as word number | alternative number << 10.
/// Incremental matching needs the same set from attempt to attempt.
bool matchTextFind(const TextPattern& pattern, std::string_view typed, int attempt, IdSet* hits = nullptr);

/// An icon title as a pattern: cut at the first "--", and with each backslash replaced by the character it
/// makes literal.
std::string matchStripComment(std::string_view title);

}  // namespace loom
