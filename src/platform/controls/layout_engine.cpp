/*
 * Computes fixed positions for the controls of a dialog, and how they move as it grows, by running
 * Qt's layouts without any widgets. LayoutBuilder walks the node tree, wraps each element in a Box
 * inside box and grid layouts, and lists each control next to the Box that stands for it. The
 * finished tree is then laid out twice, at its natural size and kGrowthUnit larger. The first
 * gives the rectangles and the difference between the two gives the growth of each edge.
 */
#include "platform/controls/layout_engine.h"

#include <QGridLayout>

#include "platform/controls/layout_metrics.h"

namespace loom {
namespace {

constexpr int kDialogMargin = 12;
constexpr int kFrameMargin = 9;
constexpr int kRowGap = 8;
constexpr int kColumnGap = 6;
constexpr int kOptionGap = 2;  // between check boxes and radio buttons
constexpr int kIndentStep = 20;

/// One element of the layout as Qt's layouts see it. It notes its rectangle in place of moving a widget.
class Box : public QLayoutItem {
public:
    QSize sizeHint() const override { return QSize(demand.size.width + indent, demand.size.height); }
    QSize minimumSize() const override { return sizeHint(); }
    // Unlimited, so a layout may hand out a cell larger than the demand; setGeometry decides how
    // much of it is used.
    QSize maximumSize() const override { return {QLAYOUTSIZE_MAX, QLAYOUTSIZE_MAX}; }
    bool isEmpty() const override { return false; }
    QRect geometry() const override { return place_; }

    Qt::Orientations expandingDirections() const override {
        return Qt::Orientations()
            .setFlag(Qt::Horizontal, demand.growsWide)
            .setFlag(Qt::Vertical, demand.growsTall);
    }

    void setGeometry(const QRect& cell) override {
        // The indent moves only the left edge. A cell 100 wide with an indent of 20 leaves 80, of
        // which a box that does not fill its width takes only what it demands.
        place_ = cell.adjusted(indent, 0, 0, 0);
        if (!demand.fillsWidth) place_.setWidth(demand.size.width);
        if (!fillsHeight && !demand.growsTall) {
            // Centres on the first text line of the cell, not on its whole height, so a label
            // beside a tall list lines up with the list's first row. With a line of 23 in a cell
            // of 60, a label 13 tall starts (23 - 13) / 2 = 5 down. A box taller than the line
            // starts at the top.
            const int line = std::min(cell.height(), fieldHeight() + 2);
            place_.moveTop(cell.top() + (centred ? std::max(0, (line - demand.size.height) / 2) : 0));
            place_.setHeight(demand.size.height);
        }
        for (const auto& layer : layers) {
            QRect room = place_.marginsRemoved(margins);
            // What does not grow stays together at the top left.
            if (!centresLayers && !(layer->expandingDirections() & Qt::Vertical))
                room.setHeight(layer->sizeHint().height());
            // Given more than its hint, a Qt layout would spread the surplus among its items and
            // pull them apart.
            if (packsLeft && !(layer->expandingDirections() & Qt::Horizontal)) {
                room.setWidth(layer->sizeHint().width());
            }
            layer->setGeometry(room);
        }
    }

    /// Adds content. Several layers lie on top of each other.
    void hold(std::unique_ptr<QLayoutItem> layer) {
        // The margins count here, so they must be set before this call, and the layer must be
        // complete. The demand becomes the largest of the layers: 100 by 40 and 80 by 60 give 100
        // by 60.
        const QSize size = layer->sizeHint().grownBy(margins);
        demand.size = {std::max(demand.size.width, size.width()),
                       std::max(demand.size.height, size.height())};
        demand.fillsWidth = true;
        demand.growsWide |= layer->expandingDirections().testFlag(Qt::Horizontal);
        demand.growsTall |= layer->expandingDirections().testFlag(Qt::Vertical);
        layers.push_back(std::move(layer));
    }

