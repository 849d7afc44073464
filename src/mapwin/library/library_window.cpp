/*
 * Creates, fills, places and destroys the child windows that show open libraries, and answers
 * their messages. Each window owns a view, found through the window's data, while the library's
 * file entry keeps the window, its place and its flags, so that a closed window can later return
 * as it was. Opening reuses a window that exists; otherwise one is built, registered under the
 * file's slot and filled. Later changes bring the rows in line with the children of the library's
 * root. Rows count from 1, and 0 stands for no row.
 */
#include "mapwin/library/library_window.h"

#include <algorithm>
#include <memory>
#include <set>

#include "displayedit/session/session.h"
#include "mapwin/library/library_editor.h"
#include "mapwin/library/library_files.h"
#include "mapwin/library/library_header.h"
#include "mapwin/library/library_view.h"
#include "mapwin/map/marks.h"
#include "mapwin/map/open_icon.h"
#include "mapwin/map/preview.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "platform/windows/focus.h"
#include "platform/windows/keys.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "storage/icons/icon_walk.h"
#include "toolkit/controls/bitmap_button.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/help/context_help.h"
#include "toolkit/toolbar/toolbar.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

constexpr std::string_view kLibraryWindowClass = "CLX_CLIB_CLASS";
// The same style serves creating the window and computing its frame; if they differed, sizes would
// be off by the difference of the frames.
constexpr WindowStyles kLibraryStyle =
    WindowStyle::Child | WindowStyle::Caption | WindowStyle::SystemMenu | WindowStyle::SizingFrame;

constexpr int kNewWindowRows = 6;
constexpr Point kFirstWindowInset{12, 4};
// New windows start at the right edge of the workspace, so they cascade to the left and down.
constexpr Point kCascadeStep{-20, 24};
constexpr int kMostCascadeSteps = 20;
constexpr Size kSmallestWindow{120, 100};

using ViewPtr = std::shared_ptr<LibraryView>;

LibraryView* viewOf(Window window) {
    const ViewPtr* view = windowData<ViewPtr>(window);
    // A view is given out only while its library has a file record, because LibraryView::entry()
    // uses the record unchecked.
    return view && fileRecord((*view)->library) ? view->get() : nullptr;
}

/// Whether another library window lies wholly inside a window that opens at that place.
bool coversLibraryWindow(const Rect& place) {
    // The place is that of the client area, so the frame is added before comparing it with the
    // outer rectangles of other windows.
    const Rect window = wndRectForClientAt(kLibraryStyle, false, place);
    return std::ranges::any_of(wndEntries(), [&](const WindowEntry& other) {
        return other.type == WindowType::Library && window.contains(windowRectInParent(other.window));
    });
}

/// The window's corner in the main window, and the size inside its frame.
Rect openingPlace(const OpenFileEntry& entry) {
    const Point stored = wndptWorkspaceToScreen(entry.windowPosition, PlaceOrigin::MainWindow);
    const int workspaceWidth = wndWorkspaceRect().width();
    const bool isPlaced = entry.windowSize.width > 0 && entry.windowSize.height > 0;
    // The stored place holds while the window's middle is not beyond the workspace's right edge.
    // In a workspace 800 wide, a window 200 wide at 700 stays, since 700 + 100 = 800; at 701 it
    // gets a new place. A size of zero means that none was stored.
    if (isPlaced && entry.windowPosition.x + entry.windowSize.width / 2 <= workspaceWidth)
        return Rect::at(stored, entry.windowSize);

    const LibWindowLayout layout{entry.flags.has(LibraryFlag::CompactView)};
    // A new window shows the columns up to the title; the others appear when it is widened.
    const Size size{layout.columnRight(LibraryField::Title) + kScrollBarThickness,
                    layout.listTop() + kNewWindowRows * layout.rowHeight()};
    Rect place = Rect::at(
        wndptWorkspaceToScreen({workspaceWidth - size.width - kFirstWindowInset.x, kFirstWindowInset.y},
                               PlaceOrigin::MainWindow),
        size);
    // The limit ends the search even if the place still covers a window, at most 400 to the left
    // and 480 down.
    for (int step = 0; step < kMostCascadeSteps && coversLibraryWindow(place); ++step)
        place = Rect::at(place.topLeft() + kCascadeStep, size);
    return place;
}

