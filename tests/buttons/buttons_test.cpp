/*
 * Exercises custom buttons from their records up to their pixels, against a real course file, and
 * then the button control as a live window. A typical test of the first fixture builds a
 * ButtonDefinition in memory, whose images and sounds go into the file as they are set, and has
 * buttonAdd list it under a number. It then checks stored records, drawn pixels or recorded
 * alerts. The tests with injected faults repeat one operation, failing a later write each round,
 * until a round completes without a fault. The second fixture sends keys and mouse moves to a
 * control and looks at what its parent hears.
 */
#include <gtest/gtest.h>

#include <set>

#include "buttons/button_control.h"
#include "buttons/button_copying.h"
#include "buttons/button_drawing.h"
#include "buttons/button_editing.h"
#include "buttons/button_images.h"
#include "buttons/button_links.h"
#include "buttons/button_list_upgrade.h"
#include "buttons/button_sounds.h"
#include "buttons/button_store.h"
#include "buttons/buttons_start.h"
#include "graphics/picture/pig_records.h"
#include "platform/drawing/shapes.h"
#include "platform/system/clock.h"
#include "platform/windows/application.h"
#include "storage/byteorder/host.h"
#include "storage/groups/file_group.h"
#include "storage/icons/file_selectors.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/selectors.h"
#include "storage/slots/header_record.h"
#include "support/alert_recorder.h"
#include "support/dialog_play.h"
#include "support/file_faults.h"
#include "support/test_course.h"
#include "support/window_fixture.h"
#include "text/styles/style_upkeep.h"
#include "text/styles/text_styles_start.h"

namespace loom {
namespace {

using enum ButtonState;

// The two inks and the backdrop all differ, so one sampled pixel tells which half of an image was
// drawn there, or that nothing was.
constexpr Color kRedInk = Color::hex(0xC00000);
constexpr Color kBlueInk = Color::hex(0x0000C0);
constexpr Color kBackdrop = Color::hex(0x00FF00);

// Starts pictures and text styles before the buttons that use them, and shuts them down in the
// reverse order.
struct ButtonModules {
    ButtonModules() {
        pigStartUp();
        txtStyleTablesStartUp();
        buttonStartUp();
    }
    ~ButtonModules() {
        buttonShutDown();
        txtStyleTablesShutDown();
        pigShutDown();
    }
};

// Gives each test a fresh course with the button modules running, and helpers to make buttons and
// to sample what they draw.
class Buttons : public testing::Test {
protected:
    // Fills the whole bitmap with the top colour and paints the lower half over it. With a height
    // of 10, rows 0 to 4 are the top colour and rows 5 to 9 the bottom one. Equal colours give a
    // plain image.
    static Bitmap image(Size size, Color top, Color bottom) {
        const Bitmap bitmap(size);
        bitmap.fill(top);
        fillRect(OwnedDc(bitmap), {0, size.height / 2, size.width, size.height}, bottom);
        return bitmap;
    }

    // The image is stored in the file at once, though the button has no number until buttonAdd. A
    // failure here is reported, but the button is still returned.
    static ButtonDefinition pictured(Color top, Color bottom, FileIndex file = kCourseFile) {
        ButtonDefinition button{file, buttonNewRecord()};
        EXPECT_TRUE(buttonSetStateImage(button, Up, image({20, 10}, top, bottom)));
        return button;
    }

    // Writes the data into the course file before any button owns it. If giving it to a button
    // fails, the test has to delete these chunks itself.
    static ButtonSound sound(std::string_view data) {
        return {*chunkListFromData(kCourseFile, RecordType::SoundData, asBytes(data), 16),
                copyOf(asBytes("about"))};
    }
    // A state without a sound gives an empty string, so a lost sound shows as a failed comparison
    // and not as a read of an empty optional.
    static std::string soundOf(const ButtonDefinition& button, ButtonState state) {
        const auto found = buttonStateSound(button.file, button.record, state);
        return found ? std::string(asText(*chunkListJoin(found->data))) : "";
    }

    // Draws on a fresh canvas of 60 by 60 in the backdrop colour. The button's image lands in the
    // top left corner, so for custom buttons the point is also a position inside the image band.
    static Color drawnAt(ButtonId id, ButtonState state, Point point) {
        const Bitmap canvas = image({60, 60}, kBackdrop, kBackdrop);
        buttonDrawFull(OwnedDc(canvas), id, {.state = state}, canvas.bounds());
        return canvas.colorAt(point);
    }

    IconId response() { return course.attach(course.add(IconType::Interaction), AttachKind::Button); }

