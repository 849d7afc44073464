#include "core/alerts/alerts.h"

#include <cctype>
#include <cstring>
#include <new>

#include "core/alerts/alert_catalogue.h"
#include "core/alerts/internal_error.h"
#include "core/error_text.h"
#include "core/text/strings.h"

namespace loom {
namespace {

constexpr size_t kTextFieldSize = 300;
constexpr std::string_view kSelector = "%m";
constexpr uint32_t kDeferral = 500;
constexpr const char* kAlertTitle = "Courseloom";
/// The place that the report of an alert that cannot be shown names, whatever line of ours calls it.
constexpr int kMissingAlertLine = 284;

/// Puts a message in the place of each selector, depth first, taking their numbers off the front of the
/// arguments. A message that the definition lacks is empty.
std::string alertExpandTemplate(std::string_view text, const AlertDefinition& definition,
                                std::span<const FmtArg>& arguments) {
    std::string expanded;
    for (size_t at; (at = text.find(kSelector)) != kNotFound; text.remove_prefix(at + kSelector.size())) {
        expanded += text.substr(0, at);
        if (arguments.empty()) continue;
        const auto message = definition.messages.find(arguments.front().number());
        arguments = arguments.subspan(1);
        if (message != definition.messages.end()) {
            expanded += alertExpandTemplate(message->second, definition, arguments);
        }
    }
    return expanded.append(text);
}

/// The format without the full stop that follows a text put in with "%s" when that text ends its sentence
/// itself, as one error text does, so that the alert does not end it twice.
std::string withoutDoubledStops(std::string format, std::span<const FmtArg> arguments) {
    size_t argument = 0;
    for (size_t at = 0; at < format.size(); ++at) {
        if (format[at] != '%') continue;
        if (++at < format.size() && format[at] == '%') continue;
        while (at < format.size() &&
               (!std::isalpha(uint8_t(format[at])) || std::strchr("hlLqjzt", format[at])))
            ++at;
        if (at >= format.size()) break;
        const bool endsItsSentence =
            argument < arguments.size() && format[at] == 's' && arguments[argument].text().ends_with('.');
        ++argument;
        if (endsItsSentence && at + 1 < format.size() && format[at + 1] == '.') format.erase(at + 1, 1);
    }
    return format;
}

AlertAnswer reportMissingAlert(Alert alert) {
    if (alert == Alert::AlertMissing || alertShow(Alert::AlertMissing, alert) == AlertAnswer::Second) {
        sysInternalError("message", kMissingAlertLine);
    }
    return AlertAnswer::First;
}

/// The task that tells the author that memory ran out inside a module's call.
constexpr TaskId kOutOfMemoryAlertTask = TaskId(-40);

// Memory ran out inside a module's call, and the author is still to be told.
bool memoryRanOut = false;

bool outOfMemoryAlertIsDue() {
    return taskForEach([](TimerTask& task) {
               return task.id == kOutOfMemoryAlertTask ? TaskResult::EndWalk : TaskResult::Keep;
           }) == kOutOfMemoryAlertTask;
}

}  // namespace

AlertAnswer alertShowV(Alert alert, std::span<const FmtArg> arguments) {
    const auto entry = alertCatalogue().find(alert);
    if (entry == alertCatalogue().end()) return reportMissingAlert(alert);
    const AlertDefinition& definition = entry->second;

    const std::string format =
        withoutDoubledStops(alertExpandTemplate(definition.text, definition, arguments), arguments);
    const std::string text = strCopyN(fmtPrintfV(format, arguments), kTextFieldSize);
    return presentAlert({alert, definition.kind, kAlertTitle, text, definition.buttons});
}

TaskId alertDefer(Alert alert, int32_t number, std::string text, Error error) {
    std::vector<FmtArg> arguments;
    if (!failed(error) && number != 0) arguments.emplace_back(number);
    arguments.emplace_back(failed(error) ? fileErrorText(error) : std::move(text));

    const auto show = [alert, arguments](TimerTask&) {
        alertShowV(alert, arguments);
        return TaskResult::Finish;
    };
    return taskSchedule(TaskId::None, show, kDeferral);
}

void alertNoteOutOfMemory() noexcept { memoryRanOut = true; }

void alertTellOutOfMemory() noexcept {
    if (!memoryRanOut) return;
    try {
        if (!outOfMemoryAlertIsDue())
            taskSchedule(
                kOutOfMemoryAlertTask,
                [](TimerTask&) {
                    alertShow(Alert::OutOfMemory);
                    return TaskResult::Finish;
                },
                0);
        memoryRanOut = false;
    } catch (const std::bad_alloc&) {
        // Still none for the task: it is told after a later call.
    }
}

}  // namespace loom
