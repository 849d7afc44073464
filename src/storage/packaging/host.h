#pragma once

// Copying library icons into a piece takes their variables and text styles along, and reading linked media
// into it takes the media references: the higher folders do both for the packager.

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

/// Reading linked media into records takes the media references and the pictures' formats, which the
/// export folder knows.
class PackagedMediaHost {
public:
    virtual ~PackagedMediaHost() = default;

    /// Gives every picture of a piece or library, its library icons included, that shows a linked file the
    /// file's bytes in a record of that file, every Sound icon linked to a file by a fixed path the file's
    /// sound in records of its own, every Sprite icon so linked the media that its plug-in reads from the
    /// file, and every Movie icon whose driver plays a file so named the file's bytes.
    virtual MergeFailure importLinkedMedia(FileIndex file) = 0;
};

void setPackagedMediaHost(PackagedMediaHost* host);

}  // namespace loom
