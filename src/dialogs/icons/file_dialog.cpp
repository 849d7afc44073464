// The settings of the course as a whole, which its top icon holds.

#include "buttons/button_drawing.h"
#include "buttons/button_links.h"
#include "core/alerts/alerts.h"
#include "core/files/fs_paths.h"
#include "core/memory.h"
#include "core/rectangles.h"
#include "core/text/format.h"
#include "core/text/string_table.h"
#include "dialogs/buttons/buttons_dialog.h"
#include "dialogs/icons/icon_dialogs.h"
#include "dialogs/pickers/color_dialog.h"
#include "dialogs/pickers/transition_dialog.h"
#include "dialogs/properties/property_frame.h"
#include "engine/controls/button_places.h"
#include "engine/controls/runtime_buttons.h"
#include "engine/kernel/run_settings.h"
#include "engine/responses/pull_down_menus.h"
#include "engine/run/module_table.h"
#include "engine/transitions/transition_settings.h"
#include "graphics/colors/course_colors.h"
#include "graphics/screen/presentation_screen.h"
#include "lang/variables/user_variables.h"
#include "platform/drawing/art.h"
#include "platform/windows/screen.h"
#include "storage/document/course.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/record_files.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/presentation_placement.h"
#include "toolkit/windows/window_geometry.h"

namespace loom {
namespace {

// These numbers name the dialog's own items. Entries without a value count on from the one above,
// so kBackgroundLabel is 36, kChromaKey 37 and kChromaKeyLabel 38; an entry put in between shifts
// those after it up to the next explicit number.
enum Item {
    kFileSize = 9,
    kIconCount = 11,
    kVariableCount = 13,
    kFreeMemory = 15,
    kButtonPreview = 17,
    kChooseButton,
    kButtonLabel = 20,
    kResume = 22,
    kRestart,
    kTransitionName = 25,
    kChooseTransition,
    kSearchPath = 28,
    kPathStyle = 30,
    kNameStyle = 32,
    kBackground = 35,
    kBackgroundLabel,
    kChromaKey,
    kChromaKeyLabel,
    kSize = 40,
    kCenter = 42,
    kTitleBar,
    kMenuBar,
    kTaskBar = 46,
    kOverlayMenu,
    kMatchWindowColor,
    kStandardAppearance,
    kClassicMetrics,
    kTrackAll = 54,
    kTrackScore,
    kTrackTime,
    kTrackTimeout,
    kLogout = 59,
};

constexpr int kKilobytesText = 6725;
constexpr int kLongestCourseTitle = 410;
constexpr Size kFileArtSize{48, 48};

// Items tied directly to a setting or property of the icon. The title, the button label, the
// transition and the two colours are absent because FileDialog fills and stores them itself. The
// two radio buttons share one flag: kResume stands for true and kRestart for false.
DlgItems fileItems() {
    return {
        item::list(kSize, sel::kPresentationSize),
        item::check(kCenter, sel::kCenterOnScreen),
        item::check(kTitleBar, sel::kTitleBar),
        item::check(kMenuBar, sel::kMenuBar),
        item::check(kTaskBar, sel::kTaskBar),
        item::check(kOverlayMenu, sel::kOverlayMenu),
        item::check(kMatchWindowColor, sel::kMatchWindowColor),
        item::check(kStandardAppearance, sel::kStandardAppearance),
        item::check(kClassicMetrics, sel::kWindows31Metrics),
        item::radio(kResume, sel::kResumeOnReturn, true),
        item::radio(kRestart, sel::kResumeOnReturn, false),
        item::pathList(kSearchPath, PropertyTag::SearchPath),
        item::list(kPathStyle, sel::kUncPaths),
        item::list(kNameStyle, sel::kLongFileNames),
        item::check(kTrackAll, sel::kTrackAllInteractions),
        item::check(kTrackScore, sel::kTrackScore),
        item::check(kTrackTime, sel::kTrackTime),
        item::check(kTrackTimeout, sel::kTrackTimeout),
        item::check(kLogout, sel::kLogoutUponExit),
    };
}

// Rounds up to whole kilobytes, so 1 byte gives 1, 1025 bytes give (1025 + 1023) / 1024 = 2, and 0
// stays 0.
std::string kilobytesText(int64_t bytes) {
    constexpr int kKilobyte = 1024;
    return fmtPrintf(strLoadText(kKilobytesText), std::to_string((bytes + kKilobyte - 1) / kKilobyte));
}

// Tells the author about a failed store but does not stop the caller, which goes on with its next
// step.
void report(Error storing) {
    if (failed(storing)) alertShow(Alert::DialogFailed, DialogFailedMessage::NoMemoryToSave);
}

/// The options that a presentation window is made with.
struct WindowOptions {
    PresentationSize size{};
    bool titleBar = false;
    bool menuBar = false;
    bool overlayMenu = false;

