#pragma once

// Patterns in which '*' stands for any run of characters, '?' for any one, and a backslash makes the next
// character literal.

#include <optional>
#include <string_view>

namespace loom {

struct WildcardOptions {
    bool ignoreCase = false;
    /// Punctuation in the input that the pattern does not ask for is passed over.
    bool ignorePunctuation = false;
    /// A '*' takes as much as it can, not as little. At the pattern's end it always takes the rest.
    bool longest = false;
};

/// How many bytes from the start of `input` the whole pattern matches; nothing when it does not.
std::optional<size_t> matchWildcard(std::string_view input, std::string_view pattern,
                                    WildcardOptions options = {});

/// The offset of the first character from which the pattern matches, with its case; or `kNotFound`.
size_t matchFindWildcard(std::string_view text, std::string_view pattern);

/// The offset of the next single-byte `c` from `from` on, or `kNotFound`.
size_t matchFindChar(std::string_view text, size_t from, char c, bool ignoreCase);
/// The offset of the first `c` that no backslash makes literal, or `kNotFound`.
size_t matchFindUnescaped(std::string_view text, char c);

}  // namespace loom
