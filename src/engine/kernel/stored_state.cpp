/*
 * Converts course icon ids and stopwatches to and from saved bytes.
 */
#include "engine/kernel/stored_state.h"

#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

bool isCourseIcon(IconId icon) { return icon.file() == kCourseFile && iconIsValid(icon); }

}  // namespace

IconId readCourseIcon(ByteReader& in) {
    const IconId icon(in.u32());
    if (isCourseIcon(icon)) return icon;
    // Zero is a proper null id; only a nonzero id that names no course icon fails the reader.
    if (icon) in.fail();
    return {};
}

void writeCourseIcon(ByteWriter& out, IconId icon) { out.u32(isCourseIcon(icon) ? icon.bits() : 0); }

Stopwatch readStopwatch(ByteReader& in) {
    // Braced initialisers are evaluated left to right, so the reads keep the written order: 4 + 1
    // + 1 + 4 bytes.
    return {.value = in.u32(), .stopped = in.u8() != 0, .pauseBits = in.u8(), .userFlag = in.u32() != 0};
}

void writeStopwatch(ByteWriter& out, const Stopwatch& watch) {
    out.u32(watch.value).u8(watch.stopped).u8(watch.pauseBits).u32(watch.userFlag);
}

}  // namespace loom
