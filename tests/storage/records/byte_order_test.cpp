/*
 * Checks swapRecord, which converts a record in place between little-endian and big-endian order
 * by the layout of its type. One test compares exact bytes in both directions, one feeds counts
 * and offsets that cannot fit, and one feeds noise and watches the bytes behind the record.
 */
#include "record_test.h"
#include "storage/byteorder/swap_record.h"

namespace loom {
namespace {

TEST(ByteOrder, RecordsConvertByTheLayoutOfTheirType) {
    // Flags are not simply reversed. In FlagPairs the lowest bit of byte 4 ends as the highest bit
    // of byte 5, and in IconHeaders the 1 at offset 4 becomes 0x10 at offset 6.
    const struct {
        RecordType type;
        Bytes ours, theirs;
    } cases[] = {
        {RecordType::Titles, {1, 0, 0, 0, 2, 0, 0, 0, 'a', 'b'}, {0, 0, 0, 1, 0, 0, 0, 2, 'a', 'b'}},
        {RecordType::FlagPairs, {1, 0, 0, 0, 1, 0, 0, 0}, {0, 0, 0, 1, 0, 0x80, 0, 0}},
        {RecordType::HighCharTitles, {1, 0, 5, 0}, {0, 1, 0, 5}},
        {RecordType::VariableNames,
         {1, 0, 1, 0, 'x', 0, 2, 0, 2, 0, 'y', 'z', 0, 0},
         {0, 1, 0, 1, 'x', 0, 0, 2, 0, 2, 'y', 'z', 0, 0}},
        {RecordType::IconHeaders,
         {4, 0, 14, 0, 1, 0, 0, 0, 1, 0, 2, 0, 3, 0},
         {0, 4, 0, 14, 0, 0, 0x10, 0, 0, 1, 0, 2, 0, 3}},
        {RecordType::IconProperties,
         {8, 0, 0, 0, 18, 0, 0, 0, 26, 0, 4, 0, 1, 2, 3, 4, 0, 0},
         {0, 0, 0, 8, 0, 0, 0, 18, 0, 26, 0, 4, 4, 3, 2, 1, 0, 0}},
        // A Video icon's display: i16 1, the icon's number, i16 0, and the object's i32 number.
        {RecordType::IconProperties,
         {8, 0, 0, 0, 24, 0, 0, 0, 32, 0, 10, 0, 1, 0, 5, 0, 0, 0, 7, 0, 0, 0, 0, 0},
         {0, 0, 0, 8, 0, 0, 0, 24, 0, 32, 0, 10, 0, 1, 0, 5, 0, 0, 0, 0, 0, 7, 0, 0}},
        // The integer 0x04030201, and a real.
        {RecordType::ValueTable,
         {0, 1, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 1, 2, 3, 4, 5, 6, 7, 8, 0, 0, 0, 0, 0, 0},
         {0, 1, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0, 0, 0, 0}},
        {RecordType::SoundData, {1, 2, 3}, {1, 2, 3}},
    };
    for (const auto& record : cases) {
        SCOPED_TRACE(raw(record.type));
        Bytes bytes = record.ours;
        EXPECT_EQ(swapRecord(record.type, bytes, SwapDirection::ToForeign), Error::None);
        EXPECT_EQ(bytes, record.theirs);
        // This call gets the output of the first one, so the round trip must restore every byte.
        EXPECT_EQ(swapRecord(record.type, bytes, SwapDirection::ToNative), Error::None);
        EXPECT_EQ(bytes, record.ours);
    }
}

TEST(ByteOrder, CountsAndOffsetsPastTheEndAreDamage) {
    using enum RecordType;
    for (const RecordType type :
         {LinkTable, LibraryTable, VariableNames, IconHeaders, IconProperties, IconWordLists, IconKeywords,
          HighCharTitles, UntranslatedTitles, MovieHeader, ButtonSounds}) {
        // Any 16-bit field reads as 0x7F7F, or 32639, in either byte order, which is far past the
        // 64 bytes there are.
        Bytes bytes(64, 0x7F);
        EXPECT_EQ(swapRecord(type, bytes, SwapDirection::ToNative), Error::DamagedFile) << raw(type);
    }
}

TEST(ByteOrder, NoConverterWritesOutsideItsRecord) {
    constexpr size_t kMargin = 600;
    // The loop ends at ImportedMedia, so a type with a higher number would not be tried.
    for (int type = 1; type <= raw(RecordType::ImportedMedia); ++type) {
        for (uint32_t seed = 0; seed < 60; ++seed) {
            // The seed doubles as the record's length, which gives lengths 0 to 59, each with
            // kMargin guard bytes behind it.
            Bytes before = noiseBytes(seed + kMargin, seed);
            // Mostly zeros, so that counts and offsets are near the record's size.
            for (uint8_t& byte : ByteSpan(before).first(seed)) byte = byte % 3 ? 0 : byte % 64;
            Bytes after = before;
            (void)swapRecord(RecordType(type), ByteSpan(after).first(seed), SwapDirection::ToNative);
            // Only the guard bytes are compared. Inside the record the converter may leave
            // anything, and its result is dropped because noise may well be damage.
            EXPECT_EQ(asText(after).substr(seed), asText(before).substr(seed)) << type;
        }
    }
}

}  // namespace
}  // namespace loom
