/*
 * Holds two callbacks that answer which course file and which records file are in use. Until a
 * callback is set the answer is empty, and setting one replaces the one before.
 */
#include "core/files/host.h"

namespace loom {
namespace {

struct Queries {
    FileRefQuery courseFile;
    FileRefQuery recordsFile;
} queries;

}  // namespace

void setCourseFileQuery(FileRefQuery query) { queries.courseFile = std::move(query); }
void setRecordsFileQuery(FileRefQuery query) { queries.recordsFile = std::move(query); }

std::optional<FileRef> currentCourseFileRef() {
    return queries.courseFile ? queries.courseFile() : std::nullopt;
}

std::optional<FileRef> currentRecordsFileRef() {
    return queries.recordsFile ? queries.recordsFile() : std::nullopt;
}

}  // namespace loom
