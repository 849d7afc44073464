// Loading and storing a file's link table (library_links.h).

#include "core/containers/string_pool.h"
#include "core/text/strings.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_walk.h"
#include "storage/libraries/library_links.h"
#include "storage/libraries/library_table.h"
#include "storage/libraries/stored_table.h"
#include "storage/records/records.h"
#include "storage/slots/file_slot.h"
#include "storage/slots/slot_state.h"

namespace loom {
namespace {

// Six 16-bit fields and the 32-bit name offset: 6 * 2 + 4 = 16.
constexpr size_t kStoredLinkSize = 16;
constexpr uint16_t kStoredLinkResolved = 0x0002;

LibLinkEntry readLink(ByteView stored, const StringPool& names) {
    ByteReader in(stored);
    LibLinkEntry link;
    in.u16();  // Its flags,
    in.i16();  // and its number.
    link.library = LibraryIndex(in.i16());
    link.iconNumber = in.u16();
    link.type = IconType(in.i16());
    in.i16();  // The uses are counted anew.
    link.name = strCopyN(names.get(in.u32()), kMaxTitleLength + 1);
    return link;
}

Bytes storeLink(const LibLinkEntry& link, LinkNumber number, StringPool& names) {
    ByteWriter out;
    out.u16(kStoredEntryInUse | (link.resolved ? kStoredLinkResolved : 0)).u16(number);
    out.i16(raw(link.library)).u16(link.iconNumber).i16(raw(link.type)).i16(link.useCount);
    // Offset 0 stands for no name, so empty names stay out of the pool.
    return out.u32(link.name.empty() ? 0 : names.add(link.name)).take();
}

std::optional<LibLinkTable> readLinks(FileIndex file) {
    const auto recordOf = [file](HeaderWord word) {
        return rmCopyRecord(fileRecordOf(file, word)).valueOr({});
    };
    const Bytes table = recordOf(HeaderWord::LinkTable);
    const auto entries = readStoredTable(table, kStoredLinkSize);
    const Result<StringPool> names = StringPool::fromBytes(recordOf(HeaderWord::LinkTableNames));
    // Links find their icons again by name, so the table is given up as a whole when either record
    // cannot be read.
    if (!entries || !names) return std::nullopt;

    LibLinkTable links;
    for (ByteView entry : *entries) {
        // Empty entries are kept as gaps. Dropping them would shift the numbers that the icons
        // hold.
        links.push_back(entry.empty() ? std::nullopt : std::optional(readLink(entry, *names)));
    }
    return links;
}

void countUses(FileIndex file, LibLinkTable& links) {
    for (IconId icon : iconsOfFile(file)) {
        const LinkNumber number = iconLinkIndex(icon);
        if (number == 0 || number > links.size()) continue;
        std::optional<LibLinkEntry>& link = links[number - 1];
        if (link && link->type == iconType(icon)) {
            ++link->useCount;
        } else {
            // An icon whose link is an empty entry comes here too, and so does not hold a number
            // that a later link may be given.
            iconSetLinkIndex(icon, 0);
        }
    }
    // Has to wait until all icons are counted, since each count starts at 0.
    for (std::optional<LibLinkEntry>& link : links) {
        if (link && link->useCount == 0) link.reset();
    }
}

Error libLinksStore(FileIndex file, const LibLinkTable& links) {
    StringPool names;
    std::vector<Bytes> entries;
    for (const std::optional<LibLinkEntry>& link : links) {
        // The size before the push is the position, so the first link is stored with number 1.
        // `storeLink` also fills `names`, which is why the names can be written only after this
        // loop.
        entries.push_back(link ? storeLink(*link, entries.size() + 1, names) : Bytes());
    }
    const Error error =
        filePutRecord(file, HeaderWord::LinkTable, writeStoredTable(entries, kStoredLinkSize));
    return failed(error) ? error : filePutRecord(file, HeaderWord::LinkTableNames, copyOf(names.bytes()));
}

}  // namespace

void libLinksLoadAll(FileIndex file) {
    SlotState* slot = slotState(file);
    if (!slot) return;
    slot->links = readLinks(file);
    if (slot->links) countUses(file, *slot->links);
    const auto stored = [file](HeaderWord word) { return rmRecordExists(fileRecordOf(file, word)); };
    // A file with neither record simply has no links, and nothing is noted as lost.
    if (!slot->links && (stored(HeaderWord::LinkTable) || stored(HeaderWord::LinkTableNames)))
        fileNoteLostPart(file, LostPart::Links);
    // Comes after the links are read, because it rewrites their library indexes. It runs even
    // without a link table, so that the file's libraries are still entered.
    fileLoadLibraryTable(file);
}

Error libLinksStoreAll(FileIndex file) {
    const SlotState* slot = slotState(file);
    // Without a table nothing is written, and the records in the file stay as they are.
    if (!slot || !slot->links) return Error::None;
    const Error error = libLinksStore(file, *slot->links);
    // The links were just stored with running library indexes, so the library table has to follow
    // with entries at those same indexes.
    return failed(error) ? error : fileStoreLibraryTable(file);
}

void libLinksCreateStored(FileIndex file) {
    SlotState* slot = slotState(file);
    // A table that exists is left alone, since `emplace` would discard its links.
    if (slot && !slot->links) slot->links.emplace();
}

}  // namespace loom
