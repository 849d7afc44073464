/*
 * Holds the single set of host pointers and the observer list, and passes events to the observers
 * in the order in which they were added.
 */
#include "storage/icons/host.h"

#include <algorithm>
#include <vector>

namespace loom {
namespace {

IconHosts hosts;
std::vector<IconObserver*> observers;

}  // namespace

IconHosts& iconHosts() { return hosts; }

IconCharacterMap* activeCharacterMap() {
    return hosts.characterMap && hosts.characterMap->inUse() ? hosts.characterMap : nullptr;
}

void addIconObserver(IconObserver& observer) {
    if (std::ranges::find(observers, &observer) == observers.end()) observers.push_back(&observer);
}

void removeIconObserver(IconObserver& observer) { std::erase(observers, &observer); }

void notifyIconObservers(void (IconObserver::*event)(IconId), IconId icon) {
    // Going by index and reading the size anew lets an observer add another during the event,
    // which could invalidate iterators; the newcomer is told too.
    for (size_t i = 0; i < observers.size(); ++i) (observers[i]->*event)(icon);
}

Error notifyIconCopying(IconId icon) {
    for (size_t i = 0; i < observers.size(); ++i)
        if (const Error error = observers[i]->iconCopying(icon); failed(error)) return error;
    return Error::None;
}

}  // namespace loom
