#pragma once

// The first 16 bytes of a container: what kind of file it is, and of which generation.

#include <cstdint>

#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

constexpr uint32_t signatureWord(const char (&text)[5]) {
    return uint32_t(text[0] | text[1] << 8 | text[2] << 16 | text[3] << 24);
}

enum class FileSignature : uint32_t {
    Course = signatureWord("ECRS"),
    Library = signatureWord("ELIB"),
    Model = signatureWord("EMOD"),
    Clip = signatureWord("ECLP"),
    PackagedCourse = signatureWord("PCRS"),
    PackagedLibrary = signatureWord("PLIB"),
    State = signatureWord("WSTU"),
    Any = signatureWord("    "),  ///< Accepts every kind and level, and writes no kind block.
};

/// Which release's files are expected. Only a version converter asks for the previous one.
enum class FormatGeneration : uint8_t { Current, Previous };

inline constexpr size_t kKindBlockSize = 16;

/// Written into kind blocks, never checked.
constexpr uint32_t programVersion() { return 22; }

/// Levels are negative and count downwards: a lower one is newer.
int32_t formatLevel(FileSignature signature, FormatGeneration generation = FormatGeneration::Current);

Error fileVersionCheck(int32_t storedLevel, int32_t expectedLevel);

Bytes kindBlockWrite(FileSignature signature, FormatGeneration generation);

/// `DamagedFile`, `WrongFileType`, `FileTooOld`, `FileTooNew`, `TooOldToConvert`, or none.
Error kindBlockCheck(ByteView block, FileSignature expected, FormatGeneration generation);

/// An executable in front of the container says within this many bytes where the container starts.
inline constexpr size_t kExeHeaderSize = 64;

/// Where the kind block lies in a file that begins with `head`.
uint32_t exeDataStart(ByteView head);
/// Makes a program say that a container follows it: false for one whose header cannot say so.
bool exeSetDataStart(Bytes& program);

}  // namespace loom
