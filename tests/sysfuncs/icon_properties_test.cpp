/*
 * Checks which icon property values are accepted, which are refused and what reads back, first
 * through script calls and then through the property table itself. The fixture builds one course
 * with many types of icon, and its set and get helpers turn a title, a property and a value into
 * script text whose answer comes back as text. The script tests judge a write by its answer, by
 * EvalStatus or by reading the property again; the later tests call iconPropWrite and iconPropRead
 * directly. Steps within a test share the course, so their order matters.
 */
#include "storage/icons/icon_properties.h"
#include "drive/flowline_builder.h"
#include "engine/transitions/transition_ids.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"
#include "sysfuncs/properties/icon_property.h"

namespace loom {
namespace {

class IconProperties : public ApplicationTest {
protected:
    IconProperties() {
        play(R"(var n
build
  display Pic box=10,10,60,60
  motion Move
  erase Wipe
  wait Hold click
  decision Pick
    map Path
  navigate Go
  framework Book
    map Page
  interaction Ask
    map Push on=button area=10,300,90,324
    map Spot on=spot area=20,20,70,50
    map Word on=text
    map Hit on=key
.)");
    }

    // The value is pasted in as source text, so a string needs its own quotes and a symbol its #;
    // an unquoted n * 2 would be evaluated instead of stored. The answer is "1" for an accepted
    // write and "0" for a refused one.
    std::string set(const std::string& icon, const std::string& property, const std::string& value) {
        return valueOf("eval SetIconProperty(@\"" + icon + "\", #" + property + ", " + value + ')');
    }
    std::string get(const std::string& icon, const std::string& property) {
        return valueOf("eval GetIconProperty(@\"" + icon + "\", #" + property + ')');
    }
};

TEST_F(IconProperties, ScriptsChangeThemByTheirRules) {
    struct Step {
        std::string icon, property, value;  ///< Without a value it is only read.
        // The status is EvalStatus right after the write. What is read is checked after a refused
        // write too, which shows that the old value stayed.
        std::string status, reads;
    };
    // The rows run in order on one course and lean on each other. Push refuses #return with status
    // 12 until kxPerpetual is 1, and reads #tryAgain again once it is back at 0. Pic likewise
    // takes kxBaseY only after kxPositioning and kxMovable are both #inArea. Some values are
    // adjusted instead of refused: a kxWaitKeypress of 2 reads 1, a kxSizeX of 3 reads 8, and a
    // point's -5 reads 0.
    const Step steps[] = {
        {"Hold", "kxWaitKeypress", "2", "0", "1"},
        {"Hold", "kxWaitKeypress", "3", "52", "1"},
        {"Hold", "kxCalc", "\"n := 1\"", "43", ""},
        {"Hold", "kxLayer", "1", "12", ""},
        {"Push", "kxIntBranching", "#return", "12", "#tryAgain"},
        {"Push", "kxPerpetual", "1", "0", "1"},
        {"Push", "kxIntBranching", "#return", "0", "#return"},
        {"Push", "kxPerpetual", "0", "0", "0"},
        {"Push", "kxIntBranching", "", "", "#tryAgain"},
        {"Push", "kxInterruption", "#pauseRestartIfRunning", "12", ""},
        {"Push", "kxActiveIf", "\"n > 1\"", "0", "n > 1"},
        {"Push", "kxActiveIf", "\"n >\"", "8006", "n > 1"},
        {"Spot", "kxLocationX", "120", "0", "120"},
        {"Spot", "kxSizeX", "", "", "50"},
        {"Spot", "kxSizeX", "3", "0", "8"},
        {"Spot", "kxSizeY", "\"n * 2\"", "0", "n * 2"},
        {"Spot", "kxResponseType", "#targetArea", "0", "#targetArea"},
        {"Spot", "kxTargetObject", "@\"Pic\"", "0", "65543"},
        {"Push", "kxCursorIndex", "6", "0", "6"},
        {"Push", "kxCursorIndex", "65539", "12", "6"},
        {"Hit", "kxHotKey", R"("\"a\"")", "0", "\"a\""},
        {"Hit", "kxHotKey", "5", "12", "\"a\""},
        {"Pic", "kxMovable", "", "", "#anywhere"},
        {"Pic", "kxBaseY", "1", "12", ""},
        {"Pic", "kxPositioning", "#inArea", "0", "#inArea"},
        {"Pic", "kxMovable", "#inArea", "0", "#inArea"},
        {"Pic", "kxBaseY", "1", "0", "1"},
        {"Book", "kxPageTransition", "[#category:\"[internal]\", #transition:\"mosaic\"]", "0",
         "[#category:\"[internal]\", #transition:\"Mosaic\"]"},
        {"Move", "kxMotionType", "#pathToEnd", "0", "#pathToEnd"},
        {"Move", "kxPositionPathPoints", "[Point(1, 2), Point(-5, 40)]", "0", "[point(1, 2), point(0, 40)]"},
        {"Move", "kxPositionPathShape", "[#straight, 1]", "12", "[#straight, #straight]"},
        {"Go", "kxNavIcon", "@\"Pic\"", "0", "65543"},
        {"Go", "kxNavType", "#kxNavNext", "0", "#kxNavNext"},
        {"Go", "kxNavIcon", "", "", ""},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.icon + ' ' + step.property + ' ' + step.value);
        if (!step.value.empty()) {
            EXPECT_EQ(set(step.icon, step.property, step.value), step.status == "0" ? "1" : "0");
            // Read before the get below, which is an evaluation of its own.
            EXPECT_EQ(valueOf("eval EvalStatus"), step.status);
        }
        EXPECT_EQ(get(step.icon, step.property), step.reads);
    }
}

