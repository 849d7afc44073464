/*
 * Matches a click inside the response's area, once the shared pointed-response checks have passed.
 */
#include "engine/responses/judging.h"
#include "engine/responses/response_areas.h"
#include "engine/responses/types/response_types.h"

namespace loom {
namespace {

class HotSpotResponse : public PointedResponse {
public:
    void showArea(IconId response) override { exAreaObjectCreate(response); }

private:
    bool isClicked(IconId response, const JudgeRecord& click) override {
        // A response that has no area is tested against a default Rect, so the optional is not
        // read while empty.
        return respAreaGet(response).value_or(Rect()).contains(click.click);
    }
};

}  // namespace

ResponseType& respHotSpot() {
    static HotSpotResponse type;
    return type;
}

}  // namespace loom