    // Compares all fields, so one added here takes part in deciding whether the presentation is
    // remade. It must then also be filled in windowOptions().
    bool operator==(const WindowOptions&) const = default;
};

class FileDialog : public PropertyFrame {
public:
    FileDialog() : PropertyFrame(fileItems()) {}

private:
    // Filled by position: the order must follow the fields of WindowOptions, where three
    // neighbouring bools could be swapped without a compile error.
    WindowOptions windowOptions() const {
        return {setting(sel::kPresentationSize), setting(sel::kTitleBar), setting(sel::kMenuBar),
                setting(sel::kOverlayMenu)};
    }

    void onLoad() override {
        // Taken before followTaskBar() can switch the title bar on. A title bar forced on at load
        // therefore counts as a change, and OK remakes the presentation for it.
        before_ = windowOptions();
        PropertyFrame::onLoad();
        dlgLimitText(dialog(), kTitleItem, kLongestCourseTitle);
        dlgSetItemText(dialog(), kTitleItem, courseDisplayTitle());
        dlgSetItemText(dialog(), kButtonLabel, exContinueLabel(kCourseFile));
        showFacts();
        showTransition();
        followTaskBar();
    }

    // The button and transition choosers work on the icon itself, so what they may have changed is
    // shown again when this dialog becomes active.
    void onActivate(bool active) override {
        if (!active) return;
        showTransition();
        dlgInvalidateItem(dialog(), kButtonPreview);
    }

    void onChanged(const DlgCommand& command) override {
        // Stands before the test for clicks, because an edit of the label is a different kind of
        // command and would be dropped there.
        if (command.changed(kButtonLabel)) dlgInvalidateItem(dialog(), kButtonPreview);
        if (command.kind != DlgCommandKind::Clicked) return;
        switch (command.item) {
        case kButtonPreview:
        case kChooseButton: btnDlgOpen(dialog(), kButtonPreview, icon()); break;
        case kChooseTransition: transitionDialogOpen(icon()); break;
        case kBackground: chooseBackground(); break;
        case kChromaKey: chooseChromaKey(); break;
        case kTaskBar: followTaskBar(); break;
        // The swatch keeps showing the stored colour; only the presentation's background is worked
        // out again.
        case kMatchWindowColor: showBackground(); break;
        case kStandardAppearance: dlgInvalidateItem(dialog(), kButtonPreview); break;
        case kClassicMetrics:
            if (setting(sel::kWindows31Metrics)) alertShow(Alert::ForcedMetrics);
            break;
        default: break;
        }
    }

    void onCancel() override {
        // The default button is read before and after the base class cancels, as cancelling can
        // bring back an earlier button. The difference between the two areas then adjusts the
        // places of the Continue buttons. Reading it only afterwards would compare a button with
        // itself.
        const ButtonId chosen = buttonFileDefault(kCourseFile);
        PropertyFrame::onCancel();
        exContinuePlacesInflate(kCourseFile, buttonAreaAdjust(chosen, buttonFileDefault(kCourseFile)));
    }

