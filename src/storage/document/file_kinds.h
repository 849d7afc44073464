#pragma once

// The kinds of file that the author works with, and their names.

#include <optional>
#include <string>

#include "core/files/file_ref.h"
#include "storage/container/kind_block.h"

namespace loom {

enum class FileKind : uint8_t { Course, Library, Model, PackagedCourse, PackagedLibrary };

/// Without the dot: "c6p".
std::string_view fileKindExtension(FileKind kind);

/// The signature of the editable file of that kind.
FileSignature fileSignatureOf(FileKind kind);

/// The reference's base name with the kind's extension.
std::string fileExtensionFor(const FileRef& ref, FileKind kind);

/// The icon clipboard recognises by it the course from which icons were copied.
uint32_t fileRefPathHash(const FileRef& ref);

/// A path made absolute; any other reference as it is.
FileRef fileRefAbsolute(const FileRef& ref);

/// Looks for a file as it is named, then by its name in the folders of `SearchPath`, beside the course
/// and in the standard places.
std::optional<FileRef> fileLocate(const FileRef& ref);

/// "{...}" with a new, random identifier.
std::string fileNewGuid();

}  // namespace loom
