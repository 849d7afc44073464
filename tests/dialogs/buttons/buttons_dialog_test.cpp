#include "dialogs/buttons/buttons_dialog.h"

#include <fstream>

#include "buttons/button_editing.h"
#include "buttons/button_images.h"
#include "buttons/button_links.h"
#include "buttons/button_sounds.h"
#include "buttons/button_store.h"
#include "buttons/host.h"
#include "core/text/format.h"
#include "dialogs/buttons/part_choices.h"
#include "displayedit/commands/grid.h"
#include "graphics/colors/course_colors.h"
#include "media/sound/stored_sound.h"
#include "platform/controls/file_chooser.h"
#include "platform/drawing/image_codec.h"
#include "platform/media/media_capture.h"
#include "storage/records/records.h"
#include "support/alert_recorder.h"
#include "support/application_test.h"
#include "support/fixture_modules.h"
#include "support/patience.h"
#include "support/sound_writer.h"
#include "support/test_course.h"
#include "toolkit/dialog/dialog_items.h"
#include "toolkit/dialog/dialogs.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

using enum ButtonState;

constexpr Color kAmber = Color::hex(0xFBD36B);
constexpr Color kTeal = Color::hex(0x008080);

class ButtonsDialogTest : public ApplicationTest {
protected:
    /// Commands that import a plain image into the editor's current state.
    std::string importing(Color color) {
        const Bitmap image({120, 48});
        image.fill(color);
        const std::string path = folder.hostPath(std::to_string(color.toHex()) + ".png");
        std::ofstream(path) << asText(encodeImage(image));
        return "choose " + path + "\npress #14\n";
    }

    /// A place in the active dialog, counted from the middle of one of its items.
    static std::string at(int item, Point offset = {}) {
        const Point point = dlgGetItemRect(dlgActiveDialog(), item).center() + offset;
        return " " + std::to_string(point.x) + " " + std::to_string(point.y);
    }
    static std::string onCanvas(Point offset = {}) { return at(10, offset); }
    static std::string onRow(int row) { return at(3, {0, -150 + 60 * row}); }

    /// Leaves the Buttons dialog open, with the new button selected.
    ButtonId addButton() {
        play("menu Window/Buttons...\npress Add...\ntype Sunny\n" + importing(kAmber) + "press OK");
        return buttonsOfFile(kCourseFile).at(0);
    }

    static Color colorOf(ButtonId id, ButtonState state) {
        return buttonStateImage(*buttonGet(id), state).colorAt({5, 5});
    }
};

TEST_F(ButtonsDialogTest, TakingAnImageFromUpOrFromItsOnlyStateIsAskedFirst) {
    ButtonDefinition button{kCourseFile, buttonNewRecord()};
    const Bitmap image({20, 10});
    image.fill(kTeal);
    ASSERT_TRUE(buttonSetStateImage(button, Up, image));
    buttonPartOn(button.record, Down, ButtonPart::Graphic);  // the same image
    AlertRecorder alerts;
    alerts.answerNext(AlertAnswer::Second);
    EXPECT_FALSE(applyPartChoice(button, Up, ButtonPart::Graphic, PartChoice::None));
    EXPECT_EQ(alerts.take(), std::vector{Alert::ButtonQuestion});
    EXPECT_TRUE(button.record[Up].owns(ButtonPart::Graphic));
    EXPECT_TRUE(applyPartChoice(button, Down, ButtonPart::Graphic, PartChoice::SameAs));
    EXPECT_TRUE(alerts.take().empty());
    buttonFreeData(button);
}

TEST_F(ButtonsDialogTest, BuildingImagesCanBeCancelledAndThenChangesNothing) {
    ButtonDefinition button{kCourseFile, buttonNewRecord()};
    const Bitmap image({20, 10});
    image.fill(kTeal);
    ASSERT_TRUE(buttonSetStateImage(button, Up, image));
    const Bytes before = buttonRecordToBytes(button.record);
    const uint16_t strip = button.record.picture;
    play("cancelopening");
    AlertRecorder alerts;
    EXPECT_FALSE(buttonSetStateImage(button, Down, image, {.showProgress = true}));
    EXPECT_EQ(buttonRecordToBytes(button.record), before);
    EXPECT_TRUE(rmRecordExists({kCourseFile, strip}));
    EXPECT_TRUE(alerts.take().empty());
    buttonFreeData(button);
}

