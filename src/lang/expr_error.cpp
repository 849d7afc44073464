/*
 * Builds the message for an error from a table of texts, with the subject cut to a fixed size.
 */
#include "lang/expr_error.h"

#include "core/text/format.h"
#include "core/text/string_table.h"
#include "core/text/strings.h"
#include "platform/base/enums.h"

namespace loom {
namespace {

constexpr int kErrorTexts = 8720;
constexpr ExprError kLastError = ExprError::NotAvailable;
constexpr size_t kSubjectFieldSize = 410;

}  // namespace

std::string exprErrorText(ExprError error, std::string_view subject) {
    if (error == ExprError::None) return {};
    // The inner call passes a known code, so it goes no deeper. `StoppedEarly` arrives here as
    // "-6".
    if (error < ExprError::None || error > kLastError)
        return exprErrorText(ExprError::Internal, std::to_string(raw(error)));
    return fmtPrintf(strLoadText(kErrorTexts, raw(error)), strCopyN(subject, kSubjectFieldSize));
}

}  // namespace loom
