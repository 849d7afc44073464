// The cache file: the registry's tree between runs.
//
//   signature   16 bytes "KovCacheWin32_32"
//   key names   i32 count; each: i32 number (1, 2, ... in the key table's order), u16 length with the
//               terminator, the text and its NUL
//   tree        folders, each followed by its files; each file by its classes; each class by its
//               registrations; every list ends with i32 -1
//   dictionary  i32 entries E, i32 capacity, E entries of 12 bytes (i32 key number, 4-byte value field,
//               u16 length, u8 type, u8 use count 1), then in order a nested dictionary for each entry of
//               type 1 and the bytes of each value longer than 4
//
// Each file keeps a sum of what the file holds of it, its classes and their registrations ("CacheCheck"), so
// that a file damaged in a way that still reads is refused like any other damaged one.
#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "components/core/core_state.h"
#include "components/core/kov_result.h"
#include "components/core/plugin_file.h"
#include "components/registry/registry.h"
#include "platform/system/file_system.h"

namespace loom {
namespace {

constexpr std::string_view kSignature = "KovCacheWin32_32";
constexpr int32_t kEndOfList = -1;
constexpr size_t kInlineBytes = 4;
constexpr size_t kEntryBytes = 12;  // Key number, value field, length, type, use count.
constexpr int kMaxNesting = 8;
constexpr uint8_t kUseCount = 1;
constexpr int32_t kDefaultCapacity = 4;

/// Whether a value of a dictionary `depth` levels below its record goes into the file. A dictionary nested
/// deeper than the reader takes is left out, since it would make the whole file unreadable at the next start.
bool written(const DictValue& value, int depth) {
    if (value.type == KOV_DICT_DICTIONARY && depth >= kMaxNesting) return false;
    return value.type != KOV_DICT_OBJECT && !std::string_view(value.key).starts_with(regkey::kRunTimePrefix);
}

/// A sum of the values that the cache file keeps of a dictionary and of those nested in it, by their key
/// names and in their order, since the keys' numbers and addresses differ from one run to the next.
class TreeSum {
public:
    void dictionary(KovDictionary* dict, int depth = 0, std::string_view leaveOut = {}) {
        std::vector<const DictValue*> values;
        for (const DictValue& value : Dictionary::from(dict)->values)
            if (written(value, depth) && value.key != leaveOut) values.push_back(&value);
        std::ranges::sort(
            values, [](const DictValue* a, const DictValue* b) { return std::strcmp(a->key, b->key) < 0; });
        word(uint32_t(values.size()));
        for (const DictValue* value : values) {
            bytes(value->key, std::strlen(value->key) + 1);
            word(value->type);
            if (value->type == KOV_DICT_DICTIONARY) {
                dictionary(reinterpret_cast<KovDictionary*>(value->object), depth + 1);
            } else {
                word(uint32_t(value->bytes.size()));
                bytes(value->bytes.data(), value->bytes.size());
            }
        }
    }
    uint32_t sum() const { return uint32_t(sum_ ^ (sum_ >> 32)); }

private:
    void word(uint32_t value) {
        const uint8_t little[] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16),
                                  uint8_t(value >> 24)};
        bytes(little, sizeof little);
    }
    // FNV-1a over 64 bits.
    static constexpr uint64_t kOffsetBasis = 0xCBF29CE484222325;
    void bytes(const void* data, size_t size) {
        constexpr uint64_t kPrime = 0x100000001B3;
        for (size_t at = 0; at < size; ++at) sum_ = (sum_ ^ static_cast<const uint8_t*>(data)[at]) * kPrime;
    }

    uint64_t sum_ = kOffsetBasis;
};

/// The sum of what the cache file keeps of a file.
uint32_t fileSum(const RegFile& file) {
    TreeSum sum;
    sum.dictionary(file.dict.get(), 0, regkey::kCacheCheck);
    for (const auto& regClass : file.classes) {
        sum.dictionary(regClass->dict.get());
        for (const auto& reg : regClass->registrations) sum.dictionary(reg.get());
    }
    return sum.sum();
}

