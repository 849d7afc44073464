/*
 * Prints a map's flowline over several pages by making the normal layout believe in a larger
 * window. While a WholeMapLayout lives, `printed` holds the map and its enlarged client size,
 * which mapClientSize and mapScrollOffset ask for first. mapPrintContents then paints the same
 * flowlines once for each page, shifted and clipped to its strip.
 */
#include "mapwin/map/map_printing.h"

#include "mapwin/map/layout.h"
#include "mapwin/map/painting.h"
#include "mapwin/map/place.h"
#include "mapwin/map/window_state.h"
#include "toolkit/printing/printing.h"

namespace loom {
namespace {

struct PrintedMap {
    IconId map;
    Size client;
};

std::optional<PrintedMap> printed;

/// Lays the map out whole while it lives.
class WholeMapLayout {
public:
    explicit WholeMapLayout(IconId map) {
        const Size window = mapClientSize(map);
        // Set before the content is measured, so that this happens without scrolling; until then
        // the window's own size serves as the client area.
        printed = PrintedMap{map, window};
        const Size content = mapContentSize(map);
        printed->client = {std::max(window.width, content.width), std::max(window.height, content.height)};
    }
    WholeMapLayout(const WholeMapLayout&) = delete;
    WholeMapLayout& operator=(const WholeMapLayout&) = delete;
    ~WholeMapLayout() { printed.reset(); }
};

/// Where the page that starts at `top` ends: above the first row that it would cut, unless that row
/// starts the page.
int pageEnd(IconId map, int top, int pageHeight) {
    const int limit = top + pageHeight;
    int end = limit;
    for (ChildList list : mapShownLists(map)) {
        for (const MapRow& row : mapRows(map, list)) {
            if (row.start > top && row.start < end && row.end > limit) end = row.start;
        }
    }
    return end;
}

}  // namespace

int mapPrintWidth(IconId map) {
    const WholeMapLayout whole(map);
    return printed->client.width;
}

int mapPrintContents(IconId map) {
    const MapPrintScope onPaper;
    const WholeMapLayout whole(map);
    const Size client = printed->client;
    const int pageHeight = printPageSize().height;
    // Without a positive height the loop below would never get further down.
    if (pageHeight <= 0) return 0;

    int pages = 0;
    for (int top = 0; top < client.height; ++pages) {
        const int bottom = pageEnd(map, top, pageHeight);
        const Dc page = printPage();
        // Brings the map's height `top` to the upper edge of the paper; the clipping keeps out the
        // row left for the next page.
        dcSetWindowOrg(page, {0, top});
        intersectClipRect(page, {0, top, client.width, bottom});
        mapPaintFlowlines(page, map);
        printNewPage();
        top = bottom;
    }
    return pages;
}

std::optional<Size> mapPrintedClientSize(IconId map) {
    // Other maps keep the size of their own windows during the print.
    if (printed && printed->map == map) return printed->client;
    return std::nullopt;
}

}  // namespace loom
