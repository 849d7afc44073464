/*
 * Drives the application through scripts of text commands and checks what its tool windows,
 * palette and panel then show, store or measure. Tests built on the application fixture hand a
 * script to play, whose returned transcript can be searched for questions asked, or to valueOf for
 * the value a script ends with. Where the script language lacks a verb, a test first adds one to
 * the fixture's command table. Geometry tests record item rectangles, resize the window and
 * compare the differences. The last two tests need no application and call the text helpers
 * directly.
 */
#include <map>

#include "core/number_text.h"
#include "core/settings/intl.h"
#include "dialogs/calculation/calc_window.h"
#include "dialogs/reference/call_text.h"
#include "dialogs/reference/value_text.h"
#include "dialogs/text/number_format.h"
#include "displayedit/palettes/palette_window.h"
#include "drive/flowline_builder.h"
#include "lang/variables/variable_kind.h"
#include "platform/base/scope.h"
#include "platform/system/regional.h"
#include "platform/windows/placement.h"
#include "storage/groups/file_group.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"
#include "support/dialog_play.h"
#include "toolkit/commands/commands.h"
#include "toolkit/dialog/dialog_ids.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

using ToolWindows = ApplicationTest;

// Item numbers in the Functions window, named because the bare numbers would say little in the
// table of expected moves.
constexpr int kExportNameItem = 18;
constexpr int kLibraryItem = 19;

// The quotes in the shown form tell a text from a number: yes becomes the number 1, while 12
// apples and a quoted 7 come back as quoted texts.
TEST_F(ToolWindows, TypedValuesAreShownAsWhatTheyBecame) {
    // The added verb reads its argument as a value of the course file and gives back the form to
    // show, or the word refused when reading yields no value.
    commands["typed"] = {"", [](drive::Call& call) {
                             const auto value = readTypedValue(fileHolder(kCourseFile), call.argument);
                             call.value = value ? showableValue(*value).text : "refused";
                         }};
    // The grouping comma of -1,000.5 is dropped, an empty entry counts as 0, and a list that holds
    // a function call is refused. Of 2000 typed letters 1023 remain, between the quotes.
    const std::pair<std::string, std::string> cases[] = {
        {"", "0"},
        {"-1,000.5", "-1000.5"},
        {"yes", "1"},
        {"12 apples", "\"12 apples\""},
        {"\"7\"", "\"7\""},
        {"#red", "#red"},
        {"[1, [#a:\"b\"]]", "[1, [#a:\"b\"]]"},
        {"point(1, 2)", "point(1, 2)"},
        {"[ABS(1)]", "refused"},
        {std::string(2000, 'a'), '"' + std::string(1023, 'a') + '"'},
    };
    std::string script;
    // Each pair becomes two script lines, so a wrong value is met at its own expect line.
    for (const auto& [typed, shown] : cases) script += "typed " + typed + "\nexpect " + shown + '\n';
    play(script);
}

// A long text is shown cut; typing a number in its place asks nothing, typing a text asks first.
TEST_F(ToolWindows, OnlyATextTypedOverACutValueAsksWhetherToStoreIt) {
    // Every round reopens the window and selects the variable again, because each one ends by
    // pressing Done.
    const std::string open = "menu Window/Variables\nwindow Variables\nset #4 = long\n";
    play("var long\n" + open + "set Initial Value = " + std::string(2000, 'a') + "\npress Done");
    // The variable holds 2000 letters here, so its shown value is cut, yet replacing it with a
    // number must bring no question into the transcript.
    const std::string typed = play(open + "set Initial Value = 5\npress Done");
    EXPECT_EQ(typed.find("permanently store"), std::string::npos) << typed;
    EXPECT_EQ(valueOf("eval long"), "5");

    // The value being replaced is now 5, which is not cut. This puts a long text back for the
    // refusal that follows.
    play(open + "set Initial Value = " + std::string(2000, 'b') + "\npress Done");
    // The answer stands before the press that raises the question. After No, all 2000 letters must
    // still be stored, neither the cut form nor the new text.
    const std::string kept = play(open + "set Initial Value = short\nanswer No\npress Done");
    EXPECT_NE(kept.find("permanently store the truncated Initial Value?"), std::string::npos) << kept;
    EXPECT_EQ(valueOf("eval long"), std::string(2000, 'b'));
}

