/*
 * Drives the properties dialog of a video icon by script and then checks three things: what the
 * icon has stored, what the player was told and how the controller window looks. The first fixture
 * has no player, so its tests show what the dialog does with the icon alone. The derived one
 * chooses the simulated player in Video Preferences before its tests run and reads the player's
 * log through a running mark. An open dialog and the window a script last addressed carry over
 * from one play call to the next, so the scripts within a test depend on their order.
 */
#include <sstream>
#include <tuple>

#include "buttons/button_control.h"
#include "engine/executors/video_host.h"
#include "engine/executors/video_icon.h"
#include "engine/kernel/icon_evaluation.h"
#include "media/video/video_drivers.h"
#include "platform/system/machine.h"
#include "platform/system/shared_library.h"
#include "platform/windows/window.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/icons/selectors.h"
#include "storage/records/file_indexes.h"
#include "support/application_test.h"
#include "toolkit/controls/bitmap_button.h"
#include "toolkit/dialog/dialog_ids.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

// No video driver is installed: the dialog works the icon alone.
class VideoDialog : public ApplicationTest {
protected:
    VideoDialog() {
        // The variable n has to exist before a test types "n + 1" or "n > 1" into a field of the
        // dialog.
        play("var n\ninsert video V");
        icon_ = iconFirstChild(topIcon(kCourseFile));
    }

    // Ends with a line break so that a test can append its own commands directly. It leaves the
    // Timing page in front; fields of the Video page need "press Video" first.
    static constexpr std::string_view kOpen = "selecticon V\nmenu Modify/Icon/Properties\npress Timing\n";
    IconId icon_;
};

TEST_F(VideoDialog, ConcurrentClearsAndDisablesKeyPressAndUserControl) {
    // Both options are switched on first, so that the "off" read later proves that Concurrent
    // cleared them. Going back to Wait Until Done enables Key Press again but does not bring the
    // cleared value back.
    play(
        std::string(kOpen) +
        "set Key Press = on\npress Video\nset User Control = on\npress Timing\n"
        "set Concurrency = Concurrent\nget Key Press\nexpect off\nfieldstate Key Press\nexpect disabled\n"
        "press Video\nget User Control\nexpect off\nfieldstate User Control\nexpect disabled\npress Timing\n"
        "set Concurrency = Wait Until Done\nfieldstate Key Press\nexpect enabled\nget Key Press\nexpect off\n"
        "press OK");
    EXPECT_FALSE(iconGetInfo(icon_, sel::kVideoStopOnKeypress));
    EXPECT_FALSE(iconGetInfo(icon_, sel::kVideoUserControl));
}

TEST_F(VideoDialog, SetStartFrameStoresTheFieldsButTakesNoFrameWithoutAPlayer) {
    // Item 26 is the Set button beside Start Frame. Without a player there is no frame to take, so
    // the typed "n + 1" has to survive the press, while both fields are already stored in the icon
    // with the dialog still open.
    play(std::string(kOpen) +
         "set Start Frame = n + 1\nset End Frame = 90\npress #26\nget Start Frame\nexpect n + 1");
    EXPECT_TRUE(iconPropHas(icon_, PropertyTag::VideoStartFrame));
    EXPECT_TRUE(iconPropHas(icon_, PropertyTag::VideoEndFrame));
    // Item 2 is the Windows id of Cancel. The start frame that Set stored early has to disappear
    // again, so storing before OK must remain reversible.
    play("press #2");
    EXPECT_FALSE(iconPropHas(icon_, PropertyTag::VideoStartFrame));
}

// The run watches the stop condition of an icon that says it has one.
TEST_F(VideoDialog, AStopConditionTypedOrEmptiedMarksWhetherTheIconHasOne) {
    play(std::string(kOpen) + "set Stop If = n > 1\npress OK");
    EXPECT_TRUE(iconPropHas(icon_, PropertyTag::VideoStopIf));
    EXPECT_TRUE(iconGetInfo(icon_, sel::kVideoHasStopCondition));
    // Nothing after the equals sign empties the field. The expression and the flag have to go
    // together: a flag left behind would make the run watch a condition that is no longer there.
    play(std::string(kOpen) + "set Stop If = \npress OK");
    EXPECT_FALSE(iconPropHas(icon_, PropertyTag::VideoStopIf));
    EXPECT_FALSE(iconGetInfo(icon_, sel::kVideoHasStopCondition));
}

