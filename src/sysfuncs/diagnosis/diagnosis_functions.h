#pragma once

// `BackDoor`: diagnostic and maintenance operations for authors and support staff, chosen by number.

namespace loom {

void bindDiagnosticFunctions();

}  // namespace loom
