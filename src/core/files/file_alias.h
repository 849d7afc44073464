#pragma once

// The stored form of a file reference, in which courses remember libraries and linked media. It can hold
// the file in several notations at once, so that it is found again on another machine.

#include <optional>
#include <vector>

#include "core/files/file_ref.h"

namespace loom {

/// The notations, each of which has its place among the items. Items from `Raw` on are only kept.
enum class AliasItem : uint8_t { Path, FileSpec, ColonPath, Url, Raw };

struct FileAlias {
    /// Each item as it is stored, empty when absent. Those beyond the known notations are only kept.
    std::vector<Bytes> items;
    /// It was read whole from the earlier stored form, and should be stored anew.
    bool stale = false;
};

struct AliasRead {
    /// The items that could be read; a damaged one stays empty.
    FileAlias alias;
    /// The first fault: `Error::WrongKind` for an item that overruns the block, which ends the reading,
    /// and `Error::DamagedFile` for one whose texts overrun the item.
    Error error = Error::None;
};

/// An empty block is an empty alias.
AliasRead fsAliasRead(ByteView block);
/// Whether the block begins as `fsAliasWrite` writes, which no text does.
bool fsAliasIsWritten(ByteView block);
Bytes fsAliasWrite(const FileAlias& alias);

/// Stores the reference as the alias's file specification, or as its URL.
void fsAliasFromRef(FileAlias& alias, const FileRef& ref);

/// The file that the URL names, else the file specification, else the path, else the colon path.
std::optional<FileRef> fsAliasResolve(const FileAlias& alias);

struct AliasResolution {
    std::optional<FileRef> file;
    /// The alias came in the earlier stored form, and should be stored anew.
    bool stale = false;
};

/// As `fsAliasResolve`, and tells once whether the alias came in the earlier stored form: the alias then
/// forgets it.
AliasResolution fsAliasResolveOnce(FileAlias& alias);

/// The stored form of the item of kind `to` that stands for the alias's item of kind `from`: a path, a file
/// specification or a colon path, each from either of the others. Empty when that item is absent or the
/// kinds do not convert.
Bytes fsAliasDerive(const FileAlias& alias, AliasItem from, AliasItem to);

/// "C:\Dir\File" as "Dir:File", the way another platform spells it: without the drive and the leading
/// separators, with colons between the parts; at most `kMaxPathLength` bytes.
std::string fsPathToColonNotation(std::string_view path);

/// What one item says, for the author: a path or URL as it is, a file specification as "given (in full)",
/// a colon path or the name of its classic specification, and "Unknown" for an item of raw data. Empty
/// when the item is absent.
std::string fsAliasItemDescribe(const FileAlias& alias, size_t index);

/// The path that one notation holds, as it was given; empty when there is none.
std::string fsAliasItemText(const FileAlias& alias, AliasItem item);

/// The two steps of storing a reference and of getting it back, in one. A damaged block gives nothing.
Bytes fileRefToAliasBlock(const FileRef& ref);
std::optional<FileRef> fileRefFromAliasBlock(ByteView block);

/// Stores the reference both as the file specification and as the plain path.
void fileListAddSpec(FileAlias& alias, const FileRef& ref);

/// Makes the alias relative to the folder of `course`, which must be a file that has been given a name.
void fileListAddCurrentFolder(FileAlias& alias, const FileRef& course);

/// Makes the alias absolute.
void fileListAddFullPaths(FileAlias& alias);

/// Both texts of the file specification, for the user: "as given (in full)".
std::string fileListGetPart(const FileAlias& alias);

}  // namespace loom
