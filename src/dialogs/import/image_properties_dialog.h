#pragma once

// Inside this folder only: the "Properties: Image" dialog. Its opening, drawing and closing are in
// image_properties.cpp, its layout page in image_properties_layout.cpp, its image page in
// image_properties_fields.cpp.

#include <functional>
#include <optional>

#include "components/media/media_element.h"
#include "core/files/file_ref.h"
#include "dialogs/media/typed_file_field.h"
#include "displayedit/objects/edited_image.h"
#include "platform/base/geometry.h"
#include "toolkit/dialog/control_classes.h"
#include "toolkit/dialog/dialog_handler.h"

namespace loom::image_properties {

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
    kForegroundLabel = 39,
    kBackgroundItem = 40,
    kBackgroundLabel = 41,
    kFileSizeItem = 43,
    kFormatItem = 45,
    kDepthItem = 47,
};

constexpr int kMinPosition = -32768;
constexpr int kMaxCoordinate = 32767;

struct Bounds {
    double minimum;
    double maximum;
    bool real = false;
};
constexpr Bounds kPositionBounds{kMinPosition, kMaxCoordinate};
constexpr Bounds kSizeBounds{0, kMaxCoordinate};
constexpr Bounds kScaleBounds{0, kMaxCoordinate, true};

class ImagePropertiesDialog : public DlgHandler {
public:
    /// `insertion` is the undo step that inserted the image, when it was just inserted.
    ImagePropertiesDialog(EditedImage image, std::optional<uint32_t> insertion)
        : image_(std::move(image)), insertion_(insertion) {}

private:
    // ---- Opening, drawing and closing

    bool onFill() override;
    void onCommand(const DlgCommand& command) override;
    void onDrawItem(const DlgDrawing& drawing) override;
    /// A colour swatch shows that it has the focus around its label.
    void onDrawItemFocus(const DlgDrawing& drawing, bool focused) override;
    void onCancel() override;
    void onClosing(int item) override;
    /// The picture box, framed as in the other property dialogs, shows the kind of the linked file,
    /// whatever reads its media; embedded media show nothing there.
    void drawLinkedFileKind(Dc dc, const Rect& inside) const;
    /// What OK kept is the editor's undo step, so that Undo takes it back and not an older step over it.
    /// A new picture file has let go of the media of the opening: then nothing older is taken back. A new
    /// image whose insertion is still the step stays with it: Undo takes it away with what OK kept.
    void recordUndo();
    /// Puts the image back, and makes putting back what it had the next Undo.
    static std::function<void()> undoTo(const EditedImage& image, const EditedImage::Snapshot& former);

    // ---- Layout

    void showItemsForFit();
    MediaFit currentFit() const;
    void fillLayout();
    void fillScale(int item, int size, int natural);
    std::optional<double> field(int item, const Bounds& bounds) const;
    void applyLayout();
    void sizeEdited(int item);
    void scaleEdited(int item);
    void onLostFocus(int item);
    void setFit();
    /// The grid answers for the point of its last press, also when the keyboard clicks it.
    void watchGridPresses();
    void setPlacement();
    void drawGrid(const DlgDrawing& drawing);

    // ---- Image page

    void setMode();
    void chooseColor(int item);
    void fillFileFields();
    void fillInformation();
    /// Only the file of a picture that is shown from its file can be typed.
    bool fileCanBeTyped() const;
    /// Leaving the field for OK leaves what was typed to OK, which applies it; for Cancel, which drops it.
    void fileCommand(const DlgCommand& command);
    /// The file field names the linked file anew: a path, or "=" and an expression. The media are read
    /// again from it. False, with the fault explained and marked, for an expression that does not compile,
    /// which then stays to be applied, so that OK refuses it again.
    bool applyFileField();
    /// A typed file that is there and that only an importer module reads is brought in through the module;
    /// true when it was such a file, whether or not the module read it.
    bool bringInModulePicture(const std::string& path);
    /// A typed picture file that is there but cannot be shown is told.
    void tellIfUnreadable(const std::string& path);
    /// Whether `source`, which starts at `sourceStart` in the file field, compiles for `icon`; the author is
    /// helped with its faults as it is typed.
    bool compilesHere(IconId icon, std::string_view source, size_t sourceStart);
    void importPicture();
    /// The first new picture detaches the media of the opening, which the snapshot keeps for a Cancel; a
    /// later one replaces the picture loaded before it.
    void reload(const FileRef& file, bool link);

    EditedImage image_;
    EditedImage::Snapshot snapshot_;
    std::optional<uint32_t> insertion_;
    bool replaced_ = false;
    bool pendingEdit_ = false;
    TypedFileField file_;
    std::optional<ButtonWatch> okWatch_;
    std::optional<ButtonWatch> cancelWatch_;
    bool restored_ = false;
    Point gridPress_;
};

}  // namespace loom::image_properties
