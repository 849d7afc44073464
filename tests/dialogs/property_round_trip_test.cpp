// For every property dialog: changes that are confirmed survive saving and reopening, and changes that are
// cancelled leave no trace.

#include <filesystem>
#include <fstream>

#include "storage/icons/icon_header.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"

namespace loom {
namespace {

// One row of the table below, run by both tests of PropertyRoundTrip. The same steps serve to set
// the fields and to read them back, so a value has to be spelled as the field gives it back, not
// merely in a form that it accepts.
struct RoundTrip {
    // Ends the name of the test, so it must differ from row to row and hold just what GoogleTest
    // takes there: letters, digits and underscores, but no spaces.
    std::string name;
    // Played once, before the icons are first recorded, so nothing it does counts as a change made
    // by the dialog.
    std::string setUp;
    std::string opening;  ///< Must also work in the reopened course.
    /// "FIELD = VALUE" as for drive's `set`, each a change; or the caption of a tab to go to.
    std::vector<std::string> steps;
};

std::string properties(const std::string& title) {
    return "selecticon " + title + "\nmenu Modify/Icon/Properties";
}

// Row for a response A, the one path of an interaction Ask. The variable n is declared ahead of it
// for steps with an expression, such as `Active If = n > 1`.
RoundTrip response(std::string name, const std::string& type, std::vector<std::string> steps) {
    return {std::move(name), "var n\nbuild\ninteraction Ask\n  map A on=" + type + "\n.",
            "selecticon A\nmenu Modify/Icon/Response", std::move(steps)};
}

/// Through the paused piece, so that no other dialog is open below it.
const std::string kOpenTextField = "restart\nmenu Control/Pause\ndoubleclick 200 184";

// The steps of a row run from first to last in one visit, so their order counts: a tab's caption
// stands before the fields on that tab, and a choice that brings up other fields stands before
// those, as `Type = Event` before the tab `Event`. A field can also be named by its number, as
// `#27`.
const RoundTrip kRoundTrips[] = {
    {"Erase",
     "insert erase A",
     properties("A"),
     {"Erase", "Prevent Cross Fade = on", "Icons", "Icons to Preserve = on"}},
    {"Wait",
     "var n\ninsert wait A",
     properties("A"),
     {"Mouse Click = on", "Key Press = off", "Time Limit = n + 2", "Show Countdown = on",
      "Show Button = off"}},
    {"Sound",
     "var n\ninsert sound A",
     properties("A"),
     {"Timing", "Concurrency = Concurrent", "Play = Until True", "#27 = n > 2", "Rate = n + 50",
      "Begin = n = 1", "Wait for Previous Sound = on"}},
    {"Decision",
     "var n\ninsert decision A",
     properties("A"),
     {"Time Limit = 9", "Show Time Remaining = on", "Repeat = Until True", "#24 = n > 2",
      "Branch = To Calculated Path", "#29 = n"}},
    {"DecisionPath",
     "build\ndecision D\n  map A\n.",
     "selecticon A\nmenu Modify/Icon/Decision Path",
     {"Erase Contents = Upon Exit", "Pause Before Branching = on"}},
    {"MediaSynchronization",
     "var n\ninsert movie M\ndrop map beside M",
     "doubleclick 55 42",
     {"#20 = n + 1", "Erase Contents = Upon Exit"}},
    {"Transition",
     "var n\ninsert display A",
     "selecticon A\nmenu Modify/Icon/Transition",
     {"Transitions = Mosaic", "Duration = n + 1", "Smoothness = 7", "Entire Window = on"}},
    {"File",
     "insert map A",
     "menu Modify/File/Properties",
     {"Playback", "#4 = Owls", "Size = 800x600 (SVGA)", "Menu Bar = off", "Center on Screen = on",
      "Interaction", "Label = Next", "Resume = on", "Search Path = media", "CMI", "Score = on"}},
    {"Interaction",
     "insert interaction A",
     properties("A"),
     {"Interaction", "Erase = Don't Erase", "Pause Before Exiting = on", "Show Button = on", "Display",
      "Layer = 3", "CMI", "#64 = on", "Interaction ID = 7", "Objective ID = 8", "Weight = 2",
      "Type = From Field", "#73 = \"C\""}},
    {"TextField",
     "build\ninteraction Ask\n  map A on=text\n.\nrestart",  // The first run gives the field its place.
     kOpenTextField,
     {"Layout", "Character Limit = 12", "Auto-Entry at Limit = on", "Interaction", "Action Key(s) = Tab",
      "Ignore Null Entries = on", "Text", "Bold = on", "Mode = Inverse"}},
    response(
        "Button", "button",
        {"Button", "Label = n", "Key(s) = b", "Make Default = on", "Location/1 = n", "Response",
         "Perpetual = on", "Active If = n > 1", "Branch = Return", "Status = Correct Response", "Score = 5"}),
    response("HotSpot", "spot", {"Hot Spot", "Size/1 = 77", "Match = Double-click", "Mark on Match = on"}),
    response("TargetArea", "target", {"Target Area", "On Drop = Put Back", "Accept Any Object = on"}),
    response("TextEntry", "text",
             {"Text Entry", "Pattern = \"owl\"", "Match at Least = 2", "Word Order = on"}),
    response(
        "TimeLimit", "time",
        {"Time Limit", "#41 = 8", "Interruption = Pause, Restart on Return", "Show Time Remaining = on"}),
    response("HotObject", "object",
             {"Hot Object", "Key(s) = h", "Match = Double-click", "Highlight on Match = on"}),
    {"Conditional",
     "var n\nbuild\ninteraction Ask\n  map n on=condition is=n\n.",
     "selecticon n\nmenu Modify/Icon/Response",
     {"Conditional", "Automatic = On False to True"}},
    response("Keypress", "key", {"Keypress", "Key Expression = \"q\""}),
    response("Event", "button", {"Type = Event", "Event", "Suspend Other Events = on"}),
    response("TriesLimit", "tries", {"Tries Limit", "Maximum Tries = 3"}),
    response("Retyped", "button", {"Type = Pull-Down Menu", "Menu", "Key(s) = k"}),
    {"Framework", "insert framework A", "menu Edit/Select All\nmenu Modify/Icon/Properties", {"#4 = Book"}},
    {"Map", "insert map A", "menu Edit/Select All\nmenu Modify/Icon/Properties", {"#4 = Chapter"}},
    {"Calculation", "insert calc A", properties("A"), {"Contains Script Function = on"}},
    {"NavigateToPage",
     "insert navigate A\ninsert framework B\nhand in B\ninsert display C",
     properties("A"),
     {"Page = C", "Call and Return = on"}},
    {"NavigateNearby", "insert navigate A", properties("A"), {"Destination = Nearby", "Last = on"}},
    {"NavigateBySearch",
     "var word\ninsert navigate A",
     properties("A"),
     {"Destination = Search", "Current Framework = on", "Keywords = off", "Preset Text = word",
      "Search Immediately = on", "Show in Context = on"}},
    {"NavigationSetup",
     "insert map A",
     "menu Modify/File/Navigation Setup",
     {"Word Prompt = Look for", "#11 = Seen", "Maximum Pages to List = 12",
      "Close When Page Is Selected = on"}},
    {"Description",
     "insert map A",
     "selecticon A\nmenu Modify/Icon/Description",
     {"Icon Description = Chapter one"}},
    {"MotionToGrid",
     "var n\ninsert motion A",
     properties("A"),
     {"Type = Direct to Grid", "Motion", "Layer = n", "Timing = Rate (sec/in)", "Timing/2 = 0.5",
      "Concurrency = Perpetual", "Beyond Range = Go Past Ends", "Layout", "Base/1 = 1", "Base/2 = 2",
      "End/1 = 5", "End/2 = 6", "Destination/1 = n", "Destination/2 = n * 2"}},
    {"MotionPathToEnd",
     "var n\ninsert motion A",
     properties("A"),
     {"Type = Path to End", "Motion", "Move When = n > 1", "Layout", "Preview"}},
    {"Video",
     "var n\ninsert video V",
     properties("V"),
     {"Video", "Freeze = End Frame", "Until = n > 3", "Frame Numbers = on", "Channel 2 = off", "Timing",
      "Rate = Slow Speed [2]", "Start Frame = n + 1", "End Frame = 200", "Stop If = n > 9",
      "Key Press = on"}},
    {"KnowledgeObject",
     "build\n  knowledge K\n.",
     properties("K"),
     {"Wizard = /Wizards/quiz.a7r", "Knowledge Object ID = Q1", "When Saved in Model = on",
      "Run Wizard When Icon Encountered = on"}},
    {"Sprite",
     "var level\nmenu Insert/Probes/Probe Dot\ntype \\r",
     properties("Probe Dot"),
     {"Display", "Layer = level + 2", "Erase Previous Content = on", "Direct to Screen = on",
      "Mode = Inverse", "Layout", "Movable = Anywhere"}},
    {"Display",
     "var level\ninsert display A",
     properties("A"),
     {"Display", "Layer = level + 1", "Update Displayed Variables = on", "Exclude Text from Search = on",
      "Prevent Automatic Erase = on", "Erase Previous Content = on", "Direct to Screen = on", "Layout",
      "Positioning = In Area", "Movable = In Area", "Base/1 = 1", "Base/2 = 2", "End/1 = 5", "End/2 = 6",
      "Initial/1 = level", "Initial/2 = level * 2"}},
};

/// By its number, since a field may hold the same word.
const std::string kCancel = "#2";

/// All that the course's icons store, but for the place that the presentation window notes when it shows.
std::string storedIcons() {
    std::vector<IconId> icons = iconDescendants(topIcon(kCourseFile));
    // The top icon is added by hand, so that what is stored for the course as a whole, such as the
    // file of words to ignore, is compared too.
    icons.push_back(topIcon(kCourseFile));
    // The pieces are joined without separators, in the order in which icons and tags are listed.
    // That is enough to tell whether two states are equal, but a change of order alone would count
    // as a difference.
    std::string all;
    for (IconId icon : icons) {
        IconHeader header = iconHeader(icon);
        // Where the title lies says nothing of the icon's content, so the offset is cleared in
        // this copy of the header; the title's own text is added below instead.
        header.titleOffset = 0;
        all += asText(storeIconHeader(header, icon.number()));
        all += iconGetTitle(icon);
        // The tag's number goes before its bytes, so that equal bytes under another tag still make
        // a difference.
        for (const PropertyTag tag : iconPropTags(icon)) {
            if (tag != PropertyTag::PresentationBounds)
                all += std::to_string(raw(tag)) + std::string(asText(iconPropView(icon, tag)));
        }
    }
    return all;
}

// Both tests go through `visit`, varying just the command made for a field and the closing button:
// set and OK, read back and Cancel, or set and Cancel.
class PropertyRoundTrip : public ApplicationTest, public testing::WithParamInterface<RoundTrip> {
protected:
    /// Opens the dialog, has `field` write the commands for each field, and presses the button.
    void visit(std::string (*field)(std::string name, std::string value), const std::string& button) {
        std::string script = GetParam().opening + '\n';
        for (const std::string& step : GetParam().steps) {
            // The split is at the first ` = ` with its spaces, so `Begin = n = 1` gives the field
            // `Begin` and the value `n = 1`. A step without it, such as `Timing`, is a tab and
            // becomes `press Timing`.
            const size_t equals = step.find(" = ");
            script += equals == std::string::npos
                          ? "press " + step
                          : field(step.substr(0, equals), step.substr(equals + std::strlen(" = ")));
            script += '\n';
        }
        // The output of the whole script is searched, so an alert at any point fails the test,
        // whether a value was refused on entry or at the closing button.
        EXPECT_EQ(play(script + "press " + button).find("alert "), std::string::npos);
    }

