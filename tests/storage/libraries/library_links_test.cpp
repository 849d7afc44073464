/*
 * Follows the links from icons of a course to icons of a library while the library is closed,
 * renamed, rearranged or replaced by another. The fixture opens a library with one icon, logo_,
 * and a course icon, linked_, that links to it. Most tests change one side, close and open the
 * files, and then relink, since links are unresolved after opening until libRelinkAll has run.
 * They then check where the link leads and which names, marks and counts were changed on the way.
 */
#include <gtest/gtest.h>

#include "core/files/host.h"
#include "platform/base/scope.h"
#include "storage/groups/file_group.h"
#include "storage/icons/icon_copy.h"
#include "storage/libraries/library_table.h"
#include "storage/libraries/link_resolve.h"
#include "storage/libraries/relink.h"
#include "storage/slots/header_record.h"
#include "support/alert_recorder.h"
#include "support/test_course.h"

namespace loom {
namespace {

class LibraryLinks : public testing::Test, protected TestCourse {
protected:
    /// As in a new run, in which the library is not open.
    void reopenAlone() {
        save();
        // The library is a file of its own, so it is saved and closed separately before the file
        // table is set up anew.
        ASSERT_EQ(fileSlotSave(root_.file()), Error::None);
        ASSERT_EQ(fileSlotClose(root_.file()), Error::None);
        ASSERT_EQ(fileSlotClose(kCourseFile), Error::None);
        openFileTableInit();
        fileEntryAdd();  // So that the library comes back under another index.
        ASSERT_EQ(fileOpenWithSignature(kCourseFile, ref(), true, FileSignature::Course), Error::None);
        // The old index means nothing in the new table, so it is read again from the link.
        library_ = libLinkLibraryIndex(kCourseFile, iconLinkIndex(linked_));
    }

    void relinkAfterReopening() {
        reopen();
        EXPECT_FALSE(libResolveIcon(linked_));
        EXPECT_TRUE(libRelinkAll(kCourseFile));
    }