TEST_F(ButtonsDialogTest, AButtonIsMadeStyledAndKept) {
    const ButtonId id = addButton();
    play("press Edit...\npress #12\nkey Down\nkey Enter");
    play("click" + onCanvas() + "\nmenu Text/Style/Bold\nkey Right");
    play("click" + onCanvas({-50, 15}) + "\nmenu Edit/Copy\npress #5\nclick" + onCanvas({0, 80}) +
         "\nmenu Edit/Paste");
    play("press #4\n" + importing(kTeal) + "drag" + onCanvas({-50, 15}) + onCanvas({-47, 17}) + "\nkey Down");
    play("press Automatically Check\npress OK\npress OK");
    play("save " + folder.hostPath("a.c6p") + "\nopen " + folder.hostPath("a.c6p"));

    const ButtonDefinition button = buttonGet(id).value();
    EXPECT_EQ(button.info.name, "Sunny");
    EXPECT_TRUE(buttonAutoCheck(button.record));
    EXPECT_TRUE(
        txtStyleLock(buttonLabelStyle(kCourseFile, button.record, Down)).styleBits.has(FontStyle::Bold));
    EXPECT_NEAR(button.record[Up].labelRect.center().x, 61, 1);
    EXPECT_EQ(button.record[Down].imageOffset, (Point{3, 3}));
    EXPECT_TRUE(button.record[Over].owns(ButtonPart::Graphic));
    EXPECT_EQ(colorOf(id, Over), kAmber);
    EXPECT_EQ(colorOf(id, DownChecked), kTeal);
}

// The warning of an empty normal state stops nothing: the button is stored as the author made it.
TEST_F(ButtonsDialogTest, AButtonWithNothingInItsNormalStateIsWarnedOfAndStored) {
    AlertRecorder alerts;
    play("menu Window/Buttons...\npress Add...\ntype Bare\npress OK");
    EXPECT_EQ(
        alerts.lastText(),
        "You have no image or text in the normal state for this button. A button is unusable without one "
        "of these.");
    EXPECT_EQ(alerts.take(), std::vector{Alert::ButtonWarning});
    ASSERT_EQ(buttonsOfFile(kCourseFile).size(), 1u);
    EXPECT_EQ(buttonGet(buttonsOfFile(kCourseFile).at(0))->info.name, "Bare");
    EXPECT_TRUE(fileIsModified(kCourseFile));
}

// White in the images makes the button transparent, unless OK is pressed with Ctrl held.
TEST_F(ButtonsDialogTest, OkWithCtrlHeldKeepsWhiteOpaque) {
    const std::string ring = folder.hostPath("ring.png");
    play("picture " + ring + " 120 48 008080 ring\nmenu Window/Buttons...\npress Add...\nchoose " + ring +
         "\npress #14\npress OK");
    const ButtonId id = buttonsOfFile(kCourseFile).at(0);
    EXPECT_TRUE(buttonGet(id)->record.flags.has(ButtonFlag::Transparent));
    play("press Edit...\nkeydown Ctrl\npress OK\nkeyup Ctrl");
    EXPECT_FALSE(buttonGet(id)->record.flags.has(ButtonFlag::Transparent));
    EXPECT_EQ(buttonStateImage(*buttonGet(id), Up).colorAt({0, 0}), kWhite);
}

TEST_F(ButtonsDialogTest, EditingLeavesNoRecordsBehindAndCancelChangesNothing) {
    const ButtonId id = addButton();
    const size_t records = rmRecordCount(kCourseFile);
    play("press Edit...\n" + importing(kTeal) + "press Cancel");
    EXPECT_EQ(colorOf(id, Up), kAmber);
    EXPECT_EQ(rmRecordCount(kCourseFile), records);

    play("press Edit...\n" + importing(kTeal) + "press OK");
    EXPECT_EQ(colorOf(id, Up), kTeal);
    EXPECT_EQ(rmRecordCount(kCourseFile), records);

    play("press Edit...\nanswer Cancel\npress #11\nkey Up\nkey Enter\nlastalert\ncontains delete the image");
    EXPECT_EQ(valueOf("text #11"), "Use Imported");
    play("choose " + folder.hostPath(std::to_string(kTeal.toHex()) + ".png"));
    std::ofstream(folder.hostPath(std::to_string(kTeal.toHex()) + ".png")) << "no image";
    play("press #14\nlastalert\ncontains add an image\npress OK");
    EXPECT_EQ(colorOf(id, Up), kTeal);
}

