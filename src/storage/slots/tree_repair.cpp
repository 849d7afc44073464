// The links of a loaded file are checked once, so that nothing else needs to guard against a loop. A bad link
// is cut rather than the file refused: the author keeps every icon that can still be reached.

#include "storage/icons/icon_walk.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/slot_state.h"

namespace loom {
namespace {

class TreeRepair {
public:
    explicit TreeRepair(FileIndex file) : icons_(iconsOfFile(file)), placed_(fileIconCapacity(file)) {}

    /// Starts from the icons that nothing leads to, the top first; what is left then lies in a loop.
    void run() {
        const std::vector<bool> linked = findLinkedIcons();
        for (IconId icon : icons_) {
            if (icon.number() == kTopIconNumber || !linked[icon.number()]) placeTree(icon);
        }
        for (IconId icon : icons_) placeTree(icon);
    }

private:
    struct Sibling {
        IconId icon;
        uint16_t parent;
    };

    std::vector<bool> findLinkedIcons() const {
        std::vector<bool> linked(placed_.size());
        const auto mark = [&linked](uint16_t number) {
            if (number < linked.size()) linked[number] = true;
        };
        for (IconId icon : icons_) {
            mark(iconHeader(icon).nextSibling);
            for (ChildList list : kChildLists) mark(iconHeader(icon).listHead(list));
        }
        return linked;
    }

    void placeTree(IconId root) {
        if (placed_[root.number()]) return;
        // The parent of an icon that nothing leads to may lie in a block that cannot be read.
        const IconId parent = iconParent(root);
        follow(root, isUnreadable(parent) ? parent.number() : 0);
        while (!pending_.empty()) {
            const Sibling sibling = pending_.back();
            pending_.pop_back();
            place(sibling.icon, sibling.parent);
        }
    }

    void place(IconId icon, uint16_t parent) {
        IconHeader header = iconHeader(icon);
        header.parent = parent;
        if (!follow(iconNextSibling(icon), parent)) header.nextSibling = 0;
        for (ChildList list : kChildLists) {
            if (!follow(iconFirstChild(icon, list), icon.number())) header.setListHead(list, 0);
        }
        if (header != iconHeader(icon)) iconWriteHeader(icon, header);
    }

    /// Whether a link to `target` may stay.
    bool follow(IconId target, uint16_t parent) {
        if (!iconIsValid(target)) return isUnreadable(target);
        if (placed_[target.number()]) return false;
        placed_[target.number()] = true;
        pending_.push_back({target, parent});
        return true;
    }

    static bool isUnreadable(IconId icon) {
        const IconBlock* block = blockOfIcon(icon);
        return block && !block->readable();
    }

    std::vector<IconId> icons_;
    std::vector<bool> placed_;
    std::vector<Sibling> pending_;
};

}  // namespace

void repairIconTree(FileIndex file) { TreeRepair(file).run(); }

}  // namespace loom
