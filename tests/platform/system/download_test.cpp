#include "platform/system/download.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "platform/system/clock.h"
#include "platform/system/machine.h"
#include "support/loopback_server.h"
#include "support/temp_folder.h"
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

// A file that the networking service reads passes a piece at a time, never whole.
TEST_F(DownloadTest, ATakenFileIsReadAPieceAtATime) {
    const TempFolder folder;
    const std::string path = folder.hostPath("large.bin");
    const std::string content = std::string(3 << 20, 'a') + "end";
    std::ofstream(path, std::ios::binary) << content;
    Result<Download> download =
        Download::start("file://" + path, DownloadMethod::Get, {}, DownloadBuffer::Taken);
    ASSERT_TRUE(download);
    EXPECT_EQ(download->progress().total, content.size());
    std::string came;
    size_t largest = 0;
    Bytes piece;
    for (download->takeInto(piece); !piece.empty(); download->takeInto(piece)) {
        largest = std::max(largest, piece.size());
        came.append(piece.begin(), piece.end());
    }
    EXPECT_LE(largest, size_t(1) << 20);
    EXPECT_EQ(came, content);
    EXPECT_TRUE(download->progress().finished);
    EXPECT_EQ(download->progress().error, Error::None);
    EXPECT_EQ(download->progress().received, content.size());
}

// A file URL names a file of this machine with no host, "localhost" or a drive where the host stands; one
// with another host names a file of that machine, which is not read here, where its host was taken for a
// folder at the root.
TEST_F(DownloadTest, AFileUrlOfAnotherMachineReadsNoFileHere) {
    const TempFolder folder;
    const std::string path = folder.hostPath("data.bin");
    std::ofstream(path, std::ios::binary) << "bytes";
    ASSERT_TRUE(path.starts_with('/'));
    // The host is the path's first folder, so that taken as a folder it would name the file.
    const size_t firstEnd = path.find('/', 1);
    const std::string host = path.substr(1, firstEnd - 1);
    const std::string rest = path.substr(firstEnd);
    const struct {
        std::string url;
        bool read;
    } cases[] = {
        {"file://" + path, true},          {"file:" + path, true},
        {"file://localhost" + path, true}, {"FILE://LocalHost" + path, true},
        {"file://C:" + path, true},        {"file:///C:" + path, true},
        {"file://" + host + rest, false},  {"file://" + host + ".example.com" + path, false},
    };
    for (const auto& [url, read] : cases) {
        Result<Download> download = Download::start(url, DownloadMethod::Get, {}, DownloadBuffer::Whole);
        ASSERT_TRUE(download) << url;
        ASSERT_TRUE(download->progress().finished) << url;
        EXPECT_EQ(download->progress().error, read ? Error::None : Error::ReadFailed) << url;
        EXPECT_EQ(asText(download->take()), read ? "bytes" : "") << url;
    }
}

// Only a file of data is read: a pipe without a writer would hold the program in its opening for good, and a
// device or a folder has no end or no bytes to give.
TEST_F(DownloadTest, AFileUrlThatNamesNoFileOfDataFailsAtOnce) {
    const TempFolder folder;
    const std::string pipe = folder.hostPath("pipe");
    ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
    // An escaped NUL would end the path early, at a file that the URL does not name.
    std::ofstream(folder.hostPath("lesson.txt")) << "one two three";
    for (const std::string& path :
         {pipe, folder.hostPath(), std::string("/dev/zero"), folder.hostPath("lesson.txt") + "%00.png"}) {
        for (const DownloadBuffer buffer :
             {DownloadBuffer::Whole, DownloadBuffer::Streamed, DownloadBuffer::Taken}) {
            Result<Download> download = Download::start("file://" + path, DownloadMethod::Get, {}, buffer);
            ASSERT_TRUE(download) << path;
            EXPECT_TRUE(download->progress().finished) << path;
            EXPECT_EQ(download->progress().error, Error::ReadFailed) << path;
            EXPECT_TRUE(download->take().empty()) << path;
        }
    }
}

// On an injected clock a transfer waits for real for the other side's first answer, but once for the
// transfer: a side that never answers then lets the clock move on, so that its waiter's time-out comes.
TEST_F(DownloadTest, ASideThatNeverAnswersLetsAnInjectedClockMoveOn) {
    test::LoopbackServer server;
    server.serve("/mute", {.mute = true});
    const InjectedClock clock;
    const uint64_t patience = setAnswerPatienceForTesting(1'000'000);
    Result<Download> download = Download::start(server.url("/mute"));
    ASSERT_TRUE(download);
    const uint64_t startTick = tickCount64();
    const uint64_t giveUp = machineMicroseconds() + 8'000'000;
    while (tickCount64() - startTick < 5000 && machineMicroseconds() < giveUp) download->wait(250);
    EXPECT_GE(tickCount64() - startTick, 5000u);
    EXPECT_FALSE(download->progress().finished);
    download->abort();
    (void)setAnswerPatienceForTesting(patience);
}

}  // namespace
}  // namespace loom
