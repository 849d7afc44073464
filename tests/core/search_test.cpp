/*
 * Checks the parts of text search: wildcards, word edges, the judging of typed answers, stemming
 * and compact word sets. Wildcard matching starts at the beginning of the text and gives the end
 * of the match, while the find function tries later offsets too. Answer patterns build on options
 * and on escapes within the pattern text. A word set collects hashes and packs them into a block
 * of bytes, which is then queried without the set.
 */
#include <gtest/gtest.h>

#include "core/search/stemmer.h"
#include "core/search/text_match.h"
#include "core/search/wildcard.h"
#include "core/search/word_set.h"
#include "core/search/words.h"
#include "core/text/strings.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

using enum MatchOption;

TEST(Wildcard, GivesTheEndOfTheMatch) {
    // The match need not reach the end of the text: 3 is the offset after "abc".
    EXPECT_EQ(matchWildcard("abcd", "a?c"), 3u);
    EXPECT_EQ(matchWildcard("a", "a**"), 1u);
    // The star takes as little as it can and stops at the first b, unless the longest match is
    // asked for.
    EXPECT_EQ(matchWildcard("axbxb", "a*b"), 3u);
    EXPECT_EQ(matchWildcard("axbxb", "a*b", {.longest = true}), 5u);
    EXPECT_EQ(matchWildcard("a*", "a\\*"), 2u);
    // The result counts bytes of the text, including the hyphen that was skipped.
    EXPECT_EQ(matchWildcard("A-b", "ab", {.ignoreCase = true, .ignorePunctuation = true}), 3u);
    EXPECT_FALSE(matchWildcard("ab", "a\\*"));
    // A backslash with nothing after it matches nothing.
    EXPECT_FALSE(matchWildcard("ab", "a\\"));
    // A matcher that tried every way of sharing the hundred letters among the stars would
    // practically never finish.
    EXPECT_FALSE(matchWildcard(std::string(100, 'a'), "*a*a*a*a*a*a*a*a*a*a*a*a*b"));
}

TEST(Wildcard, FindsTheFirstWholeCharacterThatMatches) {
    // The double-byte texts are split after \x81 because a hex escape takes in all hex digits that
    // follow, and A is one.
    const std::tuple<bool, std::string_view, std::string_view, size_t> cases[] = {
        {false, "ab99cd99", "99", 2},
        {false, "ab99", "", 0},
        {false, "", "99", kNotFound},
        {false, "ab9", "99", kNotFound},
        {false, "abAB", "AB", 2},
        {false, "xa*b", "a\\*", 1},
        {false, "xaqb", "a?b", 1},
        // A second byte that looks like the first of the pattern, and a first byte cut off at its end.
        {true,
         "\x81"
         "AA",
         "A", 2},
        {true,
         "\x81"
         "A",
         "A", kNotFound},
        {true,
         "x\x81"
         "A",
         "x\x81", kNotFound},
        {true, "x\x81", "x\x81", 0},
    };
    for (const auto& [doubleByte, text, pattern, offset] : cases) {
        setDoubleByteMode(doubleByte);
        EXPECT_EQ(matchFindWildcard(text, pattern), offset) << text << " / " << pattern;
    }
    // The mode is global and would otherwise carry over into later tests.
    setDoubleByteMode(false);
}

TEST(Words, EveryByteIsAnEdgeExactlyWhenItBreaksWordsOrIsPunctuation) {
    // The counter is an int because a uint8_t could never exceed UINT8_MAX, and the loop would not
    // end.
    for (int value = 0; value <= UINT8_MAX; ++value) {
        const std::string character(1, char(value));
        EXPECT_EQ(isWordEdge(character), isWordBreakChar(character) || isPunctChar(character)) << value;
    }
}

