/*
 * Keeps the three marks as a map number, a list, a position and a serial, and adjusts them as the
 * tree is edited. The edit functions compute new places from the stored ones without checking them
 * against the tree, while the getters check and clamp on reading. New values pass through
 * `change`, which redraws the windows concerned. Serials grow with each setting, so that comparing
 * two of them tells which flag is newer.
 */
#include "mapwin/map/marks.h"

#include "engine/run/host.h"
#include "mapwin/map/mark_placement.h"
#include "mapwin/palette/icon_palette.h"
#include "platform/base/arithmetic.h"
#include "platform/windows/paint.h"
#include "storage/groups/file_group.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"
#include "toolkit/toolbar/toolbar.h"

namespace loom {
namespace {

constexpr MapMark kAllMarks[] = {MapMark::StartFlag, MapMark::StopFlag, MapMark::PasteHand};

struct Marks {
    FlowlineMarks stored;
    int32_t lastSerial = 0;
} marks;

uint16_t groupTagOf(MapMark mark) { return raw(mark) + 1; }

/// Unchecked, as it must be while the tree is halfway through an edit.
MapPlace storedPlace(MapMark mark) {
    const FlowlineMark& stored = marks.stored[raw(mark)];
    return {IconId(kCourseFile, stored.map), stored.list, stored.position};
}

// The window is looked up from the stored mark, so the first call redraws where the mark was and
// the second where it is now. The paste hand stops short of the palette and the control panel,
// which are told of flags.
void change(MapMark mark, const FlowlineMark& to) {
    FlowlineMark& stored = marks.stored[raw(mark)];
    if (stored == to) return;
    invalidateWindow(mapMarkWindow(mark), false);
    stored = to;
    invalidateWindow(mapMarkWindow(mark), false);
    tbarSetDirty();
    if (mark == MapMark::PasteHand) return;
    iconPaletteUpdateFlags();
    engineHooks().controlPanelOutdated();
}

void put(MapMark mark, const MapPlace& place, int32_t serial) {
    change(mark, place ? FlowlineMark{int16_t(place.position), place.map.number(), place.list, serial}
                       : FlowlineMark());
}

/// Gives each mark that is set the place that `follow` names for it.
void moveMarks(const std::function<MapPlace(const MapPlace&)>& follow) {
    // The serial is passed on unchanged, so following an edit does not alter the age of a flag.
    for (MapMark mark : kAllMarks) {
        if (const MapPlace place = storedPlace(mark))
            put(mark, follow(place), marks.stored[raw(mark)].serial);
    }
}

// A mark at the gap itself moves too: with the gap at 3 and a shift of 1, 3 becomes 4 and 2 stays.
MapPlace shiftedFrom(const MapPlace& mark, const MapPlace& gap, int by) {
    return mark.sharesListWith(gap) && mark.position >= gap.position ? mark.shifted(by) : mark;
}

// The order and widths of the fields must match what `mapMarksStore` writes. An item too short for
// them gives an unset mark.
FlowlineMark readMark(ByteView bytes) {
    ByteReader in(bytes);
    FlowlineMark mark;
    mark.position = in.i16();
    mark.map = in.u16();
    // Only its low byte has ever been set.
    const auto list = ChildList(in.u16() & UINT8_MAX);
    mark.list = list == ChildList::Entry || list == ChildList::Exit ? list : ChildList::Main;
    mark.serial = in.i32();
    return in.ok() ? mark : FlowlineMark();
}

}  // namespace

MapPlace mapMarkGetInList(MapMark mark) {
    const MapPlace place = storedPlace(mark);
    const bool listExists = place.list == ChildList::Main
                                ? iconIsMapLike(place.map) || iconHasChildLists(place.map)
                                : iconType(place.map) == IconType::Framework;
    return place && listExists ? place : MapPlace();
}

MapPlace mapMarkGet(MapMark mark) {
    MapPlace place = mapMarkGetInList(mark);
    // Only the copy is clamped. In a list of three icons a stored 9 reads as 4, the gap behind the
    // last.
    if (place) place.position = std::min(place.position, mapPlaceAtEnd(place.map, place.list).position);
    return place;
}

void mapMarkSet(MapMark mark, const MapPlace& place) {
    // Compared before the new place is stored. Moving the paste hand does not make the course
    // count as modified.
    if (mark != MapMark::PasteHand && place != mapMarkGet(mark)) fileSetModified(kCourseFile);
    marks.lastSerial = wrapAdd(marks.lastSerial, 1);
    put(mark, place, marks.lastSerial);
}

std::array<MapMark, 2> mapFlagsByAge() {
    if (marks.stored[raw(MapMark::StartFlag)].serial > marks.stored[raw(MapMark::StopFlag)].serial)
        return {MapMark::StopFlag, MapMark::StartFlag};
    return {MapMark::StartFlag, MapMark::StopFlag};
}

MarkedIcon mapMarkIcon(MapMark mark) {
    const MapPlace place = mapMarkGet(mark);
    if (!place) return {};
    if (const IconId next = iconNthChild(place.position, place.map, place.list)) return {next};
    const IconId last = iconLastChild(place.map, place.list);
    return {last ? last : place.map, true};
}

void mapMarksAfterInsert(IconId icon, MarkAtGap atGap) {
    // For an icon now at 3, a mark at 3 goes to 4 with `MovesBehind`, but stays at 3 with
    // `StaysBefore`, where shifting starts at 4.
    const MapPlace gap = mapPlaceOf(icon).shifted(atGap == MarkAtGap::MovesBehind ? 0 : 1);
    moveMarks([&](const MapPlace& mark) { return shiftedFrom(mark, gap, 1); });
}

void mapMarksAfterDelete(IconId icon) {
    // Deleting icon 3 takes a mark from 4 to 3; one already at 3 stays and then stands before the
    // next icon.
    const MapPlace behind = mapPlaceOf(icon).shifted(1);
    moveMarks([&](const MapPlace& mark) {
        return iconIsWithin(mark.map, icon) ? MapPlace() : shiftedFrom(mark, behind, -1);
    });
}

void mapMarksAfterMove(const MapPlace& from, const MapPlace& to) {
    // Not just a shortcut: closing and reopening the same gap would carry a mark that stands right
    // before the icon to behind it.
    if (from == to) return;
    // First closes the old gap, then opens the new one. When an icon goes from 2 to 4, a mark at 3
    // ends at 2, and one at 5 goes to 4 and back to 5.
    moveMarks(
        [&](const MapPlace& mark) { return shiftedFrom(shiftedFrom(mark, from.shifted(1), -1), to, 1); });
}

void mapMarksAfterGroup(const MapPlace& run, int count, IconId map) {
    moveMarks([&](const MapPlace& mark) {
        // Only marks strictly between the icons go into the map. With four icons from 3 on, marks
        // at 4 to 6 become 2 to 4 inside, 3 stays before the map and 7 becomes 4, right behind it.
        const int before = mark.position - run.position;
        if (mark.sharesListWith(run) && before > 0 && before < count)
            return MapPlace{map, ChildList::Main, before + 1};
        return shiftedFrom(mark, run.shifted(count), 1 - count);
    });
}

void mapMarksAfterUngroup(const MapPlace& run, int count, IconId map) {
    moveMarks([&](const MapPlace& mark) {
        // The reverse: with the map at 3 and four icons, position 2 inside becomes 4, and a mark
        // at 4 behind the map becomes 7.
        return mark.map == map ? run.shifted(mark.position - 1)
                               : shiftedFrom(mark, run.shifted(1), count - 1);
    });
}

FlowlineMarks mapMarksSave() { return marks.stored; }

void mapMarksRestore(const FlowlineMarks& saved) {
    for (MapMark mark : kAllMarks) change(mark, saved[raw(mark)]);
}

void mapMarksStore() {
    const Result<RecordId> group = fileEnsureRecord(kCourseFile, HeaderWord::FlowlineMarks);
    if (!group) return;
    for (MapMark mark : kAllMarks) {
        const FlowlineMark& stored = marks.stored[raw(mark)];
        ByteWriter item;
        item.i16(stored.position).u16(stored.map).u16(raw(stored.list)).i32(stored.serial);
        // Whatever keeps these few bytes from being stored also fails the save, which reports it.
        if (failed(fg_put_item(*group, RecordType::FlowlineMarks, groupTagOf(mark), item.view()))) return;
    }
}

void mapMarksLoad() {
    const RecordId group = fileRecordOf(kCourseFile, HeaderWord::FlowlineMarks);
    for (MapMark mark : kAllMarks) {
        change(mark, readMark(fg_get_item(group, groupTagOf(mark))));
        // Keeps the counter at or above the loaded serials, so that a mark set next counts as
        // newer.
        marks.lastSerial = std::max(marks.lastSerial, marks.stored[raw(mark)].serial);
    }
}

}  // namespace loom
