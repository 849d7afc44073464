#pragma once

// Metafile pictures in movable blocks: recorded drawing with the extent it is shown at, as the clipboard and
// plug-ins take it.

#include "core/memory.h"
#include "platform/drawing/metafile.h"

namespace loom {

/// A metafile being recorded: its extent and the context that records it.
struct MetafileRecording {
    Size size{};
    Dc dc{};
};

/// Starts recording a metafile of that extent. False when it cannot be had.
[[nodiscard]] bool metafileBegin(MetafileRecording& recording, Size size);
/// Closes the recording into a new block holding the metafile picture. None when memory or the metafile
/// fails; nothing of the recording is then left.
MemHandle metafileEnd(MetafileRecording& recording);
/// Deletes the metafile and frees the block. A null block counts as success; false for a block that holds
/// no metafile picture.
bool metafileFree(MemHandle block);

/// The bytes of a metafile picture, for the clipboard, which then owns the metafile. The block is freed.
Bytes metafileHandOver(MemHandle block);

/// The metafile picture that a block holds; none when it holds none.
std::optional<MetafilePicture> metafileOfBlock(MemHandle block);

}  // namespace loom
