// Icons, decisions, frameworks, and where the run is.

#include "engine/kernel/branch_records.h"
#include "engine/kernel/call_stack.h"
#include "engine/kernel/flow_jumps.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/run_settings.h"
#include "engine/kernel/run_table.h"
#include "engine/variables/icon_values.h"
#include "lang/values/conversion.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"
#include "sysfuncs/properties/icon_expressions.h"
#include "sysfuncs/variables/variable_values.h"

namespace loom {
namespace {

constexpr IconId kTop = topIcon(kCourseFile);

Value itself(IconId icon) { return Value(icon); }

// Looks at the completed flag and not at the count behind TimesSelected, so the two variables come
// from separate fields of the run entry.
bool wasEverSelected(IconId path) { return exRunEntry(path).completed; }

void bindIconVariables() {
    // All three hand back the icon they are read for, so the difference between them lies in which
    // icon is passed in, not in the reader.
    for (const SysVar variable : {SysVar::IconID, SysVar::IconItself, SysVar::ExecutingIconID})
        sysvarBind(variable, itself);
    sysvarBind(SysVar::IconTitle, titleGet);
    sysvarBind(SysVar::ExecutingIconTitle, titleGet);
    sysvarBindConstant(SysVar::RootIcon, Value(kTop));
    sysvarBind(SysVar::CalcText, iconCalcText);
    sysvarBind(SysVar::KnowledgeObjectID,
               [](IconId icon) { return iconPropGetString(icon, PropertyTag::WizardId); });
    // Asks whether the current icon lies inside the one the variable is read for; swapping the
    // arguments would turn the question round.
    sysvarBind(SysVar::Within, [](IconId icon) { return iconIsWithin(exCurrentIcon(), icon); });
    // An icon with nothing stored reads as 0.
    sysvarBind(
        SysVar::Preroll, [](IconId icon) { return exArrayGet(icon).value_or(0); }, exArraySet);
}

void bindDecisionVariables() {
    sysvarBind(SysVar::RepCount, exIconCounter);
    sysvarBind(SysVar::PathCount, exBranchCount);
    sysvarBind(SysVar::PathSelected, iconPosition);
    sysvarBind(SysVar::TimesSelected, [](IconId path) { return exRunEntry(path).timesSelected; });
    sysvarBind(SysVar::SelectedEver, wasEverSelected);
    sysvarBind(SysVar::AllSelected, [](IconId icon) {
        // True only if each child's completed flag is set: two of three gives false. An icon
        // without children gives true, as all_of does for an empty range.
        return std::ranges::all_of(iconChildren(icon).toVector(), wasEverSelected);
    });
    sysvarBind(SysVar::TimeExpired, [](IconId icon) { return exBranch(icon).timeExpired; });
}

void bindFrameworkVariables() {
    sysvarBind(SysVar::PageCount, [](IconId icon) { return iconChildCount(icon); });
    // CurrentPageID and CurrentPageNum both start from exLastResponse, the first giving the icon
    // and the second its position, so they describe the same page.
    sysvarBind(SysVar::CurrentPageID, [](IconId icon) { return Value(exLastResponse(icon)); });
    sysvarBind(SysVar::CurrentPageNum, [](IconId icon) { return iconPosition(exLastResponse(icon)); });
    sysvarBindPlain(SysVar::Navigating, exNavigating);
    sysvarBindPlain(SysVar::NavFrom, exNavFrom);
    sysvarBindPlain(SysVar::NavTo, exNavTo);
}

// These variables belong to the run as a whole, so their writers ignore the icon they are given.
// Those bound without a writer, such as CallStackText, have only a reader here.
void bindRunVariables() {
    sysvarBindPlain(SysVar::CallStackText, exCallStackText);
    sysvarBind(SysVar::CalledFrom, [](IconId icon) { return Value(exCalledFrom(icon)); });
    sysvarBindPlain(SysVar::IconLog, exIconLogSize,
                    [](IconId, const Value& size) { exSetIconLogSize(size.integer()); });
    // The assigned value goes through valueToIcon first, as it does for ExitIcon, because the
    // setters take an icon and not a script value.
    sysvarBindPlain(SysVar::ResumeIcon, exGetResumeIcon,
                    [](IconId, const Value& icon) { exSetResumeIcon(valueToIcon(icon)); });
    sysvarBindPlain(SysVar::ExitIcon, exExitIcon,
                    [](IconId, const Value& icon) { exSetExitIcon(valueToIcon(icon)); });
    sysvarBindPlain(SysVar::Resume, exIsResumeOn, [](IconId, const Value& on) {
        // An assignment counts only if the course has its resume-on-return setting on; otherwise
        // it is ignored without a message, and reading goes on giving the engine's own state.
        if (iconGetInfo(kTop, sel::kResumeOnReturn)) exSetResume(on.integer() != 0);
    });
}

}  // namespace

void bindFlowVariables() {
    bindIconVariables();
    bindDecisionVariables();
    bindFrameworkVariables();
    bindRunVariables();
}

}  // namespace loom
