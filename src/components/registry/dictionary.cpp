#include "components/registry/dictionary.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "components/host/host_calls.h"
#include "platform/system/shared_library.h"

namespace loom {
namespace {

constexpr int32_t kGrowBy = 4;
constexpr int32_t kMostReservedEntries = 256;
constexpr int kLastType = KOV_DICT_WORD128;

void releaseValue(DictValue& value) {
    KovUnknown* object = std::exchange(value.object, nullptr);
    if (!object) return;
    if (value.type == KOV_DICT_DICTIONARY)
        Dictionary::from(reinterpret_cast<KovDictionary*>(object))->holder = nullptr;
    kovRelease(object);
}

auto findKey(Dictionary& dict, const char* key) {
    return std::lower_bound(
        dict.values.begin(), dict.values.end(), key,
        [](const DictValue& value, const char* k) { return std::less<>()(value.key, k); });
}

DictValue* lookup(Dictionary& dict, const char* key) {
    if (!key) return nullptr;
    auto at = findKey(dict, key);
    return at != dict.values.end() && at->key == key ? &*at : nullptr;
}

/// Whether `inner` is `outer` or lies within it, however deep.
bool holds(const Dictionary& inner, const Dictionary* outer) {
    if (&inner == outer) return true;
    for (const DictValue& value : inner.values)
        if (value.type == KOV_DICT_DICTIONARY && value.object &&
            holds(*Dictionary::from(reinterpret_cast<KovDictionary*>(value.object)), outer))
            return true;
    return false;
}

/// Levels of dictionaries below one.
int levelsBelow(const Dictionary& dict) {
    int levels = 0;
    for (const DictValue& value : dict.values)
        if (value.type == KOV_DICT_DICTIONARY && value.object)
            levels = std::max(
                levels, 1 + levelsBelow(*Dictionary::from(reinterpret_cast<KovDictionary*>(value.object))));
    return levels;
}

/// Levels of dictionaries above one.
int levelsAbove(const Dictionary& dict) {
    int levels = 0;
    for (const Dictionary* at = dict.holder; at; at = at->holder) ++levels;
    return levels;
}

size_t storedSize(const DictValue& value) {
    return value.type == KOV_DICT_DICTIONARY || value.type == KOV_DICT_OBJECT ? sizeof(void*)
                                                                              : value.bytes.size();
}

/// A key name that a plug-in gives, read without trusting its address; none when it leads nowhere readable. A
/// name longer than any key is cut at a length that no key has.
std::optional<std::string> pluginKey(const char* key) { return readModuleText(key, kMaxKeyBytes); }

KovResult setValue(Dictionary& dict, int type, const void* data, int32_t size, std::string_view name) {
    if (type < KOV_DICT_DICTIONARY || type > kLastType) return KOV_E_WRONG_TYPE;
    const char* key = dict.keys->intern(name);
    if (!key) return KOV_E_OUT_OF_MEMORY;
    DictValue value{.key = key, .type = uint8_t(type)};
    if (type == KOV_DICT_DICTIONARY || type == KOV_DICT_OBJECT) {
        if (!data || (size != 0 && size_t(size) != sizeof(void*))) return KOV_E_WRONG_SIZE;
        if (!readModuleBytes(data, &value.object, sizeof(void*))) return KOV_E_BAD_ARGUMENT;
        // An object is held through its own method table, which must lead somewhere that can be called.
        if (type == KOV_DICT_OBJECT && value.object &&
            (!KOV_MODULE_METHOD(value.object, KovUnknownVtbl, AddRef) ||
             !KOV_MODULE_METHOD(value.object, KovUnknownVtbl, Release)))
            return KOV_E_BAD_ARGUMENT;
        // A nested dictionary is one of the registry's, and never one that holds this one: the cache file
        // writes what lies below each.
        if (type == KOV_DICT_DICTIONARY) {
            if (!dictIsRegistrys(value.object)) return KOV_E_BAD_ARGUMENT;
            Dictionary& nested = *Dictionary::from(reinterpret_cast<KovDictionary*>(value.object));
            if (holds(nested, &dict)) return KOV_E_BAD_ARGUMENT;
            // Nor one that another value holds already, here or elsewhere: the file writes a copy of it for
            // each, and a few dictionaries each held many times over would make a file without end.
            const DictValue* old = lookup(dict, key);
            const bool same = old && old->type == KOV_DICT_DICTIONARY && old->object == value.object;
            if (nested.holder && !same) return KOV_E_BAD_ARGUMENT;
            // Nor one that would lie deeper than a dictionary lets go of the levels below it.
            if (levelsAbove(dict) + 1 + levelsBelow(nested) > kMaxNestedLevels) return KOV_E_BAD_ARGUMENT;
        }
        if (value.object) kovAddRef(value.object);
    } else if (type == KOV_DICT_TEXT) {
        // A plug-in's text is read without trusting its address, and its NUL must come within the size it
        // gives, or within the most that a value holds.
        if (!data) return KOV_E_WRONG_SIZE;
        const size_t most = size > 0 ? std::min(size_t(size), kMaxValueBytes) : kMaxValueBytes;
        const std::optional<std::string> text = readModuleText(static_cast<const char*>(data), most);
        if (!text) return KOV_E_BAD_ARGUMENT;
        if (text->size() >= most) return KOV_E_WRONG_SIZE;
        value.bytes.assign(text->begin(), text->end());
        value.bytes.push_back(0);
    } else if (type == KOV_DICT_BYTES) {
        if (!data || size < 1 || size_t(size) > kMaxValueBytes) return KOV_E_WRONG_SIZE;
        value.bytes.resize(size_t(size));
        if (!readModuleBytes(data, value.bytes.data(), value.bytes.size())) return KOV_E_BAD_ARGUMENT;
    } else {
        const size_t own = *dictTypeSize(type);
        if (!data || (size != 0 && size_t(size) != own)) return KOV_E_WRONG_SIZE;
        value.bytes.resize(own);
        if (!readModuleBytes(data, value.bytes.data(), own)) return KOV_E_BAD_ARGUMENT;
    }
    Dictionary* const nested = type == KOV_DICT_DICTIONARY
                                   ? Dictionary::from(reinterpret_cast<KovDictionary*>(value.object))
                                   : nullptr;
    if (DictValue* old = lookup(dict, key)) {
        releaseValue(*old);
        *old = std::move(value);
    } else {
        if (int32_t(dict.values.size()) >= dict.capacity) dict.capacity += kGrowBy;
        dict.values.insert(findKey(dict, key), std::move(value));
    }
    if (nested) nested->holder = &dict;
    return KOV_OK;
}

// The method table.

// A plug-in asks through it: the identifier and the out argument are not trusted.
KovResult dictQuery(KovDictionary* self, const KovGuid* asked, void** out) {
    if (!out || !writeModuleOut(out, static_cast<void*>(nullptr))) return KOV_E_BAD_ARGUMENT;
    KovGuid iid{};
    if (asked && !readModuleBytes(asked, &iid, sizeof iid)) return KOV_E_BAD_ARGUMENT;
    if (!asked || !(iid == IID_IUnknown || iid == IID_KovDictionary)) return KOV_E_NO_INTERFACE;
    self->vtbl->AddRef(self);
    (void)writeModuleOut(out, static_cast<void*>(self));
    return KOV_OK;
}

int32_t dictAddRef(KovDictionary* self) { return ++Dictionary::from(self)->refs; }

int32_t dictRelease(KovDictionary* self) {
    Dictionary* dict = Dictionary::from(self);
    const int32_t refs = --dict->refs;
    if (refs == 0) {
        for (DictValue& value : dict->values) releaseValue(value);
        if (KovAllocator* allocator = dict->allocator) {
            dict->~Dictionary();
            kovMarkDead(dict);
            allocator->vtbl->Free(allocator, dict);
        } else {
            delete dict;
        }
    }
    return refs;
}

KovResult dictReserve(KovDictionary* self, int32_t capacity) {
    Dictionary* dict = Dictionary::from(self);
    // The capacity is a figure that the cache file keeps, and the count is the plug-in's: room is made for a
    // few entries at most, where room for all that it asks could ask for gigabytes, and running out of memory
    // ends the program.
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        dict->values.reserve(size_t(std::clamp(capacity, 0, kMostReservedEntries)));
        dict->capacity = std::max(dict->capacity, capacity);
        return KOV_OK;
    });
}

