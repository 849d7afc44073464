/*
 * Tests searching in three layers: boolean expressions over words, matching a pattern within one
 * string, and FindState, which carries a query through the icons of a course. The layers are also
 * held against each other: the matcher's answer is the measure for the string search, and the
 * string search is the measure for the word lists that let FindState pass over displays. Searches
 * in the course mostly go through matches(), which runs one to its end and writes the result as a
 * string.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/search/wildcard.h"
#include "graphics/picture/pig_writer.h"
#include "platform/text/code_page.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_properties.h"
#include "storage/records/records.h"
#include "support/alert_recorder.h"
#include "support/test_course.h"
#include "text/object/text_edits.h"
#include "text/packing/packed_text.h"
#include "text/search/find_engine.h"
#include "text/search/word_index.h"
#include "text/styles/text_styles_start.h"

namespace loom {
namespace {

TEST(BooleanSearch, CombinesFromLeftToRight) {
    const WordTest occurs = [](const SearchWord& word) { return word.pattern != "no"; };
    // Adjacent words must both occur, and operators have no precedence: "cat | dog & no" is (cat |
    // dog) & no, hence false, where a stronger & would have made it true. The words listed are
    // those that made the expression true, so negated ones and the dog of the failed group are
    // missing. A quoted phrase counts as one word, and a quotation left open adds none.
    const std::pair<std::string, std::string> cases[] = {
        {"cat dog", "cat,dog,"},
        {"cat no", "false"},
        {"cat !no", "cat,"},
        {"cat | dog & no", "false"},
        {"cat | (dog no)", "cat,"},
        {"no | \"a b\"", "a b,"},
        {"!(no | cat)", "false"},
        {"!!cat", "cat,"},
        {"cat !!no", "false"},
        {"what\\? \"open", "what\\?,"},
        {"", "false"},
        {"(cat", "error 1"},
        {"cat (dog)", "error 4"},
        {"cat)", "error 6"},
    };
    // Two hundred words that occur come first, so the outcome hangs on the last ones and would
    // change if a long expression were cut short.
    std::string longest;
    while (longest.size() < 400) longest += "a ";
    EXPECT_FALSE(boolSearchEvalQuick(*boolSearchCompile(longest + "no"), occurs));
    EXPECT_TRUE(boolSearchEvalQuick(*boolSearchCompile(longest + "no | b"), occurs));

    for (const auto& [text, expected] : cases) {
        const auto expression = boolSearchCompile(text);
        std::string outcome = expression ? "false" : "error " + std::to_string(raw(expression.error()));
        if (expression && boolSearchEvalQuick(*expression, occurs)) {
            outcome.clear();
            const std::vector<SearchWord> words = boolSearchMatch(*expression, occurs).value();
            for (const SearchWord& word : words) outcome += word.pattern + ',';
        }
        EXPECT_EQ(outcome, expected) << text;
    }
}

// Goes on from the end of the last match, so matches do not overlap. The query must match at least
// one character, or the loop would stay where it is.
std::vector<TextRange> findAllInText(std::string_view text, const TextQuery& query) {
    std::vector<TextRange> matches;
    for (auto match = findInText(text, query); match; match = findInText(text, query, match->end))
        matches.push_back(*match);
    return matches;
}

TEST(TextMatching, FindsWordsAndWildcards) {
    using Ranges = std::vector<TextRange>;
    EXPECT_EQ(findAllInText("concat cats cat. Cat", {"cat", false, true}), (Ranges{{12, 15}, {17, 20}}));
    EXPECT_EQ(findAllInText("ABC a*c", {"a*c", true}), (Ranges{{4, 7}}));
    // With whole words, the star reaches to the end of the word and no further: cab and car are
    // found, not the text between them.
    EXPECT_EQ(findAllInText("a cab or car", {"ca*", false, true}), (Ranges{{2, 5}, {9, 12}}));
    // Starting at 1 does not make that position a word's edge: the s before it still counts, so
    // the cat in scat is passed over.
    EXPECT_EQ(findInText("scat cat", {"cat", false, true}, 1), (TextRange{5, 8}));
    // Searching backwards from 3 finds the match that ends there, not the one that starts there.
    EXPECT_EQ(findInTextBackwards("abcabc", {"abc"}, 3), (TextRange{0, 3}));

    // A two-byte character is one character, and an edge; a high byte alone is neither.
    constexpr std::string_view kAfterTwoBytes =
        "\x81"
        "cat";
    // In this mode \x81 and c form one character, so at stands alone behind it, while cat would
    // begin in the middle of a character.
    setDoubleByteMode(true);
    EXPECT_EQ(findInText(kAfterTwoBytes, {"at", false, true}), (TextRange{2, 4}));
    EXPECT_EQ(findInText(kAfterTwoBytes, {"cat", false, true}), std::nullopt);
    setDoubleByteMode(false);
    EXPECT_EQ(findInText(kAfterTwoBytes, {"at", false, true}), std::nullopt);
}

// A match starts only where the pattern's first character could, byte for byte and capital for capital. A
// pattern that starts with a wildcard or an escape may match further on, which the matcher alone does not
// tell.
TEST(TextMatching, StartsAMatchWhereTheMatcherWould) {
    for (const bool doubleBytes : {false, true}) {
        setDoubleByteMode(doubleBytes);
        for (int first = 0; first < 256; ++first) {
            if (std::string_view("*?\\").find(char(first)) != std::string_view::npos) continue;
            const std::string pattern = std::string(1, char(first)) + "x";
            for (int byte = 0; byte < 256; ++byte) {
                const std::string text = std::string(1, char(byte)) + "x";
                for (const bool matchCase : {false, true}) {
                    // The matcher is tried on the whole text, without the search's shortcut of
                    // skipping to a likely first byte. A byte that the shortcut wrongly skips
                    // shows up as a difference.
                    const bool expected =
                        matchWildcard(text, pattern, {.ignoreCase = !matchCase}).has_value();
                    // A match takes up both bytes of the text, so its edges are the ends of the
                    // text and asking for whole words must change nothing.
                    for (const bool wholeWord : {false, true}) {
                        EXPECT_EQ(findInText(text, {pattern, matchCase, wholeWord}).has_value(), expected)
                            << byte << ' ' << first << matchCase << wholeWord << doubleBytes;
                    }
                }
            }
        }
    }
    // The mode is global and would otherwise carry over into later tests.
    setDoubleByteMode(false);
}

// An escaped first character makes the search step through every character, as one that starts with a plain
// byte does not: both find the same.
TEST(TextMatching, FindsTheSameWhetherItSkipsToThePatternsFirstByteOrNot) {
    // The fixed seed gives the same texts and patterns on each run, so a failure can be repeated.
    std::mt19937 random(7);
    constexpr std::string_view kBytes = "aAbB \xE9\xC9.'-1";
    for (int round = 0; round < 3000; ++round) {
        std::string text, pattern;
        for (size_t length = random() % 30; length > 0; --length) text += kBytes[random() % kBytes.size()];
        for (size_t length = 1 + random() % 3; length > 0; --length)
            pattern += kBytes[random() % kBytes.size()];
        for (const bool matchCase : {false, true}) {
            for (const bool wholeWord : {false, true}) {
                // The bytes used include no wildcard and no backslash, so escaping the first one
                // leaves the meaning of the pattern as it was.
                EXPECT_EQ(findAllInText(text, {pattern, matchCase, wholeWord}),
                          findAllInText(text, {'\\' + pattern, matchCase, wholeWord}))
                    << text << '|' << pattern << matchCase << wholeWord;
            }
        }
    }
}

class Finding : public testing::Test {
protected:
    // Wraps the start-up call in a member. Members are constructed in the order of their
    // declaration, so the style tables are up before TestCourse is built.
    struct Started {
        Started() { txtStyleTablesStartUp(); }
    };
    static void TearDownTestSuite() { txtStyleTablesShutDown(); }

    // Makes a display icon whose picture holds one packed text for each string, in order; that
    // order is the index which matches() prints. The word list is built at the end, so a test that
    // wants an icon without one has to delete it.
    static IconId display(std::string_view title, std::initializer_list<std::string_view> texts) {
        const IconId icon = TestCourse::add(IconType::Display, title);
        PigWriter picture;
        for (const std::string_view characters : texts) {
            constexpr Rect kBox{0, 0, 300, 100};
            const OwnedText text = textObjCreate(kBox, kBox, kCourseFile);
            textObjInsert(*text, characters);
            picture.write(PigEmbedded{PigOpcode::Text, kBox, textObjPack(*text)});
        }
        EXPECT_EQ(rmPutRecord(iconNewContentRecord(icon), RecordType::Unknown, picture.finish()),
                  Error::None);
        EXPECT_TRUE(wordIndexRebuildIcon(icon));
        return icon;
    }

    /// "title:index@start" for each match.
    static std::string matches(FindSettings settings) {
        if (settings.icons.empty()) settings.icons = iconSubtree(TestCourse::kTop);
        std::string found;
        for (FindState search(settings); const std::optional<FindMatch> match = search.findNext();) {
            found += iconGetTitle(match->icon);
            // A match that comes from the word list alone has no range, so the bare title shows
            // that the text was not searched.
            if (match->range)
                found += ':' + std::to_string(match->index) + '@' + std::to_string(match->range->start);
            found += ' ';
        }
        return found;
    }

    Started started;
    TestCourse course;
    AlertRecorder alerts;
};

TEST_F(Finding, VisitsPlacesAndIconsInOrderEitherWay) {
    const IconId book = course.add(IconType::Framework, "a1");
    course.addTo(book, IconType::Map, "a4", ChildList::Exit);
    course.addTo(book, IconType::Map, "a3", ChildList::Entry);
    course.addTo(book, IconType::Map, "a2");
    const IconId last = display("x", {"b", "a a"});
    ASSERT_EQ(iconSetKeywords(last, {"aa", "b", "ba"}), Error::None);

    FindOptions options{{"a"}, FindPlace::Title | FindPlace::Display | FindPlace::Keyword};
    // The children of a1 come in the order of their lists, not of their creation: a2, then a3 on
    // entry, then a4 on exit. A text gives all its matches, but a keyword gives one, the first in
    // the direction of the search: "aa" is found at 0 here and at 1 backwards.
    EXPECT_EQ(matches({options}), "a1:0@0 a2:0@0 a3:0@0 a4:0@0 x:1@0 x:1@2 x:0@0 x:2@1 ");
    options.backwards = true;
    EXPECT_EQ(matches({options}), "x:2@1 x:0@1 x:1@2 x:1@0 a4:0@0 a3:0@0 a2:0@0 a1:0@0 ");
}

// Walked as the search reaches the icons, a file is searched in the order of its list, either way. A step
// that ends at a match lists what it has not reached, so that the next one goes on through the icons that
// were there, whatever has been changed in between.
TEST_F(Finding, SearchesAWalkedFileAsItsListAndGoesOnFromWhereAStepEnded) {
    const IconId book = course.add(IconType::Framework, "a1");
    course.addTo(book, IconType::Map, "a3", ChildList::Exit);
    const IconId unlinked = course.addTo(book, IconType::Wait, "x");
    course.addTo(book, IconType::Map, "a2");
    course.add(IconType::Wait, "a4");
    for (const bool backwards : {false, true}) {
        const FindOptions options{.query = {"a"}, .backwards = backwards};
        EXPECT_EQ(matches({options, SearchIcons::below(TestCourse::kTop)}), matches({options}));
    }

    FindState search({FindOptions{{"a"}}, SearchIcons::below(TestCourse::kTop)});
    EXPECT_EQ(search.findNext()->icon, book);
    // The first of the five icons below the top is done.
    EXPECT_EQ(search.percentDone(), 20);
    // The unlinked icon is the one the search would reach next, so following its links from here
    // would lose a2, a3 and a4.
    iconUnlink(unlinked);
    std::string found;
    while (const std::optional<FindMatch> match = search.findNext()) found += iconGetTitle(match->icon);
    EXPECT_EQ(found, "a2a3a4");
}

TEST_F(Finding, PassesOverWhatALockedKnowledgeObjectHolds) {
    // The lock hides the contents at any depth, but the title of the locked icon itself is still
    // found. The unlocked a5 shows that the type alone does not hide a6.
    const IconId locked = course.add(IconType::KnowledgeObject, "a1");
    course.addTo(course.addTo(locked, IconType::Map, "a2"), IconType::Map, "a3");
    course.addTo(locked, IconType::Map, "a4");
    course.addTo(course.add(IconType::KnowledgeObject, "a5"), IconType::Map, "a6");
    iconSetInfo(locked, sel::kWizardLocked, true);
    EXPECT_EQ(matches({FindOptions{{"a"}}}), "a1:0@0 a5:0@0 a6:0@0 ");
}

TEST_F(Finding, TheIndexNeverHidesAnExactMatch) {
    ASSERT_EQ(iconPropSetString(TestCourse::kTop, PropertyTag::IgnoredWordsFile,
                                course.folder().write("skip.txt", "The\na").path),
              Error::None);
    EXPECT_TRUE(ignoreListLoad(true));
    EXPECT_FALSE(ignoreListLoad(true));
    display("one", {"the cat runs"});
    const IconId unindexed = display("two", {"a cat", "and dog"});
    // Without a word list the text itself has to be read, which is why the inexact search for dog
    // below gives a position.
    ASSERT_EQ(iconAuxDelete(unindexed, IconAux::WordList), Error::None);

    const auto words = [](std::string pattern, bool exactly) {
        return FindOptions{{pattern, false, true}, FindPlace::Display, false, exactly};
    };
    // An inexact search compares stems, so running finds runs. The ignored word "the" finds
    // nothing this way, while the exact search for "the cat" still does.
    EXPECT_EQ(matches({words("running", false)}), "one ");
    EXPECT_EQ(matches({words("the", false)}), "");
    EXPECT_EQ(matches({words("dog", false)}), "two:1@4 ");
    EXPECT_EQ(matches({words("the cat", true)}), "one:0@0 ");
    EXPECT_EQ(matches({words("ru*", true)}), "one:0@8 ");
    // An apostrophe is a word's edge, also where it joins two words into one in the list.
    display("three", {"O'Brien's", std::string(64, 'x') + "'gnu"});
    EXPECT_EQ(matches({words("Brien", true)}), "three:0@2 ");
    EXPECT_EQ(matches({words("gnu", false)}), "three ");
    EXPECT_EQ(matches({words("O'Brien", false)}), "three ");

    EXPECT_EQ(matches({.options = words("cat !dog", false), .booleanMode = true}), "one ");
    // Both words are in the first display, but in the other order, so the phrase is not found.
    EXPECT_EQ(matches({.options = words("\"runs cat\"", false), .booleanMode = true}), "");
    // The two words may lie in different texts of one icon. The matches follow the order of the
    // query, dog before cat, not that of the texts.
    EXPECT_EQ(matches({.options = words("dog cat", true), .booleanMode = true, .recordMatches = true}),
              "two:1@4 two:0@2 ");
    EXPECT_EQ(matches({.options = words("(cat", true), .booleanMode = true, .reportErrors = true}), "");
    EXPECT_EQ(alerts.take(), std::vector{Alert::SearchFailed});
}

// Whatever the text, a display's word list never turns away a whole word that the text holds.
TEST_F(Finding, TheIndexAgreesWithTheTextForWholeWords) {
    std::mt19937 random(11);
    constexpr std::string_view kBytes =
        "abAB '-.\xE9\xC9"
        "1_{}s\t";
    // Gives 1 to most characters, drawn from letters in both cases, accented letters, and marks
    // that may or may not divide words.
    const auto some = [&](size_t most) {
        std::string text;
        for (size_t length = 1 + random() % most; length > 0; --length)
            text += kBytes[random() % kBytes.size()];
        return text;
    };
    std::vector<std::pair<IconId, std::string>> displays;
    for (int number = 0; number < 100; ++number) {
        std::string text = some(14);
        // std::move is a mere cast here: the string is emptied inside emplace_back, after
        // display() has read it.
        displays.emplace_back(display("d" + std::to_string(number), {text}), std::move(text));
    }
    for (int round = 0; round < 300; ++round) {
        const std::string pattern = some(4);
        for (const bool matchCase : {false, true}) {
            const FindOptions options{{pattern, matchCase, true}, FindPlace::Display};
            for (const auto& [icon, text] : displays) {
                FindState search({options, std::vector{icon}});
                // Searching one icon at a time shows which display the list wrongly turned away or
                // let through. The direct search of the same string gives the expected answer.
                ASSERT_EQ(search.findNext().has_value(), findInText(text, options.query).has_value())
                    << text << '|' << pattern << matchCase;
            }
        }
    }
}

// A stem keeps the case of an accented letter, so a list cannot tell café from CAFÉ unless the case counts.
TEST_F(Finding, AWholeWordIsFoundWhateverTheCaseOfItsAccentedLetters) {
    display("one", {"un CAF\xC9 noir"});
    display("two", {"un caf\xE9 noir"});
    const auto words = [](std::string pattern, bool matchCase, bool exactly) {
        return FindOptions{{pattern, matchCase, true}, FindPlace::Display, false, exactly};
    };
    for (const bool exactly : {false, true}) {
        // With case ignored, the list cannot decide, so the text is read and even an inexact
        // search gives the position 3.
        EXPECT_EQ(matches({words("caf\xE9", false, exactly)}), "one:0@3 two:0@3 ");
        EXPECT_EQ(matches({words("CAF\xC9", false, exactly)}), "one:0@3 two:0@3 ");
        // When case counts, the stem in the list is enough: the inexact search answers with the
        // title alone, the exact one with the position.
        EXPECT_EQ(matches({words("caf\xE9", true, exactly)}), exactly ? "two:0@3 " : "two ");
    }
}

}  // namespace
}  // namespace loom
