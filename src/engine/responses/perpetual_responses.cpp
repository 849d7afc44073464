/*
 * Keeps the ordered list of perpetual responses in force, saves and restores it with the run, and
 * takes responses down. Judging and the menus read the list, so its order decides who is asked
 * first. The module also resets the held interaction, the shown areas and the mouse and key input,
 * and switches the entry field as the run pauses and resumes.
 */
#include "engine/responses/perpetual_responses.h"

#include <algorithm>

#include "engine/controls/entry_fields.h"
#include "engine/controls/match_marks.h"
#include "engine/input/key_input.h"
#include "engine/input/mouse_input.h"
#include "engine/kernel/kernel.h"
#include "engine/kernel/stored_state.h"
#include "engine/responses/interaction.h"
#include "engine/responses/pull_down_menus.h"
#include "engine/responses/response_areas.h"
#include "engine/responses/response_edits.h"
#include "engine/responses/response_options.h"
#include "engine/responses/response_type.h"
#include "engine/responses/stored_module.h"
#include "engine/run/run.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

/// The set's handle, stored as 0, and the number of its record.
constexpr size_t kDescriptorSize = 6;
constexpr size_t kSlotOffset = 4;
/// Earlier state files held whole 32-bit icon ids.
constexpr size_t kOldEntrySize = 4;

// Holds no response twice; `exAddPerpetual` removes an entry before it inserts it.
std::vector<IconId> perpetuals;

class ResponsesModule : public StoredModule {
public:
    ResponsesModule() : StoredModule(kDescriptorSize, kSlotOffset) {}

    void pause() override { exEntryFieldSetState(exCurrentIcon(), false); }
    void resume() override { exEntryFieldSetState(exCurrentIcon(), true); }
    /// A run resumes before it has a window, and without one the field cannot take the focus.
    void windowShown() override { exEntryFieldSetState(exCurrentIcon(), !exIsPaused()); }
    void authoringChanged(const AuthoringChange& change) override { respFollowEdit(change); }

private:
    // The held interaction is forgotten and not released, so that clearing the state erases
    // nothing on the screen.
    void clear() override {
        perpetuals.clear();
        exForgetShownAreas();
        exForgetHeldInteraction();
        exMouseReset();
        exKeyInputReset();
    }

    /// An id set: the count, and the 16-bit numbers of the course's responses in the order of set-up.
    void write(ByteWriter& out) override {
        // The count is written first, so a response from another file is stored as 0 and not left
        // out, which would make the count wrong.
        out.u16(perpetuals.size());
        for (const IconId response : perpetuals)
            out.u16(response.file() == kCourseFile ? response.number() : 0);
    }

    void read(ByteReader& in) override {
        const size_t start = in.position(), size = in.remaining();
        // The size tells the two forms apart: three responses take 2 + 3 * 4 = 14 bytes in the old
        // form and 2 + 3 * 2 = 8 in the present one. Reading the count moves the reader, hence the
        // `seek` back. An empty list has 2 bytes in both forms, and there the answer makes no
        // difference.
        const bool old = size == sizeof(uint16_t) + in.u16() * kOldEntrySize;
        in.seek(start);
        readCounted(in,
                    [&] { perpetuals.push_back(old ? readCourseIcon(in) : IconId(kCourseFile, in.u16())); });
        std::erase_if(perpetuals, [](IconId icon) { return !iconIsValid(icon) || !iconIsResponse(icon); });
    }
};

}  // namespace

RuntimeModule& responsesModule() {
    static ResponsesModule module;
    return module;
}

std::vector<IconId> exPerpetualResponses() { return perpetuals; }

bool exIsPerpetualInForce(IconId response) { return std::ranges::count(perpetuals, response) != 0; }

void exAddPerpetual(IconId response) {
    // Removed first, so that the response neither appears twice nor shifts the index. With one
    // earlier response in force it goes in at index 1, ahead of whatever stood there.
    std::erase(perpetuals, response);
    perpetuals.insert(perpetuals.begin() + respCountEarlier(response, exIsPerpetualInForce), response);
}

void exTakeDownResponse(IconId response) {
    // Leaves the list first, so that the steps below no longer find it in force. For a response
    // that is not perpetual this removes nothing.
    std::erase(perpetuals, response);
    exMarkInvalidate(response);
    respDispatch(response, &ResponseType::leave);
    exMenuRemoveItem(response);
}

void exTakeDownPerpetualsWithin(IconId container) {
    // Goes through a copy, since taking a response down changes the list itself.
    for (const IconId response : exPerpetualResponses()) {
        if (iconIsWithin(response, container)) exTakeDownResponse(response);
    }
}

}  // namespace loom
