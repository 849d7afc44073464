/*
 * Reduces an English word to a stem by fixed spelling rules. `stemWord` lower-cases it, drops a
 * possessive ending and then takes one path: strip "ed", "ing" or "s", or look the word up among
 * the irregular forms, whose base is returned as it stands. What the stripping leaves, and a word
 * that took no path, goes through a last step for "ll" and a final 'e', which brings base words to
 * the same spelling as their stripped forms. The irregular forms are loaded once, at the first
 * lookup.
 */
#include "core/search/stemmer.h"

#include <algorithm>
#include <unordered_map>

#include "core/text/strings.h"
#include "platform/base/resources.h"

namespace loom {
namespace {

using BaseForms = std::unordered_map<std::string_view, std::string_view>;

BaseForms loadBaseForms() {
    BaseForms baseForms;
    // A line holds the base and then its forms; a form listed twice takes the later base. The map
    // keeps views into the resource's text, which must outlive it.
    for (std::string_view line : resourceLines(resourceText("search/irregular_forms.txt").value_or(""))) {
        const auto base = strTok(line, " ");
        while (const auto form = strTok(line, " ")) baseForms[*form] = *base;
    }
    return baseForms;
}

std::optional<std::string_view> stemLookupException(std::string_view word) {
    static const BaseForms baseForms = loadBaseForms();
    const auto found = baseForms.find(word);
    return found == baseForms.end() ? std::nullopt : std::optional(found->second);
}

bool isOneOf(char c, std::string_view set) { return set.find(c) != kNotFound; }

bool isVowel(char c) { return isOneOf(c, "aeiou"); }

void cut(std::string& word, size_t count) { word.resize(word.size() - count); }

/// Changes from a vowel to a consonant; 'y' is a vowel after a consonant.
int stemVowelRuns(std::string_view word) {
    int runs = 0;
    bool afterVowel = false;
    for (size_t i = 0; i < word.size(); ++i) {
        // "baby" counts 1: the first 'b' follows no vowel, the second ends the run of 'a', and the
        // 'y' is a vowel.
        const bool vowel = isVowel(word[i]) || (word[i] == 'y' && i > 0 && !afterVowel);
        if (afterVowel && !vowel) ++runs;
        afterVowel = vowel;
    }
    return runs;
}

/// Consonant, vowel, consonant: the ending that takes a silent 'e'.
bool stemEndsCVC(std::string_view word) {
    if (word.size() < 3) return false;
    const std::string_view end = word.substr(word.size() - 3);
    // True for "hop", which may come from "hoping", but not for "box", as 'w', 'x' and 'y' do not
    // count at the end.
    return !isVowel(end[0]) && isVowel(end[1]) && !isOneOf(end[2], "aeiouwxy");
}

bool stemHasVowel(std::string_view word) {
    return isVowel(word.front()) || word.find_first_of("aeiouy", 1) != kNotFound;
}

/// Whether the word ended in a doubled consonant, which is made single where English doubles it for a suffix.
bool stemUndouble(std::string& word) {
    if (word.size() < 3 || word.back() != word[word.size() - 2] || isOneOf(word.back(), "aeiouy"))
        return false;
    // "hopp" becomes "hop", while "miss" and "egg" stay. The result is true even when nothing was
    // removed, so that callers add no 'e'.
    if (word.size() > 3 && !isOneOf(word.back(), "fsz")) word.pop_back();
    return true;
}

void stemRestoreE(std::string& word) {
    if (stemEndsCVC(word)) word += 'e';
}

void stemStripS(std::string& word) {
    constexpr std::string_view kEndingsWithEs[] = {"ches", "shes", "sses", "zzes"};
    if (word.ends_with("ies")) {
        cut(word, 3);
        word += 'y';
    } else {
        const bool addedEs =
            std::ranges::any_of(kEndingsWithEs, [&](auto ending) { return word.ends_with(ending); });
        // "watches" becomes "watch". "boxes" becomes "boxe", and `settleFinalE` takes off the
        // rest.
        cut(word, addedEs ? 2 : 1);
    }
}

void stemStripIng(std::string& word) {
    // Keeps "bring" and "string" whole, since no vowel comes before the ending. The caller's
    // minimum of 5 letters leaves `stemHasVowel` at least two to look at.
    if (!stemHasVowel(std::string_view(word).substr(0, word.size() - 3))) return;
    cut(word, 3);
    if (stemUndouble(word)) return;
    // Gives "leaving" the stem of "leaf".
    if (word.back() == 'v') {
        word.back() = 'f';
    } else if (word.size() == 2 && word.back() == 'y' && isOneOf(word.front(), "dhltv")) {
        word = {word.front(), 'i', 'e'};
    } else {
        stemRestoreE(word);
    }
}

void stemStripEd(std::string& word) {
    if (word.ends_with("eed")) return;
    cut(word, 2);
    if (stemUndouble(word)) return;
    // "tried" becomes "try". Both replacements come before `stemRestoreE`, which judges the new
    // last letter.
    if (word.back() == 'i') word.back() = 'y';
    if (word.back() == 'v') word.back() = 'f';
    stemRestoreE(word);
}

void settleFinalE(std::string& word) {
    // Taken before the 'e' may go, so it names the same letter afterwards. "believe" has 2 runs,
    // loses its 'e' and ends as "belief"; "hope" has 1 and ends in "hop" before the 'e', so it
    // keeps it.
    const size_t beforeE = word.size() - 2;
    const int runs = stemVowelRuns(word);
    if (runs >= 2 || (runs == 1 && !stemEndsCVC(std::string_view(word).substr(0, beforeE + 1))))
        word.pop_back();
    if (word[beforeE] == 'v') word[beforeE] = 'f';
}

}  // namespace

std::string stemWord(std::string_view word) {
    std::string stem(word);
    std::ranges::transform(stem, stem.begin(), asciiToLower);
    if (stem.size() >= 3 && stem.ends_with("'s")) cut(stem, 2);
    if (stem.size() < 4) return stem;

    if (stem.ends_with("ed")) {
        stemStripEd(stem);
    } else if (stem.ends_with("ing") && stem.size() >= 5) {
        stemStripIng(stem);
    } else if (stem.ends_with('s') && !stem.ends_with("ss")) {
        stemStripS(stem);
    } else if (const auto base = stemLookupException(stem)) {
        return std::string(*base);
    }

    // Stripping can leave very little, such as "ty" from "ties", and `settleFinalE` needs a letter
    // before the 'e'.
    if (stem.size() < 3) return stem;
    if (stem.ends_with("ll")) {
        // "fall" becomes "fal", which is what `stemUndouble` makes of "falling".
        stem.pop_back();
    } else if (stem.ends_with('e')) {
        settleFinalE(stem);
    }
    return stem;
}

}  // namespace loom