// Grown, the Functions window gives a third of the width to the list and two thirds to what it says of the
// function, and the height to the description; it gets no smaller than it first was.
TEST_F(ToolWindows, AGrownFunctionsWindowGivesTheRoomToWhatItSaysAndTheDescription) {
    play("menu Window/Functions");
    const Window functions = wndFindByType(windowTypeOf(DialogId::Functions));
    ASSERT_TRUE(functions);
    // By how much the left, top, right and bottom edge of each item moves.
    const std::pair<int, Rect> expected[] = {
        {3, {0, 0, 100, 0}},
        {4, {0, 0, 100, 0}},
        {21, {100, 0, 300, 0}},
        {20, {100, 0, 100, 0}},
        {kExportNameItem, {100, 0, 300, 0}},
        {kLibraryItem, {100, 0, 300, 0}},
        {9, {100, 0, 300, 0}},
        {10, {100, 0, 300, 0}},
        {11, {300, 0, 300, 0}},
        {12, {0, 0, 300, 0}},
        {13, {0, 0, 300, 90}},
        {14, {0, 90, 0, 90}},
        {17, {0, 90, 0, 90}},
        {99, {300, 90, 300, 90}},
    };
    std::map<int, Rect> before;
    for (const auto& [item, by] : expected) before[item] = dlgGetItemRect(functions, item);
    // Taken before any resizing, as it is both the base for the steps and the expected minimum at
    // the end.
    const Size first = windowRect(functions).size();
    // Growing in 100 small steps shows whether rounding adds up. The height follows in whole
    // pixels, 0 at step 3, 1 at step 6 and 90 at step 300, so the final growth is 300 by 90.
    for (int step = 3; step <= 300; step += 3)
        resizeWindow(functions, {first.width + step, first.height + step * 3 / 10});
    for (const auto& [item, by] : expected) {
        const Rect now = dlgGetItemRect(functions, item);
        const Rect was = before[item];
        // All four edges are compared. Item 21 moves 100 at its left and 300 at its right, so it
        // gains 200, while item 11 moves 300 at both and keeps its width.
        EXPECT_EQ(
            (Rect{now.left - was.left, now.top - was.top, now.right - was.right, now.bottom - was.bottom}),
            by)
            << item;
    }
    SizeLimits limits{};
    // Asking the window directly gives its size limits without a drag. The window is at its grown
    // size by now, so the minimum must come from the first size and not the current one.
    sendMessage(Message::withPayload(functions, Msg::GetMinMaxInfo, limits));
    EXPECT_EQ(limits.minimumSize, first);
    play("press Done");
}

// Grown, the Variables window gives the side that tells of the variable two thirds of the width, and the
// height to the description; it gets no smaller than it first was.
TEST_F(ToolWindows, AGrownVariablesWindowGivesTheRoomToTheValuesAndTheDescription) {
    play("menu Window/Variables");
    const Window variables = wndFindByType(windowTypeOf(DialogId::Variables));
    ASSERT_TRUE(variables);
    struct Moved {
        int item;
        Rect by;
    };
    const Moved cases[] = {
        {3, {0, 0, 100, 0}},    {4, {0, 0, 100, 0}},      {6, {100, 0, 100, 0}}, {8, {100, 0, 300, 0}},
        {10, {100, 0, 300, 0}}, {11, {300, 0, 300, 0}},   {13, {0, 0, 300, 90}}, {14, {0, 90, 0, 90}},
        {17, {0, 90, 0, 90}},   {99, {300, 90, 300, 90}},
    };
    std::vector<Rect> before;
    for (const Moved& moved : cases) before.push_back(dlgGetItemRect(variables, moved.item));
    const Size first = windowRect(variables).size();
    // A drag grows it a pixel at a time.
    for (int step = 1; step <= 300; ++step) resizeWindow(variables, {first.width + step, first.height});
    // The width stays at its full growth of 300 while the height grows, so the expected table
    // holds for both drags together.
    for (int step = 1; step <= 90; ++step) resizeWindow(variables, {first.width + 300, first.height + step});
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Rect after = dlgGetItemRect(variables, cases[i].item);
        const Rect by{after.left - before[i].left, after.top - before[i].top, after.right - before[i].right,
                      after.bottom - before[i].bottom};
        EXPECT_EQ(by, cases[i].by) << cases[i].item;
    }

    SizeLimits limits{};
    sendMessage(Message::withPayload(variables, Msg::GetMinMaxInfo, limits));
    EXPECT_EQ(limits.minimumSize, first);
    play("press Done");
}

