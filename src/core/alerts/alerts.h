#pragma once

// Every modal message that the program puts before the user. Callers hold no wording: they name an alert
// of the catalogue, one message for each "%m" that its text meets, and then the values for its
// placeholders:
//
//     alertShow(Alert::FileError, FileErrorMessage::CannotOpen, name, fileErrorText(error));

#include <array>
#include <span>
#include <string>

#include "core/alerts/alert_ids.h"
#include "core/alerts/alert_messages.h"
#include "core/text/format.h"
#include "core/time/timer_tasks.h"
#include "platform/base/error.h"

namespace loom {

/// The number of the button in the catalogue, wherever it is shown. Enter gives the first. Esc gives the
/// second, which is Cancel where there is one: "Yes", "No", "Cancel" answer First, Third, Second.
enum class AlertAnswer : uint8_t { First = 1, Second, Third };

AlertAnswer alertShowV(Alert alert, std::span<const FmtArg> arguments);

/// Beeps, shows the alert and waits for the answer.
template <typename... Arguments>
AlertAnswer alertShow(Alert alert, const Arguments&... arguments) {
    const std::array<FmtArg, sizeof...(Arguments)> list = {FmtArg(arguments)...};
    return alertShowV(alert, list);
}

/// Shows the alert about half a second later, from the idle loop. Its arguments are the text of `error`
/// when there is one; otherwise `number` and `text` when the number is not 0; otherwise `text`.
TaskId alertDefer(Alert alert, int32_t number = 0, std::string text = {}, Error error = Error::None);

/// Notes that memory ran out inside a call that a module made into the program, which answers that call's
/// failure; the author is told once the module has returned.
void alertNoteOutOfMemory() noexcept;

/// Tells what `alertNoteOutOfMemory` noted by the alert that there is not enough memory to complete the
/// operation, shown from the idle loop, since the program may be in the middle of its own work: once,
/// however often memory ran out before. When there is not even the memory for that, it stays noted.
void alertTellOutOfMemory() noexcept;

}  // namespace loom