    static std::string change(std::string name, std::string value) { return "set " + name + " = " + value; }
    static std::string verify(std::string name, std::string value) {
        return "get " + name + "\nexpect " + value;
    }
};

TEST_P(PropertyRoundTrip, OkSurvivesSavingAndReopening) {
    const std::string path = folder.hostPath("course.c6p");
    // Saved before the dialog opens, so that the star looked for in the title below is not left
    // over from the set-up.
    play(GetParam().setUp + "\nsave " + path);
    const std::string before = storedIcons();
    visit(change, "OK");
    EXPECT_TRUE(valueOf("title").ends_with('*')) << "the course counts as changed";
    // Closing and opening again makes the second visit read what came from the file, not what was
    // still in memory.
    play("save " + path + "\nclose\nopen " + path);
    // Shows that the steps changed something at all. Were each value in a row already the default,
    // the second visit would find them in place even if OK had stored nothing.
    EXPECT_NE(storedIcons(), before);
    visit(verify, kCancel);
}

// The states are compared in memory, without saving. The steps are those that the OK test shows to
// change what is stored, so equality here means that they were taken back.
TEST_P(PropertyRoundTrip, CancelLeavesTheBytes) {
    play(GetParam().setUp);
    const std::string before = storedIcons();
    visit(change, kCancel);
    EXPECT_EQ(storedIcons(), before);
}

using NavigationSetup = ApplicationTest;

// The colour is confirmed in a window of its own before the setup dialog is decided on, so the
// outer Cancel has to undo a choice that already had its own OK.
TEST_F(NavigationSetup, CancelAlsoTakesBackTheChosenHighlightColour) {
    play("insert map A");
    const std::string before = storedIcons();
    const std::string chooseColour =
        "press #17\nwindow Color\nclick 20 20\npress OK\nwindow Navigation Setup\n";
    play("menu Modify/File/Navigation Setup\n" + chooseColour + "press #2");
    EXPECT_EQ(storedIcons(), before);
    // The same clicks followed by OK do change the icons. Without this half, the check above would
    // also hold if the click had picked no new colour.
    play("menu Modify/File/Navigation Setup\n" + chooseColour + "press OK");
    EXPECT_NE(storedIcons(), before);
}

TEST_F(NavigationSetup, WordsToIgnoreKeepTheFileThatWasChosen) {
    std::filesystem::create_directory(folder.hostPath("lists"));
    // The stream is a temporary, closed at the end of this statement, so both words are written
    // out before the dialog is given the file.
    std::ofstream(folder.hostPath("lists/skip.txt")) << "the\nand\n";
    play("insert map A\nmenu Modify/File/Navigation Setup\nchoose " + folder.hostPath("lists/skip.txt") +
         "\npress Words to Ignore...\npress OK");
    // The dialog was given the host's form of the path, while the course is expected to hold the
    // form that `folder.path` gives.
    EXPECT_EQ(iconPropGetString(topIcon(kCourseFile), PropertyTag::IgnoredWordsFile),
              folder.path("lists/skip.txt"));
}

// Makes two tests of each row, named after it, as
// `All/PropertyRoundTrip.CancelLeavesTheBytes/Erase`.
INSTANTIATE_TEST_SUITE_P(All, PropertyRoundTrip, testing::ValuesIn(kRoundTrips),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace loom
