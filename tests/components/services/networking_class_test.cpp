/*
 * Puts the networking class through its interface tables as a plug-in module would, against a
 * server on the loopback address. The streams and statuses that the service calls back are plain
 * structs with hand-filled method tables, owned by the test and not by their reference counts.
 * Fetch only starts a transfer; repeated Idle calls move it on, and the download status is read
 * after each of them to learn of the end. One test stops the transfer from inside those callbacks,
 * the other covers refused arguments, a complete page and a stream that fills up.
 */
#include <courseloom/plugin.h>
#include <gtest/gtest.h>
#include <cstddef>

#include "components/core/kov_core.h"
#include "components/host/host_classes.h"
#include "components/hosting.h"
#include "core/files/file_ref.h"
#include "support/alert_recorder.h"
#include "support/loopback_server.h"

namespace loom {
namespace {

/// A stream that only collects what is written to it, as a module's own stream would.
struct CollectingStream {
    // Has to stay the first member: collector casts the interface pointer straight back to the
    // struct, which works only while both share one address.
    KovStream2 face;
    std::string written;
    /// Once this many bytes are in, it refuses the rest as a full block does.
    size_t room = std::string::npos;
};

CollectingStream& collector(KovStream2* self) { return *reinterpret_cast<CollectingStream*>(self); }

// The comma expression clears the out pointer before it gives the refusal, so a caller that looks
// at the pointer finds null.
KovResult query(KovStream2*, const KovGuid*, void** out) { return *out = nullptr, KOV_E_NO_INTERFACE; }
// The count stays at 1 and nothing is freed on release, because the test owns the stream as a
// local. It therefore has to outlive the transfer that writes into it.
int32_t refer(KovStream2*) { return 1; }
KovResult write(KovStream2* self, const void* buffer, uint32_t count, uint32_t* done) {
    CollectingStream& stream = collector(self);
    // The inner minimum keeps the subtraction from wrapping once the stream is full. With room 4,
    // nothing written yet and 13 bytes offered, it takes min(13, 4 - 0) = 4; the next write takes
    // 0.
    const uint32_t taken =
        uint32_t(std::min<size_t>(count, stream.room - std::min(stream.room, stream.written.size())));
    stream.written.append(static_cast<const char*>(buffer), taken);
    if (done) *done = taken;
    // A partial write gives both the count taken and an error, so the service can count the bytes
    // that went in and still end as failed.
    return taken < count ? KOV_E_STREAM_NO_ROOM : KOV_OK;
}

// The starting values mean that no end was read: fetchInto returns them unchanged when an
// interface is missing or Fetch refuses, and -1 keeps that apart from a transfer that ended with
// KOV_OK.
struct Fetching {
    int32_t finished = 0;
    int32_t code = -1;
    uint32_t received = 0;
};

/// Gives the service time until the transfer ends, as a waiter does.
Fetching fetchInto(const std::string& url, CollectingStream& stream) {
    KovPtr<KovNetworking> network = kovMake<KovNetworking>(CLSID_KovNetworking, IID_KovNetworking);
    KovPtr<KovNetworkIdle> idle = network.query<KovNetworkIdle>(IID_KovNetworkIdle);
    KovPtr<KovTransferStatus> status =
        kovMake<KovTransferStatus>(CLSID_KovDownloadStatus, IID_KovTransferStatus);
    KovPtr<KovDownloadStatusQuery> query = status.query<KovDownloadStatusQuery>(IID_KovDownloadStatusQuery);
    Fetching fetching;
    if (!network || !idle || !query ||
        network->Fetch(network.get(), url.c_str(), &stream.face, status.get()) != KOV_OK)
        return fetching;
    // The bound turns a transfer that never ends into a failed expectation on finished, where an
    // open loop would hang the test run.
    for (int step = 0; step < 1000 && !fetching.finished; ++step) {
        (void)idle->Idle(idle.get());
        (void)query->Read(query.get(), &fetching.code, &fetching.received, nullptr, nullptr,
                          &fetching.finished);
    }
    (void)network->Stop(network.get(), nullptr);
    return fetching;
}

KovStream2Vtbl collectingMethods() {
    // Entries not set below stay null. A test that needs another behaviour changes its own copy of
    // the table, as stoppingWrite and the missing Write do.
    KovStream2Vtbl methods{};
    methods.QueryInterface = query;
    methods.AddRef = refer;
    methods.Release = refer;
    methods.Write = write;
    return methods;
}

/// A stream and a status of a module that stop the transfer from inside their calls, as one that has
/// read enough does.
struct StoppingModule {
    // The order matters here too: the stream is reached by a plain cast and must stay first, while
    // the status is found by subtracting its offset.
    KovStream2 stream;
    KovTransferStatus status;
    KovNetworking* network = nullptr;
    bool stopInWrite = false;
    int reports = 0;
};

StoppingModule& moduleOf(KovStream2* self) { return *reinterpret_cast<StoppingModule*>(self); }
StoppingModule& moduleOf(KovTransferStatus* self) {
    return *reinterpret_cast<StoppingModule*>(reinterpret_cast<char*>(self) -
                                              offsetof(StoppingModule, status));
}

// Takes nothing and says so. When asked to, it stops the transfer first, so the service gets this
// result back for a transfer that is already stopped.
KovResult stoppingWrite(KovStream2* self, const void*, uint32_t, uint32_t* done) {
    StoppingModule& module = moduleOf(self);
    if (module.stopInWrite) (void)module.network->vtbl->Stop(module.network, nullptr);
    if (done) *done = 0;
    return KOV_E_STREAM_NO_ROOM;
}
KovResult statusQuery(KovTransferStatus*, const KovGuid*, void** out) {
    return *out = nullptr, KOV_E_NO_INTERFACE;
}
int32_t statusRefer(KovTransferStatus*) { return 1; }
KovResult statusReport(KovTransferStatus*, int32_t, int32_t) { return KOV_OK; }
KovResult stoppingProgress(KovTransferStatus* self, int32_t, int32_t, int32_t, uint32_t, int32_t, uint32_t) {
    StoppingModule& module = moduleOf(self);
    ++module.reports;
    // Reports 1 to 99 stop the transfer, later ones do not. Were Stop itself to report progress,
    // the calls would nest only up to the hundredth, and the test would fail on its count and not
    // on an exhausted stack.
    if (module.reports < 100) (void)module.network->vtbl->Stop(module.network, nullptr);
    return KOV_OK;
}

TEST(NetworkingClass, AModuleMayStopTheTransferFromInsideItsReports) {
    test::LoopbackServer server;
    server.serve("/page", {.body = "a page"});
    AlertRecorder alerts;
    ASSERT_TRUE(kovHostStartup());
    KovStream2Vtbl streamMethods = collectingMethods();
    streamMethods.Write = stoppingWrite;
    // The entries go by position: the sixth is the progress report, the only one that acts. The
    // three others with the plain two-number signature share statusReport.
    const KovTransferStatusVtbl statusMethods = {statusQuery,  statusRefer,      statusRefer, statusReport,
                                                 statusReport, stoppingProgress, statusReport};
    for (const bool stopInWrite : {false, true}) {
        SCOPED_TRACE(stopInWrite ? "from the stream" : "from the status");
        KovPtr<KovNetworking> network = kovMake<KovNetworking>(CLSID_KovNetworking, IID_KovNetworking);
        KovPtr<KovNetworkIdle> idle = network.query<KovNetworkIdle>(IID_KovNetworkIdle);
        ASSERT_TRUE(network && idle);
        StoppingModule module{{&streamMethods}, {&statusMethods}, network.get(), stopInWrite};
        ASSERT_EQ(network->Fetch(network.get(), server.url("/page").c_str(), &module.stream, &module.status),
                  KOV_OK);
        // The steps go on long after the stop on purpose, so that a report that comes late is
        // still counted.
        for (int step = 0; step < 50; ++step) (void)idle->Idle(idle.get());
        EXPECT_LE(module.reports, 2) << "a stop from inside a report ends the reports";
        EXPECT_EQ(network->Stop(network.get(), nullptr), KOV_OK);
    }
    kovHostShutdown();
}

TEST(NetworkingClass, FetchesIntoAModulesStreamAndReportsWhatItTook) {
    test::LoopbackServer server;
    server.serve("/page", {.body = "a page"});
    AlertRecorder alerts;
    ASSERT_TRUE(kovHostStartup());
    {
        // The inner block lets every interface pointer go before kovHostShutdown runs at the end
        // of the test.
        const KovStream2Vtbl methods = collectingMethods();
        CollectingStream stream{{&methods}, {}};
        KovPtr<KovNetworking> network = kovMake<KovNetworking>(CLSID_KovNetworking, IID_KovNetworking);
        KovPtr<KovNetworkIdle> idle = network.query<KovNetworkIdle>(IID_KovNetworkIdle);
        KovPtr<KovTransferStatus> status =
            kovMake<KovTransferStatus>(CLSID_KovDownloadStatus, IID_KovTransferStatus);
        KovPtr<KovDownloadStatusQuery> query =
            status.query<KovDownloadStatusQuery>(IID_KovDownloadStatusQuery);
        ASSERT_TRUE(network && idle && status && query);

        EXPECT_EQ(network->Fetch(network.get(), "ftp://host/a", &stream.face, status.get()),
                  KOV_E_BAD_ARGUMENT);
        // A URL longer than the program's is refused, not cut into another address and fetched.
        const std::string tooLong = "/" + std::string(kMaxUrlLength - server.url("/").size() + 1, 'a');
        // The path brings the whole URL to kMaxUrlLength + 1 characters. It is served all the
        // same, so that a count of 0 requests means it was refused and not merely missing.
        server.serve(tooLong, {.body = "too long"});
        EXPECT_EQ(network->Fetch(network.get(), server.url(tooLong).c_str(), &stream.face, status.get()),
                  KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(server.requests(tooLong), 0);
        // A stream or a status whose methods lead nowhere, or lack one that the transfer calls, is refused
        // before anything is fetched.
        KovStream2 nowhere{reinterpret_cast<const KovStream2Vtbl*>(16)};
        // The table address is not null, so a check for null alone would let it through.
        KovTransferStatus nothing{reinterpret_cast<const KovTransferStatusVtbl*>(16)};
        KovStream2Vtbl noWrite = methods;
        noWrite.Write = nullptr;
        CollectingStream writesNot{{&noWrite}, {}};
        const auto fetchPage = [&](KovStream2* into, KovTransferStatus* to) {
            return network->Fetch(network.get(), server.url("/page").c_str(), into, to);
        };
        // Each call pairs one bad argument with a good one, so that the refusal can only come from
        // the bad one.
        EXPECT_EQ(fetchPage(&nowhere, status.get()), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(fetchPage(&stream.face, &nothing), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(fetchPage(&writesNot.face, status.get()), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(server.requests("/page"), 0);
        ASSERT_EQ(network->Fetch(network.get(), server.url("/page").c_str(), &stream.face, status.get()),
                  KOV_OK);
        int32_t finished = 0, code = -1;
        uint32_t received = 0;
        for (int step = 0; step < 1000 && !finished; ++step) {
            (void)idle->Idle(idle.get());
            (void)query->Read(query.get(), &code, &received, nullptr, nullptr, &finished);
        }
        EXPECT_EQ(finished, 1);
        EXPECT_EQ(code, KOV_OK);
        EXPECT_EQ(received, 6u);
        EXPECT_EQ(stream.written, "a page");
        // Read while the test still holds both pointers. Letting them go must lower the count by
        // exactly two, which it would not do if the service kept the status alive.
        const int32_t held = kovLiveInterfaces();
        query.reset();
        status.reset();
        EXPECT_EQ(kovLiveInterfaces(), held - 2) << "the service lets go of the status once it told the end";
        EXPECT_EQ(network->Stop(network.get(), nullptr), KOV_OK);
    }
    {
        // What the stream refuses is lost: the transfer ends there as failed, not as complete.
        server.serve("/longer", {.body = "a longer page"});
        const KovStream2Vtbl methods = collectingMethods();
        // Room for 4 of the page's 13 bytes: the stream keeps "a lo", and the received count has
        // to be those 4, not what the server sent.
        CollectingStream stream{{&methods}, {}, 4};
        const Fetching fetching = fetchInto(server.url("/longer"), stream);
        EXPECT_EQ(fetching.finished, 1);
        EXPECT_EQ(fetching.code, KOV_E_STREAM_NO_ROOM);
        EXPECT_EQ(fetching.received, 4u);
        EXPECT_EQ(stream.written, "a lo");
    }
    kovHostShutdown();
}

}  // namespace
}  // namespace loom
