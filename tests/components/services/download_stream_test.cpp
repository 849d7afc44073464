#include "components/services/download_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/core/kov_core.h"
#include "components/host/host_classes.h"
#include "components/hosting.h"
#include "core/files/file_ref.h"
#include "core/memory.h"
#include "core/symbols.h"
#include "platform/base/scope.h"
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
        server.serve("/held", {.body = "one two three", .stallAfter = 13});
        server.serve("/unannounced", {.body = "no length told", .announceLength = false});
    }
    ~DownloadStream() override {
        kovHostShutdown();
        if (!replaced_) return;
        // Hosting starts once as usual, with the program's own classes, before it ends.
        kovClearBuiltinClasses();
        (void)kovHostStartup();
        kovHostShutdown();
    }

    /// Starts hosting again with a networking service of the test's own in place of the program's.
    bool replaceNetworking(const HostClass& service) {
        replaced_ = true;
        kovHostShutdown();
        kovClearBuiltinClasses();
        return kovAddBuiltinClass(service) == Error::None && kovHostStartup();
    }

    test::LoopbackServer server;

private:
    bool replaced_ = false;
};

TEST_F(DownloadStream, AReaderGetsWhatTheServerSentAndNoMore) {
    const int32_t before = kovLiveInterfaces();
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
    stream.reset();
    EXPECT_EQ(kovLiveInterfaces(), before) << "nothing holds a stream whose transfer is over";
    // Also when the server keeps the connection after the last byte.
    ASSERT_EQ(urlOpenStream(server.url("/held").c_str(), reinterpret_cast<KovStream**>(stream.out())),
              KOV_OK);
    stream.reset();
    EXPECT_EQ(kovLiveInterfaces(), before);
}

KovPtr<KovDownloadControl> newDownload(const std::string& url) {
    KovPtr<KovDownloadControl> control =
        kovMake<KovDownloadControl>(CLSID_DownloadStream, IID_KovDownloadControl);
    if (control) {
        EXPECT_EQ(control->SetUrl(control.get(), url.c_str()), KOV_OK);
    }
    return control;
}

TEST_F(DownloadStream, AReaderWaitsOnlyForTheBytesItAsksFor) {
    const int32_t before = kovLiveInterfaces();
    KovPtr<KovDownloadControl> control = newDownload(server.url("/stalls"));
    KovPtr<KovStream> stream = control.query<KovStream>(IID_KovStream);
    ASSERT_TRUE(control && stream);
    const uint64_t start = clock.ticks();
    ASSERT_EQ(stream->Open(stream.get(), 0, 2), KOV_OK);
    uint32_t total = 0;
    EXPECT_EQ(stream->Length(stream.get(), &total), KOV_OK);
    EXPECT_EQ(total, 1000u);
    char part[50] = {};
    uint32_t done = 0;
    EXPECT_EQ(stream->Read(stream.get(), part, sizeof part, &done), KOV_OK);
    EXPECT_EQ(std::string(part, done), std::string(50, 'x'));
    EXPECT_LT(clock.ticks() - start, 10000u) << "the first bytes do not wait for the rest";
    EXPECT_EQ(control->IsComplete(control.get()), 0);
    // Beyond the announced length nothing will come, and the wait says so at once.
    EXPECT_EQ(control->WaitFor(control.get(), 1001), KOV_E_STREAM_END);
    EXPECT_LT(clock.ticks() - start, 10000u);
    // The rest never comes: the wait gives up after ten silent seconds.
    EXPECT_EQ(control->WaitFor(control.get(), 1000), KOV_E_STREAM_IO);
    EXPECT_GE(clock.ticks() - start, 10000u);
    // The transfer is over, so nothing holds the stream once its reader lets go.
    stream.reset();
    control.reset();
    EXPECT_EQ(kovLiveInterfaces(), before);
}