// A state's own sound comes from a sound file through the import dialog; one that is no sound is told, and
// neither it nor a Cancel of the editor leaves records behind.
// A state's image is chosen in the import dialog, as every picture that comes in is.
TEST_F(ButtonsDialogTest, AStatesImageIsChosenInTheImportDialog) {
    addButton();
    constexpr int kImportLayout = 1006;
    std::vector<std::string> offered;
    int layout = 0;
    const FileChooserResponder before =
        setFileChooserResponder([&](FileChooser& chooser, const FileChooserSpec& spec) {
            layout = spec.extras;
            for (const FileTypeFilter& filter : spec.filters)
                offered.insert(offered.end(), filter.patterns.begin(), filter.patterns.end());
            chooser.end(kCancelItem);
        });
    play("press Edit...\npress #14\npress Cancel");
    setFileChooserResponder(before);
    EXPECT_EQ(layout, kImportLayout);
    EXPECT_TRUE(std::ranges::count(offered, "*.gif"));
    EXPECT_FALSE(std::ranges::count(offered, "*.wav"));
}

// A picture that only an importer module reads becomes a state's image as it comes in elsewhere, and one that
// the module cannot read is told.
TEST_F(ButtonsDialogTest, AStatesImageMayComeThroughAnImporterModule) {
    const FixtureModules modules{"pictures.imp"};
    const ButtonId id = addButton();
    folder.write("scan.pcx", "picture");
    folder.write("bad.pcx", "result 2");
    AlertRecorder alerts;
    play("press Edit...\npress #4\nchoose " + folder.hostPath("scan.pcx") + "\npress #14\nchoose " +
         folder.hostPath("bad.pcx") + "\npress #14\npress OK");
    // The module's file cannot be read: told once, with the file's name.
    EXPECT_EQ(std::ranges::count_if(
                  alerts.shown(),
                  [](const AlertBox& box) { return box.text.find("bad.pcx") != std::string::npos; }),
              1);
    const Bitmap down = buttonStateImage(*buttonGet(id), Down);
    int red = 0;
    int blue = 0;
    for (int y = 0; y < down.size().height; ++y) {
        for (int x = 0; x < down.size().width; ++x) {
            red += down.colorAt({x, y}) == Color::rgb(255, 0, 0);
            blue += down.colorAt({x, y}) == Color::rgb(0, 0, 255);
        }
    }
    EXPECT_EQ(red, 1);
    EXPECT_EQ(blue, 1);
    EXPECT_EQ(colorOf(id, Up), kAmber);
}

TEST_F(ButtonsDialogTest, AStateImportsItsOwnSound) {
    const ButtonId id = addButton();
    const std::vector<int16_t> samples{100, -100, 200, -200, 300};
    const std::string tone = folder.hostPath("tone.wav");
    std::ofstream(tone, std::ios::binary) << asText(test::wavFile(11025, 1, samples));
    const std::string noise = folder.hostPath("noise.wav");
    std::ofstream(noise) << "no sound at all";
    const size_t records = rmRecordCount(kCourseFile);

    play("press Edit...\nchoose " + noise + "\npress #15\nlastalert\ncontains Unable to import");
    play("choose " + tone + "\npress #15\npress Cancel");
    EXPECT_FALSE(buttonStateSound(kCourseFile, buttonGet(id)->record, Down));
    EXPECT_EQ(rmRecordCount(kCourseFile), records);

    play("press Edit...\npress #4\nchoose " + tone + "\npress #15");
    EXPECT_EQ(valueOf("text #13"), "Use Imported");
    // Play lets it be heard.
    mediaCaptureAudio(true);
    play("press #16");
    (void)test::waitUntil([&] {
        play("wait 100\nidle 5");
        return mediaCapturedAudio().size() >= samples.size();
    });
    EXPECT_EQ(mediaCapturedAudio(), samples);
    mediaCaptureAudio(false);
    play("press OK");
    const std::optional<ButtonSound> sound = buttonStateSound(kCourseFile, buttonGet(id)->record, Down);
    ASSERT_TRUE(sound);
    const Result<StoredSound> stored = storedSoundOfButton(*sound);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->header.sampleRate(), 11025);
    constexpr size_t kWaveHeaderSize = 44;
    const Bytes wave = test::wavFile(11025, 1, samples);
    EXPECT_EQ(stored->data, Bytes(wave.begin() + kWaveHeaderSize, wave.end())) << "the file's samples";
    EXPECT_FALSE(buttonStateSound(kCourseFile, buttonGet(id)->record, Up));
}

