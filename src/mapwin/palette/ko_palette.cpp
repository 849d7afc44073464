/*
 * Shows one category of the knowledge-object bank as a grid of cells and turns mouse work on it
 * into drags, menus and saved models. Each window owns a `KoPalette` with its folder and column
 * count, while the objects are looked up in the bank again at each use. `layOut` is the centre:
 * resizing, dropping, deleting, changing category and a rebuilt bank all lead to it, and it fits
 * the window to whole cells. Start-up must register the window class before it restores saved
 * palettes, and a window needs its data before it is laid out.
 */
#include "mapwin/palette/ko_palette.h"

#include <algorithm>
#include <cstdio>

#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/file_ref.h"
#include "core/files/fs_paths.h"
#include "core/rectangles.h"
#include "core/settings/settings.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "displayedit/session/session.h"
#include "graphics/glyphs/glyphs.h"
#include "mapwin/clipboard/models.h"
#include "mapwin/map/icon_picture.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/marks.h"
#include "mapwin/map/open_icon.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "mapwin/palette/icon_drag.h"
#include "media/host.h"
#include "media/knowledge/ko_bank.h"
#include "platform/controls/menu.h"
#include "platform/controls/tool_tip.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/system_colors.h"
#include "platform/system/paths.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "storage/document/course.h"
#include "storage/icons/icon_titles.h"
#include "toolkit/dialog/dialog_handler.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/windoid.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

constexpr std::string_view kClassName = "CLX_KOPAL_CLASS";
constexpr std::string_view kUntitled = "Untitled";
constexpr int kModelExtensionText = 1475;
constexpr int kSectionText = 1522;
constexpr int kKeyPrefixText = 1550;
constexpr int kNewCategoryText = 7028;
constexpr int kDeleteIconText = 7029;
constexpr int kDefaultCategoryText = 7030;
constexpr std::string_view kForbiddenInNames = "\\/:*?\"<>|";

constexpr Size kCell{28, 23};
constexpr int kGridTop = 3;
// The width holds 20 cells of 28, so a new palette is first laid out for 20 columns in one row and
// then shrinks to the objects it has.
constexpr Size kFirstClient{560, 23};
constexpr Point kFirstCorner{4, 490};
constexpr int kMaxNumberedNames = 1000;
constexpr size_t kMaxCategoryName = 255;
constexpr size_t kMaxFileName = 64;

// A category's command is its bank index plus `kFirstCategoryCommand`, so that value has to stay
// the highest here: index 4 becomes command 7.
enum MenuCommand : int { kNewCategoryCommand = 1, kDeleteCommand = 2, kFirstCategoryCommand = 3 };

struct KoPalette {
    std::string folder;  ///< with its final separator
    // At least 1, because `cellRect` divides by it.
    int columns = 1;
    // The bank generation that the last layout was made for; `paint` compares it to notice a bank
    // that was read since.
    uint32_t generation = 0;
    Point lastRightClick{};
    HitArea sizingEdge = HitArea::Nowhere;  ///< while the author resizes the window
};

KoPalette* paletteOf(Window window) { return windowData<KoPalette>(window); }

/// The knowledge objects of the palette's category, in the bank's order.
std::vector<size_t> objectsOf(const KoPalette& palette) {
    if (koBank().empty()) koBankRefresh();
    const std::optional<size_t> category = koBankFindByPath(palette.folder);
    // A folder that the bank does not know gives an empty list, the same as a category without
    // objects.
    return category ? koBankObjects(*category) : std::vector<size_t>();
}

// Cells fill row by row below the top margin. With 5 columns, index 7 is column 2 of row 1, so its
// corner is at 56, 26.
Rect cellRect(const KoPalette& palette, size_t index) {
    const int column = int(index) % palette.columns;
    const int row = int(index) / palette.columns;
    return Rect::at({kCell.width * column, kGridTop + kCell.height * row}, kCell);
}

/// The cell of a knowledge object under the point.
std::optional<size_t> cellAt(const KoPalette& palette, Point point) {
    const size_t count = objectsOf(palette).size();
    // Only cells that hold an object are tried, so the unused end of the last row hits nothing.
    for (size_t i = 0; i < count; ++i) {
        if (cellRect(palette, i).contains(point)) return i;
    }
    return std::nullopt;
}