TEST(TextMatch, JudgesAnswers) {
    // One typed word cannot serve twice: "red red" does not make up for a missing "green". With a
    // third value of 1, "red" alone is enough, but an extra "apple" still spoils the answer.
    // "~red" without options fails on "blue", since that is an extra word.
    const std::tuple<TextPattern, std::string_view, bool> cases[] = {
        {{"yes|yeah"}, "yeah", true},
        {{"yes|yeah"}, "YES", false},
        {{"yes|yeah", IgnoreCapitalization}, "YES", true},
        {{"a\\|b"}, "a|b", true},
        {{"red green"}, "green red", false},
        {{"red green", IgnoreWordOrder}, "green red", true},
        {{"red green", {}, 1}, "red", true},
        {{"red green", {}, 1}, "red apple", false},
        {{"red green", IgnoreExtraWords}, "red red", false},
        {{"red", IgnorePunctuation}, "red! ?", true},
        {{"redgreen", IgnoreSpaces}, "red green", true},
        {{"~red", IgnoreExtraWords}, "blue", true},
        {{"~red", IgnoreExtraWords}, "red", false},
        {{"~red"}, "blue", false},
        {{"#1*"}, "any", true},
        {{"#2*"}, "any", false},
        {{""}, "", false},
    };
    for (const auto& [pattern, typed, matches] : cases) {
        EXPECT_EQ(matchTextFind(pattern, typed, 1), matches) << pattern.text << " / " << typed;
    }
    // The escaped dashes stay and lose their backslash; the next pair begins the comment.
    EXPECT_EQ(matchStripComment("a\\--b--comment"), "a--b");
}

TEST(TextMatch, IncrementalMatchingAddsUpTheAttempts) {
    const TextPattern pattern = {"red green", Incremental};
    // The caller keeps the hits between calls. The first attempt fails but records "red", so that
    // "green" can complete the pattern.
    IdSet hits;
    EXPECT_FALSE(matchTextFind(pattern, "red", 1, &hits));
    EXPECT_TRUE(matchTextFind(pattern, "green", 2, &hits));
}

TEST(Stemmer, ReducesTheFormsOfAWord) {
    // "hopping" loses its doubled letter, "hoping" gets its e back, and "string" keeps an ending
    // that only looks like one.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Walked", "walk"}, {"walking", "walk"},    {"walks", "walk"},
        {"ponies", "pony"}, {"churches", "church"}, {"hopping", "hop"},
        {"hoping", "hope"}, {"carried", "carry"},   {"dying", "die"},
        {"bought", "buy"},  {"John's", "john"},     {"agreed", "agreed"},
        {"WAS", "was"},     {"abode", "abide"},     {"wrung", "wring"},
        {"wolves", "wolf"}, {"string", "string"},   {"", ""},
    };
    for (const auto& [word, stem] : cases) EXPECT_EQ(stemWord(word), stem);
}

TEST(WordSet, SmallSetsHaveTheirStoredSizes) {
    WordSet words;
    EXPECT_EQ(words.finish(), Bytes(3));
    EXPECT_FALSE(wordSetContains(words.finish(), "a"));
    words.add("a");
    // Adding a word again must not make the block larger. The set can also take words after a
    // finish and be finished anew.
    words.add("a");
    EXPECT_EQ(wordSetBlockSize(words.finish()), 9u);
    EXPECT_TRUE(wordSetContains(words.finish(), "a"));
    EXPECT_EQ(wordSetHashOf("a"), 0x565754u);
}

TEST(WordSet, SparseAndDenseFormsHoldExactlyWhatWasAdded) {
    for (const uint32_t step : {997, 2}) {
        WordSet words;
        for (uint32_t hash = 0; hash < 500'000; hash += step) words.addHash(hash);
        const Bytes block = words.finish();
        // One bit for each of 500,000 hashes makes 62,500 bytes, and 9 more come on top. Only the
        // step of 2 is dense enough for that form.
        EXPECT_EQ(block.size() == 62'509, step == 2);
        // Multiples of 997 are all in the sparse set, while in the dense one they are alternately
        // present and absent. The hash after each checks for false hits.
        for (uint32_t hash = 0; hash < 500'000; hash += 997 * 7) {
            EXPECT_EQ(wordSetContainsHash(block, hash), hash % step == 0);
            EXPECT_EQ(wordSetContainsHash(block, hash + 1), (hash + 1) % step == 0);
        }
        // This hash, 398,800, is in both sets, so only the cut can make the answer false; a block
        // that ends early must not be read past its end.
        EXPECT_FALSE(wordSetContainsHash(ByteView(block).first(6), 997 * 400));
    }
}

}  // namespace
}  // namespace loom
