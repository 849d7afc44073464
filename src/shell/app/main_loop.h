#pragma once

namespace loom {

void loopInit();
void loopTerm();

/// Runs until the request to quit, and gives its exit status.
int runMainLoop();

}  // namespace loom
