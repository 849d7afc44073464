/*
 * Edits the flowline of a course through scripted commands and checks the tree of icons, the
 * references between them and the marks that come out. The first tests each play a known sequence,
 * often with an undo. The last one lets a random author make one edit at a time, undoes and redoes
 * it, and compares descriptions of the whole tree. It ends by comparing the references with a
 * rebuilt index and the tree with a saved and reopened one.
 */
#include <random>

#include "lang/code/source_text.h"
#include "lang/compiler/compiler.h"
#include "lang/interpreter/icon_expressions.h"
#include "mapwin/map/grouping.h"
#include "mapwin/map/icon_navigation.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/layout.h"
#include "mapwin/map/linking.h"
#include "mapwin/map/selection.h"
#include "mapwin/map_test.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/navigate_title.h"
#include "storage/references/reference_update.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

using MapEditing = MapTest;

// The code and the flag that says the icon has a calculation are stored apart, so both are set
// here. The icon itself is passed to the compiler along with the source.
void attachCalculation(IconId icon, std::string_view source) {
    const auto code = exprCompileCalculation(icon, source);
    ASSERT_TRUE(code);
    ASSERT_EQ(iconPropSet(icon, PropertyTag::Calculation, code->bytes()), Error::None);
    iconSetInfo(icon, sel::kHasCalculation, true);
}

TEST_F(MapEditing, DroppingOnAnEraseMotionOrNavigateIconNamesItsObject) {
    play(
        "insert display A\ninsert wait W\ninsert motion Move\ninsert erase Wipe\ninsert navigate Go\n"
        "insert framework Book\nhand in Book\ninsert display Page\nselecticon A, W\nmenu Modify/Group\ntype "
        "Both\\r\n"
        "dragicon Both -> on Wipe\ndragicon Both -> on Wipe\ndragicon Page -> on Move\ndragicon Page -> on "
        "Go");

    EXPECT_EQ(outline(), "Both (A, W), Move, Wipe, Go, Book (Page)");
    // Dropping the map stands for dropping the icons inside it, and the second drop adds neither
    // of them again.
    const std::vector<IconObjectRef> erased = {{icon("A"), 0}, {icon("W"), 4}};
    EXPECT_EQ(iconPropGetObjects(icon("Wipe"), PropertyTag::EraseList), erased);
    EXPECT_EQ(bkrefReferrers(IconReference::toIcon(icon("Page"))), (std::vector{icon("Move"), icon("Go")}));

    // Once grouped, the page that Go leads to is the new map and no longer the display inside it;
    // ungrouping hands the target back.
    play("selecticon Page\nmenu Modify/Group\ntype Chapter\\r");
    EXPECT_EQ(navTarget(icon("Go")), icon("Chapter"));
    play("selecticon Chapter\nmenu Modify/Ungroup");
    EXPECT_EQ(iconType(navTarget(icon("Go"))), IconType::Display);
}

TEST_F(MapEditing, UndoingAMoveBringsBackTheResponse) {
    play("insert interaction Quiz\ninsert display Last\nhand in Quiz\ninsert display Yes");
    // The judging and the hot key belong to the icon as a response. They go when it leaves the
    // interaction, so the undo has to restore them along with the place.
    iconSetInfo(icon("Yes"), sel::kJudgeStatus, JudgeStatus::Correct);
    ASSERT_EQ(iconPropSetString(icon("Yes"), PropertyTag::HotKey, "y"), Error::None);

    play("dragicon Yes -> end");
    EXPECT_EQ(outline(), "Quiz, Last, Yes");
    EXPECT_FALSE(iconPropHas(icon("Yes"), PropertyTag::HotKey));
    play("menu Edit/Undo");
    EXPECT_EQ(outline(), "Quiz (Yes), Last");
    EXPECT_EQ(iconGetInfo(icon("Yes"), sel::kJudgeStatus), JudgeStatus::Correct);
    EXPECT_EQ(iconPropGetString(icon("Yes"), PropertyTag::HotKey), "y");
}

TEST_F(MapEditing, ABranchingIconComesIntoABranchInsideAMap) {
    play("insert interaction Quiz\ninsert sound Tune\ndragicon Tune -> beside Quiz");
    // The interaction does not take the sound icon as a branch directly, so a new untitled map is
    // put around it. Undo has to remove that map as well.
    EXPECT_EQ(outline(), "Quiz (Untitled (Tune))");
    play("menu Edit/Undo");
    EXPECT_EQ(outline(), "Quiz, Tune");
    play("menu Edit/Undo");
    EXPECT_EQ(outline(), "Quiz (Untitled (Tune))");
}