KovResult dictAddDictionary(KovDictionary* self, KovDictionary** out, const char* key) {
    if (!out) return KOV_E_BAD_ARGUMENT;
    *out = nullptr;
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::optional<std::string> name = key ? pluginKey(key) : std::string();
        if (!name) return KOV_E_BAD_ARGUMENT;
        Dictionary* dict = Dictionary::from(self);
        KovPtr<KovDictionary> nested = newDictionary(*dict->keys, kGrowBy);
        KovDictionary* raw = nested.get();
        if (const KovResult set = setValue(*dict, KOV_DICT_DICTIONARY, &raw, 0, *name); set != KOV_OK)
            return set;
        *out = raw;  // The parent holds it.
        return KOV_OK;
    });
}

/// The value under a key that a plug-in gives; `KOV_E_BAD_ARGUMENT` for a key that leads nowhere readable.
KovResult pluginLookup(Dictionary& dict, const char* key, DictValue** out) {
    *out = nullptr;
    if (!key) return KOV_E_NO_SUCH_KEY;
    const std::optional<std::string> name = pluginKey(key);
    if (!name) return KOV_E_BAD_ARGUMENT;
    *out = lookup(dict, dict.keys->find(*name));
    return *out ? KOV_OK : KOV_E_NO_SUCH_KEY;
}

