#pragma once

// The Knowledge Objects window: the categories of the knowledge-objects folder, the objects of the chosen
// one with their descriptions, and a double-click that puts the object into the flowline at the paste hand.

namespace loom {

void knowledgeObjectsWindowRegister();

}  // namespace loom
