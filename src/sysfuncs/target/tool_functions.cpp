// The functions that serve other tools. Without the tool link no window is a tool's.

#include "lang/functions/binding.h"
#include "platform/base/not_built.h"
#include "sysfuncs/target/target_functions.h"
#include "sysfuncs/target/target_support.h"

namespace loom {

void bindToolFunctions() {
    sysfnBind(SysFn::LaunchCommand, [] { return reportIoStatus(kNoToolWindowStatus); });
    sysfnBind(SysFn::SetTargetModal, [] { return sfSetEvalStatus(ExprError::UnknownCommand); });
    sysfnBind(SysFn::CommandRefresh, [] { notBuilt("the Commands menu"); });
    sysfnBind(SysFn::KORefresh, [] { notBuilt("the Knowledge Objects window"); });
}

}  // namespace loom