TEST_F(DownloadStream, AStreamLetGoWhileItsTransferRunsEndsWithIt) {
    const int32_t before = kovLiveInterfaces();
    KovPtr<KovDownloadControl> control = newDownload(server.url("/stalls"));
    KovPtr<KovStream> stream = control.query<KovStream>(IID_KovStream);
    ASSERT_TRUE(control && stream);
    ASSERT_EQ(stream->Open(stream.get(), 0, 2), KOV_OK);
    char part[50] = {};
    uint32_t done = 0;
    ASSERT_EQ(stream->Read(stream.get(), part, sizeof part, &done), KOV_OK);
    ASSERT_EQ(control->IsComplete(control.get()), 0) << "the rest is still to come";
    // A reader that gives up here drives the transfer no more.
    stream.reset();
    control.reset();
    EXPECT_EQ(kovLiveInterfaces(), before) << "neither the stream nor its service and buffer are kept";
}

TEST_F(DownloadStream, EscCancelsAWaitAndStopsTheTransfer) {
    const int32_t before = kovLiveInterfaces();
    KovPtr<KovDownloadControl> control = newDownload(server.url("/stalls"));
    ASSERT_TRUE(control);
    ASSERT_EQ(control->Start(control.get()), KOV_OK);
    injectKey(VirtualKey::Escape, true);
    const uint64_t start = clock.ticks();
    EXPECT_EQ(control->WaitFor(control.get(), 1000), KOV_E_STREAM_IO);
    EXPECT_LT(clock.ticks() - start, 10000u);
    EXPECT_FALSE(peekMessage({.range = Msg::KeyDown})) << "the key is taken";
    int32_t received = 0;
    EXPECT_EQ(control->Status(control.get(), &received), KOV_E_STREAM_IO);
    control.reset();
    EXPECT_EQ(kovLiveInterfaces(), before);

    // Behind other keys too, which stay.
    control = newDownload(server.url("/stalls"));
    ASSERT_EQ(control->Start(control.get()), KOV_OK);
    injectKey(VirtualKey::A, true);
    injectKey(VirtualKey::Escape, true);
    const uint64_t behind = clock.ticks();
    EXPECT_EQ(control->WaitFor(control.get(), 1000), KOV_E_STREAM_IO);
    EXPECT_LT(clock.ticks() - behind, 10000u) << "not the silence";
    const std::optional<Message> left = takeMessage({.range = Msg::KeyDown});
    ASSERT_TRUE(left);
    EXPECT_EQ(left->key(), VirtualKey::A);
    EXPECT_FALSE(peekMessage({.range = Msg::KeyDown}));
    control.reset();
    EXPECT_EQ(kovLiveInterfaces(), before);
}

TEST_F(DownloadStream, ACompleteTransferIsHandedOverOnceAndClosedStreamsOnly) {
    KovPtr<KovDownloadControl> control = newDownload(server.url("/unannounced"));
    KovPtr<KovStream> stream = control.query<KovStream>(IID_KovStream);
    ASSERT_TRUE(control && stream);
    ASSERT_EQ(stream->Open(stream.get(), 0, 2), KOV_OK);
    uint32_t total = 0;
    // A length that the server never told is known once everything has come.
    EXPECT_EQ(stream->Length(stream.get(), &total), KOV_OK);
    EXPECT_EQ(total, 14u);
    EXPECT_EQ(control->IsComplete(control.get()), 1);
    KovMemHandle block = 0;
    int32_t size = 0;
    EXPECT_EQ(control->TakeData(control.get(), &block, &size), KOV_E_STREAM_IO) << "open";
    ASSERT_EQ(stream->Close(stream.get()), KOV_OK);
    ASSERT_EQ(control->TakeData(control.get(), &block, &size), KOV_OK);
    ASSERT_EQ(size, 14);
    OwnedBlock taken{MemHandle(block)};
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(taken.bytes().data()), 14), "no length told");
    EXPECT_EQ(control->TakeData(control.get(), &block, &size), KOV_E_STREAM_IO) << "taken once";
}