    // The order of these members matters: they are built from top to bottom and destroyed from
    // bottom to top. The course therefore opens after the modules have started and closes before
    // they shut down.
    InjectedClock clock;
    PlatformSession platform;
    AlertRecorder alerts;
    ButtonModules modules;
    TestCourse course;
};

// Follows one lookup, the label of DownChecked, as more states get a label of their own. With none
// it ends at Up, with UpChecked's it stops there, and once Down has one that nearer twin wins.
TEST_F(Buttons, ACheckedStateFallsBackOnItsTwinThenOnUpChecked) {
    ButtonRecord button = buttonNewRecord();
    EXPECT_EQ(buttonStatePart(button, DownChecked, ButtonPart::Label), Up);
    buttonPartOn(button, UpChecked, ButtonPart::Label);
    EXPECT_EQ(buttonStatePart(button, DownChecked, ButtonPart::Label), UpChecked);
    buttonPartOn(button, Down, ButtonPart::Label);
    EXPECT_EQ(buttonStatePart(button, DownChecked, ButtonPart::Label), Down);
    // Over falls back on Up, which was never given a label; those of Down and UpChecked do not
    // count for it.
    EXPECT_FALSE(buttonShows(button, Over, ButtonPart::Label));

    // A sound of its own takes none of the label's settings.
    button[Up].labelRect = {1, 2, 30, 20};
    button[Up].setOwns(ButtonPart::Sound, true);
    buttonPartOn(button, Disabled, ButtonPart::Sound);
    // Up's label box was made non-empty above, so a copy taken along with the sound would show
    // here.
    EXPECT_EQ(button[Disabled].labelRect, Rect{});
    EXPECT_EQ(button[Disabled].labelStyle, 0);
}

// The list's header item holds the version and the last number given. Setting that number to one
// below the limit reaches the wrap with a few buttons: the next takes the last number, and the one
// after starts over, finds the first number taken and gets the second.
TEST_F(Buttons, NumbersStartAt100AndWrapPastTakenOnes) {
    const ButtonDefinition plain{kCourseFile, buttonNewRecord()};
    EXPECT_EQ(buttonAdd(plain)->number(), kFirstFileButton);
    const RecordId list = fileRecordOf(kCourseFile, HeaderWord::CustomButtons);
    const Bytes lastButOne = ByteWriter().u16(kButtonListVersion).u16(kLastFileButton - 1).take();
    ASSERT_FALSE(failed(fg_replace_item(list, kButtonListHeaderItem, lastButOne)));
    EXPECT_EQ(buttonAdd(plain)->number(), kLastFileButton);
    EXPECT_EQ(buttonAdd(plain)->number(), kFirstFileButton + 1);
}

// Adding a button changes both the button list and the information list, so a failure between the
// two must undo the first.
TEST_F(Buttons, AButtonThatCannotBeStoredWholeLeavesNothingBehind) {
    const ButtonDefinition plain{kCourseFile, buttonNewRecord()};
    // Takes a copy of both lists as bytes. A list that does not exist yet reads as empty, which is
    // the state before the very first button.
    const auto lists = [] {
        std::vector<Bytes> stored;
        for (const HeaderWord word : {HeaderWord::CustomButtons, HeaderWord::ButtonInfo})
            stored.push_back(rmCopyRecord(fileRecordOf(kCourseFile, word)).valueOr({}));
        return stored;
    };
    // The first button also makes the lists.
    for (const uint16_t number : {kFirstFileButton, uint16_t(kFirstFileButton + 1)}) {
        // Round n makes the n-th change fail. The loop ends in the first round whose fault is
        // never reached, which means that each earlier change has failed once. The limit of 10
        // stops a loop that would not end.
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "button " << number << ", change " << n);
            ASSERT_LT(n, 10) << "the faults never end";
            course.save();  // A failed write holds back those after it until the next save.
            const std::vector<Bytes> before = lists();
            // Declared inside the round, after the save and the copy of the lists, so that neither
            // of them meets the fault.
            FileFaults faults;
            faults.failAt(n);
            const std::optional<ButtonId> added = buttonAdd(plain);
            if (!faults.struck()) {
                // The number is still the first free one, so the failed tries used up none.
                EXPECT_EQ(added, ButtonId(kCourseFile, number));
                break;
            }
            EXPECT_FALSE(added);
            EXPECT_EQ(alerts.take(), std::vector{Alert::ButtonError});
            EXPECT_EQ(lists(), before);
        }
    }
}

