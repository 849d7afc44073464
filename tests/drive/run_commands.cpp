// Building a piece, running it, and looking at the run.

#include "drive/flowline_builder.h"
#include "drive/topics.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/pending_action.h"
#include "engine/objects/runtime_object.h"
#include "engine/run/run.h"
#include "engine/variables/variables.h"
#include "lang/values/conversion.h"
#include "lang/variables/user_variables.h"
#include "mapwin/map/painting.h"
#include "platform/text/code_page.h"
#include "storage/document/course.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "toolkit/commands/commands.h"

namespace loom::drive {
namespace {

/// A piece that is still busy after this many idle moments is left running beside the script.
constexpr int kPatience = 100;

// Runs the action only with a course open. Of what the action throws, only std::invalid_argument
// is caught here and told as a usage failure; other exceptions go on to the caller.
template <typename Action>
void withCourse(Action action) {
    if (!isCourseOpen()) throw Failure{"missing", "no course is open"};
    try {
        action();
    } catch (const std::invalid_argument& complaint) {
        throw Failure{"usage", toUtf8(complaint.what())};
    }
}

// The count starts afresh with each call and rises only while the piece is busy, since || stops at
// an idle one. The wait ends at the first idle check or at the 100th busy one.
void letItRun(Call& call) {
    call.repeatUntil([moments = 0]() mutable { return !exIsBusy() || ++moments == kPatience; });
}

void build(Call& call) {
    std::string description;
    for (const std::string& line : call.block) description += fromUtf8(line) + '\n';
    withCourse([&] { buildFlowline(description); });
    // Invalidates the map for the whole subtree of the top icon, not just for the new ones; a
    // build that throws never gets here.
    for (const IconId icon : iconSubtree(topIcon(kCourseFile))) mapInvalidateMap(icon);
}

void control(Call& call, loom::Command command) {
    withCourse([&] { cmdExecute(command); });
    letItRun(call);
}

void goTo(Call& call) {
    withCourse([&] { exPendGoTo(iconTitled(fromUtf8(call.argument))); });
    letItRun(call);
}

void takeTrace(Call& call) {
    const VariableId trace = varFindUser(fileHolder(kCourseFile), "trace");
    if (trace == VariableId::None) throw Failure{"missing", "there is no variable trace"};
    std::string text = valueToText(exVarGet({}, trace));
    // Takes off a single space, so "1 2 " is told as "1 2".
    if (text.ends_with(' ')) text.pop_back();
    call.value = toUtf8(text);
    // Emptied only after its text was taken, so the next trace tells just what was added since.
    exVarSet({}, trace, {}, "");
}

// The current icon is asked for only while the piece has not ended. Both parts can combine, as in
// "paused at the end".
void tellPosition(Call& call) {
    const std::string place = exIsEnded() ? "the end" : toUtf8(titleGet(exCurrentIcon()));
    call.value = (exIsPaused() ? "paused at " : "") + place;
}

void tellCenter(Call& call) {
    withCourse([&] {
        const std::optional<Point> center = exObjectCenter(iconTitled(fromUtf8(call.argument)));
        if (!center) throw Failure{"missing", "the icon is not displayed"};
        call.value = std::to_string(center->x) + ',' + std::to_string(center->y);
    });
}

// Objects with a number other than Content are left out. The titles are joined first and turned
// into UTF-8 once at the end: Box and Walk give "Box Walk".
void listShown(Call& call) {
    std::string titles;
    exForEachObjectUp([&](DisplayObject&, EngineTrailer& trailer) {
        if (trailer.number == ObjectNumber::Content)
            titles += (titles.empty() ? "" : " ") + titleGet(trailer.icon);
    });
    call.value = titles.empty() ? "nothing" : toUtf8(titles);
}

}  // namespace

void addRunCommands(CommandTable& table) {
    // The last value is true just for build, the one command here that reads call.block.
    table["build"] = {"adds the icons on the lines up to the one with a dot; see flowline_builder.h", build,
                      true};
    table["restart"] = {"starts the piece", [](Call& call) { control(call, loom::Command::Restart); }};
    table["play"] = {"continues or pauses the piece",
                     [](Call& call) { control(call, loom::Command::PlayPause); }};
    table["goto"] = {"TITLE: has the running piece go to that icon", goTo};
    table["trace"] = {"VALUE is the variable trace, which is then emptied", takeTrace};
    table["position"] = {"VALUE is the title of the current icon, or: the end", tellPosition};
    table["center"] = {"TITLE: VALUE is the centre of that icon's display, as X,Y", tellCenter};
    table["shown"] = {"VALUE is the titles of the displayed icons from back to front, or: nothing",
                      listShown};
}

}  // namespace loom::drive
