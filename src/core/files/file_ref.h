#pragma once

// File references: the value by which the program names a file or a folder. One needs no manager and no
// release; "no reference" is an empty one or a std::optional. Nothing here looks at the disk: for that,
// see file_ref_disk.h.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

/// The longest path that stored records and dialogs have room for.
inline constexpr size_t kMaxPathLength = 260;
/// The longest URL that a reference is made to hold by changing its folder or name, and that is fetched.
inline constexpr size_t kMaxUrlLength = 2048;

enum class FileRefKind : uint8_t { Memory = 2, Path = 5, Url = 6 };

struct FileRef {
    FileRefKind kind = FileRefKind::Path;
    /// The path (see platform/system/paths.h) or URL as it was given. What follows the last separator is
    /// the name, so a reference to a folder alone ends with a separator.
    std::string path;
    /// The contents of a memory file. Like those of a path, copies of the reference name the same file.
    std::shared_ptr<Bytes> memory;

    bool empty() const { return path.empty() && !memory; }
};

// Making references.

/// A path that starts at the host's root ("/home/ann/a.c6p") is turned into the drive form.
FileRef fileRefFromPath(std::string_view path);
FileRef fileRefFromFolder(std::string_view folder);
/// From the UTF-8 path of a chooser, the command line or a test.
FileRef fileRefFromHost(std::string_view hostPath);
FileRef fileRefFromUrl(std::string_view url);
FileRef fileRefNewMemory(Bytes contents = {});

/// A copy; that of a memory reference names a new memory file with the same contents.
FileRef fileRefDuplicate(const FileRef& ref);

/// Like `fileRefDuplicate`, but `Error::WrongKind`, and no change, when the target cannot hold the
/// source: memory goes only into memory, and no URL into a path.
Error fileRefAssign(FileRef& target, const FileRef& source);

// Parts. A missing part is an empty text, and a memory reference has none.

inline const std::string& fileRefGetPath(const FileRef& ref) { return ref.path; }
/// The drive root "C:\" or the root "\\server\share\".
std::string fileRefGetVolume(const FileRef& ref);
/// Volume and folders, with the final separator.
std::string fileRefGetFolder(const FileRef& ref);
/// With its extension.
std::string fileRefGetName(const FileRef& ref);
std::string fileRefGetBaseName(const FileRef& ref);
/// Without the dot, and at most three characters of it.
std::string fileRefGetExtension(const FileRef& ref);
std::string fileRefGetWholeExtension(const FileRef& ref);

void fileRefSetPathText(FileRef& ref, std::string_view path);
/// The final separator is added when it is missing; an empty text removes the folder. A URL that would
/// grow beyond `kMaxUrlLength` stays as it was.
void fileRefSetFolder(FileRef& ref, std::string_view folder);
/// Takes only the name part of the text. A URL that would grow beyond `kMaxUrlLength`, or an empty one,
/// stays as it was.
void fileRefSetName(FileRef& ref, std::string_view name);
/// Without the dot; an empty text removes the extension.
void fileRefSetExtension(FileRef& ref, std::string_view extension);
/// The whole path becomes the letter and a colon.
void fileRefSetDrive(FileRef& ref, char letter);

/// A copy with one part changed.
FileRef fileRefWithName(FileRef ref, std::string_view name);
FileRef fileRefWithFolder(FileRef ref, std::string_view folder);

enum class FileRefPart : uint8_t {
    Name,      ///< Shortened to fit; "Unknown" for an empty reference.
    MenuPath,  ///< The whole path shortened to fit, with each "&" doubled; "Unknown" likewise.
    Path,      ///< As stored.
};

/// A text for the user, of at most `maxLength` bytes before any doubling.
std::string fileRefGetPart(const FileRef& ref, FileRefPart part, size_t maxLength = std::string::npos);

/// Shortens a path by putting "..." in the place of its middle folders.
std::string fsCompactPath(std::string_view path, size_t maxLength);

// Questions.

inline bool fileRefIsMemory(const FileRef& ref) { return ref.kind == FileRefKind::Memory; }
inline bool fileRefIsUrl(const FileRef& ref) { return ref.kind == FileRefKind::Url; }
/// Whether it begins with a drive letter.
bool fileRefHasVolume(const FileRef& ref);
/// The length of the root "\\server\share\"; 0 without one.
size_t fileRefVolumeLength(const FileRef& ref);
bool fileRefIsAbsolute(const FileRef& ref);

/// The same path text without regard to case, or the same URL (`urlSameAddress`); never true of memory
/// references. To learn whether two paths lead to one file, ask `fsSameFile`.
bool fileRefEqual(const FileRef& a, const FileRef& b);
/// Here the case counts.
bool fileRefSameFolder(const FileRef& a, const FileRef& b);
bool fileRefSameName(const FileRef& a, const FileRef& b);
bool fileRefSameExtension(const FileRef& a, const FileRef& b);

// Relative references.

/// When the folder lies in or below that of `base`, spells it from there: ".\media\".
void fileRefMakeRelative(FileRef& ref, const FileRef& base);
/// Makes a relative or rooted folder absolute. A bare name stays bare.
void fileRefResolve(FileRef& ref, const FileRef& base);

// Memory files.

/// Both give `Error::WrongKind` for any other reference.
Error fileRefSetMemoryData(const FileRef& ref, Bytes contents);
Result<Bytes> fileRefGetMemoryData(const FileRef& ref);

// Extensions as stored numbers, the first character in the lowest byte.

/// The first four characters in upper case.
uint32_t fileExtCode(std::string_view text);

}  // namespace loom
