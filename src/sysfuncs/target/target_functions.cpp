/*
 * Runs the binder of each group of target functions, so that one call makes them all available to
 * scripts.
 */
#include "sysfuncs/target/target_functions.h"

namespace loom {

void bindTargetFunctions() {
    bindCourseFileFunctions();
    bindPackagingFunctions();
    bindToolFunctions();
    bindFlowlineFunctions();
    bindIconEditFunctions();
    bindPlacementFunctions();
    bindVariableFunctions();
    bindFilePropertyFunctions();
    bindCatalogueFunctions();
    bindMediaLinkFunctions();
    bindMessageBoxFunction();
}

}  // namespace loom
