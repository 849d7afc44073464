/*
 * Measures a Sound icon in two ways: its stored size comes from its records or linked file, while
 * data length and byte-to-millisecond conversions come from the sound's header. No state is kept
 * here between calls.
 */
#include "engine/sound/sound_info.h"

#include "core/files/fs_paths.h"
#include "engine/sound/sound_source.h"
#include "platform/system/clock.h"
#include "storage/icons/data_records.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/link_resolve.h"

namespace loom {
namespace {

bool isSound(IconId icon) { return iconIsValid(icon) && iconType(icon) == IconType::Sound; }

std::optional<SoundHeader> headerOf(IconId icon) {
    return isSound(icon) ? exSoundHeaderOfIcon(icon) : std::nullopt;
}

// Saturates instead of wrapping: a size of 3000000000 becomes 2147483647, not a negative number.
int32_t clampToInt(int64_t value) { return int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

}  // namespace

int32_t exSoundLength(IconId icon) {
    const IconId resolved = isSound(icon) ? libResolveIcon(icon) : IconId();
    if (!resolved) return 0;
    // Size questions go to the resolved icon, since a link's target holds the records or the path.
    if (!iconHasMediaLink(resolved)) return clampToInt(int64_t(iconRecordBytes(resolved)));
    const std::optional<FileRef> file = MediaLink(resolved, exSoundPathTag(resolved)).file();
    if (!file) return 0;
    // An address tells its size only by what it sends.
    if (fileRefIsUrl(*file)) {
        const Result<Bytes> bytes = mediaFileBytes(*file);
        return bytes ? clampToInt(int64_t(bytes->size())) : 0;
    }
    // A file whose size cannot be read counts as 0, like one that cannot be named.
    return clampToInt(fsSizeOfFile(*file).valueOr(0));
}

Result<int32_t> exSoundDuration(IconId icon) {
    const std::optional<SoundHeader> header = headerOf(icon);
    if (!header) return Error::LibraryNotFound;
    return clampToInt(header->dataSize);
}

Result<int32_t> exSoundMediaInfo(IconId icon, int64_t bytes) {
    if (!isSound(icon)) return Error::WrongKind;
    const std::optional<SoundHeader> header = headerOf(icon);
    // Guards the division below; a missing header also gives 0 here, not an error as in
    // exSoundDuration.
    if (!header || header->bytesPerSecond == 0) return 0;
    // Multiplying first keeps fractions of a second: 88200 bytes at 176400 per second give 500.
    return clampToInt(bytes * kMillisecondsPerSecond / header->bytesPerSecond);
}

Result<int32_t> exSoundMediaPosition(IconId icon, int32_t milliseconds) {
    if (!isSound(icon)) return Error::WrongKind;
    const std::optional<SoundHeader> header = headerOf(icon);
    if (!header) return 0;
    // Widened before multiplying, as 176400 times 60000 already exceeds 32 bits.
    return clampToInt(int64_t(header->bytesPerSecond) * milliseconds / kMillisecondsPerSecond);
}

}  // namespace loom
