/*
 * Draws the strip of icon buttons, flags and colour chips, and turns mouse input on it into drags,
 * colour changes and tool tips. Constant tables describe either one tall window or, on a low
 * screen, two smaller ones; a null compactWindow tells that the single layout is in use. Painting
 * and hit testing read the same tables, so a button is drawn where it answers the mouse. A press
 * starts a drag, whose moves, release and loss of capture come back through the window procedure
 * and go on to the functions of icon_drag.
 */
#include "mapwin/palette/icon_palette.h"

#include <span>

#include "components/sprites/sprite_assets.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "displayedit/session/session.h"
#include "graphics/colors/course_colors.h"
#include "mapwin/map/icon_picture.h"
#include "mapwin/map/map_windows.h"
#include "mapwin/map/open_icon.h"
#include "mapwin/map/selection.h"
#include "mapwin/map/title_editor.h"
#include "mapwin/palette/icon_drag.h"
#include "platform/controls/tool_tip.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "platform/windows/window.h"
#include "storage/document/course.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

constexpr std::string_view kPaletteClass = "CLX_PAL_CLASS";
constexpr Point kPaletteCorner{4, 4};
constexpr Size kPaletteSize{29, 444};
constexpr int kButtonWidth = 29;
constexpr int kChipSide = 11;
/// On a screen less high the flags and the chips move into a second window below the first.
constexpr int kSmallScreenHeight = 400;
constexpr Size kCompactSize{100, 82};
constexpr int kCompactGap = 8;

// The 15 buttons count from this text by their index in kButtons, so the last takes 8097, just
// below the text of the chips.
constexpr int kFirstTipText = 8083;
constexpr int kIconColorTipText = 8098;
constexpr int kSpriteTipText = 8099;
constexpr int kKnowledgeObjectTipText = 8100;
constexpr size_t kLongestKindName = 64;

// Heights differ from button to button, so each entry has its own top and bottom, while the width
// is fixed. endsGroup puts a dividing line at the foot of the button.
struct PaletteButton {
    PaletteItem item;
    int top;
    int bottom;
    bool endsGroup = false;
    int left = 0;

    Rect rect() const { return {left, top, left + kButtonWidth, bottom}; }
};

/// In the order of their tips.
constexpr PaletteButton kButtons[] = {
    {IconType::Display, 0, 24},        {IconType::Motion, 24, 48},        {IconType::Erase, 48, 71},
    {IconType::Wait, 71, 95},          {IconType::Navigate, 95, 113},     {IconType::Framework, 113, 138},
    {IconType::Decision, 138, 162},    {IconType::Interaction, 162, 186}, {IconType::Calc, 186, 205},
    {IconType::Map, 205, 228, true},   {IconType::Movie, 228, 252},       {IconType::Sound, 252, 274},
    {IconType::Video, 274, 297, true}, {MapMark::StartFlag, 297, 323},    {MapMark::StopFlag, 323, 350, true},
};

/// The new icons in two columns, so that the compact palette fits on the screen.
constexpr PaletteButton kCompactIcons[] = {
    {IconType::Display, 0, 24},
    {IconType::Motion, 24, 48},
    {IconType::Erase, 48, 71},
    {IconType::Wait, 71, 95},
    {IconType::Navigate, 95, 113},
    {IconType::Framework, 113, 138},
    {IconType::Decision, 138, 162},
    {IconType::Interaction, 0, 24, false, kButtonWidth},
    {IconType::Calc, 24, 43, false, kButtonWidth},
    {IconType::Map, 43, 66, true, kButtonWidth},
    {IconType::Movie, 66, 90, false, kButtonWidth},
    {IconType::Sound, 90, 112, false, kButtonWidth},
    {IconType::Video, 112, 135, true, kButtonWidth},
};
// As high as the first column, which ends at 162; the second ends at 135.
constexpr Size kCompactFirstSize{2 * kButtonWidth, 162};

/// The flags side by side above the chips.
constexpr PaletteButton kCompactFlags[] = {
    {MapMark::StartFlag, 2, 28, false, 18},
    {MapMark::StopFlag, 2, 29, false, 53},
};

/// What one palette window shows, in its client area.
struct PaletteLayout {
    // Views a static table, so the address of a button stays valid and can identify it in hovered.
    std::span<const PaletteButton> buttons;
    Rect chips;  ///< empty for none
    // Zero where there are no chips. iconPaletteChipRect divides by it and therefore takes its
    // layout from chipLayout, which picks one that has chips.
    int chipsPerRow = 0;
};