KovResult dictGet(KovDictionary* self, int32_t type, void* buffer, int32_t size, const char* key) {
    Dictionary* dict = Dictionary::from(self);
    DictValue* value = nullptr;
    if (const KovResult found = pluginLookup(*dict, key, &value); found != KOV_OK) return found;
    if (!value) return KOV_E_NO_SUCH_KEY;
    if (value->type != type) return KOV_E_WRONG_TYPE;
    const size_t stored = storedSize(*value);
    if (!buffer || size < 0 || size_t(size) < stored) return KOV_E_WRONG_SIZE;
    // The plug-in's buffer is written without trusting its address.
    const void* from = value->type == KOV_DICT_DICTIONARY || value->type == KOV_DICT_OBJECT
                           ? static_cast<const void*>(&value->object)
                           : value->bytes.data();
    return writeModuleBytes(buffer, from, stored) ? KOV_OK : KOV_E_BAD_ARGUMENT;
}

KovResult dictSetMethod(KovDictionary* self, int32_t type, const void* data, int32_t size, const char* key) {
    return kovShield(KOV_E_OUT_OF_MEMORY, [&] {
        const std::optional<std::string> name = key ? pluginKey(key) : std::string();
        if (!name) return KOV_E_BAD_ARGUMENT;
        return setValue(*Dictionary::from(self), type, data, size, *name);
    });
}

void removeValue(Dictionary& dict, DictValue* value) {
    releaseValue(*value);
    dict.values.erase(dict.values.begin() + (value - dict.values.data()));
}

KovResult dictRemoveMethod(KovDictionary* self, const char* key) {
    Dictionary* dict = Dictionary::from(self);
    DictValue* value = nullptr;
    if (const KovResult found = pluginLookup(*dict, key, &value); found != KOV_OK) return found;
    removeValue(*dict, value);
    return KOV_OK;
}

KovResult dictCount(KovDictionary* self, int32_t* count) {
    if (!count) return KOV_E_BAD_ARGUMENT;
    *count = int32_t(Dictionary::from(self)->values.size());
    return KOV_OK;
}

KovResult dictGetAt(KovDictionary* self, int32_t index, int32_t* type, int32_t* size, const char** key) {
    Dictionary* dict = Dictionary::from(self);
    if (index < 0 || size_t(index) >= dict->values.size()) return KOV_E_NO_SUCH_KEY;
    const DictValue& value = dict->values[size_t(index)];
    if (type) *type = value.type;
    if (size) *size = int32_t(storedSize(value));
    if (key) *key = value.key;
    return KOV_OK;
}

KovResult dictGetValueInfo(KovDictionary* self, int32_t* type, int32_t* size, const char* key) {
    Dictionary* dict = Dictionary::from(self);
    DictValue* value = nullptr;
    if (const KovResult found = pluginLookup(*dict, key, &value); found != KOV_OK) return found;
    if (type) *type = value->type;
    if (size) *size = int32_t(storedSize(*value));
    return KOV_OK;
}

const char* dictInternKey(KovDictionary* self, const char* name) {
    const std::optional<std::string> text = name ? pluginKey(name) : std::nullopt;
    return text ? kovShield<const char*>(nullptr, [&] { return Dictionary::from(self)->keys->intern(*text); })
                : nullptr;
}

constexpr KovDictionaryVtbl kDictionaryMethods = {
    dictQuery,     dictAddRef,       dictRelease, dictReserve, dictAddDictionary, dictGet,
    dictSetMethod, dictRemoveMethod, dictCount,   dictGetAt,   dictGetValueInfo,  dictInternKey,
};

}  // namespace

bool dictIsRegistrys(const void* object) {
    // The object may be a plug-in's, and lead nowhere readable.
    const void* methods = nullptr;
    return object && readModuleBytes(object, &methods, sizeof methods) && methods == &kDictionaryMethods;
}

const char* KeyTable::intern(std::string_view name) {
    if (name.size() + 1 > kMaxKeyBytes) return nullptr;
    const auto [at, added] = names_.emplace(name);
    if (added) interned_.push_back(at->c_str());
    return at->c_str();
}

