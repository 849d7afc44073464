#pragma once

// Opening libraries takes dialogs and windows, so the library windows' folder does it for `libRelinkAll`.

#include "platform/base/error.h"
#include "storage/libraries/open_files.h"

namespace loom {

class LibraryHost {
public:
    virtual ~LibraryHost() = default;

    /// `libOpenEntry` for a library that is not open: opens it and calls `libRelinkLibrary`.
    virtual Error openEntry(FileIndex linkingFile, LibraryIndex library) = 0;
    /// `libLocateDialog`: true when the author found a file and it was opened.
    virtual bool locate(FileIndex linkingFile, LibraryIndex library) = 0;
};

void setLibraryHost(LibraryHost* host);

}  // namespace loom
