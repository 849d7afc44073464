#pragma once

// A count of the changes to what the open files hold, as they stand in memory: records stored, deleted or
// retyped, files opened and closed, icons' headers and property lists edited, header words set. What is
// worked out from these, such as a variable found by its name or code made ready to run, stays true for as
// long as the count has not moved.

#include <cstdint>
#include <optional>

namespace loom {

uint64_t storageEditCount();
/// Where the count lies, for code that compares it too often to ask each time. It stays there.
const uint64_t& storageEditCounter();

/// For the code that makes such a change, before anyone can read it.
void storageNoteEdit();

/// The last answer to a question about what the files hold, worked out again only for another question or
/// after an edit.
template <typename Question, typename Answer>
class KeptAnswer {
public:
    template <typename WorkOut>
    const Answer& get(const Question& question, WorkOut workOut) {
        if (kept_ && kept_->question == question && kept_->edits == *edits_) return kept_->answer;
        return workOutAnew(question, workOut);
    }

    void forget() { kept_.reset(); }

private:
    /// Out of line, so that an answer already kept is found where it is asked for.
    template <typename WorkOut>
    [[gnu::noinline]] const Answer& workOutAnew(const Question& question, WorkOut workOut) {
        Answer answer = workOut();
        // Working it out may have read a record for the first time, which counts as an edit.
        kept_ = {question, std::move(answer), storageEditCount()};
        return kept_->answer;
    }

    struct Kept {
        Question question;
        Answer answer;
        uint64_t edits;
    };
    std::optional<Kept> kept_;
    /// Read where it lies, since a kept answer is often asked for again and again.
    const uint64_t* edits_ = &storageEditCounter();
};

}  // namespace loom
