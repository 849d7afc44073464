#pragma once

// The dialogs that describe an icon and its place in the course.

namespace loom {

void descriptionDialogRegister();
void connectionsDialogRegister();
void keywordsDialogRegister();
void mapDialogRegister();

}  // namespace loom