class CacheWriter {
public:
    explicit CacheWriter(const KeyTable& keys) {
        out_.bytes(ByteView(reinterpret_cast<const uint8_t*>(kSignature.data()), kSignature.size()));
        out_.i32(int32_t(keys.size()));
        int32_t number = 0;
        for (const char* name : keys.inOrder()) {
            numbers_[name] = ++number;
            const size_t length = std::strlen(name) + 1;
            out_.i32(number).u16(uint16_t(length));
            out_.bytes(ByteView(reinterpret_cast<const uint8_t*>(name), length));
        }
    }

    void dictionary(KovDictionary* dict, int depth = 0) {
        const Dictionary& d = *Dictionary::from(dict);
        std::vector<const DictValue*> values;
        for (const DictValue& value : d.values)
            if (written(value, depth)) values.push_back(&value);
        out_.i32(int32_t(values.size())).i32(std::max(d.capacity, int32_t(values.size())));
        for (const DictValue* value : values) {
            const bool nested = value->type == KOV_DICT_DICTIONARY;
            const size_t length = nested ? kInlineBytes : value->bytes.size();
            out_.i32(numbers_.at(value->key));
            uint8_t field[kInlineBytes] = {};
            if (!nested && length <= kInlineBytes) std::memcpy(field, value->bytes.data(), length);
            out_.bytes(ByteView(field, kInlineBytes)).u16(uint16_t(length)).u8(value->type).u8(kUseCount);
        }
        for (const DictValue* value : values) {
            if (value->type == KOV_DICT_DICTIONARY)
                dictionary(reinterpret_cast<KovDictionary*>(value->object), depth + 1);
            else if (value->bytes.size() > kInlineBytes)
                out_.bytes(ByteView(value->bytes.data(), value->bytes.size()));
        }
    }

    void end() { out_.i32(kEndOfList); }
    Bytes take() { return out_.take(); }

private:
    ByteWriter out_;
    std::unordered_map<const char*, int32_t> numbers_;
};

KovResult readFailure(Error error) {
    if (error == Error::AccessDenied) return KOV_E_STREAM_NOT_ALLOWED;
    return error == Error::OutOfMemory ? KOV_E_OUT_OF_MEMORY : KOV_E_STREAM_IO;
}

/// Another file in the cache's place, however large, is told by its first bytes, before any more is read.
KovResult checkSignature(std::string_view path) {
    const Result<HostFile> file = HostFile::open(path, FileAccess::Read);
    if (!file) return readFailure(file.error());
    uint8_t signature[kSignature.size()] = {};
    const Result<size_t> count = file->read(0, signature);
    if (!count) return readFailure(count.error());
    if (*count < sizeof signature) return KOV_E_STREAM_END;
    return std::memcmp(signature, kSignature.data(), sizeof signature) == 0 ? KOV_OK : KOV_E_STREAM_IO;
}

}  // namespace

class CacheReader {
public:
    CacheReader(Registry& registry, ByteView data) : registry_(registry), in_(data) {}

    /// Why the file cannot be read: a file that ends early, a key name the table refuses, a key number it
    /// does not define, or another signature or any other damage.
    KovResult read() {
        const ByteView signature = in_.bytes(kSignature.size());
        const bool whole = in_.ok() &&
                           std::memcmp(signature.data(), kSignature.data(), kSignature.size()) == 0 &&
                           keyNames() && tree() && in_.ok() && in_.atEnd();
        if (whole) return KOV_OK;
        return in_.ok() ? failure_ : KOV_E_STREAM_END;
    }

private:
    bool failWith(KovResult failure) {
        failure_ = failure;
        return false;
    }

