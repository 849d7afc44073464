// The words around a match, on one line.
#pragma once

#include "text/object/text_object.h"

namespace loom {

struct Excerpt {
    std::string text;
    TextRange match{};
};

/// Shorter than `length`, and cut between words where that can be done.
Excerpt navMatchExcerpt(std::string_view text, int length, TextRange match);
/// Takes a word off the side that has more context, or at last a character off the match. False when
/// nothing is left to take.
bool navShortenExcerpt(Excerpt& excerpt);

}  // namespace loom