TEST_F(VideoDialog, SetAndJumpArePicturesSideBySideRightOfTheirField) {
    play(std::string(kOpen));
    const Window dialog = wndFindByType(windowTypeOf(DialogId::VideoProperties));
    // Each triple is a field with its Set and Jump buttons: 25 to 27 for the start frame, 29 to 31
    // for the end frame.
    for (const auto& [field, set, jump] : {std::tuple{25, 26, 27}, std::tuple{29, 30, 31}}) {
        EXPECT_EQ(windowClassName(dlgItem(dialog, set)), kBitmapButtonClass);
        EXPECT_EQ(windowText(dlgItem(dialog, set)), "");
        EXPECT_EQ(dlgGetItemRect(dialog, set).right, dlgGetItemRect(dialog, jump).left);
        // Set begins three pixels after its field and touches Jump: a field ending at 200 puts the
        // left edge of Set at 203.
        EXPECT_EQ(dlgGetItemRect(dialog, field).right, dlgGetItemRect(dialog, set).left - 3);
    }
    play("press #2");
}

TEST_F(VideoDialog, ItNamesTheAssociatedDisplay) {
    play("insert display Backdrop");
    const IconId display = iconNextSibling(icon_);
    // The third and fourth bytes hold the display's number, low byte first: 258 is written as 2,
    // 1. Only 16 bits of the number fit here.
    const uint8_t reference[] = {1, 0, uint8_t(display.number()), uint8_t(display.number() >> 8), 0, 0, 1, 0,
                                 0, 0};
    ASSERT_EQ(iconPropSet(icon_, PropertyTag::VideoDisplay, reference), Error::None);
    play(std::string(kOpen) + "get #36\nexpect  Associated display: Backdrop\npress #2");
}

// The simulated player is chosen in Video Preferences; while the dialog is open the icon owns it.
class VideoDialogWithPlayer : public VideoDialog {
protected:
    VideoDialogWithPlayer() {
        play(
            "menu File/Preferences/Video...\nset Video Player = Simulated Player\n"
            "set Video Overlay = Simulated Overlay\npress OK\ninsert display Backdrop");
        // Which of the controller's buttons shows checked, 0 for none or without a controller.
        commands["checked"] = {"", [](drive::Call& call) {
                                   const Window controller =
                                       wndFindByType(windowTypeOf(DialogId::VideoController));
                                   int checked = 0;
                                   // The loop does not run without a controller, so the answer
                                   // stays 0. If several buttons were checked, the highest number
                                   // would win.
                                   for (int n = 1; controller && n <= 9; ++n)
                                       if (custbuttIsChecked(dlgItem(controller, n))) checked = n;
                                   call.value = std::to_string(checked);
                               }};
        // How the controller is framed.
        commands["controllerframe"] = {"", [](drive::Call& call) {
                                           const Window controller =
                                               wndFindByType(windowTypeOf(DialogId::VideoController));
                                           const WindowStyles style = windowStyle(controller);
                                           // The order of the questions matters: on Windows the
                                           // caption style includes the dialog frame bit, so
                                           // asking for the frame first would report a captioned
                                           // controller as "dialog frame".
                                           call.value = !controller                           ? "none"
                                                        : style.has(WindowStyle::Caption)     ? "caption"
                                                        : style.has(WindowStyle::DialogFrame) ? "dialog frame"
                                                                                              : "bare";
                                       }};
    }

