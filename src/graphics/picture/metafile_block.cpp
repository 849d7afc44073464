/*
 * Keeps a recorded metafile in a memory block that holds its handle, not the recording itself, so
 * the block and the metafile have to be released separately.
 */
#include "graphics/picture/metafile_block.h"

namespace loom {

bool metafileBegin(MetafileRecording& recording, Size size) {
    recording = {size, metafileRecord(size)};
    return dcExists(recording.dc);
}

MemHandle metafileEnd(MetafileRecording& recording) {
    const Metafile metafile = metafileClose(std::exchange(recording.dc, {}));
    if (!metafile) return {};
    const MemHandle block =
        memNewFromData(writeMetafilePicture({.size = recording.size, .metafile = metafile}));
    // Without a block nothing would own the closed metafile.
    if (!block) metafileDelete(metafile);
    return block;
}

std::optional<MetafilePicture> metafileOfBlock(MemHandle block) {
    const std::optional<MetafilePicture> picture = readMetafilePicture(memData(block));
    return picture && metafileExists(picture->metafile) ? picture : std::nullopt;
}

Bytes metafileHandOver(MemHandle block) {
    Bytes picture = copyOf(memData(block));
    // Frees the block alone: the copied bytes still name the metafile, which has to live on.
    memFree(block);
    return picture;
}

bool metafileFree(MemHandle block) {
    if (!block) return true;
    const std::optional<MetafilePicture> picture = metafileOfBlock(block);
    // Checked before anything is freed, so a foreign block is left untouched.
    if (!picture) return false;
    metafileDelete(picture->metafile);
    memFree(block);
    return true;
}

}  // namespace loom
