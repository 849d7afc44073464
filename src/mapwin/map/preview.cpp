/*
 * Shows what an icon displays or plays in one small window, or plays its sound without a window.
 * An icon is first followed to the one that has something to show; that one is rendered or opened
 * as a movie, and the window is sized, placed and given the mouse capture. A timer moves a movie
 * on, and painting scales a still picture to the window. All of it shares a single preview state,
 * so a new preview begins by closing the former one, and closing undoes window, timer, capture and
 * movie together.
 */
#include "mapwin/map/preview.h"

#include "core/input/key_codes.h"
#include "engine/presentation/authoring_aids.h"
#include "engine/sound/sound_playback.h"
#include "graphics/picture/pig_draw.h"
#include "graphics/ui_fonts.h"
#include "mapwin/map/map_windows.h"
#include "media/import/picture_import.h"
#include "media/movies/movie_icons.h"
#include "media/movies/movie_preview.h"
#include "platform/drawing/blit.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "platform/windows/screen.h"
#include "platform/windows/window.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/navigate_title.h"
#include "storage/libraries/link_resolve.h"
#include "storage/records/records.h"
#include "toolkit/windows/child_windows.h"
#include "toolkit/windows/presentation_placement.h"
#include "toolkit/windows/registry.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

constexpr std::string_view kPreviewClass = "clx_map_proxy";
/// A Movie icon plays in a movie viewer.
constexpr std::string_view kMovieViewerClass = "MovieViewer3532";
constexpr int kSmallestSide = 20;
constexpr int kMargin = 2;
constexpr int kFullSize = 100;
/// Icons may name each other in a circle.
constexpr int kMostDetours = 8;
constexpr int kMovieTimer = 1;
constexpr Size kLargestFullSizeFrames{320, 240};

struct Preview {
    Window window;
    IconId subject;
    std::unique_ptr<MoviePreview> movie;
    bool soundPlays = false;  ///< A sound preview has no window.
    // Set by a button press and used up by the double click that may follow it, so that the second
    // half of a double click does not act on what lay under the preview.
    bool closedByClick = false;
} preview;

// A Motion icon stores only the number of the moved icon, which is looked up in its own file. An
// erase list gives its first valid entry with object number 0; without one the result is null.
IconId iconActedOn(IconId icon) {
    if (iconType(icon) == IconType::Motion)
        return icon.withNumber(ByteReader(iconPropView(icon, PropertyTag::MovedObject)).u16());
    for (IconObjectRef erased : iconPropGetObjects(icon, PropertyTag::EraseList)) {
        if (erased.object == 0 && iconIsValid(erased.icon)) return erased.icon;
    }
    return {};
}

IconId iconToShow(IconId icon) {
    // Each round follows a Navigate icon first and then a Motion or Erase icon. A chain that has
    // not ended after eight rounds, such as two icons that name each other, gives null.
    for (int detours = 0; detours < kMostDetours; ++detours) {
        icon = mapPreviewSubject(icon);
        if (iconType(icon) != IconType::Motion && iconType(icon) != IconType::Erase) return icon;
        icon = iconActedOn(icon);
    }
    return {};
}

/// None for an icon without a display.
Bitmap renderDisplay(IconId icon) {
    // The content of a linked icon is found through its link, so the record may lie in another
    // file. A record that cannot be had gives an empty bitmap, which callers take as nothing to
    // show.
    const RecordId content = libResolvedIconMedia(icon);
    const Result<RecordLock> record = rmGetRecord(content);
    return record ? pigToBitmap(record->bytes(), content.file(), icon) : Bitmap();
}

/// Halved until it covers no more than half of the screen.
Size previewSize(Size display) {
    const Size stage = wndptPresentationRect().size;
    const Size screen = desktopSize();
    // Each side is first cut to the stage. On a screen of 1920 by 1080, a display of 1600 by 1200
    // that the stage holds whole is too high and is halved to 800 by 600, which covers less than
    // half of the screen and stays.
    Size size{std::min(display.width, stage.width), std::min(display.height, stage.height)};
    while (size.width >= screen.width || size.height > screen.height ||
           2 * size.width * size.height > screen.width * screen.height)
        size = {size.width / 2, size.height / 2};
    return {std::max(size.width, kSmallestSide), std::max(size.height, kSmallestSide)};
}

