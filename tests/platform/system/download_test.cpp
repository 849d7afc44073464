#include "platform/system/download.h"

#include <gtest/gtest.h>

#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "support/loopback_server.h"
#include "support/window_fixture.h"

namespace loom {
namespace {

using DownloadTest = WindowFixture;

TEST_F(DownloadTest, ATakenTransferHoldsAFastSenderBack) {
    test::LoopbackServer server;
    server.serve("/endless",
                 {.body = std::string(1 << 20, 'x'), .repeats = uint64_t(1) << 20, .announceLength = false});
    Result<Download> download =
        Download::start(server.url("/endless"), DownloadMethod::Get, {}, DownloadBuffer::Taken);
    ASSERT_TRUE(download);
    // For two seconds nothing is taken, while the transfer is given every chance to read.
    const uint64_t end = machineMicroseconds() + 2'000'000;
    while (machineMicroseconds() < end) {
        download->wait(10);
        clockSleep(10);
    }
    uint64_t waiting = 0;
    Bytes piece;
    for (download->takeInto(piece); !piece.empty(); download->takeInto(piece)) waiting += piece.size();
    EXPECT_GT(waiting, 0u);
    EXPECT_LE(waiting, uint64_t(64) << 20);
    download->abort();
}

}  // namespace
}  // namespace loom