    ControlDemand demand;
    int indent = 0;
    bool centred = false;
    // Layers get the full height of the box, so that each centres itself instead of being cut to
    // its own height.
    bool centresLayers = false;
    bool fillsHeight = false;
    bool packsLeft = false;
    QMargins margins;

private:
    std::vector<std::unique_ptr<QLayoutItem>> layers;
    QRect place_;
};

/// What an element passes on to those inside it.
struct Inherited {
    int page = 0;
    int group = 0;
    bool hidden = false;
    bool parked = false;
    bool disabled = false;
};

bool isOption(const LayoutNode& node) {
    return node.is(ControlKind::CheckBox) || node.is(ControlKind::RadioButton);
}

bool takesFocus(const LayoutNode& node) {
    // An explicit word decides, and "tabstop" wins over "notab". Otherwise the order of the
    // ControlKind enumerators matters: kinds from PushButton on take the focus, except Custom.
    if (node.has("tabstop") || node.has("notab")) return node.has("tabstop");
    return node.control >= ControlKind::PushButton && node.control != ControlKind::Custom;
}

class LayoutBuilder {
public:
    // Can be called once per builder: it moves layout_ out, and boxes_ points into a tree that
    // ends with this call.
    FrozenLayout freeze(const LayoutNode& dialog) {
        Box root;
        root.margins += dialog.number("margin", kDialogMargin);
        root.hold(line(dialog, QBoxLayout::TopToBottom, {}));
        // Set so that the root takes all the height it is given, also when nothing in it grows.
        root.fillsHeight = true;
        const Size least = dialog.pixelSize().value_or(Size{});
        layout_.size = {std::max(root.demand.size.width, least.width),
                        std::max(root.demand.size.height, least.height)};

        root.setGeometry(QRect(0, 0, layout_.size.width + kGrowthUnit, layout_.size.height + kGrowthUnit));
        const std::vector<Rect> grown = places();
        root.setGeometry(QRect(0, 0, layout_.size.width, layout_.size.height));
        const std::vector<Rect> natural = places();
        for (size_t i = 0; i < natural.size(); ++i) {
            const Rect &from = natural[i], &to = grown[i];
            layout_.controls[i].spec.rect = from;
            // Each edge's shift for kGrowthUnit of extra size. A field that stretches has 0 on the
            // left and the full unit on the right; a button that only moves has the unit on both.
            // Two fields that share the extra width evenly get half of it each.
            layout_.controls[i].growth = {to.left - from.left, to.top - from.top, to.right - from.right,
                                          to.bottom - from.bottom};
        }
        return std::move(layout_);
    }

private:
    std::vector<Rect> places() const {
        std::vector<Rect> rects;
        for (const Box* box : boxes_) {
            const QRect r = box->geometry();
            // A box with no width or height, or one never placed, gives an empty Rect, which keeps
            // the list in step with layout_.controls.
            rects.push_back(r.isValid() ? Rect::at({r.x(), r.y()}, {r.width(), r.height()}) : Rect{});
        }
        return rects;
    }

    Inherited inherit(const LayoutNode& node, Inherited from) {
        // These flags only accumulate: an element inside a hidden, parked or disabled one cannot
        // undo that.
        from.hidden |= node.has("hidden") || node.has("unplaced");
        from.parked |= node.has("parked");
        from.disabled |= node.has("disabled");
        if (node.kind == LayoutKind::Page) from.page = node.id;
        if (node.has("set")) {
            // Elements with the same "set" word share a group wherever they stand. The counter
            // moves on even when the name is known, so group numbers are distinct but may have
            // gaps.
            from.group = namedGroups_.try_emplace(node.word("set"), ++lastGroup_).first->second;
        } else if (!node.children.empty() && node.kind != LayoutKind::Cells) {
            // Each container with children starts a group of its own. Cells do not, so the options
            // in several lines of one table stay in one group.
            from.group = ++lastGroup_;
        }
        return from;
    }

    /// Null for an element that takes no room.
    std::unique_ptr<Box> build(const LayoutNode& node, const Inherited& outer, bool inRow) {
        const Inherited inner = inherit(node, outer);
        auto box = std::make_unique<Box>();
        box->indent = node.has("indent") ? node.number("indent", 1) * kIndentStep : 0;
        // Before fill, so that a group box or tab strip comes ahead of the controls inside it in
        // layout_.controls.
        if (node.kind == LayoutKind::Control) addControl(node, inner, *box);
        if (node.kind == LayoutKind::Page) layout_.pages.push_back({node.id, node.text, !node.has("hidden")});
        fill(*box, node, inner, inRow);
        // Plain controls, which fillControl marks as centred, keep the demand that controlDemand
        // gave them.
        if (node.kind != LayoutKind::Control || !box->centred) widen(*box, node);
        if (!node.has("unplaced")) return box;
        // Kept alive because boxes_ may point to it or to boxes inside it. It never gets a
        // geometry, so its control ends up with an empty rectangle.
        unplaced_.push_back(std::move(box));
        return nullptr;
    }