TEST_F(MapEditing, AMapCannotMoveIntoItself) {
    play("insert map Outer\nhand in Outer\ninsert display Inner");
    moveWindow(mapWindowOfMap(icon("Outer")), {480, 60});
    EXPECT_NE(play("dragicon Outer -> after Inner").find("cannot be moved into itself"), std::string::npos);
    play("dragicon Outer -> on Outer");
    EXPECT_EQ(outline(), "Outer (Inner)");
}

TEST_F(MapEditing, ALockedKnowledgeObjectPassesANewIconOnInItsOwnList) {
    play("insert framework Book\nopenicon Book");
    const IconId locked =
        mapInsertNewIcon({icon("Book"), ChildList::Exit, 1}, {IconType::KnowledgeObject}).icon;
    titleSet(locked, "Locked");
    iconSetInfo(locked, sel::kWizardLocked, true);

    EXPECT_NE(play("drop display on Locked").find("is locked"), std::string::npos);
    // The locked object cannot take the display in, so it becomes the next icon after it, in the
    // exit list and not in one of the others.
    EXPECT_EQ(iconType(iconNthChild(2, icon("Book"), ChildList::Exit)), IconType::Display);
    EXPECT_FALSE(iconFirstChild(locked));
}

TEST_F(MapEditing, UngroupingHandsTheCalculationDown) {
    play("insert map Group\nhand in Group\ninsert display First\nhand end\ninsert map Bare");
    attachCalculation(icon("Group"), "-- one");
    attachCalculation(icon("First"), "-- two");
    attachCalculation(icon("Bare"), "-- three");

    play("selecticon Group\nmenu Modify/Ungroup\nselecticon Bare\nmenu Modify/Ungroup");
    // First gets the calculation of its group in front of its own. Bare has no icon inside to hand
    // its calculation to, so a new icon is made to carry it.
    EXPECT_EQ(outline(), "First, Calcs from Map");
    EXPECT_EQ(exprTokensToText(icon("First"), *iconPropCode(icon("First"), PropertyTag::Calculation)),
              "-- one\r\n-- two");
}

TEST_F(MapEditing, MarksStayInTheirGaps) {
    play(
        "insert framework Book\nopenicon Book\ninsert display A\ninsert display B\ninsert display C\n"
        "drop start before B\ndrop stop before C\nselecticon A, B\nmenu Modify/Group");
    // A mark is known by the icon that follows it, so BC means the start flag before B and the
    // stop flag before C. Grouping A and B takes the start flag into the new map with them.
    const auto flagged = [] {
        return titleGet(mapMarkIcon(MapMark::StartFlag).icon) + titleGet(mapMarkIcon(MapMark::StopFlag).icon);
    };
    EXPECT_EQ(flagged(), "BC");
    play("menu Modify/Ungroup");
    EXPECT_EQ(flagged(), "BC");
    // Back between A and B, the gap before the second icon of the entry list.
    EXPECT_EQ(mapMarkGet(MapMark::StartFlag), (MapPlace{icon("Book"), ChildList::Entry, 2}));
    play("dragicon A -> after B");
    EXPECT_EQ(flagged(), "BC");

    const std::string path = folder.hostPath("marks.c6p");
    play("save " + path + "\nnew\nopen " + path);
    EXPECT_EQ(flagged(), "BC");
    mapDeleteIcon(icon("Book"));
    EXPECT_FALSE(mapMarkIsSet(MapMark::StartFlag));
}

TEST_F(MapEditing, SelectIconSelectsOnlyTheIconAtThePasteHand) {
    play("insert display A\ninsert display B\nhand after A\nselecticon A, B\nmenu Modify/Group");
    // The hand went into the new Map, before B, and that Map's window is closed.
    const IconId group = iconParent(icon("B"));
    ASSERT_TRUE(mapIsSelected(group));
    play("menu Edit/Select Icon");
    EXPECT_TRUE(mapIsSelected(icon("B")));
    EXPECT_FALSE(mapIsSelected(group));
}

// ---- Random edits

std::string describe(IconId parent) {
    std::string text;
    for (ChildList list : kChildLists) {
        for (IconId child : iconChildren(parent, list)) {
            EXPECT_EQ(iconParent(child), parent);
            const int kind = iconParentOwnsLists(child) ? raw(iconAttachKind(child)) : 0;
            text += iconTypeName(iconType(child)) + ':' + titleGet(child) + ':' + std::to_string(kind) + '(' +
                    describe(child) + ')';
        }
        text += '|';
    }
    return text;
}

