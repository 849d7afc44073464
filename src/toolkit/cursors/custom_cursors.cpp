/*
 * Stores custom cursors in two counted tables of a file, the full record in one and its 16 by 16
 * form in the other. Both hold a cursor under the same number, which icons keep as a code, so
 * counting, adding and replacing touch the two together. A stored cursor starts with a count of 1,
 * and the uses of icons come on top. After the stored pictures change, cursLoadFileCursors
 * rebuilds the file's handles from what cursFileCursors reads back.
 */
#include "toolkit/cursors/custom_cursors.h"

#include "core/alerts/alerts.h"
#include "storage/groups/counted_items.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_tree.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/header_record.h"
#include "toolkit/cursors/cursors.h"

namespace loom {
namespace {

void report(CursorErrorMessage message) { alertShow(Alert::CursorError, message); }

bool isStored(CursorRef ref) { return ref.custom && fileSlotIsOpen(ref.file); }
int useCountOf(CursorRef ref) { return fgCountedItemRefCount(cursFileTableRecord(ref.file), ref.number); }

/// An item whose count falls to 0 goes, and its table with the last one.
void changeCounts(FileIndex file, uint16_t number, uint16_t smallNumber, int delta) {
    fgCountedItemAddRef(cursFileTableRecord(file), number, delta);
    fgCountedItemAddRef(cursSmallTableRecord(file), smallNumber, delta);
    fileForgetMissingRecord(file, HeaderWord::CustomCursors);
    fileForgetMissingRecord(file, HeaderWord::SmallCursors);
}

uint16_t addItem(FileIndex file, HeaderWord table, RecordType type, ByteView record) {
    const Result<RecordId> group = fileEnsureRecord(file, table);
    return group ? fgCountedItemAdd(*group, type, record, 1) : 0;
}

/// Finds an equal cursor, or adds one to both tables or neither.
std::optional<CursorRef> store(FileIndex file, ByteView record, CursorErrorMessage whenFull) {
    // A match changes no count, so a caller that wants a use must add it.
    if (const uint16_t equal = fgCountedItemFindEqual(cursFileTableRecord(file), record))
        return CursorRef::inFile(file, equal);
    // Made before either table is touched, so a record that cannot be reduced leaves nothing to
    // undo.
    const std::optional<Bytes> small = cursCreateSmallRecord(record);
    if (!small) {
        report(CursorErrorMessage::CrossPlatformData);
        return std::nullopt;
    }
    const uint16_t number = addItem(file, HeaderWord::CustomCursors, RecordType::Cursors, record);
    const uint16_t smallNumber = addItem(file, HeaderWord::SmallCursors, RecordType::SmallCursors, *small);
    // A small number of 0 also fails the comparison. Differing numbers are refused too, since
    // later calls use one number for both tables.
    if (number == 0 || number != smallNumber) {
        changeCounts(file, number, smallNumber, -1);
        report(whenFull);
        return std::nullopt;
    }
    cursLoadFileCursors(file);
    return CursorRef::inFile(file, number);
}

bool hasCursor(IconId icon) { return attachKindHasCursor(iconAttachKind(icon)); }
void setCursorCode(IconId icon, CursorCode code) {
    iconWriteExtension(icon, sel::kResponseCursor, ByteWriter().i16(raw(code)).view());
}

}  // namespace

RecordId cursFileTableRecord(FileIndex file) { return fileRecordOf(file, HeaderWord::CustomCursors); }
RecordId cursSmallTableRecord(FileIndex file) { return fileRecordOf(file, HeaderWord::SmallCursors); }

std::vector<StoredCursor> cursFileCursors(FileIndex file) {
    std::vector<StoredCursor> cursors;
    fgCountedItemForEach(cursFileTableRecord(file), [&](const CountedItem& item) {
        if (std::optional<CursorImage> image = cursParseRecord(item.payload)) {
            cursors.push_back({CursorRef::inFile(file, item.id), std::move(*image), item.useCount});
        }
        return true;
    });
    return cursors;
}

Bytes cursRecordOf(CursorRef ref) {
    return isStored(ref) ? fgCountedItemData(cursFileTableRecord(ref.file), ref.number) : Bytes();
}

CursorRef cursFindEqual(ByteView record) {
    const uint16_t number = fgCountedItemFindEqual(cursFileTableRecord(kCourseFile), record);
    // The arrow, whose custom flag is false, means that none was found.
    return number ? CursorRef::inFile(kCourseFile, number) : CursorRef();
}

CursorRef cursAddFromHandle(FileIndex file, ByteView record) {
    return fileSlotIsOpen(file) ? store(file, record, CursorErrorMessage::NoMemoryToAdd).value_or(CursorRef())
                                : CursorRef();
}

bool cursReplaceData(CursorRef ref, ByteView record) {
    const Bytes old = cursRecordOf(ref);
    // Empty stands for a cursor that is not stored. Otherwise these bytes serve to undo a
    // half-done replacement.
    if (old.empty()) return false;
    const std::optional<Bytes> small = cursCreateSmallRecord(record);
    if (!small) {
        report(CursorErrorMessage::CrossPlatformData);
        return false;
    }
    const auto replace = [&](RecordId table, RecordType type, ByteView data) {
        return !failed(fgCountedItemReplace(table, type, ref.number, data));
    };
    const RecordId table = cursFileTableRecord(ref.file);
    // The small table is tried after the full one has succeeded. If either fails, the old full
    // record is written back, so that the two tables keep the same cursor.
    if (!replace(table, RecordType::Cursors, record) ||
        !replace(cursSmallTableRecord(ref.file), RecordType::SmallCursors, *small)) {
        replace(table, RecordType::Cursors, old);
        report(CursorErrorMessage::NoMemoryToAdd);
        return false;
    }
    cursLoadFileCursors(ref.file);
    return true;
}

void cursDeleteIfUnused(CursorRef ref) {
    // A count above 1 means that something still uses it. What goes below is the count of 1 given
    // at storing.
    if (!isStored(ref) || useCountOf(ref) > 1) return;
    changeCounts(ref.file, ref.number, ref.number, -1);
    cursLoadFileCursors(ref.file);
}

void cursAdjustUse(CursorRef ref, int delta) {
    if (!isStored(ref) || useCountOf(ref) == 0) return;
    // Releasing stops at 1, so a cursor without uses stays stored until cursDeleteIfUnused. With a
    // count of 3, a delta of -5 becomes -2; with a count of 1, -1 becomes 0 and nothing is
    // written.
    delta = std::max(delta, 1 - useCountOf(ref));
    if (delta != 0) changeCounts(ref.file, ref.number, ref.number, delta);
}

CursorRef cursIconCursor(IconId icon) {
    if (!hasCursor(icon)) return {};
    // The code is relative to the icon's own file: 53 is custom cursor number 3 there.
    return cursRefForCode(icon.file(),
                          CursorCode(ByteReader(iconReadExtension(icon, sel::kResponseCursor)).i16()));
}

void cursSetIconCursor(IconId icon, CursorRef ref) {
    if (!hasCursor(icon)) return;
    cursReleaseRef(cursIconCursor(icon));
    cursAddRef(ref);
    // The code carries no file, so a custom reference must belong to the icon's own file. Number 3
    // of another file would be read back as number 3 of this one.
    setCursorCode(icon, cursCodeForRef(ref));
}

std::optional<CursorCode> cursCopyIconCursor(CursorRef ref, FileIndex toFile) {
    // Built-in cursors and those of the same file need no copy, just one more use.
    if (ref.custom && ref.file != toFile) {
        const Bytes record = cursRecordOf(ref);
        if (record.empty()) {
            report(CursorErrorMessage::Internal);
            return std::nullopt;
        }
        const std::optional<CursorRef> copy = store(toFile, record, CursorErrorMessage::NoMemoryToCopy);
        if (!copy) return std::nullopt;
        ref = *copy;
    }
    cursAddRef(ref);
    return cursCodeForRef(ref);
}

bool cursCopyForIcon(IconId from, IconId to) {
    if (!hasCursor(from)) return true;
    const std::optional<CursorCode> code = cursCopyIconCursor(cursIconCursor(from), to.file());
    // The arrow stands in after a failed copy, since the old code would name whatever the target
    // file has under that number.
    setCursorCode(to, code.value_or(CursorCode::Arrow));
    return code.has_value();
}

// Works on the tag lists alone, without alerts or new handles. An equal cursor in the target is
// reused with its count unchanged, and a 0 from the add is reported as an error.
Result<uint16_t> cursImportRecord(uint16_t number, TagListView source, TagList& target) {
    const Bytes record = copyOf(countedItemData(source, number));
    if (record.empty()) return Error::MissingRecord;
    if (const uint16_t equal = countedItemFindEqual(target, record)) return equal;
    if (const uint16_t added = countedItemAdd(target, record, 1)) return added;
    return Error::OutOfMemory;
}

}  // namespace loom
