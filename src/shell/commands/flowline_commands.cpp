// The commands of the map windows.

#include "mapwin/library/library_editor.h"
#include "mapwin/map/grouping.h"
#include "mapwin/map/icon_navigation.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/mark_placement.h"
#include "mapwin/map/open_icon.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "mapwin/palette/icon_templates.h"
#include "shell/commands/command_table.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "toolkit/dialog/title_edit.h"
#include "toolkit/windows/child_windows.h"

namespace loom {
namespace {

// ---- Rules

bool showsPasteHand(Now now) { return now.flowline.showsPasteHand; }
// Filled in by `readFlowlineState` only when the active window is the active map window; for other
// windows the field keeps its default.
bool mapShowsIcons(Now now) { return now.flowline.hasIcons; }
// While a display is edited no run is needed, since `showCurrentIcon` then goes to the icon being
// edited.
bool hasCurrentIcon(Now now) { return !now.modal && (now.editing() || now.run.currentIcon); }
bool targetIsPath(Now now) { return !now.modal && iconIsDecisionPath(now.target); }
bool targetIsResponse(Now now) { return !now.modal && iconIsResponse(now.target); }

// ---- Actions

void cmdInsertIcon(IconType type) {
    // One reading of the mark serves the check for a missing hand, the wrapping test and the list
    // insertion, so all three speak of the same place.
    const MapPlace hand = mapMarkGet(MapMark::PasteHand);
    if (!hand || mapNeedsWrapping(type, hand)) return;
    // The hand can have a place while no window shows it; the icon then goes straight into the
    // list at that place.
    if (mapMarkWindow(MapMark::PasteHand)) {
        mapInsertIconAtPasteHand({.type = type});
    } else {
        mapCreateIconInList(hand, type);
    }
}

/// A new knowledge-object icon, alone in the selection.
void insertKnowledgeObject() {
    // Deselecting comes first, because afterwards it would take the new icon out of the selection
    // too. Without a window for the hand there is nothing to deselect.
    if (const Window map = mapMarkWindow(MapMark::PasteHand)) mapDeselectAll(map);
    cmdInsertIcon(IconType::KnowledgeObject);
}

// The type is captured by value, since the action stays in the static table long after this call
// has returned.
CommandAction inserting(IconType type) {
    return [type] { cmdInsertIcon(type); };
}

// `added` joins the keys really held, so `AddToDisplay` opens the same view as `OpenIcon` but
// always as if Shift were down.
CommandAction openingTarget(IconView view, KeyModifiers added = {}) {
    return [=](const CommandCall& call) {
        if (call.now.target) mapOpenIcon(call.now.target, view, call.modifiers | added);
    };
}

CommandAction movingHand(HandStep step) {
    return [step] { mapMovePasteHand(step); };
}

// Lets functions that take a map's icon stand in the table directly. The window is looked up when
// the command runs, and nothing happens if it is no map.
CommandAction onActiveMap(void (*act)(IconId map)) {
    return [act](const CommandCall& call) {
        if (call.now.inMap()) act(mapIconOfWindow(call.now.active));
    };
}

void openParentMaps(IconId map) {
    // Raised after the whole chain is open, so that the map the author was in ends in front of its
    // ancestors.
    if (const Window own = mapOpenWindowChain(map)) wndBringToFront(own);
}

// The chain for the course's top icon is opened before the others close, so its window is there to
// be the one spared.
void closeAllMaps() { mapCloseOtherWindows(mapOpenWindowChain(topIcon(kCourseFile))); }

void selectIconAtHand() {
    const IconId icon = mapMarkIcon(MapMark::PasteHand).icon;
    // The top icon is the root that holds the course's first flowline, not an icon standing on
    // one, so it is not selected.
    if (icon && icon != topIcon(kCourseFile)) mapSelectAndShow(icon);
}

// The edited icon wins over the run's current one. If that gives null and the run has ended, the
// last icon of the top flowline is taken: with icons A, B and C there, C. An empty course gives
// null again, and nothing is shown.
void showCurrentIcon(const CommandCall& call) {
    IconId icon = call.now.editing() ? call.now.editor.icon : call.now.run.currentIcon;
    if (!icon && call.now.run.ended) icon = iconLastChild(topIcon(kCourseFile));
    if (icon) mapGoToIcon(icon);
}

void clearSelection(const CommandCall& call) {
    if (call.now.inMap()) mapClearSelection(kCourseFile);
}

}  // namespace

// Works in two stages: the marks and the title being typed are read whatever window is active, the
// selection and icons only for the active map window.
FlowlineState readFlowlineState(Window active) {
    FlowlineState flowline;
    // The test for a null `active` matters: with no active window and no window for the hand, two
    // null windows would compare equal.
    flowline.showsPasteHand = active && active == mapMarkWindow(MapMark::PasteHand);
    flowline.startFlagPlaced = mapMarkIsSet(MapMark::StartFlag);
    if (mapTitleEditInUse()) flowline.titleEdit = mapTitleEditControl();
    // Read after the map's title edit, so an active edit in a library replaces it.
    if (libWindowEditControl() && teEditActive()) flowline.titleEdit = libWindowEditControl();
    // The calls below ask about the active map, so they must not run for a library, a dialog or no
    // window at all.
    if (!active || active != mapActiveWindow()) return flowline;

    flowline.hasSelection = mapActiveHasSelection();
    flowline.hasIcons = mapHasIcons(mapIconOfWindow(active));
    flowline.selectionIsRun = bool(mapActiveSelectionIsRun());
    flowline.mapIsSelected = bool(mapSelectedMap());
    flowline.singleSelection = mapActiveSingleSelection();
    return flowline;
}

CommandTable flowlineCommands() {
    using enum Command;
    // Built once, on the first call. A row gives the command, the rule that enables it and its
    // action; actions made by helpers such as `inserting` keep their own copy of the argument.
    static const CommandDef table[] = {
        {InsertDisplay, showsPasteHand, inserting(IconType::Display)},
        {InsertMotion, showsPasteHand, inserting(IconType::Motion)},
        {InsertErase, showsPasteHand, inserting(IconType::Erase)},
        {InsertWait, showsPasteHand, inserting(IconType::Wait)},
        {InsertNavigate, showsPasteHand, inserting(IconType::Navigate)},
        {InsertFramework, showsPasteHand, inserting(IconType::Framework)},
        {InsertDecision, showsPasteHand, inserting(IconType::Decision)},
        {InsertInteraction, showsPasteHand, inserting(IconType::Interaction)},
        {InsertCalculation, showsPasteHand, inserting(IconType::Calc)},
        {InsertMap, showsPasteHand, inserting(IconType::Map)},
        {InsertMovie, showsPasteHand, inserting(IconType::Movie)},
        {InsertSound, showsPasteHand, inserting(IconType::Sound)},
        {InsertVideo, showsPasteHand, inserting(IconType::Video)},
        {InsertKnowledgeObject, showsPasteHand, insertKnowledgeObject},
        {ResetIconPalette, noModal, iconDefaultsReset},

        {PasteHandUp, hasCourse, movingHand(HandStep::Up)},
        {PasteHandDown, hasCourse, movingHand(HandStep::Down)},
        {PasteHandLeft, hasCourse, movingHand(HandStep::Up)},
        {PasteHandRight, hasCourse, movingHand(HandStep::IntoBranch)},
        {SelectIcon, mapShowsIcons, selectIconAtHand},
        {ClearMapSelection, hasCourse, clearSelection},
        {CurrentIcon, hasCurrentIcon, showCurrentIcon},

        {OpenIcon, targetIsFree, openingTarget(IconView::Content)},
        {AddToDisplay, targetIsFree, openingTarget(IconView::Content, KeyModifier::Shift)},
        {IconProperties, hasTarget, openingTarget(IconView::Properties)},
        {IconDecisionPath, targetIsPath, openingTarget(IconView::Attachment)},
        {IconResponse, targetIsResponse, openingTarget(IconView::Attachment)},
        {IconCalculation, hasTarget, openingTarget(IconView::Calculation)},

        {OpenParentMaps, courseIsFree, onActiveMap(openParentMaps)},
        {CloseParentMaps, courseIsFree, onActiveMap(mapCloseAncestorWindows)},
        {CascadeMap, courseIsFree, onActiveMap(mapCascade)},
        {CascadeAllMaps, courseIsFree, mapCascadeAll},
        {CloseAllMaps, courseIsFree, closeAllMaps},
    };
    return table;
}

}  // namespace loom
