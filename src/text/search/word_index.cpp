/*
 * Keeps a list of word stems with a display and tells from it whether all words of a search text
 * can be there. `rebuild` splits the display's texts, stems the words, drops the ignored ones and
 * stores the rest as a word set. A search text goes the same way to hashes, which `wordIndexMatch`
 * looks up icon by icon, so both sides must split and stem alike. The ignored words are a word set
 * too, held by the course's top icon and taken from a file when a course is loaded or created;
 * when they change, the lists are made anew.
 */
#include "text/search/word_index.h"

#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/search/stemmer.h"
#include "core/search/word_set.h"
#include "core/search/words.h"
#include "core/text/strings.h"
#include "platform/text/code_page.h"
#include "storage/document/host.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"
#include "text/fonts/character_map.h"
#include "text/search/display_texts.h"

namespace loom {
namespace {

// A longer word is never listed for a display, so a search text that has one cannot be asked of
// the index.
constexpr size_t kMaxWordLength = 63;
constexpr IconId kIgnoredWordsHolder = topIcon(kCourseFile);

class IgnoredWordsLoader final : public DocumentObserver {
    void courseLoaded() override { ignoreListReload(); }
    void courseCreated() override { ignoreListReload(); }
};

IgnoredWordsLoader ignoredWordsLoader;

// The words are views into `text`, which must outlive them. In "a, b" the comma ends "a" at 1, the
// space at 2 gives an empty word that is dropped, and "b" follows from 3.
std::vector<std::string_view> splitWords(std::string_view text) {
    std::vector<std::string_view> words;
    for (size_t start = 0, end = 0; start < text.size(); start = ++end) {
        while (end < text.size() && (text[end] == '\'' || !isWordEdge(text.substr(end)))) ++end;
        if (end > start) words.push_back(text.substr(start, end - start));
    }
    return words;
}

/// Stems keep the case of the letters beyond A to Z, so a list cannot tell whether it holds such a word in
/// another case.
bool hasCasedHighLetter(std::string_view text) {
    return std::ranges::any_of(text, [](char c) { return !isAscii(c) && charToUpper(c) != charToLower(c); });
}

bool hasOverlongWord(std::string_view text) {
    return std::ranges::any_of(splitWords(text),
                               [](std::string_view word) { return word.size() > kMaxWordLength; });
}

// Nothing when there is no file or it cannot be read, as distinct from the empty set of a file
// without words: `ignoreListLoad` then leaves the stored list alone.
std::optional<std::set<std::string>> readIgnoredStems() {
    const std::optional<FileRef> file = ignoreListFile();
    const Result<Bytes> contents = file ? fsReadFile(*file) : Error::FileNotFound;
    if (!contents) return std::nullopt;
    std::set<std::string> stems;
    for (const std::string_view word : matchSplitWords(textBeforeNul(*contents)))
        stems.insert(stemWord(word.substr(0, kMaxWordLength)));
    return stems;
}

std::vector<uint32_t> stemHashes(std::string_view text) {
    std::vector<uint32_t> hashes;
    for (const std::string& stem : splitWordsStemmed(text)) hashes.push_back(wordSetHashOf(stem));
    return hashes;
}

// True when there are no stems at all, so `wordIndexMatch` must turn away a text without words
// beforehand, by `askable`.
bool holdsAll(ByteView list, const std::vector<uint32_t>& stems) {
    return std::ranges::all_of(stems, [&](uint32_t stem) { return wordSetContainsHash(list, stem); });
}

/// A word set may claim a word that it never got, so the file has the last word.
class IgnoredWords {
public:
    bool contains(const std::string& stem) {
        if (!wordSetContains(stored_, stem)) return false;
        // The file is read at the first claim of the stored set and then kept. One that cannot be
        // read counts as empty, so its words are listed rather than lost.
        if (!inFile_) inFile_ = readIgnoredStems().value_or(std::set<std::string>());
        return inFile_->contains(stem);
    }

private:
    // Taken when the object is made, so a rebuild after a change of the ignored words needs a new
    // object.
    Bytes stored_ = iconAuxGet(kIgnoredWordsHolder, IconAux::WordList);
    std::optional<std::set<std::string>> inFile_;
};

/// A search for whole words takes an apostrophe for the edge of a word, so a word that holds one is listed
/// by its parts too.
std::vector<std::string> listedStems(std::string_view text) {
    std::vector<std::string> stems;
    for (const std::string_view word : splitWords(text)) {
        // "don't" is listed as itself and as "don" and "t". A word too long as a whole may still
        // have parts that are short enough.
        if (word.size() <= kMaxWordLength) stems.push_back(stemWord(word));
        if (strChr(word, '\'') == kNotFound) continue;
        for (const std::string_view part : strSplit(word, '\'')) {
            if (!part.empty() && part.size() <= kMaxWordLength) stems.push_back(stemWord(part));
        }
    }
    return stems;
}

bool rebuild(IconId icon, IgnoredWords& ignored) {
    const bool hasOwnDisplay =
        (iconType(icon) == IconType::Display || iconType(icon) == IconType::Interaction) &&
        iconLinkIndex(icon) == 0;
    // There is nothing to list here, which is no failure. A list from before stays, but
    // `wordIndexMatch` does not look at it in double-byte mode.
    if (isDoubleByteMode() || !hasOwnDisplay) return true;

    WordSet words;
    for (const std::string& text : displayTextsOf(icon, PigFieldMode::Source)) {
        for (const std::string& stem : listedStems(text)) {
            if (!ignored.contains(stem)) words.add(stem);
        }
    }
    if (!failed(iconAuxPut(icon, IconAux::WordList, words.finish()))) return true;
    // The list from before may lack words that the display now has, and a search would pass the
    // display over. Without a list the answer is `Unknown`.
    static_cast<void>(iconAuxDelete(icon, IconAux::WordList));
    return false;
}

}  // namespace

void wordIndexStartUp() { addDocumentObserver(ignoredWordsLoader); }

void wordIndexShutDown() { removeDocumentObserver(ignoredWordsLoader); }

std::vector<std::string> splitWordsStemmed(std::string_view text) {
    std::vector<std::string> stems;
    for (const std::string_view word : splitWords(text)) {
        // Overlong words drop out unannounced, which is why `wordIndexQuery` looks for them
        // separately.
        if (word.size() <= kMaxWordLength) stems.push_back(stemWord(word));
    }
    return stems;
}

IndexQuery wordIndexQuery(std::string_view text, bool matchCase) {
    IndexQuery query;
    query.askable =
        !splitWords(text).empty() && !hasOverlongWord(text) && (matchCase || !hasCasedHighLetter(text));
    query.stems = stemHashes(text);
    if (textHasHighChars(text)) query.ownStems = stemHashes(charmapTranslate(text, TextPlatform::Own));
    const ByteView ignored = iconAuxView(kIgnoredWordsHolder, IconAux::WordList);
    // `wordIndexMatch` does not look at `covered`: for an ignored word it can answer `Absent`
    // though the display holds it, so the caller must weigh the two together. A false claim by the
    // word set only makes `covered` false without need.
    query.covered =
        strPBrk(text, "*?\\'") == kNotFound &&
        std::ranges::none_of(query.stems, [&](uint32_t stem) { return wordSetContainsHash(ignored, stem); });
    return query;
}

IndexAnswer wordIndexMatch(IconId icon, const IndexQuery& query) {
    const ByteView list = isDoubleByteMode() ? ByteView() : iconAuxView(icon, IconAux::WordList);
    if (list.empty() || !query.askable) return IndexAnswer::Unknown;
    // All words must be found in one of the two codings; a word from each does not add up to a
    // match.
    const bool isPresent = holdsAll(list, query.stems) || (query.ownStems && holdsAll(list, *query.ownStems));
    return isPresent ? IndexAnswer::Present : IndexAnswer::Absent;
}

bool wordIndexRebuildIcon(IconId icon) {
    IgnoredWords ignored;
    return rebuild(icon, ignored);
}

void wordIndexRebuildAll(IconId icon, const std::function<void()>& step) {
    IgnoredWords ignored;
    for (const IconId each : iconSubtree(icon)) {
        // An icon that fails is left without a list and the others still get theirs. `step` is
        // called for icons without a display too.
        rebuild(each, ignored);
        if (step) step();
    }
}

std::optional<FileRef> ignoreListFile() {
    const std::string named = iconPropGetString(kIgnoredWordsHolder, PropertyTag::IgnoredWordsFile);
    const FileRef file = fileRefFromPath(named.empty() ? "Ignored.txt" : named);
    return fsExists(file) ? file : fsFindStandard(file);
}

bool ignoreListLoad(bool store) {
    if (isDoubleByteMode()) return false;
    const Bytes stored = iconAuxGet(kIgnoredWordsHolder, IconAux::WordList);
    const std::optional<std::set<std::string>> stems = readIgnoredStems();
    // Without a readable file the stored words stay, and they count as different if there are any.
    if (!stems) return !stored.empty();

    WordSet words;
    // The set gives the stems sorted and once each, so the order of the words in the file makes no
    // difference to the block.
    for (const std::string& stem : *stems) words.add(stem);
    const Bytes block = words.finish();
    const bool changed =
        !std::ranges::equal(block, ByteView(stored).first(std::min(wordSetBlockSize(stored), stored.size())));
    if (changed && store) static_cast<void>(iconAuxPut(kIgnoredWordsHolder, IconAux::WordList, block));
    return changed;
}

bool ignoreListReload() {
    // The stored lists are compared, not the answer of `ignoreListLoad`, which is also true when
    // the file is missing or the new list could not be stored.
    const Bytes before = iconAuxGet(kIgnoredWordsHolder, IconAux::WordList);
    ignoreListLoad(true);
    // A list made while other words were ignored lacks words that a search may now ask it for.
    if (iconAuxGet(kIgnoredWordsHolder, IconAux::WordList) == before) return false;
    wordIndexRebuildAll(kIgnoredWordsHolder);
    return true;
}

}  // namespace loom
