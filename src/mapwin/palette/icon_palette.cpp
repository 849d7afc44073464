#include "mapwin/palette/icon_palette.h"

#include "components/sprites/sprite_assets.h"
#include "core/text/string_table.h"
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
constexpr Rect kChipArea = Rect::at({3, 352}, {22, 88});
constexpr int kChipSide = 11;
constexpr int kChipsPerRow = 2;

constexpr int kFirstTipText = 8083;
constexpr int kIconColorTipText = 8098;
constexpr int kSpriteTipText = 8099;
constexpr int kKnowledgeObjectTipText = 8100;
constexpr size_t kLongestKindName = 64;

struct PaletteButton {
    PaletteItem item;
    int top;
    int bottom;
    bool endsGroup = false;

    Rect rect() const { return {0, top, kPaletteSize.width, bottom}; }
};

/// In the order of their tips.
constexpr PaletteButton kButtons[] = {
    {IconType::Display, 0, 24},        {IconType::Motion, 24, 48},        {IconType::Erase, 48, 71},
    {IconType::Wait, 71, 95},          {IconType::Navigate, 95, 113},     {IconType::Framework, 113, 138},
    {IconType::Decision, 138, 162},    {IconType::Interaction, 162, 186}, {IconType::Calc, 186, 205},
    {IconType::Map, 205, 228, true},   {IconType::Movie, 228, 252},       {IconType::Sound, 252, 274},
    {IconType::Video, 274, 297, true}, {MapMark::StartFlag, 297, 323},    {MapMark::StopFlag, 323, 350, true},
};

const PaletteButton* hovered = nullptr;

const PaletteButton* buttonOf(PaletteItem item) {
    const auto found = std::ranges::find(kButtons, item, &PaletteButton::item);
    return found == std::end(kButtons) ? nullptr : found;
}

const PaletteButton* buttonAt(Point point) {
    const auto found = std::ranges::find_if(
        kButtons, [point](const PaletteButton& button) { return button.rect().contains(point); });
    return found == std::end(kButtons) ? nullptr : found;
}

IconColor chipAt(Point point) {
    const Point within = point - kChipArea.topLeft();
    return IconColor(within.y / kChipSide * kChipsPerRow + within.x / kChipSide);
}

void paint(Window window) {
    const PaintScope scope(window);
    const Dc dc = scope.dc();
    const Color face = systemColor(SystemColor::ButtonFace);
    const Color rule = mixColors(face, systemColor(SystemColor::ButtonShadow), 60);
    fillRect(dc, clientRect(window), face);
    for (const PaletteButton& button : kButtons) {
        const Rect rect = button.rect();
        if (&button == hovered) fillRect(dc, rect, mixColors(face, systemColor(SystemColor::Highlight), 25));
        if (button.endsGroup)
            fillRect(dc, {kChipArea.left, rect.bottom - 1, kChipArea.right + 1, rect.bottom}, rule);
        const MapMark* flag = std::get_if<MapMark>(&button.item);
        if (!flag || !(mapMarkIsSet(*flag) || iconDragIsFrom(*flag)))
            drawGlyphCentered(dc, iconPalettePicture(button.item), rect);
    }
    for (int index = 0; index < kIconColorCount; ++index) {
        const Rect chip = iconPaletteChipRect(IconColor(index));
        fillRect(dc, chip, colorTableEntry(IconColor(index)));
        frameRect(dc, {chip.left, chip.top, chip.right + 1, chip.bottom + 1}, kDarkGray);
    }
}

void setHovered(const PaletteButton* button) {
    if (std::exchange(hovered, button) != button) iconPaletteUpdateFlags();
}

void mouseMove(const Message& message) {
    const MouseKeys keys = message.mouseKeys();
    const PaletteButton* button = keys.hasAny(kMouseButtons) ? nullptr : buttonAt(message.point);
    setHovered(isCourseOpen() ? button : nullptr);
    if (keys == MouseKey::Left) iconPaletteTrackLinkTarget(clientToScreen(message.window, message.point));

    if (button) {
        offerToolTip(message.window, button->rect(), iconPaletteTip(button->item));
    } else if (!keys.hasAny(kMouseButtons) && kChipArea.contains(message.point)) {
        offerToolTip(message.window, kChipArea, strLoadText(kIconColorTipText));
    } else {
        withdrawToolTip();
    }
}