// A library that another takes the place of once it has closed is not shown for it.
TEST_F(ToolWindows, TheFunctionsAndVariablesWindowsForgetALibraryThatCloses) {
    for (const std::string window : {"Functions", "Variables"}) {
        const std::string reopen = "menu Window/" + window + "\nwindow " + window + "\n";
        // The new library gets the title [Untitled-1], and choosing it as the category gives the
        // window something to remember after Done.
        play("menu File/New/Library\n" + reopen + "set Category: = [Untitled-1]\npress Done");
        // The second library takes the title of the closed one, so a choice remembered by title
        // alone would wrongly match it.
        play("window [Untitled-1]\nclosebox\nwindow\nmenu File/New/Library");
        EXPECT_EQ(valueOf(reopen + "get Category:"), "All") << window;
        // Closing this library too frees the title, which the next pass of the loop counts on for
        // its own first library.
        play("press Done\nwindow [Untitled-1]\nclosebox\nwindow");
    }
}

// The font is read before and after the dialog is used: 8 point MS Sans Serif at first, then the
// face chosen while a calculation window is open.
TEST_F(ToolWindows, TheFontDialogServesTheCalculationWindows) {
    commands["otherfont"] = {"", [](drive::Call&) { cmdPost(Command::OtherFont); }};
    commands["face"] = {"", [](drive::Call& call) { call.value = calcWindowFontRead().face; }};
    commands["look"] = {"", [](drive::Call&) { leaveShot("Font"); }};
    EXPECT_EQ(calcWindowFontRead().face, "MS Sans Serif");
    EXPECT_EQ(calcWindowFontRead().size, 8);
    EXPECT_EQ(valueOf("plaineditor\ninsert calc A\nopenicon A\notherfont\nset #5 = Liberation "
                      "Serif\nlook\npress OK\nface"),
              "Liberation Serif");
}

// A dialog that stays open beside the others and writes down which commands it is told of.
class CommandWitness : public DlgHandler {
public:
    // Command numbers in the order in which they were announced, so a test can check both how many
    // came and their sequence.
    std::vector<int> told;

private:
    // The witness brings its own one-button layout, so it can be opened under the number of
    // another dialog.
    std::optional<LayoutNode> ownLayout() override {
        return layoutFrom("dialog \"Witness\"\n  button 1 \"OK\"");
    }
    bool toleratesOtherWindows() override { return true; }
    int onEvent(const DlgEvent& event) override {
        if (event.code == DlgEventCode::CommandRan) told.push_back(event.value);
        return 0;
    }
};

TEST_F(ToolWindows, TheOpenDialogsAreToldOfAFontOrSizeOnlyOnceItIsChosen) {
    commands["otherfont"] = {"", [](drive::Call&) { cmdPost(Command::OtherFont); }};
    commands["othersize"] = {"", [](drive::Call&) { cmdPost(Command::OtherSize); }};
    // The test keeps its own reference to the handler, so the list can be read while the dialog is
    // open.
    const auto witness = std::make_shared<CommandWitness>();
    ASSERT_TRUE(dlgOpenModeless(DialogId::WaitProperties, witness));
    play("plaineditor\ninsert calc A\nopenicon A");
    // Whatever was announced while the calculation window opened is dropped, so the checks below
    // count just the font and size commands.
    witness->told.clear();

    play("otherfont\npress Cancel\nothersize\npress Cancel");
    EXPECT_TRUE(witness->told.empty());
    play("otherfont\nset #5 = Liberation Serif\npress OK\nothersize\nset Font Size = 20\npress OK");
    // The whole list is compared: one entry for the font, then one for the size, with nothing left
    // over from the two cancelled dialogs.
    EXPECT_EQ(witness->told, (std::vector<int>{raw(Command::OtherFont), raw(Command::OtherSize)}));
    EXPECT_EQ(calcWindowFontRead().size, 20);
}

