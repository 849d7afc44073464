/*
 * Checks the steps from a command to its help: the command gives an identifier, the identifier a
 * page number, and a parsed map the file of that page. The last test turns a path into a file URL.
 */
#include <gtest/gtest.h>

#include "toolkit/help/help_map.h"
#include "toolkit/help/help_pages.h"

namespace loom {
namespace {

TEST(HelpIds, QuestionsThatShareAnAnswerComeToItsPage) {
    const std::pair<int, int> cases[] = {
        {1000, 1},    {5001, 1},    {6006, 1},  // nothing registered, a map window, Close from a system menu
        {13001, 0},   {13015, 0},               // no help at all
        {4200, 4000}, {4201, 4001}, {4212, 4004},  {4312, 4004},  // icon pictures and titles
        {4106, 4013}, {5154, 7146}, {5136, 11050}, {7490, 7485},  // a flag, Find, a range of windows, styles
        {9015, 9099}, {4000, 4000}, {7125, 7125},                 // unnamed ones keep their number
    };
    for (const auto& [id, page] : cases) EXPECT_EQ(int(helpMapId(HelpId(id))), page) << id;
}

TEST(HelpIds, CommandsOfOneListShareAnIdentifier) {
    // Command 5001 gets identifier 13001, which the table above sends to page 0, so it ends
    // without help.
    const std::pair<int, int> cases[] = {
        {127, 7127}, {136, 7127},  {300, 7567},   {568, 7568},
        {700, 7633}, {6123, 7583}, {5001, 13001}, {125, 7125},
    };
    for (const auto& [command, id] : cases) EXPECT_EQ(int(helpIdForCommand(Command(command))), id) << command;
}

TEST(HelpMap, CommentsAreSkippedAndTheFirstOfTwoLinesCounts) {
    const HelpMap map = HelpMap::parse(
        "| a comment\n"
        "7125\tmenu_file.html#c125 | the rest is ignored\n"
        "-3 negative.html\n"
        "7125 second.html\n"
        "12 \r\n"
        "x 13 not-a-number.html\n"
        "1 welcome.html");
    EXPECT_EQ(map.fileOf(HelpPage(7125)), "menu_file.html#c125");
    EXPECT_EQ(map.fileOf(HelpPage(-3)), "negative.html");
    EXPECT_EQ(map.fileOf(HelpPage::Contents), "welcome.html");
    EXPECT_EQ(map.fileOf(HelpPage(12)), std::nullopt);
    // Kept are 7125, -3 and 1. Page 12 has no file name before its line end, and the x line
    // doesn't begin with a number.
    EXPECT_EQ(map.entries().size(), 3u);
}

TEST(HelpUrl, APathBecomesAFileUrlThatNoMarkInItCanChange) {
    // The drive letter goes and backslashes turn into slashes. A hash, question mark or percent
    // sign is escaped, or it would start a fragment, a query or an escape. A path that is already
    // a file URL passes unchanged; escaping it again would turn %20 into %2520.
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\Help\\x.htm", "file:///Help/x.htm"},
        {"C:\\a b\\it's \"#1\" 100%.htm", "file:///a%20b/it's%20%22%231%22%20100%25.htm"},
        {"C:\\q?;&<x>\\p.htm", "file:///q%3F%3B%26%3Cx%3E/p.htm"},
        {"file:///kept/as%20it/is", "file:///kept/as%20it/is"},
    };
    for (const auto& [path, url] : cases) EXPECT_EQ(urlFromPath(path), url) << path;
}

}  // namespace
}  // namespace loom