TEST_F(DownloadStream, TheNetworkingServiceReportsAndAsksThroughTheStream) {
    KovPtr<KovDownloadControl> control = newDownload(server.url("/lesson.txt"));
    KovPtr<KovTransferStatus> sink = control.query<KovTransferStatus>(IID_KovTransferStatus);
    KovPtr<KovStreamReadAhead> asks = control.query<KovStreamReadAhead>(IID_KovStreamReadAhead);
    ASSERT_TRUE(sink && asks);
    EXPECT_EQ(control->SetOption(control.get(), 7), KOV_OK);
    EXPECT_EQ(asks->ReadAheadSize(asks.get()), 7);
    EXPECT_EQ(asks->Request(asks.get(), 0), 0) << "nothing has come";
    ASSERT_EQ(sink->Status(sink.get(), KOV_OK, 0), KOV_OK);
    ASSERT_EQ(sink->Progress(sink.get(), KOV_OK, 0, 0, 100, 0, 40), KOV_OK);
    int32_t received = 0;
    EXPECT_EQ(control->Status(control.get(), &received), KOV_OK);
    EXPECT_EQ(received, 40);
    EXPECT_EQ(asks->Request(asks.get(), 39), 1);
    EXPECT_EQ(asks->Request(asks.get(), 40), 0);
    ASSERT_EQ(sink->SetCode(sink.get(), KOV_E_STREAM_IO, 0), KOV_OK);
    EXPECT_EQ(asks->Request(asks.get(), 1000), 1) << "a failed transfer needs no more";
    EXPECT_EQ(control->Status(control.get(), &received), KOV_E_STREAM_IO);
}

TEST_F(DownloadStream, ReportsOfMoreThanCameReadOnlyWhatCame) {
    // Anyone may report to a stream: a module that claims bytes the transfer never brought.
    KovPtr<KovDownloadControl> control = newDownload(server.url("/stalls"));
    KovPtr<KovStream> stream = control.query<KovStream>(IID_KovStream);
    KovPtr<KovTransferStatus> sink = control.query<KovTransferStatus>(IID_KovTransferStatus);
    ASSERT_TRUE(control && stream && sink);
    ASSERT_EQ(stream->Open(stream.get(), 0, 2), KOV_OK);
    std::vector<char> buffer(4 << 20, '-');
    uint32_t done = 0;
    ASSERT_EQ(stream->Read(stream.get(), buffer.data(), 50, &done), KOV_OK);
    ASSERT_EQ(sink->Progress(sink.get(), KOV_OK, 0, 0, 0xFFFFFFF0u, 0, 0xFFFFFF00u), KOV_OK);
    // While the transfer runs, no more is read than its buffer holds.
    EXPECT_EQ(stream->Read(stream.get(), buffer.data(), uint32_t(buffer.size()), &done), KOV_OK);
    EXPECT_LT(done, buffer.size());
    EXPECT_EQ(std::string(buffer.data(), 50), std::string(50, 'x'));
    // Once it is over, the stream keeps only what came, and reads no more than that.
    EXPECT_EQ(control->Cancel(control.get()), KOV_OK);
    int32_t received = 0;
    (void)control->Status(control.get(), &received);
    EXPECT_LE(uint32_t(received), 3u << 20) << "not what was reported";
    ASSERT_EQ(stream->Seek(stream.get(), 0), KOV_OK);
    EXPECT_EQ(stream->Read(stream.get(), buffer.data(), uint32_t(buffer.size()), &done), KOV_OK);
    EXPECT_LE(done, uint32_t(received));
    EXPECT_EQ(std::string(buffer.data(), 100), std::string(100, 'x'));

    // The same after a transfer that ended whole.
    control = newDownload(server.url("/lesson.txt"));
    stream = control.query<KovStream>(IID_KovStream);
    sink = control.query<KovTransferStatus>(IID_KovTransferStatus);
    ASSERT_TRUE(control && stream && sink);
    ASSERT_EQ(stream->Open(stream.get(), 0, 2), KOV_OK);
    ASSERT_EQ(control->WaitFor(control.get(), 13), KOV_OK);
    ASSERT_EQ(sink->Progress(sink.get(), KOV_OK, 0, 0, 0xFFFFFFF0u, 0, 0x7FFFFFFFu), KOV_OK);
    EXPECT_EQ(stream->Read(stream.get(), buffer.data(), uint32_t(buffer.size()), &done), KOV_OK);
    EXPECT_EQ(std::string(buffer.data(), done), "one two three");
    EXPECT_EQ(stream->Read(stream.get(), buffer.data(), 10, &done), KOV_E_STREAM_END);
    // A report that makes the claim whole hands over the block with its own size, not the one claimed.
    int32_t claimed = 0;
    (void)control->Status(control.get(), &claimed);
    ASSERT_EQ(sink->Progress(sink.get(), KOV_OK, 0, 0, uint32_t(claimed), 0, 0), KOV_OK);
    ASSERT_EQ(control->IsComplete(control.get()), 1);
    ASSERT_EQ(stream->Close(stream.get()), KOV_OK);
    KovMemHandle block = 0;
    int32_t size = 0;
    ASSERT_EQ(control->TakeData(control.get(), &block, &size), KOV_OK);
    OwnedBlock taken{MemHandle(block)};
    EXPECT_EQ(size, 13);
    EXPECT_GE(taken.bytes().size(), size_t(size));
}

