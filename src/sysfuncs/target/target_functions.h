#pragma once

// The functions with which a calculation reads and changes the piece that is being authored.

namespace loom {

/// Binds all of the below.
void bindTargetFunctions();

void bindCourseFileFunctions();
void bindPackagingFunctions();
void bindToolFunctions();
void bindFlowlineFunctions();
void bindIconEditFunctions();
void bindPlacementFunctions();
void bindVariableFunctions();
void bindFilePropertyFunctions();
void bindCatalogueFunctions();
void bindMediaLinkFunctions();
void bindMessageBoxFunction();

}  // namespace loom
