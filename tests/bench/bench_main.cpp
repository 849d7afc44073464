// The main of every benchmark program: it keeps away from the user's display and files, as the tests do,
// so that a benchmark runs the same from scripts/bench, by hand or over a remote shell.

#include <benchmark/benchmark.h>

#include "support/test_environment.h"

int main(int argc, char** argv) {
    loom::isolateTestEnvironment();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
