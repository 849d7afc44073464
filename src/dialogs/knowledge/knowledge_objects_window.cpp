#include "dialogs/knowledge/knowledge_objects_window.h"

#include <algorithm>
#include <utility>

#include "dialogs/knowledge/ko_lists.h"
#include "mapwin/map/mark_placement.h"
#include "mapwin/palette/icon_drag.h"
#include "mapwin/palette/knowledge_insert.h"
#include "media/knowledge/ko_bank.h"
#include "platform/controls/list.h"
#include "platform/windows/keys.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/placement.h"
#include "platform/windows/window.h"
#include "storage/document/course.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "toolkit/dialog/dialog_handler.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

enum Item {
    kCategoryItem = 4,
    kRefreshItem = 5,
    kObjectsItem = 6,
    kDescriptionLabelItem = 7,
    kDescriptionItem = 8
};

/// The entry of the combo box that stands for every category.
constexpr std::string_view kAllCategories = "[All]";
constexpr ListData kAllData = 0;

/// While one of these is open the author may still take knowledge objects; any other dialog stops that.
constexpr DialogId kBesideObjects[] = {DialogId::Calculation, DialogId::KnowledgeObjects, DialogId::Functions,
                                       DialogId::Variables};

/// Where the window was last in this run, on the screen, for a course that keeps no place of its own.
struct {
    Rect lastPlace;
} run;

/// The place that the course keeps: the rectangle in the workspace, and whether the window was open.
struct KeptPlace {
    Rect rect;
    bool open = false;
};

std::optional<KeptPlace> keptPlace() {
    if (!isCourseOpen()) return std::nullopt;
    ByteReader in(iconPropView(topIcon(kCourseFile), PropertyTag::KnowledgeWindowState));
    KeptPlace kept;
    kept.rect = in.rect16();
    kept.open = in.i16() != 0;
    if (!in.ok()) return std::nullopt;
    return kept;
}

void keepPlace(Window window, bool open) {
    run.lastPlace = windowRect(window);
    if (!isCourseOpen()) return;
    ByteWriter out;
    out.rect16(wndptRectToWorkspace(run.lastPlace, PlaceOrigin::Screen)).i16(open ? 1 : 0);
    (void)iconPropSet(topIcon(kCourseFile), PropertyTag::KnowledgeWindowState, out.view());
}

std::string keptCategory() {
    return isCourseOpen() ? iconPropGetString(topIcon(kCourseFile), PropertyTag::KnowledgeWindowCategory)
                          : "";
}

void keepCategory(std::string_view name) {
    if (isCourseOpen())
        (void)iconPropSetString(topIcon(kCourseFile), PropertyTag::KnowledgeWindowCategory, name);
}

class KnowledgeObjectsWindow : public DlgHandler {
private:
    bool toleratesOtherWindows() override { return true; }

    bool onFill() override {
        setWindowIcon(dialog(), "glyphs/knowledge_object");
        initialSize_ = windowRect(dialog()).size();
        naturalHeight_ = clientRect(dialog()).height();
        for (auto& [item, natural] : naturalPlaces_) natural = windowRectInParent(dlgItem(dialog(), item));
        place();
        // The folder may have changed since it was last read.
        koBankRefresh();
        fillCategories(keptCategory());
        return true;
    }

    void place() {
        const std::optional<KeptPlace> kept = keptPlace();
        const Rect wanted = kept ? wndptRectFromWorkspace(kept->rect, PlaceOrigin::Screen) : run.lastPlace;
        if (!wanted.empty()) placeAsKept(mapWindowRect({}, wndMainWindow(), wanted), initialSize_);
        placed_ = true;
        keepPlace(dialog(), true);
    }

    void onSizeLimits(SizeLimits& limits) override { limits.minimumSize = initialSize_; }
    void onResize(Size, bool) override {
        layOutByLines();
        if (placed_) keepPlace(dialog(), true);
    }

    /// The list grows by whole lines and the description moves down with it, as tall as it was; height that
    /// makes no whole line waits for the next change of size.
    void layOutByLines() {
        const int lineHeight = koListEntryHeight();
        const int by = std::max(0, clientRect(dialog()).height() - naturalHeight_) / lineHeight * lineHeight;
        for (const auto& [item, natural] : naturalPlaces_) {
            const Window control = dlgItem(dialog(), item);
            Rect rect = windowRectInParent(control);
            rect.top = natural.top + (item == kObjectsItem ? 0 : by);
            rect.bottom = natural.bottom + by;
            setWindowRect(control, rect);
        }
    }
    // Until the kept place has been taken, a move is the opening's own and would overwrite it.
    void onMove(Point) override {
        if (placed_) keepPlace(dialog(), true);
    }
    void onClosing(int) override { keepPlace(dialog(), false); }

