#pragma once

// The copies in memory that a package is written from when it is not to hold its file as it stands: a
// library cut down to the icons that the piece links to, and a piece with libraries merged into it.

#include <vector>

#include "core/files/file_ref.h"
#include "platform/base/error.h"
#include "storage/container/kind_block.h"
#include "storage/libraries/open_files.h"
#include "storage/packaging/host.h"

namespace loom {

/// A file copied into memory and open in a free library slot, which it leaves when it goes.
class WorkingCopy {
public:
    WorkingCopy(FileIndex original, FileSignature signature);
    WorkingCopy(const WorkingCopy&) = delete;
    WorkingCopy& operator=(const WorkingCopy&) = delete;
    ~WorkingCopy();

    Error error() const { return error_; }
    FileIndex slot() const { return slot_; }

protected:
    Error error_ = Error::None;

private:
    FileIndex slot_;
    bool opened_ = false;
};

/// A library that holds only the icons that the piece links to, or with `importMedia` the linked files of its
/// pictures. The icons' numbers stay, so the piece's links find them.
class LibraryCopy : public WorkingCopy {
public:
    LibraryCopy(FileIndex library, bool referencedOnly, bool importMedia);

    /// The icon whose media could not be read, when one was to blame.
    IconId failedIcon() const { return failedIcon_; }

private:
    IconId failedIcon_;
};

/// One library to go inside the piece.
struct MergedLibrary {
    LibraryIndex library = LibraryIndex::None;
    bool referencedOnly = false;
};

/// The piece with the icons of those libraries in its internal library, and its links pointing there, and
/// with `importMedia` the linked files of its pictures inside it. The open-file table is as it was once the
/// copy is gone.
class MergedPiece : public WorkingCopy {
public:
    MergedPiece(const std::vector<MergedLibrary>& libraries, bool importMedia);
    ~MergedPiece();

    /// The library icon that could not be copied, or the icon whose media could not be read, when one was to
    /// blame.
    IconId failedIcon() const { return failedIcon_; }

private:
    Error mergeLibraries(const std::vector<MergedLibrary>& libraries);

    LibraryIndex internal_ = LibraryIndex::None;
    bool addedInternal_ = false;
    FileIndex formerSlot_ = FileIndex::None;
    Flags<LibraryFlag> formerFlags_;
    IconId failedIcon_;
};

}  // namespace loom
