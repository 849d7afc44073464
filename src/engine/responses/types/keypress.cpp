#include "engine/input/hot_keys.h"
#include "engine/responses/judging.h"
#include "engine/responses/types/response_types.h"

namespace loom {
namespace {

/// Also decides on the hot keys of Hot Spots, Hot Objects and Buttons.
class KeypressResponse : public ResponseType {
public:
    bool matches(IconId response, const JudgeRecord& input) override {
        return input.key != 0 && exKeyIsAmong(input.key, exKeysOfResponse(response));
    }
};

}  // namespace

ResponseType& respKeypress() {
    static KeypressResponse type;
    return type;
}

}  // namespace loom
