#pragma once

namespace loom {

void waitDialogRegister();
void frameworkDialogRegister();
void decisionDialogRegister();
/// Of the icons that hang from a Decision, a Movie or a Sound.
void branchDialogsRegister();
void fileDialogRegister();
void paletteDialogRegister();
/// "Properties: Knowledge Object Icon".
void knowledgeObjectDialogRegister();
/// "Properties: Video Icon".
void videoDialogRegister();

}  // namespace loom
