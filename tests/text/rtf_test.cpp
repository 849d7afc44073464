/*
 * Reads RTF, plain text and files in several codings, and compares the characters and styles that
 * come out with the expected ones. Most tests pass a string to read(), which fills a blank text
 * with one page, and then look up the style at a word. Writing is tested by reading the written
 * RTF back. The style table of the course file is shared state: it is opened for a test and closed
 * after it, so that the named styles of one document do not reach the next.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "storage/records/file_indexes.h"
#include "text/fonts/font_map.h"
#include "text/fonts/font_map_file.h"
#include "text/formatting/text_formatting.h"
#include "text/layout/text_layout.h"
#include "text/object/text_runs.h"
#include "text/rtf/document_coding.h"
#include "text/rtf/rtf_reader.h"
#include "text/rtf/rtf_writer.h"

namespace loom {
namespace {

class Rtf : public testing::Test {
protected:
    Rtf() {
        fontmapLoadDefault();
        EXPECT_EQ(txtStyleTableOpen(kCourseFile), Error::None);
    }
    ~Rtf() override { txtStyleTableClose(kCourseFile); }

    static OwnedText blank() {
        return textObjCreate({0, 0, 400, kEndlessFrameBottom}, {0, 0, 400, 20}, kCourseFile);
    }

    // The reader is gone when this returns, so a test that needs its title, its page settings or a
    // second page makes a reader of its own.
    static OwnedText read(std::string_view rtf) {
        OwnedText text = blank();
        RtfReader(rtf, 400).rtfReadPage(*text);
        return text;
    }

    // Needs COURSELOOM_SOURCE_DIR in the environment. The samples are also the fuzzing seeds, so
    // editing a seed changes what these tests read. A file that cannot be opened gives an empty
    // string.
    static std::string sample(std::string_view name) {
        std::ostringstream contents;
        contents << std::ifstream(std::string(std::getenv("COURSELOOM_SOURCE_DIR")) +
                                  "/tests/fuzz/seeds/rtf/" + std::string(name))
                        .rdbuf();
        return contents.str();
    }

    // Looks at the first character of the first occurrence, so the word must be in the text and
    // must not turn up earlier in another style.
    static TextStyle styleOf(TextObject& text, std::string_view word) {
        return textObjRunStyleAt(text, int(text.text.find(word)));
    }
};

TEST_F(Rtf, ReadsAnotherProgramsDocument) {
    const OwnedText text = read(sample("converted.rtf"));
    EXPECT_EQ(text->text, "Caf\xE9 is bold and italic \x97 really.\rSecond paragraph.\r");
    EXPECT_EQ(styleOf(*text, "bold").styleBits, FontStyle::Bold);
    EXPECT_EQ(styleOf(*text, "italic").styleBits, FontStyle::Italic);
    EXPECT_TRUE(styleOf(*text, "really").styleBits.empty());
}

TEST_F(Rtf, ReadsTablesStylesAndPages) {
    const std::string document = sample("everything.rtf");
    RtfReader reader(document);
    const OwnedText text = blank();
    // With page breaks honoured, the call stops at the break and the reader keeps its place: the
    // last check of this test reads on from there to the end of the document.
    EXPECT_EQ(reader.rtfReadPage(*text, {.ignorePageBreaks = false}), PageEnd::PageBreak);
    EXPECT_EQ(text->text, "\xE9\t1.5\rx\r");
    EXPECT_EQ(reader.title(), "T");
    EXPECT_EQ(reader.pageSetting(RtfWord::PaperWidth), 9000);
    EXPECT_TRUE(txtStyleLock(txtStyleFindByName(kCourseFile, "Heading")).styleBits.has(FontStyle::Bold));

    const TextStyle heading = styleOf(*text, "1.5"), body = styleOf(*text, "x");
    EXPECT_EQ(std::tuple(heading.paraAlign, heading.tabs, fontNameGet(heading.fontNameId)),
              std::tuple(ParaAlign::Center, std::vector{-96}, "Times New Roman"));
    EXPECT_EQ(std::tuple(body.firstIndent, body.leftMargin, body.colour, body.styleBits),
              std::tuple(-24, 48, Color::hex(0xFF0000), FontStyles(FontStyle::Superscript)));
    EXPECT_EQ(reader.rtfReadPage(*blank()), PageEnd::DocumentEnd);
}

TEST_F(Rtf, WhatIsWrittenReadsBackTheSame) {
    // The font name holds an escaped brace and backslash, which the writer has to escape again.
    // The line break inside the literal is not text, since RTF passes over it; it merely ends
    // \tab.
    const OwnedText original = read(
        R"({\rtf1{\fonttbl{\f0 Odd\{\\name;}{\f1 Arial;}}{\colortbl;\blue200;}\f0\qr\tx600\tqdec\tx1500 a\{b\}\\\tab
{\b\ul\cf1\fs40 \'e9)" +
        std::string(200, 'w') + R"(}c\par\pard\f1\li300\fi-150{\dn d} e})");
    original->selection = original->all();
    const OwnedText copy = read(textObjToRtf(*original));
    ASSERT_EQ(copy->text, original->text);
    EXPECT_EQ(fontNameGet(styleOf(*copy, "a").fontNameId), "Odd{\\name");
    // Styles are compared at each position and not run by run, so the copy may divide its runs
    // differently. The texts must be equal first, or the positions would not correspond.
    for (int position = 0; position < copy->length(); ++position) {
        const TextStyle expected = textObjRunStyleAt(*original, position);
        ASSERT_EQ(txtStyleCompare(textObjRunStyleAt(*copy, position), expected).bits(), 0u) << position;
    }
}

TEST_F(Rtf, KeepsWordsApart) {
    // The space after \line ends the control word; without it, 10 would be read as its number.
    EXPECT_EQ(read(R"({\rtf1 one\line 10\~km})")->text, "one\r10\xA0km");
    // A control word is lower-case letters only: what follows them is text.
    const OwnedText text = read(R"({\rtf1 \bHello\b0 World \Big})");
    // The space after \b0 belongs to the control word and is swallowed, which joins the first two
    // words. The one before \Big is text and stays.
    EXPECT_EQ(text->text, "HelloWorld Big");
    EXPECT_EQ(styleOf(*text, "Hello").styleBits, FontStyle::Bold);
}

TEST_F(Rtf, AParagraphEndGoesOnToTheNextStyleOnlyWhenTheSheetHasIt) {
    // Looks for the item that refers to the named style, which styleOf cannot show: it returns the
    // resulting attributes, whatever they came from.
    const auto namedStyleAt = [](const TextObject& text, std::string_view name, std::string_view word) {
        const TextStyleId style = txtStyleFindByName(kCourseFile, std::string(name));
        const int at = int(text.text.find(word));
        return std::ranges::any_of(text.items, [&](const TextItem& item) {
            return item.isStyle() && item.data == style.number() && item.range.contains(at);
        });
    };
    // Body has no \s number, which makes it style 0, the one that \snext0 names. The \par after A
    // therefore switches B to Body.
    const OwnedText switched = read(R"({\rtf1{\stylesheet{\s1\b\snext0 Heading;}{\i Body;}}\s1 A\par B})");
    EXPECT_TRUE(namedStyleAt(*switched, "Heading", "A"));
    EXPECT_FALSE(namedStyleAt(*switched, "Heading", "B"));
    EXPECT_TRUE(namedStyleAt(*switched, "Body", "B"));
    // Starts again with a fresh table, so that the Body of the first document cannot serve as the
    // next style here.
    txtStyleTableClose(kCourseFile);
    ASSERT_EQ(txtStyleTableOpen(kCourseFile), Error::None);
    const OwnedText kept = read(R"({\rtf1{\stylesheet{\s1\b\snext0 Heading;}}\s1 A\par B})");
    EXPECT_TRUE(namedStyleAt(*kept, "Heading", "B"));
}

TEST_F(Rtf, ReadsAHeavilyFormattedDocument) {
    // More runs than a table of 8-byte entries in 64 KB could hold.
    constexpr size_t kParagraphs = 600;
    std::string document = "{\\rtf1\\qc ";
    for (size_t paragraph = 0; paragraph < kParagraphs; ++paragraph) {
        for (int word = 0; word < 4; ++word) document += R"({\b B} and {\i I} )";
        document += "\\par ";
    }
    const OwnedText text = read(document + "{\\ul last}}");
    EXPECT_EQ(textObjRuns(*text).size(), kParagraphs * 4 * 4 + 1);
    EXPECT_EQ(styleOf(*text, "last").styleBits, FontStyle::Underline);
    EXPECT_EQ(styleOf(*text, "last").paraAlign, ParaAlign::Center);

    text->selection = text->all();
    textObjSetSize(*text, 20);
    EXPECT_EQ(styleOf(*text, "I").pointSize, 20);
    EXPECT_EQ(styleOf(*text, "I").styleBits, FontStyle::Italic);
    EXPECT_EQ(textObjLayout(*text).error, Error::None);
}

TEST_F(Rtf, SurvivesMalformedInput) {
    // Input that breaks off inside an escape loses just the escape. The overlong control word is
    // skipped with its digits and the space behind it, and the c after the closing brace lies
    // outside the document. In the last case the unknown colour and font and the impossible
    // numbers do no harm, and the \* group is dropped together with the group nested in it.
    const std::pair<std::string, std::string> cases[] = {
        {"{\\rtf1 a\\'e", "a"},
        {"{\\rtf1 a\\", "a"},
        {"{\\rtf1 a\\" + std::string(5000, 'z') + std::string(500, '9') + " b}c", "ab"},
        {"{\\rtf1\\cf77\\f9\\fs-4\\li99999999999 a{\\*\\x {b}}c", "ac"},
    };
    for (const auto& [rtf, characters] : cases) EXPECT_EQ(read(rtf)->text, characters);

    // Forty groups open and close inside the bold one; bold must still hold once they are closed.
    const OwnedText deep = read("{\\rtf1{\\b " + std::string(40, '{') + std::string(40, '}') + "still}}");
    EXPECT_EQ(styleOf(*deep, "still").styleBits, FontStyle::Bold);
}

TEST_F(Rtf, PlainTextLosesNoCharacterBetweenPages) {
    const std::string data(40000, 'x');
    ASSERT_TRUE(rtfIsPlainText(data));
    // After this start, whole chunks lead exactly to the page limit.
    std::string_view rest = std::string_view(data).substr(kMaxPageLength % 1000);
    const OwnedText first = blank(), second = blank();
    // The odd part goes in first. A limit of 32500, say, would put 500 characters here and leave
    // room for exactly 32 chunks of 1000.
    std::string_view start = std::string_view(data).substr(0, kMaxPageLength % 1000);
    plainReadPage(*first, start);
    // The reader appends to the text and moves rest past what it took, so the second page begins
    // at the very next character.
    EXPECT_EQ(plainReadPage(*first, rest), PageEnd::PageFull);
    EXPECT_EQ(plainReadPage(*second, rest), PageEnd::DocumentEnd);
    EXPECT_EQ(first->text + second->text, data);
}

TEST_F(Rtf, PlainTextEndsAParagraphAtEachLineEnd) {
    // The \r is the 1000th character and the \n begins the next chunk, yet the pair must still end
    // one paragraph.
    const std::string chunkEdge = std::string(999, 'x') + "\r\ny";
    const std::pair<std::string, std::string> cases[] = {
        {"one\ntwo\n", "one\rtwo\r"},
        {"one\r\ntwo\r\n", "one\rtwo\r"},
        {"one\rtwo\n\nthree", "one\rtwo\r\rthree"},
        {std::string("\none\0two", 8), "\rone"},
        {chunkEdge, std::string(999, 'x') + "\ry"},
    };
    for (const auto& [data, characters] : cases) {
        const OwnedText text = blank();
        std::string_view rest = data;
        EXPECT_EQ(plainReadPage(*text, rest), PageEnd::DocumentEnd);
        EXPECT_EQ(text->text, characters);
    }
}

// Documents that other programs wrote in UTF-16 or UTF-8 come in with their characters, where the text of
// a UTF-16 file ended at its first zero byte and UTF-8 came in as two or three characters for each one.
TEST_F(Rtf, ADocumentFileIsReadInTheCodingItWasWrittenIn) {
    // The byte strings are given with their lengths because they contain zeros, and are cut into
    // pieces so that a hex escape does not run on into a following letter such as the C.
    const struct {
        const char* name;
        std::string bytes;
        std::string text;
    } cases[] = {
        {"UTF-16, little end first",
         std::string("\xFF\xFE"
                     "C\0"
                     "a\0"
                     "f\0"
                     "\xE9\0"
                     "\r\0"
                     "\n\0"
                     "\x1C\x20",
                     16),
         "Caf\xE9\r\n\x93"},
        {"UTF-16, big end first, an odd last byte",
         std::string("\xFE\xFF"
                     "\0O"
                     "\0k"
                     "\x21\x92"
                     "\0",
                     9),
         "Ok?"},
        {"UTF-8 with its mark", "\xEF\xBB\xBF{\\rtf1 Caf\xC3\xA9}", "{\\rtf1 Caf\xE9}"},
        {"UTF-8 without a mark", "Caf\xC3\xA9 \xE2\x80\x93 \xE2\x86\x92", "Caf\xE9 \x96 ?"},
        {"code page 1252", "Caf\xE9 \x96 cr\xE8me", "Caf\xE9 \x96 cr\xE8me"},
        {"ASCII", "Plain", "Plain"},
        {"a mark alone", "\xFF\xFE", ""},
        // Without a mark, a file whose characters lie below 256 has every other byte zero.
        {"UTF-16 without its mark, little end first",
         std::string("H\0"
                     "i\0"
                     "\xE9\0"
                     "\x1C\x20",
                     8),
         "Hi\xE9\x93"},
        {"UTF-16 without its mark, big end first", std::string("\0O\0k\0!", 6), "Ok!"},
        {"UTF-16 without its mark that begins with Greek",
         std::string("\xA3\x03"
                     "\xB5\x03"
                     " \0"
                     "a\0"
                     "\r\0"
                     "\n\0"
                     "b\0",
                     14),
         "?? a\r\nb"},
        {"UTF-16 without its mark that begins with Chinese, big end first",
         std::string("\x4E\x2D"
                     "\0:"
                     "\0O"
                     "\0k",
                     8),
         "?:Ok"},
        {"a text in the code page that ends in one zero", std::string("abc\0", 4), std::string("abc\0", 4)},
        {"a text in the code page that ends in a zero", std::string("Ok\0\0", 4), std::string("Ok\0\0", 4)},
        {"a zero byte in place of a character's", std::string("H\0\0\0i\0", 6), std::string("H\0\0\0i\0", 6)},
        {"an odd byte count", std::string("H\0i\0!", 5), std::string("H\0i\0!", 5)},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Characters that code page 1252 lacks, such as the arrow U+2192, become a question mark.
        // Line ends pass through unchanged, as joining \r\n is left to plainReadPage. An odd last
        // byte is dropped after a mark, but without a mark an odd count keeps the bytes from being
        // taken for UTF-16.
        EXPECT_EQ(documentText(test.bytes), test.text);
    }
}

}  // namespace
}  // namespace loom
