// The selection, the paste hand, and the editing operations that act on them.

#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "displayedit/session/session.h"
#include "engine/presentation/presentation_window.h"
#include "engine/presentation/screen_update.h"
#include "engine/run/run.h"
#include "lang/functions/binding.h"
#include "mapwin/clipboard/icon_clipboard.h"
#include "mapwin/map/insertion.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/marks.h"
#include "mapwin/map/open_icon.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "media/toolink/wizard_link.h"
#include "media/tools/tool_session.h"
#include "storage/document/course.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/knowledge_objects.h"
#include "storage/libraries/link_resolve.h"
#include "sysfuncs/icons/icon_functions.h"
#include "sysfuncs/target/target_functions.h"
#include "sysfuncs/target/target_support.h"
#include "toolkit/commands/edit_op.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// This code shares its number with another.
constexpr Error kNoPasteHand = Error::LibraryNotFound;

// ---- The selection

/// The icon's map is selected with it: that tells where the selection lies when no window shows it.
void selectIcon(IconId icon, bool extend) {
    if (icon.bits() == 0) return mapClearSelection(kCourseFile);
    if (!iconIsValid(icon)) return;
    const IconId map = iconFlowOwnerOf(icon);
    if (!extend || map != mapSelectionNestedOwner(icon.file())) mapClearSelection(icon.file());
    mapSetSelected(map);
    mapSetSelected(icon);
}

Value describeIcon(IconId icon) {
    NamedValues properties{{"IconID", Value(icon)},
                           {"IconTitle", titleGet(icon)},
                           {"IconType", raw(iconType(icon))},
                           {"IconTypeName", iconTypeName(iconType(icon))}};
    if (iconLinkIndex(icon) != 0) properties.emplace_back("LibraryIconID", Value(libLinkedIcon(icon)));
    return sfPropertyList(properties);
}

Value selectedIcons() {
    const IconId map = mapIconOfWindow(wndTopDocumentWindow());
    std::vector<Value> icons;
    for (const int16_t number : mapSelectionList(map.file())) {
        const IconId icon = map.withNumber(number);
        if (icon != map && number >= kFirstIconNumber) icons.push_back(describeIcon(icon));
    }
    return valueNewList(icons);
}

// ---- Editing

/// Performs the operation on a map, whether or not a window shows it.
bool sfEditOpAt(IconId map, EditOp op) {
    if (!mapEndTitleEdits()) return false;
    op.flags.set(EditOpFlag::WithoutWindow);
    op.mapIcon = map;
    op.window = mapWindowOfMap(map);
    op.windowType = wndTypeOf(op.window);
    const bool done = editOpPerform(op);
    mapTitleEditDiscard();  // Nobody is there to type the title of a new icon.
    return done;
}

/// A wizard of a knowledge object owns the input.
bool wizardHoldsInput() { return wizardLink().waiting; }

/// A piece that is running may not lose icons. A tool that calls has paused it.
template <EditOpCode kCode>
void sfEditSelection() {
    const IconId map = mapSelectionNestedOwner(kCourseFile);
    const bool isRunning = simGetWindow() && !exIsPaused();
    if (map && (!isRunning || kCode == EditOpCode::Copy)) sfEditOpAt(map, {.code = kCode});
}

bool pasteAt(const MapPlace& hand, EditOp op) {
    const IconId map = iconFlowOwner(hand.map, hand.list);
    mapClearSelection(kCourseFile);
    mapSetSelected(map);
    return sfEditOpAt(map, std::move(op));
}

void pasteIcons() {
    const MapPlace hand = mapMarkGet(MapMark::PasteHand);
    if (hand && iconClipAvailable())
        pasteAt(hand, {.code = EditOpCode::Paste, .flags = EditOpFlag::FromMenu});
}

Error pasteModel(std::string_view name) {
    const Result<FileRef> model = sfFileArgument(name);
    if (!model) return model.error();
    if (name.empty()) return Error::FileNotFound;
    // Opened to be read, so that a folder or a file that another program holds says why it cannot be.
    if (const Result<FsFile> readable = fsOpen(*model); !readable) return readable.error();
    const MapPlace hand = mapMarkGet(MapMark::PasteHand);
    if (!hand) return kNoPasteHand;
    return pasteAt(hand, {.code = EditOpCode::PasteModel, .data = *model}) ? Error::None : Error::Failed;
}

