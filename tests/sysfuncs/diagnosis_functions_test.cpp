/*
 * Calls the BackDoor system function with a list of arguments, the first of which picks the
 * operation, and checks the answer or what the call did to the open course. The plain operations
 * share one table, and those with lasting effects have tests of their own. These build records,
 * variables, fonts or pictures through the storage layer, run the operation, and then read the
 * same storage back. Slot 26 recurs as a slot that an operation must leave alone.
 */
#include "sysfuncs/diagnosis/diagnosis_functions.h"

#include <filesystem>

#include "components/media/media_element.h"
#include "components/services/media_formats.h"
#include "graphics/picture/pig_reader.h"
#include "graphics/picture/pig_writer.h"
#include "lang/functions/function_table.h"
#include "lang/values/conversion.h"
#include "lang/variables/user_variables.h"
#include "lang/variables/variable_items.h"
#include "lang/variables/variable_kind.h"
#include "platform/drawing/image_codec.h"
#include "storage/container/record_type.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "support/application_test.h"
#include "support/pixel_art.h"
#include "support/test_course.h"
#include "text/fonts/font_spec_cache.h"

namespace loom {
namespace {

class BackDoorTest : public ApplicationTest {
protected:
    // GoogleTest builds a new fixture for each test, so each one starts with this menu command
    // already played.
    BackDoorTest() { play("menu Window/Presentation"); }

    static Value backDoor(std::vector<Value> arguments) {
        return sysfnCall(IconId(), SysFn::BackDoor, arguments);
    }

    // Puts the kind before the value, so that look-alikes differ: an empty text gives "text " and
    // the number 0 gives "integer 0".
    static std::string shown(const Value& value) {
        return (value.isText() ? "text " : value.isInteger() ? "integer " : "other ") + valueToText(value);
    }

