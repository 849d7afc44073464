#include "shell/commands/file_drag.h"

#include <algorithm>
#include <optional>
#include <string>

#include "components/services/media_drops.h"
#include "core/files/fs_file.h"
#include "mapwin/map/selection.h"
#include "media/import/importer_modules.h"
#include "media/import/picture_import.h"
#include "platform/drawing/art.h"
#include "platform/drawing/dc.h"
#include "platform/drawing/image_codec.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/file_drops.h"
#include "platform/windows/paint.h"
#include "platform/windows/placement.h"
#include "shell/commands/drop_sites.h"
#include "shell/commands/import_command.h"

namespace loom {
namespace {

// The pictures that follow the pointer.
constexpr std::string_view kSeveralFilesArt = "glyphs/dropped_files";
constexpr std::string_view kCourseArt = "glyphs/dropped_course";
constexpr std::string_view kDisplayArt = "glyphs/display";
constexpr std::string_view kSoundArt = "glyphs/sound";
constexpr std::string_view kMovieArt = "glyphs/movie";

/// The pictures are shown larger than on a flowline, so that they stand out under the pointer.
constexpr int kArtScale = 2;

/// The outline of a picture on the presentation window is a mid grey laid over what is there by exclusive
/// or, so that it shows on any colour.
constexpr Color kOutlineColour = Color::hex(0x7F7F7F);

/// A picture centred on the pointer, or the outline of what a drop makes; taken away by having the window
/// paint its place again, so that nothing that was drawn there meanwhile is spoilt. It is drawn on the
/// deepest window under the pointer, since a window's drawing does not show on its children, such as the
/// rows of a library.
class DragMark {
public:
    DragMark() = default;
    explicit DragMark(std::string_view art) : art_(art) {}
    explicit DragMark(Size outline) : outline_(outline) {}
    DragMark(DragMark&& other) noexcept { *this = std::move(other); }
    DragMark& operator=(DragMark&& other) noexcept {
        hide();
        window_ = std::exchange(other.window_, {});
        art_ = std::move(other.art_);
        outline_ = other.outline_;
        shown_ = std::exchange(other.shown_, std::nullopt);
        return *this;
    }
    ~DragMark() { hide(); }

    void showAt(Window window, Point onScreen) {
        const Rect place = placeAt(screenToClient(window, onScreen));
        if (window == window_ && shown_ == place) return;
        hide();
        window_ = window;
        if (place.empty()) return;
        // What waits to be painted would cover it.
        updateWindow(window_);
        const OwnedDc dc = windowDc(window_);
        if (art_.empty()) {
            setMix(dc, Mix::Xor);
            setPen(dc, Pen{.color = kOutlineColour});
            setBrush(dc, Brush::none());
            drawRectangle(dc, place);
        } else {
            drawArt(dc, place.topLeft(), art_, {.size = place.size()});
        }
        shown_ = place;
    }

    void hide() {
        if (!shown_) return;
        invalidateRect(window_, *std::exchange(shown_, std::nullopt));
        updateWindow(window_);
    }

private:
    Rect placeAt(Point centre) const {
        const Size art = artSize(art_);
        const Size size = art_.empty() ? outline_ : Size{art.width * kArtScale, art.height * kArtScale};
        return Rect::at(centre - Point{size.width / 2, size.height / 2}, size);
    }

