// The same work in the calculation language, on the engine's variables, and in Lua 5.4: first with global
// variables and `while` loops, then as Lua is usually written, with `for` loops and locals. Each workload
// should take less than Lua's time (the loop at most 0.7 times that of globals), and appending the same
// time for each element however long the list is.

#include <benchmark/benchmark.h>

#include <cstdio>

#include "lang/compiler/compiler.h"
#include "lang/variables/user_variables.h"
#include "storage/icons/icon_properties.h"
#include "storage/icons/selectors.h"
#include "support/variables_session.h"

namespace loom {
namespace {

// Times pairs of scripts that do the same work, one in the calculation language and one in Lua. A
// workload holds both texts and the answer they must agree on; calculation runs the first in a
// VariablesSession, and luaSource hands the other to a lua5.4 process that checks the answer and
// prints its own time. The benchmarks are registered by a lambda that runs while the program's
// statics are initialized, mostly through registerAgainstLua, which gives the rivals of a workload
// matching names. A wrong answer skips the benchmark with an error, so a fast but wrong run yields
// no time.
struct Workload {
    // Must set its variables before reading them, because the session, with what earlier rounds
    // left in it, is kept from round to round.
    const char* calculation;
    // Must leave its answer in x and hold no single quote, since luaSource puts the text between
    // single quotes for the shell.
    const char* lua;
    const char* result;  ///< The text of what both leave in x.
};

// The term i * 2 - i is just i, written long to give the loop more arithmetic. The last round adds
// 3,000,000 and so sets s back to 0, which leaves x as the value of i after the loop. The expected
// 3000001 therefore also checks that i ends one past the limit.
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

// Once s is longer than 200 characters it is cut to its first 10, so the cost of a round stays
// bounded. The last line turns the number of finds into 1 or 0; Lua needs "and 1 or 0" for this,
// as its comparison would print as true. The last argument of string.find asks for a plain search
// without patterns, to match what Find is used for here.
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

// Reading, raising and summing the elements gives 450,015,000 for the numbers 1 to 30,000 and
// 30,000 more for the ones added, so 450045000. L and x start afresh in each of the 20 rounds, so
// the answer is that of the last round and not a total.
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

/// A text of a few thousand characters, built line by line.
constexpr Workload kLines = {
    R"(repeat with a := 1 to 300
         s := ""
         repeat with i := 1 to 300
           s := s ^ "Line " ^ i ^ "\r"
         end repeat
       end repeat
       x := CharCount(s))",
    R"(for a = 1, 300 do
         s = ""; i = 1
         while i <= 300 do s = s .. "Line " .. i .. "\r"; i = i + 1 end
       end
       x = string.len(s))",
    "2592"};

/// Finding lines in such a text, and taking part of each.
constexpr Workload kSearch = {
    R"(s := ""
       repeat with i := 1 to 300
         s := s ^ "Line " ^ i ^ "\r"
       end repeat
       x := 0
       repeat with a := 1 to 20000
         i := Find("Line " ^ (MOD(a, 300) + 1) ^ "\r", s)
         x := x + CharCount(SubStr(s, i, i + 9))
       end repeat)",
    R"(s = ""; i = 1
       while i <= 300 do s = s .. "Line " .. i .. "\r"; i = i + 1 end
       x = 0; a = 1
       while a <= 20000 do
         i = string.find(s, "Line " .. (a % 300 + 1) .. "\r", 1, true)
         x = x + string.len(string.sub(s, i, i + 9))
         a = a + 1
       end)",
    "199934"};

/// A property list used as a table, with names made as the script runs.
constexpr Workload kTable = {
    R"(L := [:]
       repeat with a := 1 to 200000
         i := MOD(a, 20) + 1
         b := "q" ^ i
         L[b] := L[b] + a
       end repeat
       x := L["q7"])",
    R"(L = {}; a = 1
       while a <= 200000 do
         i = a % 20 + 1
         b = "q" .. i
         L[b] = (L[b] or 0) + a
         a = a + 1
       end
       x = L["q7"])",
    "999960000"};