// Who refers to each icon, taken from the index that the edits keep up to date.
std::map<IconId, std::vector<IconId>> referrers() {
    std::map<IconId, std::vector<IconId>> all;
    for (IconId icon : iconDescendants(topIcon(kCourseFile)))
        all[icon] = bkrefReferrers(IconReference::toIcon(icon));
    return all;
}

// Works in one map at a time. One kind of step enters a container, or goes back to the top when
// the chosen icon is none, so the edits reach different depths. The seed settles the choices, so a
// failing run can be repeated.
class RandomAuthor {
public:
    explicit RandomAuthor(unsigned seed) : random_(seed) {}

    void edit() {
        const std::vector<IconId> shown = iconsOnFlowline(map_);
        const IconId some = shown.empty() ? IconId() : shown[below(shown.size())];
        const Window window = mapOpenWindowChain(map_);
        // Whatever can be undone after the step then belongs to this step. Without it, an edit
        // that was refused would leave the previous one to be undone.
        undoClear();
        if (some) mapGoToIcon(some);
        // An empty map can only be dropped into, so it goes to case 0. Otherwise two of seven
        // numbers drop a new icon and each other kind of step has one.
        switch (some ? below(7) : 0) {
        case 0:
        case 1: mapDropNewIcon(window, IconType(1 + below(raw(IconType::Navigate))), somePoint()); break;
        case 2:
            editOpPerform(
                {.code = EditOpCode::Move, .window = window, .icon = some, .dropPoint = somePoint()});
            break;
        case 3:
            editOpPerform(
                {.code = EditOpCode::Rename, .icon = some, .text = "T" + std::to_string(below(1000))});
            break;
        case 4: group(some); break;
        case 5:
            if (!mapCannotUngroup()) editOpPerform({.code = EditOpCode::Ungroup});
            break;
        default: map_ = iconIsContainer(some) ? some : topIcon(kCourseFile);
        }
    }

private:
    // The limit must not be zero, since it divides. The caller turns to an empty list's length
    // only after checking for one.
    int below(size_t limit) { return int(random_() % limit); }
    Point somePoint() {
        return {below(160), below(size_t(mapContentSize(map_).height) + 20) + mapScrollOffset(map_).y};
    }

    // Takes the next icon along about half the time, then whatever is attached to those selected.
    // Only a selection that forms an unbroken run can become a group.
    void group(IconId first) {
        if (!iconIsAttached(first) && below(2) == 0) mapSetSelected(iconNextSibling(first));
        for (IconId icon : mapSelectedIn(map_)) mapSelectAttached(icon);
        if (mapActiveSelectionIsRun()) editOpPerform({.code = EditOpCode::Group});
    }

    std::mt19937 random_;
    IconId map_ = topIcon(kCourseFile);
};

TEST_F(MapEditing, RandomEditsCanBeUndoneRedoneAndSaved) {
    // The type of a first response is asked for in a modal dialog.
    setIdleHandler([](IdleKind) {
        for (Window dialog : dlgOpenDialogs()) dlgEnd(dialog, kOkItem, kOkItem);
        return true;
    });
    RandomAuthor author(randomSeed());
    for (int step = 0; step < 400; ++step) {
        const std::string before = describe(kTop);
        author.edit();
        const std::string after = describe(kTop);
        // Read before the undo, which may change the record, so that a failure names the edit that
        // caused it.
        const EditOpCode code = undoRecord().code;
        if (undoAvailable()) {
            undoPerform();
            ASSERT_EQ(describe(kTop), before) << "step " << step << ", operation " << raw(code);
            // The second call does the edit again, so the next step starts from its result.
            undoPerform();
            ASSERT_EQ(describe(kTop), after) << "step " << step << ", operation " << raw(code);
        }
    }
    // The tree reaches as many icons as the file counts, so no edit has left one behind outside
    // it.
    EXPECT_EQ(std::ssize(iconDescendants(kTop)), iconCount(kCourseFile));

    const auto kept = referrers();
    // Builds the index anew from the icons themselves; a difference would mean that some edit did
    // not keep it up to date.
    ASSERT_TRUE(bkrefRebuildFile(kCourseFile));
    EXPECT_EQ(referrers(), kept);

    const std::string whole = describe(kTop);
    const std::string path = folder.hostPath("random.c6p");
    play("save " + path + "\nopen " + path);
    EXPECT_EQ(describe(kTop), whole);
}

}  // namespace
}  // namespace loom
