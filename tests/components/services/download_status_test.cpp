/*
 * Drives one download status object through two of its interfaces: reports go in through the
 * transfer side, and the waiter reads the totals and flags back through the query side. An
 * injected clock decides when the transfer counts as silent, so no real time has to pass.
 */
#include <courseloom/plugin.h>
#include <gtest/gtest.h>

#include "components/core/kov_core.h"
#include "components/hosting.h"
#include "platform/system/clock.h"
#include "support/alert_recorder.h"

namespace loom {
namespace {

// The -1 defaults are values the test never expects back, so a field that Read left unwritten
// shows up in the comparisons.
struct Read {
    int32_t status = -1;
    uint32_t received = 0, total = 0;
    int32_t silent = -1, finished = -1;
};

Read readOf(const KovPtr<KovDownloadStatusQuery>& query) {
    Read read;
    EXPECT_EQ(
        query->Read(query.get(), &read.status, &read.received, &read.total, &read.silent, &read.finished),
        KOV_OK);
    return read;
}

TEST(DownloadStatusClass, TakesTheReportsOfATransferAndTellsTheWaiter) {
    InjectedClock clock;
    AlertRecorder alerts;
    ASSERT_TRUE(kovHostStartup());
    {
        // The inner block releases both interface pointers before the host is shut down.
        KovPtr<KovTransferStatus> status =
            kovMake<KovTransferStatus>(CLSID_KovDownloadStatus, IID_KovTransferStatus);
        ASSERT_TRUE(status);
        KovPtr<KovDownloadStatusQuery> query =
            status.query<KovDownloadStatusQuery>(IID_KovDownloadStatusQuery);
        ASSERT_TRUE(query);

        EXPECT_EQ(query->SetInterval(query.get(), 1000), KOV_OK);
        EXPECT_EQ(status->Progress(status.get(), 0, 0, 0, 500, 0, 100), KOV_OK);
        clock.advance(600);
        (void)status->Progress(status.get(), 0, 0, 0, 500, 0, 100);
        Read read = readOf(query);
        // The last argument of Progress is added up, 100 + 100, while the announced total of 500
        // is not.
        EXPECT_EQ(read.received, 200u);
        EXPECT_EQ(read.total, 500u);
        EXPECT_EQ(read.silent, 0);
        EXPECT_EQ(read.finished, 0);

        // This brings the clock to 1000 ticks after the latest report, exactly one interval, which
        // already counts as silent.
        clock.advance(1000);
        EXPECT_EQ(readOf(query).silent, 1);
        // Once silent, a trickle of bytes no longer counts as activity.
        (void)status->Progress(status.get(), 0, 0, 0, 500, 0, 1);
        EXPECT_EQ(readOf(query).silent, 1);

        (void)status->Finished(status.get(), 7, 0);
        read = readOf(query);
        EXPECT_EQ(read.status, 7);
        EXPECT_EQ(read.finished, 1);
        EXPECT_EQ(query->Read(query.get(), nullptr, nullptr, nullptr, nullptr, nullptr), KOV_OK);

        // Without an interval the transfer is never silent, and the flag is left as it was.
        (void)query->SetInterval(query.get(), 0x10000);
        // Longer than 0x10000 (65536) ticks, so the value cannot merely have been taken as a long
        // interval.
        clock.advance(100000);
        int32_t silent = 5;
        (void)query->Read(query.get(), nullptr, nullptr, nullptr, &silent, nullptr);
        EXPECT_EQ(silent, 5);

        // An out argument that a module gave and that leads nowhere writable is refused, not written.
        static const int32_t kReadOnly = 3;
        auto* readOnly = const_cast<int32_t*>(&kReadOnly);
        // Address 16 lies in the first page, which is never mapped.
        auto* unmapped = reinterpret_cast<uint32_t*>(uintptr_t(16));
        (void)query->SetInterval(query.get(), 1000);
        // Each call passes one bad pointer and null for the rest, so the refusal can only come
        // from that argument.
        EXPECT_EQ(query->Read(query.get(), readOnly, nullptr, nullptr, nullptr, nullptr), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(query->Read(query.get(), nullptr, unmapped, nullptr, nullptr, nullptr), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(query->Read(query.get(), nullptr, nullptr, unmapped, nullptr, nullptr), KOV_E_BAD_ARGUMENT);
        // The interval had to be set again for this case, since without one the silent flag is not
        // written at all.
        EXPECT_EQ(query->Read(query.get(), nullptr, nullptr, nullptr, readOnly, nullptr), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(query->Read(query.get(), nullptr, nullptr, nullptr, nullptr, readOnly), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(kReadOnly, 3);
        EXPECT_EQ(readOf(query).status, 7);
    }
    kovHostShutdown();
}

}  // namespace
}  // namespace loom