    // The members are initialised in this order and each one uses those before it, so their order
    // must stay.
    LibraryIndex library_ = addLibrary("art.c6l");
    IconId root_ = libraryRoot(fileKey(library_));
    IconId logo_ = addTo(root_, IconType::Display, "Logo");
    IconId linked_ = addLinked(logo_);
};

TEST_F(LibraryLinks, IconsShareALinkUntilTheLastOneGoes) {
    const LinkNumber link = iconLinkIndex(linked_);
    EXPECT_EQ(iconLinkIndex(addLinked(logo_)), link);
    // The last object expression belongs to the library icon that is displayed, while the plain
    // last expression stays with the course icon.
    EXPECT_EQ(libExpressionTarget(linked_, PropertyTag::LastObjectExpression), logo_);
    EXPECT_EQ(libExpressionTarget(linked_, PropertyTag::LastExpression), linked_);
    EXPECT_EQ(iconQualifiedTitle(logo_), "art.c6l|Logo");
    EXPECT_EQ(iconQualifiedTitle(linked_), "{Logo}");

    const IconId copy = add(IconType::Display);
    ASSERT_EQ(iconCopyTo(linked_, copy, IconCopy::Properties), Error::None);
    // Copying only the properties makes no further use of the link, so its count stays at two.
    EXPECT_EQ(iconLinkIndex(copy), kUnresolvedLink);

    // The two uses are linked_ and the second icon made above. Taking away the first leaves the
    // link and the mark on the logo; taking away the second removes both.
    libLinkAddUse(kCourseFile, link, -1, UnusedLink::Remove);
    EXPECT_TRUE(iconGetInfo(logo_, sel::kLinkedMark));
    libLinkAddUse(kCourseFile, link, -1, UnusedLink::Remove);
    EXPECT_FALSE(iconGetInfo(logo_, sel::kLinkedMark));
    EXPECT_EQ(fileCountOpen(LibraryCount::Linked), 0);
}

TEST_F(LibraryLinks, AMissingLibraryBreaksLinksButForgetsNothing) {
    setCourseFileQuery([this] { return ref(); });
    // The query captures this fixture, so it has to be cleared before the fixture is gone.
    const ScopeExit forget([] { setCourseFileQuery({}); });
    // A value to recognise the library's record by after the table has been rebuilt.
    fileRecord(library_)->sortColumn = 3;
    reopenAlone();
    EXPECT_EQ(library_, LibraryIndex(2));
    EXPECT_EQ(fileRecord(library_)->sortColumn, 3);
    EXPECT_EQ(fsAliasItemText(fileStoredSearchList(kCourseFile, LibraryIndex(1)), AliasItem::FileSpec),
              ".\\art.c6l");
    // With the library closed, relinking reports failure but keeps the link, so the same call
    // succeeds once the library is open.
    EXPECT_FALSE(libRelinkAll(kCourseFile));
    EXPECT_FALSE(libResolveIcon(linked_));

    const FileIndex slot = fileRecord(library_)->slot = librarySlotFor(library_);
    ASSERT_EQ(fileOpenWithSignature(slot, filePath(library_).value(), false, FileSignature::Library),
              Error::None);
    EXPECT_TRUE(libRelinkAll(kCourseFile));
    EXPECT_EQ(libResolveIcon(linked_), IconId(slot, logo_.number()));
    // The icon was found under its old number, so nothing in the course had to change.
    EXPECT_FALSE(fileIsModified(kCourseFile));
}

TEST_F(LibraryLinks, ASearchListInTheEarlierFormIsStoredAnewOnce) {
    reopen();
    const RecordId lists = fileRecordOf(kCourseFile, HeaderWord::LibrarySearchLists);
    const std::string path =
        fsAliasItemText(fileStoredSearchList(kCourseFile, LibraryIndex(1)), AliasItem::FileSpec);
    // No version and no count: a path, a file specification of one text, and a colon path.
    const Bytes text = ByteWriter().text(path).take();
    const Bytes earlier = ByteWriter().u32(0).u32(text.size()).bytes(text).u32(0).take();
    ASSERT_EQ(fg_put_item(lists, RecordType::LibrarySearchLists, 1, earlier), Error::None);
    libLinksLoadAll(kCourseFile);

    const Bytes stored = fg_get_item(fileRecordOf(kCourseFile, HeaderWord::LibrarySearchLists), 1);
    // The earlier bytes begin with 0, so a 1 here shows that loading wrote the list anew.
    EXPECT_EQ(ByteReader(stored).u32(), 1u) << "the current form begins with its version";
    const FileAlias alias = fileStoredSearchList(kCourseFile, LibraryIndex(1));
    EXPECT_FALSE(alias.stale);
    EXPECT_EQ(fsAliasItemText(alias, AliasItem::FileSpec), path);
    EXPECT_TRUE(libRelinkAll(kCourseFile));
}

TEST_F(LibraryLinks, ARenumberedIconIsFoundByItsLinkName) {
    const IconId successor = addTo(root_, IconType::Display, "Other");
    iconSetLinkName(logo_, "Retired");
    // The link still holds the name "Logo", so finding this icon shows that names are compared
    // without regard to case.
    iconSetLinkName(successor, "LOGO");
    relinkAfterReopening();
    EXPECT_EQ(libResolveIcon(linked_), successor);
    EXPECT_TRUE(fileIsModified(kCourseFile));
    EXPECT_FALSE(iconGetInfo(logo_, sel::kLinkedMark));
    EXPECT_EQ(fileEntries().size(), 1u);
}

TEST_F(LibraryLinks, AnIconWithoutALinkNameAdoptsAUniqueOne) {
    iconDeleteLinkName(logo_);
    iconSetLinkName(addTo(root_, IconType::Display), "logo");
    relinkAfterReopening();
    EXPECT_EQ(libResolveIcon(linked_), logo_);
    // The name "logo" is taken by the other icon, and case makes no difference, so a number is
    // added. The link stays with logo_ rather than going to the icon that now bears its name.
    EXPECT_EQ(iconGetLinkName(logo_), "Logo2");
    reopen();
    // The course takes over the adopted name as well and still has it after reopening.
    EXPECT_EQ(libLinkName(kCourseFile, iconLinkIndex(linked_)), "Logo2");
}

TEST_F(LibraryLinks, AnIconThatMovedToAnotherLibraryIsRelinkedWhenTheAuthorAgrees) {
    const LibraryIndex other = addLibrary("more.c6l");
    const IconId moved = addTo(libraryRoot(fileKey(other)), IconType::Display);
    ASSERT_EQ(iconCopyTo(logo_, moved, IconCopy::Everything), Error::None);
    libLinkUnresolve(kCourseFile, library_, logo_);

    AlertRecorder alerts;
    LinkFixAnswers answers;
    EXPECT_TRUE(libLinkFix(kCourseFile, moved, library_, other, LinkFixQuestion::AfterMove, answers));
    // Exactly one question is asked for the move.
    EXPECT_EQ(alerts.take(), std::vector{Alert::FixLinks});
    EXPECT_EQ(libResolveIcon(linked_), moved);
    // The last link into the old library has moved to the other one.
    EXPECT_EQ(fileLinkCount(library_), 0);
}

TEST_F(LibraryLinks, RenamesThatKeepTheLengthAreSaved) {
    // "Logo" and "Mark" both have four letters, so comparing sizes would not reveal the change.
    ASSERT_TRUE(iconSetLinkName(logo_, "Mark"));
    libLinkGet(kCourseFile, iconLinkIndex(linked_))->name = "Mark";
    // The name in the link was changed directly in memory, so the course must be marked as
    // modified by hand.
    fileSetModified(kCourseFile, true);
    reopenAlone();
    EXPECT_EQ(libLinkName(kCourseFile, iconLinkIndex(linked_)), "Mark");

    const FileIndex slot = fileRecord(library_)->slot = librarySlotFor(library_);
    ASSERT_EQ(fileOpenWithSignature(slot, filePath(library_).value(), false, FileSignature::Library),
              Error::None);
    EXPECT_EQ(iconGetLinkName(IconId(slot, logo_.number())), "Mark");
}

TEST_F(LibraryLinks, RegroupingKeepsTheReservedIcons) {
    addTo(addTo(root_, IconType::Map, "Map"), IconType::Calc, "Sum");
    libRegroupIcons(root_.file());
    // The map is dissolved and its Sum now stands directly under the root.
    EXPECT_EQ(outline(root_), "Sum Logo");
    // Sum and Logo are two of the five; the other three are icons the outline doesn't show.
    EXPECT_EQ(iconsOfFile(root_.file()).size(), 5u);
}

TEST_F(LibraryLinks, NoLibraryGetsAReservedSlot) {
    EXPECT_EQ(librarySlotFor(LibraryIndex(20)), kLastLibraryFile);
    // Library index 20 gets the last slot, so 21 gets none rather than one beyond the library
    // range.
    EXPECT_EQ(librarySlotFor(LibraryIndex(21)), FileIndex::None);
}

}  // namespace
}  // namespace loom
