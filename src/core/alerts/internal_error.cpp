/*
 * Ends work on a state that the program cannot go on from: one report string is logged, shown and
 * then carried by the exception.
 */
#include "core/alerts/internal_error.h"

#include "core/alerts/alert_presenter.h"
#include "core/alerts/trace_log.h"
#include "core/text/strings.h"

namespace loom {
namespace {

constexpr size_t kReportFieldSize = 256;
constexpr const char* kLabel = "Internal Error";

}  // namespace

void sysInternalError(std::string_view module, int line) {
    const std::string report = strCopyN(fmtPrintf("%s, %d", module, line), kReportFieldSize);
    // The log comes first, so that the entry does not depend on the box.
    sysTraceWrite(kLabel, report);
    presentAlert({.kind = AlertKind::Error, .title = kLabel, .text = report, .buttons = {{.caption = "OK"}}});
    throw InternalError(report);
}

}  // namespace loom
