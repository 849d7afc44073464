/*
 * Remembers what was fetched by URL, so that a second request for the same address needs no
 * transfer. The table holds addresses and record ids, while the bytes live in a memory store of
 * records. inetFetchKept ties the parts together: it looks the URL up, fetches it on a miss and
 * adds the result. Until inetDownloadsInit has opened the store, lookups miss and nothing is kept,
 * but fetching still works.
 */
#include "components/services/download_table.h"

#include <vector>

#include "core/text/url.h"
#include "platform/system/clock.h"
#include "storage/records/record_files.h"
#include "storage/records/records.h"

namespace loom {
namespace {

// No byte-order conversion touches the records of a scratch store.
constexpr RecordType kDownloadRecordType = RecordType::EngineState;

struct DownloadRecord {
    std::string url;
    std::string localName;
    uint32_t started = 0;
    RecordId stored;
};

struct TableState {
    bool open = false;
    std::vector<DownloadRecord> records;
} table;

std::vector<DownloadRecord>::iterator findRecord(std::string_view url) {
    return std::find_if(table.records.begin(), table.records.end(),
                        [&](const DownloadRecord& record) { return urlSameAddress(record.url, url); });
}

void forget(std::vector<DownloadRecord>::iterator record) {
    // The record goes first, because the entry about to be erased holds its id.
    if (record->stored) rmDeleteRecord(record->stored);
    table.records.erase(record);
}

}  // namespace

bool inetDownloadsInit() {
    inetDownloadsFree();
    table.open = !failed(rmOpenMemoryStore(kDownloadFile, FileSignature::Any));
    return table.open;
}

void inetDownloadsFree() {
    inetDownloadsClear();
    table = {};
}

void inetDownloadsClear() {
    while (!table.records.empty()) forget(table.records.begin());
    if (table.open) (void)rmCloseFile(kDownloadFile);
    table.open = false;
    inetFetchRelease();
}

Error inetDownloadAdd(std::string_view url, std::string_view localName, Bytes data) {
    if (!table.open) return Error::LibraryNotFound;
    DownloadRecord record{std::string(url), std::string(localName), tickCount(), {}};
    if (!data.empty()) {
        const Result<RecordId> stored = rmNewRecord(kDownloadFile, kDownloadRecordType, std::move(data));
        if (!stored) return stored.error();
        record.stored = *stored;
    }
    // The old entry is dropped only once the new bytes are stored, so a failed store leaves it in
    // place, and an address never has two entries.
    if (const auto old = findRecord(url); old != table.records.end()) forget(old);
    table.records.push_back(std::move(record));
    return Error::None;
}

Result<Bytes> inetDownloadFind(std::string_view url) {
    const auto record = findRecord(url);
    if (!table.open || record == table.records.end()) return Error::LibraryNotFound;
    Result<Bytes> bytes = record->stored ? rmCopyRecord(record->stored) : Result<Bytes>(Error::MissingRecord);
    // An entry without bytes is no use any more: dropping it makes this a plain miss, which
    // inetFetchKept answers with a new fetch.
    if (!bytes || bytes->empty()) {
        forget(record);
        return Error::LibraryNotFound;
    }
    return bytes;
}

Error inetDownloadDrop(std::string_view url) {
    const auto record = findRecord(url);
    if (!table.open || record == table.records.end()) return Error::None;
    forget(record);
    return Error::None;
}

KeptFetch inetFetchKept(const FetchRequest& request) {
    if (Result<Bytes> kept = inetDownloadFind(request.url)) return {Error::None, std::move(*kept)};
    Fetched fetched = inetFetch(request);
    if (failed(fetched.error)) return {fetched.error, {}, fetched.cancelled};
    (void)inetDownloadAdd(request.url, fetched.fileName, fetched.data);
    // The add took its bytes by value and its failure is ignored, so the caller gets the data even
    // when nothing could be kept.
    return {Error::None, std::move(fetched.data)};
}

}  // namespace loom
