// The bytes of a container, as docs/file-format.md gives them, and what happens when they are wrong.

#include "core/compression.h"
#include "record_test.h"
#include "storage/container/directory.h"

namespace loom {
namespace {

// Byte offsets in the header. kRecordsAt is also the header's length, the 106 bytes that head()
// writes, so record data begins right after it.
constexpr size_t kLevelAt = 12, kFormatAt = 32, kUsedEndAt = 36, kDirectorySizeAt = 44, kCountAt = 48,
                 kDirectoryOffsetAt = 52, kMustBeZeroAt = 64, kFlagsAt = 86, kOrderAt = 88, kRecordsAt = 106;
// These three offsets count from the start of a directory entry, not from the start of the file.
constexpr size_t kEntrySize = 30, kStoredSizeAt = 8, kMemorySizeAt = 12, kOffsetAt = 24;

class Container : public RecordTest {
protected:
    /// Record 1 is stored as it is, record 2 compressed.
    const RecordContents sample{{1, noiseBytes(40, 1)}, {2, Bytes(5000, 'x')}, {7, noiseBytes(9, 2)}};

    Bytes sampleFile() {
        create("sample", sample);
        return bytesOf("sample");
    }

    /// Opens the file as for editing and reads it all, which must not change it.
    Error firstErrorIn(ByteView file) {
        // The bytes go through a file on disk, so that the comparison below can show whether
        // opening, reading or closing wrote to it.
        folder.write("suspect", asText(file));
        // AcceptEmpty is left out, unlike in kEditing, so a file of length 0 has to be refused
        // too.
        Error error = open("suspect", RmOpen::Writable | RmOpen::WriteThrough);
        if (!failed(error)) error = contentsOf(kCourseFile).error();
        rmCloseAll();
        // Compared only after closing, because a close can also change a file that was opened as
        // writable.
        EXPECT_EQ(folder.read("suspect"), asText(file));
        return error;
    }

    /// The kind block and the header, for a directory that ends the file.
    static ByteWriter head(int format, int dataSize, int directorySize, int count) {
        ByteWriter out;
        // The second word is the complement of the first: "ECRS" read as a little-endian number is
        // 0x53524345. The -10 lands at kLevelAt, where lower numbers are newer: -9 is too old and
        // -11 too new.
        out.bytes(asBytes("ECRS")).u32(~0x53524345u).u32(22).i32(-10).zeros(16);
        out.i32(format)
            .i32(kRecordsAt + dataSize + directorySize)
            .i32(dataSize)
            .i32(directorySize)
            .i32(count);
        // Formats below 4 have zero where later ones give the directory's offset. The single byte
        // 1 lands at kOrderAt and marks little-endian.
        out.i32(format >= 4 ? kRecordsAt + dataSize : 0).i32(0).i32(dataSize).zeros(24).u8(1).zeros(17);
        return out;
    }

