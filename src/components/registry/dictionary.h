#pragma once

// The registry's dictionaries: named, typed values under interned keys, sorted by the keys' addresses.

#include <courseloom/plugin.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "components/core/kov_core.h"

namespace loom {

/// Longest key name, terminator included, that the registry takes.
inline constexpr size_t kMaxKeyBytes = 260;

/// Longest value, a text's terminator included, that a dictionary takes: the cache file keeps a value's
/// length in 16 bits, and a longer one would be lost at the next start.
inline constexpr size_t kMaxValueBytes = 0xFFFF;
/// Most levels of dictionaries below a dictionary that no other holds. Every level is let go by a call within
/// the one above, and the cache file keeps fewer.
inline constexpr int kMaxNestedLevels = 64;

/// Interns key names: a key is known by the address of its stored text.
class KeyTable {
public:
    /// Null for a name too long to keep.
    const char* intern(std::string_view name);
    /// The interned text of a name, without adding it; null when it was never interned.
    const char* find(std::string_view name) const;
    size_t size() const { return names_.size(); }
    /// In the table's order: by the bucket of each name's hash, and within a bucket in the order they came,
    /// which a table read from that order keeps.
    std::vector<const char*> inOrder() const;

    /// The allocator that the dictionaries under these keys come from, so that one already destroyed answers
    /// as a dead object; without one they come from the heap.
    void useAllocator(KovAllocator* allocator) { allocator_ = allocator; }
    KovAllocator* allocator() const { return allocator_; }

private:
    KovAllocator* allocator_ = nullptr;
    std::unordered_set<std::string> names_;
    std::vector<const char*> interned_;  ///< In the order they came.
};

struct DictValue {
    const char* key = nullptr;
    uint8_t type = KOV_DICT_NONE;
    std::vector<uint8_t> bytes;    ///< All but types 1 and 2.
    KovUnknown* object = nullptr;  ///< Types 1 and 2, with a reference held.
};

/// The object behind a `KovDictionary`.
struct Dictionary {
    KovDictionary face;
    int32_t refs;
    KeyTable* keys;
    int32_t capacity;
    std::vector<DictValue> values;  ///< Sorted by key address.
    KovAllocator* allocator;        ///< Whose block it is; none for the heap.
    Dictionary* holder = nullptr;   ///< The dictionary that holds it as a nested value; one at most.

    static Dictionary* from(KovDictionary* dict) { return reinterpret_cast<Dictionary*>(dict); }
};

/// Whether an object that a plug-in hands over is one of the registry's dictionaries; false also for an
/// address that leads nowhere readable.
bool dictIsRegistrys(const void* object);

/// A new dictionary with one reference.
KovPtr<KovDictionary> newDictionary(KeyTable& keys, int32_t capacity);

/// The size that a value of the type has, when it is fixed.
std::optional<size_t> dictTypeSize(int type);

/// Plain access for the host's own code.
KovResult dictSet(KovDictionary* dict, int type, const void* data, size_t size, std::string_view key);
KovResult dictSetText(KovDictionary* dict, std::string_view key, std::string_view text);
KovResult dictSetFlag(KovDictionary* dict, std::string_view key, bool on);
const DictValue* dictFind(KovDictionary* dict, std::string_view key);
/// A value by its key; none (or false) when absent or of another type or size.
std::optional<KovGuid> dictGetGuid(KovDictionary* dict, std::string_view key);
std::optional<int64_t> dictGetTime(KovDictionary* dict, std::string_view key);
std::optional<int32_t> dictGetInt32(KovDictionary* dict, std::string_view key);
bool dictGetFlag(KovDictionary* dict, std::string_view key);
void dictRemove(KovDictionary* dict, std::string_view key);
/// Removes every value.
void dictClear(KovDictionary* dict);
/// Removes the object values (type 2).
void dictDropObjects(KovDictionary* dict);

}  // namespace loom
