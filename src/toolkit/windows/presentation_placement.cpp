/*
 * Turns the course's playback options and its stored bounds into a size, a corner and finally a
 * window rectangle for the presentation. `wndptFileWindowRect` reads the stored values,
 * `wndptPresentationPlacement` settles the corner and takes off the caption, and
 * `wndptApplyMenuBarMode` builds the outer rectangle and moves the window. A presentation that
 * fills the screen also drives the main window's caption mode. Caption and menu bar heights depend
 * on one shared flag, so that flag must follow the course's option before sizes are computed.
 */
#include "toolkit/windows/presentation_placement.h"

#include "core/rectangles.h"
#include "platform/windows/screen.h"
#include "storage/document/presentation_sizes.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/records/file_indexes.h"
#include "toolkit/windows/full_screen.h"
#include "toolkit/windows/host.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

constexpr IconId kCourse = topIcon(kCourseFile);
/// Just so that a thin border lies outside the workspace.
constexpr Point kDefaultCorner{-kWindowBorderWidth, -kWindowBorderWidth};
/// A presentation that leaves less than a caption and this much of the screen's height counts as filling it.
constexpr int kFillingSlack = 6;

// The heights and the style bit both derive from this, so it is changed only through
// `setClassicMetrics`, which also restyles the presentation window.
bool classicMetrics = false;

bool hasOption(IconFlag option) { return iconGetInfo(kCourse, option); }
PresentationSize sizeOption() { return iconGetInfo(kCourse, sel::kPresentationSize); }
Window presentationWindow() { return wndFindByType(WindowType::Presentation); }

/// What a menu bar takes of the height once the window is made. One over the content takes none, and
/// the window gains the line below it.
int menuBarRoom() {
    if (!hasOption(sel::kMenuBar)) return 0;
    // The result is subtracted from a height, so -1 adds a line: 480 becomes 481.
    return hasOption(sel::kOverlayMenu) ? -1 : wndMenuBarHeight();
}

void setClassicMetrics(bool on) {
    if (std::exchange(classicMetrics, on) == on) return;
    const Window window = presentationWindow();
    setWindowStyle(window, windowStyle(window).without(WindowStyle::ClassicMetrics) | wndptMetricsStyle());
}

Rect fullScreenRect(Window window, PresentationPlace place) {
    const bool paused = windowHooks().runIsPaused();
    const Rect frame = windowRectForClient({}, windowStyle(window));  // a new window has no size to measure
    // The paused case treats the corner as that of the client area, hence 0. The running case uses
    // the negative distance by which the frame reaches beyond an empty client area, so that the
    // frame falls outside.
    if (place.size.width >= desktopSize().width) place.corner.x = paused ? 0 : frame.left;
    if (place.size.height >= desktopSize().height) place.corner.y = paused ? 0 : frame.top;
    if (!hasOption(sel::kTitleBar)) place.corner.y = paused ? -kMenuBarHeight : kDefaultCorner.y;
    // This is more than a calculation: a maximised main window moves here, before the caller
    // places the presentation in it.
    wndptSetCaptionMode(paused ? CaptionMode::CaptionHidden : CaptionMode::MenuHidden);

    const Rect client = Rect::at(place.corner, place.size);
    return paused ? windowRectForClient(client, windowStyle(window))
                  : wndRectForClientAt(windowStyle(window), false, client);
}

Rect windowedRect(Window window, PresentationPlace place) {
    const bool menuBar = hasOption(sel::kMenuBar);
    // With a bar 20 high, a height of 480 becomes 460, or 461 when the bar lies over the content.
    // The ordinary bar gets its extra line later, in `wndptApplyMenuBarMode`.
    if (menuBar) place.size.height -= wndMenuBarHeight() - (hasOption(sel::kOverlayMenu) ? 1 : 0);
    return wndRectForClientAt(windowStyle(window), menuBar, Rect::at(place.corner, place.size));
}

}  // namespace

void wndptSetNonClientMetrics() { setClassicMetrics(hasOption(sel::kWindows31Metrics)); }
void wndptRestoreNonClientMetrics() { setClassicMetrics(false); }
WindowStyles wndptMetricsStyle() { return classicMetrics ? WindowStyle::ClassicMetrics : WindowStyles(); }
int wndptCaptionHeight() { return classicMetrics ? kClassicCaptionHeight : kCaptionHeight; }
int wndMenuBarHeight() { return classicMetrics ? kClassicMenuBarHeight : kMenuBarHeight; }

