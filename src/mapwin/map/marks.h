// The start flag, the stop flag and the paste hand. Each stands at a gap of a list of the course and stays
// there while icons come and go. Every change is redrawn.
#pragma once

#include "mapwin/map/place.h"
#include "toolkit/commands/edit_op.h"

namespace loom {

enum class MapMark : uint8_t { StartFlag, StopFlag, PasteHand };

/// No place when the mark is not set or its map has gone; never beyond the end of its list.
MapPlace mapMarkGet(MapMark mark);
/// As `mapMarkGet`, but with the position as it is stored, which may lie beyond the end of the list: for
/// what needs only the mark's list, which so counts none of its icons.
MapPlace mapMarkGetInList(MapMark mark);
inline bool mapMarkIsSet(MapMark mark) { return bool(mapMarkGetInList(mark)); }
void mapMarkSet(MapMark mark, const MapPlace& place);
inline void mapMarkClear(MapMark mark) { mapMarkSet(mark, {}); }
/// The flag that was set last comes last.
std::array<MapMark, 2> mapFlagsByAge();

struct MarkedIcon {
    IconId icon;  ///< Null when the mark is not set.
    /// The mark stands after the icon, the last of its list; or in it, when the list is empty.
    bool after = false;
};
MarkedIcon mapMarkIcon(MapMark mark);

// ---- Following the edits of the tree

enum class MarkAtGap : bool { StaysBefore, MovesBehind };

/// Once the icon is linked.
void mapMarksAfterInsert(IconId icon, MarkAtGap atGap = MarkAtGap::MovesBehind);
/// While the icon is still linked. Marks inside it are cleared.
void mapMarksAfterDelete(IconId icon);
/// The new position is the one that the icon has now.
void mapMarksAfterMove(const MapPlace& from, const MapPlace& to);
/// `count` icons from `run` on have become the contents of `map`, or the reverse.
void mapMarksAfterGroup(const MapPlace& run, int count, IconId map);
void mapMarksAfterUngroup(const MapPlace& run, int count, IconId map);

// ---- Keeping them

FlowlineMarks mapMarksSave();
void mapMarksRestore(const FlowlineMarks& marks);
/// In the file of the course.
void mapMarksStore();
void mapMarksLoad();

}  // namespace loom