    /// What the player was told since the mark.
    std::string toldSince(size_t& mark) {
        // The log is read whole each time. Only lines indented by four spaces count, and they are
        // kept without the indent, so that expectations can name the bare commands.
        std::istringstream listed(play("videolog"));
        std::string log;
        for (std::string line; std::getline(listed, line);)
            if (line.starts_with("    ")) log += line.substr(4) + "\n";
        // The mark is a length in characters: with a mark of 10 and a log of 25, the last 15 are
        // returned and the mark becomes 25. The limit matters when the log has become shorter than
        // the mark, because substr throws for a start beyond the end; the result is then empty.
        const std::string told = log.substr(std::min(mark, log.size()));
        mark = log.size();
        return told;
    }
};

TEST_F(VideoDialogWithPlayer, PreviewJumpAndSetWorkThePlayerAndTheControllerShowsWhatWasAsked) {
    // The first reading is thrown away, so that what choosing the player logged cannot satisfy an
    // expectation. In the script, Jump to Start goes to 100, two presses of controller button 6
    // step to 102, and Set takes that into the field.
    size_t mark = 0;
    (void)toldSince(mark);
    // Opening gives the icon the player: its options, the overlay and the controller below the dialog.
    play(std::string(kOpen) +
         "checked\nexpect 0\n"
         "set Start Frame = 100\nset End Frame = 120\npress Preview\nchecked\nexpect 8\n"
         "press #27\nchecked\nexpect 5\n"
         "window Controller\npress #6\npress #6\nwindow\npress #26\nget Start Frame\nexpect 102\n"
         "set End Frame = 90\npress Preview\nchecked\nexpect 2\n"
         "window Controller\npress #9\nwindow\npress #31\nchecked\nexpect 5\n"
         "press Video\nset Video = off\nset Channel 2 = off\npress OK");
    const std::string told = toldSince(mark);
    // The icon's options at once; Preview from the start to the end frame, and backwards to an end below
    // the start; Jump to Start and two frames on; the controller plays the whole disc; Jump to End; Video
    // and Channel 2 switched at once; closing stills the player.
    const char* const expectations[] = {
        "audio 3\nframe numbers 1\nvideo 1\nkey colour",
        "search 100\n",
        "play 120 normal 1 reverse 0\n",
        "search 100\nvideo 1\nstep forward\nstep forward\n",
        "search 102\naudio 3\nframe numbers 1\nvideo 1\nplace 0 0 0\nplay 90 normal 1 reverse 1\n",
        "speed 5\nplay 5000 normal 0 reverse 0\n",
        "search 90\nvideo 1\n",
        "video 0\naudio 1\n",
        "still\n",
    };
    // Each expectation may stand anywhere in the log, so the order between them is not checked;
    // the lines inside one of them must follow each other directly.
    for (const char* expected : expectations)
        EXPECT_NE(told.find(expected), std::string::npos) << expected << "\n-- in --\n" << told;
    EXPECT_EQ(exEvalIconInt(icon_, PropertyTag::VideoStartFrame, 0), 102);
    // The controller goes away with the dialog, but after OK the icon remains the one the player
    // belongs to. Cancel gives that up as well.
    EXPECT_FALSE(wndFindByType(windowTypeOf(DialogId::VideoController)));
    EXPECT_EQ(vdoCurrentIcon(), icon_);
}

