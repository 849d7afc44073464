#include "media/import/picture_import.h"

#include <gtest/gtest.h>

#include "graphics/picture/pig_format.h"
#include "media/import/import_kinds.h"
#include "platform/drawing/image_codec.h"
#include "support/temp_folder.h"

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

TEST(PictureImport, MediaFitTheFrameInBothDirections) {
    const Rect frame{10, 20, 110, 30};  // 100 x 10
    const struct {
        Size media;
        Rect shown;
    } cases[] = {
        {{40, 6}, {40, 22, 80, 28}},     // fits: centred at full size
        {{300, 100}, {45, 20, 75, 30}},  // wider overflow, yet the height decides
        {{400, 10}, {10, 24, 110, 26}},  // only the width overflows
    };
    for (const auto& [media, shown] : cases) {
        const Rect fitted = impFitRect(media, frame);
        EXPECT_EQ(fitted, shown) << media.width << "x" << media.height;
        EXPECT_TRUE(frame.contains(fitted)) << media.width << "x" << media.height;
    }
}

}  // namespace
}  // namespace loom
