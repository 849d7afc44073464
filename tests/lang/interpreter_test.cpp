/*
 * Runs short scripts through the interpreter and compares the value they leave, or the number of
 * the error that ends them, with the expected text of a row. `expectValues` takes an expression
 * and `expectRuns` a script whose result is `x`; a variable that a row has not set counts as 0.
 * Much of it concerns loops that can be prepared to run in a shorter way: their results must stay
 * those of the full steps when a value changes kind, leaves 32 bits or fails midway. The later
 * tests bind functions and system variables, exchange the variable store and interrupt loops by
 * keyboard.
 */
#include "lang/functions/binding.h"
#include "lang/language_test.h"
#include "lang/variables/system_variable_access.h"
#include "lang/variables/user_variables.h"
#include "platform/base/not_built.h"
#include "platform/base/scope.h"
#include "platform/windows/application.h"
#include "platform/windows/automation.h"
#include "support/alert_recorder.h"

namespace loom {
namespace {

using Interpreter = LanguageTest;

TEST_F(Interpreter, Arithmetic) {
    // The minus sign binds tighter than "**", so -2 ** 2 is 4, and "**" groups from the left: (2
    // ** 3) ** 2 = 64. "^" joins texts after the sums are done, so 1 + 2 ^ 3 is "3" followed by
    // "3". A sum past 32 bits goes on as a larger number, and a division by zero gives a value
    // above 99999999999 even for -1.
    expectValues({
        {"1 + 2 * 3", "7"},
        {"7 / 2", "3.5"},
        {"-2 ** 2", "4"},
        {"2 ** 3 ** 2", "64"},
        {"2147483647 + 1", "2147483648"},
        {"65536 * 65536", "4294967296"},
        {"-1 / 0 > 99999999999", "1"},
        {"\"3\" + \"4.5\"", "7.5"},
        {"\"yes\" + 1", "2"},
        {"#name + 1", "1"},
        {"1 + 2 ^ 3", "33"},
        {"", ""},
    });
}

// In the row that ends in "^ x" neither assignment runs: 0 settles the "&" and 2 settles the "|",
// so x still reads 0. The "|" yields 1, not its operand 2.
TEST_F(Interpreter, ComparisonsAndLogic) {
    // A number on one side makes the comparison numeric, while two texts compare by character, so
    // "10" > "9" fails. The value of 1 / 0 - 1 / 0 counts as equal to the number it meets, hence 0
    // for "<>" and "<" but 1 for ">=". In "7 > 1 & < 5" the second comparison takes 7 again. "&"
    // and "|" have the same rank: (1 | 0) & 0 = 0.
    expectValues({
        {"\"10\" > 9", "1"},
        {"\"10\" > \"9\"", "0"},
        {"\"a\" = \"A\"", "0"},
        {"#a = \"#a\"", "1"},
        {"1 / 0 = 2 / 0", "1"},
        {"1 / 0 - 1 / 0 = 5", "1"},
        {"(1 / 0 - 1 / 0 <> 5) ^ (1 / 0 - 1 / 0 < 5) ^ (5 >= 1 / 0 - 1 / 0)", "001"},
        {"(1 / 0 > -(1 / 0)) ^ (1 / 0 - 1 / 0 <= 1 / 0)", "11"},
        {"3 > 1 & < 5", "1"},
        {"7 > 1 & < 5", "0"},
        {"0 > 1 & < 5", "0"},
        {"1 | 0 & 0", "0"},
        {"~\"No\"", "1"},
        {"(0 & (x := 5)) ^ (2 | (x := 6)) ^ x", "010"},
        {"Test(0, 5) ^ Test(ON, 1, 2)", "01"},
    });
}

TEST_F(Interpreter, Lists) {
    // Where one list is shorter, the other's element stands alone: 3 stays 3. [9] < [1, 1] holds
    // although 9 exceeds 1, so the first elements do not decide it, and a number ranks below even
    // an empty list.
    expectValues({
        {"[1, 2, 3] + [10, 20]", "[11, 22, 3]"},
        {"5 * [1, 2]", "[5, 10]"},
        {"-[1, [2]]", "[-1, [-2]]"},
        {"[#a: 1, #b: \"t\"] ^ 1", "[#a:\"11\", #b:\"t1\"]"},
        {"[[], [:], Point(1, 2) + 1]", "[[], [:], point(2, 3)]"},
        {"([1, 2] = [1, 2]) ^ ([9] < [1, 1]) ^ ([1, 2] < [:]) ^ (99 < [])", "1111"},
    });
    // A write past the end fills the gap with zeros, and a read outside the list gives an empty
    // value. A subscript is cut to an integer, so L["2"] and L[2.9] both give 2. Two variables
    // given the same list share it: L[1] := 2 shows in x. A write that would put a list inside
    // itself is dropped, which is why x stays [1].
    expectRuns({
        {"x := [1, 2]\nx[5] := 9", "[1, 2, 0, 0, 9]"},
        {"L := [1, 2, 3]\nx := \"<\" ^ L[5] ^ \">\"", "<>"},
        {"L := [1, 2, 3]\nx := \"<\" ^ L[0] ^ L[-1] ^ L[\"2\"] ^ L[2.9] ^ \">\"", "<22>"},
        {"L := [2: \"b\", 1: \"a\"]\nx := L[1] ^ L[\"2\"]", "ab"},
        {"x := [[1, 2], [3]]\nx[1, 2] := x[2][1]", "[[1, 3], [3]]"},
        {"x := [#a: 1]\nx[#b] := 2\nx[#a] := 3", "[#a:3, #b:2]"},
        {"x := [1]\nL := x\nL[1] := 2", "[2]"},
        {"x := [1]\nL := [x]\nx[1] := L\nx[2] := x", "[1]"},
        {"x := [1.5]\nx[1] := 1 / 0 - 1 / 0\nx := (x[1] > 1) ^ (x[1] < 2)", "00"},
        {"L := []\nx := L\nrepeat with i := 1 to 3\nL[i] := i * 2\nend repeat\nL[5] := 1", "[2, 4, 6, 0, 1]"},
        {"x := []\nrepeat with i := 1 to 2\nx[i] := \"n\" ^ i\nx[i + 1] := [i]\nend repeat",
         "[\"n1\", \"n2\", [2]]"},
        {"x := [[1]]\nrepeat with i := 2 to 3\nx[1][i] := i\nx[i] := i / 2\nend repeat",
         "[[1, 2, 3], 1, 1.5]"},
        {"x := [#a: 1]\nrepeat with i := 2 to 3\nx[i] := i\nend repeat", "[#a:1, 2:2, 3:3]"},
        {"x := [1]\nrepeat with i := 1 to 3\nx[i + 1] := x[i] * 1000000\nend "
         "repeat",
         "[1, 1000000, 1000000000000, 1000000000000000000]"},
    });
}

TEST_F(Interpreter, Statements) {
    // A counter ends one step past its limit: from 1 to 4 the sum is 10 and i is 5, hence "105". A
    // counter that the body turns into text still steps on as a number. `exit` leaves the script,
    // `exit repeat` just the inner loop. Texts, unlike lists, are not shared: after s := s ^ "c"
    // the earlier copy in x is still "ab".
    expectRuns({
        {"x = 5", "5"},
        {"a := x := 3", "3"},
        {"if a = 0 then x = 1 else x = 2", "1"},
        {"if a then x := 1\nelse x := 2", "2"},
        {"if a then\nx := 1\nelse if b then\nx := 2\nelse\nx := 3\nend if", "3"},
        {"Test(a, x := 1, x := 2)", "2"},
        {"repeat with i := 1 to 4\nx := x + i\nend repeat\nx := x ^ i", "105"},
        {"repeat with i := 3 down to 1\nx := x ^ i\nend repeat", "0321"},
        {"L := [0]\nrepeat with L[1] := 1 to 3\nx := x + L[1]\nend repeat", "6"},
        {"repeat with i in [4, 5]\nx := x ^ i\nend repeat", "045"},
        {"repeat with i in []\nx := 1\nend repeat", "0"},
        {"x := [0]\nrepeat with x[1] in [4, 5]\nend repeat", "[5]"},
        {"repeat while TRUE\ni := i + 1\nif i = 2 then next repeat\nif i = 4 then exit repeat\nx := x + "
         "i\nend repeat",
         "4"},
        {"repeat with a := 1 to 2\nrepeat with b in [1, 2]\nx := x + 1\nexit repeat\nend repeat\nend repeat",
         "2"},
        {"repeat with x := 1 to 9\nif x = 3 then exit\nend repeat\nx := 0", "3"},
        {"repeat with i := 0.5 to 4\nx := x ^ i\ni := i ^ \"\"\nend repeat", "00.51.52.53.5"},
        {"repeat with x := 999999999 * 2 + 147483648 to 1 / 0\nif x > 2147483648 then exit\nend repeat",
         "2147483649"},
        {"x := 1 + \xAC\n 2 -- three", "3"},
        {"s := \"ab\"\nx := s\ns := s ^ \"c\"\nx := x ^ s", "ababc"},
    });
}

TEST_F(Interpreter, QuickPathsGiveWayToTheFullStepsForAnythingButNumbers) {
    // A text that reads as a number adds as one yet stays a text: 1 + s makes 6, and ^ s then
    // appends "5". In the row of six comparisons, i = 1 adds 1 + 10 + 1000, i = 2 adds 10 + 100 +
    // 10000 and i = 3 adds 1000 + 10000 + 100000. That makes 122121, so a wrong comparison shows
    // in its own digit.
    expectRuns({
        {"repeat with i := 1 to 2.5\nx := x ^ i\nend repeat", "012"},
        {"repeat with i := 1 to 3\ni := i ^ \"\"\nx := x + i\nend repeat", "6"},
        {"s := \"10\"\nif s > 9 then x := 1", "1"},
        {"s := \"3000000\"\nif s > 1000000 then x := 1", "1"},
        {"s := \"2.5\"\nif s < 2.75 then x := x + 1\nif 2.75 > s then x := x + 1", "2"},
        {"s := \"abc\"\nif s = 0 then x := 1 else x := 2", "1"},
        {"if a < 1 then x := 5", "5"},
        {"s := \"5\"\nx := 1 + s\nx := x ^ s", "65"},
        {"s := \"4\"\nx := s * 2 ^ s ^ 1", "841"},
        {"s := \"a\"\ns := s ^ 1\nx := x ^ s", "0a1"},
        {"s := \"b\"\nx := \"a\" ^ (s ^ 1) ^ (2 ^ s)", "ab12b"},
        {"x := \"<\" ^ -2147483647 - 1 ^ 2147483647 + 1 ^ #a ^ \">\"", "<-21474836482147483648#a>"},
        {"L := [1]\nx := L + 1\nx := x + L", "[3]"},
        {"repeat with i := 1 to 3\nx := 2147483646 + i\nend repeat", "2147483649"},
        {"x := 0.5\nx := x * 3", "1.5"},
        {"x := Point(1, a)", "point(1, 0)"},
        {"repeat with i := 1 to 3\nx := Point(1, i)\nend repeat", "point(1, 3)"},
        {"a := [2]\nx := Point(1, a)", "point(1, 0)"},
        {"x := x + a\nx := x ^ 1", "01"},
        {"x := [5]\nL := x\nx := 1 + 2\nx := x + L[1]", "8"},
        {"x := \"a\"\nrepeat with i := 1 to 3\nx := x ^ i\nend repeat", "a123"},
        {"repeat with i := 1 to 5\nx := x + i\nif x > 4 then x := \"7\"\nend repeat", "7"},
        {"repeat with i := 1 to 3\nif i < 2 then x := x + 1\nif i <= 2 then x := x + 10\nif i = 2 then x := "
         "x + 100\nif i <> 2 then x := x + 1000\nif i >= 2 then x := x + 10000\nif i > 2 then x := x + "
         "100000\nend repeat",
         "122121"},
        {"a := 1 / 0 - 1 / 0\nif a = 5 then x := 1\nif a = a then x := x + 1", "2"},
        {"repeat with i := 1 to 3\nx := x + i\nif i = 2 then x := Eval(\"x := 1\")\nend repeat", "error 12"},
    });
}

TEST_F(Interpreter, LoopsOverAListStepAsTheirStepsDo) {
    // The loop keeps a position and reads the variable again for the next element. When L becomes
    // [5, 6, 7] in the first round, 6 and 7 follow: 1 + 6 + 7 = 14. When L becomes 0 the loop
    // ends. A list with keys is read by the subscripts 1, 2 and 3, not entry by entry: 300 + 20 +
    // nothing = 320. A list that grows in its own loop goes on to 32767 elements.
    expectRuns({
        {"L := [1, 2, 3]\nrepeat with b in L\nx := x + b\nL[3] := 7\nend repeat", "10"},
        {"L := [1, 2]\nrepeat with b in L\nx := x + b\nif b < 3 then L[b + 2] := b + 2\nend repeat", "10"},
        {"L := [1, 2, 3]\ns := L\nrepeat with b in s\nx := x + b\nL[3] := 7\nend repeat", "10"},
        {"L := [1, 2, 3]\nrepeat with b in L\nx := x + b\nL := [5, 6, 7]\nend repeat", "14"},
        {"L := [1, 2, 3]\nrepeat with b in L\nx := x + b\nL := 0\nend repeat", "1"},
        {"L := [\"a\", 2.5, #c]\nrepeat with b in L\nx := x ^ b\nend repeat", "0a2.5#c"},
        {"L := [[1, 2], 5, [3]]\nrepeat with b in L\nx := x + b[1]\nend repeat", "4"},
        {"L := [#a: 1, 2: 20, 1: 300]\nrepeat with b in L\nx := x + b\nend repeat", "320"},
        {"L := [[1], 2]\nrepeat with b in L\nx := b\nend repeat", "2"},
        {"x := [1, 2]\nrepeat with x in x\nend repeat", "1"},
        {"L := [1, 2]\nrepeat with b in L\ni := i + 1\nL[i + 2] := b\nend repeat\nx := i", "32767"},
        {"L := [2147483647, 1]\nrepeat with b in L\nx := x + b\nend repeat", "2147483648"},
        {"L := [1, 2, 3]\nrepeat with b in L\nif b = 2 then exit repeat\nx := x + b\nend repeat\nx := x ^ b",
         "12"},
        {"L := [1, 2, 3]\nrepeat with b in L\nif b = 2 then next repeat\nx := x + b\nend repeat", "4"},
        {"L := [1, 2, 3]\nrepeat with b in L\nx := x + b\nx := x + Undefined()\nend repeat", "error 21"},
    });
}

TEST_F(Interpreter, PreparedLoopsOverAListStepAsTheirStepsDo) {
    // Unless this loop is prepared, the rows below say nothing about the prepared way.
    EXPECT_TRUE(preparedOnIntegers("L := [1]\nrepeat with b in L\nx := x + b\nend repeat"));
    // Script text that builds the list 1 to 2000; its sum 2001000 followed by the last element
    // 2000 reads "20010002000".
    const std::string counted = "L := []\nrepeat with i := 1 to 2000\nL[i] := i\nend repeat\n";
    // Over [1, [2], 3] the sum itself turns into a list: 1, then [3], then [6]. L[b + 2] := b * 10
    // appends 10 and 20, which the loop still visits: 1 + 2 + 10 + 20 = 33. Assigning to b leaves
    // the list and the position alone, and an empty list leaves b at the 4 it had before.
    expectRunsBothWays({
        {"L := [1, 2, 3]\nrepeat with b in L\nx := x + b - 1\nend repeat\nx := x ^ b", "33"},
        {counted + "repeat with b in L\nx := x + b\nend repeat\nx := x ^ b", "20010002000"},
        {"L := [1, 2.5, \"3\", 4, #a]\nrepeat with b in L\nx := x + b\nend repeat\nx := x ^ b", "10.5#a"},
        {"L := [1, [2], 3]\nrepeat with b in L\nx := x + b\nend repeat\nx := [x, b]", "[[6], 3]"},
        {"L := [1, 2, 3]\nrepeat with b in L\nx := x + b\nL[3] := 7\nend repeat", "10"},
        {"L := [1, 2]\nrepeat with b in L\nx := x + b\nif b < 4 then L[b + 2] := b * 10\nend repeat\nx := "
         "[x, L]",
         "[33, [1, 2, 10, 20]]"},
        {"L := [1, 2, 3]\ns := L\nrepeat with b in s\nx := x + b\nL[1] := b\nend repeat\nx := [x, L]",
         "[6, [3, 2, 3]]"},
        {"L := [1, 2, 3]\nrepeat with b in L\nb := b * 2\nx := x + b\nend repeat\nx := x ^ b", "126"},
        {"L := [1, 2, 3]\nrepeat with b in L\nb := b / 2\nx := x + b\nend repeat\nx := x ^ b", "31.5"},
        {"b := 0.5\nL := [1, 2, 3]\nrepeat with b in L\nx := x + b\nend repeat\nx := x ^ b", "63"},
        {"b := [9]\nL := [1, 2]\nrepeat with b in L\nx := x + b\nend repeat\nx := x ^ b", "32"},
        {"L := [1, 2, 3]\nrepeat with b in L\nif b = 2 then exit repeat\nx := x + b\nend repeat\nx := x ^ b",
         "12"},
        {"L := [1, 2, 3]\nrepeat with b in L\nif b = 2 then next repeat\nx := x + b\nend repeat\nx := x ^ b",
         "43"},
        {"L := [2147483647, 1, 2]\nrepeat with b in L\nx := x + b\nend repeat", "2147483650"},
        {"L := [[1, 2], [3]]\nrepeat with a in L\nrepeat with b in a\nx := x + b\nend repeat\nend repeat",
         "6"},
        {"x := [1, 2]\nrepeat with x in x\nend repeat", "1"},
        {"L := []\nb := 4\nrepeat with b in L\nx := x + b\nend repeat\nx := x ^ b", "04"},
        {"L := 5\nrepeat with b in L\nx := x + b\nend repeat\nx := x ^ b", "00"},
        {"L := \"abc\"\nrepeat with b in L\nx := x + 1\nend repeat\nx := x ^ b", "00"},
        {"L := [#a: 1, 2: 20, 1: 300]\nrepeat with b in L\nx := x + b\nend repeat", "320"},
        {"L := Point(3, 4)\nrepeat with b in L\nx := x + b\nend repeat", "7"},
        {"L := [1, 2, 3]\nrepeat with b in L\nx := x + b\nif b = 2 then L := 0\nend repeat\nx := x ^ L",
         "30"},
        {"L := [1, 2, 3]\nrepeat with b in L\nx := x + ListCount(L) + b\nend repeat", "15"},
        {"L := [1, 2, 3]\nrepeat with b in L\nx := x + b\nif b = 2 then x := Eval(\"1\")\nend repeat", "4"},
    });
}

// Elements that are not there count as 0 in these sums: L[2] of a list of one, i[1] of a number
// and L[1] of a list keyed by #a leave x as it was.
TEST_F(Interpreter, CountingLoopsOfSimpleStatementsGiveWayWhereAValueIsNoNumber) {
    // A value may leave 32 bits inside one statement and come back: for i = 2, i * 2147483647 -
    // 2147483647 passes through 4294967294 and ends at 2147483647. Where a prepared loop gives way
    // in the middle of a round, it has to go on from the values reached so far, because running
    // the round again would add to x twice.
    expectRuns({
        {"repeat with i := 1 to 4\nif i = 2 then x := x + 10\nx := x + 1\nend repeat", "14"},
        {"repeat with i := 1 to 3\nend repeat\nx := i", "4"},
        {"repeat with i := 1 to 5\nif i > a then a := i + 0\nend repeat\nx := a", "5"},
        {"repeat with i := 5 down to 1\nx := x - i\nend repeat", "-15"},
        {"repeat with i := 0.5 to 3\nx := x + i\nend repeat", "4.5"},
        {"repeat with i := 1 to 2.5\nx := x + i\nend repeat", "3"},
        {"repeat with i := 2147483646 to 2147483648\nx := i + 0\nend repeat\nx := x ^ i",
         "21474836482147483649"},
        {"repeat with i := 1 to 3\nx := i * 1073741824\nend repeat", "3221225472"},
        {"s := \"5\"\nrepeat with i := 1 to 3\nx := x + s\nend repeat", "15"},
        {"x := \"2\"\nrepeat with i := 1 to 3\nx := x + i\nend repeat", "8"},
        {"x := 1\nrepeat with i := 1 to 3\nx := x + a\nend repeat", "1"},
        {"L := [1]\nrepeat with i := 1 to 2\nx := L + i\nend repeat", "[3]"},
        {"repeat with a := 1 to 3\nrepeat with i := 1 to a\nx := x + i\nend repeat\nend repeat", "10"},
        {"repeat with i := 1 to 9\nx := x + i\nif x > 5 then exit repeat\nend repeat\nx := x ^ i", "63"},
        {"repeat with i := 1 to 9\nif i > 2 then next repeat\nx := x + i\nend repeat\nx := x ^ i", "310"},
        {"repeat with i := 1 to 5\nx := x + i * 2 - i\nif x > 7 then x := x - 7\nend repeat", "1"},
        {"repeat with i := 1 to 2\nx := i * 2147483647 - 2147483647\nend repeat", "2147483647"},
        {"s := \"4\"\nrepeat with i := 1 to 2\nx := i * 3 + s\nend repeat", "10"},
        {"repeat with i := 1 to 6\nif i * 2 > i + 3 then x := x + 1\nend repeat", "3"},
        {"a := 2\nrepeat with i := 1 to 3\nx := a\na := i\nend repeat", "2"},
        {"a := \"t\"\nrepeat with i := 1 to 2\nx := a\nend repeat", "t"},
        {"repeat with i := 1 to 4\nx := x + i / 2\nend repeat", "5"},
        {"s := \"2\"\nrepeat with i := 1 to 4\nif i * 2 > s + 3 then x := x + 1\nend repeat", "2"},
        {"L := [5, 7]\nrepeat with i := 1 to 2\nx := x + L[i] - i\nend repeat", "9"},
        {"L := [5]\nrepeat with i := 1 to 2\nx := x + L[i]\nend repeat", "5"},
        {"L := [\"3\", 2]\nrepeat with i := 1 to 2\nx := x + L[i]\nend repeat", "5"},
        {"L := [#a: 4]\nrepeat with i := 1 to 2\nx := x + L[1]\nend repeat", "0"},
        {"L := [[1]]\nrepeat with i := 1 to 2\nx := L[1]\nend repeat", "[1]"},
        {"repeat with i := 1 to 2\nx := x + i[1]\nend repeat", "0"},
        {"L := [1, 2.5, 3]\nrepeat with i := 1 to 3\nx := x + L[i]\nend repeat", "6.5"},
        {"L := [2147483647, 1]\nrepeat with i := 1 to 2\nx := x + L[i]\nend repeat", "2147483648"},
        {"L := [5]\nrepeat with i := 1 to 2\nx := x + L[1]\nif i > 1 then x := L\nend repeat", "[5]"},
        {"L := [[1, 2]]\nrepeat with i := 1 to 2\nx := x + L[1][i]\nend repeat", "3"},
    });
}

TEST_F(Interpreter, CountingLoopsAppendToListsAsTheCallWould) {
    // Answers -1 instead of failing when `list` is null, when the object is of another kind, such
    // as a point, or when `add` refuses the value. The script then goes on, so in the row with the
    // point x still adds up to 3.
    sysfnBind(SysFn::AddLinear, [](ComplexObject* list, const Value& value) {
        return list && list->kind() == ValueType::LinearList && list->add(value) ? 0 : -1;
    });
    // `b` and L name one list, so what is appended through b is read through L in the next round:
    // 5 + 1 = 6, 6 + 2 = 8, 8 + 3 = 11. A length or an address kept from before the append would
    // miss these elements.
    expectRuns({
        {"L := []\nrepeat with i := 2147483646 to 2147483648\nAddLinear(L, i + 0)\nend repeat\nx := L",
         "[2147483646, 2147483647, 2147483648]"},
        {"L := []\nrepeat with i := 1 to 3\nAddLinear(L, i * 1073741824)\nend repeat\nx := L",
         "[1073741824, 2147483648, 3221225472]"},
        {"L := [5]\nb := L\nrepeat with i := 1 to 3\nAddLinear(b, L[i] + i)\nend repeat\nx := L",
         "[5, 6, 8, 11]"},
        {"L := [[1]]\nrepeat with i := 1 to 2\nAddLinear(L, L[i])\nend repeat\nx := L", "[[1], [1], [1]]"},
        {"L := Point(1, 2)\nrepeat with i := 1 to 2\nAddLinear(L, i)\nx := x + i\nend repeat\nx := [x, L]",
         "[3, point(1, 2)]"},
    });
}

TEST_F(Interpreter, CountingLoopsWriteIntoListsAsTheirStepsDo) {
    EXPECT_TRUE(preparedOnIntegers("L := []\nrepeat with i := 1 to 3\nL[i] := i + a\nend repeat"));
    // Writes at subscripts below 1 are dropped, so L[i - 2] for i from 1 to 4 changes two
    // elements. L[L[1] - 4] writes 1 into L[1] at first and then aims at -3, which leaves [1]. In
    // L[i] + L[4 - i] the last round already sees the new first element: 3 + 4 = 7. A list stops
    // growing at 32767 elements, a point keeps its two, and a variable holding 5 stays 5.
    expectRunsBothWays({
        {"L := []\nrepeat with i := 1 to 4\nL[i] := i + 10\nend repeat\nx := L", "[11, 12, 13, 14]"},
        {"L := [9, 9]\nb := L\nrepeat with i := 1 to 4\nL[i] := L[i] + i\nend repeat\nx := b",
         "[10, 11, 3, 4]"},
        {"L := []\nb := L\nrepeat with i := 1 to 3\nb[i] := i * i\nx := x + L[i]\nend repeat", "14"},
        {"L := []\nrepeat with i := 1 to 3\nL[i * 2] := i\nend repeat\nx := L", "[0, 1, 0, 2, 0, 3]"},
        {"L := [1, 2]\nrepeat with i := 1 to 4\nL[i - 2] := i\nend repeat\nx := L", "[3, 4]"},
        {"L := [1]\nrepeat with i := 1 to 3\nL[i + 2147483645] := i\nend repeat\nx := L", "[1]"},
        {"L := [1, 2]\nrepeat with i := 1 to 3\nL[i] := i / 2\nend repeat\nx := L", "[0.5, 1, 1.5]"},
        {"L := [1, 2]\nrepeat with i := 1 to 3\nL[i + 0.5] := i\nend repeat\nx := L", "[1, 2, 3]"},
        {"L := [\"a\", [1], 2.5]\nrepeat with i := 1 to 4\nL[i] := i\nend repeat\nx := L", "[1, 2, 3, 4]"},
        {"L := [1, 2, 3]\nrepeat with i := 1 to 3\nL[i] := L[i] + L[4 - i]\nend repeat\nx := L", "[4, 4, 7]"},
        {"L := [5]\nrepeat with i := 1 to 3\nL[L[1] - 4] := i\nend repeat\nx := L", "[1]"},
        {"L := [1]\nrepeat with i := 1 to ListCount(L)\nif i < 5 then L[i + 1] := i * 10\nend repeat\nx := L",
         "[1, 10, 20, 30, 40]"},
        {"L := []\nrepeat with i := 1 to 32768\nL[i] := i\nend repeat\nx := ListCount(L) ^ \" \" ^ L[32767]",
         "32767 32767"},
        {"L := []\nrepeat with i := 1 to 3\nL[i] := i\nif i = 2 then L[i] := \"t\"\nend repeat\nx := L",
         "[1, \"t\", 3]"},
        {"L := 5\nrepeat with i := 1 to 2\nL[i] := i\nend repeat\nx := L", "5"},
        {"L := Point(7, 8)\nrepeat with i := 1 to 3\nL[i] := i\nend repeat\nx := L", "point(1, 2)"},
        {"L := [#a: 1]\nrepeat with i := 1 to 2\nL[i] := i\nend repeat\nx := L", "[#a:1, 1:1, 2:2]"},
    });
}

TEST_F(Interpreter, CountingLoopsReadALimitInAVariableAnewEachRound) {
    EXPECT_TRUE(prepared("repeat with i := 1 to b\nx := x + i\nend repeat"));
    // 1999999998 + 147483649 = 2147483647, the largest 32-bit integer, so one step more leaves the
    // integers.
    const std::string largest = "c := 999999999 * 2 + 147483649\n";
    // The counter is compared with what the variable holds at that moment. With b falling from 10
    // by 1 a round, i = 5 still meets a limit of 5 and i = 6 does not, so x is 15. A limit that
    // becomes 3.5 lets i = 3 run and stops at 4. A list ranks above the counter, so that loop
    // needs its own `exit repeat`. An unset limit is 0: no round runs, and i stays at 1.
    expectRuns({
        {"b := 4\nrepeat with i := 1 to b\nx := x + i\nend repeat\nx := x ^ i", "105"},
        {"b := 10\nrepeat with i := 1 to b\nx := x + i\nb := b - 1\nend repeat\nx := x ^ i", "156"},
        {"b := 5\nrepeat with i := 1 to b\nx := x + i\nif i = 2 then b := 3.5\nend repeat\nx := x ^ i", "64"},
        {"b := 5\nrepeat with i := 1 to b\nx := x + i\nif i = 2 then b := \"3\"\nend repeat\nx := x ^ i",
         "64"},
        {"b := \"3\"\nrepeat with i := 1 to b\nx := x + i\nend repeat\nx := x ^ i", "64"},
        {"b := 2.5\nrepeat with i := 1 to b\nx := x + i\nend repeat\nx := x ^ i", "33"},
        {"repeat with i := 1 to a\nx := x + i\nend repeat\nx := x ^ i", "01"},
        {"L := [2, 5]\nrepeat with i := 1 to L\nx := x + L[i]\nif i > 1 then exit repeat\nend repeat\nx := x "
         "^ i",
         "72"},
        {"b := 9\nrepeat with i := 5 down to b - 7\nx := x + i\nend repeat\nx := x ^ i", "141"},
        {"b := 1\nrepeat with i := 5 down to b\nx := x + i\nend repeat\nx := x ^ i", "150"},
        {"repeat with i := 1 to 3\nx := x + i\nend repeat\nx := x ^ i", "64"},
        {largest + "repeat with i := c - 2 to c\nx := x + 1\nend repeat\nx := x ^ i", "32147483648"},
        {largest + "b := c - 3\nrepeat with i := 1 to 3\nb := b + 1\nx := b\nend repeat\nx := x + 1",
         "2147483648"},
        {"b := 3\nrepeat with i := 1 to b\nx := x + i\nif i = 2 then x := Eval(\"x := 1\")\nend repeat",
         "error 12"},
    });
}

// A count taken once at the start would miss appended elements and run on past a list that has
// been replaced by a shorter one.
TEST_F(Interpreter, CountingLoopsReadTheCountOfAListAnewEachRound) {
    EXPECT_TRUE(
        preparedOnIntegers("L := [1]\nrepeat with i := 1 to ListCount(L)\nx := x + L[i]\nend repeat"));
    sysfnBind(SysFn::AddLinear, [](ComplexObject* list, const Value& value) {
        return list && list->kind() == ValueType::LinearList && list->add(value) ? 0 : -1;
    });
    // The row that appends while i < 4 starts with two elements and grows to [1, 2, 1, 2, 3], so
    // five rounds run, x is 9 and i ends at 6. A value that is no list has the count 0, which ends
    // the loop or keeps it from starting. Going down from 5 to 3, x is 12 and i ends at 2.
    expectRuns({
        {"L := [5, 7, 9]\nrepeat with i := 1 to ListCount(L)\nx := x + L[i]\nend repeat\nx := x ^ i", "214"},
        {"L := [1, 2]\nrepeat with i := 1 to ListCount(L)\nif i < 4 then AddLinear(L, i)\nx := x + L[i]\nend "
         "repeat\nx := x ^ i",
         "96"},
        {"L := [1, 2]\nb := L\nrepeat with i := 1 to ListCount(L)\nif i < 3 then AddLinear(b, i * 10)\nx := "
         "x + L[i]\nend repeat\nx := x ^ i",
         "335"},
        {"L := [1, 2, 3, 4]\nrepeat with i := 1 to ListCount(L)\nx := x + L[i]\nif i = 2 then L := [9, "
         "9]\nend repeat\nx := x ^ i",
         "33"},
        {"L := [1, 2, 3]\nrepeat with i := 1 to ListCount(L)\nx := x + i\nif i = 1 then L := 5\nend "
         "repeat\nx := x ^ i",
         "12"},
        {"L := 3\nrepeat with i := 1 to ListCount(L)\nx := x + i\nend repeat\nx := x ^ i", "01"},
        {"repeat with i := 1 to ListCount(L)\nx := x + i\nend repeat\nx := x ^ i", "01"},
        {"L := [#a: 1, #b: 2]\nrepeat with i := 1 to ListCount(L)\nx := x + i\nend repeat\nx := x ^ i", "33"},
        {"L := [1, 2, 3]\nrepeat with i := 5 down to ListCount(L)\nx := x + i\nend repeat\nx := x ^ i",
         "122"},
        {"L := [\"3\", 2.5]\nrepeat with i := 1 to ListCount(L)\nx := x + L[i]\nend repeat\nx := x ^ i",
         "5.53"},
        {"L := [2147483647, 1]\nrepeat with i := 1 to ListCount(L)\nx := x + L[i]\nend repeat", "2147483648"},
        {"L := [[1, 2], [3]]\nrepeat with a := 1 to ListCount(L)\nb := L[a]\nrepeat with i := 1 to "
         "ListCount(b)\nx := x + b[i]\nend repeat\nend repeat",
         "6"},
        {"L := [1, 2, 3]\nrepeat with i := 1 to ListCount(L)\nx := x + L[i]\nif i = 2 then x := Eval(\"x := "
         "1\")\nend repeat",
         "error 12"},
    });
}

TEST_F(Interpreter, CountingLoopsCalculateALimitOfTwoValuesAnewEachRound) {
    EXPECT_TRUE(preparedOnIntegers("b := 3\nrepeat with i := 1 to b * 2\nx := x + i\nend repeat"));
    const std::string largest = "c := 999999999 * 2 + 147483649\n";
    // The limit 10 - i moves with the counter: at i = 5 it is 5 and the round runs, at i = 6 it is
    // 4, so x is 15. Once b is c, b + 2 lies above 2147483647. If it wrapped round to a negative
    // number, the loop would stop as i reaches 3, and not by the `exit repeat` at 4 that gives
    // "104".
    expectRuns({
        {"b := 3\nrepeat with i := 1 to b * 2\nx := x + i\nend repeat\nx := x ^ i", "217"},
        {"b := 5\nrepeat with i := 1 to b - 1\nx := x + i\nb := b - 1\nend repeat\nx := x ^ i", "33"},
        {"repeat with i := 1 to 10 - i\nx := x + i\nend repeat\nx := x ^ i", "156"},
        {largest + "b := c - 1\nrepeat with i := 1 to b + 5\nx := x + 1\nif i = 3 then exit repeat\nend "
                   "repeat\nx := x ^ i",
         "33"},
        {largest +
             "b := 5\nrepeat with i := 1 to b + 2\nx := x + i\nif i = 2 then b := c\nif i = 4 then exit "
             "repeat\nend repeat\nx := x ^ i",
         "104"},
        {"s := \"4\"\nrepeat with i := 1 to s + 1\nx := x + i\nend repeat\nx := x ^ i", "156"},
        {"b := 1.5\nrepeat with i := 1 to b * 2\nx := x + i\nend repeat\nx := x ^ i", "64"},
        {"repeat with i := 1 to 2.5 * 2\nx := x + i\nend repeat\nx := x ^ i", "156"},
        {"repeat with i := 1 to a + 2\nx := x + i\nend repeat\nx := x ^ i", "33"},
        {"L := [2, 3]\nrepeat with i := 1 to L * 1\nx := x + i\nif i > 3 then exit repeat\nend repeat\nx := "
         "x "
         "^ i",
         "104"},
        {"b := 7\nrepeat with i := 1 to b / 2\nx := x + i\nend repeat\nx := x ^ i", "64"},
        {"b := 3\nrepeat with i := 9 down to b * 2\nx := x + i\nend repeat\nx := x ^ i", "305"},
        {"b := 2\nrepeat with i := 1 to b * 2\nx := x + i\nif i = 2 then x := Eval(\"x := 1\")\nend repeat",
         "error 12"},
    });
}

TEST_F(Interpreter, CountingLoopsReadANumberWithAMinusAsTheNumber) {
    EXPECT_TRUE(preparedOnIntegers("repeat with i := 1 to 3\nif x > -2 then x := x - 1\nend repeat"));
    // The first row takes both branches: x goes -1, -3, then 3 because -3 is not above -2, then -1
    // and -6. In the row with two minus signs a round adds 2147483647 - i, which makes 6442450941
    // - 6 after three rounds.
    expectRuns({
        {"repeat with i := 1 to 5\nif x > -2 then x := x - i else x := x * -1\nend repeat", "-6"},
        {"repeat with i := 1 to 3\nx := x + -0.5 * i\nend repeat", "-3"},
        {"repeat with i := 1 to 3\nx := x - -2147483647 - i\nend repeat", "6442450935"},
        {"repeat with i := 1 to 3\nx := 1 / -0\nend repeat\nx := x > 99999999999", "1"},
        {"b := 2\nrepeat with i := 1 to 3\nx := x + -b\nend repeat", "-6"},
    });
}

TEST_F(Interpreter, CountingLoopsGoOnPastAnElseAndLeaveOrGoOnByExitAndNext) {
    EXPECT_TRUE(prepared("repeat with i := 1 to 3\nif i > 1 then x := 1 else x := 2\nend repeat"));
    EXPECT_TRUE(prepared("repeat with i := 1 to 3\nif i > 1 then exit repeat\nend repeat"));
    EXPECT_TRUE(prepared("repeat with i := 1 to 3\nif i > 1 then next repeat\nx := i\nend repeat"));
    const std::string largest = "c := 999999999 * 2 + 147483649\n";
    // `next repeat` still steps the counter and `exit repeat` does not: the loop left at i = 4
    // gives 6 and 4. `next repeat` also skips what follows the `end if`, so x goes 2, then 10, 28
    // and 66, with nothing done for i = 2. The `else if` chain takes one branch a round: 1 + 10 +
    // 10 + 100 + 100 = 221.
    expectRuns({
        {"repeat with i := 1 to 6\nif i > 3 then\nx := x + i\nelse\nx := x - 1\nend if\nend repeat\nx := x ^ "
         "i",
         "127"},
        {"repeat with i := 1 to 4\nif i = 2 then x := x + 10 else x := x + 1\nend repeat", "13"},
        {"repeat with i := 1 to 4\nif i = 3 then x := x ^ \"\" else x := x + i\nend repeat", "7"},
        {"repeat with i := 1 to 4\nif i = 3 then x := x + 0.5 else x := x + i\nend repeat", "7.5"},
        {"repeat with i := 1 to 5\nif i < 2 then\nx := x + 1\nelse if i < 4 then\nx := x + 10\nelse\nx := x "
         "+ "
         "100\nend if\nend repeat",
         "221"},
        {"s := \"2\"\nrepeat with i := 1 to 4\nif i < s then x := x + 1 else x := x + 10\nend repeat", "31"},
        {"repeat with i := 1 to 4\nif i < a then x := x + 1 else x := x + 10\nend repeat", "40"},
        {largest + "x := c - 2\nrepeat with i := 1 to 9\nx := x + 1\nif x > c then exit repeat\nend "
                   "repeat\nx := x ^ i",
         "21474836483"},
        {"repeat with i := 1 to 9\nif i = 4 then exit repeat else x := x + i\nend repeat\nx := x ^ i", "64"},
        {"repeat with i := 1 to 5\nif i = 2 then\nnext repeat\nelse\nx := x + i\nend if\nx := x * 2\nend "
         "repeat",
         "66"},
        {largest + "x := c - 2\nrepeat with i := 1 to 4\nx := x + 1\nif x > 0 then next repeat\nx := 0\nend "
                   "repeat\nx := x ^ i",
         "21474836495"},
    });
}

TEST_F(Interpreter, RepeatWhileLoopsThatCountRunAsTheirStepsDo) {
    EXPECT_TRUE(prepared("repeat while i < b\ni := i + 1\nend repeat"));
    EXPECT_TRUE(prepared("repeat while i + 1 < b * 2\ni := i + 1\nif i = 3 then next repeat\nend repeat"));
    const std::string largest = "c := 999999999 * 2 + 147483649\n";
    // Here the body moves i, and the condition is calculated anew before a round. From c - 2 to c
    // + 2 it takes four rounds, and both i and the limit leave 32 bits on the way. With `next
    // repeat` at i = 3 the sum is 1 + 2 + 4 + 5 = 12, which passes 10 and leaves the loop at 5. An
    // i that is 5 from the start gives no round.
    expectRuns({
        {"b := 5\ni := 1\nrepeat while i <= b\nx := x + i\ni := i + 1\nend repeat\nx := x ^ i", "156"},
        {largest + "i := c - 2\nrepeat while i < c + 2\ni := i + 1\nx := x + 1\nend repeat\nx := x ^ i",
         "42147483649"},
        {largest + "i := c - 2\nrepeat while i > 0\ni := i + 1\nx := x + 1\nif x > 3 then i := 0\nend "
                   "repeat\nx := x ^ i",
         "40"},
        {"b := \"4\"\nrepeat while i < b\ni := i + 1\nend repeat\nx := i", "4"},
        {"repeat while i < 3\ni := i + 1\nx := x + a\nend repeat\nx := x ^ i", "03"},
        {"b := 10\nrepeat while i < b\ni := i + 1\nb := b - 1\nend repeat\nx := i ^ b", "55"},
        {"repeat while i < 9\ni := i + 1\nif i = 3 then next repeat\nx := x + i\nif x > 10 then exit "
         "repeat\nend repeat\nx := x ^ i",
         "125"},
        {"repeat while i < 4\ni := i + 1\nif i = 2 then i := \"2\"\nend repeat\nx := i", "4"},
        {"i := 5\nrepeat while i < 3\ni := i + 1\nend repeat\nx := i", "5"},
        {"i := 0.5\nrepeat while i < 3\ni := i + 1\nend repeat\nx := i", "3.5"},
        {"repeat while i < 5\ni := i + 1\nx := x + i / 2\nend repeat", "7.5"},
        {"repeat with a := 1 to 3\ni := 0\nrepeat while i < a\ni := i + 1\nx := x + 1\nend repeat\nend "
         "repeat",
         "6"},
        {"repeat while i < 3\ni := i + 1\nif i = 2 then x := Eval(\"x := 1\")\nend repeat", "error 12"},
    });
}

TEST_F(Interpreter, CountingLoopsOnIntegersGoOnInFullWhereAResultLeavesTheIntegers) {
    // Literals of ten digits are reals, so the largest integers are made.
    const std::string largest = "b := 999999999 * 2 + 147483649\nc := 0 - b - 1\n";
    // In the first row x reaches b exactly in the third round and passes it in the fourth, where a
    // := a + 1 must still run once for the final 5. When the body sets i to b, the step itself
    // leaves the integers and i ends at 2147483648; counting down from c it ends at -2147483649.
    // Of the 2000 rounds that add 999999999, every third passes b and clears x, so the last two
    // leave 1999999998.
    expectRuns({
        {largest +
             "x := b - 3000\nrepeat with i := 1 to 5\nx := x + 1000\na := a + 1\nend repeat\nx := x ^ a",
         "21474856475"},
        {largest + "a := b - 3499\nrepeat with i := 1 to 4\nx := i * 1000 + a - 1\nend repeat", "2147484147"},
        {largest + "x := c + 2\nrepeat with i := 1 to 4\nx := x - 1\nend repeat", "-2147483650"},
        {"a := 99999\nrepeat with i := 1 to 5\nx := x * a + i\nend repeat", "99998000030000000000"},
        {"repeat with i := 1 to 100000\nx := x + i\nend repeat", "5000050000"},
        {largest + "repeat with i := 1 to 2000\nx := x + 999999999\nif x > b then x := 0\nend repeat",
         "1999999998"},
        {largest + "repeat with i := 1 to 5\nx := x + 1\nif x > 2 then i := b\nend repeat\nx := x ^ i",
         "32147483648"},
        {largest + "repeat with i := 5 down to 1\nx := x + 1\nif x > 2 then i := c\nend repeat\nx := x ^ i",
         "3-2147483649"},
        {"repeat with i := 1 to 10\ni := i + 1\nx := x * 10 + i\nend repeat\nx := x ^ i", "2469011"},
    });
}

TEST_F(Interpreter, CountingLoopsOnRealsGoOnInFullWhereAValueIsOfAnotherKind) {
    EXPECT_TRUE(preparedOnIntegers("x := 0.5\nrepeat with i := 1 to 4\nx := x + i / 2\nend repeat"));
    EXPECT_TRUE(
        preparedOnIntegers("repeat while x < 9\nx := x + 0.5\nif x > 7 then x := x * 1.5\nend repeat"));
    // A variable may change between real and integer as the loop runs: s is 3.5 after two rounds,
    // is set to 1 and goes on to 4 and 8. Real sums keep their binary rounding, so 0.1 with ten
    // times 0.1 added is not equal to 1.1. A real without a fraction prints as an integer does, as
    // in "5".
    expectRuns({
        {"x := 0.5\nrepeat with i := 1 to 4\nx := x + i / 2\nif x > 3 then x := x - 0.25\nend repeat", "5"},
        {"repeat with i := 1 to 4\nif i = 2 then x := 1 else x := x + 0.5\nend repeat", "2"},
        {"x := 0.5\nrepeat with i := 1 to 3\nx := i / 0 - i / 0\nif x = 1 then s := s + 1\nend repeat\nx := "
         "s",
         "3"},
        {"x := 0.5\nrepeat with i := 1 to 3\nx := x + 2147483647 * i\nend repeat", "12884901882.5"},
        {"s := \"0.5\"\nx := 0.5\nrepeat with i := 1 to 3\nx := x + s / i\nend repeat", "1.41666666667"},
        {"x := 0.5\nrepeat with i := 1 to 3\nx := x + a / 2\nend repeat", "0.5"},
        {"x := 0.1\nrepeat with i := 1 to 10\nx := x + 0.1\nend repeat\nx := x = 1.1", "0"},
        {"x := 0.5\nrepeat with i := 1 to 4\nx := x + 1 / i\nb := x * 2\nend repeat\nx := x ^ \" \" ^ b",
         "2.58333333333 5.16666666667"},
        {"L := [2, 4]\nx := 0.5\nrepeat with i := 1 to 2\nx := x + L[i] / 4\nend repeat", "2"},
        {"x := 0.5\nrepeat with i := 1 to 2\nx := x + i / 4\nx := 7\nend repeat", "7"},
        {"i := 1\nrepeat while i < 3\ni := i + 0.5\nend repeat\nx := i", "3"},
        {"s := 0.5\nrepeat with i := 1 to 4\ns := s + i\nend repeat\nx := s", "10.5"},
        {"b := 0.25\nrepeat with i := 1 to 4\nx := x + i * b\nend repeat", "2.5"},
        {"s := 0.5\nrepeat with i := 1 to 4\ns := s + i\nif i = 2 then s := 1\nend repeat\nx := s", "8"},
        {"x := 2147483000\nrepeat with i := 1 to 2000\nx := x + i\nend repeat", "2149484000"},
        {"x := 2147483000.5\nrepeat with i := 1 to 2000\nx := x - i\nif x < 2147483000 then x := 2147483000 "
         "+ "
         "i\nend repeat",
         "2147485000"},
        {"x := 0.5\nrepeat with i := 1 to 3\nx := x / 2\nif i = 2 then x := Eval(\"x := 1\")\nend repeat",
         "error 12"},
    });
}

TEST_F(Interpreter, NoScriptExhaustsTheProgram) {
    // Nesting that goes too deep ends in error 10, whether it lies in the source, in an Eval of
    // itself or in a list 30000 deep that a minus must walk through. Building [L, L] sixty times
    // makes few lists, since they are shared, but adding 1 would have to build about 2 to the 60th
    // elements: error 11. Long lists and texts stop growing without an error; the fourteenth
    // doubling of "ab" would need 32768 characters and is cut at 30000.
    expectRuns({
        {"s := \"Eval(s)\"\nx := Eval(s)", "error 10"},
        {"x := Rect(1, 2, 3, " + repeated("Rect(1, 2, 3, ", 13) + "4" + repeated(")", 14), "error 10"},
        {"x := " + repeated("a := ", 1000) + "1", "error 10"},
        {"repeat with i := 1 to 30000\nL := [L]\nend repeat\nx := -L", "error 10"},
        {"repeat while TRUE\nL := [L]\nend repeat", "error 11"},
        {"repeat with i := 1 to 60\nL := [L, L]\nend repeat\nx := L + 1", "error 11"},
        {"L := []\nL[32767] := 1\nL[32768] := 1\nL[2000000000] := 1\nx := ListCount(L)", "32767"},
        {"x := \"ab\"\nrepeat with i := 1 to 40\nx := x ^ x\nend repeat", repeated("ab", 15000)},
    });
    // After the variables are cleared, nothing may be left over from the failed runs above or from
    // the deeply nested lists.
    store.clear();
    EXPECT_EQ(valueLiveObjects(), 0u);
}

/// What a run held on the stack goes as the run ends, also where an error or an early stop ended it, or an
/// "exit" left what its loop holds behind.
TEST_F(Interpreter, ARunLetsGoOfWhatItHeld) {
    // Both functions end the run while [[1]] already waits on the stack as the left operand of
    // "+".
    sysfnBind(SysFn::Restart, [] { exprSetStatus(ExprError::StoppedEarly); });
    sysfnBind(SysFn::Quit, [] { exprSetStatus(ExprError::OutOfMemory); });
    // In the last script the loop still holds the list [1], the key of its target L[[1]], when
    // `exit` leaves it.
    for (const char* script : {"x := [[1]] + Restart()", "x := [[1]] + Quit()", "x := [[1]]",
                               "L := [:]\nrepeat with L[[1]] := 1 to 3\nexit\nend repeat"}) {
        run(script);
        store.clear();
        EXPECT_EQ(valueLiveObjects(), 0u) << script;
    }
}

TEST_F(Interpreter, CtrlBreakEndsAnEndlessLoop) {
    const PlatformSession platform;
    AlertRecorder alerts;
    // Nothing releases the two keys again in this test, so the later runs are interrupted too.
    injectKey(VirtualKey::Control, true);
    injectKey(VirtualKey::Cancel, true);
    EXPECT_EQ(run("x := 1\nrepeat while TRUE\nend repeat\nx := 2"), "1");
    EXPECT_EQ(alerts.lastText(), "Calculation icon \"Script\" was interrupted. Execution paused.");
    // Had the loop run its full course, i would stand above 2000000000 and the last statement
    // would give 0. Once i is past 9, x falls back to 1 in each round, which is the value the
    // break finds.
    EXPECT_EQ(run("repeat with i := 1 to 2000000000\nx := x + i\nif x > 9 then x := 1\nend repeat\nx := "
                  "i < 2000"),
              "1");
    EXPECT_EQ(run("repeat with i := 1 to 2000000000\nif x > 9 then x := 1 else x := x + i\nend repeat\nx := "
                  "i < 2000"),
              "1");
    // The rounds stop where the keyboard is next looked at, also where each ends by a `next repeat`, and
    // x tells how many ran.
    const auto roundsRun = [this](const char* script) { return std::stoi(run(script)); };
    EXPECT_LT(roundsRun("x := 0\nrepeat while x >= 0\nx := x + 1\nend repeat\nx := 0"), 100000);
    EXPECT_LT(roundsRun("x := 0.5\nrepeat while x >= 0\nx := x + 1 / 2\nend repeat\nx := 0"), 100000);
    EXPECT_LT(
        roundsRun("repeat with i := 1 to 2000000000\nx := x + 1\nif x > 0 then next repeat\nx := 5\nend "
                  "repeat\nx := 0"),
        100000);
    EXPECT_EQ(
        run("b := 2000000000\nrepeat with i := 1 to b\nx := x + i\nif x > 9 then x := 1\nend repeat\nx := "
            "i < 2000"),
        "1");
    // A call that runs no other code leaves the watching to the loop around it.
    sysfnBind(SysFn::ABS, [](int x) { return x; });
    EXPECT_EQ(run("x := 1\nrepeat while TRUE\nx := ABS(x)\nend repeat\nx := 2"), "1");
    EXPECT_EQ(run("repeat with i := 1 to 2000000000\nABS(i + 1)\nend repeat\nx := i < 2000"), "1");
    sysfnBind(SysFn::AddLinear,
              [](ComplexObject* list, const Value& value) { return list && list->add(value); });
    EXPECT_EQ(run("L := []\nrepeat with i := 1 to 2000000000\nAddLinear(L, i)\nend repeat\nx := i < 2000"),
              "1");
    // This loop would end by itself once the list is full, after 32767 rounds, so the result 1
    // shows that the break came first.
    EXPECT_EQ(run("L := [1, 2]\nrepeat with b in L\ni := i + 1\nL[i + 2] := b\nend repeat\nx := i < 2000"),
              "1");
    EXPECT_EQ(run("L := [1]\nrepeat with i := 1 to 2000000000\nL[1] := i\nend repeat\nx := i < 2000"), "1");
    EXPECT_EQ(run("L := [1]\nrepeat with i := 1 to ListCount(L)\nAddLinear(L, i)\nend repeat\nx := i < 2000"),
              "1");
    EXPECT_EQ(run("b := 1000000000\nrepeat with i := 1 to b * 2\nx := x + i\nif x > 9 then x := 1\nend "
                  "repeat\nx := i < 2000"),
              "1");
}

TEST_F(Interpreter, RefusedAssignmentsAndEarlyStops) {
    // Code run by Eval may not assign, which is error 12. StoppedEarly is not reported as an
    // error: the run just ends, so x keeps its 1 and x := 2 is not reached.
    sysfnBind(SysFn::Restart, [] { exprSetStatus(ExprError::StoppedEarly); });
    expectRuns({{"x := Eval(\"x := 1\")", "error 12"}, {"x := 1\nRestart()\nx := 2", "1"}});
}

TEST_F(Interpreter, SeesWhatACallDoesToAVariable) {
    const VariableId x = varLookup(kPiece, "x");
    // Clearing the store takes away the place where x was kept, and the following write makes a
    // new one. The interpreter must therefore look x up again after the call. x goes 1, 2, then 4
    // in the body and 5 at the end; a value kept across the call would give 3.
    sysfnBind(SysFn::Beep, [&] {
        const int doubled = valueToInteger(store.exVarGet(icon, x, {})) * 2;
        store.clear();
        store.exVarSet(icon, x, {}, doubled);
    });
    EXPECT_EQ(run("x := 1\nx := x + 1\nBeep()\nx := x + 1"), "5");
}

/// Keeps the places that it gives out for as long as its counts stay, as the engine's store does.
class CountingVariableStore : public PlainVariableStore {
public:
    // Two stores of this class give equal stamps for the same context, because `changes` stays 0
    // in both.
    PlacesStamp exPlacesStamp(IconId context) override { return {changes, uint64_t(context.file())}; }
    // The addresses differ from store to store, and they are good only while the store lives.
    PlacesCounts exPlacesCounts() override { return {&changes, &none}; }

private:
    uint64_t changes = 0;
    uint64_t none = 0;
};

TEST_F(Interpreter, ReadsTheVariablesOfAStoreInstalledInPlaceOfAnother) {
    CountingVariableStore first;
    CountingVariableStore second;
    // Declared after both stores, so it puts the fixture's store back before they are destroyed.
    const ScopeExit restore([this] { setVariableStore(&store); });
    setVariableStore(&first);
    EXPECT_EQ(run("x := 1"), "1");
    setVariableStore(&second);
    // The second store has no x yet, so it counts as 0. A place kept from the first store would
    // give 2.
    EXPECT_EQ(run("x := x + 1"), "1");
}

// The icon's own x and the plain x are separate: 7 and 0 read "70". The last run goes on from the
// 8 written earlier, and a hundred rounds make it 108.
TEST_F(Interpreter, VariablesOfIcons) {
    const IconId other = addIcon("Other");
    ASSERT_TRUE(varCreate(other, "x", 7));
    EXPECT_EQ(eval("x@\"Other\" ^ x"), "70");
    // What follows "@" may be a variable that holds a title, matched without regard to case, or
    // the icon's number.
    EXPECT_EQ(run("s := \"other\"\nx@s := 8\nx := x@" + std::to_string(other.bits())), "8");
    // Where no icon has the title, the write is dropped and the read gives an empty value; the run
    // goes on.
    EXPECT_EQ(run("s := \"nobody\"\nx@s := 9\nx := \"<\" ^ x@s ^ \">\""), "<>");
    // Also where the steps keep the variables' places, and in a loop that runs on them, the icon's x is
    // never taken for the plain one.
    EXPECT_EQ(run("x := 0\nrepeat with i := 1 to 100\nx := x + i\nx@\"Other\" := x@\"Other\" + 1\nend "
                  "repeat\nx := x ^ \" \" ^ x@\"Other\""),
              "5050 108");
}

TEST_F(Interpreter, ALibraryReachesThePiecesIconsOnlyAtRunTimeAndByName) {
    const FileIndex library = fileKey(course.addLibrary("shared"));
    const IconId shared = TestCourse::addTo(libraryRoot(library), IconType::Calc, "Shared");
    TestCourse::addTo(libraryRoot(library), IconType::Calc, "Neighbour");
    // The library has an x of its own besides the icon's. The run has to reach the icon's x by
    // that name and give 7.
    ASSERT_TRUE(varCreate(fileHolder(library), "x"));
    ASSERT_TRUE(varCreate(icon, "x", 7));

    // A title is refused at compile time even for an icon of the same library, while the icon's
    // number in the next line compiles.
    EXPECT_EQ(exprCompile(shared, "IconID@\"Neighbour\"").error().code, ExprError::IconReferenceInLibrary);
    const CompiledCode code = *exprCompile(shared, "x@" + std::to_string(icon.bits()));
    EXPECT_EQ(exprEvaluate(shared, code, Assignments::Refused).value.integer(), 7);
}

TEST_F(Interpreter, CallsConvertArgumentsAndResults) {
    // The first two parameters are plain values, so the body can see what the function's signature
    // has converted: the number 1 arrives as a text and "2" as an integer. The 3.9 is cut to 3.
    sysfnBind(SysFn::SubStr, [](const Value& text, const Value& first, int last) {
        return text.isText() && first.isInteger() ? last : -1;
    });
    // Round(1) leaves out the places and gives 1 + 100 = 101. In Round(, 2) the omitted number
    // counts as 0, which gives 2, so the two joined read "1012".
    sysfnBind(SysFn::Round, [](double x, std::optional<int> places) { return x + places.value_or(100); });
    // Runs a second evaluation inside the body, after which the current icon must still be that of
    // the outer run.
    sysfnBind(SysFn::Sign, [&](int) { return eval("Point(1, 1)") != "" && sysfnCurrentIcon() == icon; });
    sysfnBind(SysFn::SetAtIndex, [](const Value& list, const Value& value, const Value& position) {
        return list.isText() && value.isText() && position.isInteger();
    });
    expectValues({{"SubStr(1, \"2\", 3.9) = \"3\"", "1"},
                  {"SetAtIndex(\"a\", \"b\", \"3\")", "1"},
                  {"Round(1) ^ Round(, 2)", "1012"},
                  {"Sign(1)", "1"},
                  {"KillTrigger(1, 2)", "0"}});
    EXPECT_FALSE(sysfnCurrentIcon());
}

/// A call of a script icon goes straight to a plain body only with arguments of the types that its
/// signature converts to, and on behalf of the run's icon; a body bound in its place is called instead.
TEST_F(Interpreter, APreparedCallGoesStraightToAPlainBodyOnlyWithArgumentsOfItsTypes) {
    // Writes the type number of each argument, then "+" if an icon is current. The rows show 0 for
    // a text, 1 for an integer and 7 for a list; the text "7" and the real 0.4 both arrive as 1,
    // so they have been converted. In the loop x is the integer 0 at first and a text from the
    // second round on, hence "10+" at the end.
    sysfnBindPlainBody(SysFn::CallScriptIcon, [](Arguments all) {
        std::string types;
        for (const Value& argument : all) types += std::to_string(int(argument.type()));
        return Value(types + (sysfnCurrentIcon() ? "+" : "-"));
    });
    expectRuns({{"x := CallScriptIcon(7, \"t\")", "10+"},
                {"x := CallScriptIcon(\"7\", 1)", "11+"},
                {"x := CallScriptIcon(7, [1], 0.4, 1)", "1711+"},
                {"x := CallScriptIcon(7, [1], 1, 2.5)", "1711+"},
                {"repeat with i := 1 to 3\nx := CallScriptIcon(i, x)\nend repeat", "10+"}});
    EXPECT_FALSE(sysfnCurrentIcon());
    // A call that still went straight to the earlier body would give type numbers instead of
    // "other".
    sysfnBindBody(SysFn::CallScriptIcon, [](Arguments) { return Value("other"); });
    EXPECT_EQ(run("x := CallScriptIcon(7)"), "other");
}

TEST_F(Interpreter, SystemVariablesAreBoundFromAbove) {
    sysvarBindStored(SysVar::EvalStatus);
    sysvarBind(SysVar::IconID, [](IconId about) { return Value(about); });
    // Hands on the icon named after "@" unchanged, so IconID without one is about no icon and
    // gives 0.
    sysvarBindIconResolver([](const SysVarDescriptor&, IconId, IconId qualifier) { return qualifier; });
    EXPECT_EQ(run("EvalStatus := \"12.7\"\nx := EvalStatus"), "12");
    expectValues({{"IconID@\"Script\"", std::to_string(icon.bits())}, {"IconID", "0"}});
}

TEST_F(Interpreter, WhatIsUnboundFailsByName) {
    std::string reported;
    // Collects the names in the order of the reports. A run ends at its first unbound call, so
    // AddLinear appears once although two rounds would call it, and the x := 1 after PrintScreen()
    // is not reached, which leaves x at 0.
    const NotBuiltListener previous =
        setNotBuiltListener([&](std::string_view feature) { reported += feature; });
    const ScopeExit restore([&] { setNotBuiltListener(previous); });
    EXPECT_EQ(exprEvaluate(icon, compiled("PrintScreen()\rx := 1"), Assignments::Allowed).errorText(),
              "'PrintScreen()' is not available.");
    EXPECT_EQ(exprEvaluate(icon, compiled("x := Pi + 1"), Assignments::Allowed).errorText(),
              "'Pi' is not available.");
    // Also where a counting loop would append to a list in its rounds.
    EXPECT_EQ(
        exprEvaluate(icon,
                     compiled("L := []\rrepeat with i := 1 to 3\rif i > 1 then AddLinear(L, i)\rend repeat"),
                     Assignments::Allowed)
            .errorText(),
        "'AddLinear()' is not available.");
    // And where its limit would be the count of a list.
    sysfnBindBody(SysFn::ListCount, {});
    // Binds the function again at the end of the test, because other tests here call ListCount
    // without binding it themselves.
    const ScopeExit rebind([] { sysfnBind(SysFn::ListCount, valueListCount); });
    EXPECT_EQ(exprEvaluate(icon, compiled("L := [1]\rrepeat with i := 1 to ListCount(L)\rend repeat"),
                           Assignments::Allowed)
                  .errorText(),
              "'ListCount()' is not available.");
    EXPECT_EQ(reported, "PrintScreen()PiAddLinear()ListCount()");
    EXPECT_EQ(eval("x"), "0");
}

}  // namespace
}  // namespace loom
