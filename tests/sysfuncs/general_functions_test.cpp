/*
 * Runs short pieces of script against the functions for numbers, lists, text, dates, files and the
 * network, and compares each result as text. Most tests hand a table of expressions and expected
 * texts to one helper, which runs them in a single session, so variables and files left by one
 * case are there for the next. Relative file names lead to a temporary records folder. The network
 * tests talk to a server on this machine; those with background transfers start the download
 * service first, end it afterwards, and let the program present in between so that bytes can
 * arrive.
 */
#include "sysfuncs/general/general_functions.h"

#include "sysfuncs/environment/environment_functions.h"
#include "sysfuncs/environment/net_downloads.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/files/host.h"
#include "core/random.h"
#include "core/text/strings.h"
#include "lang/variables/system_variable_access.h"
#include "platform/base/scope.h"
#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "platform/system/regional.h"
#include "platform/windows/message_queue.h"
#include "support/alert_recorder.h"
#include "support/file_faults.h"
#include "support/language_session.h"
#include "support/locale_scope.h"
#include "support/loopback_server.h"
#include "support/patience.h"
#include "support/plugin_hosting.h"

namespace loom {
namespace {

/// How long a look at a transfer in the background lets the program present.
constexpr int kPresentingMs = 20;

class GeneralFunctions : public testing::Test {
protected:
    using Cases = std::initializer_list<std::pair<std::string, std::string>>;

    GeneralFunctions() {
        bindGeneralFunctions();
        for (const SysVar status : {SysVar::IOStatus, SysVar::EvalStatus, SysVar::EvalMessage})
            sysvarBindStored(status);
        // The query holds a pointer to this fixture, so the destructor has to clear it.
        setRecordsFileQuery([this] { return records.ref("course.rec"); });
    }
    ~GeneralFunctions() override { setRecordsFileQuery({}); }

    /// In the order given, so that a case can look at what those before it did.
    void expectValues(Cases cases) {
        // Joined results stand without gaps: the 0-11 expected for three signs is 0, -1 and 1.
        for (const auto& [source, value] : cases) EXPECT_EQ(language.run("x := " + source), value) << source;
    }

