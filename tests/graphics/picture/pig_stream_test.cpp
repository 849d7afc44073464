/*
 * Checks the picture stream at the level of bytes: what PigWriter emits, what PigReader accepts,
 * what PigCopier keeps and how pigSwapStream turns a picture to the other byte order and back.
 * Many tests assemble records by hand with ByteWriter, wrap them with pictureOf and compare the
 * whole result or the opcodes visited. Conversion works in place, and ToNative expects what
 * ToForeign produced, so the round trips run in that order.
 */
#include <gtest/gtest.h>

#include "graphics/picture/pig_bitmap.h"
#include "graphics/picture/pig_copy.h"
#include "graphics/picture/pig_records.h"
#include "graphics/picture/pig_swap.h"
#include "platform/base/scope.h"
#include "storage/byteorder/swap_record.h"
#include "support/hostile_picture.h"
#include "support/sample_picture.h"

namespace loom {
namespace {

using enum PigOpcode;

PigResult<Bytes> copied(ByteView picture) {
    return PigCopier(FileIndex::None, FileIndex::None).copy(picture);
}

TEST(PigStream, HasTheDocumentedBytesAndNoNeedlessStyleRecords) {
    PigWriter writer;
    writer.style.fillColor = Color::rgb(1, 2, 3);
    writer.style.penSize.height = 5;
    writer.write(RectShape{{-1, 2, 30, 40}});
    writer.write(OvalShape{{0, 0, 10, 10}});

    ByteWriter expected;
    // The three labels take four bytes each, so the count stands at offset 14 and the size at 18.
    // The count is 5 although four records follow. The size is 42 for the header plus 8, 6, 10 and
    // 10 for the records, 76 in all.
    expected.u16(0).text("PIG").text("WIN").text("001").u32(5).u32(76).u32(0);
    // Both bounds are the union of the two shapes: left -1, right 30 and bottom 40 come from the
    // rectangle, top 0 from the oval.
    expected.rect16({-1, 0, 30, 40}).rect16({-1, 0, 30, 40});
    // The pen record holds width 1 although only the height was set, since both travel in one
    // record. The oval has the rectangle's style, so no style record comes between them.
    expected.u16(6).u8(1).u8(2).u8(3).zeros(3).u16(35).u16(1).u16(5);
    expected.u16(113).rect16({-1, 2, 30, 40}).u16(125).rect16({0, 0, 10, 10});
    EXPECT_EQ(writer.finish(), expected.take());
}

TEST(PigStream, BitmapHeadsPointAtMaskAndImage) {
    PigWriter writer;
    writer.setPalette({Palette::standard(), 7});
    ASSERT_EQ(writeRing(writer, 8, {0, 0, 8, 8}), PigError::None);
    const Bytes picture = writer.finish();
    ASSERT_EQ(opcodesOf(picture), (std::vector{ColorTable, PaletteMap, InlineBitmap}));

    // A 40-byte header and two colours of 4 bytes make 48. Each of the 8 rows takes 1 byte, padded
    // to 4, which gives 80 in all.
    constexpr uint32_t kMaskSize = 48 + 8 * 4;
    ByteReader in = readAt(picture, kPigHeaderSize + 22);
    EXPECT_EQ(in.skip(2).u32(), 18u) << "a map of 3 entries is padded";
    ByteReader bitmap(in.skip(12).rest());
    // The length covers 58 bytes of head, 80 of mask, a 40-byte header and 64 pixels of one byte,
    // 242 together. The image brings no colour table of its own.
    EXPECT_EQ(bitmap.seek(2).u32(), 58 + kMaskSize + 40 + 64);
    EXPECT_EQ(bitmap.u32(), kMaskSize);
    // Each offset counts from the end of its own field. The one at 30 leads to 34 + 24 = 58, the
    // mask; the one at 34 leads to 38 + 100 = 138, the image right behind it.
    EXPECT_EQ(bitmap.seek(30).u32(), 24u);
    EXPECT_EQ(bitmap.u32(), kMaskSize + 20);
    EXPECT_EQ(readDibHeader(bitmap.seek(58)).bitCount, 1);
    EXPECT_EQ(readDibHeader(bitmap.seek(58 + kMaskSize)).bitCount, 8);
}

TEST(PigStream, DamageIsReported) {
    // The record takes 2 + 4 + 8 = 14 bytes, so the lengths 13 and 15 used below miss the right
    // one by a single byte on either side.
    const auto text = [](int32_t length) { return ByteWriter(ByteWriter().u16(152).i32(length).zeros(8)); };
    Bytes cutShort = samplePicture();
    cutShort.pop_back();
    Bytes mislabelled = samplePicture();
    mislabelled[6] = 'X';

    // The colour count 0x40000001 times 4 bytes is 0x100000004, which 32 bits cut to 4, exactly
    // the bytes present, so the check must not wrap. Two points need 8 bytes and 4 follow. The
    // image offset -40 counts from 38 and lands 2 bytes before the record. The hit mask offset 99
    // counts from 54 and reaches 153 in a record of 74 bytes.
    const std::pair<const char*, Bytes> cases[] = {
        {"block shorter than the total size", cutShort},
        {"unknown platform", mislabelled},
        {"more records counted than there are", pictureOf(ByteWriter().u16(1), 2)},
        {"length 0", pictureOf(text(0))},
        {"negative length", pictureOf(text(-42))},
        {"length below the head", pictureOf(text(13))},
        {"length past the end", pictureOf(text(15))},
        {"colour count", pictureOf(variableRecord(ColorTable, ByteWriter().u32(0x40000001).zeros(4)))},
        {"map count", pictureOf(variableRecord(PaletteMap, ByteWriter().u32(9).zeros(6)))},
        {"point count", pictureOf(variableRecord(Polygon, ByteWriter().zeros(8).u16(2).zeros(4)))},
        {"image offset", pictureOf(variableRecord(InlineBitmap, ByteWriter().zeros(28).i32(-40).zeros(80)))},
        {"hit mask offset",
         pictureOf(variableRecord(BitmapInRecord, ByteWriter().zeros(44).u32(99).zeros(20)))},
    };
    // Each pair is copied because pigSwapStream needs bytes it can change. The swap comes last so
    // that the reader sees them unconverted.
    for (auto [what, picture] : cases) {
        EXPECT_EQ(PigReader().read(picture), PigError::Damaged) << what;
        EXPECT_EQ(pigErrorAlert(PigReader().read(picture)), Error::DamagedFile) << "as the run reports it";
        EXPECT_EQ(pigSwapStream(picture, SwapDirection::ToForeign), PigError::Damaged) << what;
    }
    EXPECT_EQ(PigReader().read({}), PigError::NoPicture);
}

TEST(PigStream, ABitmapRecordConvertsTheHeadersOfItsMaskAndImage) {
    pigStartUp();
    // Runs on leaving the test, also when an ASSERT returns early.
    const ScopeExit shutDown([] { pigShutDown(); });
    // The compression number of a mask coded as 4-bit pixels is that of channel masks at 16 bits and more,
    // and yet its colour table is that of 1 bit.
    const Dib mask{{.header = {.width = 8,
                               .height = 1,
                               .bitCount = 1,
                               .compression = DibCompression::MaskRle4,
                               .imageSize = 4},
                    .colors = {kBlack, kWhite}},
                   {0, 2, 0, 1}};
    const Dib image{{.header = {.width = 1, .height = 1, .bitCount = 8, .imageSize = 4}}, {1, 2, 3, 4}};
    const Bytes record = dibPackRecord(image, DibView(mask));
    const size_t imageAt = dibPack(mask).size();

    Bytes foreign = record;
    ASSERT_EQ(swapRecord(RecordType::Bitmap, foreign, SwapDirection::ToForeign), Error::None);
    for (const size_t at : {size_t{0}, imageAt}) {
        ByteReader ours = readAt(record, at);
        ByteReader theirs(ByteView(foreign).subspan(at), ByteOrder::Big);
        EXPECT_EQ(readDibHeader(theirs), readDibHeader(ours)) << at;
    }
    ASSERT_EQ(swapRecord(RecordType::Bitmap, foreign, SwapDirection::ToNative), Error::None);
    EXPECT_EQ(foreign, record);
}

TEST(PigStream, UnknownAndUncountedRecordsAreNotVisited) {
    // Opcode 200 carries a length, by which it can be passed over. The count of 2 covers it and
    // opcode 2; the 34 behind them is not counted and must not be reached.
    ByteWriter records = variableRecord(PigOpcode(200), ByteWriter().zeros(3));
    EXPECT_EQ(opcodesOf(pictureOf(records.u16(2).u16(34), 2)), std::vector{FillOff});
}

TEST(PigStream, ConvertsToTheOtherByteOrderAndBack) {
    Bytes small = pictureOf(ByteWriter().u16(113).rect16({20, 10, 40, 30}));
    ASSERT_EQ(pigSwapStream(small, SwapDirection::ToForeign), PigError::None);
    // Reversing 4 bytes at a time also exchanges the coordinates: left 20, top 10 becomes top 10,
    // left 20, and right 40, bottom 30 becomes bottom 30, right 40.
    EXPECT_EQ(Bytes(small.begin() + kPigHeaderSize, small.end()),
              (Bytes{0, 113, 0, 10, 0, 20, 0, 30, 0, 40}));

    Bytes picture = samplePicture();
    ASSERT_EQ(pigSwapStream(picture, SwapDirection::ToForeign), PigError::None);
    EXPECT_NE(picture, samplePicture());
    ASSERT_EQ(pigSwapStream(picture, SwapDirection::ToNative), PigError::None);
    EXPECT_EQ(picture, samplePicture());
}

/// A record whose every byte differs from its neighbours, with the values that steer the conversion set.
Bytes distinctBytes(size_t size, std::initializer_list<std::pair<size_t, uint32_t>> values = {}) {
    Bytes bytes(size);
    for (size_t i = 0; i < size; ++i) bytes[i] = uint8_t(0x11 + 3 * i);
    for (const auto& [at, value] : values) ByteWriter(ByteSpan(bytes).subspan(at, 4)).u32(value);
    return bytes;
}

Bytes recordOf(PigOpcode opcode, Bytes bytes) {
    // The pattern's first bytes are overwritten to make a valid head. The length is that of the
    // whole record, head included; kinds of fixed size have none.
    ByteWriter(ByteSpan(bytes).first(2)).u16(raw(opcode));
    if (pigFraming(opcode).variable) ByteWriter(ByteSpan(bytes).subspan(2, 4)).u32(bytes.size());
    return bytes;
}

TEST(PigStream, EveryRecordKindConvertsExactlyItsFields) {
    // The fields that are reversed, as (offset, width); every other byte stays. A rectangle or a point is
    // reversed as two or one 32-bit values, which also exchanges its coordinates.
    using Fields = std::vector<std::pair<size_t, size_t>>;
    const auto dibHeaderAt = [](size_t at) {
        Fields fields{{at, 4}, {at + 4, 4}, {at + 8, 4}, {at + 12, 2}, {at + 14, 2}};
        for (size_t field = 0; field < 6; ++field) fields.push_back({at + 16 + 4 * field, 4});
        return fields;
    };
    const auto joined = [](Fields fields, const Fields& more) {
        fields.insert(fields.end(), more.begin(), more.end());
        return fields;
    };
    const Fields head{{0, 2}, {2, 4}};
    const Fields rect = joined(head, {{6, 4}, {10, 4}});
    const Fields fixedRect{{0, 2}, {2, 4}, {6, 4}};
    Fields recordHead = joined(rect, {{14, 4}, {18, 4}, {22, 4}, {26, 4}, {30, 4}, {34, 4}});
    recordHead = joined(recordHead, {{38, 2}, {40, 2}, {42, 4}, {46, 4}, {50, 4}});
    const Fields inlineHead = joined(rect, {{14, 4}, {18, 4}, {22, 4}, {26, 2}, {28, 2}, {30, 4}, {34, 4}});
    struct Case {
        PigOpcode opcode;
        Bytes bytes;
        Fields fields;
    };
    // The values keep counts and offsets inside each record. In InlineBitmap, 20 at offset 34
    // leads to an image at 58, and 64 at offset 30 to a mask at 98; with 0 there, no mask header
    // is converted. In BitmapInRecord, 20 at offset 50 leads to a header at 74.
    const Case cases[] = {
        {FillOn, distinctBytes(2), {{0, 2}}},
        {FillColor, distinctBytes(8), {{0, 2}}},
        {FillPattern, distinctBytes(10), {{0, 2}}},
        {Mode, distinctBytes(4), {{0, 2}}},
        {UserData, distinctBytes(12), joined(head, {{6, 2}})},
        {PenSize, distinctBytes(6), {{0, 2}, {2, 2}, {4, 2}}},
        {ColorTable, distinctBytes(18, {{6, 2}}), joined(head, {{6, 4}})},
        {Rectangle, distinctBytes(10), fixedRect},
        {Oval, distinctBytes(10), fixedRect},
        {Line, distinctBytes(10), fixedRect},
        {RoundRect, distinctBytes(14), joined(fixedRect, {{10, 2}, {12, 2}})},
        {Pie, distinctBytes(18), joined(fixedRect, {{10, 4}, {14, 4}})},
        {Arc, distinctBytes(18), joined(fixedRect, {{10, 4}, {14, 4}})},
        {Polygon, distinctBytes(24, {{14, 2}}), joined(rect, {{14, 2}, {16, 4}, {20, 4}})},
        {Ole, distinctBytes(20), rect},
        {Sprite, distinctBytes(50), joined(rect, {{14, 2}, {16, 4}, {20, 4}})},
        {BitmapInRecord, distinctBytes(74, {{50, 0}}), recordHead},
        {BitmapInRecord, distinctBytes(124, {{50, 20}}), joined(recordHead, dibHeaderAt(74))},
        {InlineBitmap, distinctBytes(130, {{30, 0}, {34, 20}}), joined(inlineHead, dibHeaderAt(58))},
        {InlineBitmap, distinctBytes(140, {{30, 64}, {34, 20}}),
         joined(joined(inlineHead, dibHeaderAt(58)), dibHeaderAt(98))},
    };
    // Of the header: the record count, the total size and the two bounds; not its labels or the reserved
    // word.
    const Fields header{{14, 4}, {18, 4}, {26, 4}, {30, 4}, {34, 4}, {38, 4}};
    for (const Case& test : cases) {
        const Bytes native = pictureOf(ByteWriter().bytes(recordOf(test.opcode, test.bytes)));
        Bytes expected = native;
        // Reversing the listed ranges in a copy of the native bytes gives the expected picture
        // without calling the conversion. Comparing whole pictures then also catches a byte
        // changed outside the fields.
        const auto reversed = [&expected](size_t at, size_t width) {
            std::reverse(expected.begin() + ptrdiff_t(at), expected.begin() + ptrdiff_t(at + width));
        };
        for (const auto& [at, width] : header) reversed(at, width);
        for (const auto& [at, width] : test.fields) reversed(kPigHeaderSize + at, width);
        Bytes picture = native;
        ASSERT_EQ(pigSwapStream(picture, SwapDirection::ToForeign), PigError::None) << raw(test.opcode);
        EXPECT_EQ(picture, expected) << raw(test.opcode);
        ASSERT_EQ(pigSwapStream(picture, SwapDirection::ToNative), PigError::None) << raw(test.opcode);
        EXPECT_EQ(picture, native) << raw(test.opcode);
    }
}

TEST(PigStream, ARebuiltPaletteMapStaysInsideItsRecord) {
    ByteWriter records = variableRecord(ColorTable, ByteWriter().u32(300).bytes(Bytes(1200, 0x80)));
    // The map record has room for 6 bytes of entries, while the table has 300 colours. FillOff
    // follows at once, so a map rebuilt at the table's size would overwrite it and change the
    // opcodes read.
    records.bytes(variableRecord(PaletteMap, ByteWriter().u32(2).zeros(6)).view()).u16(raw(FillOff));
    Bytes picture = pictureOf(records, 3);
    ASSERT_EQ(pigSwapStream(picture, SwapDirection::ToForeign), PigError::None);
    ASSERT_EQ(pigSwapStream(picture, SwapDirection::ToNative), PigError::None);
    EXPECT_EQ(opcodesOf(picture), (std::vector{ColorTable, PaletteMap, FillOff}));
}

TEST(PigCopy, KeepsContentAndBoundsAndDropsRepeatedStyle) {
    Bytes picture = samplePicture();
    // The bounds are set by hand, so a copy that worked them out again from the shapes would not
    // compare equal.
    pigSetBounds(picture, {-5, -5, 400, 300});
    EXPECT_EQ(*copied(picture), picture);

    ByteWriter repeated;
    // The second Mode record repeats the value 4 and changes nothing, so the copy leaves it out.
    repeated.u16(80).u16(4).u16(80).u16(4).u16(113).zeros(8);
    EXPECT_EQ(opcodesOf(*copied(pictureOf(repeated, 3))), (std::vector{Mode, Rectangle}));
}

TEST(PigCopy, CarriesMarkersUnchangedAndRefusesReservedRecords) {
    ByteWriter markers = variableRecord(LengthMarker, ByteWriter().text("five"));
    const Bytes picture =
        pictureOf(markers.bytes(variableRecord(BlockMarker, ByteWriter().text("8")).view()), 2);
    EXPECT_EQ(*copied(picture), picture);
    EXPECT_EQ(copied(pictureOf(variableRecord(Reserved12, ByteWriter().u8(0)))).error(),
              PigError::CannotCopy);
}

TEST(PigCopy, ASpriteKeepsItsSecondRectangleWhileItsCropIsOff) {
    for (const uint16_t cropped : {0, 1}) {
        ByteWriter fields;
        // A copy that wrote the second rectangle just when the crop is on would pass for 1 and
        // lose {5, 6, 7, 8} for 0.
        fields.rect16({1, 2, 30, 40}).u16(cropped).rect16({5, 6, 7, 8}).zeros(22).text("media!");
        const Bytes picture = pictureOf(variableRecord(Sprite, fields));
        EXPECT_EQ(*copied(picture), picture) << cropped;
    }
}

TEST(PigCopy, TextsCanChangeTheirLength) {
    const auto withText = [](std::string_view text) {
        PigWriter writer;
        writer.write(PigEmbedded{Text, {1, 2, 3, 4}, asBytes(text)});
        writer.write(OvalShape{{0, 0, 9, 9}});
        return writer.finish();
    };
    Bytes picture = withText("a");
    const auto lengthen = [](Bytes& text) { return text.push_back('b'), true; };
    ASSERT_EQ(pigChangeTexts(picture, lengthen), PigError::None);
    // The result must equal a picture written with the longer text from the start, so the record
    // length, the total size and the place of the oval behind it all have to follow the change.
    EXPECT_EQ(picture, withText("ab"));
}

}  // namespace
}  // namespace loom
