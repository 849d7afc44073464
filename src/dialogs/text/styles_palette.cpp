/*
 * Shows the named styles of a file in a small resizable window, each with a mark for how far the
 * selected text uses it, and applies or removes a style when its row is pressed. The opener builds
 * the window and its list, restores the stored size and then registers a watcher, through which
 * each report of usage refills the list. The rows and the snapping flag are single objects shared
 * by the whole file, which works because the opener refuses a second palette. Destroying the
 * window takes the watcher away again.
 */
#include "dialogs/text/styles_palette.h"

#include "core/text/string_table.h"
#include "dialogs/text/style_editing.h"
#include "displayedit/palettes/palette_window.h"
#include "displayedit/session/session.h"
#include "displayedit/typing/named_styles.h"
#include "graphics/ui_fonts.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "storage/groups/file_group.h"
#include "toolkit/controls/list_window.h"
#include "toolkit/dialog/frames_3d.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/windoid.h"

namespace loom {
namespace {

constexpr std::string_view kClassName = "styles";
constexpr int kTitleText = 7520;
constexpr int kListId = 100;

/// Of the window, when the course keeps none or keeps a side of 0.
constexpr Size kUsualSize{150, 120};
constexpr int kShortestSide = 20;
/// What the author can make it, by dragging its frame: this wide and a row high.
constexpr int kNarrowestTracked = 100;
// Holds the mark, which is drawn 13 pixels high, even when the font's lines are lower.
constexpr int kShortestRow = 14;
constexpr int kMarkLeft = 4;
/// The box is drawn a pixel wider and higher than it is.
constexpr int kMarkSide = 12;
// The mark ends at 4 + 13 = 17, which leaves 5 pixels before the name.
constexpr int kNameLeft = 22;

// The list, the snapping to whole rows and the smallest height must all use this same value.
int rowHeight() { return std::max(uiFontGet(UiFont::Label).lineHeight(), kShortestRow); }

// An unused style leaves the box empty, a mixed one gets a gray square inside it, and a used one a
// check mark.
void drawMark(Dc dc, const Rect& box, StyleUse use) {
    draw3DRect(dc, box, {.emphasized = true}, kWhite);
    if (use == StyleUse::Mixed) fillRect(dc, box.inflated(-3), kGray);
    if (use != StyleUse::Used) return;
    // The same line twice, the second a pixel lower, makes a stroke two pixels thick.
    for (int thickness = 0; thickness < 2; ++thickness) {
        const Point at = box.topLeft() + Point{0, thickness};
        drawPolyline(dc, std::array{at + Point{3, 6}, at + Point{5, 8}, at + Point{11, 2}});
    }
}

/// The value of a row is the bits of its `TextStyleId`.
class StyleRows : public ListWindowOwner {
public:
    void show(Window list, const StyleUsage& usage) {
        usage_ = usage;
        // Read before the list is cleared and put back once it is full, so that a change of usage
        // does not scroll the author away from the rows in view.
        const int top = wlistTopIndex(list);
        wlistClear(list);
        for (const TextStyleId style :
             txtStylesToDefine(IconId(wndIdOf(wndFindByType(WindowType::Toolbox))).file())) {
            // The default style and the local ones, which txtStylesToDefine also gives, are left
            // out.
            if (txtStyleLock(style).isNamed() && !txtStyleIsDefault(style)) wlistAdd(list, {style.bits()});
        }
        wlistSetTop(list, top);
        // The rows may be the same as before while their marks differ, so the whole list is
        // painted again.
        invalidateWindow(list);
    }

private:
    void drawRow(Dc dc, int, const ListWindowRow& row, const Rect& rect) override {
        const TextStyleId style(row.value);
        drawMark(
            dc,
            Rect::at({kMarkLeft, rect.top + (rect.height() - kMarkSide) / 2}, {kMarkSide + 1, kMarkSide + 1}),
            usage_.get(style.number()));
        uiFontSelect(dc, UiFont::Label);
        setTextColor(dc, systemColor(SystemColor::WindowText));
        drawText(dc, {kNameLeft, rect.top, rect.right, rect.bottom}, txtStyleName(style),
                 {.alignY = AlignY::Center, .ellipsis = true});
    }

