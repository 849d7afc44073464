/*
 * Draws cursors either from the two bit planes of a record or from built-in artwork, centred in a
 * rectangle. The dialog hook turns the selected cursor file into a record and draws it on a fresh
 * bitmap, by the same path that serves the custom cursors of a file. A record that cannot be
 * parsed draws nothing.
 */
#include "toolkit/cursors/cursor_preview.h"

#include "core/rectangles.h"
#include "platform/drawing/art.h"
#include "platform/drawing/blit.h"
#include "platform/drawing/system_colors.h"
#include "toolkit/cursors/cursor_art.h"
#include "toolkit/cursors/custom_cursors.h"
#include "toolkit/dialog/file_dialogs.h"

namespace loom {
namespace {

constexpr int kPreviewLayout = 2020;
constexpr int kPreviewItem = 200;

Rect visibleBox(const Bitmap& andPlane, const Bitmap& imagePlane) {
    Rect box;
    for (int y = 0; y < andPlane.height(); ++y) {
        for (int x = 0; x < andPlane.width(); ++x) {
            // A pixel with its AND bit set and its image bit clear leaves the screen alone, so it
            // does not count. If all are like that, the box stays empty.
            const bool visible = andPlane.colorAt({x, y}) == kBlack || imagePlane.colorAt({x, y}) == kWhite;
            if (visible) box = box.united({x, y, x + 1, y + 1});
        }
    }
    return box;
}

void drawRecord(Dc dc, ByteView record, const Rect& rect) {
    if (const std::optional<CursorImage> image = cursParseRecord(record)) cursDrawImage(dc, *image, rect);
}

bool cursOpenDialogHook(FileChooser& chooser, const FileChooserEvent& event) {
    if (event.note != FileChooserNote::SelectionChanged) return true;
    const Bitmap picture(chooser.itemSize(kPreviewItem));
    // Filled first, so that a file that gives no cursor clears the picture of the one before.
    picture.fill(systemColor(SystemColor::ButtonFace));
    if (const std::optional<FileRef> file = stdfilSelectionRef(chooser)) {
        // The temporary device context ends with this statement, before the bitmap goes to the
        // chooser.
        drawRecord(OwnedDc(picture), cursReadCurFile(*file).value_or(Bytes()), picture.bounds());
    }
    chooser.setPicture(kPreviewItem, picture);
    return true;
}

}  // namespace

void cursDrawImage(Dc dc, const CursorImage& image, const Rect& rect) {
    const Bitmap andPlane = Bitmap::fromBits(image.size, image.andPlane, image.rowSize());
    const Bitmap imagePlane = Bitmap::fromBits(image.size, image.imagePlane, image.rowSize());
    const Rect box = visibleBox(andPlane, imagePlane);
    const Rect place = rectCenterAt(rect.center(), box);
    const DcSaver saved(dc);
    intersectClipRect(dc, rect);
    setBackgroundColor(dc, kWhite);
    setTextColor(dc, kBlack);
    // The AND clears opaque pixels to black and keeps the rest; the XOR then turns set image bits
    // white there and inverts the screen elsewhere. The order matters, and the two colours above
    // make set bits white and clear bits black for it.
    blit(dc, place, andPlane, box.topLeft(), RasterOp::SourceAnd);
    blit(dc, place, imagePlane, box.topLeft(), RasterOp::SourceInvert);
}

void cursDrawPreview(Dc dc, CursorRef ref, const Rect& rect) {
    // A custom reference without a file names one of the program's own cursors and goes on to the
    // artwork: number 70 gives code 120, the blank one, which has no picture.
    if (ref.custom && ref.file != FileIndex::None) return drawRecord(dc, cursRecordOf(ref), rect);
    const CursorArt* art = cursorArtOf(cursCodeForRef(ref));
    if (!art || art->picture.empty()) return;
    const DcSaver saved(dc);
    intersectClipRect(dc, rect);
    drawArt(dc, rectCenterAt(rect.center(), Rect::at({}, artSize(art->picture))).topLeft(), art->picture);
}

std::optional<FileRef> cursChooseCurFile() {
    return stdfilOpen({.title = FileDialogTitle::LoadCursor,
                       .filter = FileFilter::Cursors,
                       .folder = FolderKey::Cursors,
                       .extras = kPreviewLayout,
                       .hook = cursOpenDialogHook});
}

}  // namespace loom
