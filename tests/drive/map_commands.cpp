// Icons on the flowline, by their titles. All but `insert` and `selecticon` work through the mouse.

#include <sstream>

#include "drive/mouse_steps.h"
#include "drive/target.h"
#include "drive/topics.h"
#include "mapwin/map/branch_columns.h"
#include "mapwin/map/icon_navigation.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/marks.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "mapwin/palette/icon_palette.h"
#include "platform/text/code_page.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/file_indexes.h"

namespace loom::drive {
namespace {

using namespace flowline;

// Lets scripts name icons by title and insert, select, click, drag and colour them. Mouse commands
// turn a title into an icon, then into a screen point, and hand that to the shared click and drag
// helpers, so the icon must be in view. `insert`, `hand` and `selecticon` call the map's own
// functions instead, and `insert` depends on a paste hand set before.
constexpr IconId kTop = topIcon(kCourseFile);

/// The first word, and the rest.
std::pair<std::string, std::string> splitWord(const std::string& text) {
    // Only the first blank splits, so "after My icon" gives "after" and "My icon". A single word
    // comes back with an empty rest.
    const size_t space = text.find(' ');
    if (space == std::string::npos) return {text, ""};
    return {text.substr(0, space), text.substr(space + 1)};
}

// Tries each type from Display to Navigate and accepts either its type name or its palette tip. It
// relies on these two being the first and last values of an unbroken range.
IconType typeNamed(const std::string& name) {
    for (int type = raw(IconType::Display); type <= raw(IconType::Navigate); ++type) {
        if (sameCaption(iconTypeName(IconType(type)), name) ||
            sameCaption(iconPaletteTip(IconType(type)), name))
            return IconType(type);
    }
    throw Failure{"usage", "there is no type of icon " + name};
}

PaletteItem paletteItemNamed(const std::string& name) {
    if (name == "start") return MapMark::StartFlag;
    // The explicit PaletteItem gives both branches of the conditional one common type.
    return name == "stop" ? PaletteItem(MapMark::StopFlag) : typeNamed(name);
}

/// One in the active map comes first.
IconId iconTitled(const std::string& title) {
    // The second list covers the whole course. Among several icons of one title outside the active
    // map, the first in the walk is taken.
    for (const auto& icons : {iconsOnFlowline(mapIconOfWindow(mapActiveWindow())), iconDescendants(kTop)}) {
        const auto found = std::ranges::find(icons, fromUtf8(title), titleGet);
        if (found != icons.end()) return *found;
    }
    throw Failure{"missing", "there is no icon " + title};
}

/// The middle of the top of its picture, on the screen.
Point screenPointOf(IconId icon) {
    const std::optional<Point> at = mapIconPoint(icon);
    // An icon whose map has no window, or that has no point there, is a failure; the map is not
    // opened for it.
    if (!at || !mapWindowOfIcon(icon)) throw Failure{"missing", "the icon is not in view"};
    return clientToScreen(mapWindowOfIcon(icon), *at);
}

Point pictureOf(const std::string& title) {
    return screenPointOf(iconTitled(title)) + Point{0, kGapAbovePlainIcon};
}

/// "before TITLE", "after TITLE", "on TITLE", "beside TITLE" (the end of its branch) or "end".
Point dropPoint(const std::string& where) {
    const auto [relation, title] = splitWord(where);
    if (relation == "end") {
        const Window window = mapActiveWindow();
        // The bottom edge lies just outside the client area, so one less is its last row of
        // pixels.
        return clientToScreen(window, {kLineX, clientRect(window).bottom - 1});
    }
    const IconId icon = iconTitled(title);
    // Worked out ahead of the checks on the relation, so every place but "end" needs its icon in
    // view.
    const Point at = screenPointOf(icon);
    if (relation == "on") return pictureOf(title);
    if (relation == "beside") return at + Point{(kBranchColumns + 1) * kColumnPitch, kAttachedDrop};
    if (relation != "before" && relation != "after") throw Failure{"usage", "no such place: " + where};
    // Attached icons stand side by side, so before and after lie half a column to the left and
    // right.
    if (iconIsAttached(icon)) return at + Point{(relation == "after" ? 1 : -1) * kColumnPitch / 2, kRowPad};
    const MapRow row = mapRowOf(icon);
    // Other icons stand one below another. With the row's point at y = 100 and its end at 140,
    // "after" is 40 + kRowPad below that point, and "before" is one pixel above it.
    return at + Point{0, relation == "after" ? row.end - row.at.y + kRowPad : -1};
}

Point onPalette(Window palette, const Rect& rect) { return clientToScreen(palette, rect.center()); }

void insertIcon(Call& call) {
    const auto [type, title] = splitWord(call.argument);
    if (!mapMarkIsSet(MapMark::PasteHand)) throw Failure{"missing", "there is no paste hand"};
    // With `askResponseType` off, no question interrupts the script.
    const IconId icon = mapInsertIconAtPasteHand({.type = typeNamed(type), .askResponseType = false}).icon;
    if (!icon) throw Failure{"refused", "no icon was inserted"};
    if (!title.empty()) titleSet(icon, fromUtf8(title));
    call.value = std::to_string(icon.bits());
}

/// "TITLE" is before that icon; "after TITLE", "in TITLE" (its last place) and "end" are as they say.
void placeHand(Call& call) {
    const auto [relation, title] = splitWord(call.argument);
    MapPlace place;
    if (call.argument == "end") {
        place = mapPlaceAtEnd(kTop);
    } else if (relation == "in") {
        place = mapPlaceAtEnd(iconTitled(title));
    } else {
        // Without a relation the whole argument is the title, so it may contain blanks. A title
        // that itself starts with "after " or "in " is read as a relation.
        place = relation == "after" ? mapPlaceOf(iconTitled(title)).shifted(1)
                                    : mapPlaceOf(iconTitled(call.argument));
    }
    // The windows down to the flowline that holds the place are opened before the hand is set in
    // it.
    mapOpenWindowChain(iconFlowOwner(place.map, place.list));
    mapMarkSet(MapMark::PasteHand, place);
}

void selectIcons(Call& call) {
    std::istringstream titles(call.argument);
    bool first = true;
    // Titles are separated by commas and the blanks before each are skipped, so "A, B" gives "A"
    // and "B". A title that contains a comma cannot be named here.
    for (std::string title; std::getline(titles >> std::ws, title, ',');) {
        // Only the first icon is navigated to; the others are added to the selection where they
        // are.
        if (std::exchange(first, false))
            mapGoToIcon(iconTitled(title));
        else
            mapTitleEditDiscard();
        mapSetSelected(iconTitled(title));
    }
}

void dragIcon(Call& call) {
    const size_t arrow = call.argument.find(" -> ");
    if (arrow == std::string::npos) throw Failure{"usage", "it takes TITLE -> PLACE"};
    // The arrow with its blanks is four characters long: in "A -> after B" it starts at 1, and the
    // place starts at 5.
    addDrag(call, pictureOf(call.argument.substr(0, arrow)), dropPoint(call.argument.substr(arrow + 4)));
}

void dropFromPalette(Call& call) {
    const auto [item, where] = splitWord(call.argument);
    const PaletteItem button = paletteItemNamed(item);
    // Both points are in screen coordinates, which lets the drag begin in the palette's window and
    // end in a map's.
    addDrag(call, onPalette(iconPaletteWindowOf(button), iconPaletteButtonRect(button)), dropPoint(where));
}

void tellSelection(Call& call) {
    // Set first, so that an empty selection gives an empty value and the loop has a string to
    // append to.
    call.value = "";
    for (IconId icon : mapSelectedIn(mapIconOfWindow(mapActiveWindow())))
        *call.value += (call.value->empty() ? "" : ", ") + toUtf8(titleGet(icon));
}

}  // namespace

void addMapCommands(CommandTable& table) {
    table["insert"] = {"TYPE [TITLE]: inserts an icon at the paste hand; VALUE is its id", insertIcon};
    table["hand"] = {"[after|in] TITLE, or end: places the paste hand", placeHand};
    table["selecticon"] = {"TITLE[, TITLE...]: shows and selects icons", selectIcons};
    table["selection"] = {"VALUE is the titles of the selected icons", tellSelection};
    table["clickicon"] = {"TITLE", [](Call& call) { addClick(call, pictureOf(call.argument)); }};
    table["openicon"] = {"TITLE: double-clicks it",
                         [](Call& call) { addDoubleClick(call, pictureOf(call.argument)); }};
    table["dragicon"] = {"TITLE -> before|after|on|beside TITLE, or -> end", dragIcon};
    table["drop"] = {"TYPE|start|stop PLACE: drags it from the palette; places are as for dragicon",
                     dropFromPalette};
    table["coloricon"] = {"NUMBER: clicks a colour of the palette", [](Call& call) {
                              addClick(call, onPalette(iconPaletteChipWindow(),
                                                       iconPaletteChipRect(IconColor(call.numbers(1)[0]))));
                          }};
}

}  // namespace loom::drive