bool insertIcon(int number) {
    // Sprites are made only from the palette, which asks for their plug-in.
    if ((number < raw(IconType::Display) || number > raw(IconType::Navigate)) &&
        number != raw(IconType::KnowledgeObject))
        return false;
    const auto type = IconType(number);
    const MapPlace hand = mapMarkGet(MapMark::PasteHand);
    if (!hand || mapNeedsWrapping(type, hand)) return false;
    // Undo would take away whatever is selected.
    mapClearSelection(kCourseFile);
    const InsertedIcon inserted = mapInsertNewIcon(hand, {.type = type, .askResponseType = false});
    if (!inserted) return false;
    mapTitleEditDiscard();
    selectIcon(inserted.icon, false);
    return true;
}

// ---- The paste hand

int32_t pasteHandIcon() {
    const MarkedIcon marked = mapMarkIcon(MapMark::PasteHand);
    const auto id = int32_t(marked.icon.bits());
    return marked.after ? -id : id;
}

bool hasList(IconId icon, ChildList list) {
    return list == ChildList::Main ? iconIsContainer(icon) || iconHasChildLists(icon)
                                   : iconType(icon) == IconType::Framework;
}

MapPlace placeNamed(IconId icon, SymbolId position, int listNumber) {
    if (symbolIs(position, "before") || symbolIs(position, "after")) {
        if (!iconParent(icon)) return {};
        return mapPlaceOf(icon).shifted(symbolIs(position, "after") ? 1 : 0);
    }
    const ChildList list = sfChildListNumbered(listNumber);
    if (list == ChildList::None || !hasList(icon, list)) return {};
    if (symbolIs(position, "beforeFirstChild")) return {icon, list, 1};
    return symbolIs(position, "afterLastChild") ? mapPlaceAtEnd(icon, list) : MapPlace();
}

void setPasteHand(IconId icon, SymbolId position, int listNumber) {
    if (!iconIsWithin(icon, topIcon(kCourseFile))) return;
    if (const MapPlace place = placeNamed(icon, position, listNumber)) mapMarkSet(MapMark::PasteHand, place);
}

// ---- Opening

void openDisplay(IconId icon, bool keepShown) {
    if (keepShown) return mapOpenIcon(icon, IconView::Content, KeyModifier::Shift);
    dispEditKeepWindowState();
    if (dispEditEnd()) exResetInteractionState();
    mapOpenIcon(icon, IconView::Content);
}

void openMap(IconId icon) {
    if (iconType(icon) == IconType::KnowledgeObject) {
        if (!wizFindOwnerIcon(icon)) mapOpenIcon(icon, IconView::Properties, KeyModifier::Control);
    } else if (iconIsContainer(icon)) {
        mapOpenIcon(icon, IconView::Content);
    }
}

void openIcon(IconId icon, SymbolId which, bool keepShown) {
    if (icon == topIcon(kCourseFile)) return wndBringToFront(mapWindowOfMap(icon));
    if (!iconIsValid(icon) || icon.number() < kFirstIconNumber) return;
    // A wizard keeps the input for itself, and may open only maps; a command tool gives it up to the editor.
    const bool wizard = wizardHoldsInput();
    if (!wizard && !symbolIs(which, "map")) toolLeaveModalState();
    if (symbolIs(which, "map")) {
        openMap(icon);
    } else if (wizard) {
        return;
    } else if (symbolIs(which, "display")) {
        if (iconHasContent(icon)) openDisplay(icon, keepShown);
    } else if (symbolIs(which, "response")) {
        if (iconIsResponse(icon) || iconIsMediaSync(icon)) mapOpenIcon(icon, IconView::Attachment);
    } else {
        mapOpenIcon(icon, IconView::Properties);
    }
}

}  // namespace

void bindFlowlineFunctions() {
    sysfnBind(SysFn::SelectIcon, selectIcon);
    sysfnBind(SysFn::GetSelectedIcons, selectedIcons);
    sysfnBind(SysFn::CutIcons, sfEditSelection<EditOpCode::Cut>);
    sysfnBind(SysFn::CopyIcons, sfEditSelection<EditOpCode::Copy>);
    sysfnBind(SysFn::ClearIcons, sfEditSelection<EditOpCode::Clear>);
    sysfnBind(SysFn::GroupIcons, sfEditSelection<EditOpCode::Group>);
    sysfnBind(SysFn::UngroupIcons, sfEditSelection<EditOpCode::Ungroup>);
    sysfnBind(SysFn::PasteIcons, pasteIcons);
    sysfnBind(SysFn::PasteModel, reportingIoStatus(pasteModel));
    sysfnBind(SysFn::InsertIcon, insertIcon);
    sysfnBind(SysFn::GetPasteHand, pasteHandIcon);
    sysfnBind(SysFn::SetPasteHand, setPasteHand);
    sysfnBind(SysFn::OpenIcon, openIcon);
}

}  // namespace loom