Size wndptSizeForOption(PresentationSize option) {
    constexpr std::pair<PresentationSize, PresentationSize> kAliases[] = {
        {PresentationSize::Alias640x400, PresentationSize::Fixed640x400},
        {PresentationSize::Alias640x480, PresentationSize::Fixed640x480},
        {PresentationSize::Alias512x384, PresentationSize::Fixed512x384},
        {PresentationSize::SecondAlias640x480, PresentationSize::Fixed640x480}};
    // Aliases are replaced first, so that the lookup below needs to know only the fixed sizes.
    for (const auto& [alias, same] : kAliases) {
        if (option == alias) option = same;
    }
    if (option == PresentationSize::FullScreen) return desktopSize();
    // An option without a fixed size gets the workspace, less a sizing frame on each side.
    return fixedPresentationSize(option).value_or(wndWorkspaceRect().inflated(-kSizingFrameWidth).size());
}

PresentationPlace wndptFileWindowRect(PresentationSize option) {
    // The property holds a size in place of the second corner.
    const std::optional<Rect> stored = iconPropGetRect(kCourse, PropertyTag::PresentationBounds);
    if (!stored) return {.size = wndptSizeForOption(option)};
    // Signs are dropped, so a stored width of -640 counts as 640.
    const Size storedSize{std::abs(stored->right), std::abs(stored->bottom)};
    return {stored->topLeft(), option == PresentationSize::Variable ? storedSize : wndptSizeForOption(option),
            true};
}

PresentationPlace wndptPresentationPlacement() {
    PresentationPlace place = wndptFileWindowRect(sizeOption());
    // Must be taken before `stored` is narrowed below: a stored size still counts when its
    // position is rejected.
    const bool sizeIsStored = place.stored && sizeOption() == PresentationSize::Variable;
    const Rect wanted = wndptRectFromWorkspace(Rect::at(place.corner, place.size), PlaceOrigin::MainWindow);
    // The stored position is of use only if fitting it into the workspace would not change it.
    place.stored = place.stored && wndKeepRectInWorkspace(wanted) == wanted;

    // An open window keeps its present corner, whatever is stored. Otherwise a filling size takes
    // the default corner, and only then does the stored position count.
    if (const Window window = presentationWindow()) {
        place.corner = windowRectInParent(window).topLeft();
    } else if (wndptPresentationFillsScreen()) {
        place.corner = kDefaultCorner;
    } else {
        place.corner =
            wndptWorkspaceToScreen(place.stored ? place.corner : kDefaultCorner, PlaceOrigin::MainWindow);
    }
    // A stored variable size was measured from the client area and already excludes the caption;
    // the other sizes include it.
    if (!sizeIsStored && hasOption(sel::kTitleBar)) place.size.height -= wndptCaptionHeight();
    return place;
}

PresentationPlace wndptPresentationRect() {
    PresentationPlace place = wndptPresentationPlacement();
    // Only a full-screen size without a title bar keeps its whole height.
    const bool ownBar = hasOption(sel::kTitleBar) || sizeOption() != PresentationSize::FullScreen;
    if (ownBar) place.size.height -= menuBarRoom();
    return place;
}

Error wndptStorePresentationRect(Window window) {
    const Point corner =
        wndptScreenToWorkspace(windowRectInParent(window).topLeft(), PlaceOrigin::MainWindow);
    Size size = clientRect(window).size();
    // The line below the menu bar is added whenever the window is made; stored, it would add up.
    if (hasOption(sel::kMenuBar)) --size.height;
    const Rect place{corner.x, corner.y, size.width, size.height};
    // An empty client area would overwrite a usable size, so it is not stored and counts as
    // success. Equal bounds are not written again.
    if (size.empty() || iconPropGetRect(kCourse, PropertyTag::PresentationBounds) == place)
        return Error::None;
    return iconPropSetRect(kCourse, PropertyTag::PresentationBounds, place);
}

// Undoes the subtraction in `wndptPresentationRect`. With an overlaid bar, content 480 high is
// stored as 479, and taking off -1 on opening gives 480 again.
Size wndptStoredSizeForContent(Size content) { return {content.width, content.height + menuBarRoom()}; }

