// Every change to the icons of a map or a library is an editing operation. The last one is the undo record.
//
// The map and library windows install a handler for each code (host.h). A handler writes into its `EditOp`
// whatever the inverse will need: the record as the handler leaves it is what Undo gets, under the inverse
// code. A handler that fails or is cancelled calls `undoClear` or answers false.
#pragma once

#include <any>
#include <array>
#include <optional>
#include <string>

#include "core/containers/id_set.h"
#include "core/ids.h"
#include "platform/base/enums.h"
#include "platform/base/geometry.h"
#include "platform/windows/window_handle.h"
#include "storage/icons/icon_types.h"
#include "toolkit/commands/command_ids.h"
#include "toolkit/windows/window_types.h"

namespace loom {

enum class EditOpCode : uint16_t {
    None = 0,
    Cut = 1,
    Copy = 2,  ///< Leaves nothing to undo.
    Paste = 3,
    Clear = 4,
    Move = 5,  ///< Its own inverse: the handler notes the old place, and as an undo goes back there.
    Rename = 6,
    SelectAll = 7,  ///< Leaves the undo record as it is.
    UndoCut = 8,
    UndoClear = 9,
    Group = 10,
    Ungroup = 11,
    Insert = 12,  ///< `icon` has been inserted; the handler tells the engine.
    PasteModel = 15,
    AddToLibrary = 16,
    PlaceLinked = 17,
    MoveBetweenLibraries = 18,
    LibraryInsert = 19,
    AddCopyToLibrary = 20,
    PlaceCopy = 21,
    CopyBetweenLibraries = 22,
    RelinkFromMap = 23,  ///< Becomes `Relink`, with the two icons exchanged.
    Relink = 24,
    SetLinkName = 25,
    SetDescription = 26,
    UnlinkToCopy = 27,
    UndoRelink = 28,
    UndoLibraryUpdates = 29,  ///< Does nothing unless it is an undo.
    LibraryUpdates = 30,
    SetColor = 31,
    MapInsert = 32,
    PlugInCommand = 33,
    RestoreCut = 34,
};

enum class EditOpFlag : uint8_t {
    AllSharing = 0x01,     ///< Library edits: for all icons that share the link; or, relink.
    Confirmed = 0x02,      ///< Library edits: the author has agreed.
    FromMenu = 0x04,       ///< The author's own Edit command.
    WithoutWindow = 0x08,  ///< The record names its own map, which need not be shown.
    Undoing = 0x80,        ///< Performed by Undo, so nothing is asked.
};

/// The start flag, the stop flag or the paste hand: a gap in a child list of the course.
struct FlowlineMark {
    int16_t position = 0;  ///< Before the icon at this place, from 1; 0 while the mark is not set.
    uint16_t map = 0;      ///< The number of the icon whose list it is.
    ChildList list = ChildList::Main;
    int32_t serial = 0;  ///< The mark that was set last has the highest.

    friend bool operator==(const FlowlineMark&, const FlowlineMark&) = default;
};
/// Start flag, stop flag, paste hand.
using FlowlineMarks = std::array<FlowlineMark, 3>;

struct EditOp {
    EditOpCode code = EditOpCode::None;
    Flags<EditOpFlag> flags;

    Window window;  ///< The active window when none.
    WindowType windowType = WindowType::None;
    IconId mapIcon;  ///< What `window` shows.
    IconId icon;

    /// The icon whose lists are scanned; `mapIcon` when none. With the next two, where a moved icon was.
    IconId listMap;
    ChildList list = ChildList::None;
    int position = 0;

    IconId secondIcon;
    Window secondWindow;
    Point dropPoint;                  ///< In `window`.
    std::string text;                 ///< A title, link name or description.
    int value = 0;                    ///< The colour of `SetColor`.
    Command command = Command::None;  ///< Of `PlugInCommand`.

    /// The numbers of the icons to act on; see `EditOpHooks::takeSelection`.
    std::optional<IdSet> selection;
    /// The handlers' own: the model to paste, what Ungroup keeps for Group, the links that were changed.
    std::any data;
    /// Where the marks stood before the operation.
    FlowlineMarks marks;

    bool isUndo() const { return flags.has(EditOpFlag::Undoing); }
};

/// Completes the record from the active window and applies it. False when the selection does not allow it or
/// the handler fails.
bool editOpPerform(EditOp& op);
inline bool editOpPerform(EditOp&& op) { return editOpPerform(op); }
/// Makes a complete record the undo record and carries it out.
bool editOpApply(EditOp& op);

bool undoAvailable();
/// Performs the inverse of the undo record, which takes its place: a second Undo redoes.
void undoPerform();
void undoClear();
/// For a change that has been made already.
void undoStore(EditOp op);
/// Its code is `None` when there is nothing to undo.
const EditOp& undoRecord();

}  // namespace loom