TEST_F(Buttons, ImagesLabelsAndNamesSurviveReopening) {
    ButtonDefinition button = pictured(kRedInk, kRedInk);
    // A single opaque image fills its band completely, so nothing around it has to show through.
    EXPECT_FALSE(button.record.flags.has(ButtonFlag::Transparent));
    // The larger image widens the band of all states to 30 by 20, which leaves the 20 by 10 image
    // of Up with a margin.
    ASSERT_TRUE(buttonSetStateImage(button, Down, image({30, 20}, kBlueInk, kBlueInk)));
    ASSERT_TRUE(buttonSetStateImage(button, DownChecked, image({30, 20}, kWhite, kBlueInk)));
    buttonPartOn(button.record, Up, ButtonPart::Label);
    buttonChangeLabelStyle(button, Up, [](TextStyle& style) { txtStyleSetColor(style, kRedInk); });
    buttonSetName(button.info, std::string(100, 'n'));
    const ButtonId id = *buttonAdd(button);
    course.reopen();
    // Compacting must keep the style that the stored label refers to; the colour check below would
    // otherwise fail.
    txtStyleTableCompact(kCourseFile);

    // The 100 letters are cut to 76 and three dots, 79 characters in all.
    EXPECT_EQ(buttonGetName(buttonGetInfo(id)), std::string(76, 'n') + "...");
    EXPECT_EQ(txtStyleLock(buttonLabelStyle(kCourseFile, *buttonGetRecord(id), Over)).colour, kRedInk);
    EXPECT_EQ(drawnAt(id, Over, {5, 5}), kRedInk);
    // Up's image is centred in the band: (30 - 20) / 2 and (20 - 10) / 2 put its corner at (5, 5),
    // so (4, 4) is still backdrop.
    EXPECT_EQ(drawnAt(id, Over, {4, 4}), kBackdrop);
    // This is the last pixel of the 30 by 20 band; row 20 in the next check is the first one below
    // it.
    EXPECT_EQ(drawnAt(id, Down, {29, 19}), kBlueInk);
    EXPECT_EQ(drawnAt(id, Down, {15, 20}), kBackdrop);
    const Rect rect{100, 100, 130, 120};
    // The rectangle has the size of the band, so the points map one to one: (115, 104) is (15, 4),
    // in the white half, and (115, 115) is (15, 15), in the blue half. White does not count as
    // part of the button.
    EXPECT_FALSE(buttonHitTest(id, DownChecked, rect, {115, 104}));
    EXPECT_TRUE(buttonHitTest(id, DownChecked, rect, {115, 115}));
}

// The strip is one bitmap with the bands stacked in it. States may share a band, so a new image
// for one of them must not paint over what the others show.
TEST_F(Buttons, ANewImageTakesABandOfItsOwnOnlyWhenItSharedOne) {
    ButtonDefinition button = pictured(kRedInk, kRedInk);
    // Turning the part on without an image makes Down share Up's band 0.
    buttonPartOn(button.record, Down, ButtonPart::Graphic);
    ASSERT_EQ(button.record[Down].band, 0);
    ASSERT_TRUE(buttonSetStateImage(button, Down, image({16, 30}, kBlueInk, kBlueInk)));
    EXPECT_EQ(button.record[Up].band, 0);
    EXPECT_EQ(button.record[Down].band, 1);
    // Bands as large as the largest image, one row apart.
    EXPECT_EQ(button.record.size, (Size{20, 30}));
    // Two bands of 30 rows and the row between them make 61.
    EXPECT_EQ(buttonStrip(button).size(), (Size{20, 61}));
    // Neither image fills the 20 by 30 band, so the margins have to let the background through.
    EXPECT_TRUE(button.record.flags.has(ButtonFlag::Transparent));

    // Band 1 now belongs to Down alone, so the image is replaced in place and the strip does not
    // grow.
    ASSERT_TRUE(buttonSetStateImage(button, Down, image({20, 30}, kRedInk, kBlueInk)));
    EXPECT_EQ(button.record[Down].band, 1);
    EXPECT_EQ(buttonStrip(button).size(), (Size{20, 61}));
    EXPECT_EQ(buttonStateImage(button, Down).colorAt({10, 29}), kBlueInk);
    // Up's 10 rows are centred in the 30, at rows 10 to 19, so row 14 lies inside its image.
    EXPECT_EQ(buttonStateImage(button, Up).colorAt({10, 14}), kRedInk);

    // The picture stays as long as one state still uses it, and goes with the last one.
    buttonPartOff(button, Up, ButtonPart::Graphic);
    EXPECT_NE(button.record.picture, 0);
    buttonPartOff(button, Down, ButtonPart::Graphic);
    EXPECT_EQ(button.record.picture, 0);
}

TEST_F(Buttons, AnImageThatCannotBeStoredLeavesTheButtonAsItWas) {
    ButtonDefinition button = pictured(kRedInk, kBlueInk);
    const Bytes before = buttonRecordToBytes(button.record);
    // The band would have to grow to 30000 rows, and two bands with their gap would need 60001.
    // The call refuses, and comparing the whole record as bytes shows that no field was changed on
    // the way.
    EXPECT_FALSE(buttonSetStateImage(button, Down, image({1, 30000}, kRedInk, kRedInk)));
    EXPECT_EQ(buttonRecordToBytes(button.record), before);
    EXPECT_TRUE(buttonStateImage(button, Up));
}

