#pragma once

// A packaged piece that carries its media: each picture that shows a linked file gets the file's bytes in a
// record of the piece instead.

namespace loom {

/// Lets the packager read linked media into the piece that it packages.
void mediaPackagingInit();
void mediaPackagingTerm();

}  // namespace loom