TEST_F(DownloadStream, AUrlThatLeadsNowhereReadableOrIsTooLongIsRefused) {
    const auto* unreadable = reinterpret_cast<const char*>(16);
    KovPtr<KovDownloadControl> control = newDownload(server.url("/lesson.txt"));
    ASSERT_TRUE(control);
    EXPECT_EQ(control->SetUrl(control.get(), unreadable), KOV_E_BAD_ARGUMENT);
    const std::string tooLong = server.url("/" + std::string(kMaxUrlLength, 'a'));
    EXPECT_EQ(control->SetUrl(control.get(), tooLong.c_str()), KOV_E_BAD_ARGUMENT);
    KovMemHandle kept = 0;
    ASSERT_EQ(control->GetUrl(control.get(), &kept), KOV_OK);
    OwnedBlock url{MemHandle(kept)};
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(url.bytes().data())), server.url("/lesson.txt"));

    KovPtr<KovNetworking> network = kovMake<KovNetworking>(CLSID_KovNetworking, IID_KovNetworking);
    KovPtr<KovMemoryStreamSetup> setup =
        kovMake<KovMemoryStreamSetup>(CLSID_KovMemoryStream, IID_KovMemoryStreamSetup);
    ASSERT_TRUE(network && setup);
    KovPtr<KovStream2> into = setup.query<KovStream2>(IID_KovStream2);
    KovPtr<KovTransferStatus> sink = control.query<KovTransferStatus>(IID_KovTransferStatus);
    ASSERT_TRUE(into && sink);
    EXPECT_EQ(network->Fetch(network.get(), unreadable, into.get(), sink.get()), KOV_E_BAD_ARGUMENT);
}

