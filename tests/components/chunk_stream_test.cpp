#include <gtest/gtest.h>

#include "components/core/kov_core.h"
#include "components/host/chunk_stream.h"
#include "components/hosting.h"
#include "components/plugin_folder.h"
#include "support/test_course.h"

namespace loom {
namespace {

struct ChunkStream : testing::Test {
    TestCourse course;
    PluginFolder plugins;
    KovPtr<KovStream> stream;

    void SetUp() override {
        ASSERT_TRUE(kovHostStartup());
        Bytes data(150);
        for (size_t index = 0; index < data.size(); ++index) data[index] = uint8_t(index);
        const Result<ChunkList> list = chunkListFromData(kCourseFile, RecordType::SoundData, data, 100);
        ASSERT_TRUE(list);
        ASSERT_EQ(chunkListCount(*list), 2u);
        ASSERT_EQ(kovNewChunkStream(*list, reinterpret_cast<KovStream**>(stream.out())), KOV_OK);
    }
};

TEST_F(ChunkStream, ReadsAcrossChunksAndSeeksToItsEnd) {
    uint8_t buffer[150] = {};
    uint32_t done = 0, length = 0;
    EXPECT_EQ(stream->Write(stream.get(), buffer, 1, &done), KOV_E_STREAM_NOT_ALLOWED);
    EXPECT_EQ(stream->Open(stream.get(), 1, 1), KOV_E_STREAM_NOT_ALLOWED);
    ASSERT_EQ(stream->Open(stream.get(), 0, 1), KOV_OK);
    stream->Length(stream.get(), &length);
    EXPECT_EQ(length, 150u);
    EXPECT_EQ(stream->Read(stream.get(), buffer, 120, &done), KOV_OK);
    EXPECT_EQ(done, 120u);
    EXPECT_EQ(buffer[119], 119);
    EXPECT_EQ(stream->Peek(stream.get(), buffer, 40, &done), KOV_E_STREAM_END);
    EXPECT_EQ(done, 30u);
    EXPECT_EQ(buffer[0], 120);
    EXPECT_EQ(stream->Seek(stream.get(), 5), KOV_OK);
    EXPECT_EQ(stream->Read(stream.get(), buffer, 1, &done), KOV_OK);
    EXPECT_EQ(buffer[0], 5);
    EXPECT_EQ(stream->Seek(stream.get(), 151), KOV_E_STREAM_SEEK);
    EXPECT_EQ(stream->Seek(stream.get(), 150), KOV_OK);
    EXPECT_EQ(stream->Read(stream.get(), buffer, 1, &done), KOV_E_STREAM_END);
    EXPECT_EQ(stream->Close(stream.get()), KOV_OK);
    EXPECT_EQ(stream->Close(stream.get()), KOV_E_STREAM_NOT_OPEN);
}

}  // namespace
}  // namespace loom