// The numbers come from a fixed recurrence, so both languages sort the same list: from c = 1 it
// gives 149, 11249, 57305 and so on. The product stays below 5,000,000, far from overflowing 32
// bits. The list is filled anew in each round because sorting changes it in place, and a second
// sort would meet a list already in order. The answer adds the smallest and the largest element.
constexpr Workload kSortNumbers = {
    R"(repeat with a := 1 to 20
         L := []
         c := 1
         repeat with i := 1 to 10000
           c := MOD(c * 75 + 74, 65537)
           AddLinear(L, c)
         end repeat
         SortByValue(L)
         x := L[1] + L[10000]
       end repeat)",
    R"(for a = 1, 20 do
         L = {}; c = 1; i = 1
         while i <= 10000 do c = (c * 75 + 74) % 65537; table.insert(L, c); i = i + 1 end
         table.sort(L)
         x = L[1] + L[10000]
       end)",
    "65537"};

// The same numbers as in kSortNumbers, but with a letter in front, so that they are compared as
// texts. The order goes by characters and not by value: t10003 comes first and t9997 last, because
// 1 sorts before 9. An answer with the ends in order of number would fail the check.
constexpr Workload kSortTexts = {
    R"(repeat with a := 1 to 20
         L := []
         c := 1
         repeat with i := 1 to 10000
           c := MOD(c * 75 + 74, 65537)
           AddLinear(L, "t" ^ c)
         end repeat
         SortByValue(L)
         x := L[1] ^ L[10000]
       end repeat)",
    R"(for a = 1, 20 do
         L = {}; c = 1; i = 1
         while i <= 10000 do c = (c * 75 + 74) % 65537; table.insert(L, "t" .. c); i = i + 1 end
         table.sort(L)
         x = L[1] .. L[10000]
       end)",
    "t10003t9997"};

/// A long counting loop.
constexpr Workload kCounting = {
    R"(s := 0
       repeat with i := 1 to 25000000
         s := s + i
         if s > 1000000 then s := 0
       end repeat
       x := s)",
    R"(s = 0
       for i = 1, 25000000 do
         s = s + i
         if s > 1000000 then s = 0 end
       end
       x = s)",
    "0"};

// Lua keeps locals in registers, while a global costs a table lookup at each use, so s is a local
// and is copied to x once at the end. The assertion that luaSource appends reads x.
constexpr const char* kCountingWithLocals = R"(local s = 0
       for i = 1, 25000000 do
         s = s + i
         if s > 1000000 then s = 0 end
       end
       x = s)";

/// Counting loops of other shapes, as authors write them, each beside Lua with `for` loops and locals: the
/// limit in a variable, an if with an else, a division that gives reals, and a `repeat while` that counts
/// with a variable of its own.
constexpr Workload kCountingToVariable = {
    R"(b := 25000000
       s := 0
       repeat with i := 1 to b
         s := s + i - 3
         if s > 1000000 then s := s - i
       end repeat
       x := s)",
    R"(n = 25000000
       s = 0
       for i = 1, n do
         s = s + i - 3
         if s > 1000000 then s = s - i end
       end
       x = s)",
    "-19519004"};

// Lua reads the limit of a for loop once, before the first round. Making n a local therefore saves
// next to nothing; the gain comes from s, which is read and written in all rounds.
constexpr const char* kCountingToVariableWithLocals = R"(local n, s = 25000000, 0
       for i = 1, n do
         s = s + i - 3
         if s > 1000000 then s = s - i end
       end
       x = s)";

/// A count up to twice a variable, the product made anew at each round.
constexpr Workload kCountingToCalculation = {
    R"(b := 12500000
       s := 0
       repeat with i := 1 to b * 2
         if s > 1000000 then s := s - i else s := s + i - 7
       end repeat
       x := s)",
    R"(n = 12500000
       s = 0
       for i = 1, n * 2 do
         if s > 1000000 then s = s - i else s = s + i - 7 end
       end
       x = s)",
    "-16867875"};

// Here n * 2 is worked out once, as the loop starts, so Lua does not pay for the product in each
// round.
constexpr const char* kCountingToCalculationWithLocals = R"(local n, s = 12500000, 0
       for i = 1, n * 2 do
         if s > 1000000 then s = s - i else s = s + i - 7 end
       end
       x = s)";