    Window window_;
    std::string art_;
    Size outline_;
    std::optional<Rect> shown_;
};

/// The picture of what the files become on a flowline.
std::string_view artOf(const DraggedKinds& dragged) {
    if (dragged.several) return kSeveralFilesArt;
    if (dragged.kinds.hasAny(kImportStillKinds)) return kDisplayArt;
    return dragged.kinds.has(ImportKind::Sound) ? kSoundArt : kMovieArt;
}

/// The size of the first picture among the files, also of one that a plug-in shows; nothing for what has no
/// size before it is imported.
Size outlineOf(const std::vector<FileRef>& files) {
    const ImporterUse use;
    for (const FileRef& file : files) {
        if (impClassifyFile(kImportAllKinds, file) != ImportKind::Image) continue;
        if (const std::optional<Size> size = impPluginPictureSize(file)) return *size;
        const Result<Bytes> bytes = fsReadFile(file);
        const std::optional<ImageProbe> probe = bytes ? probeViewerImage(*bytes) : std::nullopt;
        if (probe) return probe->size;
    }
    return {};
}

DragMark markFor(const DropSite& site, const std::vector<FileRef>& files) {
    switch (site.kind) {
    case DropSiteKind::Map:
    case DropSiteKind::Library: return DragMark(artOf(dropClassify(files)));
    case DropSiteKind::Presentation: return DragMark(outlineOf(files));
    case DropSiteKind::Main: return DragMark(kCourseArt);
    case DropSiteKind::None: break;
    }
    return {};
}

/// Data show as the media they would become: a picture by its outline on the presentation.
DragMark markFor(const DropSite& site, const DroppedDataShape& shape) {
    switch (site.kind) {
    case DropSiteKind::Map:
    case DropSiteKind::Library: return DragMark(artOf({.kinds = shape.kind}));
    case DropSiteKind::Presentation: return DragMark(shape.size);
    case DropSiteKind::Main:
    case DropSiteKind::None: break;
    }
    return {};
}

/// The window that the drag is over, and what it shows there.
struct Over {
    DropSite site;
    std::vector<std::string> hostPaths;
    std::vector<DroppedData> data;
    std::vector<FileRef> files;
    std::optional<DroppedDataShape> shape;  ///< Of data dragged without files.
    bool takes = false;
    DragMark mark;
    IconId highlighted;
};

struct FileDragState {
    std::optional<Over> over;
};
FileDragState state;

void highlight(Over& over, IconId icon) {
    if (over.highlighted == icon) return;
    if (over.highlighted) mapSetSelected(over.highlighted, false);
    over.highlighted = icon;
    if (icon) mapSetSelected(icon);
}

void leave() {
    if (!state.over) return;
    highlight(*state.over, {});
    state.over.reset();
}

void enter(const DropSite& site, const FileDrag& drag) {
    // A map's selection goes as the drag comes in, before the map tells whether it takes what is dragged.
    if (site.kind == DropSiteKind::Map || site.kind == DropSiteKind::Library) mapDeselectAll(site.window);
    Over& over = state.over.emplace(Over{.site = site, .hostPaths = drag.hostPaths, .data = drag.data});
    if (drag.hostPaths.empty()) {
        over.shape = importDroppedDataShape(drag.data);
        over.takes = over.shape && dropSiteTakesData(site, over.shape->kind);
    } else {
        over.files = dropFileRefs(drag.hostPaths);
        over.takes = dropSiteTakes(site, over.files);
    }
    if (!over.takes) return;
    over.mark = over.shape ? markFor(site, *over.shape) : markFor(site, over.files);
}

bool moveOver(const FileDrag& drag) {
    Over& over = *state.over;
    const Point point = screenToClient(over.site.window, drag.onScreen);
    // An icon that would take the files stands out, and the picture gives way to it.
    const IconId target = over.shape ? dropTargetIcon(over.site, point, over.shape->kind)
                                     : dropTargetIcon(over.site, point, over.files);
    highlight(over, target);
    if (target) {
        over.mark.hide();
    } else {
        over.mark.showAt(drag.window, drag.onScreen);
    }
    return true;
}

/// Each position goes to the drop target of the window under it, which tells the window kind's feedback
/// below (or a plug-in's own).
bool followDrag(const FileDrag& drag) { return mediaDragToTarget(drag).value_or(false); }

}  // namespace

bool fileDragEnter(const FileDrag& drag) {
    leave();
    const DropSite site = dropSiteOf(drag.window);
    if (site.window) enter(site, drag);
    return state.over && state.over->takes;
}

bool fileDragOver(const FileDrag& drag) { return state.over && state.over->takes && moveOver(drag); }

void fileDragEnd() { leave(); }

void fileDragStartUp() { setFileDragHandler(followDrag); }

void fileDragShutDown() {
    setFileDragHandler({});
    leave();
}

}  // namespace loom
