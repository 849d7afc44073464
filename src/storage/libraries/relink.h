#pragma once

// Finding the library icons of a file's links again.

#include <optional>

#include "storage/libraries/open_files.h"

namespace loom {

/// Resolves the file's links to one library by icon number and link name. While the library is not open
/// they all become unresolved, but keep their icon numbers.
void libRelinkLibrary(FileIndex file, LibraryIndex library);

struct RelinkOptions {
    bool otherPlatform = false;  ///< The stored paths mean nothing here.
    bool openLibraries = true;
    bool askUser = true;  ///< Ask where a library is that cannot be opened.
};

/// After a course is opened, or icons or a model are pasted into it. False when a library stayed missing.
bool libRelinkAll(FileIndex file, RelinkOptions options = {});

enum class LinkFixQuestion : uint8_t {
    AfterPaste,  ///< Asks with `Alert::RelinkPastedIcons`.
    AfterMove,   ///< Asks with `Alert::FixLinks`.
};

/// Shared by the `libLinkFix` calls of one operation, so that the author is asked and told only once.
struct LinkFixAnswers {
    std::optional<bool> relink;
    bool limitReported = false;
};

/// After `icon` came from one library into another, offers to point the file's broken link at it. False
/// only when that would exceed the limit on linked libraries.
bool libLinkFix(FileIndex file, IconId icon, LibraryIndex fromLibrary, LibraryIndex toLibrary,
                LinkFixQuestion question, LinkFixAnswers& answers);

/// Puts every icon that a library can hold directly under its root, and deletes the others.
void libRegroupIcons(FileIndex library);

/// Whether the limit on linked libraries is reached, which is one higher while one is about to be dropped.
/// With `report` the author is told so.
bool libTooManyOpen(LibraryIndex library, bool oneAboutToGo, bool report);

}  // namespace loom
