/*
 * Checks the stored form of a media element and the geometry by which its media are drawn. The
 * fixture opens a course, adds a display icon and builds an element with four bytes of imported
 * data. The storage tests write such an element to bytes, read them into another element and
 * compare, or first overwrite numbers in the written head and expect the reading to fail with
 * DamagedFile. The last test works on rectangles alone and touches no stored form.
 */
#include "components/media/media_element.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/files/fs_file.h"
#include "storage/icons/icon_properties.h"
#include "support/temp_folder.h"
#include "support/test_course.h"

namespace loom {
namespace {

class MediaElements : public ::testing::Test {
protected:
    // The trailing bytes are 0xAB, so that padding or misplaced bytes would show in a comparison.
    // EXPECT is used because an ASSERT returns without a value, which a function with a result
    // cannot do.
    MediaElement imported(size_t trailing = 0) const {
        MediaElement element(display);
        element.name = "Ring";
        element.fit = MediaFit::AsIs;
        element.align = MediaAlign::BottomRight;
        element.trailing = Bytes(trailing, 0xAB);
        EXPECT_EQ(element.loadData(Bytes{1, 2, 3, 4}, "PNG"), Error::None);
        return element;
    }

    // The writer gets a view of four bytes, so the record keeps its length and its other fields.
    // The offset plus four must not pass the end of the bytes.
    static void putI32(Bytes& bytes, size_t offset, int32_t value) {
        ByteWriter(ByteSpan(bytes).subspan(offset, 4)).i32(value);
    }

    TestCourse course;
    // Declared after the course, because members are built in order and the icon needs a course to
    // be added to.
    IconId display = TestCourse::add(IconType::Display, "Picture");
};

TEST_F(MediaElements, TheStoredFormReadsBackAsItWasWritten) {
    const MediaElement element = imported(3);
    const Result<Bytes> stored = element.write();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), element.writeSize());
    // This size leaves out the padding byte: the three trailing bytes count as three here, while
    // the written form is one byte longer.
    EXPECT_EQ(MediaElement::storedSizeOf(*stored), kMediaElementHeadSize + 266 + 3);

    MediaElement back(display);
    ASSERT_EQ(back.read(*stored), Error::None);
    EXPECT_EQ(back.version, kMediaElementVersion);
    EXPECT_EQ(back.name, "Ring");
    EXPECT_EQ(back.fit, MediaFit::AsIs);
    EXPECT_EQ(back.align, MediaAlign::BottomRight);
    EXPECT_EQ(back.trailing, Bytes(3, 0xAB));
    ASSERT_EQ(back.state(), MediaRefKind::ImportedData);
    EXPECT_EQ(back.ref()->media().valueOr({}), (Bytes{1, 2, 3, 4}));

    MediaElement empty(display);
    const Result<Bytes> none = empty.write();
    ASSERT_TRUE(none);
    EXPECT_EQ(none->size(), kMediaElementHeadSize);
    // The element still holds the imported data here, so reading a form without media must drop a
    // reference and not merely leave it unset.
    EXPECT_EQ(back.read(*none), Error::None);
    EXPECT_EQ(back.state(), MediaRefKind::None);
}

TEST_F(MediaElements, TheSpaceToWriteIsEven) {
    // Three trailing bytes and ten of a reference need 69, written as 70.
    MediaElement element(display);
    element.setRef(mediaRefSoundData(Bytes(10), "x"));
    element.trailing = Bytes(3);
    // A reference to sound data adds nothing to the stored size, although it holds ten bytes. What
    // remains is the three trailing bytes, rounded up to four.
    EXPECT_EQ(element.writeSize(), kMediaElementHeadSize + 0 + 4);
    EXPECT_EQ(imported(3).writeSize(), kMediaElementHeadSize + 266 + 4);
}

TEST_F(MediaElements, AHeadThatPointsOutsideTheRecordIsRefused) {
    const Bytes good = imported(4).write().valueOr({});
    struct Case {
        std::string_view what;
        size_t offset;
        int32_t value;
    };
    // The head holds the reference's size at 38 and its offset at 42, then the trailing size at 46
    // and its offset at 50. The four trailing bytes end the record, so a size of 9 runs five bytes
    // past it. An offset of INT32_MAX plus a size of 4 overflows 32 bits, and a sum kept in that
    // width could turn negative and pass a check against the end.
    const Case cases[] = {
        {"reference beyond the end", 38, 5000}, {"reference offset beyond the end", 42, 100000},
        {"negative reference size", 38, -1},    {"trailing beyond the end", 46, 9},
        {"trailing offset negative", 50, -4},   {"trailing offset wrapping", 50, INT32_MAX},
    };
    for (const Case& test : cases) {
        Bytes bad = good;
        putI32(bad, test.offset, test.value);
        MediaElement element(display);
        EXPECT_EQ(element.read(bad), Error::DamagedFile) << test.what;
        EXPECT_EQ(element.state(), MediaRefKind::None) << test.what;
    }
    // The kind of the reference is the 16-bit number at 36. The sizes and offsets stay valid here,
    // so the kind alone causes the refusal.
    for (const uint16_t kind : {uint16_t(5), uint16_t(7), uint16_t(0xFFFF)}) {
        Bytes bad = good;
        ByteWriter(ByteSpan(bad).subspan(36, 2)).u16(kind);
        MediaElement element(display);
        EXPECT_EQ(element.read(bad), Error::DamagedFile) << kind;
    }
    MediaElement element(display);
    EXPECT_EQ(element.read(ByteView(good).first(kMediaElementHeadSize - 1)), Error::DamagedFile);
}

