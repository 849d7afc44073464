#pragma once

#include <string_view>

namespace loom {

/// What word scanning asks of the text engine in double-byte mode, where words need no blanks between them.
class WordBreaker {
public:
    virtual ~WordBreaker() = default;

    /// The length of the word that `text` starts with.
    virtual size_t wordLength(std::string_view text) = 0;
};

/// Null takes it away; words then end only at white space.
void setWordBreaker(WordBreaker* breaker);

}  // namespace loom
