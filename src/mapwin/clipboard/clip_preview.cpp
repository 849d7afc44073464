/*
 * Draws one small picture of a clip twice, into a metafile recording and into a bitmap, so both
 * forms show the same text. Lines run down from the top, each centred by its measured width.
 * Titles come from the selection, totals and time from the clip's tables. The two results do not
 * depend on each other: when one cannot be made, its bytes stay empty and the other is still
 * returned.
 */
#include "mapwin/clipboard/clip_preview.h"

#include "core/program_info.h"
#include "core/text/format.h"
#include "core/text/string_table.h"
#include "graphics/dib/dib_bitmaps.h"
#include "graphics/picture/metafile_block.h"
#include "graphics/ui_fonts.h"
#include "mapwin/map/icon_picture.h"
#include "platform/drawing/shapes.h"
#include "storage/document/course.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/settings/date_text.h"

namespace loom {
namespace {

constexpr Size kPreviewSize{300, 111};
constexpr int kPictureTop = 8;
constexpr int kPictureGap = 5;
constexpr int kTextTop = 20;
constexpr int kLinePitch = 15;

// The numbers run on from 1248, so `kTotals` is 1253; a name put in between would shift those
// after it.
enum PreviewText { kOneIcon = 1248, kFromMap, kIconsFromMap, kIcons, kFromFile, kTotals };

/// Draws the preview on white, from the top-left corner of the context.
void drawPreview(Dc dc, const ClipSelection& selection, const ClipTables& tables, size_t imageSize) {
    fillRect(dc, Rect::at({}, kPreviewSize), kWhite);
    int y = kTextTop;
    const auto line = [&](UiFont font, const std::string& text) {
        uiFontTextOutTop(dc, font, {(kPreviewSize.width - uiFontTextWidth(font, text)) / 2, y}, text);
        y += kLinePitch;
    };

    const bool inMap = bool(iconParent(selection.map));
    // A lone selected icon has no selected parent, so `topIcons` holds exactly that one and
    // `front()` is valid.
    if (const int count = int(selection.selected.size()); count == 1) {
        const IconId icon = selection.topIcons.front();
        mapDrawIconPicture(dc, icon, false, {kPreviewSize.width / 2, kPictureTop});
        // Replaces `kTextTop`: a glyph 32 high puts the title at 8 + 32 + 5 = 45 and the next line
        // at 60.
        y = kPictureTop + symdimGlyphHeight(mapIconPicture(icon)) + kPictureGap;
        line(UiFont::LabelBold, fmtPrintf(strLoadText(kOneIcon), titleGet(icon)));
        if (inMap) line(UiFont::Label, fmtPrintf(strLoadText(kFromMap), titleGet(selection.map)));
    } else {
        line(UiFont::LabelBold,
             fmtPrintf(strLoadText(inMap ? kIconsFromMap : kIcons), count, titleGet(selection.map)));
    }
    line(UiFont::Label, fmtPrintf(strLoadText(kFromFile), productName(), courseTitle()));
    // Counts the icons inside the selected ones too, and those that came along for hyperlinks.
    line(UiFont::Label, fmtPrintf(strLoadText(kTotals), int(tables.sourceOfIcon.size()), int(imageSize)));
    line(UiFont::Label, formatLongDate(tables.header.time));
}

}  // namespace

IconClipPreview iconClipPreview(const ClipSelection& selection, const ClipTables& tables, size_t imageSize) {
    IconClipPreview preview;
    MetafileRecording recording;
    if (metafileBegin(recording, kPreviewSize)) {
        drawPreview(recording.dc, selection, tables, imageSize);
        if (const MemHandle metafile = metafileEnd(recording)) preview.metafile = metafileHandOver(metafile);
    }
    const Bitmap picture(kPreviewSize);
    drawPreview(OwnedDc(picture), selection, tables, imageSize);
    if (const std::optional<Dib> dib = dibFromBitmap(picture)) preview.dib = dibPack(*dib);
    return preview;
}

}  // namespace loom
