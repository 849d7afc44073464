#include "lang/variables/system_variables.h"
#include "engine/variables/variables.h"
#include "lang/values/lists.h"
#include "platform/base/not_built.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"

namespace loom {
namespace {

using SystemVariables = ApplicationTest;

TEST_F(SystemVariables, EachCanBeReadAndAssignedForAnyIcon) {
    play(
        "build\ndisplay D box=0,0,9,9\ndecision C\n  mark P\nframework F\n  interaction I\n    map R "
        "on=button\n.\nrestart");
    std::set<std::string> missing;
    const ScopeExit restore([previous = setNotBuiltListener([&](std::string_view name) {
                                 missing.emplace(name);
                             })] { setNotBuiltListener(previous); });

    std::vector<IconId> icons = iconSubtree(topIcon(kCourseFile));
    icons.insert(icons.end(), {IconId(), IconId(kCourseFile, 9999), IconId(0xFFFFFFFF)});
    for (const SysVarDescriptor& variable : sysvarTable()) {
        for (const IconId icon : icons) {
            const IconId qualifier = variable.qualifier == SysVarQualifier::None ? IconId() : icon;
            exVarGet(icon, variableId(variable.id), qualifier);
            if (!variable.assignable() || variable.category == SysVarCategory::Cmi) continue;
            for (const Value& value :
                 {Value(INT32_MIN), Value(1e300), Value("text"), valueNewList(), Value(icon), Value(0)}) {
                exVarSet(icon, variableId(variable.id), qualifier, value);
            }
        }
    }
    EXPECT_EQ(missing, std::set<std::string>());
}

}  // namespace
}  // namespace loom
