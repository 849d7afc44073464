/*
 * Runs the properties dialog of a motion icon on top of the shared layout page, whose initial
 * point serves here as the destination. The motion type steers the rest: it decides which list
 * choices are offered, which option field shows beside the shared label, and which picture stands
 * in when no object can be drawn. Empty fields are filled and stored when the dialog opens, and
 * the destination again on OK. A preview reads the stored values, so fields are stored before it
 * starts, and it is dropped before the type's fields are updated or the dialog closes.
 */
#include "dialogs/motion/motion_dialog.h"

#include "core/rectangles.h"
#include "dialogs/motion/motion_preview.h"
#include "dialogs/positioning/layout_page.h"
#include "engine/motion/motion_icon.h"
#include "platform/drawing/art.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

enum Item {
    kPreview = 17,
    kType = 19,
    kPrompt = 20,
    kObjectName = 40,
    kLayer = 43,
    kTiming = 45,
    kTime = 46,
    kConcurrency = 48,
    kTypeOptionLabel = 49,  ///< Of whichever of the next two the type has.
    kBeyondRange = 50,
    kMoveWhen = 52,
};

constexpr int kLayoutOffset = 15;
constexpr int kDefaultSeconds = 1;
constexpr uint16_t kBaseXLabel = 29;

/// In place of the corner, once the destination is in expressions.
constexpr Point kNoCorner{-1000, 1000};

/// In the order of `MotionType`.
constexpr std::string_view kTypePictures[] = {"motion/direct_to_point", "motion/path_to_end",
                                              "motion/path_to_point", "motion/direct_to_line",
                                              "motion/direct_to_grid"};

DlgItems animItems() {
    return {
        item::title().printedAs(15),
        item::list(kType, sel::kMotionType),
        item::expression(kLayer, PropertyTag::MotionLayer).printedAs(16),
        item::list(kTiming, sel::kMotionTiming).printedAs(17),
        item::expression(kTime, PropertyTag::MotionTime).printedAs(20),
        item::list(kConcurrency, sel::kMotionConcurrency).printedAs(21),
        item::list(kBeyondRange, sel::kMotionBeyondRange).printedAs(25),
        item::expression(kMoveWhen, PropertyTag::MotionWhen).printedAs(51),
    };
}

class MotionDialog : public LayoutPageDialog {
public:
    MotionDialog() : LayoutPageDialog(animItems(), {kLayoutOffset, kPrompt, kBaseXLabel}) {}

    /// Each type has a heading of its own.
    int printHeadingTemplate(IconId icon, int templateId) const override {
        // The heading templates must follow one another in the order of `MotionType`: a type of
        // value 2 prints with `templateId + 2`.
        return templateId + int(iconGetInfo(icon, sel::kMotionType));
    }

    /// Beyond Range and Move When print only for the types that show them.
    bool printsItem(IconId icon, const DlgItemDesc& item) const override {
        const Placement kind = placementOf(icon);
        if (item.control == kBeyondRange) return placementUses(kind, PropertyTag::BaseX);
        if (item.control == kMoveWhen) return placementUses(kind, PropertyTag::MotionWhen);
        return LayoutPageDialog::printsItem(icon, item);
    }

private:
    MotionType type() const { return setting(sel::kMotionType); }

    bool onFill() override {
        // A stored value above Perpetual is lowered to it; lower ones stay as they are.
        setSetting(sel::kMotionConcurrency,
                   std::min(setting(sel::kMotionConcurrency), Concurrency::Perpetual));
        dlgSetItemText(dialog(), fields().control(LayoutItem::InitialRadio), "Desti&nation");
        dlgSetItemText(dialog(), fields().control(LayoutItem::InitialLabel), "Desti&nation:");
        // The filling below needs the page's fields in place, so a refusal by the base ends here
        // with nothing filled or stored by it.
        if (!LayoutPageDialog::onFill()) return false;
        fillWhenEmpty(kTime, kDefaultSeconds);
        animUpdateForType();
        animApplyDestination();
        return true;
    }

    /// The preview runs with what is stored, also when a field refuses.
    bool onValidate(const DlgCommand& command) override {
        return command.clicked(kPreview) || LayoutPageDialog::onValidate(command);
    }

    void onChanged(const DlgCommand& command) override {
        if (command.clicked(kPreview)) animPreviewRun();
        if (command.changed(kType)) {
            preview_.reset();
            // Stores the condition before the update below can hide its field.
            items().store(kMoveWhen);
            animUpdateForType();
            changePlacement();
        }
        LayoutPageDialog::onChanged(command);
    }