// The menu command toggles the palette, so the opened helper expects it closed, and leaves it
// closed after reading its rectangle in workspace coordinates.
TEST_F(ToolWindows, TheStylesPaletteOpensWhereTheCourseKeepsItsRectangle) {
    // Its height then goes back to whole rows.
    const auto opened = [this] {
        play("menu Text/Apply Styles");
        const Rect rect =
            wndptRectToWorkspace(windowRect(wndFindByType(WindowType::StylesPalette)), PlaceOrigin::Screen);
        play("menu Text/Apply Styles");
        return rect;
    };
    // The width must match exactly, but the height may fall short by up to 19 pixels because it is
    // cut to whole rows: for 120, anything from 101 to 120 passes.
    const auto isSized = [](const Rect& rect, Size size) {
        return rect.width() == size.width && rect.height() <= size.height && rect.height() > size.height - 20;
    };
    play("insert display Page\nedit Page\ntool Text\nclick 40 40\ntype Hello");
    EXPECT_TRUE(isSized(opened(), {150, 120}));
    // The edges are left 30, top 40, right 30 and bottom 240, so the stored width is 0 and the
    // height 200. The palette must take the place and height but open 150 wide.
    tbStoreSetting(raw(PalettePlace::Styles), ByteWriter().rect16({30, 40, 30, 240}).view());
    const Rect kept = opened();
    EXPECT_EQ(kept.topLeft(), (Point{30, 40}));
    EXPECT_TRUE(isSized(kept, {150, 200}));
    // Here the right edge lies left of the left one, a width of -150, and the palette still opens
    // 150 wide, with the stored height of 160.
    tbStoreSetting(raw(PalettePlace::Styles), ByteWriter().rect16({300, 40, 150, 200}).view());
    EXPECT_TRUE(isSized(opened(), {150, 160}));

    // Moving it keeps its new rectangle, which it opens at next time.
    play("menu Text/Apply Styles");
    const Window palette = wndFindByType(WindowType::StylesPalette);
    moveWindow(palette, wndptWorkspaceToScreen({60, 70}, PlaceOrigin::Screen));
    // Read while the palette is still open, since the next menu command closes it. Its height is
    // already in whole rows, so reopening must give exactly this rectangle.
    const Rect moved = wndptRectToWorkspace(windowRect(palette), PlaceOrigin::Screen);
    play("menu Text/Apply Styles");
    EXPECT_EQ(fgGetRect(tbSettingsRecord(), raw(PalettePlace::Styles)), moved);
    EXPECT_EQ(opened(), moved);

    play("menu Text/Apply Styles");
    EXPECT_EQ(windowClassName(wndFindByType(WindowType::StylesPalette)), "styles");
    SizeLimits limits{};
    sendMessage(Message::withPayload(wndFindByType(WindowType::StylesPalette), Msg::GetMinMaxInfo, limits));
    EXPECT_EQ(limits.minimumSize.width, 100);
}

// The panel's buttons stand in groups that touch, and the groups are twice the margin apart.
TEST_F(ToolWindows, TheControlPanelsButtonsStandInGroups) {
    play("build\n  mark First\n.\nmenu Window/Panels/Control Panel");
    const Window panel = wndFindByType(windowTypeOf(DialogId::ControlPanel));
    ASSERT_TRUE(panel);
    // The left edge of the first button serves as the margin, so the expected gaps follow the
    // layout instead of a fixed number.
    const int margin = dlgGetItemRect(panel, 3).left;
    const std::vector<std::vector<int>> rows = {{3, 4}, {5, 6, 7}, {8}, {10, 11}, {12, 13}, {14, 15}};
    for (size_t group = 0; group < rows.size(); ++group) {
        const std::vector<int>& items = rows[group];
        for (size_t n = 1; n < items.size(); ++n)
            EXPECT_EQ(dlgGetItemRect(panel, items[n]).left - dlgGetItemRect(panel, items[n - 1]).right, 1)
                << items[n];
        // The first group has none before it, and button 10 is not measured against button 8.
        // Elsewhere, for example from button 4 to button 5, the gap must be two margins.
        if (group == 0 || group == 3) continue;
        EXPECT_EQ(
            dlgGetItemRect(panel, items.front()).left - dlgGetItemRect(panel, rows[group - 1].back()).right,
            2 * margin)
            << items.front();
    }
}

