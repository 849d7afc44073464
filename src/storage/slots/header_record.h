#pragma once

// Record 1 of a file: 606 words that name its other per-file records. The slot keeps it in memory and
// writes it with every flush.

#include <cstdint>

#include "core/ids.h"
#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

/// A word's byte offset is twice its number. Words 2 to 33 name the record of the type with that number.
enum class HeaderWord : uint16_t {
    IconCount = 0,
    CompactionFlag = 1,
    TitlePool = 2,
    IconStates = 3,
    IconWords = 4,
    LinkTable = 5,
    LinkTableNames = 6,
    LibraryTable = 7,
    LibrarySettings = 8,
    LinkNamePool = 9,
    VariableNames = 10,
    VariableDescriptions = 11,
    VariableValues = 12,
    UserCode13 = 13,  ///< This and the next three: the tables of user-code functions.
    UserCode14 = 14,
    UserCode15 = 15,
    UserCode16 = 16,
    FunctionNames = 17,
    ClipboardTables = 18,  ///< In a model, also its description.
    VariableBackReferences = 19,
    FunctionBackReferences = 20,
    FlowlineMarks = 21,
    OpenWindows = 22,
    EditorSettings = 23,
    CustomCursors = 24,
    TextStyles = 25,
    SmallCursors = 26,
    StyleBackReferences = 27,
    TitleHashes = 28,
    Record29 = 29,
    Record30 = 30,
    CustomButtons = 31,
    Record32 = 32,
    ButtonInfo = 33,
    Version = 34,
    VariableIndex = 35,       ///< Record type 34.
    LibrarySearchLists = 36,  ///< Record type 35.
    FontMap = 37,             ///< Record type 40.
    HighCharTitles = 38,      ///< Record type 41.
    ForeignTitles = 39,       ///< Record type 42.
    FirstBlockEntry = 94,     ///< See `iconBlockWord`.
};

inline constexpr int kHeaderWordCount = 606;
inline constexpr int kIconsPerBlock = 256;

/// The four records that each block of 256 icons has.
enum class IconBlockPart : uint8_t { Headers = 0, Properties = 1, WordLists = 2, Keywords = 3 };
inline constexpr int kIconBlockParts = 4;

/// The word that names a record of the block that holds the icon numbered `iconNumber` (below 32768).
constexpr HeaderWord iconBlockWord(int iconNumber, IconBlockPart part) {
    return HeaderWord(int(HeaderWord::FirstBlockEntry) + iconNumber / kIconsPerBlock * kIconBlockParts +
                      int(part));
}

/// 0 for a free slot, whose words cannot be set.
uint16_t fileHeaderWord(FileIndex file, HeaderWord word);
void fileSetHeaderWord(FileIndex file, HeaderWord word, uint16_t value);

/// The record that a word names; the null id while there is none.
RecordId fileRecordOf(FileIndex file, HeaderWord word);

/// The same, but a word that names none is first given a new, empty record.
Result<RecordId> fileEnsureRecord(FileIndex file, HeaderWord word);

/// Stores the record that a word names, giving it a number when it has none.
Error filePutRecord(FileIndex file, HeaderWord word, Bytes content);

/// Clears a word whose record has gone, as a file group does with its last item. Without that the number
/// could be given to another record while the word still names it.
void fileForgetMissingRecord(FileIndex file, HeaderWord word);

/// Deletes the record that a word names and clears the word.
void fileDeleteRecordOf(FileIndex file, HeaderWord word);

}  // namespace loom