TEST_F(ButtonsDialogTest, DeletingAndTheLabelFontWaitForOk) {
    const ButtonId id = addButton();
    play("press OK");
    const IconId response = TestCourse::attach(TestCourse::add(IconType::Interaction), AttachKind::Button);
    btnDlgOpen({}, 0, response);
    play("key Home");
    play("doubleclick" + onRow(0));
    EXPECT_EQ(buttonIdOfIcon(response), id);
    EXPECT_EQ(buttonUseCountOf(id), 1);

    const TextStyle& labelStyle = txtStyleLock(txtStyleButtonStyle(kCourseFile));
    const int size = labelStyle.pointSize;
    const auto deleteAndEnlarge = [&](const std::string& ending) {
        play("menu Window/Buttons...");
        play("click" + onRow(0) + "\npress Delete\npress #11\nkey Down\nkey Enter\npress " + ending);
    };
    deleteAndEnlarge("Cancel");
    EXPECT_EQ(buttonIdOfIcon(response), id);
    EXPECT_EQ(labelStyle.pointSize, size);
    deleteAndEnlarge("OK");
    EXPECT_FALSE(buttonExists(id));
    EXPECT_EQ(buttonIdOfIcon(response).number(), 0);
    EXPECT_GT(labelStyle.pointSize, size);
}

// Cancel puts back the label style that a response of a paused piece may have been drawn in meanwhile.
TEST_F(ButtonsDialogTest, CancelRefreshesTheResponsesRuntimeButton) {
    const IconId response = TestCourse::attach(TestCourse::add(IconType::Interaction), AttachKind::Button);
    std::vector<IconId> refreshed;
    const auto before =
        std::exchange(buttonHooks().refreshResponse, [&](IconId icon) { refreshed.push_back(icon); });
    btnDlgOpen({}, 0, response);
    play("press #11\nkey Down\nkey Enter\npress Cancel");
    buttonHooks().refreshResponse = before;
    EXPECT_EQ(refreshed, std::vector{response});
}

TEST_F(ButtonsDialogTest, AResponseGetsANewButtonThatShowsItsStatesInARun) {
    play(
        "build\n  file menubar=0\n  interaction Ask\n    mark Yes on=button\n.\n"
        "selecticon Yes\nmenu Modify/Icon/Response\npress Buttons...\npress Add...\n" +
        importing(kAmber) + "press #4\n" + importing(kTeal) + "press OK\npress OK\npress OK");
    play("restart\nwait 100\nwindow Presentation Window");
    EXPECT_EQ(valueOf("pixel 120 45"), "FBD36B");
    EXPECT_EQ(valueOf("move 120 45\nmousedown\npixel 120 45"), "008080");
    play("mouseup");
}

