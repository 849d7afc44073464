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