/// Frames kept in the course show at half their size when they are larger than a quarter screen.
Size movieViewerSize(IconId movie, Size size) {
    const bool large =
        size.width > kLargestFullSizeFrames.width || size.height > kLargestFullSizeFrames.height;
    // The kind is asked of the resolved icon, since a linked movie has its content in the library.
    // Frames of 640 by 480 become 320 by 240, while frames of exactly 320 by 240 stay.
    if (!large || movIconKind(libResolveIcon(movie)) != MovieKind::Frames) return size;
    return {size.width / 2, size.height / 2};
}

void paintPercentage(Dc dc, Point corner, int percent) {
    const std::string label = std::to_string(percent) + "%";
    const Rect text =
        Rect::at(corner, {uiFontTextWidth(UiFont::Label, label), uiFontGet(UiFont::Label).height});
    fillRect(dc, text.inflated(kMargin), kWhite);
    frameRect(dc, text.inflated(kMargin), kBlack);
    uiFontTextOutTop(dc, UiFont::Label, corner, label);
}

Answer previewProc(const Message& message) {
    // A click on the preview must not activate it, or the window that opened it would lose the
    // keyboard.
    if (message.id == Msg::MouseActivate) return raw(MouseActivation::NoActivate);
    if (message.id != Msg::Paint) return mapPreviewMessage(message) ? 0 : defaultWindowProc(message);
    const PaintScope paint(message.window);
    fillRect(paint.dc(), clientRect(message.window), kWhite);
    if (preview.movie) {
        const Rect inside = clientRect(message.window).inflated(-kMargin);
        const Bitmap frame = movPreviewPicture(*preview.movie, inside.size());
        if (frame) drawBitmap(paint.dc(), inside.topLeft(), frame);
        return 0;
    }
    mapPreviewPaint(paint.dc(), preview.subject, clientRect(message.window).inflated(-kMargin));
    return 0;
}

}  // namespace

IconId mapPreviewSubject(IconId icon) {
    const bool leadsThere =
        iconType(icon) == IconType::Navigate && iconGetInfo(icon, sel::kNavKind) == NavKind::Specific;
    return leadsThere ? navTarget(icon) : icon;
}

// Looks only at the icon itself, or at a Navigate icon's target. A Motion or Erase icon may pass
// here and still lead to nothing, in which case mapShowPreview gives false.
bool mapPreviewable(IconId icon) {
    const IconId subject = mapPreviewSubject(icon);
    switch (iconType(subject)) {
    case IconType::Display:
    case IconType::Motion:
    case IconType::Erase:
    case IconType::Interaction:
    case IconType::Movie:
    case IconType::Sound: return !simIconIsEmpty(subject);
    default: return false;
    }
}

bool mapShowPreview(IconId icon) {
    mapPreviewClose();
    const IconId subject = iconToShow(icon);
    const IconType type = iconType(subject);
    if (type == IconType::Sound) {
        exSoundPreview(subject);
        // Remembered because there is no window to tell mapPreviewClose that a preview is open.
        preview.soundPlays = true;
        return true;
    }
    std::unique_ptr<MoviePreview> movie = type == IconType::Movie ? movOpenIconPreview(subject) : nullptr;
    // The movie must yield a first step before a window is made for it; one that cannot is
    // dropped, and the empty bitmap below ends the attempt.
    if (movie && !movie->advance()) movie.reset();
    // For a movie the bitmap is blank and serves only to carry its size, so that one test and one
    // size calculation do for both kinds.
    const Bitmap display = type == IconType::Display || type == IconType::Interaction ? renderDisplay(subject)
                           : movie ? Bitmap(movieViewerSize(subject, movie->size()))
                                   : Bitmap();
    if (!display) return false;

    const std::string className(movie ? kMovieViewerClass : kPreviewClass);
    registerWindowClass({.name = className, .proc = previewProc, .doubleClicks = true});
    // The margin is added around the picture here and taken off again wherever the inside is
    // painted or a movie is placed.
    const Rect client = Rect::at(mapIconScreenPoint(icon), previewSize(display.size())).inflated(kMargin);
    preview.subject = subject;
    preview.window =
        createWindow({.className = className,
                      .style = WindowStyle::Border,
                      .rect = wndClampRectToScreen(windowRectForClient(client, WindowStyle::Border)),
                      .parent = wndMainWindow()});
    // The shared state owns the movie before it is placed, so that on failure mapPreviewClose can
    // clear window and movie together.
    preview.movie = std::move(movie);
    if (preview.movie) {
        const Rect inside = clientRect(preview.window).inflated(-kMargin);
        if (!preview.movie->place(preview.window, impFitRect(preview.movie->size(), inside))) {
            mapPreviewClose();
            return false;
        }
        setWindowTimer(preview.window, kMovieTimer, kMoviePreviewTick, [] {
            // The timer runs on after a movie has ended, until the preview closes, so a tick may
            // find no movie.
            if (!preview.movie) return;
            // A movie that cannot play on is closed, and the viewer stays empty until it goes.
            if (!preview.movie->advance()) preview.movie.reset();
            invalidateWindow(preview.window, false);
        });
    }
    showWindow(preview.window, ShowCommand::ShowNoActivate);
    // With the capture, a click outside the preview reaches it too and closes it.
    wndSetCapture(preview.window);
    return bool(preview.window);
}

