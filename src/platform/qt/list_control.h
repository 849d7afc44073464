#pragma once

#include <optional>
#include <vector>

#include "platform/qt/standard_control.h"

class QAbstractItemModel;
class QAbstractItemView;
class QPainter;
class QRect;

namespace loom {

/// What a list and a combo box share: entries in a model, which the parent may draw.
class ListControl : public StandardControl {
public:
    using StandardControl::StandardControl;

    void start() override;
    DialogCodes dialogCodes(VirtualKey) const override {
        return DialogCode::WantArrows | DialogCode::WantCharacters;
    }

    virtual QAbstractItemView* view() const = 0;
    QAbstractItemModel* model() const;
    bool hasEntry(int entry) const;

    virtual std::vector<int> selected() const = 0;
    /// Selects an entry alone; none for one that does not exist.
    virtual void select(int entry) = 0;
    virtual void insert(int entry, const QString& text) = 0;

    /// Asks the parent for the height of the entries, unless it is known.
    void measure();
    /// 0 while it is not known.
    int entryHeight() const { return entryHeight_; }
    void setEntryHeight(int height);

    /// Has the parent draw an entry; `area` is in the painter's coordinates.
    void paintEntry(QPainter& painter, const QRect& area, ItemDrawing drawing) const;

private:
    int entryHeight_ = 0;
};

}  // namespace loom
