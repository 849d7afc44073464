// The pages that the learner has visited.
#pragma once

#include "core/ids.h"

namespace loom {

class RuntimeModule;

inline constexpr int kHistoryCapacity = 100;

/// False when the page is the newest already. Either way, going back starts from it.
bool exHistoryAdd(IconId page);
/// One page further back than the last time; the null id when there is none.
IconId exHistoryBack();
/// 1 is the newest; the null id when there is no such entry.
IconId exHistoryGet(int n);
void exHistoryPurge();
/// Has the expressions that read the history evaluated again.
void exHistoryChanged();

RuntimeModule& historyModule();

}  // namespace loom
