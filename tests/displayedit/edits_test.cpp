// Every kind of edit, made alone on a stored display.
#include "displayedit/editor_fixture.h"

namespace loom {
namespace {

struct Edit {
    // Also becomes the name of the test, so it must be unique and consist of letters, digits or
    // underscores.
    const char* name;
    // Runs with nothing selected, which is why many scripts begin by clicking an object.
    std::string script;
    /// Part of what `objects` says afterwards; empty for an edit that shows only in the pixels.
    const char* expected = "";
};

// The palette stays the addressed window afterwards, so commands appended to the result go there
// and not to the page.
std::string inPalette(const std::string& menu, const std::string& title, const std::string& clicks) {
    return "menu " + menu + "\nwindow " + title + "\n" + clicks;
}
std::string inspector(const std::string& title, const std::string& clicks) {
    return inPalette("Window/Inspectors/" + title, title, clicks);
}
// The key is released within the same script; left down, it would constrain the drags that follow.
std::string withShift(const std::string& script) { return "keydown Shift\n" + script + "\nkeyup Shift\n"; }

// These points hit objects that the fixture draws: the rectangle, the straight line and the text.
// The frame of kTopRow encloses the rectangle, the ellipse and the rounded rectangle.
const std::string kRect = "click 30 30\n";
const std::string kLine = "click 70 200\n";
const std::string kText = "click 40 300\n";
const std::string kTopRow = "drag 5 5 520 150\n";

// An asterisk marks a selected object, and right and bottom lie one past the last pixel: a drag
// between 400 200 and 450 250 gives 400 200 451 251. Snapping rounds to multiples of 16, so 407
// becomes 400 and 201 becomes 208. Spread evens out the gaps: the row runs from 20 to 501, its
// objects are 81, 81 and 101 wide, and the remaining 218 make two gaps of 109, which puts the
// ellipse at 101 + 109 = 210.
const Edit kEdits[] = {
    {"Rectangle", "tool Rectangle\ndrag 450 250 400 200", "*rect 400 200 451 251"},
    {"Circle", "tool Ellipse\n" + withShift("drag 400 200 440 210"), "*oval 400 200 441 241"},
    {"StraightLine", "tool Straight Line\ndrag 400 200 487 250", "*line 400 200 487 287"},
    {"DiagonalLine", "tool Diagonal Line\ndrag 400 200 487 250", "*line 400 200 487 250"},
    {"Snapped", "menu View/Snap To Grid\ntool Rounded Rectangle\ndrag 407 201 471 265",
     "*roundrect 400 208 465 273"},
    {"OpenPolygon", "tool Polygon\nclick 400 200\nclick 450 260\ndoubleclick 500 210",
     "*polygon 400 200 501 261"},
    {"Move", "drag 30 30 45 130", "*rect 35 120 116 181"},
    {"MoveLive", "move 30 30\nmousedown\nwait 2500\nmove 60 60\nmove 45 130\nmouseup",
     "*rect 35 120 116 181"},
    {"KeepProportions", kRect + withShift("drag 101 81 182 90"), "*rect 20 20 182 142"},
    {"Height", kRect + "drag 60 81 90 120", "*rect 20 20 101 120"},
    {"Nudge", kRect + "key Right", "*rect 21 20 102 81"},
    {"LineEnd", kLine + "drag 120 200 125 290", "*line 20 200 125 305"},
    {"Mirror", "click 250 200\ndrag 200 225 350 225", "*polygon 301 200 350 251"},
    {"Flatten", "click 250 200\ndrag 250 251 250 200", "*polygon 200 200 301 201"},
    {"Vertex", "click 250 200\ntool Polygon\ndrag 300 200 330 180", "*polygon 200 180 331 251"},
    {"NewVertex", "tool Polygon\nkeydown Ctrl\nclick 250 199\nkeyup Ctrl", "polygon 200 199 301 251"},
    {"Corner", "click 450 20\ntool Rounded Rectangle\ndrag 415 35 440 50"},
    {"Delete", kRect + "key Delete", "roundrect 400 20 501 81, line"},
    {"Cut", kLine + "menu Edit/Cut", "81, polygon"},
    {"Paste", kText + "menu Edit/Copy\nclick 400 300\nmenu Edit/Paste", "\"Sum 3\", *text"},
    // The frontmost object stays, and the others come in front of it.
    {"ToFrontOfTheFrontmost", kRect + withShift(kText) + "menu Modify/Bring to Front",
     "\"Sum 3\", *rect 20 20 101 81"},
    {"ToBack", "click 140 70\nmenu Modify/Send to Back", "*oval 70 40 151 101, rect"},
    {"AlignTops", kTopRow + inPalette("Modify/Align", "Align", "click 60 17"), "*oval 70 20 151 81"},
    {"Spread", kTopRow + inPalette("Modify/Align", "Align", "click 20 122"), "*oval 210 40 291 101"},
    {"PenSize", kLine + inspector("Lines", "click 25 95")},
    {"Arrows", kLine + inspector("Lines", "click 25 182")},
    {"Pattern", kRect + inspector("Fills", "click 32 75")},
    {"Mode", "click 140 70\n" + inspector("Modes", "click 30 140")},
    {"FillColor", "click 450 20\n" + inspector("Colors", "click 16 5")},
    {"TextColor", kText + inspector("Colors", "click 25 195\nclick 16 5")},
    {"Bold", kText + "menu Text/Style/Bold"},
    {"TextSize", kText + "menu Text/Size/24"},
    {"Centered", kText + "menu Text/Alignment/Center"},
    {"Scrolling", kText + "menu Text/Scrolling"},
};

class Edits : public EditorTest, public testing::WithParamInterface<Edit> {
protected:
    Edits() {
        // The text is made first but cut, and pasted only after everything else is drawn. That
        // makes it the frontmost object, on which the expectations about stacking order rely.
        onPage("tool Text\nclick 30 300\ntype Sum {1 + 2}\ntool Pointer\nmenu Edit/Cut\n" +
               inspector("Fills",
                         "click 53 32\nwindow Presentation Window\ntool Rectangle\ndrag 20 20 100 80\n"
                         "key Space\nwindow Fills\nclick 32 53\nwindow Presentation Window\n") +
               "tool Ellipse\ndrag 150 100 70 40\nkey Space\nwindow Fills\nclick 10 10\nmenu "
               "Window/Inspectors/Fills");
        onPage(
            "tool Rounded Rectangle\ndrag 400 20 500 80\ntool Straight Line\ndrag 20 200 120 200\n"
            "tool Polygon\nclick 200 200\nclick 300 200\nclick 220 250\nclick 200 200\n"
            "menu Edit/Paste\nendedit\nedit Page");
    }
};

TEST_P(Edits, LeaveNoTrailAreUndoneExactlyAndRunAsTheyWereDrawn) {
    // Selection marks are part of the window's pixels, so looks are compared only with nothing
    // selected.
    const size_t before = lookUnselected();
    const std::string objectsBefore = objects();
    onPage(GetParam().script);
    // An empty expectation is found in every string; for such edits the comparison of pixels below
    // is what proves that something changed.
    EXPECT_NE(objects().find(GetParam().expected), std::string::npos) << objects();
    // Repaints the whole window and compares: remains of the drag or an area that was not redrawn
    // would show as a difference.
    EXPECT_TRUE(looksFreshlyPainted());
    const size_t after = lookUnselected();
    EXPECT_NE(after, before) << objects();

    play("menu Edit/Undo");
    EXPECT_EQ(lookUnselected(), before);
    EXPECT_EQ(objects(), objectsBefore);
    // A second Undo takes back the first, so the edit has to reappear exactly.
    play("menu Edit/Undo");
    EXPECT_EQ(lookUnselected(), after);

    play("endedit\nrestart\nwait 100");
    // The running course is drawn from what endedit stored, so this also shows that the edit was
    // saved completely.
    EXPECT_EQ(look(), after);
}

TEST_F(EditorTest, AShapeThatIsThinnerThanItsPenRunsAsItWasDrawn) {
    // The second rectangle covers only columns 50 to 52, three pixels.
    onPage("tool Rectangle\ndrag 20 20 200 30\ndrag 50 60 52 150\n" + inspector("Lines", "click 25 95"));
    const size_t drawn = lookUnselected();
    play("endedit\nrestart\nwait 100");
    EXPECT_EQ(look(), drawn);
}

// Every object that was aligned or spread is selected again by Undo, also those that did not move.
TEST_F(EditorTest, UndoingAnAlignmentSelectsAllItsObjects) {
    onPage(
        "tool Rectangle\ndrag 20 20 50 50\ndrag 100 40 140 90\ndrag 200 24 222 54\ntool Pointer\n"
        "menu Modify/Align");
    const std::string drawn = "*rect 20 20 51 51, *rect 100 40 141 91, *rect 200 24 223 55";
    // The first cell spreads the objects across: the outer two stay and only the middle one moves,
    // from 100 to 105, since 108 free pixels make two gaps of 54. Undo must still select all
    // three.
    for (const char* cell : {"click 20 122", "click 60 122", "click 20 17"}) {
        onPage("menu Edit/Select All\nwindow Align\n" + std::string(cell) +
               "\nwindow Presentation Window\nmenu Edit/Undo");
        EXPECT_EQ(objects(), drawn) << cell;
    }
}

INSTANTIATE_TEST_SUITE_P(Editor, Edits, testing::ValuesIn(kEdits),
                         [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace loom
