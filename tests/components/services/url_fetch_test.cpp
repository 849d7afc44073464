/*
 * Checks fetching by URL from end to end: whole downloads, sinks, posts, probes, time-outs,
 * cancelling and the table that keeps each URL's data for the run. Most tests share a fixture that
 * starts the component host and the download table, serves a few standard pages from a loopback
 * server and measures waits on an injected clock. Two further tests replace the networking class
 * with modules of their own, which must be registered while the host is shut down, to see how the
 * fetch deals with what a module writes, reports or refuses. The last tests cover address
 * comparison and the file part of a URL without any transfer.
 */
#include "components/services/url_fetch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "components/core/kov_core.h"
#include "components/host/host_classes.h"
#include "components/hosting.h"
#include "components/services/download_stream.h"
#include "components/services/download_table.h"
#include "core/files/fs_file.h"
#include "core/files/fs_paths.h"
#include "core/files/net_profile.h"
#include "core/memory.h"
#include "core/settings/folders.h"
#include "core/text/strings.h"
#include "core/text/url.h"
#include "platform/base/scope.h"
#include "platform/system/download.h"
#include "platform/system/paths.h"
#include "storage/records/record_files.h"
#include "support/alert_recorder.h"
#include "support/loopback_server.h"
#include "support/temp_folder.h"
#include "support/window_fixture.h"

namespace loom {
namespace {

using test::LoopbackReply;
using test::LoopbackServer;

class UrlFetch : public WindowFixture {
protected:
    // The members, server included, exist before this body runs, so pages can be served here. The
    // profiler's counters are reset for each test, which lets tests expect exact totals. The
    // destructor undoes the table and the host in reverse order.
    UrlFetch() {
        netProfReset();
        rmInit();
        EXPECT_TRUE(kovHostStartup());
        EXPECT_TRUE(inetDownloadsInit());
        server.serve("/lesson.txt", {.body = "one\r\ntwo"});
        // With no length announced and a stall after 0 bytes, no part of the body ever arrives.
        // "/stalls" differs in that 100 of its announced 1000 bytes do come, which leads to
        // another alert.
        server.serve("/silent", {.body = std::string(1000, 'x'), .stallAfter = 0, .announceLength = false});
        server.serve("/stalls", {.body = std::string(1000, 'x'), .stallAfter = 100});
        // A redirect from the server to a local file; FailsWithoutData expects it to bring
        // nothing.
        server.serve("/away", {.redirectTo = "file:///etc/hostname"});
    }
    ~UrlFetch() override {
        inetDownloadsFree();
        kovHostShutdown();
    }

    /// The milliseconds that a fetch took on the injected clock.
    uint64_t timed(const std::function<void()>& fetch) {
        const uint64_t start = clock.ticks();
        fetch();
        return clock.ticks() - start;
    }