TEST_F(Buttons, AnImageTooLargeForMemoryIsNotCopiedAndSaysSo) {
    ButtonDefinition button = pictured(kRedInk, kBlueInk);
    // This copy succeeds and leaves an image on the clipboard. The failed copy that follows must
    // not take it away, which the last check confirms.
    ASSERT_TRUE(buttonCopyImage(button, Up));
    button.record.size = {INT16_MAX, INT16_MAX};  // a band larger than any bitmap that can be had
    EXPECT_FALSE(buttonCopyImage(button, Up));
    EXPECT_EQ(alerts.lastText(), "Cannot paste the contents of the clipboard, it has too many objects.");
    EXPECT_TRUE(buttonCanPasteImage());
}

// Moves sounds through replacing, copying and removal, and counts the file's records before and
// after. A record that one of these steps left behind would make the final count too high.
TEST_F(Buttons, TheFirstAndTheLastStateKeepTheirSoundsApart) {
    const size_t records = rmRecordCount(kCourseFile);
    ButtonDefinition button = pictured(kRedInk, kBlueInk);
    ASSERT_FALSE(failed(buttonSetStateSound(button, DisabledChecked, sound("a last sound"))));
    // As older files have it.
    const RecordId group(kCourseFile, button.record.soundRecord);
    // Moves the sound from item 16 of the group, where it is stored now, to item 8. The lookup has
    // to find it there too, and setting Up's sound afterwards must not disturb it.
    ASSERT_FALSE(failed(fg_put_item(group, RecordType::ButtonSounds, 8, fg_get_item(group, 16))));
    ASSERT_FALSE(failed(fg_delete_item(group, 16)));
    EXPECT_EQ(soundOf(button, DisabledChecked), "a last sound");

    ASSERT_FALSE(failed(buttonSetStateSound(button, Up, sound("to be replaced"))));
    // Replaces a sound that was just stored; the records of the first one must be released by this
    // call.
    ASSERT_FALSE(failed(buttonSetStateSound(button, Up, sound("the first sound, in chunks"))));
    ButtonDefinition copy = *buttonCopyToFile(button, kCourseFile);
    EXPECT_TRUE(buttonIsIdentical(button, copy));
    // Freeing the original first shows that the copy has records of its own and does not share
    // them.
    buttonFreeData(button);
    // Down has no sound of its own here and falls back on Up's.
    EXPECT_EQ(soundOf(copy, Down), "the first sound, in chunks");
    buttonPartOff(copy, Up, ButtonPart::Sound);
    EXPECT_EQ(soundOf(copy, DisabledChecked), "a last sound");
    buttonFreeData(copy);
    EXPECT_EQ(rmRecordCount(kCourseFile), records);
}

TEST_F(Buttons, ASoundThatCannotBeStoredLeavesNoRecordBehind) {
    ButtonDefinition button = pictured(kRedInk, kBlueInk);
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        ASSERT_LT(n, 10) << "the faults never end";
        course.save();
        // Made before the fault is armed, so that only the storing of the sound in the button can
        // fail. The record count below is taken with this sound included.
        ButtonSound given = sound("a sound");
        const size_t records = rmRecordCount(kCourseFile);
        FileFaults faults;
        faults.failAt(n);
        const Error error = buttonSetStateSound(button, Down, given);
        if (!faults.struck()) {
            EXPECT_FALSE(failed(error));
            EXPECT_GT(n, 2);  // so that a failure was met
            break;
        }
        EXPECT_TRUE(failed(error));
        // After a failure the caller still owns the sound's data. Once it is deleted, the count
        // must be exactly one lower, since this short sound took one record; a higher count would
        // mean that a record for the button was left behind.
        chunkListDeleteAll(given.data);
        EXPECT_EQ(button.record.soundRecord, 0);
        EXPECT_EQ(rmRecordCount(kCourseFile), records - 1);
    }
}

// Bringing a button to another file looks there for an equal one first. The checksum is only a
// hint, so two buttons that differ must stay apart even when their checksums agree.
TEST_F(Buttons, AnotherFileReusesOnlyAButtonThatIsReallyTheSame) {
    const FileIndex other = libraryRoot(fileKey(course.addLibrary("other"))).file();
    ButtonDefinition button = pictured(kRedInk, kBlueInk);
    buttonPartOn(button.record, Up, ButtonPart::Label);
    buttonChangeLabelStyle(button, Up, [](TextStyle& style) { txtStyleSetSize(style, 31); });
    ButtonDefinition flipped = *buttonCopyToFile(button, kCourseFile);
    ASSERT_TRUE(buttonSetStateImage(flipped, Up, image({20, 10}, kBlueInk, kRedInk)));
    // Forces the checksums to be equal while the halves of the image are exchanged, so that just a
    // comparison of the images themselves can tell the two apart.
    flipped.info.pictureChecksum = button.info.pictureChecksum;

    const ButtonId id = *buttonAdd(button);
    const ButtonId brought = *buttonBringToFile(id, other);
    EXPECT_EQ(buttonBringToFile(id, other), brought);
    EXPECT_NE(buttonBringToFile(*buttonAdd(flipped), other), brought);
    // Row 8 is in the lower half, blue in the original and red in the flipped one. The button
    // brought first has kept its own image.
    EXPECT_EQ(drawnAt(brought, Up, {1, 8}), kBlueInk);
}

