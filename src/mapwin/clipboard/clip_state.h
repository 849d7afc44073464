// What this run of the program remembers of its last clips, beyond what their files hold: one for the
// clipboard, and one for undoing a Cut or Clear.
//
// While removed icons can still come back, the references to them hold placeholders, which are negative icon
// numbers. A placeholder lives as long as one of the two states knows it, and then becomes "no icon".
#pragma once

#include <set>

#include "mapwin/clipboard/clip_file.h"
#include "mapwin/map/place.h"
#include "storage/references/icon_reference.h"

namespace loom {

/// The icon number of an expression that names an icon which is gone for good. With 0 it would name none,
/// and so mean another variable.
inline constexpr uint16_t kLostIconNumber = 0xFFFF;

struct ClipState {
    FileIndex source = FileIndex::None;
    ClipHeader header;
    /// The icons that stayed and that hold placeholders, and the removed icon for each placeholder.
    std::set<uint16_t> referrers;
    NumberMap placeholders;
    /// For the referrers and the icons that the clip refers to: their numbers now, 0 once they are cleared.
    NumberMap survivors;
};

struct UndoClip : ClipState {
    FileRef image;
    /// Where each icon of the clip's top level stood.
    std::vector<MapPlace> places;
    /// The clipboard's survivors that this Clear took away, with the numbers that they had.
    NumberMap clearedSurvivors;
};

/// Null when there is none.
ClipState* iconClipClipboardState();
UndoClip* iconClipUndoState();

/// Each replaces a state, and settles the placeholders that only the former one knew.
void iconClipSetClipboardState(std::optional<ClipState> clip);
void iconClipSetUndoState(std::optional<UndoClip> clip);
/// When a file closes.
void iconClipForgetFile(FileIndex file);

/// Gives placeholders to all references from other icons to the `removed` ones, and notes them in `clip`.
void iconClipPlacePlaceholders(std::span<const IconId> removed, ClipState& clip);
/// Points them at the copies of those icons; `copyOf` is by their former numbers.
void iconClipResolvePlaceholders(const ClipState& clip, const NumberMap& copyOf);

/// Makes a reference to an icon, or to one of its variables, say that the icon is gone.
void referenceLoseIcon(IconReference& reference);

}  // namespace loom
