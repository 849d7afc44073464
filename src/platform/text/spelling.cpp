/*
 * Checks words against a Hunspell dictionary and ranks its suggestions. `open` finds the files and
 * builds the engine; after that each word is converted from the program's code page to the
 * dictionary's encoding before Hunspell sees it, and suggestions are converted back and scored by
 * their distance from the word. A word that the encoding cannot express never reaches Hunspell.
 */
#include "platform/text/spelling.h"

#include <hunspell/hunspell.hxx>

#include <algorithm>
#include <filesystem>

#include "platform/system/paths.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

enum class DictionaryEncoding : uint8_t { Utf8, Latin1, Ascii };

DictionaryEncoding encodingOf(const std::string& name) {
    if (name == "UTF-8" || name == "utf-8") return DictionaryEncoding::Utf8;
    if (name == "ISO8859-1" || name == "ISO-8859-1") return DictionaryEncoding::Latin1;
    // Any other encoding is limited to ASCII: plain words can still be checked, while a word with
    // an accent is refused by `toDictionary`.
    return DictionaryEncoding::Ascii;
}

/// Nothing when the word has a character that the encoding lacks.
std::optional<std::string> toDictionary(std::string_view word, DictionaryEncoding encoding) {
    std::string out;
    for (const char c : word) {
        const char32_t character = toUnicode(c);
        if (character < 0x80) {
            out += char(character);
        } else if (encoding == DictionaryEncoding::Utf8) {
            out += toUtf8(std::string_view(&c, 1));
        } else if (encoding == DictionaryEncoding::Latin1 && character >= 0xA0 && character <= 0xFF) {
            // From 0xA0 to 0xFF the Latin-1 byte equals the character's number. A curly
            // apostrophe, 0x2019, has no such byte, so the whole word is refused.
            out += char(character);
        } else {
            return std::nullopt;
        }
    }
    return out;
}

std::optional<std::string> fromDictionary(const std::string& word, DictionaryEncoding encoding) {
    if (encoding == DictionaryEncoding::Utf8) return fromUtf8Exact(word);
    std::string out;
    for (const char c : word) {
        // Goes through `uint8_t` because a signed char would turn 0xE9 into a huge character
        // number.
        const std::optional<char> byte = fromUnicode(char32_t(uint8_t(c)));
        if (!byte) return std::nullopt;
        out += *byte;
    }
    return out;
}

/// Letters added, left out, changed or swapped with a neighbour, in any letter case.
int editDistance(std::string_view from, std::string_view to) {
    // `cost[i][j]` is the least number of edits that turn the first `i` letters of `from` into the
    // first `j` of `to`; the answer is the last cell.
    std::vector<std::vector<int>> cost(from.size() + 1, std::vector<int>(to.size() + 1));
    // Against an empty text, each letter is one left out or one added.
    for (size_t i = 0; i <= from.size(); ++i) cost[i][0] = int(i);
    for (size_t j = 0; j <= to.size(); ++j) cost[0][j] = int(j);
    for (size_t i = 1; i <= from.size(); ++i) {
        for (size_t j = 1; j <= to.size(); ++j) {
            const bool same = charToLower(from[i - 1]) == charToLower(to[j - 1]);
            // The cheapest of leaving out a letter, adding one, and keeping or changing one.
            cost[i][j] =
                std::min({cost[i - 1][j] + 1, cost[i][j - 1] + 1, cost[i - 1][j - 1] + (same ? 0 : 1)});
            // Two neighbours swapped cost one edit instead of two: for "teh" and "the" the last
            // cell becomes `cost[1][1] + 1`, which is 1. The tests on `i` and `j` keep the indices
            // from going below 0.
            if (i > 1 && j > 1 && charToLower(from[i - 1]) == charToLower(to[j - 2]) &&
                charToLower(from[i - 2]) == charToLower(to[j - 1]))
                cost[i][j] = std::min(cost[i][j], cost[i - 2][j - 2] + 1);
        }
    }
    return cost[from.size()][to.size()];
}