    // A failed search gives 0, which a test has to rule out before it compares two results.
    static uint16_t firstFreeRecord() {
        const Result<RecordId> free = rmFindFreeRecord(RecordId(kCourseFile, 2));
        return free ? free->number() : 0;
    }
};

TEST_F(BackDoorTest, EachOperationAnswersAsItShould) {
    struct Case {
        std::vector<Value> arguments;
        std::string_view expected;
    };
    // The rows run in this order on one fixture, and some depend on the row before: {2} answers 3
    // after {1, 7}, but 2 after {1, 2}. Keep such pairs together when adding rows.
    const Case cases[] = {
        {{0}, "integer 0"},
        {{27}, "integer 0"},
        {{-3, 1}, "integer 0"},
        {{1, 7}, "integer 3"},
        {{2}, "integer 3"},
        {{1, 2}, "integer 2"},
        {{2}, "integer 2"},
        {{1, "two"}, "integer 0"},
        {{3, 9999}, "text "},
        {{6}, "integer -1"},
        {{6, 0}, "integer 1"},
        {{6, 40}, "integer 1"},
        {{7}, "integer 0"},
        {{9}, "text "},
        {{12, 1, 0, 99}, "text "},
        {{12, 2, 0, -1}, "integer 0"},
        {{12, 5, 0, 0, 0}, "integer 0"},
        {{12, 3, 0, 99, 0}, "text "},
        {{8, "NoSuchFace", 12, 0}, "text "},
        {{8, 12}, "text "},
        {{10}, "text "},
        {{11, "on"}, "text "},
        {{17}, "text "},
        {{14, 26}, "integer 0"},
        {{14, 0}, "integer 0"},
        {{14, 3}, "integer 0"},
        {{14, 1}, "integer 1"},
        {{16, 1, 0}, "integer 1"},
        {{16, 1}, "text "},
        {{18, 26}, "text "},
        {{20, 0}, "integer 1"},
        {{22, 1}, "integer 1"},
        {{22, 26}, "integer 0"},
        {{22, 7}, "integer 0"},
        {{23, 4}, "integer 0"},
        {{25}, "text "},
        {{26}, "text "},
    };
    for (const Case& c : cases) {
        std::string call;
        // The arguments go into the failure message, since the rows have no names.
        for (const Value& argument : c.arguments) call += valueToText(argument) + " ";
        EXPECT_EQ(shown(backDoor(c.arguments)), c.expected) << call;
    }
}

TEST_F(BackDoorTest, TheRecordStatisticsAreKeptUnlessAskedToReset) {
    const Value report = backDoor({15});
    EXPECT_TRUE(report.isText());
    EXPECT_FALSE(report.text().empty());
    EXPECT_TRUE(backDoor({15, 1}).isText());
}

// The arguments after 24 are the slot, the number of records and their size. The answer is 0 even
// when records are written, so the test watches the first free record number instead.
TEST_F(BackDoorTest, FillingAFileActsOnlyOnAnOpenSlotWithACountAndASize) {
    const uint16_t before = firstFreeRecord();
    ASSERT_NE(before, 0);
    // Each of these four calls has one unusable argument: size 0, slot 26, slot 0 and count 0.
    // None may take a record.
    backDoor({24, 1, 3, 0});
    backDoor({24, 26, 3, 8});
    backDoor({24, 0, 3, 8});
    backDoor({24, 1, 0, 8});
    EXPECT_EQ(firstFreeRecord(), before);
    EXPECT_EQ(shown(backDoor({24, 1, 2, 8})), "integer 0");
    EXPECT_GT(firstFreeRecord(), before);
}

TEST_F(BackDoorTest, CompactingTheCourseInPlaceClosesItsHolesAndKeepsItWhole) {
    EXPECT_EQ(shown(backDoor({21})), "integer 0");  // An untitled course has no file of its own yet.

    // Records that are deleted once others lie behind them leave holes.
    const std::string path = folder.hostPath("compact.c6p");
    play("build\n mark Kept\n.\nsave " + path);
    // Read before the filling, so that it is the number the first padding record will get.
    const uint16_t first = firstFreeRecord();
    constexpr int kPadding = 10;
    backDoor({24, 1, kPadding, 10000});
    // The second icon is saved behind the padding, so the deleted records leave holes inside the
    // file and not just a shorter end.
    play("save " + path + "\nbuild\n mark Later\n.\nsave " + path);
    // Counts on the padding having taken ten consecutive numbers, from first to first + 9.
    for (int record = 0; record < kPadding; ++record) rmDeleteRecord(RecordId(kCourseFile, first + record));
    play("save " + path);
    // Measured after the deletions are saved, so that any shrinking comes from the compaction
    // alone.
    const uintmax_t before = std::filesystem::file_size(path);

    // An alert would show up as a line in the standard output, which is why the output is captured
    // around the call.
    testing::internal::CaptureStdout();
    EXPECT_EQ(shown(backDoor({21})), "integer 1");
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("alert"), std::string::npos);
    EXPECT_LT(std::filesystem::file_size(path), before);
    EXPECT_FALSE(fileIsModified(kCourseFile));
    // Reopening reads the compacted file from disk, and both icons must still be there in their
    // order.
    play("close\nopen " + path);
    EXPECT_EQ(valueOf("outline"), "Kept, Later");
}

TEST_F(BackDoorTest, FontInformationTellsOfACachedFace) {
    // Creating the specification is what puts Arial at size 12 into the cache. The calls below
    // find it in any letter case, while size 13, which nobody created, gives an empty text.
    const FontSpecId spec = fontSpecCreate(fontNameFindOrAdd("Arial"), 12);
    ASSERT_NE(spec, FontSpecId::None);
    EXPECT_EQ(shown(backDoor({8, "Arial", 12, 0})), "text outline");
    EXPECT_EQ(shown(backDoor({8, "arial", 12, 1})), "text win");
    EXPECT_EQ(shown(backDoor({8, "Arial", 13, 0})), "text ");
    EXPECT_EQ(shown(backDoor({8, "Arial", 12, 7})), "text ");
}

// Reserved icons can hold variable values and descriptions as properties of their own. The
// operation moves both to the holder of the file, where the variable keeps its id.
TEST_F(BackDoorTest, TheVariablesOfReservedIconsMoveIntoTheirFile) {
    const IconId reserved(kCourseFile, 3);
    ASSERT_TRUE(iconIsValid(reserved));
    const Result<VariableId> kept = varCreate(reserved, "kept", 5, "a reserved icon's");
    ASSERT_TRUE(kept);
    ASSERT_TRUE(iconPropHas(reserved, PropertyTag::VariableValues));
    // With slot 26 nothing moves; without a slot, the next call reaches the course.
    backDoor({19, 26});
    EXPECT_TRUE(iconPropHas(reserved, PropertyTag::VariableValues));
    backDoor({19});
    EXPECT_FALSE(iconPropHas(reserved, PropertyTag::VariableValues));
    EXPECT_FALSE(iconPropHas(reserved, PropertyTag::VariableDescriptions));
    // Looks under the id that varCreate gave, so a value moved under a new id would fail here.
    EXPECT_FALSE(VariableItems::values(fileHolder(kCourseFile)).get(raw(*kept)).empty());
    EXPECT_FALSE(VariableItems::descriptions(fileHolder(kCourseFile)).get(raw(*kept)).empty());
}

TEST_F(BackDoorTest, TheNameIndexFindsVariablesAlsoAfterTheyAreRenamed) {
    const Result<VariableId> first = varCreate(fileHolder(kCourseFile), "First");
    const Result<VariableId> second = varCreate(fileHolder(kCourseFile), "Second");
    ASSERT_TRUE(first && second);
    EXPECT_EQ(shown(backDoor({11, 1})), "integer 1");
    EXPECT_EQ(varFindByName(kCourseFile, "FIRST"), *first);
    // The name "First" passes from one variable to the other. An index that kept its old entry
    // would still answer with the first variable.
    ASSERT_EQ(varSetName(kCourseFile, *first, "Renamed"), Error::None);
    ASSERT_EQ(varSetName(kCourseFile, *second, "First"), Error::None);
    EXPECT_EQ(varFindByName(kCourseFile, "first"), *second);
    EXPECT_EQ(varFindByName(kCourseFile, "renamed"), *first);
    EXPECT_EQ(varFindByName(kCourseFile, "Second"), VariableId::None);
    EXPECT_EQ(shown(backDoor({11, 0})), "text ");
    // Finding by name has to work after either form of operation 11.
    EXPECT_EQ(varFindByName(kCourseFile, "Renamed"), *first);
}

TEST_F(BackDoorTest, ABitmapSpriteShownNarrowerThanItsPictureIsCroppedToWhatShows) {
    const IconId display = TestCourse::add(IconType::Display, "Photo");
    const Bytes bmp = encodeImage(whiteBitmap({100, 50}), ImageFormat::Bmp);
    MediaElement element(display);
    ASSERT_EQ(element.loadData(bmp, kFormatBmp), Error::None);
    const Result<Bytes> stored = element.write();
    ASSERT_TRUE(stored);
    PigWriter writer(kCourseFile);
    // The picture measures 100 by 50. The first rectangle is 40 wide and 50 high, so only its
    // width falls short; the second has the full size; the third is 40 by 30, short both ways.
    for (const Rect shown : {Rect{10, 10, 50, 60}, Rect{0, 0, 100, 50}, Rect{0, 0, 40, 30}})
        writer.write(PigEmbedded{PigOpcode::Sprite, shown, *stored});
    // A record whose crop switch is on already keeps the crop it has.
    writer.write(PigEmbedded{PigOpcode::Sprite, Rect{10, 10, 50, 60}, *stored, Rect{5, 0, 35, 50}});
    ASSERT_EQ(rmPutRecord(iconNewContentRecord(display), RecordType::Picture, writer.finish()), Error::None);

    backDoor({17});
    std::vector<std::optional<Rect>> crops;
    const Result<Bytes> picture = rmCopyRecord(iconContentRecord(display));
    ASSERT_TRUE(picture);
    (void)pigForEachEmbedded(*picture, [&](const PigEmbedded& sprite) {
        // Answering None lets the walk go on to the next sprite, so crops ends up with one entry
        // for each, in the order written.
        crops.push_back(sprite.crop);
        return PigError::None;
    });
    // Only the first sprite gains a crop, its visible 40 by 50 part. The next two stay without
    // one, and the last keeps the crop it was written with.
    EXPECT_EQ(crops, (std::vector<std::optional<Rect>>{Rect{0, 0, 40, 50}, std::nullopt, std::nullopt,
                                                       Rect{5, 0, 35, 50}}));
}

}  // namespace
}  // namespace loom