bool wndptPresentationFillsScreen() {
    // On a desktop 1080 high with a caption of 23, heights from 1051 up count as filling. A
    // variable size never does.
    return sizeOption() != PresentationSize::Variable &&
           wndptSizeForOption(sizeOption()).height >=
               desktopSize().height - wndptCaptionHeight() - kFillingSlack;
}

bool wndptNeedsFullScreen() {
    // For an open window this is its current corner, so the answer can change once the window has
    // been moved.
    return wndptPresentationFillsScreen() &&
           wndptPresentationPlacement().corner.y < kCaptionHeight + kMenuBarHeight - 1;
}

void wndptApplyMenuBarMode(Window window, bool keepWhenSameSize) {
    const PresentationPlace stored = wndptFileWindowRect(sizeOption());
    const bool barTakesRoom = hasOption(sel::kMenuBar) && !hasOption(sel::kOverlayMenu);
    // The style has to be set before the rectangles are computed, as both helpers measure the
    // frame from it.
    setWindowStyle(window, windowStyle(window).without(WindowStyle::ClassicMetrics) | wndptMetricsStyle());
    windowHooks().showPresentationMenuBar(hasOption(sel::kMenuBar), !barTakesRoom);

    const bool fillsScreen = wndptPresentationFillsScreen();
    const PresentationPlace place = wndptPresentationPlacement();
    Rect rect = fillsScreen ? fullScreenRect(window, place) : windowedRect(window, place);
    if (barTakesRoom) ++rect.bottom;
    // A window that already has the right size is left where it is. One that changes size goes to
    // the stored corner if it does not fill the screen, because the placement above only repeats
    // its present corner.
    if (keepWhenSameSize) {
        if (windowRect(window).size() == rect.size()) return;
        if (!fillsScreen) rect = rect.movedTo(wndptWorkspaceToScreen(stored.corner, PlaceOrigin::MainWindow));
    }
    // With no stored position, or when centring is asked for, only the size is set and the hook
    // finds the place.
    if (fillsScreen || (stored.stored && !hasOption(sel::kCenterOnScreen)))
        return setWindowRect(window, rect);
    resizeWindow(window, rect.size());
    windowHooks().centerPresentation();
}

void wndptKeepPresentationInScreen(Window window) {
    const Window main = wndMainWindow();
    if (isWindowMinimized(main)) return;
    // The window can carry a caption that the course did not ask for. It is left out of the height
    // and the centring, then added back above the result in the final move.
    const bool extraCaption = !hasOption(sel::kTitleBar) && windowStyle(window).has(WindowStyle::Caption);
    const int uncounted = extraCaption ? wndptCaptionHeight() : 0;
    const Rect screen = nearestMonitor(main).bounds;
    Rect rect = windowRect(window);
    rect.top += uncounted;
    // Too high to fit below the main window's caption and menu bar, so both are pushed off the
    // screen. This comes before the mapping below, since it can move the main window whose
    // coordinates are used.
    if (rect.height() > screen.height() - kCaptionHeight - kMenuBarHeight)
        wndptSetCaptionMode(CaptionMode::MenuHidden);
    rect = wndKeepRectInWorkspace(mapWindowRect({}, main, rectCenterAt(screen.center(), rect)));
    moveWindow(window, {rect.left, rect.top - uncounted});
}

void wndptAlignFullScreenPresentation() {
    if (!presentationWindow() || !wndptNeedsFullScreen()) return;
    moveWindow(presentationWindow(),
               kDefaultCorner - Point{0, hasOption(sel::kTitleBar) ? 0 : wndptCaptionHeight()});
}

void wndptFollowRunState() {
    // Tested before the move, because the answer depends on the window's present corner.
    if (!presentationWindow() || !wndptNeedsFullScreen()) return;
    if (!windowHooks().runIsPaused()) return wndptNoteCaptionMode(CaptionMode::MenuHidden);
    // With neither bar of its own, the window goes up by a further `kMenuBarHeight`.
    const bool bare = !hasOption(sel::kTitleBar) && !hasOption(sel::kMenuBar);
    moveWindow(presentationWindow(),
               kDefaultCorner - Point{0, wndptCaptionHeight() + (bare ? kMenuBarHeight : 0)});
    wndptNoteCaptionMode(CaptionMode::CaptionHidden);
}

}  // namespace loom
