/*
 * One process-wide source decides whether a disk change fails; while it is empty, the answer is no
 * fault.
 */
#include "platform/system/file_faults.h"

#include <utility>

namespace loom {
namespace {

FileFaultSource currentSource;

}  // namespace

FileFaultSource setFileFaultSource(FileFaultSource source) {
    return std::exchange(currentSource, std::move(source));
}

FileFault nextFileFault(FileChange change) { return currentSource ? currentSource(change) : FileFault{}; }

}  // namespace loom
