#pragma once

// The Knowledge Objects window: the categories of the knowledge-objects folder, the objects of the chosen
// one with their descriptions, and a double-click that puts the object into the flowline at the paste hand.
// The course keeps where the window was, whether it was open and the category last chosen.

namespace loom {

void knowledgeObjectsWindowRegister();

/// Whether the window was open when the course was last saved.
bool koWindowSavedState();

}  // namespace loom
