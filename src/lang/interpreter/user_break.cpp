/*
 * Acts on a held break: stops the presentation through the host, then shows an alert with the
 * icon's title limited by `kTitleFieldSize`; otherwise it changes nothing.
 */
#include "lang/interpreter/user_break.h"

#include "core/alerts/alerts.h"
#include "core/input/input_queries.h"
#include "core/text/strings.h"
#include "lang/host.h"
#include "storage/icons/icon_titles.h"

namespace loom {
namespace {

constexpr size_t kTitleFieldSize = 64;

}  // namespace

bool stopForUserBreak(IconId icon) {
    if (!utilUserBreak()) return false;

    calculationHost().cmdStopPresentation();
    alertShow(Alert::CalculationInterrupted, strCopyN(titleGet(icon), kTitleFieldSize));
    return true;
}

}  // namespace loom
