/*
 * Answers whether words are spelled right and what to offer instead, from one set of dictionaries
 * held in the file-wide `state`. `spellEngineSetup` fills that state from the settings and the
 * personal word file, and `spellEngineEnd` empties it; in between, the word functions share it.
 * Without an open dictionary each word passes and nothing is suggested. The options and the
 * personal word file are read afresh from settings and disk on each call, so they can be used
 * outside a check.
 */
#include "dialogs/spelling/spelling_engine.h"

#include <set>

#include "core/files/file_ref.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/settings/settings.h"
#include "core/text/strings.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "platform/text/code_page.h"
#include "platform/text/spelling.h"

namespace loom {
namespace {

constexpr std::string_view kSection = "SSCE User";
constexpr std::string_view kMainFilesKey = "MainLexFiles";
constexpr std::string_view kMainPathKey = "MainLexPath";
constexpr std::string_view kAutoCorrectKey = "AutoCorrect";
constexpr std::string_view kUserPathKey = "UserLexPath";
constexpr std::string_view kUserFilesKey = "UserLexFiles";
// Counts as no value when read. It is stored for an empty list of dictionaries, so the next read
// puts the default back.
constexpr std::string_view kAbsent = "VOID";

constexpr std::string_view kDefaultDictionaries = "en_US";
constexpr std::string_view kSystemDictionaryFolder = "/usr/share/hunspell";
constexpr std::string_view kDefaultPersonalFile = "Personal Dictionary.tlx";
constexpr size_t kSettingLimit = 1024;

struct EngineState {
    std::optional<SpellingDictionary> dictionary;
    std::string mainPath;
    std::string personalPath;
    bool autoCorrect = false;
    std::set<std::string> ignored;
} state;

// Reading has a side effect: an absent value is stored as its fallback, so that it appears among
// the settings from then on.
std::string setting(std::string_view key, std::string_view fallback) {
    const std::string stored = readSetting(kSection, key);
    if (!stored.empty() && stored != kAbsent) return strCopyN(stored, kSettingLimit);
    (void)writeSetting(kSection, key, fallback);
    return std::string(fallback);
}

// Blanks around names and empty entries are dropped: "en_US, ,de_DE" gives "en_US" and "de_DE".
std::vector<std::string> listOf(std::string_view names) {
    std::vector<std::string> list;
    for (const std::string_view name : strSplit(names, ',')) {
        if (!strTrim(name).empty()) list.emplace_back(strTrim(name));
    }
    return list;
}

// A file that cannot be read gives no words rather than an error. The file holds UTF-8, and the
// words come back in the program's own encoding.
std::vector<std::string> personalWordsIn(const std::string& path) {
    const Result<Bytes> bytes = fsReadFile(fileRefFromPath(path));
    if (!bytes) return {};
    std::vector<std::string> words;
    for (const std::string_view line : strSplit(asText(*bytes), '\n')) {
        if (!strTrim(line).empty()) words.push_back(fromUtf8(strTrim(line)));
    }
    return words;
}

}  // namespace

Error spellEngineSetup() {
    // Emptied first, so a setup that fails leaves no dictionary from an earlier check in use.
    state = {};
    const std::string folder =
        withTrailingSeparator(setting(kMainPathKey, pathFromHost(kSystemDictionaryFolder)));
    const std::vector<std::string> names = listOf(setting(kMainFilesKey, kDefaultDictionaries));
    state.autoCorrect = setting(kAutoCorrectKey, "0") != "0";
    state.personalPath = spellPersonalDictionaryPath();
    // Only the first name goes into this path, and it is set before the opening so that a failure
    // can be reported with it.
    state.mainPath = folder + (names.empty() ? std::string() : names.front()) + ".dic";

    Result<SpellingDictionary> dictionary = SpellingDictionary::open(folder, names);
    if (!dictionary) return dictionary.error();
    state.dictionary = std::move(*dictionary);
    for (const std::string& word : personalWordsIn(state.personalPath)) state.dictionary->add(word);
    return Error::None;
}

void spellEngineEnd() { state = {}; }

SpellingOptions spellReadOptions() {
    return {setting(kMainFilesKey, kDefaultDictionaries), setting(kAutoCorrectKey, "0") != "0"};
}

void spellWriteOptions(const SpellingOptions& options) {
    (void)writeSetting(kSection, kMainFilesKey,
                       options.dictionaries.empty() ? kAbsent : options.dictionaries);
    (void)writeSetting(kSection, kAutoCorrectKey, options.autoCorrect ? "1" : "0");
}

std::string spellMainDictionaryPath() { return state.mainPath; }
std::string spellPersonalDictionaryPath() {
    std::string dataFolder = userFolder(UserFolder::Data);
    // The folder's last character is taken off before it serves as the default to store, and
    // `withTrailingSeparator` sees to the separator when the path is built. A path of a single
    // character is left whole.
    if (dataFolder.size() > 1) dataFolder.pop_back();
    return withTrailingSeparator(setting(kUserPathKey, dataFolder)) +
           setting(kUserFilesKey, kDefaultPersonalFile);
}
bool spellAutoCorrect() { return state.autoCorrect; }

bool spellCheckWord(std::string_view word) {
    if (!state.dictionary || !state.dictionary->canHold(word)) return true;
    // Ignored words are compared exactly, so ignoring "Teh" does not cover "teh".
    return state.ignored.contains(std::string(word)) || state.dictionary->accepts(word);
}

// Relies on the best suggestion coming first. Scores of 95, 80 and 74 offer the first two, since
// 95 - 20 = 75 shuts out 74. Scores of 70, 62 and 55 also offer two: the range would reach down to
// 50, but the floor of 60 still holds.
std::vector<std::string> spellOffered(const std::vector<SpellingSuggestion>& suggestions) {
    std::vector<std::string> offered;
    if (suggestions.empty() || suggestions.front().score < kSpellGoodScore) return offered;
    const int best = suggestions.front().score;
    for (size_t n = 0; n < suggestions.size() && n < kSpellSuggestionLimit; ++n) {
        if (suggestions[n].score >= kSpellGoodScore && suggestions[n].score >= best - kSpellScoreRange)
            offered.push_back(suggestions[n].word);
    }
    return offered;
}

std::vector<std::string> spellSuggestions(std::string_view word) {
    return state.dictionary ? spellOffered(state.dictionary->suggestions(word)) : std::vector<std::string>();
}

// Takes the head of the list the author would be offered, so automatic correction picks the same
// word that the dialog selects at first.
std::optional<std::string> spellCorrection(std::string_view word) {
    std::vector<std::string> offered = spellSuggestions(word);
    if (offered.empty()) return std::nullopt;
    return std::move(offered.front());
}

void spellIgnoreAll(std::string_view word) { state.ignored.insert(std::string(word)); }

void spellAddToPersonal(std::string_view word) {
    if (!state.dictionary) return;
    // Added to the open dictionary as well as to the file, because the file is read only at setup
    // and the word must count for the rest of this check.
    state.dictionary->add(word);
    std::vector<std::string> words = spellPersonalWords();
    words.emplace_back(word);
    (void)spellWritePersonalWords(words);
}

std::vector<std::string> spellPersonalWords() { return personalWordsIn(spellPersonalDictionaryPath()); }

// Replaces the whole file, so callers pass the complete list. The open dictionary is not touched.
Error spellWritePersonalWords(const std::vector<std::string>& words) {
    const FileRef file = fileRefFromPath(spellPersonalDictionaryPath());
    std::string text;
    for (const std::string& kept : words) text += toUtf8(kept) + "\n";
    // The folder may not exist yet when the first word is kept.
    if (const Error error = fsMakeFolders(file); failed(error)) return error;
    return fsWriteFile(file, asBytes(text));
}

}  // namespace loom
