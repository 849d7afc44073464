// The bytes of the icon records, and what becomes of a file in which they are damaged.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/base/scope.h"
#include "storage/container/stored_record.h"
#include "storage/groups/file_group.h"
#include "storage/groups/offset_table.h"
#include "storage/icons/host.h"
#include "storage/icons/icon_aux.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/icon_titles.h"
#include "storage/records/records.h"
#include "storage/slots/header_record.h"
#include "support/test_character_map.h"
#include "support/test_course.h"

namespace loom {
namespace {

class IconRecords : public testing::Test, protected TestCourse {
protected:
    // A record that cannot be read gives empty bytes, so a comparison fails instead of the test
    // breaking off.
    static Bytes record(HeaderWord word) { return rmCopyRecord(fileRecordOf(kCourseFile, word)).valueOr({}); }

    /// Saves, lets `damage` change one record in the file, and opens the course again.
    Error reopenWith(RecordId id, const std::function<void(Bytes&)>& damage) {
        // Saving comes first, so that the record holds the current state and no pending change is
        // lost when the slot closes.
        save();
        Bytes bytes = rmCopyRecord(id).valueOr({});
        damage(bytes);
        // The altered bytes go in through the record layer, below the icon code, and are committed
        // there. A normal save at this point could write the icon data out again and undo the
        // damage. Closing the slot then drops what is held in memory, so the next open has to read
        // the damaged record.
        EXPECT_EQ(rmPutRecord(id, RecordType::Unknown, bytes), Error::None);
        EXPECT_EQ(rmCommitFile(kCourseFile), Error::None);
        EXPECT_EQ(fileSlotClose(kCourseFile), Error::None);
        return fileOpenWithSignature(kCourseFile, ref(), true, FileSignature::Course);
    }