    bool keyNames() {
        const int32_t count = in_.i32();
        if (!in_.ok() || count < 0) return false;
        for (int32_t index = 0; index < count; ++index) {
            const int32_t number = in_.i32();
            const uint16_t length = in_.u16();
            if (!in_.ok() || length == 0) return false;
            if (length > kMaxKeyBytes) return failWith(KOV_E_OUT_OF_MEMORY);
            const ByteView text = in_.bytes(length);
            if (!in_.ok() || text[length - 1] != 0) return false;
            const std::string_view name(reinterpret_cast<const char*>(text.data()), length - 1);
            if (name.find('\0') != std::string_view::npos) return false;
            names_[number] = registry_.keys().intern(name);
        }
        return true;
    }

    /// Whether the next word ends a list.
    bool atEndOfList() {
        const size_t at = in_.position();
        const int32_t word = in_.i32();
        if (in_.ok() && word == kEndOfList) return true;
        in_.seek(at);
        return false;
    }

    KovPtr<KovDictionary> dictionary(int depth) {
        if (depth > kMaxNesting) return {};
        const int32_t count = in_.i32();
        const int32_t capacity = in_.i32();
        if (!in_.ok() || count < 0 || capacity < count || size_t(count) * kEntryBytes > in_.remaining())
            return {};
        KovPtr<KovDictionary> dict =
            newDictionary(registry_.keys(), capacity == 0 ? kDefaultCapacity : capacity);
        struct Entry {
            const char* key;
            uint8_t field[kInlineBytes];
            uint16_t length;
            uint8_t type;
        };
        std::vector<Entry> entries;
        entries.resize(size_t(count));
        for (Entry& entry : entries) {
            const auto name = names_.find(in_.i32());
            const ByteView field = in_.bytes(kInlineBytes);
            entry.length = in_.u16();
            entry.type = in_.u8();
            in_.u8();
            if (!in_.ok()) return {};
            if (name == names_.end()) {
                failure_ = KOV_E_WRONG_STATE;
                return {};
            }
            entry.key = name->second;
            std::memcpy(entry.field, field.data(), kInlineBytes);
        }
        for (const Entry& entry : entries) {
            KovResult set = KOV_OK;
            if (entry.type == KOV_DICT_DICTIONARY) {
                KovPtr<KovDictionary> nested = dictionary(depth + 1);
                if (!nested) return {};
                KovDictionary* raw = nested.get();
                set = dictSet(dict.get(), KOV_DICT_DICTIONARY, &raw, sizeof raw, entry.key);
            } else if (entry.type == KOV_DICT_OBJECT || entry.type == KOV_DICT_NONE) {
                return {};
            } else {
                const std::optional<size_t> own = dictTypeSize(entry.type);
                if (own && *own != entry.length) return {};
                const ByteView data = entry.length <= kInlineBytes ? ByteView(entry.field, entry.length)
                                                                   : in_.bytes(entry.length);
                if (!in_.ok() || entry.length == 0) return {};
                if (entry.type == KOV_DICT_TEXT && std::memchr(data.data(), 0, data.size()) != &data.back())
                    return {};
                set = dictSet(dict.get(), entry.type, data.data(), data.size(), entry.key);
            }
            if (set != KOV_OK) return {};
        }
        return dict;
    }

    std::optional<std::string> text(KovDictionary* dict, std::string_view key, int type) {
        const DictValue* value = dictFind(dict, key);
        if (!value || value->type != type || value->bytes.empty() || value->bytes.back() != 0)
            return std::nullopt;
        return std::string(reinterpret_cast<const char*>(value->bytes.data()), value->bytes.size() - 1);
    }

    bool tree() {
        while (!atEndOfList()) {
            KovPtr<KovDictionary> folderDict = dictionary(0);
            if (!folderDict) return false;
            const std::optional<std::string> dirSpec =
                text(folderDict.get(), regkey::kDirSpec, KOV_DICT_BYTES);
            if (!dirSpec || dirSpec->empty()) return false;
            RegFolder& folder = registry_.folderFor(*dirSpec);
            if (!files(folder)) return false;
        }
        return true;
    }

