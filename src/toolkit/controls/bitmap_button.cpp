/*
 * Runs a small artwork button as its own window class. Creation attaches a `BitmapButton` to the
 * window, and the window procedure reads it for every later message. Presses and releases change
 * its pressed flag through `bmpbutSetChecked`, which repaints at once, while clicks reach the
 * parent as posted commands. Painting picks one of three looks by style and greys a disabled
 * button last. The class has to be registered before `bmpbutCreate` is called, and artwork can be
 * set only once the window exists, since it may resize it.
 */
#include "toolkit/controls/bitmap_button.h"

#include "core/text/strings.h"
#include "platform/controls/control.h"
#include "platform/controls/tool_tip.h"
#include "platform/drawing/art.h"
#include "platform/drawing/blit.h"
#include "platform/drawing/dc.h"
#include "platform/drawing/shapes.h"
#include "platform/drawing/text.h"
#include "platform/windows/focus.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

using Style = BitmapButtonStyle;

// The state of one button, attached to its window. The style and the tip are fixed at creation;
// the artwork and the pressed flag change later.
struct BitmapButton {
    Flags<Style> style;
    std::string tip;
    std::string art;
    std::string pressedArt;
    bool pressed = false;

    // Serves both as the number of bevel lines on a face and as the shadow width of a flat button,
    // so it also enters the window size in `bmpbutSetArt`.
    int edgeWidth() const { return style.has(Style::Thin) ? 1 : 2; }
    const std::string& shownArt() const { return pressed && !pressedArt.empty() ? pressedArt : art; }
};

// Looks without a face are painted on this color so that they blend into the parent. A parent
// whose class is not found or names no background counts as having the window color.
Color parentBackground(Window window) {
    const WindowClass* parent = findWindowClass(windowClassName(parentWindow(window)));
    return systemColor(parent && parent->background ? *parent->background : SystemColor::Window);
}

/// The face shows no more of its window text than this.
constexpr size_t kLongestLabel = 64;

/// A greyed button keeps every other pixel of its top left corner and whitens the rest.
constexpr Size kGreyedArea{128, 128};

/// Where the glyph lies in an unpressed face button: in the middle, rounded up and left.
Point glyphOffset(Window window, const BitmapButton& button) {
    // A client 40 wide with a glyph 17 wide gives (40 - 17) / 2 = 11, which leaves 12 pixels on
    // the right. Pressed artwork is centered by its own size, since the shown artwork is the one
    // measured.
    const Size client = clientRect(window).size();
    const Size glyph = artSize(button.shownArt());
    return {(client.width - glyph.width) / 2, (client.height - glyph.height) / 2};
}

/// A black frame around the face, raised by the edge width, or sunk one line and moved one pixel down and
/// right while pressed.
void paintFace(Dc dc, Window window, const BitmapButton& button) {
    const Color shadow = systemColor(SystemColor::ButtonShadow);
    Rect rect = clientRect(window);
    frameRect(dc, rect, kBlack);
    const Rect inside = rect.inflated(-1);
    fillRect(dc, inside, systemColor(SystemColor::ButtonFace));
    if (button.pressed) {
        bevelRect(dc, inside, shadow, kWhite);
    } else {
        // Each line lies one pixel further in than the one before: a width of 2 bevels `inside`
        // and then `inside` shrunk by 1.
        for (int line = 0; line < button.edgeWidth(); ++line)
            bevelRect(dc, inside.inflated(-line), kWhite, shadow);
    }
    Point glyph = glyphOffset(window, button);
    if (button.pressed) {
        // The face and its bevel are already drawn, so this moves only the label.
        rect = rect.moved({1, 1});
        glyph = glyph + Point{1, 1};
    }

    setFont(dc, interfaceFont());
    setBackgroundMode(dc, BackgroundMode::Transparent);
    setTextColor(dc, systemColor(SystemColor::ButtonText));
    // With artwork the label goes to the bottom, to leave the middle to the glyph. The glyph is
    // drawn afterwards and covers the text where they meet.
    drawText(dc, rect, strCopyN(windowText(window), kLongestLabel + 1),
             {.alignX = AlignX::Center, .alignY = button.art.empty() ? AlignY::Center : AlignY::Bottom});
    drawArt(dc, glyph, button.shownArt());
}

