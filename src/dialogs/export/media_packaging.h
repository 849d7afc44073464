#pragma once

// A packaged piece that carries its media: each picture that shows a linked file gets the file's bytes in a
// record of the piece instead, and each Sound icon linked to a file by a fixed path gets the file's sound in
// records of its own.

namespace loom {

/// Lets the packager read linked media into the piece that it packages.
void mediaPackagingInit();
void mediaPackagingTerm();

}  // namespace loom