    // The texts are read from the dialog's items before the base class closes, and apply() runs
    // after it. The background is refreshed whichever way the dialog closes, since colours were
    // tried on the presentation while it was open.
    void onClosing(int item) override {
        if (item == kOkItem) storeTexts();
        PropertyFrame::onClosing(item);
        showBackground();
        if (item == kOkItem) apply();
    }

    void onDrawItem(const DlgDrawing& drawing) override {
        if (drawing.item == kPictureItem) return PropertyFrame::onDrawItem(drawing);
        // Whatever is neither the picture nor the button preview is drawn as a swatch, and
        // swatchColor() takes all but kBackground for the chroma key. A new item drawn by this
        // handler needs a case of its own before this test.
        if (drawing.item != kButtonPreview)
            return static_cast<void>(drawPictureWell(drawing, swatchColor(drawing.item)));
        // The well is drawn while the arguments are worked out, and the area it returns is where
        // the button goes. The label comes from the edit field, so the preview follows typing
        // before anything is stored.
        buttonDrawInDialog(drawing.dc, buttonFileDefault(kCourseFile), dlgGetItemText(dialog(), kButtonLabel),
                           drawPictureWell(drawing));
    }

    void onDrawItemFocus(const DlgDrawing& drawing, bool focused) override {
        constexpr SwatchLabel kSwatches[] = {{kBackground, kBackgroundLabel}, {kChromaKey, kChromaKeyLabel}};
        if (!drawSwatchFocus(dialog(), drawing, focused, kSwatches))
            PropertyFrame::onDrawItemFocus(drawing, focused);
    }

    void drawPicture(Dc dc, const Rect& inside) override {
        drawArt(dc, rectCenterAt(inside.center(), Rect::at({}, kFileArtSize)).topLeft(), "app/courseloom",
                {.size = kFileArtSize});
    }

    void showFacts() {
        // A course without a file reference, or whose size can't be read, shows as 0 kilobytes
        // instead of failing the dialog.
        dlgSetItemText(dialog(), kFileSize,
                       kilobytesText(fsSizeOfFile(rmFileRef(kCourseFile).value_or(FileRef())).valueOr(0)));
        dlgSetItemInt(dialog(), kIconCount, iconCount(kCourseFile));
        dlgSetItemInt(dialog(), kVariableCount, int(varNames(kCourseFile).size()));
        dlgSetItemText(dialog(), kFreeMemory, kilobytesText(memAvailable()));
    }

    void showTransition() { dlgSetItemText(dialog(), kTransitionName, transIconTransitionName(icon())); }

    static void showBackground() {
        screenSetBackgroundColor(colorFileBackground());
        // Updates are flushed only when a presentation window is open, so that a colour being
        // tried appears at once.
        if (simGetWindow()) screenFlushUpdates();
    }

    static Color swatchColor(int swatch) {
        return swatch == kBackground ? colorFileBackgroundStored() : colorFileChromaKey();
    }

    /// A window that has an entry in the task bar needs its title bar.
    void followTaskBar() {
        // Only ever turns the title bar on. Clearing the task bar option enables the check box
        // again but leaves it ticked. The item is reloaded because setSetting() changes the
        // setting, not the box.
        if (setting(sel::kTaskBar)) setSetting(sel::kTitleBar, true);
        items().load(kTitleBar);
        dlgEnableItem(dialog(), kTitleBar, !setting(sel::kTaskBar));
    }

    /// The presentation shows each colour that is tried.
    void chooseBackground() {
        const Color before = colorFileBackgroundStored();
        const auto use = [this](Color color) { setBackground(color); };
        // The picker calls use() for colours as they are tried. If it returns none, the earlier
        // colour is put back; if it returns the one last tried, setBackground() finds it already
        // stored and does nothing.
        use(colorDialogRun(before, ColorDialogCaption::Color, use).value_or(before));
    }

    /// White is what a course without a colour has.
    void setBackground(Color color) {
        if (color == colorFileBackgroundStored()) return;
        const PropertyTag tag = PropertyTag::BackgroundColor;
        // White is kept as the absence of the property, so choosing it deletes the tag instead of
        // writing a value.
        report(color == kWhite ? iconPropDelete(icon(), tag)
                               : iconPropSetLong(icon(), tag, int32_t(color.value)));
        dlgInvalidateItem(dialog(), kBackground);
        showBackground();
    }