    void fill(Box& box, const LayoutNode& node, Inherited inner, bool inRow) {
        switch (node.kind) {
        case LayoutKind::Page:
            inner.hidden = false;  // A page's controls are shown with its tab.
            [[fallthrough]];
        case LayoutKind::Dialog:
        case LayoutKind::Column: return box.hold(line(node, QBoxLayout::TopToBottom, inner));
        case LayoutKind::Row:
        case LayoutKind::Cells:
        case LayoutKind::Buttons:
            box.packsLeft = true;
            box.centred = node.kind == LayoutKind::Cells;
            return box.hold(line(node, QBoxLayout::LeftToRight, inner));
        case LayoutKind::Form:
        case LayoutKind::Grid: box.packsLeft = true; return box.hold(table(node, inner));
        case LayoutKind::Stack:
            // Single controls on one spot stand in their line as each would alone.
            box.centred = box.centresLayers = std::ranges::all_of(node.children, [](const LayoutNode& child) {
                return child.kind == LayoutKind::Control && !child.is(ControlKind::GroupBox);
            });
            return holdLayers(box, node, inner);
        case LayoutKind::Space: {
            // A space carries its size in the node's id, with 0 meaning the default gap. It takes
            // width in a row and height in a column.
            const int room = node.id ? node.id : kColumnGap;
            box.demand.size = inRow ? Size{room, 0} : Size{0, room};
            return;
        }
        case LayoutKind::Stretch: (inRow ? box.demand.growsWide : box.demand.growsTall) = true; return;
        case LayoutKind::Control: return fillControl(box, node, inner);
        case LayoutKind::Empty:
        case LayoutKind::Option: return;
        }
    }

    void fillControl(Box& box, const LayoutNode& node, const Inherited& inner) {
        if (node.is(ControlKind::GroupBox)) {
            box.margins += kFrameMargin;
            if (!node.text.empty()) box.margins.setTop(groupCaptionHeight() + kFrameMargin);
            // Caption and frame set the least width: a caption 90 wide demands 90 + 2 * 9 = 108.
            // hold only raises the demand, so this survives narrower contents.
            box.demand.size.width = sizeForText({.text = node.text}).width + 2 * kFrameMargin;
            box.hold(line(node, QBoxLayout::TopToBottom, inner));
            box.demand.growsWide = box.fillsHeight = true;
        } else if (node.is(ControlKind::TabStrip)) {
            box.margins += kDialogMargin;
            // Keeps room for the tabs below the pages. The pages are layers on one spot, so the
            // strip is as large as its largest page needs.
            box.margins.setBottom(tabStripHeight() + kDialogMargin);
            holdLayers(box, node, inner);
            box.demand.growsWide = box.demand.growsTall = true;
        } else {
            box.demand = controlDemand(node);
            box.centred = true;
            // A separator runs the length of its row without making the row any taller.
            if (node.is(ControlKind::Separator)) box.fillsHeight = std::exchange(box.demand.growsTall, false);
        }
    }

    static void widen(Box& box, const LayoutNode& container) {
        // The pixel size is a minimum and never shrinks the contents. "fixed" comes last, so it
        // overrides "wide" and "grow", and also growth that came from the contents, but only for
        // the width.
        const Size least = container.pixelSize().value_or(Size{});
        box.demand.size = {std::max(box.demand.size.width, least.width),
                           std::max(box.demand.size.height, least.height)};
        box.demand.growsWide |= container.has("wide") || container.has("grow");
        box.demand.growsTall |= container.has("tall") || container.has("grow");
        if (container.has("fixed")) box.demand.growsWide = false;
    }

    void holdLayers(Box& box, const LayoutNode& node, const Inherited& inner) {
        for (const LayoutNode& child : node.children) {
            if (auto layer = build(child, inner, false)) box.hold(std::move(layer));
        }
    }

