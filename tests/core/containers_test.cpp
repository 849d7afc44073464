/*
 * Tests the containers together with the exact bytes in which they are stored. Many expectations
 * are literal byte lists, sizes or hash values, because data already stored must still be readable
 * after a change to the code. The other tests try the edges: full containers, positions out of
 * range, damaged blocks and comparisons that contradict themselves.
 */
#include <gtest/gtest.h>

#include <random>

#include "core/containers/hash_table.h"
#include "core/containers/id_set.h"
#include "core/containers/sorted_vector.h"
#include "core/containers/tag_list.h"
#include "core/containers/undo_stack.h"
#include "core/symbols.h"

namespace loom {
namespace {

TEST(IdSet, PositionsCountFromOne) {
    IdSet set = {10, 20, 30};
    // Adding a value that is already there succeeds without storing it twice.
    EXPECT_TRUE(set.add(20));
    EXPECT_FALSE(set.insertAt(0, 1));
    // Position 50 lies past the end, so 40 is appended as the fourth value; position 0 above is
    // refused.
    EXPECT_TRUE(set.insertAt(50, 40));
    // Putting at 6 in a set of four fills the gap at 5 with 0, the same value that get returns for
    // a position out of range.
    EXPECT_TRUE(set.put(6, 60));
    EXPECT_EQ(set, (IdSet{10, 20, 30, 40, 0, 60}));
    EXPECT_EQ(set.get(0), 0);
    EXPECT_EQ(set.get(7), 0);
    set.removeAll({0, 10, 99});
    EXPECT_EQ(set, (IdSet{20, 30, 40, 60}));
}

TEST(IdSet, OrdersDistantValues) {
    // The distance between these two does not fit in 32 bits, so a comparison by subtraction would
    // order them wrongly. The same holds for -30000 and 30000 in 16 bits.
    LongSet set = {INT32_MAX, INT32_MIN, 5};
    set.sort();
    EXPECT_TRUE(set.insertSorted(-7));
    EXPECT_EQ(set, (LongSet{INT32_MIN, -7, 5, INT32_MAX}));
    EXPECT_EQ(set.search(INT32_MIN), 1u);
    EXPECT_EQ((IdSet{-30000, 30000}).search(30000), 2u);
}

TEST(IdSet, KeepsItsStoredFormAndItsLimit) {
    // An IdSet stores a two-byte count and two-byte values, low byte first, so -2 becomes FE FF. A
    // LongSet uses four bytes for both.
    EXPECT_EQ((IdSet{1, -2}).toBytes(), (Bytes{2, 0, 1, 0, 0xFE, 0xFF}));
    EXPECT_EQ((LongSet{0x01020304}).toBytes(), (Bytes{1, 0, 0, 0, 4, 3, 2, 1}));
    // The count promises two values, but the bytes hold only one.
    EXPECT_EQ(IdSet::fromBytes(Bytes{2, 0, 1, 0}).error(), Error::DamagedFile);
    EXPECT_EQ(IdSet::fromBytes(Bytes{0xFF, 0xFF}).error(), Error::DamagedFile);

    IdSet full;
    // 32703 is the highest count: 2 + 32703 * 2 bytes make 65408, or 0xFF80, so the padded form of
    // a full set has no padding left.
    ASSERT_TRUE(full.put(32703, 1));
    EXPECT_FALSE(full.add(2));
    EXPECT_EQ(full.toPaddedBytes().size(), 0xFF80u);
    EXPECT_EQ(IdSet::fromBytes(full.toPaddedBytes()).valueOr({}), full);
}

TEST(SortArray, SortsAndSurvivesAnInconsistentComparison) {
    std::minstd_rand random;
    for (size_t size = 0; size < 40; ++size) {
        std::vector<int> items(size);
        for (int& item : items) item = random() % 10;
        std::vector<int> expected = items;
        std::ranges::sort(expected);

        // Random answers break the ordering that std::sort relies on, so sortArray must cope
        // without it. The sort after it, with a proper comparison, shows whether an item was lost
        // or doubled.
        sortArray(items, [&](int, int) { return int(random() % 3) - 1; });
        sortArray(items, [](int a, int b) { return a - b; });
        EXPECT_EQ(items, expected);
    }
}

TEST(SortedVector, AnEqualKeyReplacesAndReturnsTheOldElement) {
    using Entry = std::pair<int, char>;
    std::vector<Entry> entries;
    for (const Entry& entry : {Entry{5, 'a'}, {1, 'b'}, {9, 'c'}})
        wbsInsertSorted(entries, entry, &Entry::first);
    // The key alone decides equality, so 'd' takes the place of 'a' and the old pair comes back.
    EXPECT_EQ(wbsInsertSorted(entries, {5, 'd'}, &Entry::first), Entry(5, 'a'));
    EXPECT_EQ(wbsRemoveSorted(entries, 9, &Entry::first), Entry(9, 'c'));
    EXPECT_EQ(wbsBSearch(entries, 9, &Entry::first), nullptr);
    EXPECT_EQ(entries, (std::vector<Entry>{{1, 'b'}, {5, 'd'}}));
}

TEST(TagList, KeepsItsStoredFormWhileItemsChange) {
    TagList list;
    EXPECT_EQ(copyOf(list.bytes()), (Bytes{0, 0}));
    list.setItem(7, Bytes{1, 2, 3});
    list.setString(9, "a");
    // An entry is a two-byte tag, a two-byte size and the data, filled up to an even length: three
    // bytes take a zero after them, but the size stays 3. A string's size counts its NUL. Tag 0
    // ends the list.
    EXPECT_EQ(copyOf(list.bytes()), (Bytes{7, 0, 3, 0, 1, 2, 3, 0, 9, 0, 2, 0, 'a', 0, 0, 0}));

    // The source is an item of the same list, whose later bytes move as item 7 shrinks from 3
    // bytes to 2.
    list.setItem(7, list.find(9));
    EXPECT_EQ(copyOf(list.bytes()), (Bytes{7, 0, 2, 0, 'a', 0, 9, 0, 2, 0, 'a', 0, 0, 0}));
    // An empty string removes the item, so tag 9 moves up to the first position.
    list.setString(7, "");
    EXPECT_EQ(list.tagAt(1), 9);
    EXPECT_EQ(list.tagAt(2), 0);

    // A buffer that cannot hold the item is cleared and 0 is returned, so no cut value is left in
    // it.
    Bytes tooShort = {0xEE};
    EXPECT_EQ(list.getItem(9, tooShort), 0u);
    EXPECT_EQ(tooShort, Bytes{0});
}

TEST(TagList, RefusesWhatDoesNotFit) {
    TagList list;
    EXPECT_FALSE(list.setItem(0, Bytes{1}));
    // One item's size is limited apart from the whole list's: the list at the end takes 65610
    // bytes and is accepted under Large.
    EXPECT_FALSE(list.setItem(1, Bytes(65499), TagList::Limit::Large));
    ASSERT_TRUE(list.setItem(1, Bytes(65000)));
    EXPECT_FALSE(list.setItem(2, Bytes(600)));
    EXPECT_FALSE(list.contains(2));
    EXPECT_TRUE(list.setItem(2, Bytes(600), TagList::Limit::Large));
}

TEST(TagList, AnItemThatOverrunsTheBlockEndsTheList) {
    // Item 9 claims 200 bytes where four are left. fromBytes refuses the block, while a view still
    // gives the items before the fault.
    const Bytes damaged = {7, 0, 2, 0, 1, 2, 9, 0, 200, 0, 1, 2, 0, 0};
    EXPECT_EQ(TagList::fromBytes(damaged).error(), Error::DamagedFile);
    EXPECT_TRUE(TagListView(damaged).contains(7));
    EXPECT_FALSE(TagListView(damaged).contains(9));
}

TEST(StringPool, ShiftsOffsetsAndChecksStoredBlocks) {
    StringPool pool;
    // Offsets count from the start of the block, whose header takes 8 bytes. "one" and its NUL
    // fill 8 to 11; replacing it with "1" saves two bytes, so "two" moves from 12 to 10.
    EXPECT_EQ(pool.add("one"), 8u);
    EXPECT_EQ(pool.add("two"), 12u);
    EXPECT_EQ(pool.replace(8, "1"), -2);
    EXPECT_EQ(pool.get(10), "two");
    EXPECT_EQ(pool.get(7), "");

    Bytes stored = copyOf(pool.bytes());
    EXPECT_EQ(stored, (Bytes{0, 0, 0, 0, 14, 0, 0, 0, '1', 0, 't', 'w', 'o', 0}));
    EXPECT_TRUE(StringPool::fromBytes(stored));
    // Ten bytes contradict the total of 14 in the header; below, the last string has lost its NUL.
    EXPECT_FALSE(StringPool::fromBytes(ByteView(stored).first(10)));
    stored.back() = 'x';
    EXPECT_FALSE(StringPool::fromBytes(stored));
}

TEST(HashTable, HashesAndSizesAreThoseOfStoredTables) {
    EXPECT_EQ(hashString("xy"), 0x78000079u);
    // Characters count as signed, so 0xE9 spreads its sign into the upper bytes.
    EXPECT_EQ(hashString("\xE9"), 0xFFFFFFE9u);
    EXPECT_EQ(hashStringNoCase("Xy"), hashString("xy"));
    EXPECT_EQ(hashTableSize(9), 11u);
    EXPECT_EQ(hashTableSize(10), 13u);
    EXPECT_EQ(hashTableSize(12), 17u);
    EXPECT_EQ(primeBelow(512), 509u);
}

TEST(HashTable, AFullTableEndsItsSearches) {
    HashTable table;
    // Values start at 1 because lookup returns 0 for a name it does not find. With no slot empty,
    // a search cannot rely on meeting one to stop.
    for (uint16_t value = 1; value <= table.slotCount(); ++value) {
        ASSERT_TRUE(table.insert(std::to_string(value), value));
    }
    EXPECT_FALSE(table.insert("more", 99));

    const HashTable stored = HashTable::fromBytes(table.toBytes()).valueOr(HashTable());
    EXPECT_EQ(stored.lookup("11", [](uint16_t value) { return value == 11; }), 11);
    EXPECT_EQ(stored.lookup("more", [](uint16_t) { return false; }), 0);
}

SymbolDictionary dictionaryOf(int count) {
    SymbolDictionary dictionary;
    for (int n = 1; n <= count; ++n) dictionary.add("Name" + std::to_string(n));
    return dictionary;
}

TEST(Symbols, IdsSurviveGrowthAndStorage) {
    // Even a single name gets 512 slots of 18 bytes after a header of 24.
    EXPECT_EQ(dictionaryOf(1).tableBytes().size(), 24u + 512 * 18);
    const SymbolDictionary dictionary = dictionaryOf(2000);
    Result<SymbolDictionary> read =
        SymbolDictionary::fromBytes(dictionary.tableBytes(), dictionary.poolBytes());
    ASSERT_TRUE(read);
    // Names match without regard to case, but the spelling first added is kept.
    EXPECT_EQ(read->add("NAME1234"), SymbolId(1234));
    EXPECT_EQ(read->nameOf(SymbolId(1234)), "Name1234");
    EXPECT_EQ(read->add("new"), SymbolId(2001));
}

TEST(Symbols, ADamagedTableIsRefusedOrSafeToUse) {
    const SymbolDictionary dictionary = dictionaryOf(300);
    const Bytes sound = dictionary.tableBytes();
    int refused = 0;
    // Damages each header byte in turn, then every 37th byte. As 37 is twice 18 plus 1, each step
    // falls one byte further into an 18-byte slot, so all its fields get their turn.
    for (size_t at = 0; at < sound.size(); at += at < 24 ? 1 : 37) {
        Bytes damaged = sound;
        damaged[at] ^= 0x43;
        Result<SymbolDictionary> read = SymbolDictionary::fromBytes(damaged, dictionary.poolBytes());
        refused += !read;
        if (!read) continue;
        // A damaged table that is accepted must still take a new name and give it back.
        EXPECT_EQ(read->nameOf(read->add("fresh")), "fresh") << at;
    }
    // More refusals than the header has bytes means that damage in the slots is noticed too.
    EXPECT_GT(refused, 24);
}

TEST(UndoStack, HoldsOneChangeAndAReplayUndoesTheUndo) {
    std::string replayed;
    // The callback pushes each record again while it is replayed, which makes the undo itself
    // undoable. The first replay gives "ba", newest first, and records b, a; the second gives
    // "ab". The 'x' is gone because a newer group replaced it.
    UndoStack<char> stack([&](char record) {
        replayed += record;
        stack.push(record);
    });
    stack.push('x');
    stack.endGroup();
    stack.push('a');
    stack.push('b');
    stack.replay();
    stack.replay();
    EXPECT_EQ(replayed, "baab");
}

}  // namespace
}  // namespace loom