    /// A press on an object's picture drags it: onto a map, it is put in where it is let go.
    std::optional<Answer> onMessage(const Message& message) override {
        if (message.id != Msg::ParentNotify || message.causeId() != Msg::LeftDown) return std::nullopt;
        const Window list = dlgItem(dialog(), kObjectsItem);
        if (!isWindowEnabled(list)) return std::nullopt;
        const Point inList = mapWindowPoint(dialog(), list, message.point);
        const std::optional<int> entry = listEntryAt(list, inList);
        if (!clientRect(list).contains(inList) || !entry || !koListInPictureColumn(inList))
            return std::nullopt;
        dlgListSetCurSel(dialog(), kObjectsItem, *entry + 1);
        showDescription();
        // After the list has had its press, which would take the mouse back.
        if (const KoEntry* dragged = selected()) {
            postCall(Window(), [path = dragged->path, picture = koEntryDragPicture(*dragged)] {
                if (isKeyDown(VirtualKey::LeftButton)) iconPaletteBeginModelDrag(path, picture);
            });
        }
        return std::nullopt;
    }

    int onEvent(const DlgEvent& event) override {
        if (event.code == DlgEventCode::DialogOpenedOrClosed) enableObjects();
        if (event.code == DlgEventCode::KnowledgeObjectsRebuilt) fillCategories(keptCategory());
        return 0;
    }

    int onMeasureItem(int) override { return koListEntryHeight(); }
    void onDrawItem(const DlgDrawing& drawing) override {
        koListDrawEntry(drawing, dlgIsItemEnabled(dialog(), drawing.item));
    }

    void onCommand(const DlgCommand& command) override {
        if (command.changed(kCategoryItem)) {
            const ListData category = dlgListSelectedData(dialog(), kCategoryItem);
            keepCategory(category == kAllData ? "" : koBank()[size_t(category)].name);
            return fillObjects();
        }
        if (command.changed(kObjectsItem)) return showDescription();
        if (command.doubleClicked(kObjectsItem)) return insert();
        if (command.clicked(kRefreshItem)) return refresh();
        DlgHandler::onCommand(command);
    }

    /// The controls wait, unchanging, while the folder is read again, and show the new bank at once after.
    void refresh() {
        constexpr int kWaiting[] = {kCategoryItem, kObjectsItem, kRefreshItem};
        for (const int item : kWaiting) {
            dlgEnableItem(dialog(), item, false);
            dlgSetRedraw(dialog(), item, false);
        }
        // Every window that lists knowledge objects hears of it, this one too.
        koBankRefresh();
        dlgEnableItem(dialog(), kRefreshItem, true);
        fillCategories(keptCategory());
        for (const int item : kWaiting) dlgSetRedraw(dialog(), item, true);
    }

    void fillCategories(const std::string& chosen) {
        generation_ = koBankGeneration();
        dlgListReset(dialog(), kCategoryItem);
        dlgListAdd(dialog(), kCategoryItem, kAllCategories, kAllData);
        int selected = 1;
        for (const size_t category : koBankCategories()) {
            const int added =
                dlgListAdd(dialog(), kCategoryItem, koBank()[category].name, ListData(category));
            if (!chosen.empty() && selected == 1 && koBank()[category].name == chosen) selected = added;
        }
        dlgListSetCurSel(dialog(), kCategoryItem, selected);
        dlgEnableItem(dialog(), kCategoryItem, true);
        fillObjects();
    }

    void fillObjects() {
        (void)koListFill(dialog(), kObjectsItem,
                         koBankObjects(size_t(dlgListSelectedData(dialog(), kCategoryItem))));
        enableObjects();
        showDescription();
    }

    /// Only while no other dialog has taken the author's attention.
    void enableObjects() {
        const bool any = dlgListCount(dialog(), kObjectsItem) > 0;
        dlgEnableItem(dialog(), kObjectsItem, any && !dlgFindOpen(kBesideObjects));
    }

    /// Null also when the bank was read anew since the list was filled; the list is filled again then.
    const KoEntry* selected() {
        if (generation_ != koBankGeneration()) {
            fillCategories(keptCategory());
            return nullptr;
        }
        return koListSelected(dialog(), kObjectsItem);
    }

    void showDescription() {
        const KoEntry* entry = selected();
        dlgSetItemText(dialog(), kDescriptionItem, entry ? entry->description : "");
    }

    /// Into the flowline at the paste hand, which must be in sight.
    void insert() {
        const KoEntry* entry = selected();
        const Window map = mapMarkWindow(MapMark::PasteHand);
        if (!entry || !map || !isWindowVisible(map)) return;
        bringWindowToTop(map);
        (void)koInsertObject(entry->path);
    }

    uint32_t generation_ = 0;
    bool placed_ = false;
    Size initialSize_;
    int naturalHeight_ = 0;
    std::pair<int, Rect> naturalPlaces_[3] = {
        {kObjectsItem, {}}, {kDescriptionLabelItem, {}}, {kDescriptionItem, {}}};
};

}  // namespace

bool koWindowSavedState() {
    const std::optional<KeptPlace> kept = keptPlace();
    return kept && kept->open;
}

void knowledgeObjectsWindowRegister() { dlgSetHandler<KnowledgeObjectsWindow>(DialogId::KnowledgeObjects); }

}  // namespace loom