    // The waits are measured on this clock, so bounds in milliseconds are bounds on injected time
    // and not on how long the test runs.
    InjectedClock clock;
    AlertRecorder alerts;
    LoopbackServer server;
};

TEST_F(UrlFetch, BringsWhatTheServerSent) {
    const Fetched fetched = inetFetch({.url = server.url("/lesson.txt")});
    EXPECT_EQ(fetched.error, Error::None);
    EXPECT_EQ(asText(fetched.data), "one\r\ntwo");
    EXPECT_EQ(fetched.received, 8u);
    EXPECT_EQ(fetched.fileName, "lesson.txt");
    // The total runs on across fetches: 8 bytes from the server, then 4 more from the local file
    // make the 12 expected below. Both kinds of URL count as external.
    EXPECT_EQ(netProfQuery(NetSource::External, NetFigure::TotalBytes), 8);

    TempFolder folder;
    const FileRef file = folder.write("local.txt", "here");
    const Fetched local = inetFetch({.url = "file://" + *pathToHost(file.path)});
    EXPECT_EQ(asText(local.data), "here");
    EXPECT_EQ(netProfQuery(NetSource::External, NetFigure::TotalBytes), 12);
}

// A sparse file, which takes no room on the disk, of exactly 4 GB: its count ends at 0 in 32 bits.
TEST_F(UrlFetch, ADownloadOfFourGigabytesIsCountedWhole) {
    // The cast comes before the shift, as shifting a 32-bit 1 by 32 places is undefined. The sink
    // below only counts, so the 4 GB are never held in memory, and its own 64-bit sum checks the
    // received figure independently.
    constexpr uint64_t kSize = uint64_t(1) << 32;
    const TempFolder folder;
    const std::string path = folder.hostPath("sparse.bin");
    std::ofstream(path).close();
    std::filesystem::resize_file(path, kSize);
    uint64_t taken = 0;
    const Fetched fetched = inetFetch({.url = "file://" + path, .sink = [&](ByteView bytes) {
                                           taken += bytes.size();
                                           return Error::None;
                                       }});
    EXPECT_EQ(fetched.error, Error::None);
    EXPECT_EQ(fetched.received, kSize);
    EXPECT_EQ(taken, kSize);
}

// A file URL names its file however its name is spelt: in the program's own characters, with the UTF-8 of
// the host's name escaped (as the program's own file URLs for the browser are, and the desktop's), with
// the program's own bytes escaped, and with a "%" that begins no escape as itself; also behind a drive, and
// with the machine's own name for itself as the host.
TEST_F(UrlFetch, AFileUrlNamesItsFileInEverySpelling) {
    TempFolder folder;
    folder.write("caf\xC3\xA9 100%.txt", "here");
    const std::string base = "file://" + folder.hostPath();
    const std::string drive = "file:///" + strReplaceChar(folder.path(), '\\', '/');
    // The byte E9 and the UTF-8 pair C3 A9 are the same accented letter, so all seven spellings
    // lead to the one file written above. Hexadecimal digits count in either case.
    for (const std::string& url :
         {base + "caf\xE9 100%.txt", base + "caf%C3%A9%20100%25.txt", base + "caf%E9%20100%25.txt",
          base + "caf%c3%a9 100%.txt", drive + "caf%C3%A9%20100%25.txt", drive + "caf\xE9 100%.txt",
          "file://LocalHost" + folder.hostPath() + "caf%C3%A9%20100%25.txt"}) {
        const Fetched fetched = inetFetch({.url = url});
        EXPECT_EQ(fetched.error, Error::None) << url;
        EXPECT_EQ(asText(fetched.data), "here") << url;
    }
    // The "%2." is no escape, since "." is no hexadecimal digit, so the "%" stands for itself. The
    // name asked for then ends in "100%2.txt", which does not exist.
    EXPECT_EQ(inetFetch({.url = base + "caf%C3%A9%20100%2.txt"}).error, Error::FileNotFound);
}

TEST_F(UrlFetch, FailsWithoutData) {
    // A page not served, a redirect to a file, a scheme that is not fetched, a refused connection
    // and an empty URL all end in the same error, without an alert and without counting as
    // cancelled.
    for (const std::string& url : {server.url("/missing"), server.url("/away"), std::string("ftp://host/a"),
                                   std::string("http://127.0.0.1:1/refused"), std::string()}) {
        const Fetched fetched = inetFetch({.url = url});
        EXPECT_EQ(fetched.error, Error::FileNotFound) << url;
        EXPECT_TRUE(fetched.data.empty()) << url;
        EXPECT_FALSE(fetched.cancelled) << url;
    }
    EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(UrlFetch, MoreThanCanBeHeldFailsAsOutOfMemory) {
    // Announced beyond what a stream holds: the transfer ends at its headers.
    server.serve("/huge", {.body = std::string(100, 'x'), .stallAfter = 100, .claimedLength = 5ull << 32});
    // The claimed length is 5 times 2^32, whose low 32 bits are all 0: cut to 32 bits it would
    // look like an empty reply and not like one too large.
    const Fetched fetched = inetFetch({.url = server.url("/huge")});
    EXPECT_EQ(fetched.error, Error::OutOfMemory);
    EXPECT_TRUE(fetched.data.empty());
    // A failure after this one has to give its own reason; the out-of-memory error must not linger
    // into the next fetch.
    EXPECT_EQ(inetFetch({.url = server.url("/missing")}).error, Error::FileNotFound);
}

TEST_F(UrlFetch, AUrlLongerThanTheLimitIsNotAsked) {
    // The URL of "/" already holds the slash, so adding this many letters gives exactly
    // kMaxUrlLength, which is still allowed. One letter more is refused, and the request count
    // shows that the server was never asked.
    const size_t room = kMaxUrlLength - server.url("/").size();
    const std::string longest = "/" + std::string(room, 'a');
    const std::string tooLong = longest + "a";
    server.serve(longest, {.body = "fits"});
    server.serve(tooLong, {.body = "does not"});
    EXPECT_EQ(asText(inetFetch({.url = server.url(longest)}).data), "fits");
    EXPECT_EQ(inetFetch({.url = server.url(tooLong)}).error, Error::FileNotFound);
    EXPECT_EQ(server.requests(tooLong), 0);
    KovStream* stream = nullptr;
    EXPECT_EQ(urlOpenStream(server.url(tooLong).c_str(), &stream), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(stream, nullptr);
}

TEST_F(UrlFetch, ATimeOutEndsASilentTransferWithoutAQuestion) {
    Fetched fetched;
    const uint64_t took =
        timed([&] { fetched = inetFetch({.url = server.url("/silent"), .timeoutMs = 2000}); });
    EXPECT_EQ(fetched.error, Error::FileNotFound);
    // The error is the same as for a missing page; only the cancelled flag tells that the fetch
    // gave up waiting.
    EXPECT_TRUE(fetched.cancelled);
    EXPECT_GE(took, 2000u);
    EXPECT_LT(took, 2500u);
    EXPECT_TRUE(alerts.shown().empty());
}

TEST_F(UrlFetch, WithoutATimeOutTheUserIsAskedAfterThirtySilentSeconds) {
    alerts.answerNext(AlertAnswer::First);   // Continue
    alerts.answerNext(AlertAnswer::Second);  // Skip
    Fetched fetched;
    // Continue grants another thirty seconds and Skip ends the fetch at the next question, so two
    // answers make 2 x 30000 = 60000 ms.
    const uint64_t took = timed([&] { fetched = inetFetch({.url = server.url("/stalls")}); });
    EXPECT_EQ(fetched.error, Error::FileNotFound);
    ASSERT_EQ(alerts.shown().size(), 2u);
    EXPECT_EQ(alerts.shown()[0].alert, Alert::DownloadStalled);
    EXPECT_NE(alerts.lastText().find("100 of 1000 bytes"), std::string::npos);
    EXPECT_NE(alerts.lastText().find(server.url("/stalls")), std::string::npos);
    EXPECT_GE(took, 60000u);
    EXPECT_LT(took, 66000u);  // The first bytes may come a few steps late on a busy machine.

    alerts.take();
    alerts.answerNext(AlertAnswer::Second);
    (void)inetFetch({.url = server.url("/silent")});
    // Here no byte came at all, so the question is DownloadSilent and has no progress to show,
    // unlike DownloadStalled above.
    EXPECT_EQ(alerts.take(), std::vector{Alert::DownloadSilent});
}

// The profiler's report and the question about a silent transfer name the address without its password.
TEST_F(UrlFetch, APasswordInTheAddressIsNeitherReportedNorShown) {
    // The file in the data folder has to exist before netProfStartup is called. On the way out it
    // is deleted and the startup is run again, so that later tests do not inherit the switch.
    const FileRef switchFile = fileRefWithName(appDataFolderRef(true), "NETPROF.on");
    ASSERT_FALSE(failed(fsWriteFile(switchFile, asBytes(std::string_view("on")))));
    netProfStartup();
    const ScopeExit off([&] {
        static_cast<void>(fsDelete(switchFile));
        netProfStartup();
    });
    const auto withUser = [&](std::string_view path) {
        std::string url = server.url(path);
        return url.insert(url.find("://") + 3, "ann:secret@");
    };
    // The fetch itself must still work with the password in the address; only what is shown or
    // written leaves it out.
    EXPECT_EQ(asText(inetFetch({.url = withUser("/lesson.txt")}).data), "one\r\ntwo");
    alerts.answerNext(AlertAnswer::Second);
    (void)inetFetch({.url = withUser("/silent")});
    EXPECT_EQ(alerts.lastText().find("secret"), std::string::npos) << alerts.lastText();
    EXPECT_NE(alerts.lastText().find(urlWithoutPassword(withUser("/silent"))), std::string::npos);
    EXPECT_EQ(alerts.take(), std::vector{Alert::DownloadSilent});

    ASSERT_TRUE(netProfReport());
    const FileRef report = fileRefWithName(appDataFolderRef(true), "NETPROF.txt");
    const ScopeExit gone([&] { static_cast<void>(fsDelete(report)); });
    const auto text = fsReadFile(report);
    ASSERT_TRUE(text);
    EXPECT_EQ(asText(*text).find("secret"), std::string::npos) << asText(*text);
    // The absence of the password alone would also hold for an empty report, so the address
    // without it has to be there.
    EXPECT_NE(asText(*text).find(urlWithoutPassword(withUser("/lesson.txt"))), std::string::npos);
}

TEST_F(UrlFetch, EscCancelsAndOtherKeysStay) {
    // The key is in the queue before the fetch begins, and the wait has to find it there. The
    // check after the fetch makes sure that the Esc was removed and does not reach the next
    // reader.
    injectKey(VirtualKey::Escape, true);
    Fetched fetched = inetFetch({.url = server.url("/silent"), .timeoutMs = 5000});
    EXPECT_TRUE(fetched.cancelled);
    EXPECT_FALSE(peekMessage({.range = Msg::KeyDown}));

    injectKey(letterKey('A'), true);
    const uint64_t took =
        timed([&] { fetched = inetFetch({.url = server.url("/silent"), .timeoutMs = 1000}); });
    EXPECT_GE(took, 1000u);
    // Peeking leaves the A in the queue, which the next step needs: there the Esc stands behind
    // it, and the wait has to find it without taking the A.
    const std::optional<Message> kept = peekMessage({.range = Msg::KeyDown});
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->key(), letterKey('A'));

    // An Esc typed after that key cancels too, and the key still waits for whoever reads it.
    injectKey(VirtualKey::Escape, true);
    fetched = inetFetch({.url = server.url("/silent"), .timeoutMs = 5000});
    EXPECT_TRUE(fetched.cancelled);
    EXPECT_EQ(takeMessage({.range = Msg::KeyDown})->key(), letterKey('A'));
    EXPECT_FALSE(peekMessage({.range = Msg::KeyDown})) << "the Esc was taken";
}

TEST_F(UrlFetch, AProbeNeedsOnlyTheFirstBytes) {
    // A hundred bytes of a page that never completes are enough for an answer, whereas "/silent"
    // sends none and ends at its time-out.
    EXPECT_EQ(inetProbe(server.url("/stalls"), 0).answer, ProbeAnswer::Answers);
    EXPECT_EQ(inetProbe(server.url("/silent"), 500).answer, ProbeAnswer::Silent);
    // This error page has a body, so bytes do arrive; the status must decide, or a dead link would
    // pass as answering.
    server.serve("/gone", {.body = "An error page", .status = 404});
    for (const std::string_view path : {"/missing", "/gone"}) {
        const Probed missing = inetProbe(server.url(path), 5000);
        EXPECT_EQ(missing.answer, ProbeAnswer::None) << path;
        EXPECT_EQ(missing.error, Error::FileNotFound) << path;
    }
}

// A link check of an address that takes the connection and never answers ends at its time-out, also on an
// injected clock, which moves on once the transfer has waited for the first answer for real.
TEST_F(UrlFetch, AProbeOfAnAddressThatNeverAnswersEndsAtItsTimeOut) {
    server.serve("/mute", {.mute = true});
    // The setter hands back the former patience, which the last line of the test puts back.
    const uint64_t patience = setAnswerPatienceForTesting(500'000);
    const uint64_t start = machineMicroseconds();
    Probed probed;
    // Two clocks are read around the probe. The injected one must reach the full 5000 ms, while
    // the machine's own must stay under 4 seconds, which it could not if every step waited for the
    // answer again.
    const uint64_t took = timed([&] { probed = inetProbe(server.url("/mute"), 5000); });
    EXPECT_EQ(probed.answer, ProbeAnswer::Silent);
    EXPECT_GE(took, 5000u);
    EXPECT_LT(machineMicroseconds() - start, 4'000'000u) << "each step waited for the answer anew";
    (void)setAnswerPatienceForTesting(patience);
}

TEST_F(UrlFetch, APostSendsItsBody) {
    server.serve("/form", {.body = "thanks"});
    const std::string body = "name=ann";
    const Fetched fetched = inetFetch({.url = server.url("/form"), .post = true, .body = asBytes(body)});
    EXPECT_EQ(asText(fetched.data), "thanks");
    EXPECT_EQ(server.received("/form"), body);
}

TEST_F(UrlFetch, APostWhoseReplyHasNoEndStopsAtWhatItKeeps) {
    // 8 << 20 is 8388608 bytes. The lower limit lets the test reach it quickly, and the scope exit
    // sets the usual one again however the test ends.
    constexpr uint64_t kKept = 8 << 20;
    setWholeDownloadLimitForTesting(kKept);
    const ScopeExit usual([] { setWholeDownloadLimitForTesting(kWholeDownloadMost); });
    server.serve("/endless",
                 {.body = std::string(1 << 20, 'x'), .repeats = 1 << 20, .announceLength = false});
    server.serve("/announced",
                 {.body = std::string(100, 'x'), .stallAfter = 100, .claimedLength = kKept + 1});
    // The first reply announces no length and could run to 2^40 bytes, so only counting what
    // arrives can end it. The second claims one byte over the limit but sends just 100, so it has
    // to fail on its announcement.
    for (const std::string_view path : {"/endless", "/announced"}) {
        const Fetched fetched = inetFetch({.url = server.url(path), .post = true, .body = asBytes("a=1")});
        EXPECT_EQ(fetched.error, Error::OutOfMemory) << path;
        EXPECT_TRUE(fetched.data.empty()) << path;
    }
    server.serve("/kept", {.body = std::string(kKept, 'y')});
    // A reply of exactly the limit is still kept whole: the limit is inclusive.
    EXPECT_EQ(inetFetch({.url = server.url("/kept"), .post = true}).data.size(), kKept);
}

TEST_F(UrlFetch, EachUrlIsFetchedOncePerRun) {
    const std::string url = server.url("/lesson.txt");
    // Only the first round reaches the server; the other two are answered from the download table.
    // Dropping the entry below makes the next call ask again, which brings the request count to 2.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(asText(inetFetchKept({.url = url}).data), "one\r\ntwo");
    EXPECT_EQ(server.requests("/lesson.txt"), 1);

    EXPECT_EQ(inetDownloadDrop(url), Error::None);
    EXPECT_EQ(inetDownloadFind(url).error(), Error::LibraryNotFound);
    (void)inetFetchKept({.url = url});
    EXPECT_EQ(server.requests("/lesson.txt"), 2);
}

/// A networking module of the test's own: each idle call writes one piece of its page into the stream it
/// was given, reporting the bytes, and the call after the last piece reports the end.
struct ModuleNetwork {
    // The host creates the module's object and the test never sees it, so what the test sets and
    // counts is static. These values last from one fetch to the next and have to be reset by hand.
    static inline int idles = 0;
    static inline int stops = 0;
    // Starts as something other than null, so that finding null later proves that stop was called
    // with it.
    static inline void* stopArgument = reinterpret_cast<void*>(1);
    static inline std::vector<std::string> pieces;
    static inline uint32_t total = 0;   ///< What the module announces.
    static inline bool silent = false;  ///< Reports nothing at all.

    KovPtr<KovStream2> into;
    KovPtr<KovTransferStatus> status;
    // Belongs to the object and not to the class, so a newly made module begins again at the first
    // piece.
    size_t next = 0;

    static ModuleNetwork& of(const void* self) { return hostFields<ModuleNetwork>(self); }

    static KovResult fetch(KovNetworking* self, const char*, KovStream2* into,
                           KovTransferStatus* status) noexcept {
        // Nothing is written yet: both pointers are kept for the idle calls and let go in stop,
        // which the live interface count after the fetch depends on.
        of(self).into = KovPtr<KovStream2>::share(into);
        of(self).status = KovPtr<KovTransferStatus>::share(status);
        return KOV_OK;
    }
    static KovResult reserved(KovNetworking*) noexcept { return KOV_E_NOT_IN_AUTHORING; }
    static KovResult stop(KovNetworking* self, void* argument) noexcept {
        ++stops;
        stopArgument = argument;
        of(self).into = {};
        of(self).status = {};
        return KOV_OK;
    }
    static KovResult idleReserved(KovNetworkIdle*) noexcept { return KOV_E_NOT_IN_AUTHORING; }
    static KovResult idle(KovNetworkIdle* self) noexcept {
        ++idles;
        ModuleNetwork& network = of(self);
        KovTransferStatus* status = network.status.get();
        // There is no status before a fetch and none after a stop, and an idle call at such a time
        // has nothing to do.
        if (!status || silent) return KOV_OK;
        // The end is tested before a piece is taken. Three pieces thus need four idle calls, and
        // an empty list ends at the first call without any write.
        if (network.next == pieces.size()) return status->vtbl->Finished(status, KOV_OK, 0);
        const std::string& piece = pieces[network.next++];
        uint32_t written = 0;
        (void)network.into->Write(network.into.get(), piece.data(), uint32_t(piece.size()), &written);
        // The last argument is the size of this piece as the stream took it, not a running sum.
        return status->vtbl->Progress(status, KOV_OK, 0, 0, total, 0, written);
    }
};

constexpr KovNetworkingVtbl kModuleNetworkMethods = {KOV_HOST_UNKNOWN(KovNetworking), ModuleNetwork::fetch,
                                                     ModuleNetwork::reserved, ModuleNetwork::reserved,
                                                     ModuleNetwork::stop};
constexpr KovNetworkIdleVtbl kModuleIdleMethods = {KOV_HOST_UNKNOWN(KovNetworkIdle),
                                                   ModuleNetwork::idleReserved, ModuleNetwork::idle};
// Both interfaces belong to one object, so the idle interface works on the stream and status that
// fetch stored.
constexpr HostInterface kModuleNetworkInterfaces[] = {
    {&IID_KovNetworking, makeHostInterface<kModuleNetworkMethods>},
    {&IID_KovNetworkIdle, makeHostInterface<kModuleIdleMethods>},
};

TEST(UrlFetchThroughTheNetworkingModule, TakesWhatTheModuleWroteAndLetsItGo) {
    // The program's own classes have to be gone before the test's class is added under the same
    // class identifier, and the host is started only after that. The end of the test clears the
    // classes again.
    kovHostShutdown();
    kovClearBuiltinClasses();
    static const HostClass moduleClass =
        hostClassOf<ModuleNetwork>(&CLSID_KovNetworking, kModuleNetworkInterfaces);
    ASSERT_EQ(kovAddBuiltinClass(moduleClass), Error::None);
    ASSERT_TRUE(kovHostStartup());
    AlertRecorder alerts;
    const int32_t live = kovLiveInterfaces();

    // More than the stream's first block, so that the block grows and only what came is kept.
    ModuleNetwork::pieces = {"first ", std::string(600, 'x'), " last"};
    const Fetched fetched = inetFetch({.url = "http://nowhere.invalid/dir/page.txt"});
    EXPECT_EQ(fetched.error, Error::None);
    EXPECT_EQ(asText(fetched.data), "first " + std::string(600, 'x') + " last");
    // 6 + 600 + 5 bytes.
    EXPECT_EQ(fetched.received, 611u);
    EXPECT_EQ(fetched.fileName, "page.txt");
    EXPECT_EQ(ModuleNetwork::idles, 4) << "one idle call in each step of the wait";
    EXPECT_EQ(ModuleNetwork::stops, 1);
    EXPECT_EQ(ModuleNetwork::stopArgument, nullptr);
    EXPECT_EQ(kovLiveInterfaces(), live) << "the fetch lets every object go";

    // A module that announces its length and writes it in many pieces: the stream's block makes room for all
    // of it at its first move after the announcement, and is handed over as it is.
    ModuleNetwork::pieces.assign(200, std::string(5000, 'y'));
    // Equal to the sum of the pieces, so that the announcement is exact. It is set back to 0
    // below, as it would otherwise be announced for the later fetches too.
    ModuleNetwork::total = 200 * 5000;
    const size_t before = memMoveCount();
    const Fetched large = inetFetch({.url = "http://nowhere.invalid/large"});
    EXPECT_EQ(large.error, Error::None);
    EXPECT_EQ(large.data, Bytes(200 * 5000, 'y'));
    // Growing at each of the 200 writes would show here as far more moves.
    EXPECT_LE(memMoveCount() - before, 3u) << "not at every write";
    ModuleNetwork::total = 0;

    // A module that brings nothing has not delivered, though it tells the end.
    ModuleNetwork::pieces = {};
    // The module ends with KOV_OK here, so the missing bytes alone make it a failure.
    EXPECT_EQ(inetFetch({.url = "http://nowhere.invalid/empty"}).error, Error::FileNotFound);
    EXPECT_TRUE(alerts.shown().empty());

    // One whose idle call returns at once while nothing comes: the wait sleeps between its steps.
    ModuleNetwork::silent = true;
    ModuleNetwork::idles = 0;
    const Fetched silent = inetFetch({.url = "http://nowhere.invalid/silent", .timeoutMs = 500});
    EXPECT_TRUE(silent.cancelled);
    // No clock is injected in this test, so the 500 ms are real. Fewer than 200 idle calls in that
    // time means more than 2.5 ms for each on average.
    EXPECT_LT(ModuleNetwork::idles, 200) << "the wait spun";
    ModuleNetwork::silent = false;

    kovHostShutdown();
    kovClearBuiltinClasses();
}

/// A damaged networking module: it says that it has no idle interface, yet leaves its own pointer where the
/// interface was asked for, and brings its page at once from inside the fetch.
struct LyingNetwork {
    static inline int reservedCalls = 0;

    static KovResult query(KovNetworking* self, const KovGuid* iid, void** out) noexcept {
        // The pointer is handed out without a reference being added. A caller that goes by the
        // pointer and not by the result would call through the wrong table and release a reference
        // it never had.
        if (*iid == IID_KovNetworkIdle) {
            *out = self;
            return KOV_E_NO_INTERFACE;
        }
        return HostUnknown<KovNetworking>::query(self, iid, out);
    }
    static KovResult fetch(KovNetworking*, const char*, KovStream2* into,
                           KovTransferStatus* status) noexcept {
        // Stream and status are used before fetch returns and are not kept, so the caller has to
        // notice an end that was reported before its wait began.
        uint32_t written = 0;
        (void)into->vtbl->Write(into, "page", 4, &written);
        (void)status->vtbl->Progress(status, KOV_OK, 0, 0, 4, 0, written);
        (void)status->vtbl->Finished(status, KOV_OK, 0);
        return KOV_OK;
    }
    // An idle call made through this table by mistake would land here: the entry after the three
    // basic methods and one more is Idle in the idle table and the first reserved one in this.
    static KovResult reserved(KovNetworking*) noexcept {
        ++reservedCalls;
        return KOV_E_NOT_IN_AUTHORING;
    }
    static KovResult stop(KovNetworking*, void*) noexcept { return KOV_OK; }
};

constexpr KovNetworkingVtbl kLyingNetworkMethods = {LyingNetwork::query,
                                                    HostUnknown<KovNetworking>::addRef,
                                                    HostUnknown<KovNetworking>::release,
                                                    LyingNetwork::fetch,
                                                    LyingNetwork::reserved,
                                                    LyingNetwork::reserved,
                                                    LyingNetwork::stop};
constexpr HostInterface kLyingNetworkInterfaces[] = {
    {&IID_KovNetworking, makeHostInterface<kLyingNetworkMethods>},
};

TEST(UrlFetchThroughTheNetworkingModule, AnInterfaceThatTheModuleRefusesIsNotUsed) {
    kovHostShutdown();
    kovClearBuiltinClasses();
    // The module keeps no state of its own, so its objects have no fields.
    struct Fields {};
    static const HostClass moduleClass = hostClassOf<Fields>(&CLSID_KovNetworking, kLyingNetworkInterfaces);
    ASSERT_EQ(kovAddBuiltinClass(moduleClass), Error::None);
    ASSERT_TRUE(kovHostStartup());
    const int32_t live = kovLiveInterfaces();

    const Fetched fetched = inetFetch({.url = "http://nowhere.invalid/page"});
    EXPECT_EQ(fetched.error, Error::None);
    EXPECT_EQ(asText(fetched.data), "page");
    EXPECT_EQ(LyingNetwork::reservedCalls, 0) << "its fetching interface was taken for the idle one";
    EXPECT_EQ(kovLiveInterfaces(), live) << "what it handed with its refusal was released as a reference";

    kovHostShutdown();
    kovClearBuiltinClasses();
}

TEST(DownloadTable, MatchesCaseOnlyInSchemeAndHost) {
    struct Case {
        std::string_view a, b;
        bool same;
    };
    // For a file URL only the scheme ignores case, as there is no host. Two empty addresses count
    // as different, so an entry without a URL matches nothing, not even another such entry.
    for (const Case& c : std::initializer_list<Case>{
             {"http://Host/A.txt", "HTTP://host/A.txt", true},
             {"http://host/A.txt", "http://host/a.txt", false},
             {"file:C:/A.txt", "FILE:C:/A.txt", true},
             {"file:C:/A.txt", "file:C:/a.txt", false},
             {"", "", false},
             {"", "http://host/a", false},
         }) {
        EXPECT_EQ(urlSameAddress(c.a, c.b), c.same) << c.a << " " << c.b;
    }

    rmInit();
    ASSERT_TRUE(inetDownloadsInit());
    EXPECT_EQ(inetDownloadAdd("http://HOST/a", "a", {1, 2}), Error::None);
    EXPECT_EQ(inetDownloadAdd("", "none", {3}), Error::None);
    // Stored under HOST and found under host, while a path in another case is not found below.
    EXPECT_EQ(*inetDownloadFind("http://host/a"), (Bytes{1, 2}));
    EXPECT_EQ(inetDownloadFind("http://host/b").error(), Error::LibraryNotFound);
    EXPECT_EQ(inetDownloadFind("http://host/A").error(), Error::LibraryNotFound);
    inetDownloadsFree();
    // Once the table is freed, adding fails with the same error as a search that finds nothing.
    EXPECT_EQ(inetDownloadAdd("http://host/a", "a", {1}), Error::LibraryNotFound);
}

TEST(UrlFilePart, IsWhatFollowsTheLastSeparator) {
    EXPECT_EQ(inetFilePart("a/b\\c.txt"), "c.txt");
    EXPECT_EQ(inetFilePart("plain"), "plain");
    EXPECT_EQ(inetFilePart("http://host/dir/"), "");
    // The last separator belongs to the "://", so user and host are what remains, and the password
    // has to be cut out of them. The path in the last line has no scheme and keeps its text as it
    // is.
    EXPECT_EQ(inetFilePart("http://ann:pw@host"), "ann@host") << "no password shown";
    EXPECT_EQ(inetFilePart("http://ann:pw@host/dir/a.bmp"), "a.bmp");
    EXPECT_EQ(inetFilePart("C:\\ann:pw@x"), "ann:pw@x") << "a path is no URL";
}

}  // namespace
}  // namespace loom