    // Without a callback, unlike the background: nothing changes until the picker returns a
    // colour, and a cancelled picker leaves the property alone.
    void chooseChromaKey() {
        if (const auto color = colorDialogRun(colorFileChromaKey(), ColorDialogCaption::ChromaKey))
            report(iconPropSetLong(icon(), PropertyTag::ChromaKeyColor, int32_t(color->value)));
        dlgInvalidateItem(dialog(), kChromaKey);
    }

    void storeTexts() {
        const std::string label = dlgGetItemText(dialog(), kButtonLabel);
        // An untouched label is not written, so a course that shows a label it does not hold
        // itself doesn't get one merely by pressing OK.
        if (label != exContinueLabel(kCourseFile)) report(exButtonSetLabel(icon(), label));
        report(courseSetDisplayTitle(dlgGetItemText(dialog(), kTitleItem)));
    }

    // Needs the settings and texts already stored. The presentation is remade only if one of the
    // WindowOptions differs from before_, and the broadcast comes last so that its receivers find
    // the new state.
    void apply() {
        exContinuePlacesInflate(kCourseFile, 0);  // only for the new label and look
        wndptSetNonClientMetrics();
        titleRefreshWindows(icon());
        exSetResume(setting(sel::kResumeOnReturn));
        exSetTrackingAll(setting(sel::kTrackAllInteractions));
        if (windowOptions() != before_) remakePresentation();
        exBroadcastEvent({.kind = AuthoringChange::Kind::PropertiesChanged, .icon = icon()});
    }

    void remakePresentation() {
        const WindowOptions now = windowOptions();
        // The state and whether a window was open are read before closing, which would lose both.
        // If simCloseAll() refuses, the method ends with the bounds and the menu bar untouched.
        const PresentationWindowState state = simSaveWindowState();
        const bool wasOpen = bool(simGetWindow());
        if (!simCloseAll()) return;
        if (now.menuBar != before_.menuBar || now.overlayMenu != before_.overlayMenu)
            exMenuBarShow(now.menuBar, !now.menuBar || now.overlayMenu, true);
        // A fixed size keeps the place where the author left its window, unless the window is made anew.
        if (now.size != PresentationSize::Variable) {
            if (now.size != before_.size || wasOpen)
                static_cast<void>(iconPropDelete(icon(), PropertyTag::PresentationBounds));
        } else if (before_.size != PresentationSize::Variable) {
            keepPresentSize();
        }
        simRestoreWindowState(state);
    }

    /// A size that has become variable starts as what it was, as far as its window, frame and caption, fits
    /// into the workspace.
    void keepPresentSize() {
        // Works from before_, as the setting already says variable. The old caption is taken off
        // the height, and the new one off the room. With a caption of 20 before and after, a
        // height of 480 and a room of 600, the height is min(460, 580) = 460; in a room of 400 it
        // is 380.
        const PresentationPlace place = wndptFileWindowRect(before_.size);
        const int captionBefore = before_.titleBar ? wndptCaptionHeight() : 0;
        const int caption = setting(sel::kTitleBar) ? wndptCaptionHeight() : 0;
        const Size size = wndptSizeForOption(before_.size);
        const Size room = wndWorkspaceRect().inflated(-kSizingFrameWidth).size();
        const Rect bounds{place.corner.x, place.corner.y, std::min(size.width, room.width),
                          std::min(size.height - captionBefore, room.height - caption)};
        report(iconPropSetRect(icon(), PropertyTag::PresentationBounds, bounds));
    }

    // The options as the dialog opened. They must stay unchanged until remakePresentation() is
    // done, which needs the old size and title bar.
    WindowOptions before_;
};

}  // namespace

void fileDialogRegister() { dlgSetHandler<FileDialog>(DialogId::FileProperties); }

}  // namespace loom