// A preview that only plays a sound has no window and gives null as well.
IconId mapPreviewIcon() { return isWindow(preview.window) ? preview.subject : IconId(); }

bool mapPreviewClose() {
    // The handle is cleared before anything is torn down, so that a call made during the teardown
    // finds no window to close twice.
    const Window window = std::exchange(preview.window, {});
    if (!isWindow(window)) {
        // A preview's sound that has ended leaves alone what plays since.
        if (!std::exchange(preview.soundPlays, false) || !exSoundPreviewPlays()) return false;
        exSoundStop(true);
        return true;
    }
    wndReleaseCapture();
    killWindowTimer(window, kMovieTimer);
    // The movie was placed in the window, so it goes first, while the window still exists.
    preview.movie.reset();
    destroyWindow(window);
    return true;
}

bool mapPreviewMessage(const Message& message) {
    switch (message.id) {
    case Msg::KeyDown:
        // Special keys other than Escape pass through and leave the preview open. Without an open
        // preview the close gives false, so the key keeps its usual meaning.
        return (message.key() == VirtualKey::Escape || !keyIsSpecialVirtual(message.key())) &&
               mapPreviewClose();
    case Msg::Char: return mapPreviewClose();
    case Msg::LeftDown:
    case Msg::MiddleDown:
    // Each press overwrites the flag, so a double click learns only about the press just before
    // it.
    case Msg::RightDown: return preview.closedByClick = mapPreviewClose();
    case Msg::LeftDoubleClick:
    case Msg::MiddleDoubleClick:
    case Msg::RightDoubleClick: return std::exchange(preview.closedByClick, false) || mapPreviewClose();
    // The preview goes, but the message is not used up: the window that received it still has to
    // handle its own closing.
    case Msg::Close: mapPreviewClose(); return false;
    default: return false;
    }
}

void mapPreviewPaint(Dc dc, IconId icon, const Rect& rect) {
    const Bitmap display = renderDisplay(icon);
    if (!display) return;
    const PreviewFit fit = mapPreviewFit(display.size(), rect);
    drawBlended(dc, fit.destination, display, display.bounds());
    if (fit.percent != kFullSize) paintPercentage(dc, rect.topLeft() + Point{kMargin, kMargin}, fit.percent);
}

PreviewFit mapPreviewFit(Size picture, const Rect& frame) {
    // An empty picture would make the divisions below divide by zero.
    if (picture.empty()) return {Rect::at(frame.topLeft(), {}), kFullSize};
    int percent = kFullSize;
    if (picture.width > frame.width() || picture.height > frame.height()) {
        const auto rounded = [](int side, int pictureSide) {
            return int((int64_t(side) * kFullSize + pictureSide / 2) / pictureSide);
        };
        // For 640 by 480 in a frame of 200 by 100, the width gives 20320 / 640 = 31 and the height
        // 10240 / 480 = 21. The smaller one, 21, makes the picture 134 by 100, which is then moved
        // 33 to the right.
        percent = std::min(rounded(frame.width(), picture.width), rounded(frame.height(), picture.height));
    }
    const Size size{int(int64_t(picture.width) * percent / kFullSize),
                    int(int64_t(picture.height) * percent / kFullSize)};
    // Rounding can leave the picture larger than the frame: 1000 in a frame of 996 still counts as
    // 100 percent. The offset would be -2, so it is held at 0 and the picture runs over on the far
    // side only.
    const Point offset{std::max(0, (frame.width() - size.width) / 2),
                       std::max(0, (frame.height() - size.height) / 2)};
    return {Rect::at(frame.topLeft() + offset, size), percent};
}

}  // namespace loom