// Both branches get real use. The sum first passes 1,000,000 at i = 1414, where it is 1,000,405;
// round 1415 then takes the first branch and leaves s = 405 and c = 1. Later a single addition is
// so large that many subtractions follow: near i = 10,000,000 it takes about ten rounds to bring s
// down again. Adding c to the answer checks how often the first branch ran, not just where s
// ended.
constexpr Workload kCountingWithElse = {
    R"(s := 0
       c := 0
       repeat with i := 1 to 25000000
         if s > 1000000 then
           s := s - 1000000
           c := c + 1
         else
           s := s + i
         end if
       end repeat
       x := s + c)",
    R"(s = 0; c = 0
       for i = 1, 25000000 do
         if s > 1000000 then s = s - 1000000; c = c + 1 else s = s + i end
       end
       x = s + c)",
    "29902752"};

// Both running values are locals, since either branch touches s and the first one also c.
constexpr const char* kCountingWithElseWithLocals = R"(local s, c = 0, 0
       for i = 1, 25000000 do
         if s > 1000000 then s = s - 1000000; c = c + 1 else s = s + i end
       end
       x = s + c)";

// Quarters and halves have exact binary forms, and the sums stay small enough for a double to hold
// them exactly. No rounding creeps in, so the answers of the two languages can be compared as
// text, down to the final .5.
constexpr Workload kCountingReals = {
    R"(s := 0.5
       repeat with i := 1 to 20000000
         s := s + i / 4
         if s > 1000 then s := s - i / 2
       end repeat
       x := s)",
    R"(s = 0.5
       for i = 1, 20000000 do
         s = s + i / 4
         if s > 1000 then s = s - i / 2 end
       end
       x = s)",
    "-8112345.5"};

// In Lua the / operator gives a float even for two integers, and s starts as one with 0.5, so its
// type does not change during the loop.
constexpr const char* kCountingRealsWithLocals = R"(local s = 0.5
       for i = 1, 20000000 do
         s = s + i / 4
         if s > 1000 then s = s - i / 2 end
       end
       x = s)";

// The script does its own counting, so the comparison with b and the step of i are part of the
// timed work, where a counted repeat would do them itself. The step must stay last in the body:
// the final round then still adds 25,000,000, passes 1,000,000 and leaves s at 0.
constexpr Workload kCountingWhile = {
    R"(b := 25000000
       i := 1
       s := 0
       repeat while i <= b
         s := s + i
         if s > 1000000 then s := 0
         i := i + 1
       end repeat
       x := s)",
    R"(n = 25000000; i = 1; s = 0
       while i <= n do
         s = s + i
         if s > 1000000 then s = 0 end
         i = i + 1
       end
       x = s)",
    "0"};

// A while loop has no variable of its own, so i must be declared as a local along with n and s, or
// it would be a global looked up several times in each round.
constexpr const char* kCountingWhileWithLocals = R"(local n, i, s = 25000000, 1, 0
       while i <= n do
         s = s + i
         if s > 1000000 then s = 0 end
         i = i + 1
       end
       x = s)";

/// Many lists filled by appending, then read by index.
constexpr Workload kLongLists = {
    R"(x := 0
       repeat with a := 1 to 100
         L := []
         repeat with i := 1 to 30000
           AddLinear(L, i + a)
         end repeat
         repeat with i := 1 to 30000
           x := x + L[i] - i
         end repeat
       end repeat)",
    R"(x = 0
       for a = 1, 100 do
         L = {}
         for i = 1, 30000 do L[#L + 1] = i + a end
         for i = 1, 30000 do x = x + L[i] - i end
       end)",
    "151500000"};

// The sum is gathered in the local y and given to x at the end. Subtracting i leaves a for each
// element, so the rounds add 30,000 times 1 + 2 + ... + 100, which is 30,000 * 5,050 =
// 151,500,000. L is declared inside the outer loop, so each round fills a new table.
constexpr const char* kLongListsWithLocals = R"(local y = 0
       for a = 1, 100 do
         local L = {}
         for i = 1, 30000 do L[#L + 1] = i + a end
         for i = 1, 30000 do y = y + L[i] - i end
       end
       x = y)";