TEST_F(DownloadStream, AnOutArgumentThatLeadsNowhereWritableIsRefusedAndTheDataStays) {
    static const uint64_t kReadOnly = 3;
    auto* readOnly = const_cast<uint64_t*>(&kReadOnly);
    void* const unwritable[] = {readOnly, reinterpret_cast<void*>(uintptr_t(16))};
    KovPtr<KovDownloadControl> control = newDownload(server.url("/lesson.txt"));
    KovPtr<KovStream> stream = control.query<KovStream>(IID_KovStream);
    ASSERT_TRUE(control && stream);
    ASSERT_EQ(stream->Open(stream.get(), 0, 2), KOV_OK);
    ASSERT_EQ(control->WaitFor(control.get(), 13), KOV_OK);
    for (void* out : unwritable) {
        auto* word = static_cast<uint32_t*>(out);
        auto* signedWord = static_cast<int32_t*>(out);
        char part[4] = {};
        EXPECT_EQ(control->GetUrl(control.get(), static_cast<KovMemHandle*>(out)), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(control->Status(control.get(), signedWord), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(control->LockData(control.get(), static_cast<void**>(out)), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(stream->Tell(stream.get(), word), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(stream->Length(stream.get(), word), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(stream->Mode(stream.get(), signedWord, nullptr), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(stream->Read(stream.get(), part, 3, word), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(stream->Peek(stream.get(), part, 3, word), KOV_E_BAD_ARGUMENT);
    }
    EXPECT_EQ(kReadOnly, 3u);
    uint32_t position = 7;
    ASSERT_EQ(stream->Tell(stream.get(), &position), KOV_OK);
    EXPECT_EQ(position, 0u) << "a refused read moves nothing";
    ASSERT_EQ(stream->Close(stream.get()), KOV_OK);

    // The data is handed over only where both its block and its size can go.
    KovMemHandle block = 0;
    int32_t size = 0;
    for (void* out : unwritable) {
        EXPECT_EQ(control->TakeData(control.get(), static_cast<KovMemHandle*>(out), &size),
                  KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(control->TakeData(control.get(), &block, static_cast<int32_t*>(out)), KOV_E_BAD_ARGUMENT);
    }
    EXPECT_EQ(control->IsComplete(control.get()), 1) << "the stream still holds what came";
    ASSERT_EQ(control->TakeData(control.get(), &block, &size), KOV_OK);
    OwnedBlock taken{MemHandle(block)};
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(taken.bytes().data()), size_t(size)),
              "one two three");
}

TEST_F(DownloadStream, AReplyGivesItsWholeBodyOrNoStream) {
    server.serve("/early", {.body = std::string(100, 'x'), .claimedLength = 1000});
    server.serve("/moved", {.redirectTo = server.url("/lesson.txt")});
    server.serve("/failed", {.body = "an error page", .status = 500});
    // A redirect's own page, shorter or longer than the file, tells nothing of the file's length.
    server.serve("/movedWithPage", {.body = "Moved", .redirectTo = server.url("/lesson.txt")});
    server.serve("/movedWithLongPage",
                 {.body = std::string(50, 'm'), .redirectTo = server.url("/lesson.txt")});
    // A page of choices, or "not modified", is not what the address holds.
    server.serve("/choices", {.body = "choose one", .status = 300});
    server.serve("/notModified", {.status = 304});
    server.serve("/hints", {.status = 103});
    server.serve("/part", {.body = "one", .status = 206});
    // The chunked coding tells the length by its chunks, whatever a Content-Length beside it says. A chunked
    // reply cut short before the chunk that tells the end is not among these cases: Qt ends some such replies
    // as whole, without an error, when it sees the connection close before the last bytes, and nothing that
    // the reply tells sets them apart from replies that did end.
    server.serve("/chunked", {.body = "one two three", .claimedLength = 5, .chunked = true});
    server.serve("/chunkedLonger", {.body = "one two three", .claimedLength = 50, .chunked = true});
    // A coding that Qt does not undo, or a second one over the first, would hand over the coded bytes.
    server.serve("/unknownCoding", {.body = "CODED", .coding = "x-unknown"});
    server.serve("/twoCodings", {.body = "CODED", .coding = "gzip, gzip"});
    server.serve("/uncoded", {.body = "one two three", .coding = " Identity"});
    // So would a transfer coding other than the chunks, and a second Content-Length cut the body or run on.
    server.serve("/codedChunks",
                 {.body = "one two three", .headers = "Transfer-Encoding: gzip\r\n", .chunked = true});
    server.serve("/unknownTransferCoding",
                 {.body = "CODED", .announceLength = false, .headers = "Transfer-Encoding: x-unknown\r\n"});
    server.serve("/twoLengths",
                 {.body = "one two three", .claimedLength = 3, .headers = "Content-Length: 13\r\n"});
    server.serve("/signedLength",
                 {.body = "one two three", .announceLength = false, .headers = "Content-Length: +3\r\n"});
    server.serve("/unreadableLength",
                 {.body = "one two three", .announceLength = false, .headers = "Content-Length: 3x\r\n"});
    server.serve("/sameLengthTwice", {.body = "one two three",
                                      .headers = "Content-Length: 13\r\nTransfer-Encoding: identity\r\n"});
    const struct {
        const char* path;
        KovResult result;
        std::string body;
    } cases[] = {
        {"/lesson.txt", KOV_OK, "one two three"},
        {"/unannounced", KOV_OK, "no length told"},
        {"/moved", KOV_OK, "one two three"},
        {"/movedWithPage", KOV_OK, "one two three"},
        {"/movedWithLongPage", KOV_OK, "one two three"},
        {"/choices", KOV_E_STREAM_IO, ""},
        {"/notModified", KOV_E_STREAM_IO, ""},
        {"/hints", KOV_E_STREAM_IO, ""},  // early hints, which Qt takes for the answer
        {"/part", KOV_E_STREAM_IO, ""},   // a part of the file, which no transfer asks for
        {"/chunked", KOV_OK, "one two three"},
        {"/chunkedLonger", KOV_OK, "one two three"},
        {"/early", KOV_E_STREAM_IO, ""},  // the server closed before the length it announced
        {"/failed", KOV_E_STREAM_IO, ""},
        {"/missing", KOV_E_STREAM_IO, ""},
        {"/unknownCoding", KOV_E_STREAM_IO, ""},
        {"/twoCodings", KOV_E_STREAM_IO, ""},
        {"/uncoded", KOV_OK, "one two three"},
        {"/codedChunks", KOV_E_STREAM_IO, ""},
        {"/unknownTransferCoding", KOV_E_STREAM_IO, ""},
        {"/twoLengths", KOV_E_STREAM_IO, ""},
        {"/signedLength", KOV_E_STREAM_IO, ""},
        {"/unreadableLength", KOV_OK, "one two three"},  // Qt ignores it and reads to the end
        {"/sameLengthTwice", KOV_OK, "one two three"},
    };
    for (const auto& item : cases) {
        KovPtr<KovStream> stream;
        EXPECT_EQ(urlOpenStream(server.url(item.path).c_str(), reinterpret_cast<KovStream**>(stream.out())),
                  item.result)
            << item.path;
        if (!stream) continue;
        char body[64] = {};
        uint32_t done = 0;
        ASSERT_EQ(stream->Open(stream.get(), 0, 2), KOV_OK) << item.path;
        EXPECT_EQ(stream->Read(stream.get(), body, sizeof body, &done), KOV_OK) << item.path;
        EXPECT_EQ(std::string(body, done), item.body) << item.path;
    }
    // Cut before the last chunk, which tells the end, a reply fails. Qt at times asks once more after the
    // close and then takes the cut for the end, which nothing after it can tell; only a cut that it reports
    // is ours to judge.
    KovPtr<KovStream> cut;
    const KovResult cutResult =
        urlOpenStream(server.url("/cutChunked").c_str(), reinterpret_cast<KovStream**>(cut.out()));
    if (server.requests("/cutChunked") == 1) {
        EXPECT_EQ(cutResult, KOV_E_STREAM_IO);
    }
}

TEST_F(DownloadStream, ALengthBeyondWhatAStreamHoldsFailsAtOnce) {
    // 4 GB and 13 bytes, which a report's 32 bits would tell as 13; and 3 GB, more than a wait can count.
    for (const uint64_t claimed : {(1ull << 32) + 13, 3ull << 30}) {
        server.serve("/huge", {.body = std::string(100, 'x'), .stallAfter = 100, .claimedLength = claimed});
        KovStream* stream = reinterpret_cast<KovStream*>(1);
        const uint64_t start = clock.ticks();
        EXPECT_EQ(urlOpenStream(server.url("/huge").c_str(), &stream), KOV_E_OUT_OF_MEMORY) << claimed;
        EXPECT_EQ(stream, nullptr) << claimed;
        if (stream) stream->vtbl->Release(stream);
        EXPECT_LT(clock.ticks() - start, 10000u) << "not the silence";
    }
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

/// A networking module of the test's own that starts every transfer and then brings nothing: its idle call
/// returns at once, having first, when it `asksBack`, asked the stream for its time as the stream's
/// callback interface offers.
struct SilentNetwork {
    static inline int idles = 0;
    static inline bool asksBack = false;

    KovPtr<KovTransferStatus> status;

    static SilentNetwork& of(const void* self) { return hostFields<SilentNetwork>(self); }

    static KovResult fetch(KovNetworking* self, const char*, KovStream2*,
                           KovTransferStatus* status) noexcept {
        of(self).status = KovPtr<KovTransferStatus>::share(status);
        return KOV_OK;
    }
    static KovResult reserved(KovNetworking*) noexcept { return KOV_E_NOT_IN_AUTHORING; }
    static KovResult stop(KovNetworking* self, void*) noexcept {
        of(self).status = {};
        return KOV_OK;
    }
    static KovResult idleReserved(KovNetworkIdle*) noexcept { return KOV_E_NOT_IN_AUTHORING; }
    static KovResult idle(KovNetworkIdle* self) noexcept {
        ++idles;
        if (!asksBack || !of(self).status || idles > 100000) return KOV_OK;
        const KovPtr<KovStreamReadAhead> stream =
            of(self).status.query<KovStreamReadAhead>(IID_KovStreamReadAhead);
        return stream ? stream->ReadAheadHere(stream.get()) : KOV_OK;
    }
};

constexpr KovNetworkingVtbl kSilentNetworkMethods = {KOV_HOST_UNKNOWN(KovNetworking), SilentNetwork::fetch,
                                                     SilentNetwork::reserved, SilentNetwork::reserved,
                                                     SilentNetwork::stop};
constexpr KovNetworkIdleVtbl kSilentIdleMethods = {KOV_HOST_UNKNOWN(KovNetworkIdle),
                                                   SilentNetwork::idleReserved, SilentNetwork::idle};
constexpr HostInterface kSilentNetworkInterfaces[] = {
    {&IID_KovNetworking, makeHostInterface<kSilentNetworkMethods>},
    {&IID_KovNetworkIdle, makeHostInterface<kSilentIdleMethods>},
};

// The wait rests between passes that bring nothing: a service that returns at once made it spin, and on an
// injected clock, which only a rest moves on, it never reached its ten seconds.
TEST_F(DownloadStream, AServiceThatReturnsAtOnceDoesNotMakeTheWaitSpin) {
    static const HostClass silentClass =
        hostClassOf<SilentNetwork>(&CLSID_KovNetworking, kSilentNetworkInterfaces);
    ASSERT_TRUE(replaceNetworking(silentClass));
    // One that asks the stream for its time from inside its own idle call is not called again there, where
    // each call asked again until the program's stack ran out.
    for (const bool asksBack : {false, true}) {
        SCOPED_TRACE(asksBack);
        SilentNetwork::asksBack = asksBack;
        SilentNetwork::idles = 0;
        const uint64_t start = clock.ticks();
        KovStream* stream = nullptr;
        EXPECT_EQ(urlOpenStream("http://nowhere.invalid/lesson.txt", &stream), KOV_E_STREAM_IO);
        EXPECT_GE(clock.ticks() - start, 10000u);
        EXPECT_LT(SilentNetwork::idles, 2000) << "the wait spun, or the service was called inside itself";
    }
    SilentNetwork::asksBack = false;
}

/// A networking module that takes the stream's read-ahead interface when a transfer starts and keeps it for
/// as long as it lives, a stop included.
struct HoldingNetwork {
    static inline int alive = 0;
    static inline KovStreamReadAhead* held = nullptr;

    KovPtr<KovStreamReadAhead> ahead;

    HoldingNetwork() { ++alive; }
    HoldingNetwork(const HoldingNetwork&) = delete;
    HoldingNetwork& operator=(const HoldingNetwork&) = delete;
    ~HoldingNetwork() { --alive; }

    static HoldingNetwork& of(const void* self) { return hostFields<HoldingNetwork>(self); }

    static KovResult fetch(KovNetworking* self, const char*, KovStream2*,
                           KovTransferStatus* status) noexcept {
        of(self).ahead =
            KovPtr<KovTransferStatus>::share(status).query<KovStreamReadAhead>(IID_KovStreamReadAhead);
        held = of(self).ahead.get();
        return KOV_OK;
    }
    static KovResult reserved(KovNetworking*) noexcept { return KOV_E_NOT_IN_AUTHORING; }
    static KovResult stop(KovNetworking*, void*) noexcept { return KOV_OK; }
    static KovResult idleReserved(KovNetworkIdle*) noexcept { return KOV_E_NOT_IN_AUTHORING; }
    static KovResult idle(KovNetworkIdle*) noexcept { return KOV_OK; }
};

constexpr KovNetworkingVtbl kHoldingNetworkMethods = {KOV_HOST_UNKNOWN(KovNetworking), HoldingNetwork::fetch,
                                                      HoldingNetwork::reserved, HoldingNetwork::reserved,
                                                      HoldingNetwork::stop};
constexpr KovNetworkIdleVtbl kHoldingIdleMethods = {KOV_HOST_UNKNOWN(KovNetworkIdle),
                                                    HoldingNetwork::idleReserved, HoldingNetwork::idle};
constexpr HostInterface kHoldingNetworkInterfaces[] = {
    {&IID_KovNetworking, makeHostInterface<kHoldingNetworkMethods>},
    {&IID_KovNetworkIdle, makeHostInterface<kHoldingIdleMethods>},
};

// The read-ahead interface that the service is given answers for the stream without holding it: a service
// that kept the stream's own kept the stream, which kept the service, and neither ever ended.
TEST_F(DownloadStream, AServiceThatKeepsTheReadAheadInterfaceDoesNotKeepTheStream) {
    static const HostClass holdingClass =
        hostClassOf<HoldingNetwork>(&CLSID_KovNetworking, kHoldingNetworkInterfaces);
    ASSERT_TRUE(replaceNetworking(holdingClass));
    const int32_t before = kovLiveInterfaces();
    {
        KovPtr<KovDownloadControl> control = newDownload("http://nowhere.invalid/lesson.txt");
        ASSERT_TRUE(control);
        EXPECT_EQ(control->SetOption(control.get(), 7), KOV_OK);
        ASSERT_EQ(control->Start(control.get()), KOV_OK);
        ASSERT_EQ(HoldingNetwork::alive, 1);
        // While the stream lives, the service's questions are the stream's.
        ASSERT_TRUE(HoldingNetwork::held);
        EXPECT_EQ(HoldingNetwork::held->vtbl->ReadAheadSize(HoldingNetwork::held), 7);
        EXPECT_EQ(HoldingNetwork::held->vtbl->Request(HoldingNetwork::held, 0), 0) << "nothing has come";
    }
    EXPECT_EQ(HoldingNetwork::alive, 0);
    EXPECT_EQ(kovLiveInterfaces(), before);
}

}  // namespace
}  // namespace loom
