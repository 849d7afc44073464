// The checking of words: the system's dictionaries that the settings name, the author's personal dictionary,
// and the words that the author ignores during one check.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/base/error.h"
#include "platform/text/spelling.h"

namespace loom {

/// Reads the settings of section "SSCE User", writing the defaults of those that are absent, and opens the
/// dictionaries. Called at the start of every search; the words ignored in the last one are forgotten.
/// `Error::FileNotFound` when the main dictionary is missing, with its path in `spellMainDictionaryPath`.
Error spellEngineSetup();
void spellEngineEnd();
std::string spellMainDictionaryPath();

/// The longest word that is checked; a longer one is checked as its start.
inline constexpr size_t kSpellWordLimit = 31;

/// True for a word that the dictionaries hold, that the author ignores or added, and for one that they
/// cannot hold, which is not checked at all.
bool spellCheckWord(std::string_view word);
/// What the author is offered in place of a misspelled word, best first: none when even the best comes less
/// than `kSpellGoodScore` near, else those at least that near and within `kSpellScoreRange` of the best.
std::vector<std::string> spellSuggestions(std::string_view word);
/// The best suggestion when it comes at least `kSpellGoodScore` near.
std::optional<std::string> spellCorrection(std::string_view word);
inline constexpr int kSpellGoodScore = 60;
inline constexpr int kSpellScoreRange = 20;
/// Of the dictionary's suggestions, as many as the author is shown.
inline constexpr size_t kSpellSuggestionLimit = 10;

/// Which of the scored suggestions, best first, are offered.
std::vector<std::string> spellOffered(const std::vector<SpellingSuggestion>& suggestions);

/// For the rest of this check.
void spellIgnoreAll(std::string_view word);
/// To the personal dictionary, which keeps it.
void spellAddToPersonal(std::string_view word);

/// Whether the settings ask that misspelled words be changed to their best suggestion without asking.
bool spellAutoCorrect();
/// What "Options..." of the Spelling dialog shows and changes: the names of the main dictionaries, separated
/// by commas, and whether misspelled words are changed without asking.
struct SpellingOptions {
    std::string dictionaries;
    bool autoCorrect = false;
};
SpellingOptions spellReadOptions();
/// Takes effect at the next check.
void spellWriteOptions(const SpellingOptions& options);

/// The file of the personal dictionary, in the drive form: its words, one a line.
std::string spellPersonalDictionaryPath();
/// The words of the personal dictionary, none when it has no file yet.
std::vector<std::string> spellPersonalWords();
/// Makes the personal dictionary hold those words and no others, from the next check on.
Error spellWritePersonalWords(const std::vector<std::string>& words);

}  // namespace loom