    void onClosing(int item) override {
        preview_.reset();
        // Only OK fills in a missing destination; closing in another way leaves the icon's fields
        // as they are.
        if (item == kOkItem) animApplyDestination();
        LayoutPageDialog::onClosing(item);
    }

    void showProgress() override {
        LayoutPageDialog::showProgress();
        const IconId moved = object().ref().icon;
        // Takes the new icon and compares it with the former one in a single step, so the name and
        // picture are redone only when the object changes.
        if (std::exchange(shownObject_, moved) == moved) return;
        dlgSetItemText(dialog(), kObjectName, iconIsValid(moved) ? titleGet(moved) : "");
        repaintPicture();
    }

    void drawPicture(Dc dc, const Rect& inside) override {
        // The object's own preview comes first. The type's picture is drawn only without one, and
        // a type value of 5 or more, past the end of the table, draws nothing.
        if (drawDisplayPreview(dc, shownObject_, inside) || raw(type()) >= std::size(kTypePictures)) return;
        const std::string_view art = kTypePictures[raw(type())];
        drawArt(dc, rectCenterAt(inside.center(), Rect::at({}, artSize(art))).topLeft(), art);
    }

    // Brings the lists, the option field and the picture in line with the type. Perpetual is
    // withheld from DirectToPoint, and GoPastEnds from PathToPoint; the other choices are offered
    // for every type.
    void animUpdateForType() {
        concurrencies_.offer([this](const ListChoices::Choice& choice) {
            return Concurrency(choice.data) != Concurrency::Perpetual || type() != MotionType::DirectToPoint;
        });
        beyondRanges_.offer([this](const ListChoices::Choice& choice) {
            return BeyondRange(choice.data) != BeyondRange::GoPastEnds || type() != MotionType::PathToPoint;
        });
        const bool hasRange = placementUses(placementOf(icon()), PropertyTag::BaseX);
        const bool hasCondition = placementUses(placementOf(icon()), PropertyTag::MotionWhen);
        // One label serves both fields; the condition's wording wins if the placement uses both.
        dlgSetItemText(dialog(), kTypeOptionLabel, hasCondition ? "Move &When:" : "Beyond &Range:");
        dlgShowItemByPlace(dialog(), kTypeOptionLabel, hasRange || hasCondition);
        dlgShowItemByPlace(dialog(), kBeyondRange, hasRange);
        dlgShowItemByPlace(dialog(), kMoveWhen, hasCondition);
        repaintPicture();
    }

    /// An icon without a destination gets the one that it had by its corner.
    void animApplyDestination() {
        const MovedObject moved = exMovedObject(icon());
        const bool toPoint = type() == MotionType::DirectToPoint;
        const DisplayObject* shown = object().find();
        // The corner places the object's rectangle, and its centre becomes the destination: a 100
        // by 40 object with its corner at (50, 60) gives (100, 80). Without a shown object or a
        // real corner, or for another type, empty fields get 0.
        const Point destination = toPoint && shown && moved.corner != kNoCorner
                                      ? rectCenter(shown->bounds().movedTo(moved.corner))
                                      : Point();
        fillWhenEmpty(fields().control(LayoutItem::InitialX), destination.x);
        fillWhenEmpty(fields().control(LayoutItem::InitialY), destination.y);
        // From here on the fields hold the destination, so the corner gives way to the marker and
        // is not converted again on the next call. The moved object itself is kept.
        if (toPoint) (void)exSetMovedObject(icon(), {moved.object, kNoCorner});
    }

    // Leaves disabled fields and existing text alone. The number is stored at once, so the icon
    // holds it even if the author never touches the field.
    void fillWhenEmpty(int field, int number) {
        if (!dlgIsItemEnabled(dialog(), field) || dlgItemHasText(dialog(), field)) return;
        dlgSetItemInt(dialog(), field, number);
        items().store(field);
    }

    void animPreviewRun() {
        preview_.reset();
        // The layout fields are stored only if the other items were accepted; the preview starts
        // in either case.
        if (items().storeEnabled()) fields().store();
        fields().choosePoint(LayoutPoint::Initial);
        preview_.emplace(icon(), object());
    }

    ListChoices concurrencies_{*this, kConcurrency};
    ListChoices beyondRanges_{*this, kBeyondRange};
    // The icon whose name and picture are on show; `showProgress` compares against it.
    IconId shownObject_;
    // Empty while no preview exists. Starting another one, changing the type and closing the
    // dialog each reset it first.
    std::optional<MotionPreview> preview_;
};

}  // namespace

void motionDialogRegister() { dlgSetHandler<MotionDialog>(DialogId::MotionProperties); }

}  // namespace loom