// A response's area depends on its button, and the use count on the responses that show it; both
// have to follow assigning, copying and deleting.
TEST_F(Buttons, UseCountsAndAreasFollowTheResponses) {
    const IconId first = response();
    const Rect area{10, 10, 110, 50};
    iconSetResponseRect(first, area);
    buttonAssignToIcon(first, builtInButtonId(BuiltInButton::MacPush));
    // This button needs 4 pixels more on each side, so the area becomes (6, 6, 114, 54). Changing
    // to the next button takes them off again, and they do not add up.
    EXPECT_EQ(iconGetResponseRect(first), area.inflated(4));
    buttonAssignToIcon(first, builtInButtonId(BuiltInButton::WindowsPush));
    EXPECT_EQ(iconGetResponseRect(first), area);

    const ButtonId id = *buttonAdd(pictured(kRedInk, kBlueInk));
    buttonAssignToIcon(first, id);
    buttonAssignToIcon(TestCourse::kTop, id);
    // A custom button sets the area to the size of its image, 20 by 10, and keeps the top left
    // corner.
    EXPECT_EQ(iconGetResponseRect(first), (Rect{10, 10, 30, 20}));
    const IconId second = response();
    ASSERT_FALSE(failed(iconCopyTo(first, second, IconCopy::Properties)));
    // The two responses make 2. The top icon was given the same button but is not counted.
    EXPECT_EQ(buttonUseCountOf(id), 2);
    iconUnlink(first);
    iconDelete(first);
    EXPECT_EQ(buttonUseCountOf(id), 1);

    buttonDelete(id);
    // Deleting the button leaves references to its number in icons. This step sets the response's
    // to number 0 and puts the file's default back to the one of a new course.
    buttonClearDeletedRefs(kCourseFile, {id.number()}, false);
    EXPECT_EQ(buttonIdOfIcon(second).number(), 0);
    EXPECT_EQ(buttonFileDefault(kCourseFile).number(), raw(kNewCourseButton));
}

TEST_F(Buttons, AnOldListOptimisesTheImagesOfItsButtonsBelowTheBuiltInNumbers) {
    ButtonDefinition button = pictured(kRedInk, kBlueInk);
    // Plants wrong sizes, which the conversion must correct: Up has an image of 20 by 10, and Over
    // has none of its own.
    button.info[Up].imageSize = {500, 500};
    button.info[Over].imageSize = {9, 9};
    const ButtonId added = *buttonAdd(button);
    // The same button as number 2 of a list of the second version.
    const RecordId list = fileRecordOf(kCourseFile, HeaderWord::CustomButtons);
    const RecordId infos = fileRecordOf(kCourseFile, HeaderWord::ButtonInfo);
    // This number also belongs to a built-in button, so the conversion has to move the button to
    // kOldFirstFileButton, where the checks look for it.
    constexpr uint16_t kOldNumber = 2;
    ASSERT_FALSE(
        failed(fg_put_item(list, RecordType::Buttons, kOldNumber, fg_get_item(list, added.number()))));
    ASSERT_FALSE(
        failed(fg_put_item(infos, RecordType::ButtonInfo, kOldNumber, fg_get_item(infos, added.number()))));
    // Removes the entries under the new number, so that the old one is the single button in both
    // lists.
    ASSERT_FALSE(failed(fg_delete_item(list, added.number())));
    ASSERT_FALSE(failed(fg_delete_item(infos, added.number())));
    ASSERT_FALSE(
        failed(fg_replace_item(list, kButtonListHeaderItem, ByteWriter().u16(2).u16(kOldNumber).take())));
    const IconId shown = response();
    iconSetTitle(shown, "Go");
    iconSetSetting(shown, sel::kButtonNumber, kOldNumber);
    // The area is 200 by 100 with its centre at (110, 60). The conversion shrinks it around that
    // centre to the 20 by 10 of the image, which gives (100, 55, 120, 65).
    iconSetResponseRect(shown, {10, 10, 210, 110});

    (void)buttonConvertFile(kCourseFile);
    EXPECT_EQ(alerts.take(), std::vector{Alert::OldButtonData});
    const std::optional<ButtonInfo> info = buttonInfoFromBytes(fg_get_item(infos, kOldFirstFileButton));
    ASSERT_TRUE(info);
    EXPECT_EQ((*info)[Up].imageSize, (Size{20, 10}));
    EXPECT_EQ((*info)[Over].imageSize, Size{});
    EXPECT_EQ(iconGetResponseRect(shown), (Rect{100, 55, 120, 65})) << "the area that its image needs";
}