TEST_F(ButtonsDialogTest, InARunEachStateOfAButtonPlaysItsOwnSound) {
    // Told apart by their lengths: the pointer coming over, the press and the release.
    std::string sounds;
    for (const auto& [selector, frames] :
         {std::pair{"#5", 300}, std::pair{"#4", 500}, std::pair{"#3", 700}}) {
        const std::string path = folder.hostPath(std::to_string(frames) + ".wav");
        std::ofstream(path, std::ios::binary)
            << asText(test::wavFile(8000, 1, std::vector<int16_t>(frames, 99)));
        sounds += std::string("press ") + selector + "\nchoose " + path + "\npress #15\n";
    }
    play(
        "build\n  file menubar=0\n  interaction Ask\n    mark Yes on=button\n.\n"
        "selecticon Yes\nmenu Modify/Icon/Response\npress Buttons...\npress Add...\n" +
        importing(kAmber) + sounds + "press OK\npress OK\npress OK");
    play("save " + folder.hostPath("a.c6p") + "\nopen " + folder.hostPath("a.c6p"));
    play("restart\nwait 100\nwindow Presentation Window");

    mediaCaptureAudio(true);
    // The counts add up: each state's sound plays whole, in real time, after the input.
    const auto expectPlayedAfter = [this](const std::string& input, size_t count) {
        play(input);
        (void)test::waitUntil([&] {
            play("wait 100\nidle 10");
            return mediaCapturedAudio().size() >= count;
        });
        EXPECT_EQ(mediaCapturedAudio().size(), count) << input;
    };
    expectPlayedAfter("move 120 45", 300);
    expectPlayedAfter("mousedown", 800);
    expectPlayedAfter("mouseup", 1500);
    mediaCaptureAudio(false);
}

// Up's image and label are guided in the flowline's icon colours, also while another state is edited.
TEST_F(ButtonsDialogTest, WithTheGridOnUpGuidesEveryState) {
    addButton();
    // The grid of the display in edit, turned on where a display was.
    tbSetGrid(true);
    play("press Edit...\nset #12 = Show Label\npress #4");
    const Rect canvas = dlgGetItemRect(dlgActiveDialog(), 10);
    const auto hex = [](IconColor entry) { return fmtPrintf("%06X", colorTableEntry(entry).toHex()); };
    std::set<std::string> guides;
    for (int x = canvas.left + 2; x < canvas.center().x; ++x)
        guides.insert(valueOf("pixel " + std::to_string(x) + " " + std::to_string(canvas.top + 3)));
    EXPECT_TRUE(guides.contains(hex(IconColor::Green))) << "the image's";
    EXPECT_TRUE(guides.contains(hex(IconColor::Red))) << "the label's";
    play("press Cancel");
    tbSetGrid(false);
}

TEST_F(ButtonsDialogTest, TheColorsPaletteColoursTheLabelAndGoesWithTheEditor) {
    const ButtonId id = addButton();
    play("press Edit...\nset #12 = Show Label");
    play("click" + onCanvas() +
         "\nmenu Window/Inspectors/Colors\nwindow Colors\nclick 16 5\n"
         "window Button Editor\nkey Enter");
    EXPECT_EQ(txtStyleLock(buttonLabelStyle(kCourseFile, buttonGet(id)->record, Up)).colour.plain(),
              Color::hex(0x800000));
    EXPECT_FALSE(wndFindByType(WindowType::ColorsPalette));
}

// Each row is ruled off from the next, and its preview from its facts, in a middle grey.
TEST_F(ButtonsDialogTest, RowsAreRuledInGrey) {
    play("menu Window/Buttons...");
    const Rect list = dlgGetItemRect(dlgActiveDialog(), 3);
    const auto pixel = [&](int x, int y) {
        return valueOf("pixel " + std::to_string(x) + " " + std::to_string(y));
    };
    int across = 0;
    for (int x = list.left + 2; x < list.right - 2; ++x) across += pixel(x, list.top + 30) == "7F7F7F";
    EXPECT_EQ(across, 1) << "between the preview and the facts";
    int down = 0;
    for (int y = list.top + 2; y < list.top + 122; ++y) down += pixel(list.left + 20, y) == "7F7F7F";
    EXPECT_GE(down, 2) << "along the rows' edges";
    play("press Cancel");
}

TEST_F(ButtonsDialogTest, AStandardButtonIsEditedAsACopy) {
    play("menu Window/Buttons...");
    play("click" + onRow(2) + "\npress Edit...\nlastalert\ncontains make a copy");
    EXPECT_EQ(valueOf("text #11"), "Use Standard Graphic");
    play("press OK");
    const ButtonDefinition copy = buttonGet(buttonsOfFile(kCourseFile).at(0)).value();
    EXPECT_EQ(copy.info.name, "Copy of Standard Windows Button");
    EXPECT_EQ(buttonStyleOnPlatform(copy.record), ButtonStyle::WindowsPush);
}

}  // namespace
}  // namespace loom