TEST_F(IconProperties, AffectedAreaTakesEitherSlotOfAnInteraction) {
    EXPECT_EQ(set("Ask", "kxEraseTransition", "[#category:\"[internal]\", #transition:\"Mosaic\"]"), "1");
    // Two different areas are written in turn, so a write that was accepted but stored nothing
    // would fail one of the two reads.
    EXPECT_EQ(set("Ask", "kxAffectedArea", "#entireWindow"), "1");
    EXPECT_EQ(get("Ask", "kxAffectedArea"), "#entireWindow");
    EXPECT_EQ(set("Ask", "kxAffectedArea", "#changingAreaOnly"), "1");
    EXPECT_EQ(get("Ask", "kxAffectedArea"), "#changingAreaOnly");
}

// The program in the build tree offers the test transition "Probe Wipe" in the category "Wipe".
TEST_F(IconProperties, APlugInTransitionIsSetAndReadByItsCategoryAndName) {
    const IconId pic = iconTitled("Pic");
    const TransitionTags tags = transSlotTags(TransitionSlot::Main);
    EXPECT_EQ(set("Pic", "kxIconTransition", R"([#category:"wipe", #transition:"probe wipe"])"), "1");
    // Names are found whatever their case, and read back in the plug-in's own spelling.
    EXPECT_EQ(get("Pic", "kxIconTransition"), R"([#category:"Wipe", #transition:"Probe Wipe"])");
    // The icon keeps two names: the registry name, without a space, and the one shown to scripts.
    EXPECT_EQ(iconPropGetString(pic, tags.registryName), "ProbeWipe");
    EXPECT_EQ(iconPropGetString(pic, tags.displayName), "Probe Wipe");
    EXPECT_EQ(iconPropGetLong(pic, tags.settings), 4);
    EXPECT_EQ(get("Pic", "kxDisplayDuration"), "0.40");
    EXPECT_EQ(get("Pic", "kxDisplaySmoothness"), "");

    // Its own settings stay when it is set again; another transition takes them away.
    (void)iconPropSetLong(pic, tags.settings, 8);
    // The registry name is accepted in place of the shown one. It leads to the same transition, so
    // the settings stay at 8 and do not return to the 4 they began with.
    EXPECT_EQ(set("Pic", "kxIconTransition", R"([#category:"Wipe", #transition:"ProbeWipe"])"), "1");
    EXPECT_EQ(iconPropGetLong(pic, tags.settings), 8);
    EXPECT_EQ(set("Pic", "kxIconTransition", R"([#category:"[internal]", #transition:"Mosaic"])"), "1");
    // A built-in transition must clear the registry name, or the icon would still point at the
    // plug-in.
    EXPECT_EQ(iconPropGetString(pic, tags.registryName), "");
    EXPECT_EQ(get("Pic", "kxIconTransition"), R"([#category:"[internal]", #transition:"Mosaic"])");

    EXPECT_EQ(set("Pic", "kxIconTransition", R"([#category:"[internal]", #transition:"Nothing"])"), "0");
    const std::string unknownBuiltIn = valueOf("eval EvalStatus");
    // One has a known category with an unknown name, the other a known name under the wrong
    // category. Both must fail with the same status as an unknown built-in.
    for (const char* unknown : {R"([#category:"Wipe", #transition:"Nothing"])",
                                R"([#category:"Other", #transition:"Probe Wipe"])"}) {
        SCOPED_TRACE(unknown);
        EXPECT_EQ(set("Pic", "kxIconTransition", unknown), "0");
        EXPECT_EQ(valueOf("eval EvalStatus"), unknownBuiltIn);
        EXPECT_EQ(get("Pic", "kxIconTransition"), R"([#category:"[internal]", #transition:"Mosaic"])");
    }

    // One that is no longer installed reads as nothing.
    ASSERT_EQ(set("Pic", "kxIconTransition", R"([#category:"Wipe", #transition:"Probe Wipe"])"), "1");
    (void)iconPropSetString(pic, tags.registryName, "Gone");
    // The shown name is still stored here, so this proves that reading goes by the registry name.
    EXPECT_EQ(get("Pic", "kxIconTransition"), "");
}

