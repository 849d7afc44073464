/*
 * Reads and sets the header words of an open slot, and creates, replaces or deletes the records
 * that they name. The functions for records find theirs through `fileRecordOf`, and each word set
 * here passes through `fileSetHeaderWord`. Only the words in memory change; `fileSlotFlush` puts
 * them into the header record.
 */
#include "storage/slots/header_record.h"

#include "storage/records/content_edits.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/slot_state.h"

namespace loom {
namespace {

RecordType recordTypeNamedBy(HeaderWord word) {
    if (word >= HeaderWord::FirstBlockEntry) {
        // The four parts repeat for each block, so the remainder picks the type: word 99 gives (99
        // - 94) % 4 = 1, the type after `IconHeaders`.
        const int part = (raw(word) - raw(HeaderWord::FirstBlockEntry)) % kIconBlockParts;
        return RecordType(raw(RecordType::IconHeaders) + part);
    }
    switch (word) {
    case HeaderWord::VariableIndex: return RecordType::VariableIndex;
    case HeaderWord::LibrarySearchLists: return RecordType::LibrarySearchLists;
    case HeaderWord::FontMap: return RecordType::FontMap;
    case HeaderWord::HighCharTitles: return RecordType::HighCharTitles;
    case HeaderWord::ForeignTitles: return RecordType::UntranslatedTitles;
    default: return RecordType(raw(word));
    }
}

Result<RecordId> newRecordFor(FileIndex file, HeaderWord word, Bytes content) {
    if (!fileSlotIsOpen(file)) return Error::InvalidHandle;
    const Result<RecordId> record = rmNewRecord(file, recordTypeNamedBy(word), std::move(content));
    // The word is set only once the record exists, so a failure leaves the old value in place.
    if (record) fileSetHeaderWord(file, word, record->number());
    return record;
}

}  // namespace

uint16_t fileHeaderWord(FileIndex file, HeaderWord word) {
    const SlotState* slot = slotState(file);
    return slot && raw(word) < kHeaderWordCount ? slot->words[raw(word)] : 0;
}

void fileSetHeaderWord(FileIndex file, HeaderWord word, uint16_t value) {
    // The icon count follows the tables: see fileGrowIconTables.
    if (word == HeaderWord::IconCount || raw(word) >= kHeaderWordCount) return;
    SlotState* slot = slotState(file);
    if (!slot) return;
    storageNoteEdit();
    slot->words[raw(word)] = value;
}

RecordId fileRecordOf(FileIndex file, HeaderWord word) {
    return RecordId(file, 0).withNumber(fileHeaderWord(file, word));
}

Result<RecordId> fileEnsureRecord(FileIndex file, HeaderWord word) {
    const RecordId record = fileRecordOf(file, word);
    return rmRecordExists(record) ? record : newRecordFor(file, word, {});
}

Error filePutRecord(FileIndex file, HeaderWord word, Bytes content) {
    const RecordId record = fileRecordOf(file, word);
    // An existing record is rewritten under its own number, so the header word stays as it is.
    if (rmRecordExists(record)) return rmPutRecord(record, recordTypeNamedBy(word), std::move(content));
    return newRecordFor(file, word, std::move(content)).error();
}

void fileForgetMissingRecord(FileIndex file, HeaderWord word) {
    if (!rmRecordExists(fileRecordOf(file, word))) fileSetHeaderWord(file, word, 0);
}

void fileDeleteRecordOf(FileIndex file, HeaderWord word) {
    // The record goes first, because its number is known only from the word that is then cleared.
    rmDeleteRecord(fileRecordOf(file, word));
    fileSetHeaderWord(file, word, 0);
}

int fileVersion(FileIndex file) {
    // Some writers on the other platform left this word in their own byte order.
    const uint16_t stored = fileHeaderWord(file, HeaderWord::Version);
    // A stored 0x2200 is 8704, above 255, and is swapped to 0x0022, version 34. Words from 0x8000
    // up turn negative in the cast and are returned unswapped.
    return int16_t(stored) > 0xFF ? uint16_t(stored << 8 | stored >> 8) : stored;
}

void fileSetVersion(FileIndex file, int version) { fileSetHeaderWord(file, HeaderWord::Version, version); }

int fileIconCapacity(FileIndex file) { return fileHeaderWord(file, HeaderWord::IconCount); }

}  // namespace loom