std::optional<size_t> objectAt(const KoPalette& palette, Point point) {
    const std::optional<size_t> cell = cellAt(palette, point);
    return cell ? std::optional(objectsOf(palette)[*cell]) : std::nullopt;
}

void drawObject(Dc dc, const KoPalette& palette, size_t cell, bool highlighted) {
    // `cell` counts within this category, not within the bank, and has to be below the number of
    // its objects.
    const KoEntry& entry = koBank()[objectsOf(palette)[cell]];
    GlyphLook look = koEntryLook(entry);
    look.selected = highlighted;
    drawGlyphCentered(dc, koEntryPicture(entry), cellRect(palette, cell), look);
}

/// Whole cells: as many columns as the width takes, at most one a knowledge object.
void layOut(Window window, std::optional<int> columns = std::nullopt) {
    KoPalette* palette = paletteOf(window);
    // An empty category is laid out as one cell, which keeps the clamps below valid and the
    // divisors above zero.
    const int count = std::max(1, int(objectsOf(*palette).size()));
    palette->generation = koBankGeneration();
    const bool byRows = palette->sizingEdge == HitArea::Top || palette->sizingEdge == HitArea::Bottom;
    if (byRows && !columns) {
        // Dragging the top or the bottom edge keeps whole rows.
        const int rows = std::clamp(clientRect(window).height() / kCell.height, 1, count);
        // Rounded up, so that the objects fit in the rows asked for: 7 objects in 3 rows need 3
        // columns.
        columns = (count + rows - 1) / rows;
    }
    // A given column count wins over the width, but neither can exceed the object count: 20
    // columns of room for 6 objects become 6.
    palette->columns = std::clamp(columns.value_or(clientRect(window).width() / kCell.width), 1, count);
    // The last row may be partly filled, so this rounds up too: 7 objects in 3 columns take 3
    // rows, a client area of 84 by 72.
    const int rows = (count + palette->columns - 1) / palette->columns;
    const Size client{kCell.width * palette->columns, kCell.height * rows + kGridTop};
    // A resize brings a `Size` message, which lays out again. Resizing only when the size differs
    // lets that come to rest.
    if (client != clientRect(window).size())
        resizeWindow(window, windowRectForClient(Rect::at({}, client), windowStyle(window)).size());
    invalidateWindow(window, true);
}

void paint(Window window) {
    const PaintScope scope(window);
    KoPalette* palette = paletteOf(window);
    // The number of objects may have changed with the bank, so the grid is made anew before its
    // cells are drawn.
    if (palette->generation != koBankGeneration()) layOut(window);
    fillRect(scope.dc(), clientRect(window), systemColor(SystemColor::ButtonFace));
    for (size_t i = 0; i < objectsOf(*palette).size(); ++i) drawObject(scope.dc(), *palette, i, false);
}

void mouseMove(const Message& message) {
    const KoPalette& palette = *paletteOf(message.window);
    const bool held = message.mouseKeys().hasAny(kMouseButtons);
    // While a mouse button is held no cell counts as hovered, which takes the tip away during a
    // press or drag.
    const std::optional<size_t> cell = held ? std::nullopt : cellAt(palette, message.point);
    if (!cell) return withdrawToolTip();
    offerToolTip(message.window, cellRect(palette, *cell), koBank()[objectsOf(palette)[*cell]].name);
}

void press(const Message& message) {
    withdrawToolTip();
    // All three must agree before anything changes: without a course, or when `tbClose` or the
    // title edits refuse, the press has no effect beyond the tool tip.
    if (!isCourseOpen() || !tbClose() || !mapEndTitleEdits()) return;
    mapPresentationPause();
    // This and the pause come before the object is looked up, so a press on an empty part of the
    // palette clears the paste hand as well.
    mapMarkClear(MapMark::PasteHand);
    const std::optional<size_t> object = objectAt(*paletteOf(message.window), message.point);
    if (!object) return;
    const KoEntry& entry = koBank()[*object];
    mapDeselectAll(mapActiveWindow());
    iconPaletteBeginModelDrag(entry.path, koEntryDragPicture(entry));
}

/// Dialog 185: one plain folder name, or the dialog stays open.
class NewCategoryDialog : public DlgHandler {
public:
    std::string name;

private:
    static constexpr int kNameItem = 3;