TEST_F(IconProperties, AJoinedCalculationIsStoredWholeOrNotAtAll) {
    play("build\n  calc Sum: n := 1\n.");
    const IconId sum = iconTitled("Sum");
    // The result is dereferenced at once, so the table must hold a row of the Calculation kind.
    const IconPropEntry& calculation =
        *std::ranges::find(iconPropTable(), IconPropKind::Calculation, &IconPropEntry::kind);
    const std::string comment = "-- " + std::string(96, 'c') + "\r";
    // Each comment is 3 + 96 + 1 = 100 characters, so the loop stops at 6 + 325 * 100 = 32506.
    // That still fits, while the 200 characters joined on below do not.
    std::string longScript = "n := 2";
    while (longScript.size() < 32500) longScript = comment + longScript;

    ASSERT_TRUE(iconPropWrite(calculation, sum, {Value(longScript)}));
    // A copy of what was really stored, taken as the measure for both refused joins.
    const std::string stored(iconPropRead(calculation, sum)->text());
    EXPECT_FALSE(iconPropWrite(calculation, sum, {Value(comment + comment), CalcJoining::Prepend}));
    EXPECT_FALSE(iconPropWrite(calculation, sum, {Value(comment + comment), CalcJoining::Append}));
    EXPECT_EQ(iconPropRead(calculation, sum)->text(), stored);

    // Without a joining the write replaces the whole text, which makes room again for the two
    // short joins.
    ASSERT_TRUE(iconPropWrite(calculation, sum, {Value("n := 3")}));
    ASSERT_TRUE(iconPropWrite(calculation, sum, {Value("n := 4"), CalcJoining::Append}));
    ASSERT_TRUE(iconPropWrite(calculation, sum, {Value("n := 2"), CalcJoining::Prepend}));
    EXPECT_EQ(iconPropRead(calculation, sum)->text(), "n := 2\r\nn := 3\r\nn := 4");
}

/// A row that named the wrong field, or one of another type of icon, would disturb the tree or not read back.
TEST_F(IconProperties, EveryFlagReadsBackOnEveryIconThatTakesIt) {
    // The outline is compared at the end, because a flag written into the wrong field could change
    // the tree while still reading back correctly.
    const std::string outline = valueOf("outline");
    for (const IconId icon : iconDescendants(topIcon(kCourseFile))) {
        for (const IconPropEntry& property : iconPropTable()) {
            const std::optional<Value> before = iconPropRead(property, icon);
            // An empty read means that the icon does not take the property. kxPerpetual is left
            // out; turning it off also changes how kxIntBranching reads.
            if (property.kind != IconPropKind::Flag || property.name == "kxPerpetual" || !before) continue;
            const int32_t flipped = !before->integer();
            // A refused write is passed over, so only accepted ones must read back. Flipped flags
            // are not put back, and later properties meet the icon in that state.
            if (!iconPropWrite(property, icon, {flipped})) continue;
            EXPECT_EQ(iconPropRead(property, icon)->integer(), flipped) << property.name;
        }
    }
    EXPECT_EQ(valueOf("outline"), outline);
}

}  // namespace
}  // namespace loom
