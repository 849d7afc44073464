// Plug-in hosting starts with 100 plug-ins and a warm cache at most 20 ms later than with none, and scans
// them cold, loading and registering each, in at most 300 ms.

#include <benchmark/benchmark.h>

#include "components/hosting.h"
#include "platform/system/file_system.h"
#include "platform/system/machine.h"
#include "platform/system/paths.h"
#include "support/temp_folder.h"
#include "support/test_environment.h"

namespace loom {
namespace {

// A folder of copies of one module stands in for the real plug-in folder, and the host is started
// and shut down against it. The two benchmarks differ in whether the cache file survives between
// starts.
constexpr int kPlugins = 100;

class Plugins {
public:
    explicit Plugins(int count) {
        isolateTestEnvironment();
        const std::string plugins = moduleFolder(ModuleFolder::Plugins);
        const std::string root =
            plugins.substr(0, findLastPathSeparator(plugins.substr(0, plugins.size() - 1)) + 1);
        const Result<Bytes> module = readWholeFile(root + "fixtures\\numbered.z32");
        // Gives the folder a file even when count is 0.
        folder_.write("plugins/.keep");
        for (int index = 0; index < count && module; ++index)
            folder_.write("plugins/n" + std::to_string(index) + ".z32", asText(*module));
        setModuleFolderForTesting(ModuleFolder::Plugins, folder_.path("plugins"));
        (void)removePath(kovCacheFile());
    }
    // Runs before folder_ is destroyed, so the host is down and the redirection lifted while the
    // files still exist.
    ~Plugins() {
        kovHostShutdown();
        setModuleFolderForTesting(ModuleFolder::Plugins, {});
    }

private:
    TempFolder folder_;
};

// The constructor removed the cache, so the untimed first start scans cold and the timed ones find
// what its shutdown wrote. Argument 0 is the baseline to subtract.
void warmStart(benchmark::State& state) {
    const Plugins plugins(int(state.range(0)));
    kovHostStartup();
    kovHostShutdown();  // Writes the cache.
    for (auto _ : state) {
        kovHostStartup();
        kovHostShutdown();
    }
}

void coldScan(benchmark::State& state) {
    const Plugins plugins(kPlugins);
    for (auto _ : state) {
        (void)removePath(kovCacheFile());
        // Each shutdown writes the cache again, so without the removal above only the first pass
        // would be cold.
        kovHostStartup();
        kovHostShutdown();
    }
}

BENCHMARK(warmStart)->Arg(0)->Arg(kPlugins)->Unit(benchmark::kMillisecond);
BENCHMARK(coldScan)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