    bool onFill() override {
        dlgLimitText(dialog(), kNameItem, kMaxCategoryName);
        // The name starts empty, so OK waits until `onCommand` sees text in the field.
        dlgEnableItem(dialog(), kOkItem, false);
        return true;
    }
    void onCommand(const DlgCommand& command) override {
        if (command.changed(kNameItem)) dlgEnableItem(dialog(), kOkItem, dlgItemHasText(dialog(), kNameItem));
        DlgHandler::onCommand(command);
    }
    bool onValidate(const DlgCommand& command) override {
        // Only OK is checked; leaving the dialog by another item needs no valid name.
        if (command.item != kOkItem) return true;
        // Trimmed before the check, so a name of spaces alone becomes empty and is refused, and
        // the stored name has no blanks around it.
        const std::string typed(strTrim(dlgGetItemText(dialog(), kNameItem)));
        if (!koCategoryNameIsPlain(typed)) {
            dlgSetFocusItem(dialog(), kNameItem);
            dlgSelectText(dialog(), kNameItem);
            return false;
        }
        name = typed;
        return true;
    }
};

void showCategory(Window window, const std::string& folder, const std::string& name) {
    // The folder is set before the resize, because the `Size` message already lays out from it.
    paletteOf(window)->folder = withTrailingSeparator(folder);
    setWindowText(window, name);
    // Back to the full first width, or the new category would inherit the old column count: after
    // a category of 3 objects, 10 objects would stand in 3 columns and 4 rows.
    resizeWindow(window, windowRectForClient(Rect::at({}, kFirstClient), windowStyle(window)).size());
    layOut(window);
}

void newCategory(Window window) {
    NewCategoryDialog dialog;
    // A cancelled dialog, or a folder that cannot be made, leaves the palette on the category it
    // shows.
    if (dlgRunModal(DialogId::NewCategory, dialog) != kOkItem) return;
    if (failed(wizCreateKnowledgeObjectsFolder(dialog.name))) return;
    showCategory(window, koFolder() + dialog.name + '\\', dialog.name);
}

void deleteObject(Window window) {
    // The menu passes no object along; the right-click point that `popUp` stored is looked up
    // again.
    const std::optional<size_t> object = objectAt(*paletteOf(window), paletteOf(window)->lastRightClick);
    if (!object) return;
    // Of an object reached through a shortcut only the shortcut goes; its model may serve elsewhere.
    const KoEntry& entry = koBank()[*object];
    (void)fsDelete(fileRefFromPath(entry.shortcut.empty() ? entry.path : entry.shortcut));
    // The bank is read before the layout, since the layout counts the objects that the bank lists.
    koBankRefresh();
    layOut(window);
}

void popUp(const Message& message) {
    KoPalette& palette = *paletteOf(message.window);
    palette.lastRightClick = message.point;
    std::vector<MenuEntry> entries;
    const std::optional<size_t> cell = cellAt(palette, message.point);
    if (cell) {
        entries.push_back({kNewCategoryCommand, strLoadText(kNewCategoryText)});
        entries.push_back({kDeleteCommand, strLoadText(kDeleteIconText)});
        entries.push_back({});
        // The object that the menu is about stands out while it is open.
        drawObject(windowDc(message.window), palette, *cell, true);
    }
    // The children of the first bank entry supply the categories to choose from. An empty bank has
    // no such entry, so it is tested first.
    const std::vector<size_t> categories = koBank().empty() ? std::vector<size_t>() : koBank()[0].children;
    for (const size_t child : categories) {
        if (koBank()[child].category)
            entries.push_back({int(child) + kFirstCategoryCommand, koBank()[child].name});
    }
    const Menu menu = createMenu(std::move(entries));
    const std::optional<int> chosen =
        trackPopupMenu(menu, clientToScreen(message.window, message.point), message.window);
    destroyMenu(menu);
    // Repainting the cell removes the highlight, also when the menu was closed without a choice.
    if (cell) invalidateRect(message.window, cellRect(palette, *cell));
    if (!chosen) return;
    if (*chosen == kNewCategoryCommand) return newCategory(message.window);
    if (*chosen == kDeleteCommand) return deleteObject(message.window);
    // Turns the command back into a bank index, 7 into 4, and tests it against the bank as it is
    // after the menu has closed.
    const size_t entry = size_t(*chosen - kFirstCategoryCommand);
    if (entry < koBank().size() && koBank()[entry].category)
        showCategory(message.window, koBank()[entry].path, koBank()[entry].name);
}

