/*
 * Answers for the innermost run; between runs, assignments are allowed and the status is `None`.
 */
#include "lang/interpreter/interpreter.h"

#include "lang/interpreter/run.h"
#include "platform/base/not_built.h"

namespace loom {

bool exprAssignmentsAllowed() { return !Run::innermost() || Run::innermost()->mayAssign(); }

void exprSetStatus(ExprError status, std::string_view subject) {
    if (Run* run = Run::innermost()) run->setStatus(status, subject);
}

ExprError exprStatus() { return Run::innermost() ? Run::innermost()->status() : ExprError::None; }

void exprFailNotBuilt(std::string_view feature) {
    // Called whether or not a run is under way, unlike the status, which needs one.
    notBuilt(feature);
    exprSetStatus(ExprError::NotAvailable, feature);
}

}  // namespace loom
