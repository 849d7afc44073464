/*
 * Checks values and their list objects without a course file: conversion, truth, sorting,
 * appending, the search for property names, shared ownership, change notices, and saving. Copies
 * of a `Value` share one list object, and many tests change it through one copy and look through
 * another. Positions in lists count from 1, and 0 means not found. Saving runs against a store in
 * memory, so a test can look at the saved objects and damage them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/settings/intl.h"
#include "lang/host.h"
#include "lang/values/conversion.h"
#include "lang/values/lists.h"
#include "lang/values/saved_values.h"
#include "platform/base/scope.h"
#include "platform/system/regional.h"

namespace loom {
namespace {

class Values : public testing::Test {
protected:
    // Google Test builds the fixture anew for each test, so the symbol dictionary is started
    // before any body calls `symIntern`.
    Values() { symdictStartup(); }

    static Value listOf(std::initializer_list<Value> elements) { return valueNewList(elements); }
};

TEST_F(Values, Conversions) {
    using enum ValueType;
    // Texts are read up to the first character that doesn't fit, and fractions are cut toward
    // zero, so -2.7 gives -2. 2.5e9 wraps to 32 bits: 2500000000 - 4294967296 = -1794967296.
    // "TRUE" is 1 as an integer but 0 as a real. `type` differs from `target` only for Number,
    // where "123" becomes an integer and "1234567890" a real, although it would fit in 32 bits. A
    // rect takes the first four elements and drops the fifth.
    const struct {
        Value from;
        ValueType target;
        ValueType type;
        const char* text;
    } cases[] = {
        {"12abc", Integer, Integer, "12"},
        {"3.99", Integer, Integer, "3"},
        {"TRUE", Integer, Integer, "1"},
        {"TRUE", Real, Real, "0"},
        {2.5e9, Integer, Integer, "-1794967296"},
        {-2.7, Integer, Integer, "-2"},
        {"123", Number, Integer, "123"},
        {"1234567890", Number, Real, "1234567890"},
        {1.0 / 3, Text, Text, "0.33333333333"},
        {"#red wine", Symbol, Symbol, "#red"},
        {listOf({1, 2.9, "3", 4, 5}), Rect, Rect, "rect(1, 2, 3, 4)"},
        {valueNewPoint({5, 7}), LinearList, LinearList, "[5, 7]"},
        {7, LinearList, LinearList, "[]"},
    };
    for (const auto& one : cases) {
        const Value converted = valueConvert(one.from, one.target);
        EXPECT_EQ(converted.type(), one.type) << one.text;
        EXPECT_EQ(valueToText(converted), one.text);
    }
    // With `escapeTexts`, the tab and the quote inside the text are written as escapes. The
    // separator given replaces the comma, and a space still follows it.
    EXPECT_EQ(valueToText(listOf({"a\t\"", 1}), {.listSeparator = ';', .escapeTexts = true}),
              "[\"a\\t\\\"\"; 1]");

    const uint8_t minusOneAndAHalf[10] = {0, 0, 0, 0, 0, 0, 0, 0xC0, 0xFF, 0xBF};
    EXPECT_EQ(real80ToDouble(minusOneAndAHalf), -1.5);
    // 2.5 and a little of the least subnormal double rounds up to 3 of them; rounded to 53 bits first, it
    // would lose the little and then round to even, to 2.
    const uint8_t justOverTwoAndAHalfLeast[10] = {1, 0, 0, 0, 0, 0, 0, 0xA0, 0xCE, 0x3B};
    EXPECT_EQ(real80ToDouble(justOverTwoAndAHalfLeast), 3 * std::numeric_limits<double>::denorm_min());
    // A number beyond the range of a double becomes infinity, not the largest finite double.
    const uint8_t beyondDoubles[10] = {0, 0, 0, 0, 0, 0, 0, 0x80, 0x00, 0x7C};
    EXPECT_EQ(real80ToDouble(beyondDoubles), HUGE_VAL);
}

TEST_F(Values, TruthAndNumbersInTexts) {
    // A text that is no known word counts by its whole number: "2" is true, "0.5" gives 0 and is
    // false. A real is compared with zero itself, so even 1e-300 is true. The space before TRUE is
    // not skipped, and a list is true even when empty.
    const std::pair<Value, bool> truths[] = {
        {"yes", true},
        {"T", true},
        {"on", true},
        {"No", false},
        {"abc", false},
        {"2", true},
        {" TRUE", false},
        {"0.5", false},
        {-0.0, false},
        {1e-300, true},
        {Value(symIntern("x")), false},
        {listOf({}), true},
        {Value(), false},
    };
    for (const auto& [value, truth] : truths) EXPECT_EQ(valueIsTrue(value), truth) << valueToText(value);

    // 4294967297 is 2^32 + 1 and wraps to 1. 1e20 lies beyond 64 bits and gives 0 instead of its
    // low bits. In "1e5" the e is passed over and the digits join to 15.
    EXPECT_EQ(valueToInteger("4294967297"), 1);
    EXPECT_EQ(valueToInteger(1e20), 0);
    EXPECT_EQ(valueToReal("1e5"), 15);

    // The formats are shared by the whole process. Without this, later tests would write their
    // reals with a comma.
    const ScopeExit plain([] {
        setRegionalFormats({});
        intlInit();
    });
    setRegionalFormats({.decimal = ","});
    // The new formats take effect for values only once `intlInit` has run after them.
    intlInit();
    // The point is still read as a decimal sign beside the regional comma, but writing uses the
    // comma alone.
    for (const char* text : {"1,5", "1.5"}) {
        const Value number = valueToNumber(text);
        EXPECT_TRUE(number.isReal() && number.real() == 1.5) << text;
        EXPECT_EQ(valueToText(number), "1,5");
    }
}

TEST_F(Values, SortedListsKeepTheirOrder) {
    const Value list = listOf({5, 1, 4, 2});
    list.object()->sort(SortOrder::Ascending);
    // The sorted list is [1, 2, 4, 5], so 3 goes in at position 3 and moves 4 to position 4, where
    // the text "4" then finds it.
    EXPECT_EQ(list.object()->add(3).valueOr(0), 3);
    EXPECT_EQ(list.object()->findValue("4"), 4);
    // `append` ends the sorted state even though 9 would fit at the end. That is why 0 is then
    // added last, at position 7, and not first.
    ASSERT_EQ(list.object()->append(9), Error::None);
    EXPECT_EQ(list.object()->add(0).valueOr(0), 7);

    // A value that belongs after the last element keeps the order.
    const Value growing = listOf({1, 2});
    growing.object()->sort(SortOrder::Ascending);
    EXPECT_EQ(growing.object()->add(5).valueOr(0), 3);
    EXPECT_EQ(growing.object()->add(3).valueOr(0), 3);
    EXPECT_EQ(valueToText(growing), "[1, 2, 3, 5]");

    const Value reordered = listOf({3, 1, 2});
    reordered.object()->sort(SortOrder::Ascending);
    // The list becomes [3, 2, 1] but counts as unsorted, although the indexes came from a sort. A
    // search that still relied on the ascending order could miss the 1 at position 3.
    reordered.object()->reorder(listSortedIndexes(reordered.object()->values(), SortOrder::Descending));
    EXPECT_EQ(reordered.object()->sortOrder(), SortOrder::Unsorted);
    EXPECT_EQ(reordered.object()->findValue(1), 3);

    const Value properties = valueNewPropertyList({{"a", 1}, {"c", 3}});
    properties.object()->sort(SortOrder::Descending);
    // A property list is sorted by name, and `addProperty` puts "b" in its place between "c" and
    // "a".
    EXPECT_TRUE(properties.object()->addProperty("b", 2));
    EXPECT_EQ(valueToText(properties), "[\"c\":3, \"b\":2, \"a\":1]");
}

TEST_F(Values, ANumberIsAppendedQuicklyOnlyWhereAddWouldAppendIt) {
    const Value sorted = listOf({1, 5});
    sorted.object()->sort(SortOrder::Ascending);
    const Value full = valueNewComplex(ValueType::LinearList, kMaxListCount);
    const Value properties = valueNewPropertyList({{"a", 1}});
    // The braces copy the values but not their lists, so a change made by a declined call would
    // show in the checks below. The three decline because 2 belongs between 1 and 5, because the
    // list is full, and because the list holds properties.
    for (const Value& declining : {sorted, full, properties})
        EXPECT_FALSE(declining.object()->appendNumber(2, true)) << valueToText(declining).substr(0, 9);
    EXPECT_EQ(valueToText(sorted), "[1, 5]");
    EXPECT_EQ(full.object()->count(), kMaxListCount);

    const Value list = listOf({1});
    // A text is declined even when it reads as a number, and the list stays as it was.
    EXPECT_FALSE(list.object()->appendNumber("2", true));
    EXPECT_TRUE(list.object()->appendNumber(2.5, false));
    EXPECT_EQ(valueToText(list), "[1, 2.5]");
}

TEST_F(Values, ListsThatGrowIntoTheRoomOfAnEndedListKeepTheirElements) {
    // Long lists of numbers and of texts end, and the lists made after them grow past where each takes the
    // room of the last, both ways of appending.
    for (int round = 0; round < 3; ++round) {
        // Both lists end with each round, so the next round's lists can be given their room.
        Value numbers = listOf({});
        Value texts = listOf({});
        std::string expected = "[";
        for (int element = 1; element <= 5000; ++element) {
            // Whichever list fills its room first takes the room left.
            const auto appendText = [&] { return texts.object()->append(std::to_string(element)); };
            // Round 1 appends the text before the number, the other rounds after it, so each list
            // gets its turn to grow first.
            ASSERT_EQ(round == 1 ? appendText() : Error::None, Error::None);
            ASSERT_TRUE(numbers.object()->appendNumber(element * 2, true));
            ASSERT_EQ(round != 1 ? appendText() : Error::None, Error::None);
            // Three elements are enough for the start, "[2, 4, 6, ". The sum below covers the
            // rest.
            if (element <= 3) expected += std::to_string(element * 2) + ", ";
        }
        EXPECT_EQ(valueToText(numbers).substr(0, expected.size()), expected);
        int sum = 0;
        for (const Value& element : numbers.object()->values()) sum += element.integer();
        // Twice the sum of 1 to 5000, or 25005000, which fits an int. A lost or overwritten
        // element would change it.
        EXPECT_EQ(sum, 5000 * 5001);
        EXPECT_EQ(texts.object()->valueAt(4321)->text(), "4321");
        EXPECT_EQ(texts.object()->count(), 5000);
    }
}

TEST_F(Values, TextsThatShareTheirCharactersKeepTheirOwn) {
    Value base("ab");
    Value longer = base;
    longer.appendText("cd");
    Value other = base;
    // `longer` has already put "cd" behind the shared "ab". Writing "x" in the same place would
    // turn it into "abxd", so `other` needs characters of its own.
    other.appendText("x");
    Value doubled = longer;
    // The text appended is a view of the value's own characters, so it must stay readable while
    // the value grows.
    doubled.appendText(doubled.text());
    // `doubled` began as a copy of `longer` and has since grown past "abcd", so this "e" must not
    // land on its fifth character.
    longer.appendText("e");
    EXPECT_EQ(base.text(), "ab");
    EXPECT_EQ(longer.text(), "abcde");
    EXPECT_EQ(other.text(), "abx");
    EXPECT_EQ(doubled.text(), "abcdabcd");

    Value built;
    std::string expected;
    for (size_t round = 0; round < 1000; ++round) {
        // The copy holds the text as it was before this round. The append may extend the shared
        // characters, but the copy must keep its length of 5 for each round gone by.
        const Value before = built;
        built.appendText("line\r");
        expected += "line\r";
        EXPECT_EQ(before.text().size(), 5 * round);
    }
    EXPECT_EQ(built.text(), expected);
}

TEST_F(Values, APropertyIsFoundWhereItIsAfterTheNamesChange) {
    Value list = valueNewPropertyList({{"b", 2}, {"c", 3}});
    ComplexObject& object = *list.object();
    // The same `Value` serves for the searches that follow, so a position remembered from an
    // earlier one would show up as wrong: the insert moves "c" from 2 to 3, the delete moves it
    // back, and the sort puts it first.
    const Value name("c");
    EXPECT_EQ(object.findName(name), 2);
    ASSERT_EQ(object.insertProperty(1, "a", 1), Error::None);
    EXPECT_EQ(object.findName(name), 3);
    ASSERT_EQ(object.deleteAt(1), Error::None);
    EXPECT_EQ(object.findName(name), 2);
    object.sort(SortOrder::Descending);
    EXPECT_EQ(object.findName(name), 1);
    // The search starts at position 2, after the only "c", and does not wrap round.
    EXPECT_EQ(object.findName(name, 2), 0);
    EXPECT_EQ(object.findName(Value("b")), 2);
    EXPECT_EQ(object.findName(Value()), 0);

    // A text finds a name of another kind that reads the same.
    const Value mixed = valueNewPropertyList({{1, "a"}, {symIntern("b"), 2}, {"c", 3}});
    EXPECT_EQ(mixed.object()->findName(Value("1")), 1);
    EXPECT_EQ(mixed.object()->findName(Value("#b")), 2);
    EXPECT_EQ(mixed.object()->findName(Value("c")), 3);
}

/// A short list is searched and a long one indexed; both match names by the same rules.
TEST_F(Values, NamesMatchByTheSameRulesInShortAndLongLists) {
    struct Case {
        const char* what;
        std::vector<Value> names;
        Value wanted;
        int position;  ///< Among `names`, from 1; 0 when none matches.
    };
    const Value symbol = symIntern("b");
    // Text matches exactly, case included, but kinds may differ if they read the same. The first
    // match in list order wins, not the one of the same kind: "7" finds the number 7 at position 2
    // before the text "7" at 3.
    const std::vector<Case> cases = {
        {"the same characters", {"a", "b", "c"}, "b", 2},
        {"another case", {"a", "b"}, "B", 0},
        {"the first of two", {"a", "b", "b"}, "b", 2},
        {"no such text", {"a", "b"}, "ab", 0},
        {"an empty text", {"a", ""}, "", 2},
        {"a number by its text", {"a", 7, "7"}, "7", 2},
        {"a text by its number", {"a", "7"}, 7, 2},
        {"a symbol by its text", {"a", symbol}, "#b", 2},
        {"a text before a number that reads the same", {"a", "7", 7}, "7", 2},
    };
    for (const bool longList : {false, true}) {
        for (const Case& test : cases) {
            SCOPED_TRACE(testing::Message() << test.what << (longList ? " in a long list" : ""));
            Value list = valueNewPropertyList();
            ComplexObject& object = *list.object();
            // The fillers stand in front of the names, so a match at position 2 of the short list
            // is expected at 42 in the long one. A miss stays 0.
            const int fillers = longList ? 40 : 0;
            for (int index = 0; index < fillers; ++index)
                ASSERT_EQ(object.appendProperty("filler" + std::to_string(index), index), Error::None);
            for (const Value& name : test.names) ASSERT_EQ(object.appendProperty(name, 0), Error::None);
            EXPECT_EQ(object.findName(test.wanted), test.position ? test.position + fillers : 0);

            // The same after the names change at the front, and after a name is appended.
            ASSERT_EQ(object.insertProperty(1, "front", 0), Error::None);
            EXPECT_EQ(object.findName(test.wanted), test.position ? test.position + fillers + 1 : 0);
            ASSERT_EQ(object.deleteAt(1), Error::None);
            ASSERT_EQ(object.appendProperty(test.wanted, 0), Error::None);
            // A name that was there before is still found at its first place. One that was missing
            // is now found at the end, at `count()`, which also shows that the miss was not
            // remembered.
            EXPECT_EQ(object.findName(test.wanted), test.position ? test.position + fillers : object.count());
        }
    }
}

TEST_F(Values, AListOutlivesAnyNumberOfItsHolders) {
    const size_t before = valueLiveObjects();
    Value inner = listOf({1});
    // Each element is the same inner list, so it has a holder for every place in both lists
    // besides `inner` itself.
    Value first = valueNewComplex(ValueType::LinearList, kMaxListCount, inner);
    Value second = valueNewComplex(ValueType::LinearList, kMaxListCount, inner);
    EXPECT_EQ(first.object()->append(1), Error::WrongKind);
    // `first` already holds `inner`, so this would put the list inside itself by way of two
    // others. It is refused, as lists in a circle would hold each other and never end.
    EXPECT_EQ(inner.object()->append(listOf({first})), Error::WrongKind);
    // From here only `second` holds the inner list. If its holders were miscounted, it would end
    // now or still be alive at the final count.
    inner = first = {};
    EXPECT_EQ(valueToText(*second.object()->valueAt(kMaxListCount)), "[1]");
    second = {};
    EXPECT_EQ(valueLiveObjects(), before);
}

TEST_F(Values, AChangeReachesTheVariablesOfEnclosingLists) {
    struct Listener : VariableStore {
        void exVarChangedNotify(IconId, VariableId) override { ++notices; }
        int notices = 0;
    } listener;
    setVariableStore(&listener);
    // Declared after `listener`, so it runs first at the end and no pointer to an ended listener
    // stays set.
    const ScopeExit restore([] { setVariableStore(nullptr); });

    const Value point = valueNewPoint({1, 2});
    // The point is in `outer` twice, directly and inside a nested list, yet one change must give
    // one notice. Only `outer` has the variable as holder, so the notice has to climb from the
    // point.
    const Value outer = listOf({listOf({point}), point});
    outer.object()->addHolder({{}, VariableId(1)});
    EXPECT_EQ(pointValueSet(point, {1, 3}), Error::None);
    EXPECT_EQ(listener.notices, 1);

    ASSERT_EQ(outer.object()->deleteAt(1), Error::None);
    // After the first delete the point itself has moved to position 1, so this removes the last
    // way from it to `outer`.
    ASSERT_EQ(outer.object()->deleteAt(1), Error::None);
    // Set back so that only notices from the next change count, not those the deletes may have
    // sent.
    listener.notices = 0;
    EXPECT_EQ(pointValueSet(point, {4, 4}), Error::None);
    EXPECT_EQ(listener.notices, 0);
}

// Texts are numbered from 1, the size of the vector after each is added, so `getText` subtracts 1,
// and `at` throws for a number never given. Symbols are saved as their bare numbers, which works
// because the same dictionary is in use when they are restored.
struct StateInMemory : ValueSaver, ValueRestorer {
    Result<uint16_t> putText(std::string_view text) override {
        texts.emplace_back(text);
        return uint16_t(texts.size());
    }
    Result<uint32_t> putSymbol(SymbolId symbol) override { return raw(symbol); }
    Error putObject(uint16_t id, ByteView saved) override {
        objects[id] = copyOf(saved);
        return Error::None;
    }
    Result<std::string> getText(const ValueRecord& record) override {
        return texts.at(record.textRecord.number() - 1);
    }
    Result<SymbolId> getSymbol(uint32_t id) override { return SymbolId(id); }
    // An id that was never put gives empty bytes, not an error, and adds an entry to the map.
    Result<Bytes> getObject(uint16_t id) override { return objects[id]; }

    std::vector<std::string> texts;
    std::map<uint16_t, Bytes> objects;
};

TEST_F(Values, SavedListsComeBackShared) {
    const Value shared = valueNewPropertyList({{symIntern("k"), "a longer text"}});
    const Value original = listOf({shared, 2.5, valueNewRect({1, 2, 3, 4}), shared});
    StateInMemory state;
    const Result<Value> restored = state.valueFromSaved(*state.valueToSaved(original));
    ASSERT_TRUE(restored);
    EXPECT_EQ(valueToText(*restored), valueToText(original));
    // Equal text can't show this: the first and last elements must be one object again, not two
    // equal copies.
    EXPECT_EQ(restored->object()->valueAt(1)->object(), restored->object()->valueAt(4)->object());
}

TEST_F(Values, ASavedListThatHoldsItselfIsDamaged) {
    StateInMemory state;
    const ValueRecord record = *state.valueToSaved(listOf({listOf({})}));
    // Object 1 is the outer list and refers to object 2. With its bytes copied there, object 2
    // refers to itself, and restoring must report this instead of following it without end.
    state.objects[2] = state.objects[1];
    EXPECT_EQ(state.valueFromSaved(record).error(), Error::DamagedFile);
}

}  // namespace
}  // namespace loom
