// The same work in the calculation language, on the engine's variables, and in Lua 5.4 with global
// variables. The loop should take at most three times Lua's time, and appending the same time for each
// element however long the list is.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "support/variables_session.h"

namespace loom {
namespace {

struct Workload {
    const char* calculation;
    const char* lua;
    const char* result;  ///< What both leave in x.
};

constexpr Workload kLoop = {
    R"(s := 0
       repeat with i := 1 to 3000000
         s := s + i * 2 - i
         if s > 1000000 then s := 0
       end repeat
       x := s + i)",
    R"(s = 0; i = 1
       while i <= 3000000 do
         s = s + i * 2 - i
         if s > 1000000 then s = 0 end
         i = i + 1
       end
       x = s + i)",
    "3000001"};

constexpr Workload kStrings = {
    R"(s := ""
       x := 0
       repeat with i := 1 to 300000
         s := s ^ "ab" ^ i
         if CharCount(s) > 200 then s := UpperCase(SubStr(s, 1, 10))
         if Find("99", s) > 0 then x := x + 1
       end repeat
       x := x > 0)",
    R"(s = ""; x = 0; i = 1
       while i <= 300000 do
         s = s .. "ab" .. i
         if string.len(s) > 200 then s = string.upper(string.sub(s, 1, 10)) end
         if string.find(s, "99", 1, true) then x = x + 1 end
         i = i + 1
       end
       x = x > 0 and 1 or 0)",
    "1"};

constexpr Workload kLists = {
    R"(repeat with a := 1 to 20
         L := []
         repeat with i := 1 to 30000
           AddLinear(L, i)
         end repeat
         x := 0
         repeat with i := 1 to 30000
           L[i] := L[i] + 1
           x := x + L[i]
         end repeat
       end repeat)",
    R"(for a = 1, 20 do
         L = {}; i = 1
         while i <= 30000 do table.insert(L, i); i = i + 1 end
         x = 0; i = 1
         while i <= 30000 do L[i] = L[i] + 1; x = x + L[i]; i = i + 1 end
       end)",
    "450045000"};

void calculation(benchmark::State& state, const Workload& work) {
    VariablesSession session;
    for (auto _ : state) {
        if (const std::string x = session.run(work.calculation); x != work.result)
            return state.SkipWithError(x.c_str());
    }
}

/// Lua times itself, so that starting it does not count.
void lua(benchmark::State& state, const Workload& work) {
    const std::string command =
        "lua5.4 -e '" + std::string(work.lua) + " assert(x == " + work.result + "); print(os.clock())'";
    for (auto _ : state) {
        double seconds = 0;
        FILE* output = popen(command.c_str(), "r");
        const bool timed = output && std::fscanf(output, "%lf", &seconds) == 1;
        if (output) pclose(output);
        if (!timed) return state.SkipWithError("lua5.4 is missing or disagrees");
        state.SetIterationTime(seconds);
    }
}

void appending(benchmark::State& state) {
    VariablesSession session;
    const std::string script =
        "L := []\nrepeat with i := 1 to " + std::to_string(state.range()) + "\nAddLinear(L, i)\nend repeat";
    for (auto _ : state) session.run(script);
    state.SetItemsProcessed(state.iterations() * state.range());
}

BENCHMARK_CAPTURE(calculation, loop, kLoop)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lua, loop, kLoop)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(calculation, strings, kStrings)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lua, strings, kStrings)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK_CAPTURE(calculation, lists, kLists)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(lua, lists, kLists)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(appending)->Arg(1000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace loom
