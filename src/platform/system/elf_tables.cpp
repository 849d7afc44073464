#include "platform/system/elf_tables.h"

#include <elf.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace loom {
namespace {

/// A plain file mapped for reading, so that its size costs no memory.
class FileMapping {
public:
    static std::optional<FileMapping> of(const std::string& hostPath) {
        const int descriptor = ::open(hostPath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (descriptor < 0) return std::nullopt;
        struct stat facts {};
        void* start = MAP_FAILED;
        if (fstat(descriptor, &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_size > 0)
            start = mmap(nullptr, size_t(facts.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
        ::close(descriptor);
        if (start == MAP_FAILED) return std::nullopt;
        return FileMapping(static_cast<const char*>(start), size_t(facts.st_size));
    }

    FileMapping(FileMapping&& other) noexcept
        : start_(std::exchange(other.start_, nullptr)), size_(std::exchange(other.size_, 0)) {}
    FileMapping(const FileMapping&) = delete;
    FileMapping& operator=(const FileMapping&) = delete;
    FileMapping& operator=(FileMapping&&) = delete;
    ~FileMapping() {
        if (start_) munmap(const_cast<char*>(start_), size_);
    }

    std::string_view bytes() const { return {start_, size_}; }

private:
    FileMapping(const char* start, size_t size) : start_(start), size_(size) {}

    const char* start_;
    size_t size_;
};

/// The object's bytes and the segments that the loader maps, by the addresses it gives them.
class MappedObject {
public:
    MappedObject(std::string_view bytes, std::vector<Elf64_Phdr> loads)
        : bytes_(bytes), loads_(std::move(loads)) {}

    uint64_t size() const { return bytes_.size(); }

    /// Where in the file the bytes from `address` lie, when all `size` of them are in one segment's file
    /// part that the program may read.
    std::optional<uint64_t> fileAt(uint64_t address, uint64_t size) const {
        for (const Elf64_Phdr& load : loads_) {
            if (readable(load) && address >= load.p_vaddr && address - load.p_vaddr <= load.p_filesz &&
                size <= load.p_filesz - (address - load.p_vaddr))
                return load.p_offset + (address - load.p_vaddr);
        }
        return std::nullopt;
    }

    /// Whether the bytes from `address` lie in one segment's memory that has all of the flags.
    bool inMemory(uint64_t address, uint64_t size, uint32_t flags) const {
        for (const Elf64_Phdr& load : loads_) {
            if ((load.p_flags & flags) == flags && address >= load.p_vaddr &&
                address - load.p_vaddr <= load.p_memsz && size <= load.p_memsz - (address - load.p_vaddr))
                return true;
        }
        return false;
    }

    /// The record at `address`, when all of it lies in the file.
    template <typename T>
    std::optional<T> read(uint64_t address) const {
        const std::optional<uint64_t> at = fileAt(address, sizeof(T));
        if (!at) return std::nullopt;
        T record;
        std::memcpy(&record, bytes_.data() + *at, sizeof record);
        return record;
    }

    /// Whether the byte at `address` is code that the file holds: what a segment maps beyond its file part
    /// is zeros.
    bool inCode(uint64_t address) const {
        for (const Elf64_Phdr& load : loads_) {
            if ((load.p_flags & PF_X) && address >= load.p_vaddr && address - load.p_vaddr < load.p_filesz)
                return true;
        }
        return false;
    }

    /// The readable segment's file part that holds `address`, from there to its end, in bytes.
    uint64_t fileLeftAt(uint64_t address) const {
        for (const Elf64_Phdr& load : loads_) {
            if (readable(load) && address >= load.p_vaddr && address - load.p_vaddr <= load.p_filesz)
                return load.p_filesz - (address - load.p_vaddr);
        }
        return 0;
    }

private:
    /// A segment mapped with neither right cannot be read: the loader that reads its tables there dies.
    static bool readable(const Elf64_Phdr& load) { return (load.p_flags & (PF_R | PF_X)) != 0; }

    std::string_view bytes_;
    std::vector<Elf64_Phdr> loads_;
};

/// The dynamic section's entries, the last of each tag, with every string offset that it names.
struct DynamicTags {
    std::map<int64_t, uint64_t> values;
    std::vector<uint64_t> names;

    bool has(int64_t tag) const { return values.contains(tag); }
    uint64_t operator[](int64_t tag) const {
        const auto found = values.find(tag);
        return found == values.end() ? 0 : found->second;
    }
};

/// Tags of the dynamic section with a tag that the loader reads whenever the first is there: a table's size,
/// the table of the procedure links that their kind names, the symbols' versions where versions are named.
constexpr std::array<std::pair<int64_t, int64_t>, 12> kTagsNeeded = {{{DT_INIT_ARRAY, DT_INIT_ARRAYSZ},
                                                                      {DT_FINI_ARRAY, DT_FINI_ARRAYSZ},
                                                                      {DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ},
                                                                      {DT_RELA, DT_RELASZ},
                                                                      {DT_REL, DT_RELSZ},
                                                                      {DT_JMPREL, DT_PLTRELSZ},
                                                                      {DT_JMPREL, DT_PLTREL},
                                                                      {DT_PLTREL, DT_JMPREL},
                                                                      {DT_PLTREL, DT_PLTRELSZ},
                                                                      {DT_RELR, DT_RELRSZ},
                                                                      {DT_VERNEED, DT_VERSYM},
                                                                      {DT_VERDEF, DT_VERSYM}}};

class TableCheck {
public:
    TableCheck(const MappedObject& object, const DynamicTags& tags) : object_(object), tags_(tags) {}

    bool holds() const {
        return entrySizesHold() && stringsHold() && versionsHold() && symbolsHold() && hashHolds() &&
               gnuHashHolds() && relocationsHold() && startAndEndHold() && symbolVersionsStay();
    }

private:
    /// The loader asserts these, and stops the program when they do not hold.
    bool entrySizesHold() const {
        const auto sizeIs = [&](int64_t table, int64_t entry, uint64_t size) {
            return !tags_.has(table) || (tags_.has(entry) && tags_[entry] == size);
        };
        // A list or table without its size is read through a size that is not there, and so on.
        for (const auto& [tag, needed] : kTagsNeeded) {
            if (tags_.has(tag) && !tags_.has(needed)) return false;
        }
        return (!tags_.has(DT_PLTREL) || tags_[DT_PLTREL] == DT_RELA) &&
               sizeIs(DT_RELA, DT_RELAENT, sizeof(Elf64_Rela)) &&
               sizeIs(DT_REL, DT_RELENT, sizeof(Elf64_Rel)) &&
               sizeIs(DT_RELR, DT_RELRENT, sizeof(Elf64_Relr));
    }

    bool stringsHold() const {
        if (!tags_.has(DT_STRTAB) || !object_.fileAt(tags_[DT_STRTAB], tags_[DT_STRSZ])) return false;
        for (const uint64_t name : tags_.names) {
            if (!isName(name)) return false;
        }
        return true;
    }

    bool isName(uint64_t offset) const { return offset < tags_[DT_STRSZ]; }

    /// Symbols may lie from the table's start to the end of its segment's file part.
    uint64_t symbolRoom() const { return object_.fileLeftAt(tags_[DT_SYMTAB]) / sizeof(Elf64_Sym); }

    bool symbolHolds(uint64_t index) const {
        if (index >= symbolRoom()) return false;
        symbolsRead_ = std::max(symbolsRead_, index + 1);
        const std::optional<Elf64_Sym> symbol =
            object_.read<Elf64_Sym>(tags_[DT_SYMTAB] + index * sizeof(Elf64_Sym));
        if (!symbol || !isName(symbol->st_name)) return false;
        if (!tags_.has(DT_VERSYM) || symbolsRead_ == 0) return true;
        // The loader looks a symbol's version up in a list as long as the highest version that the object
        // names, and in none when it names none.
        const std::optional<Elf64_Half> version = object_.read<Elf64_Half>(tags_[DT_VERSYM] + index * 2);
        return version && (*version & 0x7fff) <= highestVersion_;
    }

    bool symbolsHold() const {
        return tags_.has(DT_SYMTAB) && (!tags_.has(DT_SYMENT) || tags_[DT_SYMENT] == sizeof(Elf64_Sym)) &&
               symbolRoom() > 0;
    }

    /// Every chain of the table ends within as many links as it has entries.
    bool hashHolds() const {
        if (!tags_.has(DT_HASH)) return true;
        const uint64_t table = tags_[DT_HASH];
        const std::optional<uint32_t> buckets = object_.read<uint32_t>(table);
        const std::optional<uint32_t> chains = object_.read<uint32_t>(table + 4);
        if (!buckets || !chains || *chains > symbolRoom() ||
            !object_.fileAt(table + 8, (uint64_t(*buckets) + *chains) * 4))
            return false;
        const uint64_t chainStart = table + 8 + uint64_t(*buckets) * 4;
        for (uint32_t bucket = 0; bucket < *buckets; ++bucket) {
            uint32_t link = *object_.read<uint32_t>(table + 8 + uint64_t(bucket) * 4);
            for (uint32_t steps = 0; link != STN_UNDEF; ++steps) {
                if (link >= *chains || steps >= *chains || !symbolHolds(link)) return false;
                link = *object_.read<uint32_t>(chainStart + uint64_t(link) * 4);
            }
        }
        return true;
    }

    /// Each bucket's run of symbols ends, with its last one marked, before the symbols end.
    bool gnuHashHolds() const {
        if (!tags_.has(DT_GNU_HASH)) return true;
        const uint64_t table = tags_[DT_GNU_HASH];
        const std::optional<std::array<uint32_t, 4>> head = object_.read<std::array<uint32_t, 4>>(table);
        if (!head) return false;
        const auto [buckets, firstSymbol, bloomWords, bloomShift] = *head;
        const uint64_t bucketStart = table + 16 + uint64_t(bloomWords) * 8;
        if (bloomWords == 0 || (bloomWords & (bloomWords - 1)) != 0 || bloomShift >= 64 ||
            !object_.fileAt(bucketStart, uint64_t(buckets) * 4))
            return false;
        const uint64_t chainStart = bucketStart + uint64_t(buckets) * 4;
        for (uint32_t bucket = 0; bucket < buckets; ++bucket) {
            const uint32_t first = *object_.read<uint32_t>(bucketStart + uint64_t(bucket) * 4);
            if (first == 0) continue;
            if (first < firstSymbol) return false;
            for (uint64_t symbol = first;; ++symbol) {
                const std::optional<uint32_t> hash =
                    object_.read<uint32_t>(chainStart + (symbol - firstSymbol) * 4);
                if (!hash || !symbolHolds(symbol)) return false;
                if (*hash & 1) break;
            }
        }
        return true;
    }

    bool versionsHold() const { return needsHold() && definitionsHold(); }

    /// The loader follows each list of versions to a link of 0, so none may run round.
    bool needsHold() const {
        if (!tags_.has(DT_VERNEED)) return true;
        uint64_t need = tags_[DT_VERNEED];
        for (uint64_t steps = 0;; ++steps) {
            const std::optional<Elf64_Verneed> entry = object_.read<Elf64_Verneed>(need);
            if (!entry || steps > linkRoom() || !isName(entry->vn_file)) return false;
            uint64_t aux = need + entry->vn_aux;
            for (uint64_t auxSteps = 0;; ++auxSteps) {
                const std::optional<Elf64_Vernaux> version = object_.read<Elf64_Vernaux>(aux);
                if (!version || auxSteps > linkRoom() || !isName(version->vna_name)) return false;
                highestVersion_ = std::max<uint32_t>(highestVersion_, version->vna_other & 0x7fff);
                if (version->vna_next == 0) break;
                aux += version->vna_next;
            }
            if (entry->vn_next == 0) return true;
            need += entry->vn_next;
        }
    }

    bool definitionsHold() const {
        if (!tags_.has(DT_VERDEF)) return true;
        uint64_t definition = tags_[DT_VERDEF];
        for (uint64_t steps = 0;; ++steps) {
            const std::optional<Elf64_Verdef> entry = object_.read<Elf64_Verdef>(definition);
            if (!entry || steps > linkRoom()) return false;
            highestVersion_ = std::max<uint32_t>(highestVersion_, entry->vd_ndx & 0x7fff);
            const std::optional<Elf64_Verdaux> name = object_.read<Elf64_Verdaux>(definition + entry->vd_aux);
            if (!name || !isName(name->vda_name)) return false;
            if (entry->vd_next == 0) return true;
            definition += entry->vd_next;
        }
    }

    /// More links than the file has room for go round.
    uint64_t linkRoom() const { return object_.size() / sizeof(Elf64_Vernaux); }

    /// A relocation writes inside a writable segment, or any when the object relocates its code, and
    /// names a symbol that is there.
    bool placeHolds(uint64_t address) const {
        return object_.inMemory(address, sizeof(uint64_t), tags_.has(DT_TEXTREL) ? 0 : PF_W);
    }

    template <typename Relocation>
    bool tableHolds(int64_t addressTag, int64_t sizeTag) const {
        if (!tags_.has(addressTag)) return true;
        const uint64_t start = tags_[addressTag];
        const uint64_t size = tags_[sizeTag];
        if (size % sizeof(Relocation) != 0 || !object_.fileAt(start, size)) return false;
        for (uint64_t at = start; at < start + size; at += sizeof(Relocation)) {
            const Relocation relocation = *object_.read<Relocation>(at);
            const uint64_t symbol = ELF64_R_SYM(relocation.r_info);
            if (!placeHolds(relocation.r_offset) || (symbol != STN_UNDEF && !symbolHolds(symbol)))
                return false;
        }
        return true;
    }

    /// Calls `visit` with each place of the table of relative relocations until it answers false; false when
    /// the table is not in the file or a place fails. A word that is even is a place; one that is odd marks
    /// which of the next 63 words are places too.
    template <typename Visit>
    bool forEachRelativePlace(Visit visit) const {
        if (!tags_.has(DT_RELR)) return true;
        const uint64_t start = tags_[DT_RELR];
        const uint64_t size = tags_[DT_RELRSZ];
        if (size % sizeof(Elf64_Relr) != 0 || !object_.fileAt(start, size)) return false;
        uint64_t next = 0;
        for (uint64_t at = start; at < start + size; at += sizeof(Elf64_Relr)) {
            const Elf64_Relr word = *object_.read<Elf64_Relr>(at);
            if ((word & 1) == 0) {
                if (!visit(word)) return false;
                next = word + sizeof(uint64_t);
                continue;
            }
            for (unsigned bit = 1; bit < 64; ++bit) {
                if ((word >> bit) & 1 && !visit(next + (bit - 1) * sizeof(uint64_t))) return false;
            }
            next += 63 * sizeof(uint64_t);
        }
        return true;
    }

    bool relocationsHold() const {
        return tableHolds<Elf64_Rela>(DT_RELA, DT_RELASZ) && tableHolds<Elf64_Rel>(DT_REL, DT_RELSZ) &&
               tableHolds<Elf64_Rela>(DT_JMPREL, DT_PLTRELSZ) &&
               forEachRelativePlace([&](uint64_t place) { return placeHolds(place); });
    }

    /// What runs as the object loads and unloads lies in its code, and the lists of it in its memory.
    bool startAndEndHold() const {
        for (const int64_t tag : {DT_INIT, DT_FINI}) {
            if (tags_.has(tag) && !object_.inCode(tags_[tag])) return false;
        }
        constexpr std::array<std::pair<int64_t, int64_t>, 3> kLists = {
            {{DT_INIT_ARRAY, DT_INIT_ARRAYSZ},
             {DT_FINI_ARRAY, DT_FINI_ARRAYSZ},
             {DT_PREINIT_ARRAY, DT_PREINIT_ARRAYSZ}}};
        const std::map<uint64_t, std::optional<uint64_t>> relocated = relocatedWords();
        for (const auto& [list, size] : kLists) {
            if (!tags_.has(list)) continue;
            if (tags_[size] % sizeof(uint64_t) != 0 || !object_.fileAt(tags_[list], tags_[size]))
                return false;
            for (uint64_t at = tags_[list]; at < tags_[list] + tags_[size]; at += sizeof(uint64_t)) {
                const auto found = relocated.find(at);
                // A word that a symbol fills is the symbol's; one that nothing relocates is called where it
                // points without the object's base, which is nowhere in the object.
                const std::optional<uint64_t> called = found != relocated.end() ? found->second : UINT64_MAX;
                if (called && !object_.inCode(*called)) return false;
            }
        }
        return true;
    }

    /// The loader reads a symbol's version as it relocates, after the relocations before have written: the
    /// versions of the symbols read above are those of the file only where no relocation writes.
    bool symbolVersionsStay() const {
        if (!tags_.has(DT_VERSYM) || symbolsRead_ == 0) return true;
        const uint64_t start = tags_[DT_VERSYM];
        const uint64_t end = start + symbolsRead_ * sizeof(Elf64_Half);
        const std::map<uint64_t, std::optional<uint64_t>> written = relocatedWords();
        const auto after = written.lower_bound(start > sizeof(uint64_t) ? start - sizeof(uint64_t) + 1 : 0);
        return after == written.end() || after->first >= end;
    }

    /// The words that relocations fill, with the address in the object that a relative one gives; none for
    /// one that a symbol fills. A word of another kind of relocation is given an address that no object has.
    std::map<uint64_t, std::optional<uint64_t>> relocatedWords() const {
        constexpr uint64_t kNowhere = UINT64_MAX;
        std::map<uint64_t, std::optional<uint64_t>> words;
        for (const auto& [start, sizeTag] :
             {std::pair{DT_RELA, DT_RELASZ}, std::pair{DT_JMPREL, DT_PLTRELSZ}}) {
            if (!tags_.has(start)) continue;
            for (uint64_t at = tags_[start]; at < tags_[start] + tags_[sizeTag]; at += sizeof(Elf64_Rela)) {
                const Elf64_Rela relocation = *object_.read<Elf64_Rela>(at);
                switch (ELF64_R_TYPE(relocation.r_info)) {
                case R_X86_64_RELATIVE: words[relocation.r_offset] = uint64_t(relocation.r_addend); break;
                case R_X86_64_64:
                case R_X86_64_GLOB_DAT:
                case R_X86_64_JUMP_SLOT: words[relocation.r_offset] = std::nullopt; break;
                default: words[relocation.r_offset] = kNowhere;
                }
            }
        }
        forEachRelativePlace([&](uint64_t place) {
            words[place] = object_.read<uint64_t>(place).value_or(kNowhere);
            return true;
        });
        return words;
    }

    const MappedObject& object_;
    const DynamicTags& tags_;
    /// Found as the version tables are read, before the symbols are.
    mutable uint32_t highestVersion_ = 0;
    /// One more than the highest index of a symbol that the checks read.
    mutable uint64_t symbolsRead_ = 0;
};

/// The loader reads the dynamic section where the object maps it, up to its end mark.
std::optional<DynamicTags> dynamicTags(const MappedObject& object, const Elf64_Phdr& dynamic) {
    if (!object.fileAt(dynamic.p_vaddr, dynamic.p_filesz)) return std::nullopt;
    DynamicTags tags;
    for (uint64_t at = 0; at + sizeof(Elf64_Dyn) <= dynamic.p_filesz; at += sizeof(Elf64_Dyn)) {
        const Elf64_Dyn entry = *object.read<Elf64_Dyn>(dynamic.p_vaddr + at);
        if (entry.d_tag == DT_NULL) return tags;
        // The loader files a tag of no kind that it knows as one of those it does, by some of its bits.
        if (entry.d_tag < 0 || (entry.d_tag >= DT_NUM && entry.d_tag < DT_LOOS) || entry.d_tag > DT_HIPROC)
            return std::nullopt;
        tags.values[entry.d_tag] = entry.d_un.d_val;
        if (entry.d_tag == DT_NEEDED || entry.d_tag == DT_SONAME || entry.d_tag == DT_RPATH ||
            entry.d_tag == DT_RUNPATH || entry.d_tag == DT_AUXILIARY || entry.d_tag == DT_FILTER)
            tags.names.push_back(entry.d_un.d_val);
    }
    return std::nullopt;
}

/// The loader maps the first segment where it likes and each later one at its distance from the first, over
/// whatever lies there: they must come in rising order and not overlap, each no shorter in memory than in
/// the file.
bool segmentsInOrder(const std::vector<Elf64_Phdr>& loads) {
    uint64_t end = 0;
    for (const Elf64_Phdr& load : loads) {
        if (load.p_vaddr < end || load.p_memsz < load.p_filesz || load.p_memsz > UINT64_MAX - load.p_vaddr)
            return false;
        end = load.p_vaddr + load.p_memsz;
    }
    return !loads.empty();
}

/// Whether the loader reads the segment where it is mapped: the dynamic section, the thread-local data, the
/// part made read-only after relocation, the program header table, which it hands to whoever walks the
/// loaded objects, and the notes of properties, also those of a note segment aligned as properties are.
bool readByTheLoader(const Elf64_Phdr& segment) {
    switch (segment.p_type) {
    case PT_DYNAMIC:
    case PT_TLS:
    case PT_GNU_RELRO:
    case PT_PHDR:
    case PT_GNU_PROPERTY: return true;
    case PT_NOTE: return segment.p_align == sizeof(uint64_t);
    default: return false;
    }
}

}  // namespace

bool elfTablesInPlace(const std::string& hostPath) {
    // What is no plain file, or cannot be read, is the loader's to refuse.
    const std::optional<FileMapping> file = FileMapping::of(hostPath);
    if (!file) return true;
    const std::string_view bytes = file->bytes();
    Elf64_Ehdr header{};
    if (bytes.size() < sizeof header) return true;
    std::memcpy(&header, bytes.data(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 || header.e_ident[EI_CLASS] != ELFCLASS64 ||
        header.e_machine != EM_X86_64)
        return true;
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phoff > bytes.size() ||
        uint64_t(header.e_phnum) * sizeof(Elf64_Phdr) > bytes.size() - header.e_phoff)
        return false;
    std::vector<Elf64_Phdr> loads;
    std::vector<Elf64_Phdr> placed;  // what the loader finds in the mapped segments
    std::optional<Elf64_Phdr> dynamic;
    for (uint16_t i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        std::memcpy(&segment, bytes.data() + header.e_phoff + i * sizeof segment, sizeof segment);
        if (segment.p_type == PT_LOAD) {
            // A segment whose file part the file does not hold is cut off, and nothing in it can be read.
            if (segment.p_offset > bytes.size() || segment.p_filesz > bytes.size() - segment.p_offset)
                return false;
            loads.push_back(segment);
        }
        if (segment.p_type == PT_DYNAMIC) dynamic = segment;
        if (readByTheLoader(segment)) placed.push_back(segment);
    }
    if (!segmentsInOrder(loads)) return false;
    const MappedObject object(bytes, std::move(loads));
    for (const Elf64_Phdr& segment : placed) {
        const uint64_t size = segment.p_type == PT_TLS ? segment.p_filesz : segment.p_memsz;
        // The part made read-only need not be readable before; what else the loader reads must be.
        if (!object.inMemory(segment.p_vaddr, size, segment.p_type == PT_GNU_RELRO ? 0 : PF_R)) return false;
    }
    if (!dynamic) return true;  // nothing for the loader to follow
    const std::optional<DynamicTags> tags = dynamicTags(object, *dynamic);
    return tags && TableCheck(object, *tags).holds();
}

}  // namespace loom
