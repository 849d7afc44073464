// Moving the flow to a page of a framework.
#pragma once

#include "engine/kernel/icon_executor.h"
#include "engine/navigation/nav_record.h"
#include "lang/values/value.h"

namespace loom {

IconExecutor& navigateExecutor();

/// The value of its expression; nothing when it has none.
std::optional<Value> navEvaluate(const NavRecord& record);
/// Answers whether anything was started.
bool exNavigate(const NavRecord& record);

enum class PageVisit : bool { New, GoingBack };
/// A call becomes a jump when the flow is within the page's framework, or has been called from there.
void exNavJump(IconId page, bool callAndReturn, PageVisit visit = PageVisit::New);
/// Notes the page in the history, and tells those who show that.
void exNavPageEntered(IconId page, FlowFlags flags);

/// Connects navigation to the kernel, the presentation and texts, after `presentationStartUp`.
void navigationStartUp();
void navigationShutDown();

}  // namespace loom