TEST_F(Buttons, InformationOfAnotherLengthIsRebuiltLikeMissingInformation) {
    const ButtonId id = *buttonAdd(pictured(kRedInk, kBlueInk));
    const RecordId infos = fileRecordOf(kCourseFile, HeaderWord::ButtonInfo);
    // Five bytes in place of a full information item: the item exists, but its length shows that
    // it can't be read.
    ASSERT_FALSE(failed(fg_put_item(infos, RecordType::ButtonInfo, id.number(), asBytes("short"))));

    buttonRebuildMissingInfo(kCourseFile);
    EXPECT_EQ(alerts.take(), std::vector{Alert::ButtonWarning});
    EXPECT_EQ(fgItemLength(infos, id.number()), kButtonInfoSize);
    // The size and the checksum have to come from the button's stored picture, as the old
    // information is gone.
    EXPECT_EQ(buttonGetInfo(id)[Up].imageSize, (Size{20, 10}));
    EXPECT_NE(buttonGetInfo(id).pictureChecksum, 0u);
}

// Width and name both hold the old number, so after renumbering they tell whether a record and its
// information still belong together.
TEST_F(Buttons, RenumberingAnOldListKeepsEachButtonWithItsInformationWhateverWriteFails) {
    // A list of the fifth version, whose buttons carry their old number as their width and as their name.
    const auto writeOldList = [] {
        // Clears what the round before left, so that each round converts the same list.
        for (const HeaderWord word : {HeaderWord::CustomButtons, HeaderWord::ButtonInfo})
            fileDeleteRecordOf(kCourseFile, word);
        const RecordId list = *fileEnsureRecord(kCourseFile, HeaderWord::CustomButtons);
        const RecordId infos = *fileEnsureRecord(kCourseFile, HeaderWord::ButtonInfo);
        ASSERT_FALSE(failed(fg_put_item(list, RecordType::Buttons, kButtonListHeaderItem,
                                        ByteWriter().u16(5).u16(40).take())));
        for (const uint16_t number : {2, 40}) {
            ButtonRecord record = buttonNewRecord();
            record.size = {number, 1};
            ButtonInfo info;
            buttonSetName(info, std::to_string(number));
            ASSERT_FALSE(failed(fg_put_item(list, RecordType::Buttons, number, buttonRecordToBytes(record))));
            ASSERT_FALSE(failed(fg_put_item(infos, RecordType::ButtonInfo, number, buttonInfoToBytes(info))));
        }
    };
    for (int n = 1;; ++n) {
        SCOPED_TRACE(testing::Message() << "change " << n);
        ASSERT_LT(n, 20) << "the faults never end";
        // The first save ends the effect of the last round's fault, so that the old list can be
        // written. The second one stores that list, so that the fault counted from here on strikes
        // the conversion.
        course.save();
        writeOldList();
        course.save();
        FileFaults faults;
        faults.failAt(n);
        (void)buttonConvertFile(kCourseFile);
        (void)alerts.take();
        const RecordId infos = fileRecordOf(kCourseFile, HeaderWord::ButtonInfo);
        std::set<std::string> named;
        fg_for_each(
            fileRecordOf(kCourseFile, HeaderWord::CustomButtons), [&](uint16_t number, ByteView data) {
                // The header item sits among the buttons but is not one.
                if (number == kButtonListHeaderItem) return true;
                const auto info = buttonInfoFromBytes(fg_get_item(infos, number));
                if (info && !info->name.empty()) {
                    EXPECT_EQ(info->name, std::to_string(buttonRecordFromBytes(data)->size.width)) << number;
                }
                // A conversion cut short may leave a button under its old and its new number; the
                // set counts it once. A button whose information was lost would be missing from
                // the set.
                if (info) named.insert(info->name);
                return true;
            });
        EXPECT_EQ(named, (std::set<std::string>{"2", "40"}));
        if (!faults.struck()) break;
    }
}

TEST_F(Buttons, AForeignLabelBoxHasItsCoordinatesExchanged) {
    Bytes stored(kButtonRecordSize);
    // Fills the low bytes of four words stored with the high byte first: 10, 20, 30 and 40. They
    // stand in the order top, left, bottom, right, so the native rectangle, which starts with
    // left, reads (20, 10, 40, 30).
    for (size_t i = 0; i < 4; ++i) stored[15 + 2 * i] = uint8_t(10 + 10 * i);
    Swapper data(stored, SwapDirection::ToNative);
    ASSERT_FALSE(failed(swapForeignLayout(ForeignLayout::Button, 100, data)));
    EXPECT_EQ((*buttonRecordFromBytes(stored))[Up].labelRect, (Rect{20, 10, 40, 30}));
}

