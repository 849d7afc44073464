// A download of 100 MB from the loopback server, beside curl's download of the same body in the same run.
// Ours should reach at least 80% of curl's rate.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>

#include "components/services/url_fetch.h"
#include "support/loopback_server.h"
#include "support/plugin_hosting.h"

namespace loom {
namespace {

constexpr size_t kBodySize = 100 * 1024 * 1024;

test::LoopbackServer& server() {
    static test::LoopbackServer loopback;
    // Initialised once, after the server exists, so both benchmarks share one server and one body.
    static const bool served = [] {
        std::string body(kBodySize, '\0');
        // The first term repeats every 256 bytes and the second adds one for each 4096, so
        // neighbouring blocks differ: block 0 starts with 0, block 1 with 1.
        for (size_t i = 0; i < body.size(); ++i) body[i] = char(i * 7 + i / 4096);
        loopback.serve("/big", {.body = std::move(body)});
        return true;
    }();
    (void)served;
    return loopback;
}

void downloadWithFetch(benchmark::State& state) {
    const test::PluginHosting hosting;
    const std::string url = server().url("/big");
    for (auto _ : state) {
        const Fetched fetched = inetFetch({.url = url});
        // A short body would take less time and make the rate look better than it is.
        if (fetched.data.size() != kBodySize) state.SkipWithError("the download was short");
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kBodySize));
}

void downloadWithCurl(benchmark::State& state) {
    // Calling `server()` here builds the body before the timing starts.
    const std::string command = "curl -s -o /dev/null " + server().url("/big");
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) state.SkipWithError("curl failed");
    }
    state.SetBytesProcessed(int64_t(state.iterations() * kBodySize));
}

// Real time is needed because curl works in a child process, whose CPU time does not count as this
// one's.
BENCHMARK(downloadWithCurl)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(downloadWithFetch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);

}  // namespace
}  // namespace loom
