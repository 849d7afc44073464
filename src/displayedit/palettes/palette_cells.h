#pragma once

// What the cells of each palette show and do. They count from 0, row by row.

#include <span>
#include <vector>

#include "displayedit/objects/attributes.h"
#include "toolkit/windows/window_geometry.h"
#include "toolkit/windows/window_types.h"

namespace loom {

struct CellSection {
    int count;
    int columns;
    Size cell;
    void (*draw)(Dc, const Rect&, int cell);
    void (*choose)(int cell);
    /// The one that stands for these attributes.
    std::optional<int> (*shown)(const KnownAttributes&);
};

struct CellPalette {
    std::string className;
    int title;  ///< In the string table.
    WindowType type;
    PalettePlace place;
    std::vector<CellSection> sections;
};

std::span<const CellPalette> cellPalettes();

}  // namespace loom