TEST_F(Buttons, ALargePreviewIsScaledDown) {
    ButtonDefinition button{kCourseFile, buttonNewRecord()};
    ASSERT_TRUE(buttonSetStateImage(button, Up, image({120, 40}, kRedInk, kRedInk)));
    const Bitmap canvas = image({60, 40}, kBackdrop, kBackdrop);
    // The width decides: 60 of 120 is 50 percent. The image becomes 60 by 20 and is centred in the
    // 40 rows, at rows 10 to 29, so row 9 is bare and row 11 is red.
    EXPECT_EQ(buttonDrawInDialog(OwnedDc(canvas), *buttonAdd(button), "", canvas.bounds()), 50);
    EXPECT_EQ(canvas.colorAt({30, 9}), kBackdrop);
    EXPECT_EQ(canvas.colorAt({30, 11}), kRedInk);

    // The scale is rounded, by the side that overflows the more.
    ButtonDefinition tall{kCourseFile, buttonNewRecord()};
    ASSERT_TRUE(buttonSetStateImage(tall, Up, image({50, 90}, kRedInk, kRedInk)));
    // The width of 50 fits, but the height needs 60 / 90, or 66.7 percent, which is rounded to 67.
    EXPECT_EQ(buttonDrawInDialog(OwnedDc(canvas), *buttonAdd(tall), "", {0, 0, 60, 60}), 67);
}

TEST_F(Buttons, StandardButtonsHaveFixedColoursUnlessTheCourseAsksForTheDesktops) {
    const ButtonId push = builtInButtonId(BuiltInButton::Windows31Push);
    // The middle of the canvas lies on the button's face, while (30, 1) lies on its lit upper
    // edge.
    const Point face{30, 30};
    // The setting is kept on the course's top icon and is read when drawing, so changing it
    // affects the next draw of the same button.
    iconSetInfo(topIcon(kCourseFile), sel::kStandardAppearance, false);
    EXPECT_EQ(drawnAt(push, Up, face), kLightGray);
    EXPECT_EQ(drawnAt(push, Up, {30, 1}), kWhite);
    iconSetInfo(topIcon(kCourseFile), sel::kStandardAppearance, true);
    EXPECT_EQ(drawnAt(push, Up, face), systemColor(SystemColor::ButtonFace));
    EXPECT_EQ(drawnAt(push, Up, {30, 1}), systemColor(SystemColor::ButtonHighlight));
}

TEST_F(Buttons, StandardLabelsArePlainInTheirLooksInks) {
    using enum BuiltInButton;
    constexpr Color kDisabledInk = Color::rgb(127, 127, 127);
    iconSetInfo(topIcon(kCourseFile), sel::kStandardAppearance, false);
    const struct {
        BuiltInButton button;
        ButtonState state;
        // The complete set of colours that the label may leave. A smoothed edge would add shades
        // between ink and face and fail the comparison.
        std::set<uint32_t> inks;
    } cases[] = {
        {Windows31Push, Up, {kBlack.toHex()}},
        {Windows31Push, Disabled, {kDisabledInk.toHex()}},
        {MacPush, Down, {kWhite.toHex()}},
        {MacCheck, DisabledChecked, {kDisabledInk.toHex()}},
        {WindowsPush, Up, {kBlack.toHex()}},
        // Embossed: lit one pixel right and down, in the shadow colour over it.
        {WindowsPush, Disabled, {kWhite.toHex(), kGray.toHex()}},
        {NativeCheck, DisabledChecked, {kWhite.toHex(), kGray.toHex()}},
    };
    for (const auto& c : cases) {
        const ButtonRecord button = builtInButtonRecord(c.button);
        const auto draw = [&](std::string_view label) {
            const Bitmap canvas = image({120, 40}, kBackdrop, kBackdrop);
            buttonLayoutAndDraw(OwnedDc(canvas), kCourseFile, button, {label, c.state}, canvas.bounds());
            return canvas;
        };
        // The same button is drawn without and with its label. Pixels that differ belong to the
        // label, so its inks are found without knowing where the text stands. The mask drops the
        // top byte, which is not part of the colour.
        const Bitmap plain = draw("");
        const Bitmap labelled = draw("Apply");
        std::set<uint32_t> inks;
        for (size_t i = 0; i < plain.pixels().size(); ++i)
            if (plain.pixels()[i] != labelled.pixels()[i]) inks.insert(labelled.pixels()[i] & 0xFFFFFF);
        EXPECT_EQ(inks, c.inks) << raw(c.button) << " in " << raw(c.state);
    }
}