void colorSelection(IconColor color) {
    const Window window = wndActiveChild();
    if (mapHasSelection(window))
        editOpPerform({.code = EditOpCode::SetColor, .window = window, .value = raw(color)});
}

void press(Point point) {
    withdrawToolTip();
    if (!isCourseOpen() || !tbClose() || !mapEndTitleEdits()) return;
    mapPresentationPause();
    if (kChipArea.contains(point)) return colorSelection(chipAt(point));

    const PaletteButton* button = buttonAt(point);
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
    case Msg::LeftDown: press(message.point); break;
    case Msg::LeftUp:
        iconPaletteDrop(clientToScreen(message.window, message.point),
                        message.mouseKeys().has(MouseKey::Control));
        break;
    case Msg::CaptureChanged: iconDragCancel(); break;
    default: return defaultWindowProc(message);
    }
    return 0;
}

}  // namespace

bool iconPaletteCreate() {
    registerWindowClass({.name = std::string(kPaletteClass), .proc = iconPaletteWndProc});
    const WindowStyles style = WindowStyle::Child | WindowStyle::Visible | WindowStyle::Border;
    const Rect client =
        Rect::at(wndptWorkspaceToScreen(kPaletteCorner, PlaceOrigin::MainWindow), kPaletteSize);
    const Window window = createWindow({.className = std::string(kPaletteClass),
                                        .style = style,
                                        .rect = wndRectForClientAt(style, false, client),
                                        .parent = wndMainWindow()});
    if (!window) return false;
    wndRegister(window, WindowType::IconPalette);
    setWindowPosition(window, {.stacking = Stacking::bottom()});
    return true;
}

void iconPaletteShutdown() {
    hovered = nullptr;
    wndDestroy(iconPaletteWindow());
}

Window iconPaletteWindow() { return wndFindByType(WindowType::IconPalette); }

void paletteShowAll(bool show) {
    showWindow(iconPaletteWindow(), show ? ShowCommand::ShowNoActivate : ShowCommand::Hide);
}

void iconPaletteUpdateFlags() { invalidateWindow(iconPaletteWindow(), false); }

const std::string& iconPaletteTip(PaletteItem item) {
    if (const PaletteButton* button = buttonOf(item))
        return strLoadText(kFirstTipText, int(button - kButtons));
    return strLoadText(item == PaletteItem(IconType::Sprite) ? kSpriteTipText : kKnowledgeObjectTipText);
}

std::string iconPaletteTipOf(IconId icon) {
    if (iconType(icon) == IconType::Sprite) {
        if (std::optional<std::string> name = spriteDisplayName(icon))
            return name->substr(0, kLongestKindName);
    }
    return iconPaletteTip(iconType(icon));
}

Glyph iconPalettePicture(PaletteItem item) {
    if (const IconType* type = std::get_if<IconType>(&item)) return mapIconTypePicture(*type);
    return item == PaletteItem(MapMark::StartFlag) ? Glyph::StartFlag : Glyph::StopFlag;
}

std::optional<int> iconPaletteButtonAt(Point point) {
    const PaletteButton* button = buttonAt(point);
    return button ? std::optional(int(button - std::begin(kButtons))) : std::nullopt;
}

bool iconPaletteColorAt(Point point) { return kChipArea.contains(point); }

Rect iconPaletteButtonRect(PaletteItem item) { return buttonOf(item) ? buttonOf(item)->rect() : Rect(); }

Rect iconPaletteChipRect(IconColor color) {
    const Point cell{raw(color) % kChipsPerRow * kChipSide, raw(color) / kChipsPerRow * kChipSide};
    return Rect::at(kChipArea.topLeft() + cell, {kChipSide, kChipSide});
}

}  // namespace loom