    bool files(RegFolder& folder) {
        while (!atEndOfList()) {
            auto file = std::make_unique<RegFile>();
            file->dict = dictionary(0);
            if (!file->dict) return false;
            file->folder = &folder;
            file->name = text(file->dict.get(), regkey::kFileName, KOV_DICT_TEXT).value_or("");
            if (file->name.empty()) return false;
            registry_.giveList(file->dict.get(), RegistryList::Classes);
            RegFile& added = *folder.files.emplace_back(std::move(file));
            registry_.indexFile(added, folder.dirSpec);
            if (!classes(added)) return false;
            const DictValue* check = dictFind(added.dict.get(), regkey::kCacheCheck);
            uint32_t stored = 0;
            if (!check || check->type != KOV_DICT_WORD32 || check->bytes.size() != sizeof stored)
                return false;
            std::memcpy(&stored, check->bytes.data(), sizeof stored);
            if (stored != fileSum(added)) return false;
            dictRemove(added.dict.get(), regkey::kCacheCheck);
        }
        return true;
    }

    bool classes(RegFile& file) {
        while (!atEndOfList()) {
            KovPtr<KovDictionary> dict = dictionary(0);
            if (!dict) return false;
            if (const DictValue* info = dictFind(dict.get(), regkey::kClassInfo)) {
                if (info->type != KOV_DICT_BYTES || !parseClassInfo(info->bytes.data(), info->bytes.size()))
                    return false;
            }
            RegClass& regClass = *registry_.addClass(file, nullptr);
            registry_.classes_.erase(regClass.dict.get());
            regClass.dict = std::move(dict);
            registry_.giveList(regClass.dict.get(), RegistryList::Registrations);
            registry_.classes_[regClass.dict.get()] = &regClass;
            while (!atEndOfList()) {
                KovPtr<KovDictionary> reg = dictionary(0);
                if (!reg) return false;
                regClass.registrations.push_back(std::move(reg));
            }
        }
        return true;
    }

    Registry& registry_;
    ByteReader in_;
    std::unordered_map<int32_t, const char*> names_;
    KovResult failure_ = KOV_E_STREAM_IO;
};

KovResult Registry::read(std::string_view path) {
    clear();
    if (const KovResult signature = checkSignature(path); signature != KOV_OK) return signature;
    const Result<Bytes> data = readWholeFile(path);
    if (!data) return readFailure(data.error());
    return readCache(ByteView(*data));
}

KovResult Registry::readCache(ByteView data) {
    clear();
    const KovResult result = CacheReader(*this, data).read();
    if (result != KOV_OK) clear();
    return result;
}

Bytes Registry::cacheBytes() {
    for (auto& folder : folders_)
        for (auto& file : folder->files) {
            for (auto& regClass : file->classes)
                if (regClass->file) (void)regClass->file->saveClassInfo(regClass->dict.get());
            const uint32_t sum = fileSum(*file);
            (void)dictSet(file->dict.get(), KOV_DICT_WORD32, &sum, sizeof sum, regkey::kCacheCheck);
        }
    // After every value is set, since the key names are numbered here.
    CacheWriter out(keys_);
    for (auto& folder : folders_) {
        if (folder->dirSpec.empty()) continue;  // The host's own entry.
        out.dictionary(folder->dict.get());
        for (auto& file : folder->files) {
            out.dictionary(file->dict.get());
            for (auto& regClass : file->classes) {
                out.dictionary(regClass->dict.get());
                for (auto& reg : regClass->registrations) out.dictionary(reg.get());
                out.end();
            }
            out.end();
        }
        out.end();
    }
    out.end();
    return out.take();
}

KovResult Registry::write(std::string_view path) {
    const Bytes bytes = cacheBytes();
    const Result<std::string> fresh = createReplacementFile(path);
    if (!fresh) return kovErrorToResult(fresh.error());
    if (const Error error = writeWholeFile(*fresh, ByteView(bytes)); error != Error::None) {
        (void)removePath(*fresh);
        return kovErrorToResult(error);
    }
    if (const Error error = replaceFile(*fresh, path); error != Error::None) {
        (void)removePath(*fresh);
        return kovErrorToResult(error);
    }
    return KOV_OK;
}

}  // namespace loom