    bool onListPress(const ListWindowMouse& press) override {
        const TextStyleId style(press.row.value);
        // The style may have been removed since the list was filled, so the row's value is checked
        // before use.
        if (press.index == 0 || !txtStyleExists(style) || !dispEditCurrentIcon()) return false;
        // Asks for the usage afresh instead of relying on usage_. Only an unused style is applied:
        // a press on a mixed one removes it, as on a used one.
        tbStylesInUse().get(style.number()) == StyleUse::Unused ? tbApplyNamedStyle(style)
                                                                : tbRemoveNamedStyle(style);
        tbNotifyStyles();
        return false;
    }

    StyleUsage usage_;
} rows;

/// While the palette takes its height back to whole rows.
bool snapping = false;

Answer stylesPaletteProc(const Message& message) {
    // The watcher holds the handle of the list, which goes with this window.
    if (message.id == Msg::Destroy) tbWatchStyles({});
    if (message.id == Msg::Size) {
        // The palette holds whole rows: a height between two is taken back to the one above.
        Size size = message.clientSize();
        // With rows of 14, a height of 100 has 2 to spare and becomes 98. A height of one row or
        // less is left as it is.
        const int spare = size.height > rowHeight() ? size.height % rowHeight() : 0;
        size.height -= spare;
        resizeWindow(childWindowById(message.window, kListId), size);
        // Resizing the window brings another Size message while this one is handled, and the flag
        // keeps that one from snapping again. The test of spare comes first, so that the flag is
        // set only where it is also cleared.
        if (spare > 0 && !std::exchange(snapping, true)) {
            const Rect outer = windowRect(message.window);
            resizeWindow(message.window, {outer.width(), outer.height() - spare});
            snapping = false;
        }
    }
    if (message.id == Msg::GetMinMaxInfo) {
        // The limit is for the outer window, so the height of its frame is added to that of one
        // row.
        const Rect oneRow = windowRectForClient({0, 0, 0, rowHeight()}, windowStyle(message.window));
        message.payload<SizeLimits>().minimumSize = {kNarrowestTracked, oneRow.height()};
        return 0;
    }
    // Size and Destroy come here too: the palette's own handling adds to the common one, and
    // windoidProc gets what tbPaletteProc leaves unanswered.
    const std::optional<Answer> answer = tbPaletteProc(message);
    return answer ? *answer : windoidProc(message);
}

/// The course keeps the window's rectangle. A side that it does not give, or gives turned round, is the
/// usual one.
Size storedSize() {
    // Without a stored rectangle both sides are 0 and become the usual ones. A stored 0 by 10
    // gives 150 by 20.
    Size size = fgGetRect(tbSettingsRecord(), raw(PalettePlace::Styles)).value_or(Rect()).size();
    if (size.width <= 0) size.width = kUsualSize.width;
    if (size.height <= 0) size.height = kUsualSize.height;
    return {std::max(size.width, kShortestSide), std::max(size.height, kShortestSide)};
}

void restoreSize(Window palette) {
    const Size size = storedSize();
    // A size kept from a larger screen is cut down to this one.
    const Size room = desktopSize();
    resizeWindow(palette, {std::min(size.width, room.width), std::min(size.height, room.height)});
}

Window openStylesPalette(const WindowRequest& request) {
    if (wndFindByType(WindowType::StylesPalette)) return {};
    const Window palette = tbCreatePalette({.className = std::string(kClassName),
                                            .title = strLoadText(kTitleText),
                                            .type = WindowType::StylesPalette,
                                            .id = request.id,
                                            .place = PalettePlace::Styles,
                                            .clientSize = kUsualSize});
    if (!palette) return {};
    // Lets the author drag the edges, which the Size and GetMinMaxInfo branches of the window
    // procedure then keep in bounds.
    setWindowStyle(palette, windowStyle(palette) | WindowStyle::SizingFrame);
    const Window list = wlistCreate(palette, kListId, clientRect(palette), rowHeight(), rows);
    // Comes after the list is made, so that the Size message finds the list and fits it to the
    // restored window.
    restoreSize(palette);
    tbWatchStyles([list](const StyleUsage& usage) { rows.show(list, usage); });
    // The watcher only hears of later reports, so the first filling is done here, before the
    // window is shown.
    rows.show(list, tbStylesInUse());
    windoidShow(palette, true);
    return {};
}

}  // namespace

void stylesPaletteRegister() {
    registerWindowClass(
        {.name = std::string(kClassName), .proc = stylesPaletteProc, .background = SystemColor::Window});
    windSetOpener(WindowType::StylesPalette, openStylesPalette);
}

}  // namespace loom
