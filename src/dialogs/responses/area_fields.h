#pragma once

// The four fields of `shared/area_fields.dialog`. Each holds a number, which is part of a stored rectangle,
// or an expression, which overrides that part while the piece runs.

#include "dialogs/properties/icon_dialog.h"

namespace loom {

class AreaFields {
public:
    /// `firstTag` is that of the left edge's expression; top, width and height follow.
    AreaFields(IconDialog& owner, int offset, PropertyTag firstTag)
        : owner_(owner), offset_(offset), firstTag_(firstTag) {}

    bool has(int item) const;
    bool holdExpressions() const;

    void load(const Rect& area);
    void allowSizing(bool allowed);
    /// After the area has changed elsewhere. A field with an expression keeps it.
    void showNumbers(const Rect& area);

    /// The area as the typed numbers change it.
    Rect typedArea(Rect area) const;
    /// Removes the expressions that have given way to numbers. True when there were any.
    bool dropReplacedExpressions();
    /// False when one does not compile.
    bool storeExpressions();

private:
    int control(size_t part) const;
    bool holdsNumber(size_t part) const;
    PropertyTag tag(size_t part) const { return PropertyTag(raw(firstTag_) + part); }

    IconDialog& owner_;
    int offset_;
    PropertyTag firstTag_;
};

}  // namespace loom