    RecordId savedRecord(HeaderWord word) {
        // A part may have no record until it is first written, so the course is saved before the
        // header word is looked up.
        save();
        return fileRecordOf(kCourseFile, word);
    }
};

TEST_F(IconRecords, HaveTheirStoredForms) {
    const IconId decision = add(IconType::Decision, "Ab");
    const IconId path = attach(decision, AttachKind::DecisionPath, IconType::Wait, "C");
    iconSetInfo(path, sel::kPause, true);
    iconSetInfo(path, sel::kWaitClick, true);
    iconSetInfo(path, sel::kIconColor, IconColor::Green);
    iconSetModifiedTime(path, 0x01020304);
    ASSERT_EQ(iconPropSetString(path, PropertyTag::HotKey, "xy"), Error::None);
    save();

    // Record 1 is the header record. It holds the number of icon places in whole blocks of 256,
    // the version at byte 68, and the record numbers of the first block's parts from byte 188 on.
    const Bytes header = rmCopyRecord({kCourseFile, 1}).valueOr({});
    EXPECT_EQ(header.size(), 1212u);
    EXPECT_EQ(readAt(header, 0).u16(), 256);
    EXPECT_EQ(readAt(header, 68).u16(), 34);

    Bytes headers = rmCopyRecord({kCourseFile, readAt(header, 188).u16()}).valueOr({});
    EXPECT_EQ(readAt(headers, 0).u16(), 514);
    EXPECT_EQ(blockU16Entry(headers, 1).size(), 30u);
    // The entries show the tree: at byte 4 icon 7 names icon 1 and icon 8 names icon 7, the
    // Decision it is attached to. At byte 8 icon 7 names its path, icon 8.
    EXPECT_EQ(copyOf(blockU16Entry(headers, 7)), (Bytes{8, 0, 0, 0x50, 1, 0, 0, 0, 8, 0, 0, 0}));
    EXPECT_EQ(copyOf(blockU16Entry(headers, 8)), (Bytes{11, 0, 0, 0x71, 7, 0, 0, 0, 0, 0, 0x20, 0x80}));

    Bytes properties = rmCopyRecord({kCourseFile, readAt(header, 190).u16()}).valueOr({});
    // The 3 counts the two letters of "xy" and their closing zero.
    EXPECT_EQ(copyOf(blockI32Entry(properties, 8)), (Bytes{10, 0, 3, 0, 'x', 'y', 0, 0, 0, 0}));
    // The pool starts with eight bytes of its own, and the second number is the size of the whole:
    // 8 + 3 for "Ab" + 2 for "C" = 13.
    EXPECT_EQ(record(HeaderWord::TitlePool), (Bytes{0, 0, 0, 0, 13, 0, 0, 0, 'A', 'b', 0, 'C', 0}));
    // Each icon has eight bytes here, so icon 8 starts at byte 64. The modified time fills the low
    // four of them.
    EXPECT_EQ(readAt(record(HeaderWord::IconStates), 8 * 8).u64(), 0x0C'01020304u);
    // Two bytes for each icon, and the letters are made small before hashing. "Ab" gives 97 * 4 +
    // 98 = 486, so titles that differ only in case share a hash.
    EXPECT_EQ(readAt(record(HeaderWord::TitleHashes), 7 * 2).u16(), 'a' * 4 + 'b');
}

TEST_F(IconRecords, KeywordsAreReadWhereTheyLieUnlessTheyMustBeTranslated) {
    TestCharacterMap map;
    const ScopedValue<IconCharacterMap*> mapped(iconHosts().characterMap, &map);
    using Keywords = std::vector<std::string>;
    // An empty optional means that the keywords could not be read where they lie, which is not the
    // same as an icon without keywords. Each view is copied into a string because the list
    // outlives the callback.
    const auto inPlace = [](IconId icon) -> std::optional<Keywords> {
        Keywords read;
        if (!iconReadKeywords(icon, [&](std::string_view keyword) { read.emplace_back(keyword); }))
            return std::nullopt;
        return read;
    };
    const IconId own = add(IconType::Wait, "own"), foreign = add(IconType::Wait, "foreign");
    ASSERT_EQ(iconSetKeywords(own, {"Caf\x8E", "tea"}), Error::None);
    // As the other platform leaves them.
    ASSERT_EQ(iconAuxPut(foreign, IconAux::Keywords, Bytes{'C', 'a', 'f', 0x8E, 0, 0, 2}), Error::None);

    EXPECT_EQ(iconGetKeywords(own), (Keywords{"Caf\x8E", "tea"}));
    EXPECT_EQ(inPlace(own), iconGetKeywords(own));
    EXPECT_EQ(iconGetKeywords(foreign), Keywords{"Caf\xE9"});
    EXPECT_EQ(inPlace(foreign), std::nullopt);
    // No keywords at all is a successful read of nothing, so the result is an empty list and not
    // nullopt.
    EXPECT_EQ(inPlace(add(IconType::Wait, "none")), Keywords());
}

TEST_F(IconRecords, AFileWithoutItsTopIconIsRefused) {
    const RecordId headers = savedRecord(iconBlockWord(0, IconBlockPart::Headers));
    // A hundred bytes cannot hold the first block's table, and the top icon is in that block.
    // Without it there is no tree to show, so opening fails and must leave neither the slot nor
    // the record file open.
    EXPECT_EQ(reopenWith(headers, [](Bytes& bytes) { bytes.resize(100); }), Error::DamagedFile);
    EXPECT_FALSE(fileSlotIsOpen(kCourseFile));
    EXPECT_FALSE(rmFileIsOpen(kCourseFile));
}

TEST_F(IconRecords, AHeaderRecordThatLeavesIconsOutIsRefused) {
    // More than 256 icons are needed to bring a second block into use, which makes the proper
    // count 512.
    for (int n = 0; n < 300; ++n) add(IconType::Wait);
    save();
    const Bytes sound = rmCopyRecord({kCourseFile, 1}).valueOr({});
    ASSERT_EQ(sound.size(), 1212u);
    const auto withCount = [&sound](uint16_t count) {
        Bytes header = sound;
        writeAt(header, 0).u16(count);
        return header;
    };
    const auto cut = [&sound](size_t size) { return Bytes(sound.begin(), sound.begin() + size); };
    // In each case the header could not lead to all 300 icons. Opening such a file anyway and
    // saving it later could drop the icons that were left out.
    const std::pair<const char*, Bytes> cases[] = {
        {"a count of no whole blocks", withCount(300)},
        {"a count below the icons", withCount(10)},
        {"no count", withCount(0)},
        {"a count above the most", withCount(32768)},
        {"cut before the second block", cut(190)},
        {"cut within the first block", cut(3)},
    };
    for (const auto& [what, header] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(rmPutRecord({kCourseFile, 1}, RecordType::Header, header), Error::None);
        ASSERT_EQ(rmCommitFile(kCourseFile), Error::None);
        ASSERT_EQ(fileSlotClose(kCourseFile), Error::None);
        EXPECT_EQ(fileOpenWithSignature(kCourseFile, ref(), true, FileSignature::Course), Error::DamagedFile);
        EXPECT_FALSE(fileSlotIsOpen(kCourseFile));
        // The icon layer refuses this file, so it is opened at the record layer alone to prove
        // that the refused open changed nothing and to put the good header back. It must be closed
        // there before the course can be opened normally.
        ASSERT_EQ(rmOpenFile(ref(), kCourseFile, RmOpen::Writable, FileSignature::Course), Error::None);
        EXPECT_EQ(rmCopyRecord({kCourseFile, 1}).valueOr({}), header) << "left as it was";
        EXPECT_EQ(rmPutRecord({kCourseFile, 1}, RecordType::Header, sound), Error::None);
        ASSERT_EQ(rmCommitFile(kCourseFile), Error::None);
        ASSERT_EQ(rmCloseFile(kCourseFile), Error::None);
        ASSERT_EQ(fileOpenWithSignature(kCourseFile, ref(), true, FileSignature::Course), Error::None);
        EXPECT_EQ(iconChildCount(kTop), 300);
    }
    // Here the cut falls behind the words of both blocks in use, so no icon is lost and the file
    // opens.
    EXPECT_EQ(reopenWith({kCourseFile, 1}, [](Bytes& header) { header.resize(1000); }), Error::None);
    EXPECT_EQ(iconChildCount(kTop), 300) << "a record that ends after its blocks is widened";
}

TEST_F(IconRecords, AHeaderRecordThatNamesOneRecordForTwoPartsIsRefused) {
    add(IconType::Wait, "kept");
    // The number must be taken after a save, and before the header is damaged, to be that of the
    // real property record.
    const uint16_t properties = savedRecord(iconBlockWord(0, IconBlockPart::Properties)).number();
    const auto naming = [](HeaderWord word, uint16_t record) {
        // Header words are two bytes each, so a word's place in the record is twice its value.
        return [word, record](Bytes& header) { writeAt(header, 2 * raw(word)).u16(record); };
    };
    // Two parts in one record would overwrite each other at the next save, so the open is refused
    // even though each part taken alone names an existing record.
    const std::pair<const char*, std::function<void(Bytes&)>> cases[] = {
        {"the title hashes in the property block", naming(HeaderWord::TitleHashes, properties)},
        {"a keyword block in the header itself", naming(iconBlockWord(0, IconBlockPart::Keywords), 1)},
    };
    for (const auto& [what, damage] : cases) {
        SCOPED_TRACE(what);
        EXPECT_EQ(reopenWith({kCourseFile, 1}, damage), Error::DamagedFile);
        EXPECT_FALSE(fileSlotIsOpen(kCourseFile));
        // Put right, the file opens whole: opening the damaged one wrote nothing.
        ASSERT_EQ(rmOpenFile(ref(), kCourseFile, RmOpen::Writable, FileSignature::Course), Error::None);
        Bytes header = rmCopyRecord({kCourseFile, 1}).valueOr({});
        // Zero stands for no record. Both words are cleared in each round, whichever was damaged:
        // the icon has no keywords, and titles are still found without stored hashes.
        writeAt(header, 2 * raw(HeaderWord::TitleHashes)).u16(0);
        writeAt(header, 2 * raw(iconBlockWord(0, IconBlockPart::Keywords))).u16(0);
        EXPECT_EQ(rmPutRecord({kCourseFile, 1}, RecordType::Header, header), Error::None);
        ASSERT_EQ(rmCommitFile(kCourseFile), Error::None);
        ASSERT_EQ(rmCloseFile(kCourseFile), Error::None);
        ASSERT_EQ(fileOpenWithSignature(kCourseFile, ref(), true, FileSignature::Course), Error::None);
        EXPECT_TRUE(iconFindByTitle(kCourseFile, "kept"));
    }
}

TEST_F(IconRecords, IconsOfAnUnreadableBlockAreToldAndKeptAsStored) {
    for (int n = 0; n < 300; ++n) add(IconType::Wait);
    // New icons start at number 7, so the 300 reach number 306 and those from 256 on lie in the
    // second block.
    const IconId inSecondBlock(kCourseFile, 300);
    ASSERT_EQ(iconParent(inSecondBlock), kTop);
    const RecordId headers = savedRecord(iconBlockWord(256, IconBlockPart::Headers));
    ASSERT_EQ(reopenWith(headers, [](Bytes& bytes) { bytes.resize(100); }), Error::None);
    EXPECT_EQ(fileTakeLostParts(kCourseFile), std::vector{LostPart::Icons});
    EXPECT_FALSE(iconIsValid(inSecondBlock));
    // The place of a lost icon stays reserved. Filling it would mean writing to a block whose
    // stored bytes are to be kept.
    EXPECT_EQ(iconCreate(kCourseFile, IconType::Calc, {}, 300), IconId()) << "the number is not free";
    // Numbers 7 to 255 are the readable ones: 255 - 7 + 1 = 249.
    EXPECT_EQ(iconChildCount(kTop), 249) << "the icons of the first block";
    const IconId added = add(IconType::Calc, "new");
    EXPECT_GE(added.number(), 512) << "in a new block";
    reopen();
    EXPECT_EQ(rmCopyRecord(headers).valueOr({}).size(), 100u);
    EXPECT_EQ(iconLastChild(kTop), added) << "put before the link that leads into the damaged block";
    // The new icon sits between the last readable icon and 256, the first lost one. The link into
    // the damaged block is thus passed on instead of cut, and the child list still leads there.
    EXPECT_EQ(iconNextSibling(added), IconId(kCourseFile, 256));
    EXPECT_EQ(iconGetTitle(added), "new");
}

TEST_F(IconRecords, AnOlderVersionIsRefused) {
    // The version written today is 34, so 33 is the nearest value that must be turned away.
    EXPECT_EQ(reopenWith({kCourseFile, 1}, [](Bytes& header) { writeAt(header, 68).u16(33); }),
              Error::FileTooOld);
}

TEST_F(IconRecords, AnExistingFileWithoutAHeaderRecordIsNotTemporary) {
    // The header record is deleted and committed below the icon code, since a save through the
    // course would write it again. Opening then supplies a top icon of its own.
    rmDeleteRecord({kCourseFile, 1});
    ASSERT_EQ(rmCommitFile(kCourseFile), Error::None);
    ASSERT_EQ(fileSlotClose(kCourseFile), Error::None);
    ASSERT_EQ(fileOpenWithSignature(kCourseFile, ref(), true, FileSignature::Course), Error::None);
    EXPECT_TRUE(iconIsValid(kTop));
    EXPECT_FALSE(fileIsTemporary(kCourseFile));
}

TEST_F(IconRecords, UnreadablePoolsAndPropertiesAreNeverWrittenOver) {
    const IconId icon = add(IconType::Display, "Title");
    iconSetLinkName(icon, "Link");
    const HeaderWord words[] = {HeaderWord::TitlePool, HeaderWord::LinkNamePool};
    std::vector<RecordId> damaged;
    for (HeaderWord word : words) {
        // The second round saves a course whose title pool is already damaged, so that record has
        // to survive this save as well as the one after the renaming.
        damaged.push_back(savedRecord(word));
        ASSERT_EQ(reopenWith(damaged.back(), [](Bytes& bytes) { bytes.resize(9); }), Error::None);
    }
    EXPECT_EQ(fileTakeLostParts(kCourseFile), (std::vector{LostPart::Titles, LostPart::LinkNames}));
    // Nine bytes leave the pool's eight leading bytes and one letter of "Title".
    EXPECT_EQ(iconGetTitle(icon), "T") << "what could be read";
    EXPECT_TRUE(iconSetTitle(icon, "New"));
    EXPECT_TRUE(iconSetLinkName(icon, "New"));
    reopen();
    // The new titles and link names went into other records. The old ones keep their nine bytes,
    // and since the file no longer depends on them nothing is told as lost at the next open.
    for (const RecordId record : damaged) EXPECT_EQ(rmCopyRecord(record).valueOr({}).size(), 9u);
    EXPECT_EQ(iconGetTitle(icon), "New");
    EXPECT_EQ(iconGetLinkName(icon), "New");
    EXPECT_EQ(fileTakeLostParts(kCourseFile), std::vector<LostPart>{});
}

TEST_F(IconRecords, UnreadablePropertiesAreToldAndNeverWrittenOver) {
    for (int n = 0; n < 300; ++n) add(IconType::Wait);
    const IconId inSecondBlock(kCourseFile, 300);
    ASSERT_EQ(iconPropSetString(inSecondBlock, PropertyTag::HotKey, "xy"), Error::None);
    const RecordId second = savedRecord(iconBlockWord(256, IconBlockPart::Properties));
    ASSERT_EQ(reopenWith(second, [](Bytes& bytes) { bytes.resize(9); }), Error::None);
    EXPECT_EQ(fileTakeLostParts(kCourseFile), std::vector{LostPart::Properties});
    EXPECT_EQ(iconPropGetString(inSecondBlock, PropertyTag::HotKey), "");
    // A list in the damaged block cannot be changed, because storing it would replace bytes that
    // could not be read. Icon 200 belongs to the first block and is not affected.
    EXPECT_EQ(iconPropSetLong(inSecondBlock, PropertyTag::MediaLinked, 1), Error::DamagedFile);
    EXPECT_EQ(iconPropSetLong(IconId(kCourseFile, 200), PropertyTag::MediaLinked, 1), Error::None);
    reopen();
    EXPECT_EQ(rmCopyRecord(second).valueOr({}).size(), 9u);
    EXPECT_EQ(fileTakeLostParts(kCourseFile), std::vector{LostPart::Properties}) << "kept, so told again";

    // The top icon's list holds the file's own settings.
    const RecordId first = fileRecordOf(kCourseFile, iconBlockWord(0, IconBlockPart::Properties));
    // Unlike the second block, the first cannot be given up, so the same damage now prevents the
    // file from opening.
    EXPECT_EQ(reopenWith(first, [](Bytes& bytes) { bytes.resize(9); }), Error::DamagedFile);
    EXPECT_FALSE(fileSlotIsOpen(kCourseFile));
    ASSERT_EQ(rmOpenFile(ref(), kCourseFile, RmOpen::Writable, FileSignature::Course), Error::None);
    EXPECT_EQ(rmCopyRecord(first).valueOr({}).size(), 9u) << "left as it was";
    ASSERT_EQ(rmCloseFile(kCourseFile), Error::None);
}

TEST_F(IconRecords, DamagedTablesOfVariablesAreToldAndKeepWhatCanBeRead) {
    const RecordId names = fileEnsureRecord(kCourseFile, HeaderWord::VariableNames).valueOr({});
    for (const uint16_t tag : {1, 2}) {
        ASSERT_EQ(fg_put_str(names, RecordType::VariableNames, tag, "name" + std::to_string(tag)),
                  Error::None);
    }
    save();
    const Bytes sound = rmCopyRecord(names).valueOr({});
    // The three missing bytes come off the end of the table, which spoils the second name and
    // leaves "name1" readable.
    ASSERT_EQ(reopenWith(names, [](Bytes& bytes) { bytes.resize(bytes.size() - 3); }), Error::None);
    EXPECT_EQ(fileTakeLostParts(kCourseFile), std::vector{LostPart::Variables});
    EXPECT_EQ(fg_get_str(names, 1), "name1");
    // The bytes kept from before the damage replace whatever the save inside reopenWith left, so a
    // report of lost variables here could only be a leftover from the earlier open.
    EXPECT_EQ(reopenWith(names, [&sound](Bytes& bytes) { bytes = sound; }), Error::None);
    EXPECT_EQ(fileTakeLostParts(kCourseFile), std::vector<LostPart>{});
}

TEST_F(IconRecords, ATableOfVariablesWhoseStoredBytesCannotBeReadIsTold) {
    const RecordId names = fileEnsureRecord(kCourseFile, HeaderWord::VariableNames).valueOr({});
    for (uint16_t tag = 1; tag <= 40; ++tag) {
        ASSERT_EQ(fg_put_str(names, RecordType::VariableNames, tag, "name" + std::to_string(tag)),
                  Error::None);
    }
    save();
    // Packing the same bytes again gives the stream as it is stored, which serves to find its
    // place in the file. If it were not found, the test would have to stop, since the next step
    // writes at that place.
    const std::optional<Bytes> packed = rmCompressData(rmCopyRecord(names).valueOr({}));
    ASSERT_TRUE(packed);
    // The file is changed from outside the record layer, so the course has to be closed first and
    // opened again afterwards.
    ASSERT_EQ(fileSlotClose(kCourseFile), Error::None);

    // The stream's checksum no longer matches what it unpacks to.
    const std::string path = folder().hostPath("course.c6p");
    std::string stored;
    {
        std::ifstream in(path, std::ios::binary);
        stored.assign(std::istreambuf_iterator<char>(in), {});
    }
    const size_t at = stored.find(std::string(asText(*packed)));
    ASSERT_NE(at, std::string::npos);
    stored[at + packed->size() - 1] ^= 0x55;
    // The stream object lives only for this statement, so the file is written and closed before
    // the course is opened.
    std::ofstream(path, std::ios::binary) << stored;

    ASSERT_EQ(fileOpenWithSignature(kCourseFile, ref(), true, FileSignature::Course), Error::None);
    EXPECT_FALSE(rmCopyRecord(names));
    EXPECT_EQ(fileTakeLostParts(kCourseFile), std::vector{LostPart::Variables});
}

TEST_F(IconRecords, ALinkTableThatClaimsTooManyEntriesIsIgnored) {
    const LibraryIndex library = addLibrary("art.c6l");
    const IconId linked = addLinked(addTo(libraryRoot(fileKey(library)), IconType::Display, "Logo"));
    // The table holds one link but now claims two. It is then not used at all: even the first
    // link, whose bytes are intact, cannot be fetched.
    const auto overstate = [](Bytes& table) { writeAt(table, 6).u32(2); };
    ASSERT_EQ(reopenWith(savedRecord(HeaderWord::LinkTable), overstate), Error::None);
    EXPECT_FALSE(libLinkGet(kCourseFile, iconLinkIndex(linked)));
    EXPECT_EQ(fileTakeLostParts(kCourseFile), std::vector{LostPart::Links});
}

}  // namespace
}  // namespace loom