// The corner is that of the frame, but the size is that of the client area, which is what
// openingPlace hands back.
void rememberPlace(const LibraryView& view) {
    const Point corner = windowRectInParent(view.window).topLeft();
    view.entry().windowPosition = wndptScreenToWorkspace(corner, PlaceOrigin::MainWindow);
    view.entry().windowSize = clientRect(view.window).size();
}

/// No wider than its columns.
void limitSize(SizeLimits& limits) {
    const int widest = LibWindowLayout::columnRight(LibraryField::LinkName) + kScrollBarThickness;
    limits.minimumSize = kSmallestWindow;
    // Only the width is limited; the greatest height stays as it came in.
    limits.maximumSize.width = windowRectForClient({0, 0, widest, 0}, kLibraryStyle).width();
}

// The selection moves to this library, so the course's own is cleared along with its hand for
// pasting.
void libWindowActivate(const LibraryView& view) {
    mapPresentationPause();
    mapTitleEditFinish();
    mapSetLibrarySelectionFile(view.entry().slot);
    mapClearSelection(kCourseFile);
    mapMarkClear(MapMark::PasteHand);
}

/// A library that the course needs stays open without its window.
void libWindowOnClose(LibraryIndex library) {
    if (!mapEndTitleEdits()) return;
    if (fileRecordHasFlag(library, LibraryFlag::Internal) || fileLinkCount(library) > 0) {
        // libWindowDestroy leaves this flag alone, so it is cleared here to keep libWindowsReopen
        // from bringing the window back.
        fileRecordSetFlag(library, LibraryFlag::WindowOpen, false);
        libWindowDestroy(library);
    } else if (libConfirmClose(library)) {
        libCloseEntry(library);
    }
}

Answer libWindowProc(const Message& message) {
    // If tbClose refuses, the click is swallowed and the window is not activated.
    if (message.id == Msg::MouseActivate && !tbClose()) return raw(MouseActivation::NoActivateAndEat);
    if (const std::optional<Answer> answer = wndChildMessage(message)) return *answer;
    LibraryView* view = viewOf(message.window);
    // Messages sent while the window is being created arrive before it has a view, and get the
    // default treatment, as do those during a reopening.
    if (!view || view->entry().reopening) return defaultWindowProc(message);
    if (mapPreviewMessage(message) || libWindowKey(message)) return 0;

    switch (message.id) {
    case Msg::Paint: libWindowPaintHeader(*view); break;
    // Falls through, so that a new size is remembered as well as a new position.
    case Msg::Size: libWindowPlaceControls(*view); [[fallthrough]];
    case Msg::Move: rememberPlace(*view); break;
    case Msg::GetMinMaxInfo: limitSize(message.payload<SizeLimits>()); break;
    case Msg::Command: libWindowCommand(*view, message.commandId()); break;
    case Msg::Close: libWindowOnClose(view->library); break;
    default:
        if (message.id == kMsgChildActive) {
            tbarSetDirty();
            // The toolbar is refreshed on every such message, but the selection moves only when
            // the flag is set.
            if (message.flag()) libWindowActivate(*view);
            return 0;
        }
        if (message.id == kMsgMayUseWindow)
            return raw(message.flag() || libWindowEndEdit() ? WindowUse::Allowed : WindowUse::Refused);
        return defaultWindowProc(message);
    }
    return 0;
}

