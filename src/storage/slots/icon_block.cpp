/*
 * Keeps the headers and property lists of one block of icon numbers in memory and stores them as
 * two records, each a table of offsets followed by the entries. Headers are read when a block is
 * loaded, property lists only when first asked for. Edits change memory and set a flag for the
 * record concerned; flush then rebuilds each flagged record in full. A part that could not be read
 * refuses edits, so flush does not replace its stored record with empty entries.
 */
#include "storage/slots/icon_block.h"

#include "storage/groups/offset_table.h"
#include "storage/records/content_edits.h"
#include "storage/records/records.h"

namespace loom {
namespace {

/// Builds an offset-table block in one pass; `writeEntry(out, i)` appends entry i.
template <class Offset, class WriteEntry>
Bytes buildBlock(WriteEntry writeEntry) {
    // One offset more than there are entries: for 256 icons that is 514 bytes with 16-bit offsets
    // and 1028 with 32-bit ones, which is also the first offset.
    constexpr size_t kTableSize = (kIconsPerBlock + 1) * sizeof(Offset);
    ByteWriter table;
    ByteWriter entries;
    // The extra last round writes no entry, only the offset where the last one ends.
    for (int i = 0; i <= kIconsPerBlock; ++i) {
        const size_t offset = kTableSize + entries.size();
        sizeof(Offset) == 2 ? table.u16(offset) : table.u32(offset);
        if (i < kIconsPerBlock) writeEntry(entries, i);
        // Every entry starts at an even offset; a 5-byte entry takes 6, and the pad byte lies
        // within its span.
        entries.padTo(2);
    }
    return table.bytes(entries.view()).take();
}

}  // namespace

Result<std::unique_ptr<IconBlock>> IconBlock::create(FileIndex file, int firstNumber) {
    std::unique_ptr<IconBlock> block(new IconBlock(file, firstNumber));
    block->readable_ = block->headersChanged_ = block->propertiesChanged_ = true;
    block->propertiesLoad_ = Error::None;
    // Words left in an unused entry name nothing of ours.
    for (IconBlockPart part : {IconBlockPart::Headers, IconBlockPart::Properties}) {
        fileSetHeaderWord(file, iconBlockWord(firstNumber, part), 0);
    }
    // Headers are put first, so a failure on the properties can leave a new header record behind,
    // which is taken back here.
    if (const Error error = block->flush(); failed(error)) {
        fileDeleteRecordOf(file, iconBlockWord(firstNumber, IconBlockPart::Headers));
        return error;
    }
    return block;
}

std::unique_ptr<IconBlock> IconBlock::load(FileIndex file, int firstNumber) {
    std::unique_ptr<IconBlock> block(new IconBlock(file, firstNumber));
    block->readable_ = block->readHeaders();
    return block;
}

RecordId IconBlock::record(IconBlockPart part) const {
    return fileRecordOf(file_, iconBlockWord(firstNumber_, part));
}

bool IconBlock::readHeaders() {
    Result<Bytes> stored = rmCopyRecord(record(IconBlockPart::Headers));
    if (!stored || !blockIsSoundU16(*stored, kIconsPerBlock)) return false;
    for (int i = 0; i < kIconsPerBlock; ++i) {
        // One entry that cannot be parsed becomes a default header; the rest of the block stays
        // usable.
        headers_[i] = readIconHeader(blockU16Entry(*stored, i), firstNumber_ + i).value_or(IconHeader{});
        treeFields_[i] = IconTreeFields::of(headers_[i], uint16_t(firstNumber_ + i));
    }
    return true;
}

IconHeader* IconBlock::startEdit(int number) {
    if (!readable_) return nullptr;
    storageNoteEdit();
    headersChanged_ = true;
    // The remainder is the position in the block: number 300 is entry 44 of the block that starts
    // at 256.
    return &headers_[number % kIconsPerBlock];
}

Error IconBlock::loadProperties() {
    // Damage is for good; any other failure may pass, and is tried again.
    if (propertiesLoad_ == Error::None || propertiesLoad_ == Error::DamagedFile) return *propertiesLoad_;
    Result<Bytes> stored = rmCopyRecord(record(IconBlockPart::Properties));
    if (!stored) return *(propertiesLoad_ = stored.error());
    if (!blockIsSoundI32(*stored, kIconsPerBlock)) return *(propertiesLoad_ = Error::DamagedFile);
    // Lists that callers saw as empty now have content, so this counts as an edit although nothing
    // needs writing.
    storageNoteEdit();
    for (int i = 0; i < kIconsPerBlock; ++i) properties_[i] = TagList(TagListView(blockI32Entry(*stored, i)));
    return *(propertiesLoad_ = Error::None);
}

const TagList& IconBlock::properties(int number) {
    (void)loadProperties();
    return properties_[number % kIconsPerBlock];
}

Result<TagList*> IconBlock::editProperties(int number) {
    // Without this stop, the next flush would store empty lists over properties that merely failed
    // to load.
    if (const Error error = loadProperties(); failed(error)) return error;
    storageNoteEdit();
    propertiesChanged_ = true;
    return &properties_[number % kIconsPerBlock];
}

Bytes IconBlock::storedHeaders() const {
    return buildBlock<uint16_t>(
        [this](ByteWriter& out, int i) { out.bytes(storeIconHeader(headers_[i], firstNumber_ + i)); });
}

Bytes IconBlock::storedProperties() const {
    return buildBlock<int32_t>([this](ByteWriter& out, int i) { out.bytes(properties_[i].bytes()); });
}

Error IconBlock::flush() {
    if (headersChanged_) {
        const HeaderWord word = iconBlockWord(firstNumber_, IconBlockPart::Headers);
        // The flag is cleared only after a successful put, so a later flush tries again.
        if (const Error error = filePutRecord(file_, word, storedHeaders()); failed(error)) return error;
        headersChanged_ = false;
    }
    if (propertiesChanged_) {
        const HeaderWord word = iconBlockWord(firstNumber_, IconBlockPart::Properties);
        if (const Error error = filePutRecord(file_, word, storedProperties()); failed(error)) return error;
        propertiesChanged_ = false;
    }
    return Error::None;
}

}  // namespace loom
