// Opens every dialog in the real program and walks through its pages. With DIALOG_SHOTS=folder it leaves a
// picture of each page there.

#include "drive/flowline_builder.h"
#include "drive/target.h"
#include "mapwin/library/library_files.h"
#include "platform/controls/tab_control.h"
#include "platform/windows/placement.h"
#include "shell/menus/submenus.h"
#include "storage/libraries/open_files.h"
#include "support/application_test.h"
#include "support/dialog_play.h"
#include "text/fonts/font_choices.h"
#include "toolkit/commands/edit_op.h"
#include "toolkit/controls/progress.h"
#include "toolkit/dialog/dialog_events.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/menus/font_menu.h"

namespace loom {
namespace {

// One row of the tour: a script that brings a dialog up, the caption that proves it is the right
// one, and a name for the test and its pictures.
struct TourStop {
    // Doubles as the GoogleTest parameter name, so it must be unique in the table and hold nothing
    // but letters, digits and underscores. It is also the argument of `tour`, which puts it before
    // failure messages and page numbers.
    std::string name;
    // Must equal the dialog's title exactly. It need not be unique: the ten response rows share
    // one, because they differ in the chosen type and not in the window.
    std::string caption;
    std::string opening;  ///< Leaves the dialog as the active window; it may be modal.
};

// Starts with a line break so that it can be appended straight to an insert command: "insert erase
// A" + kProperties is a script of two lines. The constants below and kTour are built from it while
// the program starts, in the order they stand here, so it must stay above them.
const std::string kProperties = "\nmenu Modify/Icon/Properties";

// Ends while the text is still being edited, for the Text menu commands that the rows add. It has
// no line break at either end, so whatever is joined to it brings its own.
const std::string kEditingText = "insert display A\nedit A\ntool Text\nclick 40 40\ntype a";

// Two displays are inserted so that the navigate icon has pages to choose from; one row sets its
// page to Two. The last line opens that icon, so a row can go straight on with a `set`.
const std::string kPages =
    "insert navigate Go\ninsert framework Book\nhand in Book\ninsert display One\ninsert display "
    "Two\nopenicon Go";

// Stops in the middle of a command: the row supplies the value. kBatch + "Calc" ends in the line
// "set #7 = Calc", and a row may add further lines after that.
const std::string kBatch = "insert display A\nmenu Edit/Change Properties\nset #7 = ";
const std::string kMotion = "insert motion A" + kProperties + "\nset Type = ";
// `link` is registered in the test body and finds its icon by title, so the insert has to come
// first. The icon is selected again afterwards because the menu commands that follow act on the
// selection.
const std::string kLinked = "insert display A\nlink A\nselecticon A";
// Creates the style Heading and applies it to a text, so that the references dialog has a use of
// it to show. The style has to be defined before the text is edited, and the edit has to end
// before the row opens Define Styles again.
const std::string kStyleInUse =
    "menu Text/Define Styles\npress Add\nset Name = Heading\npress Modify\npress Done\n" + kEditingText +
    "\nmenu Edit/Select All\nmenu Text/Apply Styles\nwindow Styles\nclick 40 8\nwindow\nendedit";

// Leaves the properties of A's response open; the rows then switch its type, which gives one stop
// for each type from a single setup.
const std::string kResponse =
    "build\ninteraction Ask\n  map A on=button\n.\nselecticon A\nmenu Modify/Icon/Response";

// A row runs as a test of its own, so its opening has to set up all that it needs and cannot build
// on the row above.
const TourStop kTour[] = {
    {"Erase", "Properties: Erase Icon", "insert erase A" + kProperties},
    {"Wait", "Properties: Wait Icon", "insert wait A" + kProperties},
    {"Sound", "Properties: Sound Icon", "insert sound A" + kProperties},
    {"Movie", "Properties: Movie Icon", "insert movie A" + kProperties},
    {"Framework", "Properties: Framework Icon", "insert framework A" + kProperties},
    {"Decision", "Properties: Decision Icon", "insert decision A" + kProperties},
    {"DecisionPath", "Properties: Decision Path",
     "build\ndecision D\n  map A\n.\nselecticon A\nmenu Modify/Icon/Decision Path"},
    {"MediaSynchronization", "Properties: Media Synchronization",
     "insert movie M\ndrop map beside M\ndoubleclick 55 42"},
    {"File", "Properties: File", "menu Modify/File/Properties"},
    {"Color", "Color", "menu Modify/File/Properties\npress #35"},
    {"Cursors", "Cursors", "menu Window/Cursors"},
    {"Transition", "Transition", "insert display A\nmenu Modify/Icon/Transition"},
    {"Interaction", "Properties: Interaction Icon", "insert interaction A" + kProperties},
    {"TextField", "Properties: Interaction Text Field",
     "insert interaction A" + kProperties + "\npress Text Field"},
    {"ResponseType", "Response Type", "insert interaction A\ndrop map beside A"},
    {"ButtonResponse", "Properties: Response", kResponse + "\nset Type = Button"},
    {"HotSpotResponse", "Properties: Response", kResponse + "\nset Type = Hot Spot"},
    {"HotObjectResponse", "Properties: Response", kResponse + "\nset Type = Hot Object"},
    {"TargetAreaResponse", "Properties: Response", kResponse + "\nset Type = Target Area"},
    {"MenuResponse", "Properties: Response", kResponse + "\nset Type = Pull-Down Menu"},
    {"ConditionalResponse", "Properties: Response", kResponse + "\nset Type = Conditional"},
    {"TextEntryResponse", "Properties: Response", kResponse + "\nset Type = Text Entry"},
    {"KeypressResponse", "Properties: Response", kResponse + "\nset Type = Keypress"},
    {"TimeLimitResponse", "Properties: Response", kResponse + "\nset Type = Time Limit"},
    {"TriesLimitResponse", "Properties: Response", kResponse + "\nset Type = Tries Limit"},
    {"EventResponse", "Properties: Response", kResponse + "\nset Type = Event"},
    {"Calculation", "A", "insert calc A\nopenicon A"},
    {"CalculationProperties", "Properties: Calculation Icon", "insert calc A" + kProperties},
    {"Variables", "Variables", "menu Window/Variables"},
    {"NewVariable", "New Variable", "menu Window/Variables\npress New"},
    {"RenameVariable", "Rename Variable", "var n\nmenu Window/Variables\nset #4 = n\npress Rename"},
    {"Functions", "Functions", "menu Window/Functions"},
    {"ControlPanel", "Control Panel",
     "insert map A\nmenu Window/Panels/Control Panel\nwindow Control Panel\npress #8"},
    {"DefineStyles", "Define Styles", "menu Text/Define Styles"},
    {"NumberFormat", "Number Format", kEditingText + "\nmenu Text/Number Format"},
    {"FontSize", "Font Size", kEditingText + "\nmenu Text/Size/Other ..."},
    {"Font", "Font", "fewfontrows\n" + kEditingText + "\nmenu Text/Font/Other ..."},
    {"StyleReferences", "Text Style References",
     kStyleInUse + "\nmenu Text/Define Styles\nset #7 = Heading\npress References"},
    {"LibraryLinks", "Library Links", kLinked + "\nmenu Zorbs/Library Links"},
    {"LinkedIcon", "{A}", kLinked + "\nmenu Modify/Icon/Library Links"},
    {"LibraryIcon", "[Untitled-1]|A",
     kLinked + "\nmenu Modify/Icon/Library Links\npress Find Original\nmenu Modify/Icon/Library Links"},
    {"NavigateAnywhere", "Properties: Navigate Icon", kPages + "\nset Page = Two"},
    {"NavigateRecent", "Properties: Navigate Icon", kPages + "\nset Destination = Recent"},
    {"NavigateNearby", "Properties: Navigate Icon", kPages + "\nset Destination = Nearby"},
    {"NavigateCalculate", "Properties: Navigate Icon", kPages + "\nset Destination = Calculate"},
    {"NavigateSearch", "Properties: Navigate Icon", kPages + "\nset Destination = Search"},
    {"NavigationSetup", "Navigation Setup", "menu Modify/File/Navigation Setup"},
    {"Description", "Description", "insert map A\nmenu Modify/Icon/Description"},
    {"Connections", "Connections",
     kPages + "\nset Page = Two\npress OK\nmenu Modify/Icon/Connections\nset From = on"},
    {"Keywords", "Keywords", "insert map A\nmenu Modify/Icon/Keywords\nset Keyword = owl\npress Add"},
    {"Map", "Properties: Map Icon", "insert map A\nopenicon A\nhand in A\ninsert map B" + kProperties},
    {"BatchFlag", "Change Icon Properties for: [Untitled]", kBatch + "Prevent Erase\nset #14 = on"},
    {"BatchScript", "Change Icon Properties for: [Untitled]", kBatch + "Calc"},
    {"BatchButton", "Change Icon Properties for: [Untitled]", kBatch + "Button"},
    {"BatchCursor", "Change Icon Properties for: [Untitled]", kBatch + "Cursor"},
    {"BatchTransition", "Change Icon Properties for: [Untitled]", kBatch + "Icon Transition"},
    {"BatchDefault", "Change Icon Properties for: [Untitled]", kBatch + "Affected Area"},
    {"MotionToPoint", "Properties: Motion Icon", kMotion + "Direct to Point"},
    {"MotionToLine", "Properties: Motion Icon", kMotion + "Direct to Line"},
    {"MotionToGrid", "Properties: Motion Icon", kMotion + "Direct to Grid"},
    {"MotionPathToEnd", "Properties: Motion Icon", kMotion + "Path to End"},
    {"MotionPathToPoint", "Properties: Motion Icon", kMotion + "Path to Point"},
    {"Progress", "Courseloom", "progress standard"},
    {"PlugInProgress", "Progress", "progress plugin"},
    {"Display", "Properties: Display Icon", "insert display A" + kProperties},
    {"Video", "Properties: Video Icon", "insert video V" + kProperties},
    {"KnowledgeObject", "Properties: Knowledge Object Icon",
     "build\n  knowledge K\n.\nselecticon K" + kProperties},
    {"Sprite", "Properties: Sprite Icon", "menu Insert/Probes/Probe Dot\ntype \\r" + kProperties},
    {"DisplayOnPath", "Properties: Display Icon",
     "insert display A" + kProperties + "\npress Layout\nset Positioning = On Path"},
};

class DialogTour : public ApplicationTest, public testing::WithParamInterface<TourStop> {};

// Problems are added as non-fatal failures, so one bad page still gets its picture and the tour
// goes on to the next.
void inspect(Window dialog, const std::string& name) {
    for (const std::string& problem : dialogLayoutProblems(dialog)) ADD_FAILURE() << name << ": " << problem;
    leaveShot(name);
}

// Reads the caption and the number of tabs at once, but hands the rest over as steps through
// call.then: one step for a dialog without tabs, two for each tab otherwise. The steps capture by
// copy, so they do not depend on this function's locals.
void walkThroughPages(drive::Call& call) {
    const Window dialog = drive::targetWindow();
    const Window tabs = dlgItem(dialog, kTabsItem);
    const std::string name = call.argument;
    // This is the value that the test compares with the row's caption.
    call.value = drive::captionOf(dialog);
    if (!tabs) call.then([=] { inspect(dialog, name); });
    // Tabs count from 1, and the number ends up in the name: a dialog File with three tabs gives
    // File_1, File_2 and File_3.
    for (int tab = 1; tab <= shownTabCount(tabs); ++tab) {
        call.then([=] { chooseTab(tabs, tab); });
        // Inspecting is a step apart from choosing, so it starts only after the step that turned
        // the page. The check of the current tab matters because a page that did not turn would
        // otherwise be inspected twice under two names.
        call.then([=] {
            EXPECT_EQ(currentTab(tabs), tab) << name;
            inspect(dialog, name + '_' + std::to_string(tab));
        });
    }
}

/// The controls of a dialog that can be sized must follow.
void enlarge(drive::Call&) {
    const Window dialog = drive::targetWindow();
    const Size size = windowRect(dialog).size();
    // A dialog without a sizing frame keeps its size, and the second tour inspects it again as it
    // is. A sizable one of 400 by 300 becomes 521 by 377.
    if (windowStyle(dialog).has(WindowStyle::SizingFrame))
        resizeWindow(dialog, {size.width + 121, size.height + 77});
}

// The extra script commands must be registered before valueOf runs the script, because the
// openings use `fewfontrows`, `progress` and `link` themselves.
TEST_P(DialogTour, NothingIsClippedOrOverlaps) {
    const TourStop& stop = GetParam();
    commands["tour"] = {"", walkThroughPages};
    commands["enlarge"] = {"", enlarge};
    // The Font row runs this before it opens the Font menu's "Other ..." entry. The limit of six
    // rows is the same however many fonts the machine has.
    commands["fewfontrows"].play = [](drive::Call&) {
        menuFontsChanged(submenu(kFontMenu), fontEnumAll(), /*rows=*/6);
    };
    commands["progress"].play = [](drive::Call& call) {
        // Any argument other than "plugin" gives the standard layout.
        const bool plugIn = call.argument == "plugin";
        // A failed ASSERT leaves this lambda, not the whole test; the script goes on and the
        // caption comparison still runs.
        ASSERT_TRUE(thermOpen("Compacting the course", 0, 10, true,
                              plugIn ? ProgressLayout::PlugIn : ProgressLayout::Standard));
        thermSetPos(4);
        thermSetText("Chapter one: the river and the mill");
        // The tour inspects whatever drive::targetWindow returns, so the progress window has to be
        // made the target explicitly.
        drive::pickTargetWindow(thermWindow());
    };
    commands["link"].play = [](drive::Call& call) {
        const LibraryIndex library = libNewCommand();
        // Puts the icon with the given title into the library just created, through the same kind
        // of operation that edits perform.
        ASSERT_TRUE(editOpPerform({.code = EditOpCode::AddToLibrary,
                                   .window = fileRecord(library)->window,
                                   .icon = iconTitled(call.argument)}));
    };
    // Tours the dialog as it opens, then once more after enlarging. The prefix keeps the second
    // set of pictures apart: File_1 is followed by LargeFile_1.
    EXPECT_EQ(valueOf(stop.opening + "\ntour " + stop.name + "\nenlarge\ntour Large" + stop.name),
              stop.caption);
    // The progress rows open a window that no line of their script closes, so it is closed here.
    if (thermWindow()) thermClose();
}

// The row's name becomes the end of the test's name, as in
// All/DialogTour.NothingIsClippedOrOverlaps/Erase, so a single dialog can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(All, DialogTour, testing::ValuesIn(kTour),
                         [](const auto& row) { return row.param.name; });

}  // namespace
}  // namespace loom