// The library must have a file record. The order of steps matters: the view is attached once it
// has its list, and the window is registered before anything looks it up by slot.
Window createLibraryWindow(LibraryIndex library) {
    OpenFileEntry& entry = *fileRecord(library);
    const Window window = createWindow(
        {.className = std::string(kLibraryWindowClass),
         .style = kLibraryStyle,
         .rect = wndOpenInWorkspace(wndRectForClientAt(kLibraryStyle, false, openingPlace(entry))),
         .parent = wndMainWindow()});
    // The entry has not been touched yet, so a failure leaves it as it was.
    if (!window) return {};
    const auto view = std::make_shared<LibraryView>(window, library);
    // The list calls back into the view, which the shared pointer in the window's data keeps
    // alive.
    view->list = wlistCreate(window, kLibraryList, {}, view->layout().rowHeight(), *view);
    attachWindowData(window, ViewPtr(view));
    entry.window = window;
    entry.flags.set(LibraryFlag::WindowOpen);
    setWindowIcon(window, "app/library");
    // libraryViewOf searches by this slot, and libWindowSyncRows below depends on it.
    wndRegister(window, WindowType::Library, raw(entry.slot));
    libWindowCreateButtons(*view);
    libWindowPlaceControls(*view);
    // From now on the entry has a size, so the library no longer counts as never shown.
    rememberPlace(*view);
    for (const IconId icon : iconChildren(libraryRoot(entry.slot)))
        wlistAdd(view->list, {icon.bits()}, false);
    // One sort after all rows are in saves finding a place for each of them.
    libWindowSortRows(*view);
    // The rows already match the children here; the call is for the icon count, the header's state
    // and the redraw.
    libWindowSyncRows(entry.slot);
    showWindow(window);
    return window;
}

/// The header's controls by their ids, and a row's fields by theirs; nothing gives the window's page.
std::optional<HelpId> helpAt(Window window, Point point) {
    const LibraryView* view = viewOf(window);
    const Window control = childWindowFromPoint(window, point);
    // On the frame itself, or beside the controls, the window's own page applies.
    if (!view || !control || control == window) return std::nullopt;
    if (control != view->list) return HelpId::LibraryItem + windowId(control);
    const Point inList = screenToClient(view->list, clientToScreen(window, point));
    const std::optional<Rect> row = wlistRowRect(view->list, wlistHitTest(view->list, inList));
    const std::optional<LibraryField> field =
        row ? view->layout().fieldAt(inList - row->topLeft()) : std::nullopt;
    // A point in the list that hits no field gets the help of the list as a whole.
    return HelpId::LibraryItem + (field ? int(*field) : kLibraryList);
}

}  // namespace

void libWindowRegisterClass() {
    registerWindowClass({.name = std::string(kLibraryWindowClass),
                         .proc = libWindowProc,
                         .doubleClicks = true,
                         .redrawOnResize = true});
    helpSetControlResolver(WindowType::Library, helpAt);
}

LibraryView* libraryViewOf(FileIndex library) {
    return viewOf(wndFindByTypeId(WindowType::Library, raw(library)));
}

Window libWindowOpen(LibraryIndex library, Window behind) {
    // A library without a file has no slot to register a window under.
    if (fileKey(library) == FileIndex::None) return {};
    const LibraryView* view = libraryViewOf(fileKey(library));
    const Window window = view ? view->window : createLibraryWindow(library);
    // This also moves a window that was already open.
    if (window) wndPlaceAfter(window, behind);
    return window;
}

void libWindowDestroy(LibraryIndex library) {
    OpenFileEntry* entry = fileRecord(library);
    const LibraryView* view = entry ? viewOf(entry->window) : nullptr;
    if (!view) return;
    // The edit control may sit in another library's window; that edit is left alone.
    if (parentWindow(libWindowEditControl()) == view->list) libWindowDiscardEdit();
    wlistDetach(view->list);
    // The entry's window is emptied before the destruction starts, so a nested call finds none and
    // returns.
    wndDestroy(std::exchange(entry->window, {}));
}

void libWindowsReopen(Window behind) {
    for (const LibraryIndex library : fileEntries()) {
        const OpenFileEntry& entry = *fileRecord(library);
        // A width of zero means that the library has had no window yet, so it is shown once. The
        // internal library is excepted and appears only if its flag says so.
        const bool neverShown = !entry.flags.has(LibraryFlag::Internal) && entry.windowSize.width == 0;
        if (entry.flags.has(LibraryFlag::WindowOpen) || neverShown) libWindowOpen(library, behind);
    }
}

