#include <gtest/gtest.h>

#include <sys/mman.h>

#include <cstring>
#include <string>

#include "components/host/host_calls.h"
#include "components/registry/dictionary.h"
#include "support/guarded_pages.h"

namespace loom {
namespace {

// What a plug-in meets when it sets and gets the values of a registration: the size rules of each type and
// the result of each kind of mistake.
TEST(Dictionary, ValuesKeepTheSizesOfTheirTypesAndTellEachMistake) {
    KeyTable keys;
    KovPtr<KovDictionary> owned = newDictionary(keys, 6);
    KovDictionary* dict = owned.get();
    const KovDictionaryVtbl& slots = *dict->vtbl;
    const int32_t number = 7;
    const int64_t wide = 7;
    const std::string tooLong(kMaxKeyBytes, 'k');
    // The cache file keeps no longer value, so none is taken that would be gone at the next start.
    const std::string longest(kMaxValueBytes, 'v');
    const std::string pastBytes(kMaxValueBytes + 1, 'v');
    const std::string longestText(kMaxValueBytes - 1, 't');
    const std::string pastLongest(kMaxValueBytes, 't');
    KovDictionary* inner = nullptr;
    ASSERT_EQ(dict->vtbl->AddDictionary(dict, &inner, "inner"), KOV_OK);
    const KovPtr<KovDictionary> looseOwned = newDictionary(keys, 4);
    KovDictionary* const loose = looseOwned.get();
    KovDictionary* const none = nullptr;
    // A plug-in's own object in the place of a dictionary.
    const KovDictionaryVtbl foreignSlots = *dict->vtbl;
    KovDictionary foreign{&foreignSlots};
    KovDictionary* const foreignFace = &foreign;

    struct SetCase {
        const char* what;
        int32_t type;
        const void* data;
        int32_t size;
        const char* key;
        KovResult result;
    };
    const SetCase sets[] = {
        {"a text of size 0 takes its terminator", KOV_DICT_TEXT, "abc", 0, "text", KOV_OK},
        {"a text given less room than it has", KOV_DICT_TEXT, "abc", 3, "short", KOV_E_WRONG_SIZE},
        {"an integer of size 0 takes its own", KOV_DICT_INT32, &number, 0, "number", KOV_OK},
        {"an integer of another size", KOV_DICT_INT32, &wide, 8, "wide", KOV_E_WRONG_SIZE},
        {"raw bytes need one at least", KOV_DICT_BYTES, "x", 0, "bytes", KOV_E_WRONG_SIZE},
        {"the longest raw bytes", KOV_DICT_BYTES, longest.data(), int32_t(longest.size()), "long", KOV_OK},
        {"raw bytes past the longest", KOV_DICT_BYTES, pastBytes.data(), int32_t(pastBytes.size()),
         "pastBytes", KOV_E_WRONG_SIZE},
        {"the longest text", KOV_DICT_TEXT, longestText.c_str(), 0, "longText", KOV_OK},
        {"a text past the longest", KOV_DICT_TEXT, pastLongest.c_str(), 0, "pastText", KOV_E_WRONG_SIZE},
        {"no value of type 0", KOV_DICT_NONE, &number, 4, "none", KOV_E_WRONG_TYPE},
        {"no type past 12", KOV_DICT_WORD128 + 1, &number, 4, "past", KOV_E_WRONG_TYPE},
        {"a key longer than the registry keeps", KOV_DICT_INT32, &number, 4, tooLong.c_str(),
         KOV_E_OUT_OF_MEMORY},
        {"a dictionary of the registry's that no value holds", KOV_DICT_DICTIONARY, &loose, 0, "loose",
         KOV_OK},
        {"a nested dictionary that another value holds", KOV_DICT_DICTIONARY, &inner, 0, "again",
         KOV_E_BAD_ARGUMENT},
        {"no nested dictionary", KOV_DICT_DICTIONARY, &none, 0, "null", KOV_E_BAD_ARGUMENT},
        {"a nested dictionary of the plug-in's own", KOV_DICT_DICTIONARY, &foreignFace, 0, "foreign",
         KOV_E_BAD_ARGUMENT},
        {"the dictionary within itself", KOV_DICT_DICTIONARY, &dict, 0, "self", KOV_E_BAD_ARGUMENT},
    };
    for (const SetCase& c : sets)
        EXPECT_EQ(slots.Set(dict, c.type, c.data, c.size, c.key), c.result) << c.what;
    EXPECT_EQ(slots.Set(inner, KOV_DICT_DICTIONARY, &dict, 0, "loop"), KOV_E_BAD_ARGUMENT)
        << "a dictionary within one that it holds";

    char text[4] = {};
    // A plug-in's text is read no further than its size, nor past the memory that it lies in.
    {
        const GuardedPages pages(2);
        ASSERT_TRUE(pages.made() && pages.protect(1, PROT_NONE));
        char* const edge = pages.endOf(0, 4);
        std::memcpy(edge, "abcd", 4);
        EXPECT_EQ(slots.Set(dict, KOV_DICT_TEXT, edge, 4, "edge"), KOV_E_WRONG_SIZE)
            << "no NUL within its size";
        EXPECT_EQ(slots.Set(dict, KOV_DICT_TEXT, edge, 0, "edge"), KOV_E_BAD_ARGUMENT)
            << "no NUL before the end";
        EXPECT_EQ(slots.Set(dict, KOV_DICT_TEXT, reinterpret_cast<const char*>(16), 0, "edge"),
                  KOV_E_BAD_ARGUMENT);
        std::memcpy(edge, "abc", 4);
        EXPECT_EQ(slots.Set(dict, KOV_DICT_TEXT, edge, 4, "edge"), KOV_OK);
    }
    EXPECT_EQ(slots.Get(dict, KOV_DICT_TEXT, text, 4, "edge"), KOV_OK);
    EXPECT_EQ(std::string(text), "abc");
    EXPECT_EQ(slots.Remove(dict, "edge"), KOV_OK);

    EXPECT_EQ(slots.Get(dict, KOV_DICT_TEXT, text, 3, "text"), KOV_E_WRONG_SIZE) << "a buffer too small";
    EXPECT_EQ(slots.Get(dict, KOV_DICT_TEXT, text, 4, "text"), KOV_OK);
    EXPECT_EQ(std::string(text), "abc");
    int32_t got = 0;
    EXPECT_EQ(slots.Get(dict, KOV_DICT_WORD32, &got, 4, "number"), KOV_E_WRONG_TYPE);
    EXPECT_EQ(slots.Get(dict, KOV_DICT_INT32, &got, 4, "absent"), KOV_E_NO_SUCH_KEY);
    EXPECT_EQ(slots.Remove(dict, "absent"), KOV_E_NO_SUCH_KEY);

    // A key set again replaces its value.
    const int32_t again = 9;
    EXPECT_EQ(slots.Set(dict, KOV_DICT_INT32, &again, 4, "number"), KOV_OK);
    EXPECT_EQ(slots.Get(dict, KOV_DICT_INT32, &got, 4, "number"), KOV_OK);
    EXPECT_EQ(got, 9);
    int32_t count = 0;
    EXPECT_EQ(slots.Count(dict, &count), KOV_OK);
    EXPECT_EQ(count, 6);
    EXPECT_EQ(slots.GetAt(dict, count, nullptr, nullptr, nullptr), KOV_E_NO_SUCH_KEY);
}

// A plug-in's buffer takes a value, and its bytes become one, only where they can be written or read, as far
// as the type or the size says; anything else is refused as a bad argument and the key keeps what it held,
// where the program fell.
// A plug-in's Reserve is a figure: however many entries it asks room for, the host takes no more memory than
// a few need. Before, room for them all was asked for, and out of memory then ended the program once the
// plug-in returned.
TEST(Dictionary, ReservingAnyNumberOfEntriesTakesNoMoreMemoryThanAFewNeed) {
    KeyTable keys;
    KovPtr<KovDictionary> owned = newDictionary(keys, 6);
    KovDictionary* dict = owned.get();
    for (const int32_t capacity : {0, -5, 300, INT32_MAX}) {
        EXPECT_EQ(dict->vtbl->Reserve(dict, capacity), KOV_OK) << capacity;
        EXPECT_NO_THROW(kovRaiseHeld()) << capacity;
    }
    EXPECT_EQ(Dictionary::from(dict)->capacity, INT32_MAX);
    const int32_t number = 7;
    EXPECT_EQ(dict->vtbl->Set(dict, KOV_DICT_INT32, &number, 0, "number"), KOV_OK);
    int32_t count = 0;
    EXPECT_EQ(dict->vtbl->Count(dict, &count), KOV_OK);
    EXPECT_EQ(count, 1);
}

TEST(Dictionary, ABufferOrBytesThatLeadNowhereUsableAreRefused) {
    const GuardedPages pages(2);
    ASSERT_TRUE(pages.made() && pages.protect(0, PROT_READ) && pages.protect(1, PROT_NONE));
    KeyTable keys;
    KovPtr<KovDictionary> owned = newDictionary(keys, 6);
    KovDictionary* dict = owned.get();
    const KovDictionaryVtbl& slots = *dict->vtbl;
    const int64_t number = 7;
    KovDictionary* inner = nullptr;
    ASSERT_EQ(slots.AddDictionary(dict, &inner, "inner"), KOV_OK);
    ASSERT_EQ(slots.Set(dict, KOV_DICT_WORD64, &number, 8, "number"), KOV_OK);
    ASSERT_EQ(slots.Set(dict, KOV_DICT_BYTES, "abcd", 4, "bytes"), KOV_OK);
    const char* cut = pages.endOf(0, 2);  // two bytes readable, then none
    EXPECT_EQ(slots.Set(dict, KOV_DICT_WORD64, cut, 8, "number"), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(slots.Set(dict, KOV_DICT_BYTES, cut, 4, "bytes"), KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(slots.Set(dict, KOV_DICT_DICTIONARY, pages.page(1), 0, "inner"), KOV_E_BAD_ARGUMENT);
    for (char* buffer : {pages.page(0), pages.page(1), pages.endOf(0, 2)}) {
        EXPECT_EQ(slots.Get(dict, KOV_DICT_WORD64, buffer, 8, "number"), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(slots.Get(dict, KOV_DICT_BYTES, buffer, 4, "bytes"), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(slots.Get(dict, KOV_DICT_DICTIONARY, buffer, sizeof(void*), "inner"), KOV_E_BAD_ARGUMENT);
    }
    int64_t got = 0;
    char bytes[4] = {};
    KovDictionary* nested = nullptr;
    EXPECT_EQ(slots.Get(dict, KOV_DICT_WORD64, &got, 8, "number"), KOV_OK);
    EXPECT_EQ(got, 7);
    EXPECT_EQ(slots.Get(dict, KOV_DICT_BYTES, bytes, 4, "bytes"), KOV_OK);
    EXPECT_EQ(std::string(bytes, 4), "abcd");
    EXPECT_EQ(slots.Get(dict, KOV_DICT_DICTIONARY, &nested, sizeof nested, "inner"), KOV_OK);
    EXPECT_EQ(nested, inner);
}

// A key that a plug-in gives is read only as far as memory can be read: one that leads nowhere readable is
// refused as a bad argument, where the program fell, and the dictionary stays as it was.
TEST(Dictionary, AKeyThatLeadsNowhereReadableIsRefused) {
    const GuardedPages pages(2);
    ASSERT_TRUE(pages.made() && pages.protect(1, PROT_NONE));
    char* const edge = pages.endOf(0, 3);
    std::memcpy(edge, "key", 3);  // no NUL before the page that cannot be read
    KeyTable keys;
    KovPtr<KovDictionary> owned = newDictionary(keys, 6);
    KovDictionary* dict = owned.get();
    const KovDictionaryVtbl& slots = *dict->vtbl;
    const int32_t number = 7;
    ASSERT_EQ(slots.Set(dict, KOV_DICT_INT32, &number, 4, "key"), KOV_OK);
    const char* const keysNowhere[] = {edge, reinterpret_cast<const char*>(16), pages.page(1)};
    for (const char* key : keysNowhere) {
        int32_t got = 0, type = 0, size = 0;
        KovDictionary* nested = nullptr;
        EXPECT_EQ(slots.Set(dict, KOV_DICT_INT32, &number, 4, key), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(slots.Get(dict, KOV_DICT_INT32, &got, 4, key), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(slots.GetValueInfo(dict, &type, &size, key), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(slots.Remove(dict, key), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(slots.AddDictionary(dict, &nested, key), KOV_E_BAD_ARGUMENT);
        EXPECT_EQ(nested, nullptr);
        EXPECT_EQ(slots.InternKey(dict, key), nullptr);
    }
    int32_t count = 0;
    EXPECT_EQ(slots.Count(dict, &count), KOV_OK);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(keys.size(), 1u);
    // Without a key, a value is set under the empty name and none is found.
    int32_t got = 0;
    EXPECT_EQ(slots.Get(dict, KOV_DICT_INT32, &got, 4, nullptr), KOV_E_NO_SUCH_KEY);
}

// A plug-in's query reads its identifier and writes its answer without trusting either address.
TEST(Dictionary, AQueryThatLeadsNowhereIsRefused) {
    const GuardedPages pages(2);
    ASSERT_TRUE(pages.made() && pages.protect(0, PROT_READ) && pages.protect(1, PROT_NONE));
    KeyTable keys;
    KovPtr<KovDictionary> owned = newDictionary(keys, 6);
    KovDictionary* dict = owned.get();
    void* got = &got;
    EXPECT_EQ(dict->vtbl->QueryInterface(dict, &IID_KovDictionary, reinterpret_cast<void**>(pages.page(0))),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(dict->vtbl->QueryInterface(dict, reinterpret_cast<const KovGuid*>(pages.page(1)), &got),
              KOV_E_BAD_ARGUMENT);
    EXPECT_EQ(got, nullptr);
    ASSERT_EQ(dict->vtbl->QueryInterface(dict, &IID_KovDictionary, &got), KOV_OK);
    EXPECT_EQ(got, dict);
    EXPECT_EQ(dict->vtbl->Release(dict), 1);
}

}  // namespace
}  // namespace loom
