#pragma once

// A spelling dictionary of the system's: a pair of files NAME.aff and NAME.dic. Words go in and come out in
// the code page; a word that the dictionary's own encoding cannot hold is never looked up.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"

namespace loom {

/// A word offered in place of a misspelled one, with how near it comes to it: 100 for a change of letter
/// case only, 15 less for each letter added, left out, changed or swapped with its neighbour.
struct SpellingSuggestion {
    std::string word;
    int score = 0;
};

/// The score of `suggestion` as a replacement of `word`, from 0 to 100.
int spellingScore(std::string_view word, std::string_view suggestion);

class SpellingDictionary {
public:
    /// The dictionaries of those names in the folder (drive form): the first is the main one, and the
    /// others add their words. `Error::FileNotFound` when the first is missing.
    static Result<SpellingDictionary> open(std::string_view folder, const std::vector<std::string>& names);

    /// Whether the dictionary's encoding can hold every letter of the word.
    bool canHold(std::string_view word) const;
    bool accepts(std::string_view word) const;
    /// Best first; only those that the code page can hold.
    std::vector<SpellingSuggestion> suggestions(std::string_view word) const;
    /// For as long as the dictionary is open.
    void add(std::string_view word);

private:
    struct Engine;
    explicit SpellingDictionary(std::shared_ptr<Engine> engine) : engine_(std::move(engine)) {}

    std::shared_ptr<Engine> engine_;
};

}  // namespace loom
