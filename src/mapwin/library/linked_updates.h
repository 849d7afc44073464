// Bringing the settings of linked icons up to date from their library icons. What they show needs no update:
// it is always read from the library.
#pragma once

#include <memory>

#include "core/ids.h"
#include "toolkit/commands/edit_op.h"

namespace loom {

/// False, with nothing changed, when the course icon is not linked to that library icon or the copy fails.
bool libUpdateLinkedIcon(IconId libraryIcon, IconId courseIcon);
/// Of every icon of the course that is linked to it.
bool libUpdateAllLinked(IconId libraryIcon);

/// Updates that are made one at a time, and that Undo takes back together.
class LinkedIconUpdates {
public:
    LinkedIconUpdates();
    ~LinkedIconUpdates();

    /// False, with nothing changed, when the link is broken or the copy fails.
    bool update(IconId courseIcon);
    /// Without it the icons stay updated for good.
    void makeUndoable();

private:
    struct Formers;
    std::unique_ptr<Formers> formers_;
};

/// The operations `LibraryUpdates` and `UndoLibraryUpdates`.
bool libEditForEachPending(EditOp& op);

}  // namespace loom
