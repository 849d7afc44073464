#pragma once

// Inside this folder only: what a list window carries.

#include <memory>

#include "graphics/shapes/marquee.h"
#include "platform/windows/window.h"
#include "toolkit/controls/list_window.h"

namespace loom {

struct ListWindowState {
    enum class Press { None, OnNothing, OnRow };

    ListWindowOwner* owner = nullptr;
    int rowHeight = 1;
    std::vector<ListWindowRow> rows;
    int top = 1;
    Press press = Press::None;
    Point pressPoint;
    std::unique_ptr<Marquee> marquee;

    int count() const { return int(rows.size()); }
    bool hasRow(int index) const { return index >= 1 && index <= count(); }
    ListWindowRow& row(int index) { return rows[size_t(index - 1)]; }
    /// Whether or not that row exists.
    int indexAt(int y) const { return top + y / rowHeight; }
};

/// Null while no owner is attached.
inline ListWindowState* listWindowState(Window list) {
    auto* state = windowData<ListWindowState>(list);
    return state && state->owner ? state : nullptr;
}

void wlistUpdateScrollRange(Window list);

}  // namespace loom
