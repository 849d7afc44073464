#include "media/import/picture_import.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "components/media/media_sprites.h"
#include "graphics/dib/dib_bitmaps.h"
#include "graphics/picture/pig_format.h"
#include "graphics/picture/pig_reader.h"
#include "graphics/picture/pig_records.h"
#include "media/import/import_kinds.h"
#include "platform/drawing/image_codec.h"
#include "support/gif_writer.h"
#include "support/temp_folder.h"
#include "support/test_course.h"

namespace loom {
namespace {

TEST(PictureImport, ExtensionsAreComparedWhole) {
    const struct {
        const char* name;
        bool picture;
    } cases[] = {{"a.png", true}, {"B.JPEG", true},  {"c.Tiff", true}, {"d.webp", true},  {"e.gif", true},
                 {"f.b", false},  {"g.bmpx", false}, {"h.jp", false},  {"README", false}, {"i.txt", false}};
    for (const auto& [name, picture] : cases) {
        const FileRef file = fileRefFromPath(std::string("C:\\media\\") + name);
        EXPECT_EQ(impIsPictureExtension(file), picture) << name;
        EXPECT_EQ(impClassifyFile(kImportAllKinds, file) == ImportKind::Image, picture) << name;
        EXPECT_EQ(impClassifyFile(ImportKind::Sound, file), ImportKind::None) << name;
    }
}

TEST(PictureImport, EachWrittenFormatComesBackAtItsSize) {
    const TempFolder folder;
    const Bitmap image(Size{30, 20});
    for (const auto& [name, format] :
         {std::pair{"a.png", ImageFormat::Png}, std::pair{"b.jpg", ImageFormat::Jpeg},
          std::pair{"c.bmp", ImageFormat::Bmp}}) {
        const Bytes bytes = encodeImage(image, format);
        const FileRef file = folder.write(name, {reinterpret_cast<const char*>(bytes.data()), bytes.size()});
        const Result<Dib> read = impReadPictureFile(file);
        ASSERT_TRUE(read) << name;
        EXPECT_EQ(read->header.pixelSize(), (Size{30, 20})) << name;
    }
    const Bytes gif = test::gifFile({30, 20}, 0xFFCC00);
    const Result<Bitmap> read =
        impReadPictureBitmap(folder.write("d.gif", {reinterpret_cast<const char*>(gif.data()), gif.size()}));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->size(), (Size{30, 20}));
    EXPECT_EQ(read->colorAt({29, 19}), Color::hex(0xFFCC00));
}

// A stored bitmap may count more colours than its depth has, which the program reads as all of them; the file
// written from it counts those it holds, so that it reads again.
TEST(PictureImport, ABitmapFileCountsTheColoursItHolds) {
    const TempFolder folder;
    for (const int bitCount : {1, 4, 8}) {
        Dib dib = *dibFromBitmap(Bitmap(Size{16, 16}), bitCount);
        for (const uint32_t counted : {0u, 2u, 0x61684374u}) {
            dib.header.colorsUsed = counted;
            const Bytes bytes = dibFileBytes(dib);
            const std::string name = "c" + std::to_string(bitCount) + "-" + std::to_string(counted) + ".bmp";
            const Result<Dib> read = impReadPictureFile(
                folder.write(name, {reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
            ASSERT_TRUE(read) << name;
            EXPECT_EQ(read->header.pixelSize(), (Size{16, 16})) << name;
        }
    }
}

TEST(PictureImport, WhatIsNoPictureIsRefusedWithItsReason) {
    const TempFolder folder;
    EXPECT_EQ(impReadPictureFile(folder.write("x.png", "no picture here")).error(), Error::BadData);
    EXPECT_EQ(impReadPictureFile(folder.ref("gone.png")).error(), Error::FileNotFound);
}

TEST(PictureImport, APictureOfOneImageIsCentredOnThePoint) {
    const TempFolder folder;
    const Bytes bytes = encodeImage(Bitmap(Size{40, 10}));
    const Result<Dib> read = impReadPictureFile(
        folder.write("wide.png", {reinterpret_cast<const char*>(bytes.data()), bytes.size()}));
    ASSERT_TRUE(read);
    const Result<Bytes> picture = impPictureOfImage(*read, FileIndex::None, {100, 50});
    ASSERT_TRUE(picture);
    EXPECT_EQ(pigGetBounds(*picture), (Rect{80, 45, 120, 55}));
}

/// A picture's stored bitmap is the file's pixels as blue, green and red bytes, the bottom row first, each
/// row padded to four bytes: the same bytes however the import gets there.
TEST(PictureImport, AStoredPictureHoldsTheFilesPixelsInPaddedRowsFromTheBottom) {
    const TempFolder folder;
    for (const Size size : {Size{13, 7}, Size{16, 3}, Size{1, 1}}) {
        Bitmap image(size);
        for (int y = 0; y < size.height; ++y) {
            for (int x = 0; x < size.width; ++x)
                image.row(y)[x] =
                    pixelOf(Color::rgb(uint8_t(x * 17), uint8_t(y * 29), uint8_t(x * y * 7 + 3)));
        }
        const Bytes png = encodeImage(image);
        const FileRef file =
            folder.write("noise.png", {reinterpret_cast<const char*>(png.data()), png.size()});

        constexpr size_t kRowAlignment = 4;
        const size_t rowSize = (size_t(size.width) * 3 + kRowAlignment - 1) / kRowAlignment * kRowAlignment;
        Dib expected;
        expected.bits.assign(rowSize * size.height, 0);
        for (int y = 0; y < size.height; ++y) {
            uint8_t* out = &expected.bits[(size.height - 1 - y) * rowSize];
            for (int x = 0; x < size.width; ++x, out += 3) {
                const Color color = image.colorAt({x, y});
                out[0] = color.blue();
                out[1] = color.green();
                out[2] = color.red();
            }
        }
        expected.header = {.width = size.width,
                           .height = size.height,
                           .bitCount = 24,
                           .imageSize = uint32_t(expected.bits.size())};

        const Result<Dib> read = impReadPictureFile(file);
        ASSERT_TRUE(read);
        EXPECT_EQ(read->bits, expected.bits) << size.width << "x" << size.height;
        const Result<Bytes> imported = impPictureOfImage(*read, FileIndex::None, {50, 50});
        const Result<Bytes> made = impPictureOfImage(expected, FileIndex::None, {50, 50});
        const Result<Bitmap> decoded = impReadPictureBitmap(file);
        ASSERT_TRUE(imported && made && decoded);
        EXPECT_EQ(*imported, *made) << size.width << "x" << size.height;
        const Result<Bytes> direct = impPictureOfBitmap(*decoded, FileIndex::None, {50, 50});
        ASSERT_TRUE(direct);
        EXPECT_EQ(*direct, *made) << size.width << "x" << size.height;
    }
}

/// The data of a picture's one sprite.
Bytes spriteDataOf(ByteView picture) {
    Bytes data;
    static_cast<void>(pigForEachEmbedded(picture, [&](const PigEmbedded& embedded) {
        if (embedded.kind == PigOpcode::Sprite) data = copyOf(embedded.data);
        return PigError::None;
    }));
    return data;
}

/// An imported picture is a sprite whose media element keeps the file's own bytes in a record of the
/// course, its link naming the file. The record goes with the last picture that names it and is copied
/// with the picture.
TEST(PictureImport, AnImportedPictureKeepsTheFilesBytesInARecordOfItsOwn) {
    const TestCourse course;
    pigStartUp();
    mediaSpritesStart();
    const IconId display = TestCourse::add(IconType::Display, "Photo");
    const Bytes png = encodeImage(Bitmap(Size{40, 10}));
    const FileRef file =
        course.folder().write("photo.png", {reinterpret_cast<const char*>(png.data()), png.size()});

    const Result<Bytes> picture = impImportedPictureOf(file, display, {100, 50});
    ASSERT_TRUE(picture);
    EXPECT_EQ(pigGetBounds(*picture), (Rect{80, 45, 120, 55}));
    const Result<MediaElement> element = mediaElemOfSprite(spriteDataOf(*picture), display, {});
    ASSERT_TRUE(element);
    ASSERT_EQ(element->state(), MediaRefKind::ImportedData);
    EXPECT_EQ(element->fit, MediaFit::AsIs);
    EXPECT_EQ(element->ref()->media().valueOr({}), png);
    EXPECT_EQ(element->ref()->formatName().valueOr({}), "PNG");
    EXPECT_TRUE(element->ref()->link().exists());
    EXPECT_TRUE(pigBitmapRecords(*picture, kCourseFile).empty());

    // A copy names a record of its own with the same bytes.
    Bytes copy = *picture;
    ASSERT_EQ(pigCopyReferences(copy, kCourseFile, kCourseFile), Error::None);
    const Result<MediaElement> copied = mediaElemOfSprite(spriteDataOf(copy), display, {});
    ASSERT_TRUE(copied && copied->state() == MediaRefKind::ImportedData);
    EXPECT_NE(copied->ref()->displayName(), element->ref()->displayName());
    EXPECT_EQ(copied->ref()->media().valueOr({}), png);

    // A picture that takes the place of another with the same sprite keeps its record; freeing the last
    // picture that names it deletes it.
    static_cast<void>(pigFreeReplaced(*picture, *picture, kCourseFile));
    EXPECT_TRUE(element->ref()->hasData());
    static_cast<void>(pigFreeReplaced(*picture, copy, kCourseFile));
    EXPECT_FALSE(element->ref()->hasData());
    static_cast<void>(pigFreeReplaced(copy, {}, kCourseFile));
    EXPECT_FALSE(copied->ref()->hasData());
    mediaSpritesEnd();
    pigShutDown();
}

/// A display of many small pictures draws each from its decoded copy when it is drawn again, where only
/// the last eight were kept and every repaint decoded all of them anew.
TEST(PictureImport, ADisplayOfManyPicturesDecodesEachOnceHoweverOftenItIsDrawn) {
    const TestCourse course;
    pigStartUp();
    mediaSpritesStart();
    const IconId display = TestCourse::add(IconType::Display, "Album");
    std::vector<MediaElement> elements;
    for (int index = 0; index < 40; ++index) {
        const Bytes png = encodeImage(Bitmap(Size{40 + index, 10}));
        const FileRef file = course.folder().write("photo" + std::to_string(index) + ".png",
                                                   {reinterpret_cast<const char*>(png.data()), png.size()});
        const Result<Bytes> picture = impImportedPictureOf(file, display, {100, 50});
        ASSERT_TRUE(picture);
        Result<MediaElement> element = mediaElemOfSprite(spriteDataOf(*picture), display, {});
        ASSERT_TRUE(element);
        elements.push_back(std::move(*element));
    }
    const uint64_t before = mediaPictureDecodes();
    for (int pass = 0; pass < 3; ++pass) {
        for (size_t index = 0; index < elements.size(); ++index) {
            const Dib* image = mediaElemPicture(elements[index]);
            ASSERT_NE(image, nullptr);
            EXPECT_EQ(image->header.pixelSize(), (Size{40 + int(index), 10}));
        }
    }
    EXPECT_EQ(mediaPictureDecodes() - before, elements.size());
    mediaSpritesEnd();
    pigShutDown();
}

/// A picture imported in place of one of the same size, whose record number it takes again, shows its own
/// pixels, where the decoded copy of the one before stood for it. So did a picture of the next course
/// opened, whose icon and record have the same numbers.
TEST(PictureImport, APictureThatTakesTheRecordOfAnotherShowsItsOwnPixels) {
    constexpr Color kRed = Color::hex(0xFF0000);
    constexpr Color kGreen = Color::hex(0x00FF00);
    const TestCourse course;
    pigStartUp();
    mediaSpritesStart();
    const IconId display = TestCourse::add(IconType::Display, "Swatch");
    const auto imported = [&](Color color) {
        Bitmap bitmap(Size{6, 4});
        bitmap.fill(color);
        const Bytes bmp = encodeImage(bitmap, ImageFormat::Bmp);
        const FileRef file = course.folder().write("swatch.bmp", asText(bmp));
        const Result<Bytes> picture = impImportedPictureOf(file, display, {100, 50});
        EXPECT_TRUE(picture);
        Result<MediaElement> element = mediaElemOfSprite(spriteDataOf(picture.valueOr({})), display, {});
        EXPECT_TRUE(element);
        return std::move(*element);
    };
    const auto shown = [](const MediaElement& element) {
        const Dib* image = mediaElemPicture(element);
        return image ? dibToBitmap(*image).colorAt({0, 0}) : Color{};
    };
    MediaElement red = imported(kRed);
    EXPECT_EQ(shown(red), kRed);
    // The record's number and format name it, so the two have one name.
    const std::string name = red.ref()->displayName();
    ASSERT_EQ(red.ref()->deleteStored(), Error::None);
    const MediaElement green = imported(kGreen);
    EXPECT_EQ(green.ref()->displayName(), name);
    EXPECT_EQ(shown(green), kGreen);
    mediaSpritesEnd();
    pigShutDown();
}

/// A linked file written again within the second, or replaced by another file of the same time, shows
/// its new pixels, where the decoded copy of the old ones stood for them while the size was the same.
TEST(PictureImport, ALinkedPictureWrittenAgainShowsItsNewPixels) {
    const TestCourse course;
    pigStartUp();
    mediaSpritesStart();
    const IconId display = TestCourse::add(IconType::Display, "Chart");
    const auto bmpOf = [](uint32_t rgb) {
        Bitmap bitmap(Size{6, 4});
        bitmap.fill(Color::hex(rgb));
        return encodeImage(bitmap, ImageFormat::Bmp);
    };
    const auto shown = [](const MediaElement& element) {
        const Dib* image = mediaElemPicture(element);
        return image ? dibToBitmap(*image).colorAt({0, 0}) : Color{};
    };
    const FileRef file = course.folder().write("chart.bmp", asText(bmpOf(0xFF0000)));
    const Result<Bytes> picture = impLinkedPictureOf(file, display, {100, 50});
    ASSERT_TRUE(picture);
    const Result<MediaElement> element = mediaElemOfSprite(spriteDataOf(*picture), display, {});
    ASSERT_TRUE(element);
    EXPECT_EQ(shown(*element), Color::hex(0xFF0000));

    // Written again a nanosecond later.
    const std::filesystem::path host = course.folder().hostPath("chart.bmp");
    const std::filesystem::file_time_type first = std::filesystem::last_write_time(host);
    course.folder().write("chart.bmp", asText(bmpOf(0x00FF00)));
    std::filesystem::last_write_time(host, first + std::chrono::nanoseconds(1));
    EXPECT_EQ(shown(*element), Color::hex(0x00FF00));

    // Written beside it, given the same time and moved over it.
    const std::filesystem::path beside = course.folder().hostPath("next.bmp");
    course.folder().write("next.bmp", asText(bmpOf(0x0000FF)));
    std::filesystem::last_write_time(beside, std::filesystem::last_write_time(host));
    std::filesystem::rename(beside, host);
    EXPECT_EQ(shown(*element), Color::hex(0x0000FF));
    mediaSpritesEnd();
    pigShutDown();
}

TEST(PictureImport, MediaFitTheFrameInBothDirections) {
    const Rect frame{10, 20, 110, 30};  // 100 x 10
    const struct {
        Size media;
        Rect shown;
    } cases[] = {
        {{40, 6}, {40, 22, 80, 28}},     // fits: centred at full size
        {{300, 100}, {45, 20, 75, 30}},  // wider overflow, yet the height decides
        {{400, 10}, {10, 24, 110, 26}},  // only the width overflows
        {{161, 10}, {10, 22, 110, 28}},  // the deciding side fills the frame, to its last pixel
        {{300, 77}, {41, 20, 79, 30}},
    };
    for (const auto& [media, shown] : cases) {
        const Rect fitted = impFitRect(media, frame);
        EXPECT_EQ(fitted, shown) << media.width << "x" << media.height;
        EXPECT_TRUE(frame.contains(fitted)) << media.width << "x" << media.height;
    }
}

}  // namespace
}  // namespace loom
