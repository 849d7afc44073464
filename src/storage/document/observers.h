#pragma once

// Private to this folder.

#include <vector>

#include "storage/document/host.h"

namespace loom {

/// A copy, so that an observer may come or go while they are told.
std::vector<DocumentObserver*> documentObservers();

template <typename Event, typename... Arguments>
void notifyDocumentObservers(Event event, const Arguments&... arguments) {
    for (DocumentObserver* observer : documentObservers()) (observer->*event)(arguments...);
}

}  // namespace loom
