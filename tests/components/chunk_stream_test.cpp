/*
 * Checks reading through two kinds of stream over course records: one that joins the chunks of a
 * ChunkList into a single run of bytes, and a memory stream over one record. The fixture starts
 * the host and builds a two-chunk stream for each test, which opens it and follows it through
 * result codes, byte counts and Tell. Memory streams are made inside the tests, attached through
 * their setup interface and released there, because a requested deletion of the record takes
 * effect at release. Some tests put a protected page behind an address or delete a record midway
 * to reach the failure paths.
 */
#include <gtest/gtest.h>
#include <sys/mman.h>

#include "components/core/kov_core.h"
#include "components/host/chunk_stream.h"
#include "components/hosting.h"
#include "components/plugin_folder.h"
#include "storage/records/records.h"
#include "support/guarded_pages.h"
#include "support/test_course.h"

namespace loom {
namespace {

// Each byte of the sound equals its offset, so a byte's value tells where in the stream it was
// read.
struct ChunkStream : testing::Test {
    TestCourse course;
    PluginFolder plugins;
    ChunkList chunks;
    // Declared last and so destroyed first: the stream is released while the plug-in folder and
    // the course still exist.
    KovPtr<KovStream> stream;

    // A failed ASSERT here is fatal and GoogleTest then skips the test body, so no test runs on a
    // stream that was not made.
    void SetUp() override {
        ASSERT_TRUE(kovHostStartup());
        // Cut at 100, the 150 bytes give chunks of 100 and 50. The size also stays below 256, so
        // no offset wraps when it is stored in a byte.
        Bytes data(150);
        for (size_t index = 0; index < data.size(); ++index) data[index] = uint8_t(index);
        const Result<ChunkList> list = chunkListFromData(kCourseFile, RecordType::SoundData, data, 100);
        ASSERT_TRUE(list);
        ASSERT_EQ(chunkListCount(*list), 2u);
        chunks = *list;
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
    // Takes the 100 bytes of the first chunk and 20 of the second, so the last byte read is the
    // one at offset 119.
    EXPECT_EQ(stream->Read(stream.get(), buffer, 120, &done), KOV_OK);
    EXPECT_EQ(done, 120u);
    EXPECT_EQ(buffer[119], 119);
    // At 120 just 30 of the 40 bytes asked for are left: they are delivered, and KOV_E_STREAM_END
    // marks the short count.
    EXPECT_EQ(stream->Peek(stream.get(), buffer, 40, &done), KOV_E_STREAM_END);
    EXPECT_EQ(done, 30u);
    EXPECT_EQ(buffer[0], 120);
    EXPECT_EQ(stream->Seek(stream.get(), 5), KOV_OK);
    EXPECT_EQ(stream->Read(stream.get(), buffer, 1, &done), KOV_OK);
    EXPECT_EQ(buffer[0], 5);
    // The length itself is a valid position and one more is not. From 150 a read has nothing to
    // bring and reports the end.
    EXPECT_EQ(stream->Seek(stream.get(), 151), KOV_E_STREAM_SEEK);
    EXPECT_EQ(stream->Seek(stream.get(), 150), KOV_OK);
    EXPECT_EQ(stream->Read(stream.get(), buffer, 1, &done), KOV_E_STREAM_END);
    EXPECT_EQ(stream->Close(stream.get()), KOV_OK);
    EXPECT_EQ(stream->Close(stream.get()), KOV_E_STREAM_NOT_OPEN);
}

// A buffer that cannot take what a read brings, here from the second chunk on, reads nothing, and the
// stream stays where the read began.
TEST_F(ChunkStream, ABufferThatCannotTakeTheBytesReadsNone) {
    const GuardedPages pages(2);
    ASSERT_TRUE(pages.made() && pages.protect(1, PROT_READ));
    ASSERT_EQ(stream->Open(stream.get(), 0, 1), KOV_OK);
    ASSERT_EQ(stream->Seek(stream.get(), 10), KOV_OK);
    // Starts at 9 so that the 0 expected below must have been written by the failing Read.
    uint32_t done = 9, position = 0;
    // The buffer has 100 writable bytes before the read-only page. From position 10 the first
    // chunk brings 90, which fit; the second would bring 30, of which 20 fall on the protected
    // page.
    EXPECT_EQ(stream->Read(stream.get(), pages.endOf(0, 100), 120, &done), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(done, 0u);
    stream->Tell(stream.get(), &position);
    EXPECT_EQ(position, 10u);
    uint8_t buffer[120] = {};
    EXPECT_EQ(stream->Read(stream.get(), buffer, 120, &done), KOV_OK);
    EXPECT_EQ(std::pair(buffer[0], buffer[119]), std::pair(uint8_t(10), uint8_t(129)));
}

// A chunk that cannot be loaded fails the seek or the read that needs it, and the stream reads on from
// where it was.
TEST_F(ChunkStream, AChunkThatCannotBeLoadedLeavesTheStreamWhereItWas) {
    ASSERT_EQ(stream->Open(stream.get(), 0, 1), KOV_OK);
    // The record goes after Open has succeeded, so the loss shows when a call first needs the
    // second chunk.
    rmDeleteRecord(chunkRecordId(chunks, 2));
    uint32_t position = 1;
    EXPECT_NE(stream->Seek(stream.get(), 120), KOV_OK);
    stream->Tell(stream.get(), &position);
    EXPECT_EQ(position, 0u);
    // The steps run in order on one stream, each from where the last stopped: 10 bytes from 0,
    // then the 90 left in the first chunk, then none at 100, where the missing chunk begins.
    // Seeking back to 50 shows that the first chunk can still be read.
    const struct {
        uint32_t seekTo;  // UINT32_MAX: read on
        uint32_t count;
        KovResult result;
        uint32_t done;
    } reads[] = {{UINT32_MAX, 10, KOV_OK, 10},
                 {UINT32_MAX, 100, KOV_E_STREAM_END, 90},
                 {UINT32_MAX, 10, KOV_E_STREAM_END, 0},
                 {50, 1, KOV_OK, 1}};
    for (const auto& step : reads) {
        if (step.seekTo != UINT32_MAX) {
            ASSERT_EQ(stream->Seek(stream.get(), step.seekTo), KOV_OK);
        }
        // The position before the read gives the value of its last byte: in the second step 10 +
        // 90 - 1 = 99.
        stream->Tell(stream.get(), &position);
        uint8_t buffer[150] = {};
        uint32_t done = 0;
        EXPECT_EQ(stream->Read(stream.get(), buffer, step.count, &done), step.result);
        // Fatal on a mismatch, because done is used as an index into the buffer next.
        ASSERT_EQ(done, step.done);
        if (done) {
            EXPECT_EQ(buffer[done - 1], position + done - 1);
        }
    }
}

// Only the host hands a chunk stream its list; an address from anyone else is refused, whatever lies there,
// and the stream keeps the list it has.
TEST_F(ChunkStream, TakesItsChunksFromTheHostAlone) {
    KovPtr<KovChunkStreamSetup> setup = stream.query<KovChunkStreamSetup>(IID_KovChunkStreamSetup);
    ASSERT_TRUE(setup);
    // A genuine list of 10 bytes, so its refusal cannot come from its content. Had the stream
    // taken it, the length below would be 10.
    const Result<ChunkList> other = chunkListFromData(kCourseFile, RecordType::SoundData, Bytes(10), 100);
    ASSERT_TRUE(other);
    uint8_t junk[64] = {0xFF};
    for (void* address : {static_cast<void*>(const_cast<ChunkList*>(&*other)), static_cast<void*>(junk)})
        EXPECT_EQ(setup->SetChunks(setup.get(), address), KOV_E_BAD_ARGUMENT);
    uint32_t length = 0;
    ASSERT_EQ(stream->Open(stream.get(), 0, 1), KOV_OK);
    stream->Length(stream.get(), &length);
    EXPECT_EQ(length, 150u);
}

// A memory stream over a record reads it, refuses writing and taking, and lets it go or deletes it.
TEST_F(ChunkStream, AMemoryStreamReadsARecordAndDeletesItOnlyWhenAsked) {
    // The same steps run with and without the request to delete, so the record's fate at the end
    // depends on that call alone.
    for (const bool deleting : {false, true}) {
        const Result<RecordId> id =
            rmNewRecord(kCourseFile, RecordType::SoundData, copyOf(asBytes("record")));
        ASSERT_TRUE(id);
        KovPtr<KovStream> record = kovMake<KovStream>(CLSID_KovMemoryStream, IID_KovStream);
        KovPtr<KovMemoryStreamSetup> setup = record.query<KovMemoryStreamSetup>(IID_KovMemoryStreamSetup);
        ASSERT_TRUE(record && setup);
        const KovRecordRef reference{int32_t(id->bits()), int16_t(RecordType::SoundData), 0};
        ASSERT_EQ(setup->AttachRecord(setup.get(), &reference), KOV_OK);
        // A stream that already has a record takes no second one, not even the same one.
        EXPECT_EQ(setup->AttachRecord(setup.get(), &reference), KOV_E_STREAM_OPEN);
        EXPECT_EQ(record->Open(record.get(), 2, 1), KOV_E_STREAM_NOT_ALLOWED);
        ASSERT_EQ(record->Open(record.get(), 0, 1), KOV_OK);
        char text[8] = {};
        uint32_t done = 0;
        // Eight bytes are asked for and the record has six, so the read ends short and done, not a
        // terminator, bounds the text.
        EXPECT_EQ(record->Read(record.get(), text, sizeof text, &done), KOV_E_STREAM_END);
        EXPECT_EQ(std::string(text, done), "record");
        // Starts nonzero to show that a refused TakeBlock clears the handle.
        KovMemHandle block = 1;
        EXPECT_EQ(setup->TakeBlock(setup.get(), &block, &done), KOV_E_STREAM_NOT_OPEN);
        EXPECT_EQ(block, 0u);
        if (deleting) setup->DeleteRecordAtRelease(setup.get());
        // Both pointers refer to the same stream object, so it is released for good when the
        // second is emptied; the record must not be checked before that.
        setup = {};
        record = {};
        EXPECT_EQ(rmRecordExists(*id), !deleting);
    }
    const struct {
        int32_t record;
        KovResult result;
    } failures[] = {{0, KOV_E_RECORD_NOT_LOADED},
                    {int32_t(RecordId(kCourseFile, 60000).bits()), KOV_E_RECORD_NOT_LOADED}};
    for (const auto& failure : failures) {
        KovPtr<KovMemoryStreamSetup> setup =
            kovMake<KovMemoryStreamSetup>(CLSID_KovMemoryStream, IID_KovMemoryStreamSetup);
        const KovRecordRef reference{failure.record, 0, 0};
        EXPECT_EQ(setup->AttachRecord(setup.get(), &reference), failure.result);
    }
}

// A plug-in's reference that cannot be read, or whose type is not the record's, attaches nothing, and so
// a stream asked to delete its record at release deletes none of the course's.
TEST_F(ChunkStream, AMemoryStreamAttachesOnlyARecordOfTheTypeItsReferenceNames) {
    const Result<RecordId> id = rmNewRecord(kCourseFile, RecordType::SoundData, copyOf(asBytes("kept")));
    ASSERT_TRUE(id);
    const GuardedPages pages(2);
    ASSERT_TRUE(pages.made() && pages.protect(1, PROT_NONE));
    // Four bytes lie before the unreadable page: room for the record number, but not for the type
    // after it.
    auto* unreadable = reinterpret_cast<const KovRecordRef*>(pages.endOf(0, 4));
    const KovRecordRef otherType{int32_t(id->bits()), int16_t(RecordType::Picture), 0};
    const struct {
        const KovRecordRef* reference;
        KovResult result;
    } refusals[] = {{unreadable, KOV_E_BAD_ARGUMENT}, {&otherType, KOV_E_RECORD_FAILED}};
    for (const auto& refusal : refusals) {
        KovPtr<KovMemoryStreamSetup> setup =
            kovMake<KovMemoryStreamSetup>(CLSID_KovMemoryStream, IID_KovMemoryStreamSetup);
        ASSERT_TRUE(setup);
        EXPECT_EQ(setup->AttachRecord(setup.get(), refusal.reference), refusal.result);
        // Starts non-null, so the null expected below must come from Lock, which succeeds even
        // with nothing attached.
        void* data = &data;
        EXPECT_EQ(setup->Lock(setup.get(), &data), KOV_OK);
        EXPECT_EQ(data, nullptr) << "nothing is attached";
        // The pointer goes at the end of each round, so this request takes effect before the
        // record is checked after the loop.
        setup->DeleteRecordAtRelease(setup.get());
    }
    EXPECT_TRUE(rmRecordExists(*id));
}

// A record that goes while a memory stream reads it, deleted or with its file, may give its number to
// another: the stream deletes only the record that it read.
TEST_F(ChunkStream, AMemoryStreamDeletesNoRecordThatTookTheNumberOfItsOwn) {
    const Result<RecordId> read = rmNewRecord(kCourseFile, RecordType::SoundData, copyOf(asBytes("read")));
    ASSERT_TRUE(read);
    KovPtr<KovMemoryStreamSetup> setup =
        kovMake<KovMemoryStreamSetup>(CLSID_KovMemoryStream, IID_KovMemoryStreamSetup);
    ASSERT_TRUE(setup);
    const KovRecordRef reference{int32_t(read->bits()), int16_t(RecordType::SoundData), 0};
    ASSERT_EQ(setup->AttachRecord(setup.get(), &reference), KOV_OK);
    // Asked for while the stream's own record still exists; the record is then deleted by other
    // means, and its number becomes free.
    setup->DeleteRecordAtRelease(setup.get());
    rmDeleteRecord(*read);
    const Result<RecordId> other = rmNewRecord(kCourseFile, RecordType::SoundData, copyOf(asBytes("other")));
    ASSERT_TRUE(other);
    // The test rests on this reuse: with a different number, the release below could not reach the
    // new record by mistake.
    ASSERT_EQ(*other, *read) << "the number is free again";
    // Drops the one reference to the stream, which is when the requested deletion would happen.
    setup = {};
    const Result<Bytes> kept = rmCopyRecord(*other);
    ASSERT_TRUE(kept);
    EXPECT_EQ(std::string(kept->begin(), kept->end()), "other");
}

}  // namespace
}  // namespace loom
