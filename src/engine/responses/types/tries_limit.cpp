/*
 * Matches once the interaction's count of tries reaches the response's limit, provided the
 * response has not been selected yet.
 */
#include "engine/kernel/branch_records.h"
#include "engine/kernel/icon_evaluation.h"
#include "engine/kernel/run_table.h"
#include "engine/responses/types/response_types.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

class TriesLimitResponse : public ResponseType {
public:
    /// Once in a visit.
    bool matches(IconId response, const JudgeRecord&) override {
        const int32_t maxTries = exEvalIconInt(response, PropertyTag::MaxTries, 0);
        // With a limit of 3, counts of 1 and 2 fail and 3 matches; a count of 4 also matches if
        // the response is still unselected.
        return exRunEntry(response).timesSelected == 0 && exIconCounter(iconParent(response)) >= maxTries;
    }
};

}  // namespace

ResponseType& respTriesLimit() {
    static TriesLimitResponse type;
    return type;
}

}  // namespace loom