// Both chip areas hold 16 cells of 11 by 11: 22 by 88 makes 2 columns of 8 rows, 88 by 22 makes 8
// columns of 2 rows. The area and chipsPerRow have to change together.
constexpr PaletteLayout kFullLayout{kButtons, Rect::at({3, 352}, {22, 88}), 2};
constexpr PaletteLayout kCompactFirstLayout{kCompactIcons};
constexpr PaletteLayout kCompactSecondLayout{kCompactFlags, Rect::at({6, 50}, {88, 22}), 8};

// Set only while the palette consists of two windows; the layout functions choose by it.
Window compactWindow;
// One pointer for both windows, null when no button is under the mouse. It points into a table of
// the layout in use.
const PaletteButton* hovered = nullptr;

const PaletteLayout& layoutOf(Window window) {
    if (!compactWindow) return kFullLayout;
    return window == compactWindow ? kCompactSecondLayout : kCompactFirstLayout;
}

const PaletteLayout& chipLayout() { return compactWindow ? kCompactSecondLayout : kFullLayout; }

const PaletteButton* buttonIn(const PaletteLayout& layout, PaletteItem item) {
    const auto found = std::ranges::find(layout.buttons, item, &PaletteButton::item);
    return found == layout.buttons.end() ? nullptr : &*found;
}

/// The button of the window that shows it.
const PaletteButton* buttonOf(PaletteItem item) {
    if (!compactWindow) return buttonIn(kFullLayout, item);
    const PaletteButton* button = buttonIn(kCompactFirstLayout, item);
    return button ? button : buttonIn(kCompactSecondLayout, item);
}

/// Its place in the order of the tips.
int buttonIndex(const PaletteButton& button) {
    // Searches kButtons by item, because the compact tables have their own order: StartFlag is
    // first in kCompactFlags but has index 13 here. An item of a compact table must therefore be
    // in kButtons too.
    return int(std::ranges::find(kButtons, button.item, &PaletteButton::item) - std::begin(kButtons));
}

const PaletteButton* buttonAt(Window window, Point point) {
    const PaletteLayout& layout = layoutOf(window);
    const auto found = std::ranges::find_if(
        layout.buttons, [point](const PaletteButton& button) { return button.rect().contains(point); });
    return found == layout.buttons.end() ? nullptr : &*found;
}

bool onChips(Window window, Point point) { return layoutOf(window).chips.contains(point); }

// Needs a point that onChips accepts. In the full layout (15, 380) lies (12, 28) inside the chips;
// whole divisions by 11 give row 2 and column 1, hence colour 2 * 2 + 1 = 5. iconPaletteChipRect
// is the inverse.
IconColor chipAt(Window window, Point point) {
    const PaletteLayout& layout = layoutOf(window);
    const Point within = point - layout.chips.topLeft();
    return IconColor(within.y / kChipSide * layout.chipsPerRow + within.x / kChipSide);
}

void paint(Window window) {
    const PaintScope scope(window);
    const Dc dc = scope.dc();
    const PaletteLayout& layout = layoutOf(window);
    const Color face = systemColor(SystemColor::ButtonFace);
    const Color rule = mixColors(face, systemColor(SystemColor::ButtonShadow), 60);
    fillRect(dc, clientRect(window), face);
    for (const PaletteButton& button : layout.buttons) {
        const Rect rect = button.rect();
        if (&button == hovered) fillRect(dc, rect, mixColors(face, systemColor(SystemColor::Highlight), 25));
        if (button.endsGroup)
            fillRect(dc, {rect.left + 3, rect.bottom - 1, rect.left + 26, rect.bottom}, rule);
        const MapMark* flag = std::get_if<MapMark>(&button.item);
        // A flag that is set on a map or being dragged from here leaves its place blank. The place
        // still answers a press, which takes the flag back into the hand.
        if (!flag || !(mapMarkIsSet(*flag) || iconDragIsFrom(*flag)))
            drawGlyphCentered(dc, iconPalettePicture(button.item), rect);
    }
    if (layout.chips.empty()) return;
    for (int index = 0; index < kIconColorCount; ++index) {
        const Rect chip = iconPaletteChipRect(IconColor(index));
        fillRect(dc, chip, colorTableEntry(IconColor(index)));
        // The frame reaches one pixel past the chip to the right and below, so neighbouring chips
        // share a line.
        frameRect(dc, {chip.left, chip.top, chip.right + 1, chip.bottom + 1}, kDarkGray);
    }
}