/// Many lists filled by writing each element past the end, then read by index.
constexpr Workload kWrittenLists = {
    R"(x := 0
       repeat with a := 1 to 100
         L := []
         repeat with i := 1 to 30000
           L[i] := i + a
         end repeat
         repeat with i := 1 to 30000
           x := x + L[i] - i
         end repeat
       end repeat)",
    R"(x = 0
       for a = 1, 100 do
         L = {}
         for i = 1, 30000 do L[i] = i + a end
         for i = 1, 30000 do x = x + L[i] - i end
       end)",
    "151500000"};

// Each write goes exactly one past the last element, so the table grows without gaps. The sum is
// the same as for kLongLists, which makes the two ways of filling a list directly comparable.
constexpr const char* kWrittenListsWithLocals = R"(local y = 0
       for a = 1, 100 do
         local L = {}
         for i = 1, 30000 do L[i] = i + a end
         for i = 1, 30000 do y = y + L[i] - i end
       end
       x = y)";

/// Many lists of texts made as the script runs, counted.
constexpr Workload kTextLists = {
    R"(x := 0
       repeat with a := 1 to 100
         L := []
         repeat with i := 1 to 30000
           AddLinear(L, "n" ^ i)
         end repeat
         x := x + ListCount(L)
       end repeat)",
    R"(x = 0
       for a = 1, 100 do
         L = {}
         for i = 1, 30000 do L[#L + 1] = "n" .. i end
         x = x + #L
       end)",
    "3000000"};

// Nothing reads the texts back; the answer is 100 lists of 30,000 elements, so the time is that of
// making and storing the texts.
constexpr const char* kTextListsWithLocals = R"(local y = 0
       for a = 1, 100 do
         local L = {}
         for i = 1, 30000 do L[#L + 1] = "n" .. i end
         y = y + #L
       end
       x = y)";

/// One list summed element by element, many times.
constexpr Workload kListSums = {
    R"(L := []
       repeat with i := 1 to 30000
         AddLinear(L, i)
       end repeat
       x := 0
       repeat with a := 1 to 100
         repeat with b in L
           x := x + b - 15000
         end repeat
       end repeat)",
    R"(L = {}
       for i = 1, 30000 do L[#L + 1] = i end
       x = 0
       for a = 1, 100 do
         for _, e in ipairs(L) do x = x + e - 15000 end
       end)",
    "1500000"};

// One pass adds 450,015,000 - 30,000 * 15,000 = 15,000, and 100 passes give 1,500,000. Taking
// 15,000 from each element keeps the running sum small.
constexpr const char* kListSumsWithLocals = R"(local L, y = {}, 0
       for i = 1, 30000 do L[#L + 1] = i end
       for a = 1, 100 do
         for _, e in ipairs(L) do y = y + e - 15000 end
       end
       x = y)";

/// One list walked by its positions up to its count, read anew at each round, many times.
constexpr Workload kListWalks = {
    R"(x := 0
       L := []
       repeat with i := 1 to 30000
         AddLinear(L, i)
       end repeat
       repeat with a := 1 to 100
         repeat with i := 1 to ListCount(L)
           x := x + L[i] - 15000
         end repeat
       end repeat)",
    R"(x = 0
       L = {}
       for i = 1, 30000 do L[i] = i end
       for a = 1, 100 do
         for i = 1, #L do x = x + L[i] - 15000 end
       end)",
    "1500000"};

// Lua asks for #L once per pass, as the inner loop starts, and not at each element.
constexpr const char* kListWalksWithLocals = R"(local y, L = 0, {}
       for i = 1, 30000 do L[i] = i end
       for a = 1, 100 do
         for i = 1, #L do y = y + L[i] - 15000 end
       end
       x = y)";

/// A text grown by appending, cut when it grows long, and searched each time.
constexpr Workload kTextWork = {
    R"(s := ""
       x := 0
       repeat with i := 1 to 400000
         s := s ^ "word" ^ i ^ " "
         if CharCount(s) > 500 then s := SubStr(s, 250, 500)
         if Find("d7", s) > 0 then x := x + 1
       end repeat)",
    R"(s = ""; x = 0
       for i = 1, 400000 do
         s = s .. "word" .. i .. " "
         if string.len(s) > 500 then s = string.sub(s, 250, 500) end
         if string.find(s, "d7", 1, true) then x = x + 1 end
       end)",
    "11350"};