    std::unique_ptr<QLayout> line(const LayoutNode& node, QBoxLayout::Direction direction,
                                  const Inherited& inner) {
        const bool inRow = direction == QBoxLayout::LeftToRight;
        auto layout = std::make_unique<QBoxLayout>(direction);
        // Qt's even spacing is off, as the gap depends on which two elements meet and is added
        // between them below.
        layout->setSpacing(0);
        // Pushes the buttons to the right. The stretch also makes the row count as growing wide,
        // so it gets the full width to do so.
        if (node.kind == LayoutKind::Buttons) layout->addStretch();
        const LayoutNode* previous = nullptr;
        for (const LayoutNode& child : node.children) {
            std::unique_ptr<Box> box = build(child, inner, inRow);
            // An unplaced child does not become previous either, so it leaves no gap behind.
            if (!box) continue;
            const bool options = previous && isOption(*previous) && isOption(child);
            // A "gap" on the container replaces all three defaults. Spaces get gaps too: a space
            // of 10 between two fields of a column sets them 6 + 10 + 6 = 22 apart.
            const int gap = inRow ? kRowGap : options ? kOptionGap : kColumnGap;
            if (previous) layout->addSpacing(node.number("gap", gap));
            // The cells of a column are as wide as its widest element, so filling them makes the
            // buttons equal.
            if (!inRow && child.is(ControlKind::PushButton) && isButtonColumn(node))
                box->demand.fillsWidth = true;
            // The layout takes ownership of the box.
            layout->addItem(box.release());
            previous = &child;
        }
        return layout;
    }

    /// The buttons of a column that holds nothing else are equally wide.
    static bool isButtonColumn(const LayoutNode& node) {
        return node.kind == LayoutKind::Column &&
               std::ranges::all_of(node.children, [](const LayoutNode& child) {
                   return child.is(ControlKind::PushButton) || child.kind == LayoutKind::Space ||
                          child.kind == LayoutKind::Stretch;
               });
    }

    /// The cells of a line. A form has two columns: the first cell, and a row of all the others.
    static std::vector<LayoutNode> cellsOf(const LayoutNode& table, const LayoutNode& line) {
        // Anything other than Cells is a line of one cell. In a form, a label, a field and a
        // button become two cells: the label, and a Cells node with the field and the button.
        if (line.kind != LayoutKind::Cells) return {line};
        if (table.kind == LayoutKind::Grid || line.children.size() == 2) return line.children;
        // A copy, which stays of kind Cells, so build packs the fields to the left as one centred
        // row.
        LayoutNode fields = line;
        fields.children.erase(fields.children.begin());
        return {line.children.front(), fields};
    }

    std::unique_ptr<QLayout> table(const LayoutNode& node, const Inherited& inner) {
        auto layout = std::make_unique<QGridLayout>();
        layout->setHorizontalSpacing(kRowGap);
        layout->setVerticalSpacing(node.number("gap", kColumnGap));
        int row = 0;
        for (const LayoutNode& line : node.children) {
            const std::vector<LayoutNode> cells = cellsOf(node, line);
            int column = 0;
            for (const LayoutNode& cell : cells) {
                constexpr int kToTheEnd = -1;
                // A cell alone on its line runs to the last column, which Qt's grid expresses as a
                // span of -1.
                const int span = cell.number("span", cells.size() == 1 ? kToTheEnd : 1);
                // An unplaced cell adds no item, but its columns are still counted, so the cells
                // after it stay where they were.
                if (auto box = build(cell, inner, cells.size() > 1))
                    layout->addItem(box.release(), row, column, 1, span);
                column += span;
            }
            ++row;
        }
        return layout;
    }

    void addControl(const LayoutNode& node, const Inherited& inner, const Box& box) {
        ControlSpec spec{.kind = node.control,
                         .id = node.id,
                         .text = node.text,
                         .style = node.style,
                         .visible = !inner.hidden,
                         .enabled = !inner.disabled && !inner.parked,
                         .tabStop = takesFocus(node),
                         .className = node.word("class"),
                         .customStyle = uint32_t(node.number("style")),
                         .group = inner.group,
                         .toolTip = node.word("tip")};
        for (const LayoutNode& child : node.children) {
            if (child.kind == LayoutKind::Option) spec.options.push_back({child.id, child.text});
        }
        // Both lists grow together here, since freeze matches them by index. The Box is on the
        // heap, so its address holds when its ownership moves into a layout.
        layout_.controls.push_back({std::move(spec), inner.page, inner.parked});
        boxes_.push_back(&box);
    }

    FrozenLayout layout_;
    std::vector<const Box*> boxes_;  // one for each of layout_.controls
    std::vector<std::unique_ptr<Box>> unplaced_;
    std::map<std::string, int> namedGroups_;
    int lastGroup_ = 0;
};

}  // namespace

FrozenLayout freezeLayout(const LayoutNode& dialog) { return LayoutBuilder().freeze(dialog); }

}  // namespace loom