void setHovered(const PaletteButton* button) {
    // Repaints only when the button changes, not at each mouse move.
    if (std::exchange(hovered, button) != button) iconPaletteUpdateFlags();
}

void mouseMove(const Message& message) {
    const MouseKeys keys = message.mouseKeys();
    // While a mouse button is down there is neither highlight nor tip, as the moves may belong to
    // a drag that has captured the mouse.
    const PaletteButton* button =
        keys.hasAny(kMouseButtons) ? nullptr : buttonAt(message.window, message.point);
    setHovered(isCourseOpen() ? button : nullptr);
    // Holds for the left button alone: with Control down as well, the relink target found so far
    // is kept. Without a drag the call returns at once.
    if (keys == MouseKey::Left) iconPaletteTrackLinkTarget(clientToScreen(message.window, message.point));

    if (button) {
        offerToolTip(message.window, button->rect(), iconPaletteTip(button->item));
    } else if (!keys.hasAny(kMouseButtons) && onChips(message.window, message.point)) {
        offerToolTip(message.window, layoutOf(message.window).chips, strLoadText(kIconColorTipText));
    } else {
        withdrawToolTip();
    }
}

void colorSelection(IconColor color) {
    // The palette refuses activation, so the active child is still the window whose icons are to
    // be coloured.
    const Window window = wndActiveChild();
    if (mapHasSelection(window))
        editOpPerform({.code = EditOpCode::SetColor, .window = window, .value = raw(color)});
}

void press(Window window, Point point) {
    withdrawToolTip();
    // The order counts, since tbClose and mapEndTitleEdits act as well as answer. Without a course
    // neither runs, and a refusal from either ends the press here.
    if (!isCourseOpen() || !tbClose() || !mapEndTitleEdits()) return;
    mapPresentationPause();
    // Chips come before the deselection below, which would empty the selection that is to be
    // coloured.
    if (onChips(window, point)) return colorSelection(chipAt(window, point));

    const PaletteButton* button = buttonAt(window, point);
    if (!button) return;
    mapMarkClear(MapMark::PasteHand);
    mapDeselectAll(mapActiveWindow());
    iconPaletteBeginDrag(button->item);
}

Answer iconPaletteWndProc(const Message& message) {
    // The map that the author works in stays the active window.
    if (message.id == Msg::MouseActivate) return raw(MouseActivation::NoActivate);
    if (const std::optional<Answer> answer = wndChildMessage(message)) return *answer;
    switch (message.id) {
    case Msg::Paint: paint(message.window); break;
    case Msg::MouseMove: mouseMove(message); break;
    case Msg::MouseLeave: setHovered(nullptr); break;
    case Msg::LeftDown: press(message.window, message.point); break;
    case Msg::LeftUp:
        // Capture brings the release here even when the mouse is over another window, so the point
        // goes on in screen coordinates.
        iconPaletteDrop(clientToScreen(message.window, message.point),
                        message.mouseKeys().has(MouseKey::Control));
        break;
    // Comes also when iconDragCancel itself releases the capture; the drag is already cleared by
    // then, and the second call does nothing.
    case Msg::CaptureChanged: iconDragCancel(); break;
    default: return defaultWindowProc(message);
    }
    return 0;
}

}  // namespace

namespace {

// The size is that of the client area, to which the border is added, so the tables can use client
// coordinates as they stand. The id tells the windows apart: 0 for the first, 1 for the second.
Window createPaletteWindow(Point corner, Size size, uint32_t id) {
    const WindowStyles style = WindowStyle::Child | WindowStyle::Visible | WindowStyle::Border;
    const Rect client = Rect::at(wndptWorkspaceToScreen(corner, PlaceOrigin::MainWindow), size);
    const Window window = createWindow({.className = std::string(kPaletteClass),
                                        .style = style,
                                        .rect = wndRectForClientAt(style, false, client),
                                        .parent = wndMainWindow()});
    if (!window) return {};
    wndRegister(window, WindowType::IconPalette, id);
    setWindowPosition(window, {.stacking = Stacking::bottom()});
    return window;
}

}  // namespace

bool screenIsSmall() { return desktopSize().height < kSmallScreenHeight; }

