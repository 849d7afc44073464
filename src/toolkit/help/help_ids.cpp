/*
 * Turns commands and help numbers into page numbers by table lookup. A command first becomes a
 * help number in `helpIdForCommand`; `helpMapId` then turns that, like any other help number, into
 * a page. It asks the shared table first, then the icon pages, and a number found in neither is
 * its own page. The page that comes out is not mapped again.
 */
#include "toolkit/help/help_ids.h"

#include <array>

namespace loom {
namespace {

// Both ends belong to the range, so a single number is a range whose ends are equal.
struct IdRange {
    int32_t first;
    int32_t last;
    int32_t page;
};

constexpr IdRange range(int32_t first, int32_t last, int32_t page) { return {first, last, page}; }
constexpr IdRange one(int32_t id, int32_t page) { return {id, id, page}; }

constexpr int32_t kContents = 1;
constexpr int32_t kNoHelp = 0;

// The first range that holds the number wins, so an entry placed inside an earlier range would
// never be reached.
constexpr IdRange kSharedPages[] = {
    // The contents answer what has no page of its own.
    one(1000, kContents),
    range(2000, 2006, kContents),
    one(4100, kContents),
    one(4103, kContents),
    one(4999, kContents),
    one(5001, kContents),
    one(5003, kContents),
    one(5166, kContents),
    one(5223, kContents),
    one(5227, kContents),
    one(5229, kContents),
    range(6000, 6003, kContents),
    one(6006, kContents),
    one(6018, kContents),
    one(6019, kContents),
    one(9000, kContents),
    one(9011, kContents),
    one(10004, kContents),
    one(10009, kContents),
    one(10011, kContents),
    range(10015, 10017, kContents),
    range(10021, 10023, kContents),
    one(13001, kNoHelp),
    one(13013, kNoHelp),
    one(13015, kNoHelp),
    // Icons on the flowline.
    one(4200, 4000),
    one(4300, 4000),
    one(4104, 4006),
    one(4106, 4013),
    one(4107, 4014),
    one(4108, 5104),
    one(4400, 4007),
    one(4412, 4007),
    range(4609, 4612, 5005),
    // Windows and dialogs.
    one(5006, 7594),
    one(5007, 7595),
    one(5008, 7596),
    one(5009, 7597),
    one(5010, 7502),
    one(5013, 7778),
    one(5014, 7157),  // The toolbar beside its items: the page of View > Toolbar.
    one(5133, 7274),
    one(5134, 7276),
    range(5135, 5138, 11050),
    one(5141, 7602),
    one(5143, 7602),
    one(5142, 7751),
    one(5144, 7601),
    one(5145, 7601),
    one(5225, 7601),
    one(5147, 7500),
    one(5148, 7116),
    one(5153, 7580),
    one(5154, 7146),
    one(5155, 7568),
    one(5156, 7567),
    one(5157, 7269),
    one(5159, 7262),
    one(5160, 7270),
    one(5161, 7272),
    one(5163, 7149),
    one(5167, 7111),
    one(5168, 7604),
    one(5169, 7604),
    one(5170, 7503),
    one(5183, 5182),
    one(5187, 7581),
    one(5192, 7591),
    one(5204, 7598),
    one(5221, 7120),
    one(5224, 7124),
    one(5226, 7752),
    // Menu commands.
    one(7177, 10001),
    one(7469, 7567),
    range(7485, 7492, 7485),
    range(7493, 7496, 7493),
    range(7569, 7571, 7568),
    one(7773, 7773),
    one(7774, 7773),
    // File dialogs.
    one(9001, 7104),
    one(9004, 5108),
    one(9005, 7105),
    one(9008, 7105),
    one(9006, 7107),
    one(9007, 7107),
    one(9009, 7116),
    one(9010, 7116),
    one(9014, 9099),
    one(9015, 9099),
    one(9017, 7604),
    one(9018, 5002),
    one(9019, 7752),
    one(9020, 7752),
    // The rest.
    one(10000, 7768),
    one(13002, 7138),
    one(13003, 7139),
    one(13004, 7142),
    one(13005, 7265),
    one(13006, 7266),
    one(13007, 7267),
    one(13008, 7268),
    one(13009, 7269),
    one(13010, 7270),
    one(13011, 7271),
    one(13012, 7272),
    one(13014, 7143),
};

/// The pages of the icon types' pictures and titles, from the first type on.
constexpr std::array<int32_t, 12> kIconPages = {4001, 4002, 4007, 4006, 4009, 4003,
                                                4008, 4010, 4011, 4012, 4005, 4004};
// The first entry of `kIconPages` answers 4201 and 4301, which are `HelpId::IconPicture` and
// `HelpId::IconTitle` plus 2. The numbers just below, 4200 and 4300, are in the shared table.
constexpr int32_t kFirstIconPicture = 4201;
constexpr int32_t kFirstIconTitle = 4301;

struct CommandGroup {
    int32_t first;
    int32_t last;
    int32_t id;
};

// Every command of a group gets the one number: 130 becomes 7127 and not 7130.
constexpr CommandGroup kCommandGroups[] = {
    {127, 136, 7127},
    {285, 483, 7567},
    {504, 568, 7568},
    {606, 655, 7600},
    {656, 705, 7633},
    {706, 755, 7683},
    {6000, 6999, 7583},
    // The tools that plug-ins add to the Zorbs menu share the page of that list.
    {kPlugInToolCommands.first, kPlugInToolCommands.last, 11000},
};
// These commands get 8000 added in place of 7000 and so land on 13000 to 13999: 5002 becomes
// 13002, which the shared table sends to page 7138.
constexpr int32_t kFirstHighCommand = 5000;
constexpr int32_t kLastHighCommand = 5999;

std::optional<int32_t> iconPage(int32_t id) {
    for (const int32_t first : {kFirstIconPicture, kFirstIconTitle}) {
        // 4203 and 4303 both come to n = 2 and page 4007. Against the first start 4303 gives 102,
        // which is past the table, so the second start is tried. Smaller numbers make n negative,
        // hence the lower bound.
        const int32_t n = id - first;
        if (n >= 0 && n < int32_t(kIconPages.size())) return kIconPages[size_t(n)];
    }
    return std::nullopt;
}

}  // namespace

HelpPage helpMapId(HelpId id) {
    const int32_t number = int32_t(id);
    for (const IdRange& shared : kSharedPages) {
        if (number >= shared.first && number <= shared.last) return HelpPage(shared.page);
    }
    return HelpPage(iconPage(number).value_or(number));
}

HelpId helpIdForCommand(Command command) {
    const int32_t number = int32_t(command);
    for (const CommandGroup& group : kCommandGroups) {
        if (number >= group.first && number <= group.last) return HelpId(group.id);
    }
    if (number >= kFirstHighCommand && number <= kLastHighCommand) return HelpId::HighMenuCommand + number;
    // What is in no group and not in the high range keeps a number of its own: 177 becomes 7177,
    // which `helpMapId` sends to page 10001.
    return HelpId::MenuCommand + number;
}

}  // namespace loom
