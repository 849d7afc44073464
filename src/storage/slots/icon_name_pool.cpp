/*
 * Manages a file's pool of texts, in which each icon finds its own text by an offset kept
 * elsewhere and reached through NameOffsets. Setting a text edits the pool in place, then corrects
 * the offsets of all icons whose texts moved. Changes stay in memory until flush, which puts the
 * whole pool as one record.
 */
#include "storage/slots/icon_name_pool.h"

#include "core/text/strings.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_walk.h"
#include "storage/records/content_edits.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"

namespace loom {
namespace {

std::string_view limited(std::string_view text) {
    if (text.size() <= kMaxTitleLength) return text;
    return text.substr(0, strFitBytes(text, kMaxTitleLength));
}

// Texts before the edited one stay put, and so does the edited one itself. With a change of -3 at
// offset 20, an icon at 40 goes to 37 and one at 12 is left alone.
void shiftOffsetsBehind(FileIndex file, uint32_t offset, int change, const NameOffsets& offsets) {
    if (change == 0) return;
    for (IconId icon : iconsOfFile(file)) {
        const uint32_t own = offsets.get(icon);
        if (own > offset) offsets.set(icon, (own + change) & offsets.limit);
    }
}

}  // namespace

void IconNamePool::load(FileIndex file) {
    const RecordId record = fileRecordOf(file, word_);
    if (!record) return;
    const Bytes bytes = rmCopyRecord(record).valueOr({});
    Result<StringPool> stored = StringPool::fromBytes(bytes);
    readable_ = bool(stored);
    if (stored) {
        pool_ = *std::move(stored);
        return;
    }
    // The texts keep their offsets, so that every icon whose own text is whole still shows it.
    const ByteView texts = ByteView(bytes).subspan(std::min(bytes.size(), size_t(StringPool::kFirstOffset)));
    pool_ = StringPool::fromStrings(texts);
    fileNoteLostPart(file, word_ == HeaderWord::TitlePool ? LostPart::Titles : LostPart::LinkNames);
}

Error IconNamePool::flush(FileIndex file) {
    if (!changed_) return Error::None;
    // The damaged record stays as it was stored.
    if (!readable_) fileSetHeaderWord(file, word_, 0);
    const Error error = filePutRecord(file, word_, copyOf(pool_.bytes()));
    // Once saved, a salvaged pool counts as readable, so later flushes reuse its new record.
    readable_ = readable_ || !failed(error);
    changed_ = failed(error);
    return error;
}

std::string_view IconNamePool::get(uint32_t offset) const { return limited(pool_.get(offset)); }

bool IconNamePool::set(IconId icon, std::string_view text, const NameOffsets& offsets) {
    const std::string name(limited(textBeforeNul(asBytes(text))));
    const uint32_t offset = offsets.get(icon);
    if (offset == 0 && name.empty()) return true;

    const bool hasText = pool_.isValidOffset(offset);
    if (hasText && !name.empty() && pool_.get(offset) == name) return true;
    // The old text's space is given back first: 100 bytes used, 6 of them by the old text, and a
    // new name of 9 bytes plus its end byte make 104. The test comes before any change, so a
    // refusal leaves pool and offsets alone.
    const size_t newSize = pool_.usedSize() - pool_.stringSize(offset) + name.size() + 1;
    if (!name.empty() && newSize > offsets.limit) return false;

    changed_ = true;
    // A text rewritten where it stands moves no offset, and so edits no header.
    storageNoteEdit();
    if (hasText) shiftOffsetsBehind(icon.file(), offset, pool_.replace(offset, name), offsets);
    if (name.empty()) {
        offsets.set(icon, 0);
    } else if (!hasText) {
        // This also replaces an offset that pointed at no valid text.
        offsets.set(icon, pool_.add(name));
    }
    return true;
}

}  // namespace loom