bool iconPaletteCreate() {
    registerWindowClass({.name = std::string(kPaletteClass), .proc = iconPaletteWndProc});
    const bool compact = screenIsSmall();
    const Size size = compact ? kCompactFirstSize : kPaletteSize;
    const Window window = createPaletteWindow(kPaletteCorner, size, 0);
    if (!window || !compact) return bool(window);

    const Point below{kPaletteCorner.x,
                      kPaletteCorner.y + size.height + 2 * kWindowBorderWidth + kCompactGap};
    compactWindow = createPaletteWindow(below, kCompactSize, 1);
    // The compact palette exists whole or not at all: without the second window the first goes
    // too, and the caller gets false.
    if (!compactWindow) wndDestroy(window);
    return bool(compactWindow);
}

void iconPaletteShutdown() {
    hovered = nullptr;
    // The variable is emptied before the window goes, so it does not name a destroyed window.
    wndDestroy(std::exchange(compactWindow, Window()));
    wndDestroy(iconPaletteWindow());
}

int iconPaletteFreeLeft() {
    // Takes the wider of the two compact windows, 100 against 58. The full palette gives 4 + 29 +
    // 4 = 37 plus two borders.
    const int width = screenIsSmall() ? kCompactSize.width : kPaletteSize.width;
    return kPaletteCorner.x + width + 2 * kWindowBorderWidth + kPaletteCorner.x;
}

Window iconPaletteWindow() { return wndFindByTypeId(WindowType::IconPalette, 0); }

Window iconPaletteWindowOf(PaletteItem item) {
    // An item with no button at all also lands in the second window when there is one.
    return compactWindow && !buttonIn(kCompactFirstLayout, item) ? compactWindow : iconPaletteWindow();
}

Window iconPaletteChipWindow() { return compactWindow ? compactWindow : iconPaletteWindow(); }

bool iconPaletteIsWindow(Window window) { return window && wndTypeOf(window) == WindowType::IconPalette; }

void paletteShowAll(bool show) {
    for (const Window window : {iconPaletteWindow(), compactWindow})
        showWindow(window, show ? ShowCommand::ShowNoActivate : ShowCommand::Hide);
}

void iconPaletteUpdateFlags() {
    // Both windows are redrawn whole, which is why setHovered can use this for the highlight as
    // well.
    invalidateWindow(iconPaletteWindow(), false);
    invalidateWindow(compactWindow, false);
}

const std::string& iconPaletteTip(PaletteItem item) {
    // Sprite and KnowledgeObject have no button, so their texts are chosen by hand; any other item
    // without one would get the knowledge object's text.
    if (const PaletteButton* button = buttonOf(item)) return strLoadText(kFirstTipText, buttonIndex(*button));
    return strLoadText(item == PaletteItem(IconType::Sprite) ? kSpriteTipText : kKnowledgeObjectTipText);
}

std::string iconPaletteTipOf(IconId icon) {
    if (iconType(icon) == IconType::Sprite) {
        // Without a name from the plug-in the general tip for Sprite icons is used.
        if (std::optional<std::string> name = spriteDisplayName(icon))
            return strCopyN(*name, kLongestKindName + 1);
    }
    return iconPaletteTip(iconType(icon));
}

Glyph iconPalettePicture(PaletteItem item) {
    if (const IconType* type = std::get_if<IconType>(&item)) return mapIconTypePicture(*type);
    return item == PaletteItem(MapMark::StartFlag) ? Glyph::StartFlag : Glyph::StopFlag;
}

std::optional<int> iconPaletteButtonAt(Window window, Point point) {
    const PaletteButton* button = buttonAt(window, point);
    return button ? std::optional(buttonIndex(*button)) : std::nullopt;
}

bool iconPaletteColorAt(Window window, Point point) { return onChips(window, point); }

// An item without a button gives an empty rectangle.
Rect iconPaletteButtonRect(PaletteItem item) { return buttonOf(item) ? buttonOf(item)->rect() : Rect(); }

Rect iconPaletteChipRect(IconColor color) {
    const PaletteLayout& layout = chipLayout();
    // For colour 5 with 2 chips per row the cell is column 1, row 2, which is (11, 22) from the
    // corner of the chips.
    const Point cell{raw(color) % layout.chipsPerRow * kChipSide,
                     raw(color) / layout.chipsPerRow * kChipSide};
    return Rect::at(layout.chips.topLeft() + cell, {kChipSide, kChipSide});
}

}  // namespace loom