constexpr int kScoreOfAnEdit = 15;
constexpr int kScoreOfLetterCase = 5;

}  // namespace

int spellingScore(std::string_view word, std::string_view suggestion) {
    // "teh" to "the" is one edit and scores 85. Seven edits would give -5, which is raised to 0
    // below.
    int score = 100 - kScoreOfAnEdit * editDistance(word, suggestion);
    // The distance ignores case, so "paris" and "Paris" would score 100 like identical words; this
    // makes it 95. Case costs nothing more once there is an edit.
    if (score == 100 && word != suggestion) score -= kScoreOfLetterCase;
    return std::max(score, 0);
}

struct SpellingDictionary::Engine {
    // Must stay ahead of `encoding`: members are initialised in the order of declaration, and
    // `encoding` is read from the loaded dictionary.
    Hunspell hunspell;
    DictionaryEncoding encoding;

    Engine(const std::string& aff, const std::string& dic)
        : hunspell(aff.c_str(), dic.c_str()), encoding(encodingOf(hunspell.get_dict_encoding())) {}
};

Result<SpellingDictionary> SpellingDictionary::open(std::string_view folder,
                                                    const std::vector<std::string>& names) {
    const std::optional<std::string> hostFolder = pathToHost(folder);
    if (!hostFolder || names.empty()) return Error::FileNotFound;
    const auto filesOf = [&hostFolder](const std::string& name) {
        const std::filesystem::path base = std::filesystem::path(*hostFolder) / toUtf8(name);
        // The endings are appended, not put in place of an extension, so a name with a dot in it
        // stays whole.
        return std::pair(base.string() + ".aff", base.string() + ".dic");
    };
    const auto [aff, dic] = filesOf(names.front());
    std::error_code ignored;
    // The first name must have both files, as the engine is built from the pair.
    if (!std::filesystem::is_regular_file(aff, ignored) || !std::filesystem::is_regular_file(dic, ignored))
        return Error::FileNotFound;
    auto engine = std::make_shared<Engine>(aff, dic);
    // Further names add only their word lists, which are read under the affix rules of the first.
    // One without a file is passed over without an error.
    for (size_t more = 1; more < names.size(); ++more) {
        const std::string extra = filesOf(names[more]).second;
        if (std::filesystem::is_regular_file(extra, ignored)) engine->hunspell.add_dic(extra.c_str());
    }
    return SpellingDictionary(std::move(engine));
}

bool SpellingDictionary::canHold(std::string_view word) const {
    // Tells a word that the dictionary cannot express from one that it does not know; `accepts`
    // gives false for both.
    return toDictionary(word, engine_->encoding).has_value();
}

bool SpellingDictionary::accepts(std::string_view word) const {
    const std::optional<std::string> text = toDictionary(word, engine_->encoding);
    return text && engine_->hunspell.spell(*text);
}

std::vector<SpellingSuggestion> SpellingDictionary::suggestions(std::string_view word) const {
    const std::optional<std::string> text = toDictionary(word, engine_->encoding);
    std::vector<SpellingSuggestion> found;
    if (!text) return found;
    for (const std::string& suggestion : engine_->hunspell.suggest(*text)) {
        // A suggestion with a character outside the program's code page is dropped, as the program
        // could not show it in its text.
        if (std::optional<std::string> converted = fromDictionary(suggestion, engine_->encoding)) {
            // Scored before the move below empties the string.
            const int score = spellingScore(word, *converted);
            found.push_back({std::move(*converted), score});
        }
    }
    // The dictionary's own order stays among suggestions that come equally near.
    std::stable_sort(
        found.begin(), found.end(),
        [](const SpellingSuggestion& a, const SpellingSuggestion& b) { return a.score > b.score; });
    return found;
}

void SpellingDictionary::add(std::string_view word) {
    // A word that the encoding lacks is ignored without notice. Others are added to the engine in
    // memory, and the dictionary's files stay as they are.
    if (const std::optional<std::string> text = toDictionary(word, engine_->encoding))
        engine_->hunspell.add(*text);
}

}  // namespace loom