// The string functions are locals too, which saves looking up string and then its field at each
// call. A cut from 250 to 500 includes both ends and so keeps 251 characters.
constexpr const char* kTextWorkWithLocals = R"(local s, y = "", 0
       local len, sub, find = string.len, string.sub, string.find
       for i = 1, 400000 do
         s = s .. "word" .. i .. " "
         if len(s) > 500 then s = sub(s, 250, 500) end
         if find(s, "d7", 1, true) then y = y + 1 end
       end
       x = y)";

/// Calls of a small function that counts by one.
constexpr const char* kCallsInLua = R"(local function next(a) return a + 1 end
       x = 0
       for i = 1, 200000 do x = next(x) end)";
// Shared by the Lua loop and scriptCalls: both start x at 0 and add one in each of 200,000 calls.
constexpr const char* kCalls = "200000";

// The session is made once, before the timed loop, so that setting it up does not count; whatever
// run does with the script's text does.
void calculation(benchmark::State& state, const Workload& work) {
    VariablesSession session;
    for (auto _ : state) {
        // The text found is reported as the error, which shows what x held in place of the
        // expected answer.
        if (const std::string x = session.run(work.calculation); x != work.result)
            return state.SkipWithError(x.c_str());
    }
}

/// Lua times itself, so that starting it does not count.
void luaSource(benchmark::State& state, const char* source, const char* result) {
    // The shell leaves everything between single quotes alone, so double quotes and the two
    // characters of \r reach Lua unchanged and Lua reads the escape itself. The assertion stands
    // before the print: with a wrong answer Lua stops there and prints no time.
    const std::string command = "lua5.4 -e '" + std::string(source) + " assert(tostring(x) == \"" + result +
                                "\"); print(os.clock())'";
    for (auto _ : state) {
        double seconds = 0;
        FILE* output = popen(command.c_str(), "r");
        // No number can be read if lua5.4 did not start or if its assertion failed, since the
        // messages for both go to the error output. One test thus covers both cases.
        const bool timed = output && std::fscanf(output, "%lf", &seconds) == 1;
        // Closed before the result is looked at, so that the early return below leaves no pipe or
        // child process behind.
        if (output) pclose(output);
        if (!timed) return state.SkipWithError("lua5.4 is missing or disagrees");
        // os.clock gives seconds of processor time, the unit expected here. The value takes effect
        // because the Lua benchmarks are registered with UseManualTime.
        state.SetIterationTime(seconds);
    }
}

// Unpacks a workload, so that luaSource can also serve the variants with locals, which are bare
// texts.
void lua(benchmark::State& state, const Workload& work) { luaSource(state, work.lua, work.result); }

/// A script icon that answers its argument plus one, called from a loop.
void scriptCalls(benchmark::State& state) {
    VariablesSession session;
    const IconId next = VariablesSession::addIcon("Next");
    (void)varCreate(next, "Args");
    (void)varCreate(next, "Result");
    // One assignment is the whole script: an argument of 41 gives 42. Its two variables are
    // created on the icon beforehand.
    const auto code = exprCompileCalculation(next, "Result@\"Next\" := Args@\"Next\" + 1");
    // Compiling may give nothing and storing may fail; code is tested first because the second
    // test reads through it.
    if (!code || iconPropSet(next, PropertyTag::Calculation, code->bytes()) != Error::None)
        return state.SkipWithError("the script icon cannot be made");
    // Both flags are set once the code is stored, so a failure above leaves the icon unmarked.
    iconSetInfo(next, sel::kHasCalculation, true);
    iconSetInfo(next, sel::kCalcIsFunction, true);

    // The icon is named in the script by its bits, written as a decimal number. Each answer
    // becomes the next argument, so a lost or repeated call would show in the final x.
    const std::string calls = "x := 0\nrepeat with i := 1 to 200000\nx := CallScriptIcon(" +
                              std::to_string(next.bits()) + ", x)\nend repeat";
    for (auto _ : state) {
        if (const std::string x = session.run(calls); x != kCalls) return state.SkipWithError(x.c_str());
    }
}