// Button 8 shows and hides the trace. Without it the client area ends where item 9 begins, and the
// window has no sizing frame.
TEST_F(ToolWindows, OnlyTheControlPanelWithItsTraceCanBeResized) {
    play("build\n  mark First\n.\nmenu Window/Panels/Control Panel");
    const Window panel = wndFindByType(windowTypeOf(DialogId::ControlPanel));
    ASSERT_TRUE(panel);
    EXPECT_FALSE(windowStyle(panel).has(WindowStyle::SizingFrame));
    EXPECT_EQ(clientRect(panel).height(), dlgGetItemRect(panel, 9).top);

    play("window Control Panel\npress #8");
    EXPECT_TRUE(windowStyle(panel).has(WindowStyle::SizingFrame));
    const Size larger{windowRect(panel).width() + 40, windowRect(panel).height() + 60};
    resizeWindow(panel, larger);
    play("press #8");
    EXPECT_FALSE(windowStyle(panel).has(WindowStyle::SizingFrame));
    EXPECT_EQ(clientRect(panel).height(), dlgGetItemRect(panel, 9).top);
    // Showing the trace again must bring back the size it was dragged to, although the panel was
    // smaller in between.
    play("press #8");
    EXPECT_EQ(windowRect(panel).size(), larger);
}

TEST_F(ToolWindows, AFullTraceLosesItsOldestLinesWhole) {
    const std::string trace = valueOf(
        "var n\nbuild\n  calc Loop: repeat with n := 1 to 5000\\r Trace(\"line \" ^ n)\\r end repeat\n.\n"
        "menu Window/Panels/Control Panel\nrestart\nwindow Control Panel\npress #8\ntext #17");
    EXPECT_TRUE(trace.starts_with("-- line "));
    EXPECT_EQ(trace.find("-- line 2000"), std::string::npos);
    EXPECT_NE(trace.find("-- line 5000"), std::string::npos);
}

TEST_F(ToolWindows, AScriptIconsDescriptionCanBeEmptied) {
    const std::string choose = "set Category = Script Icons\nset #4 = Adder\n";
    // Changing the category is enough to store the description; the property is read while the
    // window is still open and Done has not been pressed.
    play("build\n  calc Adder script\n.\nmenu Window/Functions\n" + choose +
         "set Description = Adds one\nset Category = All");
    const IconId adder = iconTitled("Adder");
    EXPECT_EQ(iconPropGetString(adder, PropertyTag::ModelDescription), "Adds one");
    play(choose + "set Description =\npress Done");
    EXPECT_EQ(iconPropGetString(adder, PropertyTag::ModelDescription), "");
    // A long title is listed by its first 40 characters.
    const std::string title(50, 'L');
    play("build\n  calc " + title + " script\n.");
    // Both script icons are listed, and the title of 50 letters appears as its first 40.
    EXPECT_EQ(valueOf("menu Window/Functions\nset Category = Script Icons\nchoices #4"),
              "Adder, " + title.substr(0, 40));
}

