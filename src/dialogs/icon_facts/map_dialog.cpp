// The properties of a Map icon: its title, and the maps that enclose it.

#include "core/text/format.h"
#include "core/text/string_table.h"
#include "dialogs/icon_facts/icon_fact_dialogs.h"
#include "dialogs/icon_row.h"
#include "dialogs/properties/property_frame.h"
#include "graphics/ui_fonts.h"
#include "mapwin/map/painting.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

enum Item { kOpen = 17, kLevelHead, kTitleHead, kChain };
enum Text { kLevelText = 7024, kEntryLevelText, kExitLevelText };

// Bounds the chain. As the climb starts at the map itself, the outermost levels are the ones left
// out of a longer chain.
constexpr size_t kLongestChain = 128;
constexpr int kTextIndent = 4;

struct EnclosingMap {
    IconId icon;
    MapLevel level;
};

/// Outermost first, and the map itself last.
std::vector<EnclosingMap> enclosingMaps(IconId map) {
    std::vector<EnclosingMap> chain;
    // Main to begin with, because the climb has not yet come out of any list of the map itself.
    ChildList list = ChildList::Main;
    for (IconId icon = map; icon && chain.size() < kLongestChain; icon = iconParent(icon)) {
        // At this point list tells which list of this icon the climb came out of. Maps always
        // count; another icon counts only when it was left through a list other than Main. So for
        // a map in the entry list of an icon that is no map, that icon gets a row too.
        if (iconIsMapLike(icon) || list != ChildList::Main) chain.push_back({icon, mapIconLevel(icon, list)});
        list = iconListOf(iconParent(icon), icon);
    }
    // The climb gathered the innermost level first.
    std::ranges::reverse(chain);
    return chain;
}

std::string levelText(MapLevel level) {
    if (level.pane == ChildList::Main) return fmtPrintf(strLoadText(kLevelText), level.depth);
    return fmtPrintf(strLoadText(level.pane == ChildList::Entry ? kEntryLevelText : kExitLevelText),
                     level.depth);
}

class MapDialog : public IconPropertyDialog {
public:
    MapDialog() : IconPropertyDialog({item::title(kTitleItem, kChain)}) {}

private:
    void onLoad() override {
        setWindowIcon(dialog(), "glyphs/map");
        IconPropertyDialog::onLoad();
        // Place and height as loaded are the base for all later sizes. The height is set after the
        // place, since onResize takes a height other than 0 as the sign that both are known.
        chainPlace_ = windowRectInParent(dlgItem(dialog(), kChain));
        naturalHeight_ = clientRect(dialog()).height();
        chain_ = enclosingMaps(icon());
        // Rows go in the order of chain_, so the row at position n shows chain_[n - 1]; onDrawItem
        // relies on that.
        for (const EnclosingMap& map : chain_)
            dlgListAdd(dialog(), kChain, levelText(map.level) + ' ' + titleGet(map.icon));
    }

    void onChanged(const DlgCommand& command) override {
        if (command.clicked(kOpen)) closeAndOpenIcon();
    }

    /// A row is one line of the titles' font.
    static int rowHeight() { return uiFontGet(UiFont::Label).lineHeight(); }
    int onMeasureItem(int item) override {
        return item == kChain ? rowHeight() : IconPropertyDialog::onMeasureItem(item);
    }

    /// The list grows by whole rows; height that makes no whole row waits for the next change of size.
    void onResize(Size client, bool) override {
        if (naturalHeight_ == 0) return;
        const Window list = dlgItem(dialog(), kChain);
        Rect rect = windowRectInParent(list);
        // Counts from the place as loaded and not from the present one, so roundings do not add
        // up. With rows of 16 and a client area 40 higher, two whole rows fit and the list grows
        // by 32. A smaller client area gives 0, so the list never gets shorter than it was loaded.
        rect.bottom =
            chainPlace_.bottom + std::max(0, client.height - naturalHeight_) / rowHeight() * rowHeight();
        setWindowRect(list, rect);
    }

    void onDrawItem(const DlgDrawing& row) override {
        if (row.item != kChain) return IconPropertyDialog::onDrawItem(row);
        clearListRow(row);
        // The row is already cleared here, so a position without a map stays blank.
        if (row.position < 1 || row.position > int(chain_.size())) return;
        const EnclosingMap& map = chain_[size_t(row.position - 1)];
        // Lines the titles up with their heading. Both rectangles are in dialog coordinates, so
        // the difference is the offset within the list: a heading at 90 over a list at 10 gives
        // 80.
        const int titleLeft =
            dlgGetItemRect(dialog(), kTitleHead).left - dlgGetItemRect(dialog(), kChain).left;
        drawRowText(row.dc, {kTextIndent, row.rect.top, titleLeft, row.rect.bottom}, levelText(map.level));
        drawRowText(row.dc, {titleLeft, row.rect.top, row.rect.right, row.rect.bottom}, titleGet(map.icon));
    }

    std::vector<EnclosingMap> chain_;
    Rect chainPlace_;
    int naturalHeight_ = 0;
};

}  // namespace

void mapDialogRegister() { dlgSetHandler<MapDialog>(DialogId::MapProperties); }

}  // namespace loom
