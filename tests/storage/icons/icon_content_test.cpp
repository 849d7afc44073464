// Settings, properties and titles, and copying them.

#include <gtest/gtest.h>

#include "storage/icons/data_records.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_copy.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/navigate_title.h"
#include "support/alert_recorder.h"
#include "support/test_course.h"

namespace loom {
namespace {

class IconContent : public testing::Test, protected TestCourse {};

// Erasing and movability outlive the change from HotSpot to Button, but the response rectangle
// belongs to the old kind and reads as empty afterwards.
TEST_F(IconContent, ChangingTheAttachKindKeepsWhatAllKindsShare) {
    const IconId response = attach(add(IconType::Interaction), AttachKind::HotSpot, IconType::Display);
    iconSetInfo(response, sel::kEraseWhen, EraseWhen::UponExit);
    iconSetInfo(response, sel::kMovable, Movable::OnScreen);
    iconSetResponseRect(response, {2500, -3000, 10, 20});
    // The first value is limited from 2500 to 2000 and the second from -3000 to -1000. The third,
    // 10, would then lie below the first and is raised to 2000, while 20 already lies above -1000
    // and stays.
    EXPECT_EQ(iconGetResponseRect(response), (Rect{2000, -1000, 2000, 20}));
    EXPECT_TRUE(fileIsModified(kCourseFile));

    iconSetAttachKind(response, AttachKind::Button);
    reopen();
    EXPECT_EQ(iconGetInfo(response, sel::kEraseWhen), EraseWhen::UponExit);
    EXPECT_EQ(iconGetInfo(response, sel::kMovable), Movable::OnScreen);
    EXPECT_EQ(iconGetResponseRect(response), Rect{});

    // This Wait icon hangs from no Interaction or Decision, so the setting has nowhere to go:
    // writing it is ignored and reading gives the default value.
    const IconId wait = add(IconType::Wait);
    iconSetInfo(wait, sel::kEraseWhen, EraseWhen::UponExit);
    EXPECT_EQ(iconGetInfo(wait, sel::kEraseWhen), EraseWhen{});
}

TEST_F(IconContent, APropertyThatIsRefusedChangesNothing) {
    const IconId icon = add(IconType::Display);
    ASSERT_EQ(iconPropSetPoint(icon, PropertyTag::DisplayPosition, {3, -4}), Error::None);
    // 40000 does not fit a signed 16-bit coordinate, and 70000 bytes are more than one property
    // can take. Both calls fail before the stored point is touched, so {3, -4} is still read.
    EXPECT_EQ(iconPropSetPoint(icon, PropertyTag::DisplayPosition, {40000, 5}), Error::InvalidArgument);
    EXPECT_EQ(iconPropSet(icon, PropertyTag::DisplayPosition, Bytes(70000)), Error::OutOfMemory);
    EXPECT_EQ(iconPropGetPoint(icon, PropertyTag::DisplayPosition), (Point{3, -4}));
    // A stored point is not reinterpreted: asked for as a rectangle, it yields nothing.
    EXPECT_FALSE(iconPropGetRect(icon, PropertyTag::DisplayPosition));
}

// One icon is in no tree and another hangs from the library root. A rename that adjusted only the
// icons reached from the top icon would leave these two with wrong titles.
TEST_F(IconContent, RenamingMovesTheTitlesOfIconsOutsideTheTreeToo) {
    const IconId first = add(IconType::Wait, "a");
    const IconId unlinked = iconCreate(kCourseFile, IconType::Wait, "loose");
    const IconId internal = addTo(libraryRoot(kCourseFile), IconType::Display, "inner");
    // The long title is accepted but cut to kMaxTitleLength. The growth here and the deletion
    // below change the space taken by the first title in both directions.
    ASSERT_TRUE(iconSetTitle(first, std::string(500, 'x')));
    EXPECT_EQ(iconGetTitle(first).size(), kMaxTitleLength);
    EXPECT_EQ(iconGetTitle(unlinked), "loose");
    iconDeleteTitle(first);
    EXPECT_EQ(iconGetTitle(internal), "inner");
    // Without a title, the default names the type and the full ID: 65543 is 65536 plus the icon's
    // number, 7.
    EXPECT_EQ(titleGetOrDefault(first), "Wait icon with ID 65543");
}

TEST_F(IconContent, UniqueTitlesIgnoreCaseAndFit) {
    for (const char* title : {"Intro", "Intro3", "INTRO7", "Quiz999", "Qui1000"}) add(IconType::Wait, title);
    // The digits are dropped from "Intro12" and the highest number in use with "Intro" is sought.
    // "INTRO7" counts because case is ignored, so the answer is 8.
    EXPECT_EQ(titleMakeUnique(kCourseFile, "Intro12"), "Intro8");
    // A number is added even though no icon is called "Other", and it starts at 2.
    EXPECT_EQ(titleMakeUnique(kCourseFile, "Other"), "Other2");
    // After Quiz999 comes Quiz1000, which has eight characters where seven are allowed. The stem
    // shrinks to "Qui", and as Qui1000 is taken the result is Qui1001.
    EXPECT_EQ(titleMakeUnique(kCourseFile, "Quiz", 7), "Qui1001");
}

TEST_F(IconContent, TitlesOfIconsNamedInExpressionsStayUnique) {
    const IconId named = add(IconType::Display, "Score");
    const IconId other = add(IconType::Display, "Twin");
    const IconId twin = add(IconType::Display, "twin");
    iconSetInfo(named, sel::kNamedInExpression, true);
    // The last argument is an icon to pass over, which is how the second of two equal titles is
    // reached.
    EXPECT_EQ(iconFindByTitle(kCourseFile, "TWIN", other), twin);
    EXPECT_FALSE(iconMatchTitle(kCourseFile, "TWIN").unique);

    AlertRecorder alerts;
    // A duplicate is allowed while neither icon is named in an expression. The three refusals that
    // follow each have their own alert: the title belongs to a named icon, a named icon would take
    // a title in use, and the title is reserved.
    EXPECT_TRUE(titleCheckUnique(other, "twin"));
    EXPECT_FALSE(titleCheckUnique(other, "score"));
    EXPECT_FALSE(titleCheckUnique(named, "Twin"));
    EXPECT_FALSE(titleCheckUnique(named, "untitled"));
    EXPECT_EQ(alerts.take(),
              (std::vector{Alert::TitleOfReferencedIcon, Alert::TitleMustBeUnique, Alert::TitleReserved}));
}

TEST_F(IconContent, NavigateIconsAreTitledAfterTheirDestinations) {
    const IconId first = add(IconType::Navigate);
    const IconId second = add(IconType::Navigate, "Own");
    EXPECT_EQ(iconGetTitle(first), "Unlinked");
    navSetTarget(first, second);
    navSetTarget(second, first);
    EXPECT_EQ(iconGetTitle(first), "Navigate to \"Own\"");
    // With its own title gone, the second icon is titled after the first, which is titled after
    // the second. The two point at each other, so building the title has to end by itself and stay
    // within kMaxTitleLength.
    iconDeleteTitle(second);
    EXPECT_TRUE(iconGetTitle(first).starts_with("Navigate to "));
    EXPECT_LE(iconGetTitle(first).size(), kMaxTitleLength);
}

TEST_F(IconContent, ACopiedSoundOwnsItsRecords) {
    const IconId sound = add(IconType::Sound, "Bell");
    const Bytes samples(2500, 7);
    // At 1000 bytes a piece, 2500 bytes need more than one record, so the copy has to duplicate a
    // whole list.
    ASSERT_EQ(iconRecordListCreate(sound, RecordType::SoundData, samples, 1000), Error::None);
    const size_t records = rmRecordCount(kCourseFile);

    const IconId shell = add(IconType::Sound);
    const IconId copy = add(IconType::Wait);
    ASSERT_EQ(iconCopyTo(sound, shell, IconCopy::Properties), Error::None);
    ASSERT_EQ(iconCopyTo(sound, copy, IconCopy::Everything), Error::None);
    EXPECT_EQ(outline(), "Bell Bell Bell");
    // Deleting the original and the shell takes their records with them. The count returns to its
    // earlier value only if the remaining copy has as many records of its own, and its samples can
    // be joined only if none of them was shared.
    for (IconId icon : {shell, sound}) {
        iconUnlink(icon);
        iconDelete(icon);
    }
    EXPECT_EQ(rmRecordCount(kCourseFile), records);
    reopen();
    EXPECT_EQ(chunkListJoin(iconRecordListGet(copy).value()).valueOr({}), samples);
}

TEST_F(IconContent, ACopyThatLacksItsDataFails) {
    const IconId sound = add(IconType::Sound);
    // The list names record 900, for which the test stores no data, so copying everything has to
    // return an error.
    ASSERT_EQ(iconRecordListStore(sound, {kCourseFile, {900}}), Error::None);
    const IconId copy = add(IconType::Sound);
    EXPECT_NE(iconCopyTo(sound, copy, IconCopy::Everything), Error::None);
    EXPECT_EQ(iconSizeEstimate(copy), 52u);
}

TEST_F(IconContent, ALibrarysTitlesAreFoundAsTheyStandAfterEveryChange) {
    const FileIndex library = fileKey(addLibrary("art.c6l"));
    const IconId root = libraryRoot(library);
    const IconId sky = addTo(root, IconType::Display, "Sky");
    const IconId sea = addTo(root, IconType::Display, "Sea");
    // Searching before the rename gives the lookup a chance to remember old titles, so the
    // searches after it show whether it follows the change.
    EXPECT_EQ(iconFindByTitle(library, "SKY"), sky);
    EXPECT_FALSE(iconFindByTitle(library, "Sun"));

    // The same length, written where the old title stood.
    ASSERT_TRUE(iconSetTitle(sky, "Sun"));
    EXPECT_EQ(iconFindByTitle(library, "sun"), sky);
    EXPECT_FALSE(iconFindByTitle(library, "Sky"));
    const IconId twin = addTo(root, IconType::Display, "sea");
    EXPECT_FALSE(iconMatchTitle(library, "SEA").unique);
    EXPECT_EQ(iconFindByTitle(library, "SEA"), sea);
    EXPECT_EQ(iconFindByTitle(library, "SEA", sea), twin);
    iconSetInfo(twin, sel::kNamedInExpression, true);
    // A title counts as taken when another icon with it is named in an expression, here the twin
    // "sea". No icon is called "Sky" any longer, so that title is free.
    EXPECT_TRUE(titleIsTaken(sea, "Sea"));
    EXPECT_FALSE(titleIsTaken(sky, "Sky"));
}

TEST_F(IconContent, ACopyKeepsItsOwnListsAndLosesItsButtonInALibrary) {
    const IconId button = attach(add(IconType::Interaction), AttachKind::Button, IconType::Framework, "F");
    addTo(button, IconType::Calc, "theirs", ChildList::Exit);
    iconSetInfo(button, sel::kButtonNumber, 5);
    iconSetInfo(button, sel::kButtonDefault, true);

    const IconId root = libraryRoot(fileKey(addLibrary("art.c6l")));
    const IconId copy = addTo(root, IconType::Framework);
    addTo(copy, IconType::Calc, "own", ChildList::Entry);
    ASSERT_EQ(iconCopyTo(button, copy, IconCopy::Everything), Error::None);
    // The title F is copied, but "theirs" is not and "own" stays: child lists belong to the icon
    // copied onto. In the library the button number falls back to 0, while the default mark is
    // kept.
    EXPECT_EQ(outline(root), "F(|own|)");
    EXPECT_EQ(iconGetInfo(copy, sel::kButtonNumber), 0);
    EXPECT_TRUE(iconGetInfo(copy, sel::kButtonDefault));
}

TEST_F(IconContent, EveryCopiedIconKeepsItsKeywordsUnlessItIsLinked) {
    for (IconType type : {IconType::Calc, IconType::Map, IconType::Display}) {
        const IconId icon = add(type, "Page");
        ASSERT_EQ(iconSetKeywords(icon, {"alpha", "beta"}), Error::None);
        const IconId copy = add(type);
        ASSERT_EQ(iconCopyTo(icon, copy, IconCopy::Everything), Error::None);
        EXPECT_EQ(iconGetKeywords(copy), (std::vector<std::string>{"alpha", "beta"})) << raw(type);
        const IconId bare = add(type);
        // A copy of the properties alone leaves the keywords out, for each of the three types.
        ASSERT_EQ(iconCopyTo(icon, bare, IconCopy::Properties), Error::None);
        EXPECT_TRUE(iconGetKeywords(bare).empty()) << raw(type);
    }
}

}  // namespace
}  // namespace loom