Answer paletteProc(const Message& message) {
    switch (message.id) {
    case Msg::Destroy: wndUnregister(message.window); break;
    case Msg::Paint: paint(message.window); return 0;
    case Msg::MouseMove: mouseMove(message); return 0;
    case Msg::LeftDown: press(message); return 0;
    case Msg::RightUp: popUp(message); return 0;
    case Msg::Size:
        // `Size` can arrive while the window is still being created, before `koPaletteCreate` has
        // attached the data.
        if (paletteOf(message.window)) layOut(message.window);
        break;
    // One cell is the narrowest palette. This reads no palette data, so it also works while the
    // window is being created.
    case Msg::GetMinMaxInfo: message.payload<SizeLimits>().minimumSize.width = kCell.width; return 0;
    // Kept until `ExitSizeMove`, so that each `Size` in between knows whether the height or the
    // width decides the columns.
    case Msg::Sizing: paletteOf(message.window)->sizingEdge = message.hitArea(); break;
    case Msg::ExitSizeMove: paletteOf(message.window)->sizingEdge = HitArea::Nowhere; break;
    // A click leaves the palette inactive, so the map window the author works in stays the active
    // one.
    case Msg::MouseActivate: return raw(MouseActivation::NoActivate);
    default: break;
    }
    // The cases above that break, and all messages not named there, go on to the common windoid
    // handling.
    return windoidProc(message);
}

std::optional<std::string> freeModelName(const std::string& folder, const std::string& base) {
    // Tries the base name, then numbers from 1 to 1000: "Quiz", "Quiz1", "Quiz2". With all of them
    // taken there is no path.
    for (int number = 0; number <= kMaxNumberedNames; ++number) {
        const std::string name = number == 0 ? base : base + std::to_string(number);
        const std::string path = folder + name + '.' + strLoadText(kModelExtensionText);
        if (!fsExists(fileRefFromPath(path))) return path;
    }
    return std::nullopt;
}

}  // namespace

bool koCategoryNameIsPlain(std::string_view name) {
    if (name.empty() || name == "." || name == ".." || name.size() > kMaxCategoryName) return false;
    // The cast matters where `char` is signed: bytes from 0x80 up would be negative, count as
    // control characters and be refused.
    return std::ranges::none_of(
        name, [](char c) { return uint8_t(c) < ' ' || kForbiddenInNames.find(c) != std::string_view::npos; });
}

std::string koSafeFileName(std::string_view title) {
    std::string name;
    // Only the first 64 bytes of the title are used, and each refused character becomes one "_":
    // "a/b?" gives "a_b_".
    for (const char c : title.substr(0, kMaxFileName))
        name += uint8_t(c) < ' ' || kForbiddenInNames.find(c) != std::string_view::npos ? '_' : c;
    name = std::string(strTrim(name));
    // Takes dots off both ends until none is left: "..Intro." becomes "Intro" in two rounds. A
    // name of dots alone ends up empty, which is why the back is tested again after the front was
    // erased.
    while (!name.empty() && (name.front() == '.' || name.back() == '.')) {
        if (name.front() == '.') name.erase(0, 1);
        if (!name.empty() && name.back() == '.') name.pop_back();
    }
    return name.empty() ? std::string(kUntitled) : name;
}

Window koPaletteCreate(const std::string& folder, std::optional<Rect> place) {
    const Rect frame =
        windowRectForClient(Rect::at({}, kFirstClient), kWindoidStyle | WindowStyle::SizingFrame);
    const Point corner = wndptWorkspaceToScreen(kFirstCorner, PlaceOrigin::Screen);
    // A place kept on a larger screen, or on one that is gone, would leave it out of reach; on another screen
    // that is still there it stays.
    const Window window = createWindow(
        {.className = std::string(kClassName),
         .text = koFolderName(folder),
         .style = kWindoidStyle | WindowStyle::SizingFrame,
         .rect = place ? rectKeepInside(*place, nearestMonitor(*place).workArea) : frame.movedTo(corner),
         .parent = wndMainWindow()});
    if (!window) return {};
    // The data comes before the registration, because a rebuilt bank lays out each registered
    // palette and reads it.
    attachWindowData(window, KoPalette{.folder = withTrailingSeparator(folder)});
    wndRegister(window, WindowType::KnowledgeObjectPalette);
    layOut(window);
    // Only a palette without a stored place is cascaded; a restored one keeps its own.
    if (!place) (void)wndCascadePlace(window);
    windoidShow(window, true);
    return window;
}

