#include "storage/records/content_edits.h"

namespace loom {
namespace {

// It only grows, so that a number once seen is never seen again for other content.
struct {
    uint64_t count = 0;
} contentEdits;

}  // namespace

uint64_t storageEditCount() { return contentEdits.count; }
const uint64_t& storageEditCounter() { return contentEdits.count; }
void storageNoteEdit() { ++contentEdits.count; }

}  // namespace loom
