#include "components/services/download_stream.h"

#include <gtest/gtest.h>

#include "components/core/kov_core.h"
#include "components/hosting.h"
#include "core/symbols.h"
#include "support/loopback_server.h"
#include "support/window_fixture.h"

namespace loom {
namespace {

class DownloadStream : public WindowFixture {
protected:
    DownloadStream() {
        symdictStartup();
        EXPECT_TRUE(kovHostStartup());
        server.serve("/lesson.txt", {.body = "one two three"});
        server.serve("/stalls", {.body = std::string(1000, 'x'), .stallAfter = 100});
    }
    ~DownloadStream() override { kovHostShutdown(); }

    test::LoopbackServer server;
};

TEST_F(DownloadStream, AReaderGetsWhatTheServerSentAndNoMore) {
    KovPtr<KovStream> stream;
    ASSERT_EQ(urlOpenStream(server.url("/lesson.txt").c_str(), reinterpret_cast<KovStream**>(stream.out())),
              KOV_OK);
    ASSERT_TRUE(stream);
    KovStream* raw = stream.get();
    char part[4] = {};
    uint32_t done = 0;
    EXPECT_EQ(raw->vtbl->Read(raw, part, 3, &done), KOV_E_STREAM_NOT_OPEN);
    ASSERT_EQ(raw->vtbl->Open(raw, 0, 0), KOV_OK);
    EXPECT_EQ(raw->vtbl->Open(raw, 0, 0), KOV_E_STREAM_OPEN);
    uint32_t total = 0;
    EXPECT_EQ(raw->vtbl->Length(raw, &total), KOV_OK);
    EXPECT_EQ(total, 13u);
    EXPECT_EQ(raw->vtbl->Read(raw, part, 3, &done), KOV_OK);
    EXPECT_EQ(std::string(part, done), "one");
    EXPECT_EQ(raw->vtbl->Seek(raw, 14), KOV_E_STREAM_SEEK);
    ASSERT_EQ(raw->vtbl->Seek(raw, 8), KOV_OK);
    char rest[16] = {};
    EXPECT_EQ(raw->vtbl->Read(raw, rest, sizeof rest, &done), KOV_OK);  // fewer than asked, counted
    EXPECT_EQ(std::string(rest, done), "three");
    EXPECT_EQ(raw->vtbl->Read(raw, rest, sizeof rest, &done), KOV_E_STREAM_END);
    EXPECT_EQ(raw->vtbl->Write(raw, "x", 1, &done), KOV_E_STREAM_NOT_ALLOWED);
    EXPECT_EQ(server.requests("/lesson.txt"), 1);
}

TEST_F(DownloadStream, ASchemeNoTransferCarriesGivesNoStream) {
    for (const char* url : {"ftp://127.0.0.1/lesson.txt", "javascript:alert(1)", "rtsp://127.0.0.1/a"}) {
        KovStream* stream = reinterpret_cast<KovStream*>(1);
        EXPECT_EQ(urlOpenStream(url, &stream), KOV_E_STREAM_NOT_ALLOWED) << url;
        EXPECT_EQ(stream, nullptr) << url;
    }
    KovStream* stream = nullptr;
    EXPECT_EQ(urlOpenStream(nullptr, &stream), KOV_E_BAD_ARGUMENT);
}

TEST_F(DownloadStream, ATransferThatFallsSilentEndsAfterTenSecondsWithoutAQuestion) {
    KovStream* stream = reinterpret_cast<KovStream*>(1);
    const uint64_t start = clock.ticks();
    EXPECT_EQ(urlOpenStream(server.url("/stalls").c_str(), &stream), KOV_E_STREAM_IO);
    EXPECT_EQ(stream, nullptr);
    EXPECT_GE(clock.ticks() - start, 10000u);
    EXPECT_LT(clock.ticks() - start, 30000u);  // before the question that a script's fetch asks
}

}  // namespace
}  // namespace loom