    Bytes packagedFile() {
        EXPECT_EQ(rmOpenFile(folder.ref("packaged"), kPackagingFile, kEditing, FileSignature::Course),
                  Error::None);
        // The directory gets its size before the first put. Seven slots cover the numbers 1 to 7,
        // so the sample's highest number just fits.
        EXPECT_EQ(rmDirResize(kPackagingFile, DirectoryForm::Compact, 7), Error::None);
        for (const auto& [number, bytes] : sample) {
            EXPECT_EQ(rmPutRecord({kPackagingFile, number}, RecordType::RawData, bytes), Error::None);
        }
        // Record 1 already has 40 bytes and may not grow to 41. The refusal must leave the file
        // usable, since compressing and committing follow.
        EXPECT_EQ(rmPutRecord({kPackagingFile, 1}, RecordType::RawData, Bytes(41)), Error::RecordTooBig);
        EXPECT_EQ(rmCompressRecords(kPackagingFile), Error::None);
        EXPECT_EQ(rmCommitFile(kPackagingFile), Error::None);
        rmCloseAll();
        return bytesOf("packaged");
    }
};

TEST_F(Container, ACopyHasExactlyTheDocumentedBytes) {
    ASSERT_EQ(rmOpenMemoryStore(kCourseFile, FileSignature::Course), Error::None);
    ASSERT_EQ(rmPutRecord(id(3), RecordType::LongText, {'a', 'b', 'c'}), Error::None);
    ASSERT_EQ(rmCopyFileTo(kCourseFile, folder.ref("copy"), AfterCopy::StayOnSource), Error::None);

    // The data takes bytes 106 to 108, the directory starts at 109, and the file ends at 106 + 3 +
    // 30 = 139.
    ByteWriter expected = head(6, 3, kEntrySize, 1);
    // Both sizes are 3 because the record is stored as it is, which the 1 after them says; a
    // compressed record has 2 there, as in the bombs below.
    expected.bytes(asBytes("abc"))
        .i32(3)
        .i16(58)
        .u16(0x4001)
        .i32(3)
        .i32(3)
        .i16(1)
        .u8(1)
        .zeros(5)
        .i32(kRecordsAt)
        .i16(0);
    EXPECT_EQ(bytesOf("copy"), expected.take());
}

TEST_F(Container, OlderDirectoriesAreRead) {
    const RecordContents expected{{5, {'h', 'i'}}};
    // A format 2 entry has 10 bytes: the number in two, then the offset and the size in four each.
    EXPECT_EQ(parse(head(2, 2, 10, 1).u8('h').u8('i').i16(5).i32(kRecordsAt).i32(2).view()).valueOr({}),
              expected);
    for (const int format : {3, 4}) {
        // Formats 3 and 4 put six more bytes after the number, which makes 16. Of the two, only
        // format 4 has the directory's offset in its header.
        EXPECT_EQ(parse(head(format, 2, 16, 1).u8('h').u8('i').i16(5).zeros(6).i32(kRecordsAt).i32(2).view())
                      .valueOr({}),
                  expected);
    }
}

TEST_F(Container, TheOtherByteOrderIsReadAndSurvivesASave) {
    // The file is first built with little-endian fields, and then each field is reversed where it
    // lies. The record's data is written as big-endian from the start.
    Bytes file = head(6, 4, kEntrySize, 1)
                     .bytes(Bytes{0, 1, 0, 2})
                     .i32(1)
                     .i16(raw(RecordType::NumberPairs))
                     .u16(0x4001)
                     .i32(4)
                     .i32(4)
                     .i16(1)
                     .u8(2)
                     .zeros(5)
                     .i32(kRecordsAt)
                     .i16(0)
                     .take();
    // Reverses fields that lie side by side. std::exchange hands out the present offset and moves
    // on by the width, so {4, 2} from 110 reverses bytes 110 to 113 and then 114 to 115.
    const auto reverse = [&](size_t at, std::initializer_list<size_t> widths) {
        for (const size_t width : widths)
            std::ranges::reverse(ByteSpan(file).subspan(std::exchange(at, at + width), width));
    };
    // The first eight bytes, the mark and its complement, stay as they are in both byte orders.
    reverse(8, {4, 4});
    reverse(kFormatAt, {4, 4, 4, 4, 4, 4, 4, 4, 2});
    // The entry begins behind the four bytes of data, and the widths add up to its 30 bytes.
    reverse(kRecordsAt + 4, {4, 2, 2, 4, 4, 2, 1, 1, 4, 4, 2});
    file[kOrderAt] = 2;

    folder.write("foreign", asText(file));
    ASSERT_EQ(open("foreign"), Error::None);
    // A record in native order joins one that was read in the foreign order. After the save both
    // must read alike: {0, 1, 0, 2} on the disk has become {1, 0, 2, 0}.
    ASSERT_EQ(rmPutRecord(id(2), RecordType::NumberPairs, {3, 0, 4, 0}), Error::None);
    ASSERT_EQ(rmCommitFile(kCourseFile), Error::None);
    EXPECT_EQ(onDisk("foreign"), (RecordContents{{1, {1, 0, 2, 0}}, {2, {3, 0, 4, 0}}}));
}

TEST_F(Container, ItMayLieBehindAProgram) {
    // The number 200 lies at offset 32 and equals the program's length, 2 + 30 + 4 + 164, so the
    // container begins right behind the program.
    folder.write("piece.exe", asText(ByteWriter().bytes(asBytes("MZ")).zeros(30).u32(200).zeros(164).view()));
    ASSERT_EQ(open("piece.exe", kEditing | RmOpen::Create), Error::None);
    ASSERT_EQ(become(sample), Error::None);
    ASSERT_EQ(rmCommitFile(kCourseFile), Error::None);
    rmCloseAll();

    EXPECT_EQ(folder.read("piece.exe").substr(200, 4), "ECRS");
    ASSERT_EQ(open("piece.exe"), Error::None);
    // The file was opened with kEditing, yet a piece behind a program comes out as read-only.
    EXPECT_TRUE(rmFileIsReadOnly(kCourseFile));
    EXPECT_EQ(contentsOf(kCourseFile).valueOr({}), sample);

    // A program that is put in front of a piece is told where the piece starts.
    Bytes player = ByteWriter().bytes(asBytes("MZ")).zeros(150).take();
    ASSERT_TRUE(exeSetDataStart(player));
    // The start is the length of the program itself, 2 + 150.
    EXPECT_EQ(exeDataStart(player), 152u);
    // The literal is split because E is a hexadecimal digit, and "\x7FELF" would take it into the
    // escape.
    Bytes other = ByteWriter()
                      .bytes(asBytes("\x7F"
                                     "ELF"))
                      .zeros(150)
                      .take();
    EXPECT_FALSE(exeSetDataStart(other));
}

TEST_F(Container, APackagedFileHasACompactDirectoryThatCannotChange) {
    const Bytes file = packagedFile();
    EXPECT_EQ(readAt(file, kFlagsAt).u16(), 2);
    // Seven full entries would need 210 bytes.
    EXPECT_EQ(readAt(file, kDirectorySizeAt).i32(), 80);
    // The sample's records hold 5049 bytes, so this also shows that record 2 was compressed.
    EXPECT_LT(file.size(), 400u);

    RecordContents expected = sample;
    // Indexing the map inserts an empty record. A compact directory has a slot for each number up
    // to its size, so the gaps between 2 and 7 read back as empty records.
    for (const uint16_t unused : {3, 4, 5, 6}) expected[unused];
    EXPECT_EQ(onDisk("packaged"), expected);
    ASSERT_EQ(open("packaged"), Error::None);
    EXPECT_EQ(rmPutRecord(id(1), RecordType::RawData, {1}), Error::DirectoryIsFixed);
}

TEST_F(Container, APackageOfManyLargeRecordsHoldsThemAll) {
    // More than one batch of those that are compressed together, with records that stay as they are between.
    RecordContents contents;
    // The numbers 3, 6, 9 and 12 get noise and the other eight get 3 MiB of one repeated byte.
    // Numbering without gaps means that no empty records turn up when the file is read back.
    for (uint16_t number = 1; number <= 12; ++number)
        contents[number] = number % 3 ? Bytes(size_t{3} << 20, uint8_t(number)) : noiseBytes(5000, number);
    ASSERT_EQ(rmOpenFile(folder.ref("packaged"), kPackagingFile, kEditing, FileSignature::Course),
              Error::None);
    ASSERT_EQ(rmDirResize(kPackagingFile, DirectoryForm::Compact, contents.size()), Error::None);
    for (const auto& [number, bytes] : contents)
        ASSERT_EQ(rmPutRecord({kPackagingFile, number}, RecordType::RawData, bytes), Error::None);
    ASSERT_EQ(rmCompressRecords(kPackagingFile), Error::None);
    ASSERT_EQ(rmCommitFile(kPackagingFile), Error::None);
    rmCloseAll();
    // The noise alone takes 20,000 bytes, which leaves 80,000 for what were 24 MiB.
    EXPECT_LT(bytesOf("packaged").size(), 100'000u);
    EXPECT_EQ(onDisk("packaged"), contents);
}

TEST_F(Container, HostileFieldsGiveTheirErrors) {
    const Bytes sound = sampleFile();
    // The entries follow the record numbers, so the first belongs to the plain record 1 and the
    // second to the compressed record 2.
    const size_t plain = readAt(sound, kDirectoryOffsetAt).u32(), compressed = plain + kEntrySize;
    // Each case overwrites four bytes of an intact file. Among them, entry number 2 repeats its
    // neighbour's, 0x10001 would pass for 1 if cut to 16 bits, and an offset of INT32_MAX - 10
    // overflows once the 40 bytes of the record are added. For a compressed record the size in
    // memory must match exactly, so 4999 and 5001 both fail.
    const struct {
        size_t at;
        int32_t value;
        Error error = Error::DamagedFile;
    } cases[] = {
        {0, 0},
        {8, 999, Error::None},
        {kLevelAt, -9, Error::FileTooOld},
        {kLevelAt, 3, Error::FileTooOld},
        {kLevelAt, -11, Error::FileTooNew},
        {kFormatAt, 1, Error::FileTooOld},
        {kFormatAt, 7, Error::FileTooNew},
        {kUsedEndAt, INT32_MAX},
        {kUsedEndAt, -1},
        {kDirectorySizeAt, INT32_MAX},
        {kDirectorySizeAt, -30},
        {kCountAt, INT32_MAX},
        {kCountAt, 0x08888889},  // Times 30, it wraps round to 14.
        {kCountAt, -1},
        {kDirectoryOffsetAt, INT32_MAX},
        {kMustBeZeroAt, 1},
        {plain, 2},
        {plain, 0x10001},
        {plain + kStoredSizeAt, INT32_MAX},
        {plain + kStoredSizeAt, -1},
        {plain + kMemorySizeAt, INT32_MAX},
        {plain + kOffsetAt, INT32_MAX - 10},
        {plain + kOffsetAt, -1},
        {compressed + kMemorySizeAt, INT32_MAX},
        {compressed + kMemorySizeAt, -1},
        {compressed + kMemorySizeAt, 4999},
        {compressed + kMemorySizeAt, 5001},
    };
    for (const auto& damage : cases) {
        Bytes file = sound;
        writeAt(file, damage.at).i32(damage.value);
        EXPECT_EQ(firstErrorIn(file), damage.error) << damage.value << " at " << damage.at;
    }
    EXPECT_EQ(firstErrorIn(asBytes("Copyright by somebody")), Error::TooOldToConvert);
    EXPECT_EQ(parse(sound, FileSignature::Library).error(), Error::WrongFileType);
    EXPECT_EQ(parse(sound, FileSignature::Any).error(), Error::None);

    Bytes packaged = packagedFile();
    // Offsets in a compact directory must not fall from one record to the next, and 1 lies before
    // any record data.
    writeAt(packaged, readAt(packaged, kDirectoryOffsetAt).u32() + 10).i32(1);
    EXPECT_EQ(firstErrorIn(packaged), Error::DamagedFile) << "offsets that descend";
}

TEST_F(Container, AFileCutAnywhereIsRefused) {
    const Bytes sound = sampleFile();
    // Each length up to 200 is tried, which covers the header and the first records, and from
    // there every 37th.
    for (size_t length = 0; length < sound.size(); length += length < 200 ? 1 : 37) {
        // Below 16 bytes there is too little to recognise a container, and from 106 on the header
        // is whole but what it points to is cut off. Both count as damage; only a cut between them
        // is a failed read.
        const bool inHeader = length >= 16 && length < kRecordsAt;
        EXPECT_EQ(firstErrorIn(ByteView(sound).first(length)),
                  inHeader ? Error::ReadFailed : Error::DamagedFile)
            << length;
    }
}

TEST_F(Container, NoFlippedByteDoesHarm) {
    // None is allowed because a changed byte inside a record's data can go unnoticed.
    const Error allowed[] = {Error::None, Error::DamagedFile, Error::FileTooOld, Error::FileTooNew};
    for (const Bytes& sound : {sampleFile(), packagedFile()}) {
        // 400 bytes take in the whole packaged file, whose length is tested above to be less.
        for (size_t at = 0; at < std::min<size_t>(sound.size(), 400); ++at) {
            for (const uint8_t mask : {0x01, 0x03, 0x80, 0xFF}) {
                Bytes file = sound;
                file[at] ^= mask;
                EXPECT_TRUE(std::ranges::count(allowed, firstErrorIn(file))) << at;
            }
        }
    }
}

TEST_F(Container, BombsAreRefusedBeforeTheyAreInflated) {
    // All entries point to the same offset, so any number of records can share one packed stream.
    const auto bomb = [](ByteView packed, int32_t claimed, int entries) {
        ByteWriter out = head(6, packed.size(), entries * kEntrySize, entries);
        out.bytes(packed);
        for (int number = 1; number <= entries; ++number) {
            out.i32(number)
                .i16(61)
                .u16(0x4001)
                .i32(packed.size())
                .i32(claimed)
                .i16(2)
                .u8(1)
                .zeros(5)
                .i32(kRecordsAt)
                .i16(0);
        }
        return out.take();
    };
    constexpr int32_t kMegabyte = 1 << 20;
    const Bytes packed = *packDeflate(Bytes(kMegabyte));
    EXPECT_EQ(firstErrorIn(bomb(packed, kMegabyte, 1)), Error::None);
    EXPECT_EQ(firstErrorIn(bomb(packed, 100, 1)), Error::DamagedFile) << "more than it claims";
    // Each entry is truthful by itself here. Only together do they ask for 2000 MiB from one
    // stream.
    EXPECT_EQ(firstErrorIn(bomb(packed, kMegabyte, 2000)), Error::DamagedFile) << "one stream, many records";

    folder.write("large", asText(bomb(Bytes(kMegabyte), 1000 * kMegabyte, 1)));
    // Opening alone has to refuse this, before any record is read: 1 MiB of data cannot be
    // believed to hold 1000 MiB.
    EXPECT_EQ(open("large"), Error::DamagedFile);
}

TEST_F(Container, OverlappingRecordsAreNotTakenForFreeSpace) {
    Bytes file = sampleFile();
    const size_t third = readAt(file, kDirectoryOffsetAt).u32() + 2 * kEntrySize;
    // Record 7 now begins at 108, two bytes into the record data, so it shares bytes with another
    // record.
    writeAt(file, third + kOffsetAt).i32(kRecordsAt + 2);
    // What the overlapping record reads as is taken from the damaged file itself, as its contents
    // are no longer those of the sample.
    RecordContents expected = *parse(file);

    folder.write("overlapping", asText(file));
    ASSERT_EQ(open("overlapping"), Error::None);
    // A new record needs room, which makes the file look for free space while two records still
    // use the same bytes.
    expected[8] = noiseBytes(20, 3);
    ASSERT_EQ(become(expected), Error::None);
    ASSERT_EQ(rmCommitFile(kCourseFile), Error::None);
    EXPECT_EQ(onDisk("overlapping"), expected);
}

TEST(DirectoryLookup, FindsEachEntryAfterPutsAndRemovalsInAnyOrder) {
    Directory directory;
    std::set<uint16_t> numbers;
    const auto agrees = [&] {
        // The counter is wider than the numbers: a uint16_t would wrap from 65535 to 0 and the
        // loop would not end.
        for (uint32_t number = 0; number <= UINT16_MAX; ++number) {
            const DirectoryEntry* entry = directory.find(uint16_t(number));
            if ((entry != nullptr) != numbers.contains(uint16_t(number)) ||
                (entry && entry->number != number))
                return false;
        }
        // The directory must also iterate in rising order, as the set does.
        return std::ranges::equal(directory, numbers, {}, &DirectoryEntry::number);
    };
    // 7 comes twice, so its second put must replace the entry instead of adding another. 0 and
    // 65535 are the ends of the range.
    for (const uint16_t number : {40, 7, 65535, 8, 0, 41, 20, 7}) {
        directory.put({.number = number, .memorySize = number});
        numbers.insert(number);
    }
    EXPECT_TRUE(agrees());
    // 3 was never put, and removing it must change nothing.
    for (const uint16_t number : {8, 65535, 3, 0}) {
        directory.remove(number);
        numbers.erase(number);
    }
    EXPECT_TRUE(agrees());
    directory.put({.number = 9});
    numbers.insert(9);
    EXPECT_TRUE(agrees());
}

}  // namespace
}  // namespace loom