// Draws the built-in buttons into one sheet and compares the pixels of their states. Standard
// buttons take a row each with nine columns; the others stand to the right in groups of 14 rows
// with three cells each.
TEST_F(Buttons, EveryBuiltInButtonShowsWhetherItIsPressedOrDisabled) {
    constexpr Size kCell{84, 32};
    const Bitmap sheet = image({kCell.width * 9 + 480, kCell.height * 14}, kWhite, kWhite);
    for (int number = 0; number < kBuiltInButtonCount; ++number) {
        const bool standard = number < raw(BuiltInButton::JumpToStart);
        const int glyph = number - raw(BuiltInButton::JumpToStart);
        // The groups on the right start at 756, which is 9 columns of 84, and are 160 apart. Their
        // three cells come from columns 0, 2 and 3: column / 2 + column % 2 gives 0, 1 and 2.
        const auto draw = [&](ButtonState state, int column, Flags<ButtonDraw> more = {}) {
            const Rect cell =
                standard ? Rect::at({column * kCell.width, number * kCell.height}, kCell)
                         : Rect::at({756 + glyph / 14 * 160 + std::min(column / 2 + column % 2, 2) * 48,
                                     glyph % 14 * kCell.height},
                                    {48, kCell.height});
            buttonDrawFull(OwnedDc(sheet), {kCourseFile, uint16_t(number)},
                           {"Apply", state, more | ButtonDraw::Resolve | ButtonDraw::Fit}, cell);
            const Bitmap drawn = sheet.copyOf(cell);
            return std::vector(drawn.pixels().begin(), drawn.pixels().end());
        };
        const auto up = draw(Up, 0);
        EXPECT_NE(up, draw(Down, 2)) << number;
        EXPECT_NE(up, draw(Disabled, 3)) << number;
        if (!standard) continue;
        // These states are drawn for the sheet alone and not compared. Each takes the column of
        // its own value, and column 8 is left for the default look.
        for (const ButtonState state : {Over, UpChecked, OverChecked, DownChecked, DisabledChecked})
            draw(state, raw(state));
        draw(Up, 8, ButtonDraw::Default);
    }
    leavePicture("buttons", sheet);
}

}  // namespace
}  // namespace loom

namespace loom {
namespace {

class ButtonControl : public WindowFixture {
protected:
    // The window fixture and the modules are up before this body runs. The class has to be
    // registered before a test creates a control by its name.
    ButtonControl() { custbuttRegisterClass(); }
    ButtonModules modules;
};

TEST_F(ButtonControl, SpaceTellsTheParentBeforeItReturns) {
    constexpr int kId = 7;
    const Window button = createWindow({.className = std::string(kButtonControlClass),
                                        .text = "Go",
                                        .style = WindowStyle::Child | WindowStyle::Visible,
                                        .rect = {10, 10, 90, 40},
                                        .parent = main,
                                        .id = kId});
    settle();

    // Nothing handles messages between this call and the check, so the parent must have been told
    // while the key was being processed, not through a message that waits in the queue.
    sendMessage(Message::ofKey(button, Msg::KeyDown, VirtualKey::Space));
    const auto told = std::ranges::find(heard, Msg::Command, &Message::id);
    ASSERT_NE(told, heard.end());
    EXPECT_EQ(told->commandId(), kId);
}

TEST_F(ButtonControl, ItsParentHearsTheMovesOverItAlsoWhilePressed) {
    const Window button = createWindow({.className = std::string(kButtonControlClass),
                                        .style = WindowStyle::Child | WindowStyle::Visible,
                                        .rect = {10, 10, 90, 40},
                                        .parent = main});
    settle();
    injectMouseMove(clientToScreen(button, {5, 5}));
    injectMouseButton(MouseKey::Left, true);
    injectMouseMove(clientToScreen(button, {20, 8}));
    const std::vector<Message> moves = take({Msg::MouseMove, Msg::MouseMove});
    ASSERT_EQ(moves.size(), 2u);
    // The control's corner is at (10, 10) in the parent, so (20, 8) in the control reaches the
    // parent as (30, 18). This move came while the button was held down.
    EXPECT_EQ(moves.back().point, (Point{30, 18}));
    // Ends the press and handles what it queued, so that the test does not finish with the button
    // still down.
    injectMouseButton(MouseKey::Left, false);
    dispatchPendingMessages();
}

// The label is exactly 255 characters, an X and 254 dots. Rows are 40 apart and controls 30 high,
// so the three windows do not cover each other.
TEST_F(ButtonControl, ShowsNoMoreThan255CharactersOfItsLabel) {
    const std::string label = "X" + std::string(254, '.');
    const auto drawn = [&](int row, const std::string& text) {
        return clientPixels(createWindow({.className = std::string(kButtonControlClass),
                                          .text = text,
                                          .style = WindowStyle::Child | WindowStyle::Visible,
                                          .rect = Rect::at({0, row * 40}, {800, 30}),
                                          .parent = main}));
    };
    const auto whole = drawn(0, label);
    // Without its X the label looks different, which proves that a single X shows. Only then does
    // the next check mean something: a second X as character 256 changes nothing.
    EXPECT_NE(whole, drawn(1, label.substr(1)));
    EXPECT_EQ(whole, drawn(2, label + "X"));
}

}  // namespace
}  // namespace loom