void koPaletteOpen() {
    const std::string category = strLoadText(kDefaultCategoryText);
    const std::string folder = koFolder() + category + '\\';
    if (fsFileType(fileRefFromFolder(folder)) != FileType::Folder)
        (void)wizCreateKnowledgeObjectsFolder(category);
    (void)koPaletteCreate(folder);
}

void koPaletteDropIcon(Window window, IconId icon) {
    KoPalette* palette = paletteOf(window);
    if (!palette) return;
    // Measured before the save, while the count is still without the new object.
    const bool oneRow = palette->columns >= int(objectsOf(*palette).size());
    const std::optional<std::string> path = freeModelName(palette->folder, koSafeFileName(titleGet(icon)));
    // Running out of free names becomes an ordinary error, so it is reported by the same alert as
    // a failed write.
    const Error error = path ? modelsWriteSelection(fileRefFromPath(*path)) : Error::FileExists;
    if (failed(error)) {
        // Nothing was selected to save: there is nothing to tell.
        if (error != Error::Cancelled)
            alertShow(Alert::SaveFailed, SaveFailedMessage::Reason, fileErrorText(error));
        return;
    }
    koBankRefresh();
    // A palette in one row grows by a column instead of wrapping: 4 objects in 4 columns become 5
    // in 5. In an empty category the 2 columns asked for are clamped to 1.
    layOut(window, oneRow ? std::optional(palette->columns + 1) : std::nullopt);
}

void koPalettesSave() {
    (void)removeSettingSection(strLoadText(kSectionText));
    // Entries are numbered from 1 without gaps, since `restorePalettes` stops at the first number
    // that has no value. The section was emptied first, so no entries remain from a time with more
    // palettes.
    int number = 0;
    wndForEach([&](const WindowEntry& entry) {
        if (entry.type != WindowType::KnowledgeObjectPalette) return true;
        const Rect place = wndptRectToWorkspace(windowRect(entry.window), PlaceOrigin::Screen);
        // The value is the folder, a semicolon, then top, left, bottom and right, as in
        // "folder;100,40,180,600".
        const std::string value = pathForPeople(paletteOf(entry.window)->folder) + ';' +
                                  std::to_string(place.top) + ',' + std::to_string(place.left) + ',' +
                                  std::to_string(place.bottom) + ',' + std::to_string(place.right);
        (void)writeSetting(strLoadText(kSectionText), strLoadText(kKeyPrefixText) + std::to_string(++number),
                           value);
        return true;
    });
}

namespace {

void restorePalettes() {
    for (int number = 1;; ++number) {
        const std::string value =
            readSetting(strLoadText(kSectionText), strLoadText(kKeyPrefixText) + std::to_string(number));
        if (value.empty()) return;
        // The last semicolon is the separator, because a folder name may contain semicolons
        // itself.
        const size_t split = value.rfind(';');
        // Read in the stored order, top before left; the rectangle below takes left first.
        int top = 0, left = 0, bottom = 0, right = 0;
        // A damaged value costs only its own palette: the loop goes on with the next number.
        if (split == std::string::npos ||
            std::sscanf(value.c_str() + split + 1, "%d,%d,%d,%d", &top, &left, &bottom, &right) != 4)
            continue;
        const std::string folder = pathFromPeople(value.substr(0, split));
        if (!pathHasDrive(folder)) continue;
        (void)koPaletteCreate(folder,
                              wndptRectFromWorkspace({left, top, right, bottom}, PlaceOrigin::Screen));
    }
}

/// Each palette shows the objects of its category as the bank has them now.
void relayOutPalettes() {
    wndForEach([](const WindowEntry& entry) {
        if (entry.type == WindowType::KnowledgeObjectPalette) layOut(entry.window);
        return true;
    });
}

}  // namespace

bool koPalettesStart() {
    registerWindowClass(
        {.name = std::string(kClassName), .proc = paletteProc, .background = SystemColor::ButtonFace});
    // Set before the palettes are restored, so that a bank read during the restoring also reaches
    // those already open.
    knowledgeBankHooks().rebuilt = relayOutPalettes;
    restorePalettes();
    return true;
}

void koPalettesEnd() {
    // An empty function rather than none, because calling a `std::function` without a target
    // throws.
    knowledgeBankHooks().rebuilt = [] {};
}

}  // namespace loom
