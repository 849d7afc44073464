#pragma once

// Copying library icons into a piece takes their variables and text styles along, which the library windows'
// folder knows how to do; it merges them for the packager.

#include "platform/base/error.h"
#include "storage/libraries/open_files.h"

namespace loom {

/// What stopped a merge, and at which library icon.
struct MergeFailure {
    Error error = Error::None;
    IconId icon;
};

class PackagingHost {
public:
    virtual ~PackagingHost() = default;

    /// Copies the icons of an open library, or with `referencedOnly` those that `piece` links to, into the
    /// piece's internal library `internal`, and points the piece's links to them at the copies.
    virtual MergeFailure mergeLibrary(FileIndex piece, LibraryIndex library, LibraryIndex internal,
                                      bool referencedOnly) = 0;
};

void setPackagingHost(PackagingHost* host);

}  // namespace loom
