#include "dialogs/import/image_properties.h"

#include <charconv>
#include <cmath>

#include "components/media/media_sprites.h"
#include "core/alerts/alerts.h"
#include "core/error_text.h"
#include "core/files/file_ref_disk.h"
#include "core/text/strings.h"
#include "dialogs/import/import_dialog.h"
#include "dialogs/pickers/color_dialog.h"
#include "dialogs/properties/item_table.h"
#include "dialogs/properties/property_frame.h"
#include "displayedit/objects/edited_image.h"
#include "displayedit/objects/editor_undo.h"
#include "displayedit/palettes/toolbox.h"
#include "displayedit/session/session.h"
#include "mapwin/map/place.h"
#include "platform/drawing/file_icon.h"
#include "platform/drawing/shapes.h"
#include "platform/windows/cursor.h"
#include "platform/windows/placement.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialog_lists.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/dialog/frames_3d.h"
#include "toolkit/help/help_pages.h"

namespace loom {
namespace {

enum Item {
    kTitleItem = 4,
    kPictureItem = 5,
    kImportItem = 8,
    kDisplayItem = 12,
    kXItem = 16,
    kYItem = 17,
    kWidthItem = 19,
    kHeightItem = 20,
    kUnscaledLabel = 21,
    kUncroppedLabel = 22,
    kNaturalWidthItem = 23,
    kNaturalHeightItem = 24,
    kScaleLabel = 25,
    kScaleXItem = 26,
    kScaleYItem = 27,
    kPlacementLabel = 28,
    kPlacementItem = 29,
    kFileItem = 32,
    kStorageItem = 34,
    kModeItem = 36,
    kForegroundItem = 38,
    kBackgroundItem = 40,
    kFileSizeItem = 43,
    kFormatItem = 45,
    kDepthItem = 47,
};

constexpr int kMinPosition = -32768;
constexpr int kMaxCoordinate = 32767;
constexpr int kPercent = 100;
constexpr std::string_view kUnknown = "Unknown";
/// A file field that starts so holds an expression.
constexpr char kExpressionMark = '=';

struct Bounds {
    double minimum;
    double maximum;
    bool real = false;
};
constexpr Bounds kPositionBounds{kMinPosition, kMaxCoordinate};
constexpr Bounds kSizeBounds{0, kMaxCoordinate};
constexpr Bounds kScaleBounds{0, kMaxCoordinate, true};

std::string twoDecimals(double value) {
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2).ptr;
    return std::string(text, end);
}

/// Only digits, the decimal point of a real and the minus of a field that takes negatives, read whole and
/// within the bounds.
std::optional<double> readNumber(std::string_view text, const Bounds& bounds) {
    if (text.empty()) return std::nullopt;
    for (const char c : text) {
        const bool allowed =
            (c >= '0' && c <= '9') || (bounds.real && c == '.') || (bounds.minimum < 0 && c == '-');
        if (!allowed) return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    if (!bounds.real && value != std::floor(value)) return std::nullopt;
    if (value < bounds.minimum || value > bounds.maximum) return std::nullopt;
    return value;
}

/// The cell of the 3 by 3 grid under a point; a point on a dividing line belongs to the cell above or left.
MediaAlign cellAt(const Rect& grid, Point point) {
    const auto step = [](int at, int low, int high) {
        const int first = low + (high - low) / 3;
        const int second = low + 2 * (high - low) / 3 - 1;
        return at <= first ? 0 : at <= second ? 1 : 2;
    };
    return MediaAlign(step(point.y, grid.top, grid.bottom) * 3 + step(point.x, grid.left, grid.right));
}

class ImagePropertiesDialog : public DlgHandler {
public:
    explicit ImagePropertiesDialog(EditedImage image) : image_(std::move(image)) {}

private:
    bool onFill() override {
        snapshot_ = image_.snapshot();
        setUserValue(image_.icon().bits());
        dlgSetItemText(dialog(), kTitleItem, titleGet(image_.icon()));
        dlgEnableItem(dialog(), kTitleItem, false);
        dlgListSelectData(dialog(), kModeItem, raw(image_.style().mode));
        fillFileFields();
        fillInformation();
        const std::optional<MediaElement> element = image_.element();
        dlgListSelectData(dialog(), kDisplayItem, raw(element ? element->fit : MediaFit::Scaled));
        dlgEnableItem(dialog(), kDisplayItem, image_.hasElement());
        showItemsForFit();
        fillLayout();
        dlgSetFocusItem(dialog(), kImportItem);
        return true;
    }

    void onCommand(const DlgCommand& command) override {
        if (command.clicked(kHelpItem)) return helpForWindow(dialog());
        if (command.kind == DlgCommandKind::Changed) pendingEdit_ = true;
        if (command.kind == DlgCommandKind::GotFocus) pendingEdit_ = false;
        if (command.kind == DlgCommandKind::LostFocus) return onLostFocus(command.item);
        if (command.changed(kDisplayItem)) return setFit();
        if (command.changed(kModeItem)) return setMode();
        if (command.clicked(kForegroundItem) || command.clicked(kBackgroundItem))
            return chooseColor(command.item);
        if (command.clicked(kPlacementItem)) return setPlacement();
        if (command.clicked(kImportItem)) return importPicture();
        if (command.clicked(kOkItem) && pendingEdit_) onLostFocus(dlgFocusItemId(dialog()));
        DlgHandler::onCommand(command);
    }

    void onDrawItem(const DlgDrawing& drawing) override {
        switch (drawing.item) {
        case kForegroundItem: drawPictureWell(drawing, image_.style().fillColor); return;
        case kBackgroundItem: drawPictureWell(drawing, image_.style().fillBackground); return;
        case kPlacementItem: drawGrid(drawing); return;
        case kPictureItem: drawLinkedFileKind(drawing); return;
        default: return;
        }
    }

    void onCancel() override {
        image_.restore(snapshot_);
        restored_ = true;
    }

    void onClosing(int item) override {
        if (item == kOkItem) {
            recordUndo();
            dispEditSetDirty();
            tbRequestRefresh();
        } else if (!restored_) {
            image_.restore(snapshot_);
        }
    }

    /// The picture box shows the kind of the linked file, whatever reads its media; embedded media show
    /// nothing there.
    void drawLinkedFileKind(const DlgDrawing& drawing) const {
        const std::optional<MediaElement> element = image_.element();
        if (!element || !element->isLinked() || !element->ref()) return;
        if (const std::optional<FileRef> file = element->ref()->file())
            drawFileTypeIcon(drawing.dc, fileRefGetHostPath(*file), drawing.rect);
    }

    /// What OK kept is the editor's undo step, so that Undo takes it back and not an older step over it.
    /// A new picture file has let go of the media of the opening: then nothing older is taken back.
    void recordUndo() {
        tbUndoCloseStep();
        if (replaced_) return tbUndoForget();
        tbUndoAdd(undoTo(image_, snapshot_));
        tbUndoCloseStep();
    }

    /// Puts the image back, and makes putting back what it had the next Undo.
    static std::function<void()> undoTo(const EditedImage& image, const EditedImage::Snapshot& former) {
        return [image, former] {
            EditedImage undone = image;
            tbUndoAdd(undoTo(undone, undone.snapshot()));
            undone.restore(former);
        };
    }

    // ---- Layout

    void showItemsForFit() {
        const MediaFit fit = currentFit();
        dlgEnableItem(dialog(), kWidthItem, fit != MediaFit::AsIs);
        dlgEnableItem(dialog(), kHeightItem, fit != MediaFit::AsIs);
        dlgShowItemByPlace(dialog(), kUnscaledLabel, fit == MediaFit::Scaled);
        dlgShowItemByPlace(dialog(), kUncroppedLabel, fit == MediaFit::Cropped);
        for (const int item : {kNaturalWidthItem, kNaturalHeightItem}) {
            dlgShowItemByPlace(dialog(), item, fit != MediaFit::AsIs);
            dlgEnableItem(dialog(), item, false);
        }
        for (const int item : {kScaleLabel, kScaleXItem, kScaleYItem})
            dlgShowItemByPlace(dialog(), item, fit == MediaFit::Scaled);
        for (const int item : {kPlacementLabel, kPlacementItem})
            dlgShowItemByPlace(dialog(), item, fit != MediaFit::Scaled);
    }

    MediaFit currentFit() const {
        const std::optional<MediaElement> element = image_.element();
        return element ? element->fit : MediaFit::Scaled;
    }

    void fillLayout() {
        const Rect bounds = image_.bounds();
        const Size natural = image_.naturalSize();
        dlgSetItemInt(dialog(), kXItem, bounds.left);
        dlgSetItemInt(dialog(), kYItem, bounds.top);
        dlgSetItemInt(dialog(), kWidthItem, bounds.width());
        dlgSetItemInt(dialog(), kHeightItem, bounds.height());
        dlgSetItemInt(dialog(), kNaturalWidthItem, natural.width);
        dlgSetItemInt(dialog(), kNaturalHeightItem, natural.height);
        fillScale(kScaleXItem, bounds.width(), natural.width);
        fillScale(kScaleYItem, bounds.height(), natural.height);
    }

    void fillScale(int item, int size, int natural) {
        dlgSetItemText(dialog(), item, natural > 0 ? twoDecimals(double(size) * kPercent / natural) : "");
    }

    std::optional<double> field(int item, const Bounds& bounds) const {
        return readNumber(strTrim(dlgGetItemText(dialog(), item)), bounds);
    }

    void applyLayout() {
        const std::optional<double> x = field(kXItem, kPositionBounds), y = field(kYItem, kPositionBounds);
        const std::optional<double> width = field(kWidthItem, kSizeBounds);
        const std::optional<double> height = field(kHeightItem, kSizeBounds);
        if (!x || !y || !width || !height) return;
        image_.setBounds(Rect::at({int(*x), int(*y)}, {int(*width), int(*height)}));
    }

    void onLostFocus(int item) {
        const bool changed = std::exchange(pendingEdit_, false);
        switch (item) {
        case kXItem:
        case kYItem: field(item, kPositionBounds) ? applyLayout() : fillLayout(); return;
        case kWidthItem:
        case kHeightItem:
            if (!changed) return;
            if (const std::optional<double> size = field(item, kSizeBounds)) {
                const Size natural = image_.naturalSize();
                fillScale(item == kWidthItem ? kScaleXItem : kScaleYItem, int(*size),
                          item == kWidthItem ? natural.width : natural.height);
            } else {
                fillLayout();
            }
            return applyLayout();
        case kScaleXItem:
        case kScaleYItem:
            if (!changed) return;
            if (const std::optional<double> scale = field(item, kScaleBounds)) {
                const Size natural = image_.naturalSize();
                const bool across = item == kScaleXItem;
                dlgSetItemText(dialog(), item, twoDecimals(*scale));
                dlgSetItemInt(dialog(), across ? kWidthItem : kHeightItem,
                              int((across ? natural.width : natural.height) * *scale * 0.01));
            } else {
                fillLayout();
            }
            return applyLayout();
        case kFileItem:
            if (changed) applyFileField();
            return;
        default: return;
        }
    }

    void setFit() {
        std::optional<MediaElement> element = image_.element();
        if (!element) return;
        element->fit = MediaFit(dlgListSelectedData(dialog(), kDisplayItem));
        static_cast<void>(image_.setElement(*element));
        fillLayout();
        showItemsForFit();
    }

    void setPlacement() {
        std::optional<MediaElement> element = image_.element();
        if (!element) return;
        if (pendingEdit_) applyLayout();
        const Window grid = dlgItem(dialog(), kPlacementItem);
        element->align =
            cellAt(dlgItemClientRect(dialog(), kPlacementItem), screenToClient(grid, cursorPosition()));
        static_cast<void>(image_.setElement(*element));
        dlgInvalidateItem(dialog(), kPlacementItem);
    }

    void drawGrid(const DlgDrawing& drawing) {
        draw3DRect(drawing.dc, drawing.rect, {}, kWhite);
        const Rect inside = drawing.rect.inflated(-1);
        const std::optional<MediaElement> element = image_.element();
        const int cell = element ? raw(element->align) : 0;
        const int columnWidth = inside.width() / 3, rowHeight = inside.height() / 3;
        fillRect(drawing.dc,
                 Rect::at({inside.left + cell % 3 * columnWidth, inside.top + cell / 3 * rowHeight},
                          {columnWidth, rowHeight}),
                 kBlack);
        for (int line = 1; line < 3; ++line) {
            fillRect(drawing.dc,
                     {inside.left + 1, inside.top + line * rowHeight, inside.right - 2,
                      inside.top + line * rowHeight + 1},
                     kBlack);
            fillRect(drawing.dc,
                     {inside.left + line * columnWidth, inside.top + 1, inside.left + line * columnWidth + 1,
                      inside.bottom - 2},
                     kBlack);
        }
    }

    // ---- Image page

    void setMode() {
        if (pendingEdit_) applyFileField();
        const GraphicStyle& style = image_.style();
        image_.setStyle(DrawMode(dlgListSelectedData(dialog(), kModeItem)), style.fillColor,
                        style.fillBackground);
    }

    void chooseColor(int item) {
        if (pendingEdit_) applyFileField();
        const GraphicStyle style = image_.style();
        const bool foreground = item == kForegroundItem;
        const std::optional<Color> chosen =
            colorDialogRun(foreground ? style.fillColor : style.fillBackground);
        if (!chosen) return;
        image_.setStyle(style.mode, foreground ? *chosen : style.fillColor,
                        foreground ? style.fillBackground : *chosen);
        dlgInvalidateItem(dialog(), item);
    }

    void fillFileFields() {
        const std::optional<MediaElement> element = image_.element();
        const MediaRef* ref = element ? element->ref() : nullptr;
        std::string text;
        if (ref && ref->link().exists()) {
            text = ref->link().isFixedName() ? ref->link().pathText().value_or("")
                                             : kExpressionMark + ref->link().sourceText();
        }
        dlgSetItemText(dialog(), kFileItem, text);
        dlgEnableItem(dialog(), kFileItem, ref && ref->link().exists());
        const bool inLibrary = iconIsInLibrary(image_.icon());
        dlgSetItemText(dialog(), kStorageItem,
                       inLibrary                        ? "Library"
                       : element && element->isLinked() ? "External"
                                                        : "Internal");
    }

    void fillInformation() {
        const std::optional<MediaElement> element = image_.element();
        const MediaInformation told =
            element ? mediaElemInformation(*element, image_.spriteData()) : MediaInformation{};
        const int depth = told.colorDepth;
        dlgSetItemText(dialog(), kFileSizeItem,
                       told.size > 0 ? std::to_string(told.size) + " bytes" : std::string(kUnknown));
        dlgSetItemText(dialog(), kFormatItem, told.format.empty() ? std::string(kUnknown) : told.format);
        dlgSetItemText(dialog(), kDepthItem,
                       depth == 1  ? std::string("1 bit")
                       : depth > 0 ? std::to_string(depth) + " bits"
                                   : std::string(kUnknown));
    }

    /// The file field names the file anew: a path, or "=" and an expression. The media are read again
    /// from it, linked or imported as they were.
    void applyFileField() {
        pendingEdit_ = false;
        const std::optional<MediaElement> element = image_.element();
        if (!element || !element->ref()) return;
        const std::string text(strTrim(dlgGetItemText(dialog(), kFileItem)));
        MediaLink link = element->ref()->link();
        const Error stored = !text.empty() && text.front() == kExpressionMark
                                 ? link.storeText(text.substr(1))
                                 : link.storeFile(fileRefFromPath(text));
        if (failed(stored)) {
            alertShow(Alert::ImportError, fileErrorText(stored));
            return fillFileFields();
        }
        if (!element->isLinked()) {
            if (const std::optional<FileRef> file = link.file()) reload(*file, false);
        } else {
            static_cast<void>(image_.setElement(*element));
        }
        fillFileFields();
        fillInformation();
        fillLayout();
    }

    void importPicture() {
        const std::optional<ImportChoice> choice =
            impRunDialog(ImportKind::Image, false, image_.hasElement());
        if (!choice || choice->files.empty()) return;
        reload(choice->files.front(), choice->link);
        fillFileFields();
        fillInformation();
        fillLayout();
        dlgInvalidateItem(dialog(), kPictureItem);
    }

    /// The first new picture detaches the media of the opening, which the snapshot keeps for a Cancel; a
    /// later one replaces the picture loaded before it.
    void reload(const FileRef& file, bool link) {
        const EditedImage::Snapshot before = image_.snapshot();
        if (const Error error = image_.load(file, link); failed(error)) {
            alertShow(Alert::ImportError, fileErrorText(error));
            return;
        }
        if (replaced_ && !before.spriteData.empty()) {
            EditedImage::Snapshot old = before;
            if (Result<MediaElement> earlier = mediaElemOfSprite(old.spriteData, image_.icon(), old.crop);
                earlier && earlier->ref()) {
                static_cast<void>(earlier->ref()->deleteStored());
            }
        }
        replaced_ = true;
    }

    EditedImage image_;
    EditedImage::Snapshot snapshot_;
    bool replaced_ = false;
    bool pendingEdit_ = false;
    bool restored_ = false;
};

}  // namespace

bool imagePropertiesOpen() {
    std::optional<EditedImage> image = EditedImage::selected();
    if (!image) return false;
    dlgCloseByType(DialogId::ImageProperties);
    const uint32_t icon = image->icon().bits();
    return bool(dlgOpenModeless(DialogId::ImageProperties,
                                std::make_shared<ImagePropertiesDialog>(std::move(*image)),
                                {.userValue = icon}));
}

}  // namespace loom
