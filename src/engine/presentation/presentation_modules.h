#pragma once

#include "engine/run/runtime_module.h"

namespace loom {

/// `ModuleId::Window`: the runtime objects, the focus and the palette.
RuntimeModule& windowModule();
/// `ModuleId::Selection`: forgets the author's last drag whenever the run moves on.
RuntimeModule& selectionModule();

/// For the start-up table, after the screen and the window registry: registers the window classes and
/// answers the lower folders' questions about the presentation.
void presentationStartUp();
void presentationShutDown();

}  // namespace loom
