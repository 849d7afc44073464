#pragma once

// Libraries of the build damaged in their code, as a flipped bit or a bad copy leaves them: the loader's
// tables are sound, but the code that runs as the library loads or unloads falls.

#include <elf.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace loom {

namespace falling_code_detail {

inline uint64_t wordAt(const std::string& object, uint64_t at) {
    uint64_t word = 0;
    if (at + sizeof word <= object.size()) std::memcpy(&word, object.data() + at, sizeof word);
    return word;
}

inline std::vector<Elf64_Phdr> segmentsOf(const std::string& object) {
    Elf64_Ehdr header{};
    std::memcpy(&header, object.data(), sizeof header);
    std::vector<Elf64_Phdr> segments(header.e_phnum);
    std::memcpy(segments.data(), object.data() + header.e_phoff, segments.size() * sizeof(Elf64_Phdr));
    return segments;
}

/// The file offset of a loaded address; 0 when no segment holds it.
inline uint64_t fileOffsetOf(const std::string& object, uint64_t address) {
    for (const Elf64_Phdr& segment : segmentsOf(object)) {
        if (segment.p_type == PT_LOAD && address >= segment.p_vaddr &&
            address < segment.p_vaddr + segment.p_filesz)
            return segment.p_offset + (address - segment.p_vaddr);
    }
    return 0;
}

/// The value of the dynamic entry of the tag; 0 without one.
inline uint64_t dynamicValue(const std::string& object, int64_t tag) {
    for (const Elf64_Phdr& segment : segmentsOf(object)) {
        if (segment.p_type != PT_DYNAMIC) continue;
        for (uint64_t at = segment.p_offset; at + sizeof(Elf64_Dyn) <= segment.p_offset + segment.p_filesz;
             at += sizeof(Elf64_Dyn)) {
            if (int64_t(wordAt(object, at)) == tag) return wordAt(object, at + 8);
        }
    }
    return 0;
}

}  // namespace falling_code_detail

/// The object with the first function of its start list (DT_INIT_ARRAY) or end list (DT_FINI_ARRAY) begun
/// with an instruction that is none; the object as it was when it has no such list.
inline std::string withFallingCode(std::string object, int64_t list) {
    using namespace falling_code_detail;
    const uint64_t entry = dynamicValue(object, list);
    const uint64_t relocations = fileOffsetOf(object, dynamicValue(object, DT_RELA));
    const uint64_t size = dynamicValue(object, DT_RELASZ);
    if (!entry || !relocations) return object;
    // The list's entries are filled in by relocations relative to where the object is loaded.
    for (uint64_t at = relocations; at + sizeof(Elf64_Rela) <= relocations + size; at += sizeof(Elf64_Rela)) {
        if (wordAt(object, at) != entry) continue;
        const uint64_t code = fileOffsetOf(object, wordAt(object, at + offsetof(Elf64_Rela, r_addend)));
        if (code + 2 > object.size() || code == 0) return object;
        object[code] = '\x0f';
        object[code + 1] = '\x0b';
        return object;
    }
    return object;
}

}  // namespace loom
