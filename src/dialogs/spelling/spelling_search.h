// One check of the spelling: the words of the chosen icons, one misspelled word after another, each shown
// where the author would edit it.
#pragma once

#include <optional>
#include <string>

#include "dialogs/find/find_scope.h"
#include "text/search/find_engine.h"

namespace loom {

/// A misspelled word, and where it stands.
struct Misspelling {
    FindMatch match;  ///< Its range is that of the word alone.
    std::string word;
    /// The bytes of punctuation before and after it, which the search saw as part of the word.
    int before = 0;
    int after = 0;
};

enum class SpellStep : uint8_t { Found, Exhausted, Aborted };

class SpellingSearch {
public:
    /// Only `within` when there is one, whatever `places` says.
    SpellingSearch(SearchIcons icons, Flags<FindPlace> places,
                   std::optional<FindWithin> within = std::nullopt);

    /// Finds the next misspelled word and shows it. Esc between words ends the search, and so does a word
    /// whose place cannot be shown.
    SpellStep next();
    const Misspelling& current() const { return *current_; }

    /// Puts the text in place of the word that is shown; false when that is refused.
    bool change(std::string_view replacement);

    /// Closes what was opened to show the words.
    void close();

private:
    std::optional<Misspelling> nextMisspelling();

    FindState search_;
    std::optional<Misspelling> current_;
};

/// The word of a match of the whole-word search: without the punctuation around it, and no longer than
/// `kSpellWordLimit`. Nothing when no letter is left. `start` says how many bytes were taken off the front,
/// and `length` how long the word is in the text, where it may be longer than what is checked.
struct SpellWord {
    std::string word;
    int start = 0;
    int length = 0;
};
std::optional<SpellWord> spellWordOf(std::string_view token);

}  // namespace loom