// A form whose media link carries its text stores the text in the icon as it is read; when the rest of the
// form is damaged, the icon is left without it. Before, each such form left a stray media link behind.
TEST_F(MediaElements, ADamagedFormLeavesNoLinkOfItsOwnBehind) {
    TempFolder folder;
    const FileRef file = folder.ref("ring.png");
    ASSERT_EQ(fsWriteFile(file, Bytes{1, 2, 3, 4}), Error::None);
    MediaElement element(display);
    ASSERT_EQ(element.loadFile(file, /*import=*/true), Error::None);
    const Result<Bytes> whole = element.write(/*wholeLink=*/true);
    ASSERT_TRUE(whole && MediaElement::carriesWholeLink(*whole));

    const IconId other = TestCourse::add(IconType::Display, "Other");
    MediaElement good(other);
    // The intact form has to store a link first; otherwise finding none after the damaged one
    // would prove nothing.
    ASSERT_EQ(good.read(*whole), Error::None);
    ASSERT_TRUE(good.ref()->link().exists());
    const PropertyTag kept = good.ref()->tag();

    // The imported data lose their record's number, which follows the link.
    Bytes damaged = *whole;
    const int32_t refSize = ByteReader(ByteView(damaged).subspan(38, 4)).i32();
    putI32(damaged, 38, refSize - 4);
    // The trailing offset moves back with the shortened reference. With a reference of 300 bytes,
    // the size becomes 296 and the offset the head's size plus 296, so the parts still adjoin and
    // the fault lies inside the reference.
    putI32(damaged, 50, int32_t(kMediaElementHeadSize) + refSize - 4);
    const IconId third = TestCourse::add(IconType::Display, "Third");
    MediaElement bad(third);
    EXPECT_EQ(bad.read(damaged), Error::DamagedFile);
    EXPECT_EQ(bad.state(), MediaRefKind::None);
    const std::vector<PropertyTag> tags = iconPropTags(third);
    EXPECT_TRUE(std::ranges::none_of(tags, isMediaFileTag));
    // A link that the icon held already stays.
    EXPECT_EQ(good.read(damaged), Error::DamagedFile);
    // Cleaning up must tell a link that this reading stored from one that it found: the same bytes
    // fail for both icons, but this property was there before.
    EXPECT_TRUE(iconPropHas(other, kept));
}

TEST_F(MediaElements, FitAndAlignmentPlaceTheMedia) {
    MediaElement element;
    const Rect object = Rect::at({10, 20}, {50, 50});
    const Size media{100, 80};
    struct Case {
        MediaFit fit;
        MediaAlign align;
        Rect source;
        Rect destination;
    };
    // Centering halves the difference between object and media. Cropping 100 by 80 to 50 by 50
    // starts the source at (25, 15). Uncropped, the left edge is 10 + (50 - 100) / 2 = -15 and the
    // top 20 + (50 - 80) / 2 = 5, so the destination may reach outside the object.
    const Case cases[] = {
        {MediaFit::Scaled, MediaAlign::Center, {0, 0, 100, 80}, object},
        // A cropped object smaller than its media shows the media's middle.
        {MediaFit::Cropped, MediaAlign::Center, {25, 15, 75, 65}, object},
        {MediaFit::Cropped, MediaAlign::BottomRight, {50, 30, 100, 80}, object},
        {MediaFit::AsIs, MediaAlign::TopLeft, {0, 0, 100, 80}, Rect::at({10, 20}, media)},
        {MediaFit::AsIs, MediaAlign::Center, {0, 0, 100, 80}, Rect::at({-15, 5}, media)},
    };
    for (const Case& test : cases) {
        element.fit = test.fit;
        element.align = test.align;
        const MediaPlacement placed = element.placement(object, media);
        EXPECT_EQ(placed.source, test.source) << int(test.fit) << "/" << int(test.align);
        EXPECT_EQ(placed.destination, test.destination) << int(test.fit) << "/" << int(test.align);
        // Media whose own rectangle lies elsewhere, as a plug-in's asset may put it, are used from there.
        const MediaPlacement moved = element.placementOfMedia(object, Rect::at({20, 10}, media));
        // Only the source follows the media's own origin: {25, 15, 75, 65} becomes {45, 25, 95,
        // 75}, while the destination stays.
        EXPECT_EQ(moved.source, test.source.moved({20, 10})) << int(test.fit) << "/" << int(test.align);
        EXPECT_EQ(moved.destination, test.destination) << int(test.fit) << "/" << int(test.align);
    }
    // A larger object keeps the media whole and moves it within itself.
    element.fit = MediaFit::Cropped;
    element.align = MediaAlign::BottomCenter;
    const MediaPlacement placed = element.placement(Rect::at({0, 0}, {200, 100}), {100, 80});
    EXPECT_EQ(placed.source, (Rect{0, 0, 100, 80}));
    // The spare width is halved, (200 - 100) / 2 = 50, and the spare height goes above the media,
    // 100 - 80 = 20.
    EXPECT_EQ(placed.destination, (Rect{50, 20, 150, 100}));
    // The crop is the part of the media used.
    element.crop = Rect{10, 10, 30, 20};
    EXPECT_EQ(element.placement(Rect::at({0, 0}, {200, 100}), {100, 80}).source, (Rect{10, 10, 30, 20}));
}

}  // namespace
}  // namespace loom
