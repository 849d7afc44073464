// "Properties: Video Icon": what a video-disc player shows and plays for the icon, and when. While no
// video driver is installed, the buttons that work the player only store what the dialog shows.
#include "dialogs/icons/icon_dialogs.h"
#include "dialogs/properties/property_frame.h"
#include "engine/executors/video_icon.h"
#include "engine/objects/runtime_object.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"

namespace loom {
namespace {

enum Item {
    kPreviewItem = 17,
    kVideoDisplayItem = 18,
    kConcurrencyItem = 21,
    kRateItem = 23,
    kStartFrameItem = 25,
    kSetStartItem = 26,
    kJumpToStartItem = 27,
    kEndFrameItem = 29,
    kSetEndItem = 30,
    kJumpToEndItem = 31,
    kStopIfItem = 33,
    kKeyPressItem = 34,
    kTimingDisplayItem = 36,
    kFreezeItem = 39,
    kFreezeUntilItem = 41,
    kUserControlItem = 43,
    kFrameNumbersItem = 44,
    kVideoItem = 45,
    kChannel1Item = 47,
    kChannel2Item = 48,
};

constexpr std::string_view kAssociatedDisplay = " Associated display: ";
constexpr std::string_view kNoDisplay = "None";

class VideoDialog : public IconPropertyDialog {
public:
    VideoDialog()
        : IconPropertyDialog({
              item::title(),
              item::list(kFreezeItem, sel::kVideoFreeze),
              item::expression(kFreezeUntilItem, PropertyTag::VideoFreezeUntil),
              item::check(kUserControlItem, sel::kVideoUserControl),
              item::check(kFrameNumbersItem, sel::kVideoFrameNumbers),
              item::check(kVideoItem, sel::kVideoShown),
              item::check(kChannel1Item, sel::kVideoAudioChannel1),
              item::check(kChannel2Item, sel::kVideoAudioChannel2),
              item::list(kConcurrencyItem, sel::kVideoConcurrency),
              item::list(kRateItem, sel::kVideoRate),
              item::expression(kStartFrameItem, PropertyTag::VideoStartFrame),
              item::expression(kEndFrameItem, PropertyTag::VideoEndFrame),
              item::expression(kStopIfItem, PropertyTag::VideoStopIf),
              item::check(kKeyPressItem, sel::kVideoStopOnKeypress),
          }) {}

protected:
    bool onFill() override {
        showAssociatedDisplay();
        if (!IconPropertyDialog::onFill()) return false;
        applyConcurrency();
        return true;
    }

    void onChanged(const DlgCommand& command) override {
        if (command.item == kConcurrencyItem && !items().isLoading()) applyConcurrency();
        if (command.clicked(kPreviewItem) || command.clicked(kJumpToStartItem) ||
            command.clicked(kJumpToEndItem))
            (void)items().storeEnabled();
        if (command.clicked(kSetStartItem)) setFrame(kStartFrameItem);
        if (command.clicked(kSetEndItem)) setFrame(kEndFrameItem);
    }

    // The author picks the display that the video overlays in the presentation window.
    bool worksInPresentation() override { return true; }

    void onStageMouseDown(Point at, bool) override {
        const DisplayObject* object = exObjectAtPoint(at);
        const EngineTrailer* trailer = object ? exTrailer(*object) : nullptr;
        if (!trailer || trailer->icon.file() != icon().file()) return;
        if (failed(exVideoSetDisplay(icon(), trailer->ref()))) return;
        showAssociatedDisplay();
    }

private:
    void showAssociatedDisplay() {
        const std::optional<IconObjectRef> display = exVideoDisplayOf(icon());
        const std::string text = std::string(kAssociatedDisplay) +
                                 (display ? iconGetTitle(display->icon) : std::string(kNoDisplay));
        for (const int item : {kVideoDisplayItem, kTimingDisplayItem}) dlgSetItemText(dialog(), item, text);
    }

    /// A concurrent video neither waits for a key nor gives the learner its controls.
    void applyConcurrency() {
        const bool concurrent = setting(sel::kVideoConcurrency) == Concurrency::Concurrent;
        if (concurrent) {
            setSetting(sel::kVideoStopOnKeypress, false);
            setSetting(sel::kVideoUserControl, false);
            items().load({kKeyPressItem, kUserControlItem});
        }
        dlgEnableItem(dialog(), kKeyPressItem, !concurrent);
        dlgEnableItem(dialog(), kUserControlItem, !concurrent);
    }

    /// Without a player there is no current frame to take, so the field keeps what it holds.
    void setFrame(int field) {
        (void)items().storeEnabled();
        dlgSetFocusItem(dialog(), field);
        dlgSelectText(dialog(), field);
    }
};

}  // namespace

void videoDialogRegister() {
    dlgSetHandler(DialogId::VideoProperties, [] { return std::make_shared<VideoDialog>(); });
}

}  // namespace loom
