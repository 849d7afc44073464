#include <gtest/gtest.h>

#include "core/error_text.h"
#include "core/number_text.h"
#include "core/text/char_width.h"
#include "core/text/format.h"
#include "core/text/numbers.h"
#include "core/text/quoting.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "core/text/url.h"
#include "support/locale_scope.h"

namespace loom {
namespace {

/// A two-byte character whose second byte is that of a backslash.
const std::string kKanji = "\x95\x5C";

TEST(Strings, ATwoByteCharacterIsNeverSplit) {
    const JapaneseLocale japanese;
    const std::string text = "a" + kKanji + kKanji + "bcd";
    EXPECT_EQ(strCopyN(text, 3), "a");
    EXPECT_EQ(strEllipsize(text, 7), "a" + kKanji + "...");
    EXPECT_EQ(strCharCount(text), 6u);
    EXPECT_EQ(strCharPrev(text, 5), 3u);
    EXPECT_EQ(strCharToByteOffset(text, 2), 3u);
    EXPECT_EQ(strChr(text, '\\'), kNotFound);
    EXPECT_EQ(strStr(text, "\\b"), kNotFound);
    EXPECT_EQ(strQuote(kKanji), '"' + kKanji + '"');
}

TEST(Strings, SearchesFindTheFirstPlaceFromWhereTheyStart) {
    const std::string text = "Line 1\rLine 12\rLine 123\rLine 12\r";
    const std::tuple<std::string, size_t, size_t> cases[] = {
        {"Line 12\r", 0, 7},
        {"Line 12\r", 8, 24},
        {"Line 123\r", 0, 15},
        {"Line 4", 0, kNotFound},
        {"12\r", 26, 29},
        {"12\r", 31, kNotFound},
        {"Line", 33, kNotFound},
        {"", 5, 5},
        {"e", 0, 3},
        {text, 0, 0},
        {text + "x", 0, kNotFound},
    };
    for (const auto& [wanted, from, offset] : cases) EXPECT_EQ(strStr(text, wanted, from), offset) << wanted;
}

/// Texts of every length around the sixteen places tried at once, full of places where only the first or the
/// last byte of what is wanted stands, and bytes beyond ASCII.
TEST(Strings, SearchesAgreeWithAPlainScanWhereverTheWantedTextStands) {
    // In octal, since a hexadecimal escape takes every digit after it.
    const std::string_view wanted[] = {"d7", "d\3517", "\351\377", "ab", "aba", "dd7d", "7d"};
    const std::string_view bytes = "dd77\351\377ab";
    for (const std::string_view part : wanted) {
        for (size_t length = 0; length <= 40; ++length) {
            std::string text;
            for (size_t i = 0; i < length; ++i) text += bytes[(i * 5 + length) % bytes.size()];
            for (size_t place = 0; place + part.size() <= length; place += 3) {
                std::string placed = text;
                placed.replace(place, part.size(), part);
                for (const size_t from : {size_t(0), size_t(1), place, place + 1}) {
                    EXPECT_EQ(strStr(placed, part, from), std::string_view(placed).find(part, from))
                        << placed << " / " << part << " from " << from;
                }
            }
        }
    }
}

TEST(Strings, WidthsChangeOnlyInJapaneseAndForTheChosenClasses) {
    EXPECT_EQ(strWiden("A", kWidthAll), "A");
    const JapaneseLocale japanese;
    EXPECT_EQ(strWiden("Aa1", kWidthLetters),
              "\x82\x60\x82\x81"
              "1");
    EXPECT_EQ(strWiden("\xB0\xB1", kWidthAll), "\xB0\x83\x41");
    EXPECT_EQ(strNarrow(strWiden("Zz9 {~\xDD", kWidthAll), kWidthAll), "Zz9 {~\xDD");
    EXPECT_EQ(strCharClass("\x81\x40"), CharClass::WideBlank);
    EXPECT_EQ(strCharClass("\x82\xA0"), CharClass::Hiragana);
    EXPECT_EQ(strCharClass(kKanji), CharClass::Kanji);
    EXPECT_EQ(strToInt(strWiden(" -42", kWidthAll)), -42);
}

TEST(Strings, ComparisonsTurnToTheDictionaryAtTheFirstAccent) {
    EXPECT_LT(strCompare("B", "a"), 0);
    EXPECT_GT(strCompareNoCase("B", "a"), 0);
    EXPECT_LT(strCompare("x\xE9", "xf"), 0);
    EXPECT_GT(strCompareBytes("x\xE9", "xf"), 0);
    EXPECT_TRUE(strEqualNoCase("\xC9t\xE9", "\xE9T\xC9"));
}

TEST(Strings, QuotingAndLineEndsRoundTrip) {
    const std::string text = "say \"a\\b\"\r\tend\\";
    EXPECT_EQ(strEscapeChars(text, Quotes::With), R"("say \"a\\b\"\r\tend\\")");
    EXPECT_EQ(strUnescapeChars(strEscapeChars(text, Quotes::With), Quotes::With), text);
    EXPECT_EQ(strUnquote(strQuote(text)), text);
    EXPECT_EQ(strQuote("ab\"c", 6), "\"ab\"");
    EXPECT_EQ(strExpandCr("a\rb\r\nc"), "a\r\nb\r\nc");
    EXPECT_EQ(strCollapseCrLf("a\r\nb\nc", LoneLf::ToCr), "a\rb\rc");
}

TEST(Strings, ReadsNumbers) {
    EXPECT_EQ(strToInt(" \t-42x"), -42);
    EXPECT_EQ(strParseLong("0x1Fz", 0).value, 31);
    EXPECT_EQ(strParseLong("0x1Fz", 0).end, 4u);
    EXPECT_EQ(strParseLong("99999999999999999999999").value, INT32_MAX);
    EXPECT_EQ(strNormalizeNumber("$-1,234.50"), "-1234.50");
}

TEST(StringTable, HasNoMalformedOrContradictoryLines) {
    EXPECT_EQ(stringTableFaults(), std::vector<std::string>());
    EXPECT_EQ(strLoadText(6700, 10), "...");
    EXPECT_EQ(strLoadText(-1), "");
}

TEST(StringTable, HoldsTextsUnderTheirOwnNumbers) {
    // The upgrade's last step follows a text that no step shows; size lists show the Size menu's "Other".
    for (const auto& [number, text] :
         {std::pair{7720, "Converting key triggers"}, {7721, "Rebuilding triggers"}, {6876, "&Other ..."}})
        EXPECT_EQ(strLoadText(number), text) << number;
}

TEST(StringTable, ACodedListEndsAtAnEntryWithoutACode) {
    const std::vector<CodedName> entries = strCodeListEntries("0Never|13On Screen|Oops|2On Path");
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[1].code, 13);
    EXPECT_EQ(entries[1].name, "On Screen");
}

TEST(ErrorText, IsWholeAndNamesAnUnknownCode) {
    const std::pair<int, std::string_view> cases[] = {
        {0, "no error"},
        {2, "no such file or directory"},
        {3, "invalid directory specification"},
        {4, "too many open files"},
        {5, "permission to access this file is denied"},
        {6, "bad file handle or attempt to write to read-only file"},
        {30, "bad file handle or attempt to write to read-only file"},
        {8, "computer memory is full"},
        {14, "computer memory is full"},
        {1130, "computer memory is full"},
        {19, "disk is write-protected"},
        {33, "disk is write-protected"},
        {108, "disk is write-protected"},
        {32, "file is already open elsewhere"},
        {80, "file already exists"},
        {112, "disk is full"},
        {160, "invalid argument"},
        {193, "invalid executable file-format"},
        {1117, "file access is denied"},
        {1118,
         "the filename format is incorrect, possibly because long filenames are not supported on this "
         "volume. Please use a valid name."},
        {5000, "file is damaged or not a Courseloom file"},
        {5001, "file format is too old"},
        {5002, "missing record"},
        {5003, "too many records"},
        {5004, "file has bad or wrong type"},
        {5005, "CXM file format too old (or new)"},
        {5007, "CXM file format too old (or new)"},
        {5008, "too many icons or variables"},
        {5009, "file format is newer than this program version"},
        {5011, "internal error (ERR_REC_TOO_BIG)"},
        {5012, "internal error (ERR_REC_NEVER_CHANGED)"},
        {5013, "CXM file version is too old to move cross-platform. Convert the file on Macintosh first"},
        {6000, "import data format is unknown or invalid"},
        {6002, "file contains an invalid embedded expression"},
        {7003, "cannot use same file"},
        {7004, "resource error"},
        {8006, "library not found"},
        {8008, "Zorb failed"},
        {8009, "Zorb failed"},
        {8011, "Zorb not found"},
        {8012, "data format is not supported or is incorrect for this type of icon"},
        {8013, "data incorrect for this format"},
        {8016, "unable to find application for specified document"},
        {8017, "request not supported"},
        {8018, "file untitled"},
        {1, "unknown error (1)"},
        {9999, "unknown error (9999)"},
        {-7, "unknown error (-7)"},
    };
    for (const auto& [code, text] : cases) EXPECT_EQ(fileErrorText(Error(code)), text) << code;
}

TEST(Format, Conversions) {
    const std::pair<std::string, std::string_view> cases[] = {
        {fmtPrintf("%d %u", INT32_MIN, -1), "-2147483648 4294967295"},
        {fmtPrintf("%x %#x %08lx", 255, 255, 255), "FF 0xFF 000000FF"},
        {fmtPrintf("%5d|%05d", -42, -42), "-   42|-00042"},
        {fmtPrintf("%k %k %k %#k", 0, 1024, 1025, 2048), "0 1 2 2K"},
        {fmtPrintf("%p", 1, 2), "00000002:00000001"},
        {fmtPrintf("%c%ls%%", 'a', "b"), "ab%"},
        {fmtPrintf("%$%2$s %1$s", "a", "b"), "b a"},
        {fmtPrintf("%q %5q %n %"), "%q %5q %n %"},
        {fmtPrintf("%s %s %s", static_cast<const char*>(nullptr), 5), "<null> <invalid> <invalid>"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(text, expected);
    EXPECT_LT(fmtPrintf("%99999999999d", 1).size(), 100'000u);
}

TEST(NumberText, Styles) {
    using Style = NumberStyle;
    const std::tuple<double, uint32_t, std::string_view> cases[] = {
        {5, Style::leadingZeros(3), "0005"},
        {12345, Style::leadingZeros(3), "12345"},
        {-1234567, Style::kShowThousands | Style::kThousandsComma, "-1,234,567"},
        {0.05, Style::decimals(4), "0.05"},
        {2.5, Style::decimals(3) | Style::kKeepTrailingZeros | Style::kDecimalComma, "2,500"},
        {9.999, Style::decimals(2), "10"},
        {-0.001, Style::decimals(2), "0"},
        {1000.0 / 3, Style::decimals(20), "333.333333333333"},
        {1e100, 0, "#"},
        {NAN, 0, "#"},
    };
    for (const auto& [value, style, expected] : cases) EXPECT_EQ(fmtNumber(value, style), expected);
}

TEST(Url, DecodesOnlyWhatIsEncoded) {
    EXPECT_EQ(urlEncode("a/b c\xE9"), "a/b%20c%E9");
    EXPECT_EQ(urlEncode("a/b", kUrlKeepPlain), "a%2Fb");
    EXPECT_EQ(urlDecode("%41%6a %zz %4 100%"), "Aj %zz %4 100%");
}

TEST(Url, TellsAddressesFromPaths) {
    for (const char* url : {"http://host", "ftp://host/a", "FILE:a", "javascript:go()"}) {
        EXPECT_TRUE(urlIsUrl(url)) << url;
    }
    for (const char* other : {"mailto:ann@host", "C:\\a", "a/b://c", "http://host?x", ""}) {
        EXPECT_FALSE(urlIsUrl(other)) << other;
    }
    EXPECT_EQ(urlScheme("http://host"), "http");
    EXPECT_EQ(urlScheme("a/b:c"), "");
}

TEST(Url, LeavesOutOnlyThePassword) {
    const std::pair<const char*, const char*> cases[] = {
        {"http://ann:secret@host/a?b=c:d@e", "http://ann@host/a?b=c:d@e"},
        {"https://ann:se:cr@et@host:8080/", "https://ann@host:8080/"},
        {"HTTP://:secret@host", "HTTP://@host"},
        {"http://ann@host:80/a", "http://ann@host:80/a"},
        {"http://host:80/a:b@c", "http://host:80/a:b@c"},
        {"ftp://ann:pw@host\\a", "ftp://ann@host\\a"},
        {"mailto:ann:pw@host", "mailto:ann:pw@host"},
        {"C:\\a:b@c", "C:\\a:b@c"},
        {"", ""},
    };
    for (const auto& [url, expected] : cases) EXPECT_EQ(urlWithoutPassword(url), expected) << url;
}

TEST(Url, HasOneOfTheSchemesAskedFor) {
    constexpr unsigned kStreamed = kUrlHttp | kUrlFile | kUrlRtsp;
    for (const char* url : {"http://host/a", "FILE:///a", "rtsp://host/a", "Rtsp://host"}) {
        EXPECT_TRUE(urlHasScheme(url, kStreamed)) << url;
    }
    for (const char* other : {"https://host/a", "javascript:go()", "ftp://host/a", "http:host", "C:\\a"}) {
        EXPECT_FALSE(urlHasScheme(other, kStreamed)) << other;
    }
    EXPECT_TRUE(urlHasScheme("HTTPS://host", kUrlHttps));
    EXPECT_TRUE(urlHasScheme("javascript:go()", kUrlJavaScript));
}

}  // namespace
}  // namespace loom