// The answer is not checked here; what counts is how the time grows with the length of the list.
void appending(benchmark::State& state) {
    VariablesSession session;
    const std::string script =
        "L := []\nrepeat with i := 1 to " + std::to_string(state.range()) + "\nAddLinear(L, i)\nend repeat";
    // The script begins with an empty list, so each round appends the same number of elements from
    // the same start.
    for (auto _ : state) session.run(script);
    // Turns the times into elements per second. With equal cost per element, the rates for 1,000
    // and 32,000 elements come out alike, although the longer run takes about 32 times as long.
    state.SetItemsProcessed(state.iterations() * state.range());
}

/// A workload run by us and by Lua with globals and, where it has them, with `for` loops and locals.
struct AgainstLua {
    const char* name;
    // Points to a constant that lasts as long as the program, so a row may be a temporary.
    const Workload* work;
    // Null for a workload without such a variant, which then gets two benchmarks and not three.
    const char* withLocals = nullptr;
};

// For "counting" the names are calculation/counting, lua/counting and luaSource/counting_locals,
// so one filter on the workload's name selects all its rivals.
void registerAgainstLua(const AgainstLua& row) {
    const std::string name = row.name;
    benchmark::RegisterBenchmark(("calculation/" + name).c_str(), calculation, *row.work)
        ->Unit(benchmark::kMillisecond);
    // Without manual time the library would time this process, which merely waits while Lua works
    // in another one.
    benchmark::RegisterBenchmark(("lua/" + name).c_str(), lua, *row.work)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    if (!row.withLocals) return;
    // Held to the same answer as the version with globals, so the two texts cannot drift apart
    // unnoticed.
    benchmark::RegisterBenchmark(("luaSource/" + name + "_locals").c_str(), luaSource, row.withLocals,
                                 row.work->result)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
}

/// In the order in which they run: the older workloads first, then those shaped like held-out ones.
const bool registered = [] {
    // The workloads are constexpr and thus ready before this runs, during static initialization.
    for (const AgainstLua& row :
         {AgainstLua{"loop", &kLoop}, AgainstLua{"strings", &kStrings}, AgainstLua{"lists", &kLists},
          AgainstLua{"lines", &kLines}, AgainstLua{"search", &kSearch}, AgainstLua{"table", &kTable},
          AgainstLua{"sort_numbers", &kSortNumbers}, AgainstLua{"sort_texts", &kSortTexts},
          AgainstLua{"counting", &kCounting, kCountingWithLocals},
          AgainstLua{"counting_to_variable", &kCountingToVariable, kCountingToVariableWithLocals},
          AgainstLua{"counting_to_calculation", &kCountingToCalculation, kCountingToCalculationWithLocals},
          AgainstLua{"counting_else", &kCountingWithElse, kCountingWithElseWithLocals},
          AgainstLua{"counting_reals", &kCountingReals, kCountingRealsWithLocals},
          AgainstLua{"counting_while", &kCountingWhile, kCountingWhileWithLocals}})
        registerAgainstLua(row);
    benchmark::RegisterBenchmark("scriptCalls", scriptCalls)->Unit(benchmark::kMillisecond);
    // Registered by hand, next to scriptCalls, because its counterpart needs a script icon and so
    // does not fit in a Workload.
    benchmark::RegisterBenchmark("luaSource/calls_locals", luaSource, kCallsInLua, kCalls)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    for (const AgainstLua& row : {AgainstLua{"long_lists", &kLongLists, kLongListsWithLocals},
                                  AgainstLua{"written_lists", &kWrittenLists, kWrittenListsWithLocals},
                                  AgainstLua{"text_lists", &kTextLists, kTextListsWithLocals},
                                  AgainstLua{"list_sums", &kListSums, kListSumsWithLocals},
                                  AgainstLua{"list_walks", &kListWalks, kListWalksWithLocals},
                                  AgainstLua{"text_work", &kTextWork, kTextWorkWithLocals}})
        registerAgainstLua(row);
    benchmark::RegisterBenchmark("appending", appending)
        ->Arg(1000)
        ->Arg(32000)
        ->Unit(benchmark::kMillisecond);
    // The value carries no news; initializing the constant is what makes the lambda run.
    return true;
}();

}  // namespace
}  // namespace loom