/// The artwork at the top left, and unless pressed a black shadow along the bottom and right, cut on the
/// diagonal at its two ends.
void paintFlat(Dc dc, Window window, const BitmapButton& button) {
    fillRect(dc, clientRect(window), parentBackground(window));
    // Pressed, the artwork moves one pixel towards where the shadow was, and the shadow is left
    // out.
    drawArt(dc, button.pressed ? Point{1, 1} : Point{}, button.shownArt());
    if (button.pressed) return;
    const auto [left, top, right, bottom] = clientRect(window);
    const int border = button.edgeWidth();
    for (int line = 0; line < border; ++line) {
        // In a 20 by 20 window with a border of 2, the lowest row starts at x = 3 and the one
        // above it at x = 4. The right columns start at y = 3 and y = 4 in the same way, which
        // gives the slanted ends.
        fillRect(dc, {left + border + line + 1, bottom - line - 1, right, bottom - line}, kBlack);
        fillRect(dc, {right - line - 1, top + border + line + 1, right - line, bottom}, kBlack);
    }
}

void paintGlyphOnly(Dc dc, Window window, const BitmapButton& button) {
    fillRect(dc, clientRect(window), parentBackground(window));
    drawArt(dc, {}, button.shownArt());
}

void greyOut(Dc dc, Window window) {
    // A two-color pattern takes its colors from the context, where `paintFace` has left the button
    // text color, so black and white are set before the blit.
    setBrush(dc, Brush::patterned(kCheckerPattern));
    setTextColor(dc, kBlack);
    setBackgroundColor(dc, kWhite);
    patternBlit(dc, clientRect(window).intersected(Rect::at({}, kGreyedArea)), RasterOp::NotPatternPaint);
}

// `GlyphOnly` wins over `Flat` when both are set. Greying comes last because it works on the
// finished picture.
void paint(Window window, const BitmapButton& button) {
    const PaintScope scope(window);
    const Dc dc = scope.dc();
    if (button.style.has(Style::GlyphOnly)) {
        paintGlyphOnly(dc, window, button);
    } else if (button.style.has(Style::Flat)) {
        paintFlat(dc, window, button);
    } else {
        paintFace(dc, window, button);
    }
    if (!isWindowEnabled(window)) greyOut(dc, window);
}

// A group runs from the nearest sibling with the group style, at or before this window, up to the
// next one that has it. With A and D starting groups among A, B, C, D, a press on B clears A and
// C.
void clearOthersOfGroup(Window window) {
    const std::vector<Window> siblings = childWindowsInTabOrder(parentWindow(window));
    const auto startsGroup = [](Window sibling) { return windowStyle(sibling).has(WindowStyle::Group); };
    auto first = std::ranges::find(siblings, window);
    // The search begins after the window itself, or a button that starts its group would also end
    // it.
    const auto end = std::find_if(first + 1, siblings.end(), startsGroup);
    while (first != siblings.begin() && !startsGroup(*first)) --first;
    for (; first != end; ++first)
        if (*first != window) bmpbutSetChecked(*first, false);
}

// Posted, not sent: `press` calls this before it checks the button, yet the parent handles the
// command when the new state is already in place.
void notifyParent(Window window) {
    postMessage(Message::command(parentWindow(window), windowId(window), 0, window));
}

// A plain radio button reports on every press, even when it is checked already. `Exclusive` clears
// the group too but leaves the report to the release.
void press(Window window, const BitmapButton& button) {
    if (button.style.has(Style::GlyphOnly)) return;
    if (button.style.hasAny(Style::Radio | Style::Exclusive)) {
        clearOthersOfGroup(window);
        if (!button.style.has(Style::Exclusive)) notifyParent(window);
        if (button.pressed) return;
    }
    // A plain radio button stays checked and has nothing to wait for, so it takes no capture, and
    // `release` then ignores it.
    if (!button.style.has(Style::Radio) || button.style.has(Style::Exclusive)) setMouseCapture(window);
    bmpbutSetChecked(window, true);
}

// Without the capture, the press did not begin on this button. The button comes up wherever the
// mouse is let go, but only a release inside it is reported, so dragging off cancels the click.
void release(Window window, const BitmapButton& button, Point point) {
    if (captureWindow() != window) return;
    releaseMouseCapture();
    if (button.style.has(Style::Radio)) return;
    bmpbutSetChecked(window, false);
    if (clientRect(window).contains(point)) notifyParent(window);
}