// A script icon's call is written with the regional list separator, as a system function's is, and pasted so.
TEST_F(ToolWindows, AScriptIconsCallTakesTheRegionalListSeparator) {
    setRegionalFormats({.list = ";"});
    intlInit();
    // Undoes the regional change however the test ends, even when an ASSERT returns early, so
    // later tests see the usual separator. The formats are read again by intlInit after each
    // change.
    const ScopeExit reset([] {
        setRegionalFormats({});
        intlInit();
    });
    play("build\n  calc Adder script\n.");
    ASSERT_EQ(iconPropSetString(iconTitled("Adder"), PropertyTag::ModelDescription,
                                "n := CallScriptIcon(@\"Adder\", 1, \"a, b\")\r\nAdds (1, 2)."),
              Error::None);
    const IconId into(uint32_t(std::stoul(valueOf("insert calc Into"))));
    play("openicon Into\nmenu Window/Functions\nset Category = Script Icons");
    // The stored description has commas. The two between arguments are shown as semicolons, while
    // the one inside the quoted text and the one on the second line stay.
    EXPECT_EQ(valueOf("set #4 = Adder\ntext #13"),
              "n := CallScriptIcon(@\"Adder\"; 1; \"a, b\")\\r\\nAdds (1, 2).");
    play("press Paste\npress Done");
    // Pasting leaves out the assignment before the call and the line after it, but keeps the
    // semicolons.
    EXPECT_EQ(calcWindowGetText(into), "CallScriptIcon(@\"Adder\"; 1; \"a, b\")");
}

// The sound is listed as SND without a remark, while the script calculation after it is marked as
// bypassed. The check covers just these first two lines.
TEST_F(ToolWindows, TheTraceCallsOnlyACalculationAScript) {
    const std::string tune = folder.hostPath("tune.wav");
    play("sound " + tune + " 8000 1 80\nbuild\n  sound S file=\"" + tune +
         "\"\n  calc Fn script\n  mark Last\n.");
    iconSetInfo(iconTitled("S"), sel::kSoundConcurrency, Concurrency::Perpetual);
    const std::string trace = valueOf(
        "menu Window/Panels/Control Panel\nwindow Control Panel\npress #8\npress #13\npress #13\npress "
        "#13\npress #13\ntext #17");
    EXPECT_TRUE(trace.starts_with("0:SND:S \\r\\n0:SCR:Fn (bypassed)\\r\\n")) << trace;
}

// Fn appears three times: bypassed when the flowline reaches it, then called and returned under
// the name of the icon that called it. The whole trace is compared, so an extra line would fail.
TEST_F(ToolWindows, TheTraceShowsAScriptIconCalledAndReturning) {
    play(
        "var x\nbuild\n  calc Fn script vars=Args,Result: Result@\"Fn\" := Args@\"Fn\" + 1\n"
        "  calc Caller: x := CallScriptIcon(IconID@\"Fn\", 1)\n  mark Last\n.");
    const std::string trace = valueOf(
        "menu Window/Panels/Control Panel\nwindow Control Panel\npress #8\npress #13\npress #13\npress "
        "#13\npress #13\ntext #17");
    EXPECT_EQ(trace,
              "0:SCR:Fn (bypassed)\\r\\n0:CLC:Caller \\r\\n0:SCR:Fn (called @\"Caller\")\\r\\n"
              "0:SCR:Fn (returned @\"Caller\")\\r\\n0:CLC:Last \\r\\n");
}

// The call is taken from the first line, without the assignment, the words after it or square
// brackets; a parenthesis on the second line does not count as one. The separator changes just
// between arguments, not before the call, within quotes or on later lines.
TEST(CallText, OnlyTheCallIsPasted) {
    EXPECT_EQ(callInDescription("n := Round(x [, places]) or so\r\nRounds (a number)."), "Round(x, places)");
    EXPECT_EQ(callInDescription("Show([#a:1])"), "Show(#a:1)");
    EXPECT_EQ(callInDescription("No call\r\n(here)"), "");
    EXPECT_EQ(withListSeparator("a, F(b, \"c,d\")\r\n(e, f)", ';'), "a, F(b; \"c,d\")\r\n(e, f)");
}

// Twelve leading zeros are shown as three dots followed by the sample for nine.
TEST(NumberFormatSample, ManyLeadingZerosAreShortened) {
    EXPECT_EQ(numberFormatSample(NumberStyle::leadingZeros(12)),
              "..." + numberFormatSample(NumberStyle::leadingZeros(9)));
}

}  // namespace
}  // namespace loom