LibraryIndex libWindowRecordOf(Window window) {
    // The type is checked first, because viewOf takes the window's data to be a view.
    const LibraryView* view = wndTypeOf(window) == WindowType::Library ? viewOf(window) : nullptr;
    return view ? view->library : LibraryIndex::None;
}

// Compares rows and children instead of refilling the list, so rows that are still right stay in
// place. Does nothing while the window is closed.
void libWindowSyncRows(FileIndex library) {
    const LibraryView* view = libraryViewOf(library);
    if (!view) return;
    const auto children = iconChildren(libraryRoot(library));
    // Starts with all children; every row found strikes out its own, and what remains needs a new
    // row.
    std::set<IconId> withoutRow(children.begin(), children.end());
    // Runs from the end, since deleting a row moves up those after it: with row 2 of 4 gone, the
    // old row 3 is 2 and would be skipped. A second row for the same icon finds it already struck
    // out and is deleted too.
    for (int row = wlistCount(view->list); row >= 1; --row) {
        if (withoutRow.erase(view->iconOfRow(row)) == 0) wlistDelete(view->list, row);
    }
    for (const IconId icon : withoutRow) wlistInsert(view->list, {icon.bits()});
    view->entry().iconCount = wlistCount(view->list);
    // Rows may have moved under an open edit, so its control is placed anew.
    libWindowPlaceEdit();
    libWindowShowState(*view);
    invalidateWindow(view->list, true);
}

// The rows stay where they are. The button comes up to show that they may no longer be in that
// column's order, until libWindowSortRows presses it again.
void libWindowColumnChanged(FileIndex library, LibraryField column) {
    const LibraryView* view = libraryViewOf(library);
    if (view && column == view->sortColumn()) bmpbutSetChecked(dlgItem(view->window, raw(column)), false);
}

void libWindowRedrawIcon(IconId icon) {
    if (const LibraryView* view = libraryViewOf(icon.file()))
        wlistInvalidateRow(view->list, view->rowOf(icon));
}

void libWindowScrollTo(IconId icon) {
    const LibraryView* view = libraryViewOf(icon.file());
    // 0 covers both a closed window and an icon without a row.
    const int row = view ? view->rowOf(icon) : 0;
    if (row == 0) return;
    const int top = wlistTopIndex(view->list);
    const int visible = wlistVisibleCount(view->list);
    // A row in view does not scroll. Others go to the middle: row 30 with 8 visible rows sets the
    // top to 26, while row 2 would give -2 and is held at 1.
    if (row < top || row >= top + visible) wlistSetTop(view->list, std::max(1, row - visible / 2));
}

void libWindowShowIcon(IconId icon) {
    // Opens the window if need be; if that fails, the selection stays as it is.
    if (!libWindowOpen(fileFindIndex(icon.file()))) return;
    mapClearSelection(icon.file());
    mapSetSelected(icon);
    libWindowScrollTo(icon);
}

Point libWindowIconPoint(IconId icon) {
    const LibraryView* view = libraryViewOf(icon.file());
    const Rect picture = view ? view->fieldRect(icon, LibraryField::Icon).value_or(Rect()) : Rect();
    // The picture's place is relative to the list, which begins below the header, so the header's
    // height is added. An icon out of view counts as an empty rectangle.
    return picture.center() + Point{0, LibWindowLayout::listTop()};
}

IconId libWindowHitIcon(Window window, Point point) {
    const LibraryView* view = viewOf(window);
    if (!view) return {};
    // The reverse of the step in libWindowIconPoint: from the window's coordinates to the list's.
    const Point inList = point - Point{0, LibWindowLayout::listTop()};
    const IconId icon = view->iconOfRow(wlistHitTest(view->list, inList));
    // Only the icon column counts as a hit; elsewhere in the row, or below the last one, the
    // result is the null icon.
    return view->fieldRect(icon, LibraryField::Icon).value_or(Rect()).contains(inList) ? icon : IconId();
}

}  // namespace loom