Answer bitmapButtonProc(const Message& message) {
    const Window window = message.window;
    // The state must be attached here, because each message after this one dereferences it without
    // a check.
    if (message.id == Msg::NcCreate) {
        // The pointer form of `any_cast` gives null for a parameter of another type; such a window
        // gets no style bits and no tip.
        const auto* spec = std::any_cast<ControlSpec>(&message.payload<const WindowSpec>().parameter);
        attachWindowData(window, BitmapButton{.style = Flags<Style>::fromBits(spec ? spec->customStyle : 0),
                                              .tip = spec ? spec->toolTip : std::string()});
    }
    const BitmapButton& button = *windowData<BitmapButton>(window);
    switch (message.id) {
    case Msg::Paint: paint(window, button); return 0;
    case Msg::LeftDown:
    case Msg::LeftDoubleClick: press(window, button); return 0;
    case Msg::MouseMove:
        if (!button.tip.empty()) offerToolTip(window, clientRect(window), button.tip);
        // While a push button is held, it rises when the mouse leaves it and sinks again when the
        // mouse comes back.
        if (captureWindow() == window && !button.style.has(Style::Radio))
            bmpbutSetChecked(window, clientRect(window).contains(message.point));
        return 0;
    case Msg::LeftUp: release(window, button, message.point); return 0;
    case Msg::Enable:
    // This only marks the window for painting. The default procedure still has to take the new
    // text, hence the fall through.
    case Msg::SetText: invalidateWindow(window, false); [[fallthrough]];
    default: return defaultWindowProc(message);
    }
}

}  // namespace

// With double clicks enabled, the second of two quick presses arrives as its own message, which
// the procedure treats like any press. Redrawing on resize is needed because the looks are laid
// out from the client size.
void bmpbutRegisterClass() {
    registerWindowClass({.name = std::string(kBitmapButtonClass),
                         .proc = bitmapButtonProc,
                         .doubleClicks = true,
                         .redrawOnResize = true});
    dlgSetCommandTranslator(kBitmapButtonClass, [](const Message& message) {
        return DlgCommand{message.commandId(), DlgCommandKind::Clicked};
    });
}

// A flat or glyph-only button with artwork ends up in the size of that artwork, whatever size
// `spec.rect` gives. Pressed artwork is not part of the spec and takes another call of
// `bmpbutSetArt`.
Window bmpbutCreate(Window parent, const BitmapButtonSpec& spec) {
    const Window button = createControl(parent, {.kind = ControlKind::Custom,
                                                 .id = spec.id,
                                                 .text = spec.label,
                                                 .rect = spec.rect,
                                                 .className = std::string(kBitmapButtonClass),
                                                 .customStyle = spec.style.bits(),
                                                 .toolTip = spec.tip});
    if (spec.startsGroup) setWindowStyle(button, windowStyle(button) | WindowStyle::Group);
    bmpbutSetArt(button, spec.art);
    return button;
}

// Replaces both pieces, so leaving out `pressedArt` drops an earlier one. Flat artwork of 20 by 18
// with an edge of 2 makes the window 22 by 20. Empty artwork leaves the size alone, and the size
// of the pressed artwork is not considered.
void bmpbutSetArt(Window window, std::string_view art, std::string_view pressedArt) {
    auto* button = windowData<BitmapButton>(window);
    if (!button) return;
    button->art = art;
    button->pressedArt = pressedArt;
    if (!art.empty() && button->style.hasAny(Style::Flat | Style::GlyphOnly)) {
        const int shadow = button->style.has(Style::Flat) ? button->edgeWidth() : 0;
        resizeWindow(window, {artSize(art).width + shadow, artSize(art).height + shadow});
    }
    invalidateWindow(window, false);
}

// Does nothing if the state stays the same, so mouse moves may call it freely. A change is painted
// immediately, and the parent is not told.
void bmpbutSetChecked(Window window, bool checked) {
    auto* button = windowData<BitmapButton>(window);
    if (!button || std::exchange(button->pressed, checked) == checked) return;
    invalidateWindow(window, false);
    updateWindow(window);
}

bool bmpbutIsChecked(Window window) {
    const auto* button = windowData<BitmapButton>(window);
    return button && button->pressed;
}

}  // namespace loom