std::vector<const char*> KeyTable::inOrder() const {
    constexpr uint32_t kBuckets = 71;
    constexpr uint32_t kHashFactor = 33;
    const auto bucketOf = [](const char* name) {
        uint32_t hash = 0;
        // Over the terminator too.
        for (const char* at = name;; ++at) {
            hash = hash * kHashFactor + uint8_t(*at);
            if (*at == 0) break;
        }
        return hash % kBuckets;
    };
    std::vector<const char*> names = interned_;
    std::stable_sort(names.begin(), names.end(),
                     [&](const char* a, const char* b) { return bucketOf(a) < bucketOf(b); });
    return names;
}

const char* KeyTable::find(std::string_view name) const {
    const auto at = names_.find(std::string(name));
    return at == names_.end() ? nullptr : at->c_str();
}

KovPtr<KovDictionary> newDictionary(KeyTable& keys, int32_t capacity) {
    const Dictionary fresh{.face = {&kDictionaryMethods}, .refs = 1, .keys = &keys, .capacity = capacity};
    KovAllocator* allocator = keys.allocator();
    void* block = allocator ? allocator->vtbl->Alloc(allocator, int32_t(sizeof(Dictionary))) : nullptr;
    Dictionary* dict = block ? new (block) Dictionary(fresh) : new Dictionary(fresh);
    dict->allocator = block ? allocator : nullptr;
    return KovPtr<KovDictionary>(&dict->face);
}

std::optional<size_t> dictTypeSize(int type) {
    switch (type) {
    case KOV_DICT_NONE: return 0;
    case KOV_DICT_DICTIONARY:
    case KOV_DICT_OBJECT:
    case KOV_DICT_INT32:
    case KOV_DICT_WORD32: return 4;
    case KOV_DICT_TIME:
    case KOV_DICT_WORD64:
    case KOV_DICT_WORD64B: return 8;
    case KOV_DICT_FLAG: return 1;
    case KOV_DICT_GUID:
    case KOV_DICT_WORD128: return 16;
    default: return std::nullopt;
    }
}

KovResult dictSet(KovDictionary* dict, int type, const void* data, size_t size, std::string_view key) {
    return setValue(*Dictionary::from(dict), type, data, int32_t(size), key);
}

KovResult dictSetText(KovDictionary* dict, std::string_view key, std::string_view text) {
    const std::string copy(text);
    return dictSet(dict, KOV_DICT_TEXT, copy.c_str(), 0, key);
}

KovResult dictSetFlag(KovDictionary* dict, std::string_view key, bool on) {
    const uint8_t flag = on ? 1 : 0;
    return dictSet(dict, KOV_DICT_FLAG, &flag, 1, key);
}

const DictValue* dictFind(KovDictionary* dict, std::string_view key) {
    Dictionary* d = Dictionary::from(dict);
    return lookup(*d, d->keys->find(key));
}

namespace {

/// A value of a fixed size by its key; none when absent or of another type.
template <typename T>
std::optional<T> fixedValue(KovDictionary* dict, std::string_view key, int type) {
    const DictValue* value = dictFind(dict, key);
    if (!value || value->type != type || value->bytes.size() != sizeof(T)) return std::nullopt;
    T fixed;
    std::memcpy(&fixed, value->bytes.data(), sizeof fixed);
    return fixed;
}

}  // namespace

std::optional<KovGuid> dictGetGuid(KovDictionary* dict, std::string_view key) {
    return fixedValue<KovGuid>(dict, key, KOV_DICT_GUID);
}

std::optional<int64_t> dictGetTime(KovDictionary* dict, std::string_view key) {
    return fixedValue<int64_t>(dict, key, KOV_DICT_TIME);
}

std::optional<int32_t> dictGetInt32(KovDictionary* dict, std::string_view key) {
    return fixedValue<int32_t>(dict, key, KOV_DICT_INT32);
}

bool dictGetFlag(KovDictionary* dict, std::string_view key) {
    const DictValue* value = dictFind(dict, key);
    return value && value->type == KOV_DICT_FLAG && !value->bytes.empty() && value->bytes[0] != 0;
}

void dictRemove(KovDictionary* dict, std::string_view key) {
    Dictionary* d = Dictionary::from(dict);
    if (DictValue* value = lookup(*d, d->keys->find(key))) removeValue(*d, value);
}

void dictClear(KovDictionary* dict) {
    Dictionary* d = Dictionary::from(dict);
    std::vector<DictValue> values = std::move(d->values);
    d->values.clear();
    for (DictValue& value : values) releaseValue(value);
}

void dictDropObjects(KovDictionary* dict) {
    Dictionary* d = Dictionary::from(dict);
    std::vector<DictValue> dropped;
    std::erase_if(d->values, [&](DictValue& value) {
        if (value.type != KOV_DICT_OBJECT) return false;
        dropped.push_back(std::move(value));
        return true;
    });
    for (DictValue& value : dropped) releaseValue(value);
}

}  // namespace loom