    LanguageSession language;
    TempFolder records;
};

// The lowest 32-bit integer has no positive counterpart, so ABS gives it back. MOD takes the sign
// of its first argument and gives 0 for a divisor of 0. Halves round away from zero, -2.5 to -3,
// and a negative number of places rounds left of the point, 1234 to 1200. Max gives a real even
// for two integers. The average of 1 and 2 is 1, yet two values of 2000000000 do not overflow on
// the way.
TEST_F(GeneralFunctions, Math) {
    expectValues({
        {"ABS(-3) ^ TypeOf(ABS(-3))", "3#integer"},
        {"ABS(-2.5)", "2.5"},
        {"ABS(INT(-2147483648))", "-2147483648"},
        {"INT(-2.7)", "-2"},
        {"Sign(-0.0) ^ Sign(-0.1) ^ Sign(7)", "0-11"},
        {"SQRT(-9)", "3"},
        {"Round(2.345, 2)", "2.35"},
        {"Round(1234, -2)", "1200"},
        {"Round(-2.5)", "-3"},
        {"Round(1.5, 400) ^ \" \" ^ Round(1.5, -400)", "1.5 0"},
        {"MOD(-7, 3) ^ MOD(7, 0)", "-10"},
        {"MOD(7.5, 2)", "1.5"},
        {"MOD(INT(-2147483648), -1)", "0"},
        {"Fraction(-2.75)", "-0.75"},
        {"Fraction(3000000000.5)", "0.5"},
        {"Max(1, 2.5)", "2.5"},
        {"Max(\"7\", 3) ^ TypeOf(Max(1, 2))", "7#real"},
        {"Min(3000000000.0, 4000000000.0)", "3000000000"},
        {"Min([])", "0"},
        {"Sum([#a:1, #b:2]) ^ Average(1, 2)", "31"},
        {"Average(2000000000, 2000000000)", "2000000000"},
        {"Symbol(\"#abc def\") ^ TypeOf([])", "#abc#linearList"},
    });
}

TEST_F(GeneralFunctions, RandomReachesEveryStepAndNoOther) {
    const InjectedClock clock;
    randomStart();
    std::set<std::string> dice, halves;
    // A fair draw misses one of the six numbers in 200 tries less than once in 10^14 runs, so the
    // sets can be compared exactly.
    for (int draw = 0; draw < 200; ++draw) {
        dice.insert(language.eval("Random(6, 1, -1)"));
        halves.insert(language.eval("Random(0, 1, 0.5)"));
    }
    EXPECT_EQ(dice, (std::set<std::string>{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(halves, (std::set<std::string>{"0", "0.5", "1"}));
}

TEST_F(GeneralFunctions, ListsAndGeometry) {
    // The cases below change a, b and c in place and build on one another, so their order matters.
    // Sorting a downwards carries b along. AddLinear at place 7 fills places 5 and 6 with 0, as a
    // has four elements by then.
    language.run("a := [3, 1, 2]\nb := [#c:30, #a:10, #b:20]\nc := Rect(Point(10, 20), Point(5, 30))");
    // Putting a list into itself is refused with 8004. Rect puts its corners in order, and a point
    // on the right and bottom edges lies inside. Rectangles that do not meet give one turned
    // inside out, here with left 20 beyond right 11.
    expectValues({
        {"ListCount(5)", "-1"},
        {"SortByValue(a, b, a, FALSE) ^ String(a) ^ String(b)", "0[3, 2, 1][#c:30, #b:20, #a:10]"},
        {"SortByValue(a, [1]) ^ SortByProperty(a)", "-1-1"},
        {"SortByProperty(b, a) ^ String(a)", "0[1, 2, 3]"},
        {"AddLinear(a, 0) ^ AddLinear(a, 9, 7) ^ String(a)", "00[1, 2, 3, 0, 0, 0, 9]"},
        {"AddLinear(a, a, 1)", "8004"},
        {"AddProperty(b, #z, 1, 10) ^ FindProperty(b, #Z) ^ FindValue(b, 20)", "042"},
        {"SetAtIndex(b, 5, 9) ^ ListCount(b)", "80044"},
        {"DeleteAtProperty(b, #a) ^ DeleteAtProperty(b, #a) ^ PropertyAtIndex(b, 1)", "0-1#b"},
        {"Array(0, 2, 3)", "[[0, 0, 0], [0, 0, 0]]"},
        {"Array(0, 32767, 32767, 32767)", "0"},
        {"[List(\"[1, 2]\"), List(\"1, 2\")]", "[[1, 2], [\"1, 2\"]]"},
        {"List(\"[1,5; 2]\", \",\", \";\")", "[1.5, 2]"},
        {"List(\"[DeleteFile(1)]\") ^ EvalStatus", "21"},
        {"c", "rect(5, 20, 10, 30)"},
        {"PointInRect(c, Point(10, 30)) ^ InflateRect(c, 1, 2) ^ String(c)", "10rect(4, 18, 11, 32)"},
        {"Intersect(c, Rect(20, 0, 30, 40))", "rect(20, 18, 11, 32)"},
    });
    EXPECT_EQ(language.run("a := [[1]]\nb := CopyList(a)\nb[1][1] := 2\nx := String(a) ^ String(b)"),
              "[[1]][[2]]");

    // A list whose text would take megabytes cannot become one; a part of it can.
    language.run("a := Array(Array(12345, 32767), 20)");
    // One row is 32767 numbers of 5 digits, 32766 separators of 2 characters and 2 brackets:
    // 229369 characters. Twenty of them pass 4.5 million.
    expectValues(
        {{"String(a)", "error 11"}, {"CharCount(a)", "error 11"}, {"CharCount(String(a[1]))", "229369"}});
}

TEST_F(GeneralFunctions, Strings) {
    // SubStr takes a first and a last place, counted from 1, and gives nothing when they are
    // reversed; ReplaceString takes a place and a count, and place 0 appends. Replaced text is not
    // searched again. A pattern takes the shortest match: a*b finds aab and then ab in aabab,
    // giving xx. ReplaceWord wants the whole word, so c?t leaves cats alone.
    expectValues({
        {R"(SubStr("abcdef", 3, 99) ^ SubStr("abcdef", 4, 2) ^ SubStr("ab", 9, 10))", "cdef"},
        {R"(ReplaceString("abcdef", 2, 3, "-") ^ ReplaceString("ab", 0, 1, "+"))", "a-efab+"},
        {R"(Find("B", "abc") ^ Find("b*d", "abcd") ^ RFind("a", "banana") ^ Find("", ""))", "0260"},
        {R"(Replace("a", "aa", "aba") ^ Replace("a*b", "x", "aabab") ^ Replace("", "x", "!"))", "aabaaxx!"},
        {R"(ReplaceWord("c?t", "dog", "cat cats cut"))", "dog cats dog"},
        {R"(Reduce("ab", "aabbcc") ^ Strip("ab", "aabbcc"))", "abcccc"},
        {R"(NumCount("x-1.5.2y") ^ GetNumber(1, "x-1.5.2y") ^ GetNumber(3, "1 2"))", "2-1.50"},
        {R"(GetWord(2, " one  two ") ^ Capitalize("a b") ^ Capitalize("a b", 1))", "twoA BA b"},
        {R"(Char(65) ^ Char("Tab") ^ Char("a") ^ Code("A"))", "A\ta65"},
        {R"(URLDecode(URLEncode("a b%")) ^ URLEncode("a b/"))", "a b%a%20b/"},
        {R"(CharCount(RepeatString(RepeatString("x", 32767), 99999)))", "0"},
    });
    // From here on two bytes can make one character: the four bytes count as 2, and place 2 is the
    // whole second pair.
    const JapaneseLocale japanese;
    expectValues({{"CharCount(\"\x82\xa0\x82\xa2\") ^ SubStr(\"\x82\xa0\x82\xa2\", 2, 2)", "2\x82\xa2"}});
}

TEST_F(GeneralFunctions, Lines) {
    // GetLine accepts its bounds in either order. InsertLine adds the lines missing before the
    // place, but place 2000000000 gives an empty text instead of two billion separators. A letter
    // and two breaks count as 1 line, while two breaks alone count as 2.
    expectValues({
        {R"(GetLine("a\rb\rc", 2))", "b"},
        {R"(GetLine("a,b,c", 3, 2, ",") ^ GetLine("a", 2) ^ GetLine("a", 0))", "b,c"},
        {R"(DeleteLine("a\rb\rc", 2) ^ DeleteLine("!", 5))", "a\rc!"},
        {R"(InsertLine("a", 5, "x"))", "a\r\r\r\r\rx\r"},
        {R"(InsertLine("a,b", 0, "x", ",") ^ InsertLine("", 2, "x", ","))", "x,a,b,,x,"},
        {R"(ReplaceLine("a,b,c", 2, "x", ","))", "a,x,c"},
        {R"(InsertLine("a", 2000000000, "x") ^ "!")", "!"},
        {R"(LineCount("") ^ LineCount("a\r\r") ^ LineCount("\r") ^ LineCount("\r\r") ^ LineCount("a\rb"))",
         "01122"},
    });
}

TEST_F(GeneralFunctions, Dates) {
    // DateToNum gives 25568 for 1 January 1970, the earliest date, and 49709 for 5 February 2036,
    // the last. What falls outside moves to an end: 31 December 1969 becomes 25568 and 3 March
    // 2036 becomes 49709. Read as a day, 0 is the earliest date, and -1 and 99999 are the last. 31
    // February runs on into 3 March.
    expectValues({
        {"Day(0) ^ MonthName(0) ^ Year(0) ^ DayName(0)", "1January1970Thursday"},
        {"Day(99999) ^ Month(-1) ^ Year(99999)", "522036"},
        {"DateToNum(1, 1, 70) ^ DateToNum(31, 12, 69)", "2556825568"},
        {"DateToNum(5, 2, 2036) ^ DateToNum(3, 3, 2036)", "4970949709"},
        {"DateToNum(31, 2, 2001) = DateToNum(3, 3, 2001)", "1"},
    });
    // However long the user's picture, a short date has at most 63 characters; a long date has no limit.
    const ScopeExit reset([] { setRegionalFormats({}); });
    setRegionalFormats({.shortDate = "dddd dddd dddd dddd dddd dddd dddd dddd dddd dddd",
                        .longDate = "dddd dddd dddd dddd dddd dddd dddd dddd dddd dddd"});
    // Day 40000 is a Tuesday, so ten names of 7 letters and 9 spaces make 79 characters. The cut
    // at 63 leaves eight names and 7 spaces, with the eighth name in places 57 to 63.
    expectValues({
        {"CharCount(Date(40000)) ^ SubStr(Date(40000), 57, 63)", "63Tuesday"},
        {"CharCount(FullDate(40000))", "79"},
    });
}

TEST_F(GeneralFunctions, FilesLieInTheRecordsFolder) {
    // The byte 0x1A closes the text: the append puts its c in place of it, not after it.
    records.write("marked.txt", "a\nb\x1a");
    records.write("long.txt", std::string(40000, 'x'));
    // Only a file that is written whole gets the folders that it lacks.
    const std::string unmade = "\"" + strReplaceChar(records.path("none"), '\\', '/');
    // Each case works on the files of those before. RenameFile drops the folder from the new name,
    // so old.txt ends up beside the others. The catalog then has 4 lines, marked.txt, new.txt,
    // old.txt and sub, as long.txt is deleted by then. Of its 40000 characters a read gives 30000.
    expectValues({
        {R"(WriteExtFile("new.txt", "a\rb") ^ ReadExtFile("new.txt"))", "0a\rb"},
        {R"(AppendExtFile("marked.txt", "c") ^ ReadExtFile("marked.txt"))", "0a\rbc"},
        {R"(AppendExtFile("log.txt", "1") ^ RenameFile("log.txt", "C:\\old.txt"))", "00"},
        {"AppendExtFile(" + unmade + "/log.txt\", \"1\") ^ IOStatus ^ FileType(" + unmade + "\")", "330"},
        {R"(CharCount(ReadExtFile("long.txt")) ^ DeleteFile("long.txt"))", "300000"},
        {R"(ReadExtFile("long.txt") ^ IOStatus)", "2"},
        {R"(CreateFolder("sub") ^ FileType("sub") ^ FileType("new.txt") ^ FileType("none"))", "0190"},
        {R"(Catalog("", "d") ^ LineCount(Catalog("")) ^ Catalog("sub") ^ IOStatus)", "sub40"},
        {R"(WriteExtFile(RepeatString("n", 300), ""))", "1118"},
        {R"(ReadURL("ftp://host/a") ^ IOStatus ^ ReadExtFile("http://127.0.0.1:1/a") ^ IOStatus)",
         "11185006"},
    });
    // On disk the script's single carriage return is followed by a line feed; the read above took
    // it out again.
    EXPECT_EQ(records.read("new.txt"), "a\r\nb");
    EXPECT_EQ(records.read("old.txt"), "1");
}

TEST_F(GeneralFunctions, ACatalogNameWithALineBreakNamesItsOwnFile) {
    records.write("odd/cr\rname", "cr");
    records.write("odd/lines.txt", "kept");
    records.write("odd/two\nlines.txt", "two");
    const std::string odd = "\"" + strReplaceChar(records.path("odd/"), '\\', '/') + "\" ^ ";
    // A line break in a name is written as its hexadecimal code between ~{ and }, so each name
    // takes one line of the catalog and GetLine can fetch it. DeleteFile and ReadExtFile take the
    // written form back.
    expectValues({
        {R"(Catalog("odd"))", "cr~{D}name\rlines.txt\rtwo~{A}lines.txt"},
        {"DeleteFile(" + odd + R"(GetLine(Catalog("odd"), 3)) ^ FileType()" + odd +
             R"(GetLine(Catalog("odd"), 1)))",
         "011"},
        {"ReadExtFile(" + odd + R"("cr~{D}name") ^ Catalog("odd"))", "crcr~{D}name\rlines.txt"},
    });
    EXPECT_TRUE(records.has("odd/lines.txt"));
    EXPECT_FALSE(records.has("odd/two\nlines.txt"));
}

TEST_F(GeneralFunctions, UrlsGiveWhatTheServerSent) {
    bindNetworkFunctions();
    const test::PluginHosting hosting;
    test::LoopbackServer server;
    server.serve("/a.txt", {.body = "one\r\ntwo\nthree"});
    server.serve("/long.txt", {.body = std::string(40000, 'x')});
    server.serve("/form", {.body = "thanks"});
    // More than a text takes, and then nothing, as an endless reply: what a text takes is enough.
    server.serve("/endless", {.body = std::string(80000, 'x'), .stallAfter = 40000});
    const auto quoted = [&](std::string_view path) { return "\"" + server.url(path) + "\""; };
    // The 40034 bytes are a.txt twice at 14, long.txt at 40000 and the reply to the form at 6:
    // what arrived is counted in full, though the text of long.txt is cut to 32000. Missing pages
    // add nothing.
    expectValues({
        {"ResetBandwidth(#external) ^ Bandwidth(#external, 1)", "00"},
        {"ReadURL(" + quoted("/a.txt") + ") ^ IOStatus", "one\rtwo\rthree0"},
        {"ReadExtFile(" + quoted("/a.txt") + ") ^ IOStatus", "one\rtwo\rthree0"},
        {"CharCount(ReadURL(" + quoted("/long.txt") + "))", "32000"},
        {"ReadURL(" + quoted("/missing") + ") ^ IOStatus", "5006"},
        {"PostURL(" + quoted("/form") + ", \"name=ann\") ^ IOStatus", "thanks0"},
        {"PostURL(" + quoted("/missing") + ", \"\") ^ IOStatus", "5006"},
        {"Bandwidth(#external, 1) ^ \" \" ^ Bandwidth(1, 1) ^ \" \" ^ Bandwidth(#other, 1)", "40034 40034 0"},
        {"ResetBandwidth(#external) ^ Bandwidth(#external, 1)", "00"},
        {"CharCount(ReadURL(" + quoted("/endless") + ")) ^ IOStatus", "320000"},
        {"CharCount(PostURL(" + quoted("/endless") + ", \"\")) ^ IOStatus", "320000"},
    });
    EXPECT_EQ(server.received("/form"), "name=ann");
}

// A script's time-out, in seconds, ends a read's or a post's wait for a silent server without asking the
// user.
TEST_F(GeneralFunctions, ReadUrlGivesUpAfterItsTimeOut) {
    InjectedClock clock;
    AlertRecorder alerts;
    const test::PluginHosting hosting;
    alerts.answerNext(AlertAnswer::Second);
    test::LoopbackServer server;
    server.serve("/silent", {.body = std::string(1000, 'x'), .stallAfter = 0, .announceLength = false});
    const uint64_t start = clock.ticks();
    const std::string silent = "\"" + server.url("/silent") + "\"";
    expectValues({{"ReadURL(" + silent + ", 2) ^ IOStatus", "5006"},
                  {"PostURL(" + silent + ", \"a=1\", 2) ^ IOStatus", "5006"}});
    const uint64_t took = clock.ticks() - start;
    // Two waits of 2 seconds give at least 4000; staying under 5000 shows that neither went on
    // much longer.
    EXPECT_GE(took, 4000u);
    EXPECT_LT(took, 5000u);
    EXPECT_TRUE(alerts.shown().empty());
}

// A download that the piece waits for is a file at once. One in the background goes on while the piece
// runs: how far it has come follows the bytes, its file is written once it is whole, and a stalled one is
// stopped by NetAbort and leaves no file.
TEST_F(GeneralFunctions, DownloadsBecomeFilesAndGoOnInTheBackground) {
    bindNetworkFunctions();
    netDownloadsStart();
    test::LoopbackServer server;
    server.serve("/whole.txt", {.body = "all of it"});
    server.serve("/whole.txt?page=2", {.body = "all of it"});
    // Stops at 500 of 1000 bytes, which is the 50 percent that the test waits for below.
    server.serve("/half.bin", {.body = std::string(1000, 'x'), .stallAfter = 500});
    const auto quoted = [&](std::string_view path) { return "\"" + server.url(path) + "\""; };
    // Slashes, which need no escape in a script's text.
    const std::string folder = "\"" + strReplaceChar(records.path("got"), '\\', '/') + "\"";

    const std::string waited = language.run("x := NetDownload(" + quoted("/whole.txt?page=2") + ")");
    EXPECT_TRUE(waited.ends_with("\\downloads\\whole.txt")) << waited;
    EXPECT_EQ(asText(fsReadFile(fileRefFromPath(waited)).valueOr(Bytes())), "all of it");
    // A download that fails or is refused takes no number, so the first background transfer below
    // is 1. An unknown number reads as 100 percent done, so a script that waits for 100 gets out
    // of its loop.
    expectValues({
        {"IOStatus", "0"},
        {"NetDownload(" + quoted("/missing") + ") ^ IOStatus", "5006"},
        {"NetDownloadBackground(\"ftp://127.0.0.1/a\")", "0"},
        {"NetPercentDone(99) ^ NetError(99) ^ NetDownloadName(99)", "100-15"},
    });
    EXPECT_EQ(
        language.run("a := NetDownloadBackground(" + quoted("/whole.txt") + ", " + folder + ")\nx := a"),
        "1");
    EXPECT_EQ(language.run("b := NetDownloadBackground(" + quoted("/half.bin") + ")\nx := b"), "2");
    // A transfer in the background moves on while the program presents.
    const auto until = [&](std::string_view expression, std::string_view value) {
        (void)test::waitUntil([&] {
            if (language.eval(expression) == value) return true;
            sleepPresenting(kPresentingMs);
            return false;
        });
        // Evaluated once more, so that a wait that ran out shows the caller the value it stuck at.
        return language.eval(expression);
    };
    EXPECT_EQ(until("NetPercentDone(a)", "100"), "100");
    EXPECT_EQ(language.eval("NetError(a)"), "0");
    EXPECT_EQ(records.read("got/whole.txt"), "all of it");
    EXPECT_EQ(fileRefFromPath(language.eval("NetDownloadName(a)")).path, records.ref("got/whole.txt").path);

    EXPECT_EQ(until("NetPercentDone(b)", "50"), "50");
    EXPECT_EQ(language.eval("NetDownloadName(b) ^ NetError(b)"), "0");
    // The four results are 0, -2, 50 and an empty name: the abort sets the error but leaves the
    // percentage where it was.
    expectValues({{"NetAbort(b) ^ NetError(b) ^ NetPercentDone(b) ^ NetDownloadName(b)", "0-250"}});
    EXPECT_EQ(language.eval("NetError(a)"), "0");
    netDownloadsEnd();
}

/// The most memory that the process held at once since the last `forgetPeakResident`, in bytes.
uint64_t peakResident() {
    std::ifstream status("/proc/self/status");
    // The line gives kilobytes after its label; stoull skips the blanks before the number and
    // stops at the unit. Without such a line the result is 0.
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmHWM:")) return std::stoull(line.substr(6)) * 1024;
    return 0;
}
// Writing 5 sets the kernel's high-water mark back to what the process holds now. The temporary
// stream closes at the end of the statement, which sends the digit off.
void forgetPeakResident() { std::ofstream("/proc/self/clear_refs") << "5"; }

/// Whether the file holds the piece that many times over and nothing else.
bool holdsRepeated(const std::string& hostPath, const std::string& piece, uint64_t repeats) {
    std::ifstream in(hostPath, std::ios::binary);
    // One buffer of the piece's size is used over and over, so checking a large file takes little
    // memory. A file that is too short fails in the read, one that is too long at the look for its
    // end.
    std::string read(piece.size(), '\0');
    for (uint64_t at = 0; at < repeats; ++at)
        if (!in.read(read.data(), std::streamsize(read.size())) || read != piece) return false;
    return in.peek() == std::char_traits<char>::eof();
}

// A download goes to its file as it comes: 600 MB without an announced length keep the program well under
// 300 MB, whether the piece waits for it or not, and the file is whole.
TEST_F(GeneralFunctions, ALargeDownloadGoesToItsFileWithoutFillingMemory) {
#ifdef __SANITIZE_ADDRESS__
    // The address sanitizer keeps freed memory aside to catch late uses, so only the files are looked at.
    constexpr uint64_t kMostResident = UINT64_MAX;
#else
    constexpr uint64_t kMostResident = 300u << 20;
#endif
    constexpr uint64_t kMegabytes = 600;
    bindNetworkFunctions();
    netDownloadsStart();
    test::LoopbackServer server;
    std::string piece(1 << 20, '\0');
    // The pattern repeats every 251 bytes, and no power of two is a multiple of that, so a lost
    // block of 4096 bytes shifts it and shows in the comparison.
    for (size_t at = 0; at < piece.size(); ++at) piece[at] = char(at * 7 % 251);
    server.serve("/large.bin", {.body = piece, .repeats = kMegabytes, .announceLength = false});
    const std::string url = "\"" + server.url("/large.bin") + "\"";

    // The peak is reset before each download and read before the file is checked, so each reading
    // belongs to one transfer.
    forgetPeakResident();
    const std::string waited = language.run("x := NetDownload(" + url + ")");
    EXPECT_LT(peakResident(), kMostResident);
    EXPECT_EQ(language.eval("IOStatus"), "0");
    EXPECT_TRUE(holdsRepeated(*pathToHost(waited), piece, kMegabytes));

    const std::string folder = "\"" + strReplaceChar(records.path("got"), '\\', '/') + "\"";
    forgetPeakResident();
    EXPECT_EQ(language.run("a := NetDownloadBackground(" + url + ", " + folder + ")\nx := a"), "1");
    EXPECT_TRUE(test::waitUntil([&] {
        sleepPresenting(kPresentingMs);
        return language.eval("NetPercentDone(a)") == "100";
    }));
    EXPECT_LT(peakResident(), kMostResident);
    EXPECT_EQ(language.eval("NetError(a)"), "0");
    EXPECT_TRUE(holdsRepeated(records.hostPath("got/large.bin"), piece, kMegabytes));

    // A file address is read a piece at a time as well.
    forgetPeakResident();
    const std::string copy =
        language.run("x := NetDownload(\"file://" + records.hostPath("got/large.bin") + "\")");
    EXPECT_LT(peakResident(), kMostResident);
    EXPECT_EQ(language.eval("IOStatus"), "0");
    EXPECT_TRUE(holdsRepeated(*pathToHost(copy), piece, kMegabytes));
    netDownloadsEnd();
}

// A full disk ends a download at once, and so do NetAbort and the end of the program; none leaves a file
// behind, nor takes the place of one that was there.
TEST_F(GeneralFunctions, ADownloadThatCannotGoOnLeavesNoFile) {
    bindNetworkFunctions();
    netDownloadsStart();
    test::LoopbackServer server;
    server.serve("/large.bin", {.body = std::string(1 << 20, 'x'), .repeats = 64, .announceLength = false});
    // Half of the body comes, 524288 of 1048576 bytes, and then nothing, so these transfers stay
    // unfinished until something ends them.
    server.serve("/endless.bin", {.body = std::string(1 << 20, 'x'), .stallAfter = 1 << 19});
    const std::string folder = "\"" + strReplaceChar(records.path("got"), '\\', '/') + "\"";
    records.write("got/large.bin", "kept");
    // Lists whatever is in the folder, so a partial file is noticed under any name.
    const auto filesIn = [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(records.hostPath("got")))
            names.push_back(entry.path().filename().string());
        return names;
    };
    {
        FileFaults faults(FileChange::Write);
        // The second write fails, not the first, so part of the body has been written by then.
        faults.failAt(2);
        expectValues({{"NetDownloadBackground(\"" + server.url("/large.bin") + "\", " + folder + ")", "1"}});
        EXPECT_TRUE(test::waitUntil([&] {
            sleepPresenting(kPresentingMs);
            return language.eval("NetError(1)") != "0";
        }));
        EXPECT_EQ(language.eval("NetError(1) ^ NetDownloadName(1)"), "-1");
    }
    EXPECT_EQ(filesIn(), std::vector<std::string>{"large.bin"});
    EXPECT_TRUE(records.read("got/large.bin") == "kept");

    const std::string endless = "\"" + server.url("/endless.bin") + "\", " + folder;
    // The failed transfer keeps its number 1, so these two are 2 and 3. Both aim at the same name
    // in the same folder.
    EXPECT_EQ(language.run("b := NetDownloadBackground(" + endless + ")\nc := NetDownloadBackground(" +
                           endless + ")\nx := b ^ c"),
              "23");
    EXPECT_TRUE(test::waitUntil([&] {
        sleepPresenting(kPresentingMs);
        return language.eval("NetPercentDone(b)") != "0";
    }));
    expectValues({{"NetAbort(b) ^ NetError(b)", "0-2"}});
    // The transfer c was not aborted, so this call has to clear up after it.
    netDownloadsEnd();
    EXPECT_EQ(filesIn(), std::vector<std::string>{"large.bin"});
}

// A download never takes the place of a file that is open, here or in another program, whose window would
// go on with a file that nobody can find again; also one opened while the bytes came. IOStatus 32.
TEST_F(GeneralFunctions, ADownloadLeavesAFileThatIsOpen) {
    bindNetworkFunctions();
    netDownloadsStart();
    test::LoopbackServer server;
    server.serve("/open.c6p", {.body = "downloaded"});
    const std::string url = "\"" + server.url("/open.c6p") + "\"";
    const std::string folder = "\"" + strReplaceChar(records.path("got"), '\\', '/') + "\"";
    const FileRef open = records.write("got/open.c6p", "kept");
    const FileRef cached = fileRefFromPath(userFolder(UserFolder::Cache) + "downloads\\open.c6p");
    ASSERT_EQ(fsMakeFolders(cached), Error::None);
    ASSERT_EQ(fsWriteFile(cached, asBytes("kept")), Error::None);
    {
        // Both stay open until the end of the block. NetDownload meets the cached file and leaves
        // 32 in IOStatus; the background call meets the other one and gives 0 instead of a number.
        const Result<FsFile> held = fsOpen(open, FileAccess::Read);
        const Result<FsFile> heldToo = fsOpen(cached, FileAccess::Read);
        ASSERT_TRUE(held && heldToo);
        expectValues({{"NetDownload(" + url + ") ^ IOStatus", "32"},
                      {"NetDownloadBackground(" + url + ", " + folder + ")", "0"}});
    }
    EXPECT_EQ(asText(fsReadFile(cached).valueOr(Bytes())), "kept");

    // The transfer moves on only while the program presents, so the file is open before it is whole.
    EXPECT_EQ(language.run("a := NetDownloadBackground(" + url + ", " + folder + ")\nx := a"), "1");
    // Stays open to the end of the test, so the finished body finds its place taken.
    const Result<FsFile> held = fsOpen(open, FileAccess::Read);
    ASSERT_TRUE(held);
    EXPECT_TRUE(test::waitUntil([&] {
        sleepPresenting(kPresentingMs);
        return language.eval("NetError(a)") != "0";
    }));
    EXPECT_EQ(language.eval("NetError(a) ^ NetDownloadName(a)"), "-1");
    EXPECT_EQ(records.read("got/open.c6p"), "kept");
    netDownloadsEnd();
    EXPECT_EQ(std::ranges::distance(std::filesystem::directory_iterator(records.hostPath("got"))), 1);
}

TEST_F(GeneralFunctions, AFileThatCannotBeWrittenKeepsItsText) {
    const FileRef file = records.write("kept.txt", "old");
    {
        FileFaults faults(FileChange::Write);
        faults.failAt(1);
        expectValues({{R"(WriteExtFile("kept.txt", "new"))", "112"}});
    }
    // While this is held, the append and the rewrite are both refused with 32.
    const Result<FsFile> held = fsOpen(file, FileAccess::ReadWrite);
    expectValues({{R"(AppendExtFile("kept.txt", "new") ^ WriteExtFile("kept.txt", "new"))", "3232"}});
    EXPECT_EQ(records.read("kept.txt"), "old");
}

}  // namespace
}  // namespace loom
