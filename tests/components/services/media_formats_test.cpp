#include "components/services/media_formats.h"

#include <gtest/gtest.h>

#include "components/core/kov_core.h"
#include "components/hosting.h"
#include "support/alert_recorder.h"

namespace loom {
namespace {

TEST(MediaFormats, NameAndNumberEachOther) {
    mediaFormatsReset();
    EXPECT_EQ(mediaFormatId(kFormatDib), 8);
    EXPECT_EQ(mediaFormatName(8), std::string(kFormatDib));
    const std::optional<uint16_t> sound = mediaFormatId(kFormatSound);
    ASSERT_TRUE(sound);
    EXPECT_EQ(mediaFormatId(kFormatSound), sound);
    EXPECT_NE(mediaFormatId("A plug-in's own"), sound);
    EXPECT_EQ(mediaFormatName(*sound), std::string(kFormatSound));
    EXPECT_EQ(mediaFormatId(""), std::nullopt);
    EXPECT_EQ(mediaFormatName(0x7777), std::nullopt);

    for (const auto& [name, extension] : {std::pair{kFormatSound, "WAV"},
                                          {kFormatDib, "BMP"},
                                          {kFormatRichText, "RTF"},
                                          {std::string_view("JPEG"), "JPG"},
                                          {std::string_view("unknown"), ""}}) {
        EXPECT_EQ(mediaFormatExtension(name), extension) << name;
    }
}

// Once every number has a name a new one gets none; before, the numbers came round to those of the standard
// formats, and a plug-in's own format was taken for a bitmap. The numbers are the process's, so that the test
// fills them in a process of its own.
TEST(MediaFormatsDeathTest, ANameBeyondTheLastNumberGetsNone) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            mediaFormatsReset();
            const std::optional<uint16_t> first = mediaFormatId("format 0");
            bool whole = first.has_value();
            std::optional<uint16_t> last;
            for (int n = 1; whole; ++n) {
                const std::optional<uint16_t> id = mediaFormatId("format " + std::to_string(n));
                if (!id) break;
                whole = *id > *first && (!last || *id == *last + 1);
                last = id;
            }
            whole = whole && last == 0xFFFF && mediaFormatName(*last) && mediaFormatId("format 0") == first &&
                    mediaFormatId(kFormatDib) == 8 && mediaFormatName(2) == std::string(kFormatBitmap);
            std::exit(whole ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

TEST(MediaFormats, AreOfferedThroughTheCore) {
    AlertRecorder alerts;
    ASSERT_TRUE(kovHostStartup());
    KovPtr<KovUnknown> media = kovMake<KovUnknown>(CLSID_KovMediaServices, IID_IUnknown);
    EXPECT_TRUE(media);
    media.reset();
    kovHostShutdown();
}

}  // namespace
}  // namespace loom