// Video Preferences closes the drivers when it opens; cancelled, it leaves them closed. The dialog and the
// controller open them again for what the author asks next.
TEST_F(VideoDialogWithPlayer,
       ThePlayerAnswersTheDialogAndTheControllerAgainAfterVideoPreferencesIsCancelled) {
    // Held here, the player keeps what it was told while the host lets it go.
    Result<SharedLibrary> held = SharedLibrary::load(moduleFolder(ModuleFolder::Modules) + "simulated.vdr");
    ASSERT_TRUE(held);
    size_t mark = 0;
    play(std::string(kOpen) + "set Start Frame = 100\nset End Frame = 120\n");
    // Ends by addressing the video dialog again; otherwise the next commands would go to another
    // window.
    const auto cancelPreferences = [this] {
        play("menu File/Preferences/Video...\npress Cancel\nwindow Properties: Video Icon");
    };
    cancelPreferences();
    (void)toldSince(mark);
    play("press Preview");
    std::string told = toldSince(mark);
    // The mark was moved after the cancelling, so an "open" found here was caused by Preview
    // itself.
    EXPECT_NE(told.find("open\nCom1\n"), std::string::npos) << told;
    EXPECT_NE(told.find("play 120 normal 1 reverse 0\n"), std::string::npos) << told;

    cancelPreferences();
    (void)toldSince(mark);
    // This time the controller is the first to need the closed player, so it has to get the driver
    // opened without help from the dialog.
    play("window Controller\npress #9\nwindow Properties: Video Icon");
    told = toldSince(mark);
    EXPECT_NE(told.find("speed 5\nplay 5000 normal 0 reverse 0\n"), std::string::npos) << told;

    cancelPreferences();
    (void)toldSince(mark);
    // The typed 7 must give way to the player's frame, 100. Had Set not reached a player, the 7
    // would still be there.
    play(
        "set Start Frame = 7\npress #26\nget Start Frame\nexpect 100\npress Video\nset Channel 2 = "
        "off\npress OK");
    told = toldSince(mark);
    // Channel 2 switched off leaves 1 of the audio value 3.
    EXPECT_NE(told.find("audio 1\n"), std::string::npos) << told;
}

TEST_F(VideoDialogWithPlayer, TheControllerHasACaptionUnderTheDialogAndADialogFrameInARun) {
    play(std::string(kOpen) + "controllerframe\nexpect caption\npress OK\ncontrollerframe\nexpect none");
    EXPECT_FALSE(wndFindByType(windowTypeOf(DialogId::VideoProperties)));
    // The Wait icon keeps the run alive behind the video, so the controller can still be examined.
    // The later click at x = -1 falls just left of the controller's client area, on its frame, and
    // so activates it without pressing a button.
    play(
        "new\nbuild\n  video Disc speed=0 usercontrol shown startframe=100 endframe=120\n  wait Stay "
        "click\n.\n"
        "restart\nwait 100\ncontrollerframe\nexpect dialog frame\nwindow Controller\npress #8\n"
        "eval VideoDone\nexpect 0");
    // Without a caption the learner still closes it from the keyboard once it is active, and the flow goes
    // on.
    play("click -1 10\nkey Alt+F4\nwait 100\neval VideoDone\nexpect 1\ncontrollerframe\nexpect none");
}

TEST_F(VideoDialogWithPlayer, CancelGivesBackTheIconAndThePlayerAsTheyWere) {
    // Taken before the dialog touches the player; the speed and audio in it are what Cancel has to
    // send back.
    const VideoHostState before = vdoSaveState();
    size_t mark = 0;
    (void)toldSince(mark);
    // The start frame goes from 40 to 39 with one step back on controller button 4, and Set stores
    // that 39. Cancel therefore has a stored property, a changed rate and a moved player to undo.
    play(std::string(kOpen) +
         "set Start Frame = 40\nset Rate = Pause [0]\npress Preview\nwindow Controller\npress #4\n"
         "window\npress #26\nget Start Frame\nexpect 39\npress Cancel");
    const std::string told = toldSince(mark);
    EXPECT_NE(told.find("still\nspeed 0\n"), std::string::npos) << told;
    EXPECT_NE(told.find("place 0 0 0\n"), std::string::npos) << told;
    // The three commands must follow each other directly: with a saved speed of 5 and audio of 3
    // the text sought is "still", "speed 5", "audio 3", one to a line.
    EXPECT_NE(told.rfind("still\nspeed " + std::to_string(before.speed) + "\naudio " +
                         std::to_string(before.audio) + "\n"),
              std::string::npos)
        << told;
    EXPECT_FALSE(iconPropHas(icon_, PropertyTag::VideoStartFrame));
    EXPECT_EQ(iconGetInfo(icon_, sel::kVideoRate), VideoRate::Normal);
    EXPECT_FALSE(vdoCurrentIcon());
    EXPECT_EQ(exVideoSpeed(), before.speed);
}

}  // namespace
}  // namespace loom
