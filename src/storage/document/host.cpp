/*
 * Holds the program's one list of document observers and its one `DocumentHosts`, both shared by
 * all callers. Observers are told in the order in which they were added, and the list does not own
 * them.
 */
#include "storage/document/host.h"

#include "storage/document/observers.h"

namespace loom {
namespace {

std::vector<DocumentObserver*> observers;

}  // namespace

void addDocumentObserver(DocumentObserver& observer) {
    if (std::ranges::count(observers, &observer) == 0) observers.push_back(&observer);
}

void removeDocumentObserver(DocumentObserver& observer) { std::erase(observers, &observer); }

std::vector<DocumentObserver*> documentObservers() { return observers; }

DocumentHosts& documentHosts() {
    static DocumentHosts hosts;
    return hosts;
}

}  // namespace loom
