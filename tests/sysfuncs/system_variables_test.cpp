/*
 * Sweeps the table of system variables with reads and assignments, then checks single variables
 * whose values come from the start target, a library icon's option, an icon property or the
 * tracking provider. The sweeps call exVarGet and exVarSet directly, while other tests evaluate
 * scripts through play and valueOf. The fixture builds and restarts a small course before a test
 * body runs.
 */
#include "lang/variables/system_variables.h"
#include "engine/variables/variables.h"
#include "lang/values/lists.h"
#include "media/toolink/tool_link.h"
#include "platform/base/not_built.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"
#include "support/test_course.h"

namespace loom {
namespace {

class SystemVariables : public ApplicationTest {
protected:
    SystemVariables() {
        play(
            "build\ndisplay D box=0,0,9,9\ndecision C\n  mark P\nframework F\n  interaction I\n"
            "    map R on=button\n.\nrestart");
    }
};

bool hasItsType(const SysVarDescriptor& variable, const Value& value) {
    // A logical variable answers with an integer, so comparing the value's type with Logical would
    // fail.
    if (variable.type == ValueType::Logical) return value.isInteger();
    // Before the first event there is none to describe.
    return value.type() == variable.type || (variable.id == SysVar::EventLastMatched && value.isCleared());
}

TEST_F(SystemVariables, EachCanBeReadAndAssignedForAnyIcon) {
    std::set<std::string> missing;
    // The set keeps a name once however many icons reach it, and the previous listener comes back
    // on any way out.
    const ScopeExit restore([previous = setNotBuiltListener([&](std::string_view name) {
                                 missing.emplace(name);
                             })] { setNotBuiltListener(previous); });

    std::vector<IconId> icons = iconSubtree(topIcon(kCourseFile));
    // A default id, number 9999 in the course file and an id with all bits set must be survived as
    // well.
    icons.insert(icons.end(), {IconId(), IconId(kCourseFile, 9999), IconId(0xFFFFFFFF)});
    for (const SysVarDescriptor& variable : sysvarTable()) {
        for (const IconId icon : icons) {
            const IconId qualifier = variable.qualifier == SysVarQualifier::None ? IconId() : icon;
            // The value is dropped: what counts is that the call returns and the listener hears no
            // name.
            exVarGet(icon, variableId(variable.id), qualifier);
            if (!variable.assignable()) continue;
            for (const Value& value :
                 {Value(INT32_MIN), Value(1e300), Value("text"), valueNewList(), Value(icon), Value(0)}) {
                exVarSet(icon, variableId(variable.id), qualifier, value);
            }
        }
    }
    EXPECT_EQ(missing, std::set<std::string>());
}

TEST_F(SystemVariables, EachHasItsTypeBeforeItIsAssigned) {
    for (const SysVarDescriptor& variable : sysvarTable())
        EXPECT_TRUE(hasItsType(variable, exVarGet(topIcon(kCourseFile), variableId(variable.id), {})))
            << variable.name;
}

TEST_F(SystemVariables, TargetIconIsTheIconThatTheProgramWasStartedFor) {
    const ScopeExit restore([previous = wizTarget()] { wizSetTarget(previous); });
    // 65539 is 65536 + 3, and the script sees it as a plain number.
    wizSetTarget({.icon = 65539});
    EXPECT_EQ(valueOf("eval TargetIcon"), "65539");
}

TEST_F(SystemVariables, AnIconOfALibraryAnswersFromItsOptions) {
    const LibraryIndex library = TestCourse::addLibraryAt(folder.ref("Parts.c6l"));
    const IconId display = TestCourse::addTo(libraryRoot(fileKey(library)), IconType::Display);
    iconSetInfo(display, sel::kMovable, Movable::Anywhere);
    EXPECT_EQ(exVarGet(display, variableId(SysVar::Movable), {}).integer(), 1);
}

TEST_F(SystemVariables, TheSearchPathIsCutToItsLimit) {
    ASSERT_EQ(iconPropSetString(topIcon(kCourseFile), PropertyTag::SearchPath, std::string(30005, 'a')),
              Error::None);
    // Of the 30005 bytes that the property accepted, 30000 are read back.
    EXPECT_EQ(exVarGet(topIcon(kCourseFile), variableId(SysVar::SearchPath), {}).text().size(), 30000u);
}

TEST_F(SystemVariables, WithoutATrackingProviderTheCalculationIsToldAndGoesOn) {
    const std::string told = "alert Cannot complete CMI operation";
    EXPECT_EQ(play("eval CMICompleted := FALSE").find(told), std::string::npos);
    EXPECT_TRUE(play("eval CMIUserName").starts_with(told));
    // The answer is queued before the calculation that raises the alert. The score reads 0 after 5
    // was assigned, since no provider holds it.
    EXPECT_EQ(valueOf("answer Don't Show Further Errors\neval [CMIScore := 5, CMIScore]"), "[5, 0]");
    // TRUE stays silent only because of that answer; FALSE was silent even before it.
    EXPECT_EQ(play("eval CMICompleted := TRUE").find(told), std::string::npos);
}

}  // namespace
}  // namespace loom
