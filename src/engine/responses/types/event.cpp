#include "engine/kernel/run_table.h"
#include "engine/responses/types/response_types.h"
#include "platform/base/not_built.h"

namespace loom {
namespace {

/// Only plug-ins send events, so this response never matches.
class EventResponse : public ResponseType {
public:
    void setUp(IconId response) override {
        notBuilt("events of plug-ins");
        activeChanged(response, respTrackActive(response));
    }

    void leave(IconId response) override {
        respUntrack(response);
        activeChanged(response, false);
    }

    void eraseOnMatch(IconId response) override { leave(response); }
    void activeChanged(IconId response, bool active) override { exRunEntry(response).enabled = active; }
};

}  // namespace

ResponseType& respEvent() {
    static EventResponse type;
    return type;
}

}  // namespace loom
