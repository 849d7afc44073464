/*
 * Matches a click on an object listed in the response's HotObjects property, once the shared
 * pointed-response checks have passed.
 */
#include "engine/kernel/run_table.h"
#include "engine/responses/judging.h"
#include "engine/responses/response_options.h"
#include "engine/responses/types/response_types.h"

namespace loom {
namespace {

class HotObjectResponse : public PointedResponse {
public:
    bool lacksObject(IconId response) override {
        // A response whose target is still being chosen does not count as lacking one, even though
        // HotObjects is empty.
        return !exRunEntry(response).choosingTarget && !respTargetGet(response, PropertyTag::HotObjects);
    }

private:
    bool isClicked(IconId response, const JudgeRecord& click) override {
        return respListsObject(response, PropertyTag::HotObjects, click.object);
    }
};

}  // namespace

ResponseType& respHotObject() {
    static HotObjectResponse type;
    return type;
}

}  // namespace loom
