// "Properties: Video Icon": what a video-disc player shows and plays for the icon, and when. While it is
// open the icon owns the player: the author previews the section, jumps to its ends, takes the frame the
// player stands at, and plays the whole disc with the controller beneath. Without a player that answers,
// those buttons only store what the dialog shows.
#include <string>

#include "dialogs/icons/icon_dialogs.h"
#include "dialogs/properties/property_frame.h"
#include "engine/executors/video_controller.h"
#include "engine/executors/video_host.h"
#include "engine/executors/video_icon.h"
#include "engine/objects/runtime_object.h"
#include "media/video/video_drivers.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "toolkit/controls/bitmap_button.h"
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

/// A frame field ends this far before its two pictures.
constexpr int kFieldToPicturesGap = 3;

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
        placeFramePictures(kStartFrameItem, kSetStartItem, kJumpToStartItem);
        placeFramePictures(kEndFrameItem, kSetEndItem, kJumpToEndItem);
        takePlayer();
        return true;
    }

    void onChanged(const DlgCommand& command) override {
        if (command.item == kConcurrencyItem && !items().isLoading()) applyConcurrency();
        if (command.item == kRateItem && command.kind == DlgCommandKind::Changed && !items().isLoading())
            rateChanged();
        if (command.clicked(kPreviewItem)) preview();
        if (command.clicked(kJumpToStartItem)) jumpTo(VideoEnd::Start);
        if (command.clicked(kJumpToEndItem)) jumpTo(VideoEnd::End);
        if (command.clicked(kSetStartItem)) setFrame(kStartFrameItem);
        if (command.clicked(kSetEndItem)) setFrame(kEndFrameItem);
        for (const int item : {kFrameNumbersItem, kVideoItem, kChannel1Item, kChannel2Item})
            if (command.clicked(item)) switchAtOnce(item);
    }

    bool onValidate(const DlgCommand& command) override {
        const bool stored = IconPropertyDialog::onValidate(command);
        markStopCondition();
        return stored;
    }

    void onClosing(int item) override {
        IconPropertyDialog::onClosing(item);
        if (!ready_) return;
        vdoHideOverlay();
        vdoCloseController();
        vdoPlayer(VDO_STILL);
        if (wasCancelled()) vdoRestoreState(before_);
    }

    // The author picks the display that the video overlays in the presentation window.
    bool worksInPresentation() override { return true; }

    void onStageMouseDown(Point at, bool) override {
        const DisplayObject* object = exObjectAtPoint(at);
        const EngineTrailer* trailer = object ? exTrailer(*object) : nullptr;
        if (!trailer || trailer->icon.file() != icon().file()) return;
        if (failed(exVideoSetDisplay(icon(), trailer->ref()))) return;
        showAssociatedDisplay();
        if (playerReady()) vdoPlaceOverlay(icon());
    }

private:
    /// The icon owns the player while the dialog is open, with its options, its overlay and the controller.
    void takePlayer() {
        ready_ = playerReady();
        if (!ready_) return;
        before_ = vdoSaveState();
        vdoSendIconOptions(icon());
        vdoSetCurrentIcon(icon());
        vdoKeyOverlay();
        vdoPlaceOverlay(icon());
        vdoShowController(icon());
    }

    /// "Set" stands directly left of "Jump", and the frame field ends just before them.
    void placeFramePictures(int field, int set, int jump) {
        const Rect jumpPlace = dlgGetItemRect(dialog(), jump);
        const Rect setPlace = dlgGetItemRect(dialog(), set);
        const Rect setAt = Rect::at({jumpPlace.left - setPlace.width(), setPlace.top}, setPlace.size());
        dlgMoveItem(dialog(), set, setAt);
        Rect fieldPlace = dlgGetItemRect(dialog(), field);
        fieldPlace.right = setAt.left - kFieldToPicturesGap;
        dlgMoveItem(dialog(), field, fieldPlace);
        bmpbutSetArt(dlgItem(dialog(), set), "buttons/set_frame");
        bmpbutSetArt(dlgItem(dialog(), jump), "buttons/jump_to_frame");
    }

    void showAssociatedDisplay() {
        const std::optional<IconObjectRef> display = exVideoDisplayOf(icon());
        const std::string text = std::string(kAssociatedDisplay) +
                                 (display ? iconGetTitle(display->icon) : std::string(kNoDisplay));
        for (const int item : {kVideoDisplayItem, kTimingDisplayItem}) dlgSetItemText(dialog(), item, text);
    }

    /// The run watches the stop condition only of an icon that is marked as having one.
    void markStopCondition() {
        setSetting(sel::kVideoHasStopCondition, iconPropHas(icon(), PropertyTag::VideoStopIf));
    }

    /// Stores the fields, as the buttons that work the player do first.
    void storeFields() {
        (void)items().storeEnabled();
        markStopCondition();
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

    void rateChanged() {
        if (!playerReady() || !items().store(kRateItem)) return;
        const VideoRate rate = setting(sel::kVideoRate);
        if (rate == VideoRate::Pause) vdoPlayer(VDO_STILL);
        exVideoSetSpeed(int32_t(rate));
    }

    void preview() {
        const bool ready = playerReady();
        if (ready) vdoUpdateController(icon(), ControllerFollows::Preview);
        storeFields();
        if (ready) vdoPreviewIcon(icon());
    }

    void jumpTo(VideoEnd end) {
        const bool ready = playerReady();
        if (ready) vdoUpdateController(icon(), ControllerFollows::Jump);
        storeFields();
        if (ready) vdoJumpTo(icon(), end);
    }

    /// The field takes the frame the player stands at; without a player it keeps what it holds.
    void setFrame(int field) {
        storeFields();
        if (playerReady()) dlgSetItemText(dialog(), field, std::to_string(vdoCurrentFrame()));
        dlgSetFocusItem(dialog(), field);
        dlgSelectText(dialog(), field);
    }

    void switchAtOnce(int item) {
        if (!playerReady()) return;
        const bool on = dlgIsButtonChecked(dialog(), item);
        switch (item) {
        case kFrameNumbersItem: vdoPlayer(VDO_FRAME_NUMBERS, on ? 1 : 0); break;
        case kVideoItem: vdoPlayer(VDO_VIDEO, on ? 1 : 0); break;
        case kChannel1Item: exVideoSetAudio(VDO_AUDIO_CHANNEL_1, on); break;
        case kChannel2Item: exVideoSetAudio(VDO_AUDIO_CHANNEL_2, on); break;
        default: break;
        }
    }

    /// The drivers are opened again where something closed them since, as Video Preferences does when it
    /// opens, also when it is then cancelled.
    static bool playerReady() { return vdoOpenDrivers(false) == VideoOpen::Ready; }

    bool ready_ = false;  ///< At opening, when the icon took the player.
    VideoHostState before_;
};

}  // namespace

void videoDialogRegister() {
    dlgSetHandler(DialogId::VideoProperties, [] { return std::make_shared<VideoDialog>(); });
}

}  // namespace loom
