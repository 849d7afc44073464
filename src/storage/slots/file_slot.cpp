#include "storage/slots/file_slot.h"

#include <algorithm>

#include "platform/base/scope.h"
#include "storage/groups/file_group.h"
#include "storage/icons/icon_tree.h"
#include "storage/libraries/library_links.h"
#include "storage/libraries/library_table.h"
#include "storage/records/content_edits.h"
#include "storage/records/held_writes.h"
#include "storage/records/records.h"
#include "storage/slots/host.h"
#include "storage/slots/slot_state.h"

namespace loom {
namespace {

constexpr uint16_t kHeaderRecordNumber = 1;

std::array<FileSlotPart*, raw(FilePartRole::Count)> parts;

RecordId headerRecordOf(FileIndex file) { return RecordId(file, kHeaderRecordNumber); }

int blockCountFor(int iconCount) { return (iconCount + kIconsPerBlock - 1) / kIconsPerBlock; }

Error putHeaderRecord(FileIndex file, const SlotState& slot) {
    ByteWriter out;
    for (uint16_t word : slot.words) out.u16(word);
    return rmPutRecord(headerRecordOf(file), RecordType::Header, out.take());
}

Error growIconTables(FileIndex file, SlotState& slot, int count) {
    const size_t formerBlocks = slot.blocks.size();
    while (slot.blocks.size() < size_t(blockCountFor(count))) {
        auto block = IconBlock::create(file, slot.blocks.size() * kIconsPerBlock);
        if (block) {
            slot.blocks.push_back(*std::move(block));
            continue;
        }
        for (; slot.blocks.size() > formerBlocks; slot.blocks.pop_back()) {
            const int number = (slot.blocks.size() - 1) * kIconsPerBlock;
            fileDeleteRecordOf(file, iconBlockWord(number, IconBlockPart::Headers));
            fileDeleteRecordOf(file, iconBlockWord(number, IconBlockPart::Properties));
        }
        return block.error();
    }
    const int capacity = std::min<int>(slot.blocks.size() * kIconsPerBlock, kMaxIconCount);
    storageNoteEdit();
    slot.words[raw(HeaderWord::IconCount)] = capacity;
    slot.states.growTo(capacity);
    return Error::None;
}

Error setUpNewSlot(FileIndex file, SlotContent content) {
    if (!isValidFileIndex(file)) return Error::InvalidHandle;
    SlotState& slot = resetSlotState(file);
    ScopeExit undo([file] {
        rmDeleteRecord(headerRecordOf(file));
        dropSlotState(file);
    });
    slot.library = content == SlotContent::Library;
    fileSetVersion(file, kCurrentFileVersion);
    if (const Error error = putHeaderRecord(file, slot); failed(error)) return error;
    if (const Error error = growIconTables(file, slot, 1); failed(error)) return error;
    if (!slot.library) slot.titleHashes.growTo(slot.capacity());
    undo.dismiss();

    for (uint16_t number : {kTopIconNumber, kLibraryRootNumber, kHyperlinkRootNumber}) {
        iconCreate(file, IconType::Map, {}, number);
    }
    for (FileSlotPart* part : parts) {
        if (part) part->fileCreated(file);
    }
    return Error::None;
}

void loadTitleList(FileIndex file, TitleIdList& list) {
    list.numbers = IdSet::fromBytes(rmCopyRecord(fileRecordOf(file, list.word)).valueOr({})).valueOr({});
    list.numbers.sort();
}

Error flushTitleList(FileIndex file, TitleIdList& list) {
    if (!list.changed) return Error::None;
    Error error = Error::None;
    if (list.numbers.isEmpty()) {
        fileDeleteRecordOf(file, list.word);
    } else {
        error = filePutRecord(file, list.word, list.numbers.toBytes());
    }
    list.changed = failed(error);
    return error;
}

/// The tables hold whole blocks, but never more than 32767 numbers, and a stored header record may end
/// early only after the words of its last block's headers and properties. A count of another form, or a
/// record cut short before those words, would leave icons out, and a save would then drop them for good.
bool headerHoldsItsBlocks(size_t storedSize, int capacity) {
    const bool wholeBlocks = capacity > 0 && capacity % kIconsPerBlock == 0 && capacity < kMaxIconCount;
    if (!wholeBlocks && capacity != kMaxIconCount) return false;
    const HeaderWord last = iconBlockWord(capacity - 1, IconBlockPart::Properties);
    return storedSize >= (raw(last) + 1) * sizeof(uint16_t);
}

/// Each record that the header names holds one part of the file, and none is the header itself. A damaged
/// header that named one record for two parts would open, and the next save would write the one part over
/// the other, so that the file saved could not be read again. `capacity` has passed `headerHoldsItsBlocks`.
bool headerNamesEachRecordOnce(const std::array<uint16_t, kHeaderWordCount>& words, int capacity) {
    std::vector<uint16_t> named{kHeaderRecordNumber};
    const auto note = [&](int word) {
        if (words[word] != 0) named.push_back(words[word]);
    };
    for (int word = raw(HeaderWord::TitlePool); word <= raw(HeaderWord::ForeignTitles); ++word) {
        if (word != raw(HeaderWord::Version)) note(word);
    }
    const int lastBlockWord = raw(iconBlockWord(capacity - 1, IconBlockPart::Keywords));
    for (int word = raw(HeaderWord::FirstBlockEntry); word <= lastBlockWord; ++word) note(word);
    std::ranges::sort(named);
    return std::ranges::adjacent_find(named) == named.end();
}

Error loadIcons(FileIndex file, SlotState& slot) {
    const int capacity = slot.capacity();
    for (int block = 0; block < blockCountFor(capacity); ++block) {
        slot.blocks.push_back(IconBlock::load(file, block * kIconsPerBlock));
    }
    if (!iconIsValid(topIcon(file))) return Error::DamagedFile;
    const auto readable = [](const std::unique_ptr<IconBlock>& block) { return block->readable(); };
    if (!std::ranges::all_of(slot.blocks, readable)) fileNoteLostPart(file, LostPart::Icons);
    slot.states.load(file, capacity);
    if (!slot.states.exists()) return Error::MissingRecord;

    repairIconTree(file);
    slot.iconWords.load(file, capacity);
    slot.titleHashes.load(file, capacity);
    slot.titles.load(file);
    slot.linkNames.load(file);
    for (TitleIdList& list : slot.titleLists) loadTitleList(file, list);
    // Read now, so that the author learns of damage on opening rather than from an edit that is refused.
    // The top icon's list holds the settings of the whole file, which cannot go on without them.
    const auto damagedProperties = [](const std::unique_ptr<IconBlock>& block) {
        return block->readable() && block->loadProperties() == Error::DamagedFile;
    };
    if (damagedProperties(slot.blocks.front())) return Error::DamagedFile;
    if (std::ranges::any_of(slot.blocks, damagedProperties)) fileNoteLostPart(file, LostPart::Properties);
    return Error::None;
}

Error flushIcons(FileIndex file, SlotState& slot) {
    Error error = Error::None;
    const auto step = [&error](auto flush) {
        if (!failed(error)) error = flush();
    };
    for (const auto& block : slot.blocks) step([&] { return block->flush(); });
    step([&] { return slot.states.flush(file, slot.capacity()); });
    step([&] { return slot.iconWords.flush(file, slot.capacity()); });
    step([&] { return slot.titleHashes.flush(file, slot.capacity()); });
    step([&] { return slot.linkNames.flush(file); });
    step([&] { return slot.titles.flush(file); });
    for (TitleIdList& list : slot.titleLists) step([&] { return flushTitleList(file, list); });
    step([&] { return libLinksStoreAll(file); });
    if (slot.library) step([&] { return libStoreSettings(file); });
    return error;
}

Error loadPart(FileIndex file, FilePartRole role) {
    FileSlotPart* part = parts[raw(role)];
    return part ? part->fileLoaded(file) : Error::None;
}

Error upgradeWhenOld(FileIndex file) {
    if (fileVersion(file) >= kCurrentFileVersion) return Error::None;
    // Storage alone cannot bring a file up to date.
    return parts[raw(FilePartRole::Upgrade)] ? loadPart(file, FilePartRole::Upgrade) : Error::FileTooOld;
}

}  // namespace

void installFileSlotPart(FilePartRole role, FileSlotPart* part) { parts.at(raw(role)) = part; }

Error fileSlotCreate(FileIndex file, SlotContent content) {
    const Error error = setUpNewSlot(file, content);
    fileSetTemporary(file, true);
    return error;
}

Error fileSlotLoad(FileIndex file, SlotContent content) {
    if (!rmRecordExists(headerRecordOf(file))) return setUpNewSlot(file, content);
    const Result<Bytes> header = rmCopyRecord(headerRecordOf(file));
    if (!header) return header.error();

    SlotState& slot = resetSlotState(file);
    slot.library = content == SlotContent::Library;
    ByteReader in(*header);
    for (uint16_t& word : slot.words) word = in.u16();
    storageNoteEdit();
    const bool sound = headerHoldsItsBlocks(header->size(), slot.capacity()) &&
                       headerNamesEachRecordOnce(slot.words, slot.capacity());
    const Error error = sound ? loadIcons(file, slot) : Error::DamagedFile;
    if (failed(error)) dropSlotState(file);
    return error;
}

/// The tables of variables and functions keep what an author made; those that a save keeps are the items
/// read before the damage.
void noteDamagedVariableTables(FileIndex file) {
    constexpr HeaderWord kTables[] = {HeaderWord::VariableNames,  HeaderWord::VariableDescriptions,
                                      HeaderWord::VariableValues, HeaderWord::UserCode13,
                                      HeaderWord::UserCode14,     HeaderWord::UserCode15,
                                      HeaderWord::UserCode16,     HeaderWord::FunctionNames};
    const auto damaged = [file](HeaderWord word) { return !fgIsSound(fileRecordOf(file, word)); };
    if (std::ranges::any_of(kTables, damaged)) fileNoteLostPart(file, LostPart::Variables);
}

Error fileSlotAfterLoad(FileIndex file) {
    libLinksLoadAll(file);
    for (FilePartRole role : {FilePartRole::FontMap, FilePartRole::TextStyles, FilePartRole::Cursors,
                              FilePartRole::Buttons, FilePartRole::UserCode}) {
        if (const Error error = loadPart(file, role); failed(error)) return error;
    }
    if (rmRecordSize(fileRecordOf(file, HeaderWord::UserCode13)) == 0) {
        fileSetHeaderWord(file, HeaderWord::UserCode13, 0);
    }
    if (const Error error = upgradeWhenOld(file); failed(error)) return error;
    if (file == kCourseFile) fileBuildTitleHashes(file);
    noteDamagedVariableTables(file);
    return loadPart(file, FilePartRole::Variables);
}

Error fileSlotOpen(FileIndex file, SlotContent content) {
    // What opening puts into records waits for the first save: a directory that names too little makes
    // the records it leaves out look like free space, and a file that is refused must stay as it was.
    rmHoldWrites(file);
    if (const Error error = fileSlotLoad(file, content); failed(error)) return error;
    const Error error = fileSlotAfterLoad(file);
    if (failed(error)) {
        fileSlotFree(file);
        return error;
    }
    rmResumeWrites(file);
    return Error::None;
}

Error fileSlotFlush(FileIndex file) {
    SlotState* slot = slotState(file);
    if (!slot) return Error::InvalidHandle;
    if (const Error error = flushIcons(file, *slot); failed(error)) return error;
    for (FileSlotPart* part : parts) {
        if (const Error error = part ? part->fileFlushing(file) : Error::None; failed(error)) return error;
    }
    return putHeaderRecord(file, *slot);
}

void fileSlotFree(FileIndex file) {
    if (!fileSlotIsOpen(file)) return;
    for (FileSlotPart* part : parts) {
        if (part) part->fileFreeing(file);
    }
    dropSlotState(file);
}

bool fileGrowIconTables(FileIndex file, int count) {
    SlotState* slot = slotState(file);
    if (!slot || count > kMaxIconCount) return false;
    return count <= slot->capacity() || !failed(growIconTables(file, *slot, count));
}

}  // namespace loom
