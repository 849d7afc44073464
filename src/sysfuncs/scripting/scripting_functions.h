#pragma once

// The functions with which a calculation makes, calls and deletes the objects of scripting Zorbs.

namespace loom {

void bindScriptingFunctions();

}  // namespace loom
