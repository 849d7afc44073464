/*
 * Tests a proposed variable name in steps, first its form and then, given a holder, whether the
 * name is taken, and reports the first fault found.
 */
#include "toolkit/dialog/variable_name_check.h"

#include "core/alerts/alerts.h"
#include "core/text/strings.h"
#include "lang/compiler/names.h"
#include "lang/variables/user_variables.h"

namespace loom {

std::optional<BadVariableNameMessage> varNameFormFault(std::string_view name) {
    using enum BadVariableNameMessage;
    // Length is tested first, so a name that is both too long and badly formed is reported as too
    // long.
    if (name.size() > kMaxScriptName) return TooLong;
    if (name.empty() || exprNameLength(name) != name.size()) return BadCharacters;
    if (exprIsReservedWord(name)) return ReservedWord;
    return std::nullopt;
}

std::optional<BadVariableNameMessage> varNameFault(IconId holder, std::string_view name) {
    if (const std::optional<BadVariableNameMessage> fault = varNameFormFault(name)) return fault;
    if (varLookup(holder, name) != VariableId::None) return BadVariableNameMessage::ExistingVariable;
    return std::nullopt;
}

bool varNameCheck(std::optional<IconId> holder, std::string& name) {
    // The trimmed text is written back even when the name is then refused.
    name = std::string(strTrim(name));
    if (name.empty()) return false;
    const std::optional<BadVariableNameMessage> fault =
        holder ? varNameFault(*holder, name) : varNameFormFault(name);
    if (fault) alertShow(Alert::BadVariableName, *fault, int(kMaxScriptName));
    return !fault;
}

}  // namespace loom
