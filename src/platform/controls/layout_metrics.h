#pragma once

// How much room controls need in the interface font and the current widget style.

#include "platform/controls/control_spec.h"
#include "platform/controls/layout_source.h"

namespace loom {

/// What a control of a layout asks for.
struct ControlDemand {
    Size size;
    bool fillsWidth = false;  ///< Takes the width of its cell, whatever that is.
    bool growsWide = false;   ///< Also asks for the spare width of its row or grid.
    bool growsTall = false;
};

ControlDemand controlDemand(const LayoutNode& control);

/// The least size in which a label or a button shows all its text. A wrapping label keeps its width.
Size sizeForText(const ControlSpec& spec);

/// The height of a single-line edit, to which the other controls of a line are centred.
int fieldHeight();

/// The room that a group's caption and a strip of tabs take.
int groupCaptionHeight();
int tabStripHeight();

}  // namespace loom
