#include <courseloom/plugin.h>
#include <gtest/gtest.h>

#include "components/core/kov_core.h"
#include "components/host/host_classes.h"
#include "components/hosting.h"
#include "support/alert_recorder.h"
#include "support/loopback_server.h"

namespace loom {
namespace {

/// A stream that only collects what is written to it, as a module's own stream would.
struct CollectingStream {
    KovStream2 face;
    std::string written;
};

CollectingStream& collector(KovStream2* self) { return *reinterpret_cast<CollectingStream*>(self); }

KovResult query(KovStream2*, const KovGuid*, void** out) { return *out = nullptr, KOV_E_NO_INTERFACE; }
int32_t refer(KovStream2*) { return 1; }
KovResult write(KovStream2* self, const void* buffer, uint32_t count, uint32_t* done) {
    collector(self).written.append(static_cast<const char*>(buffer), count);
    if (done) *done = count;
    return KOV_OK;
}

KovStream2Vtbl collectingMethods() {
    KovStream2Vtbl methods{};
    methods.QueryInterface = query;
    methods.AddRef = refer;
    methods.Release = refer;
    methods.Write = write;
    return methods;
}

TEST(NetworkingClass, FetchesIntoAModulesStreamAndReports) {
    test::LoopbackServer server;
    server.serve("/page", {.body = "a page"});
    AlertRecorder alerts;
    ASSERT_TRUE(kovHostStartup());
    {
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
        const int32_t held = kovLiveInterfaces();
        query.reset();
        status.reset();
        EXPECT_EQ(kovLiveInterfaces(), held - 2) << "the service lets go of the status once it told the end";
        EXPECT_EQ(network->Stop(network.get(), nullptr), KOV_OK);
    }
    kovHostShutdown();
}

}  // namespace
}  // namespace loom
