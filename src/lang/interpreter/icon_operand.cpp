/*
 * Turns an operand into an icon and a variable number valid in that icon's file, taking text as a
 * title and anything else as an id. For a library's code, the number is mapped to the target's
 * file by `fromLibrary`.
 */
#include "lang/interpreter/icon_operand.h"

#include "lang/compiler/name_resolution.h"
#include "lang/host.h"
#include "lang/values/conversion.h"
#include "lang/variables/user_variables.h"
#include "storage/icons/icon_tree.h"

namespace loom {
namespace {

/// The linked icon for which the library's code runs stands for the library's own icon.
std::optional<IconVariable> fromLibrary(IconId context, VariableId variable, IconId target) {
    // The library's own icon keeps its own number, so nothing is mapped.
    if (target == variableStore().exTriggerContext()) return IconVariable{context, variable};
    const VariableId mapped = exVarMapToFile(context.file(), variable, target.file());
    if (mapped == VariableId::None) return std::nullopt;
    return IconVariable{target, mapped};
}

std::optional<IconVariable> byTitle(IconId context, VariableId variable, std::string_view title) {
    // While this is null, the title is looked up in the context's own file and the number stays as
    // it is.
    const IconId trigger = exprIconIsInLibrary(context) ? variableStore().exTriggerContext() : IconId();
    const Result<IconId, ExprError> target =
        exprResolveIconTitle((trigger ? trigger : context).file(), title);
    if (!target) return std::nullopt;
    return trigger ? fromLibrary(context, variable, *target) : IconVariable{*target, variable};
}

std::optional<IconVariable> byId(IconId context, VariableId variable, IconId target) {
    if (!iconIsValid(target)) return std::nullopt;
    const bool inLibrary = exprIconIsInLibrary(context);
    if (inLibrary && !exprIconIsInLibrary(target)) return fromLibrary(context, variable, target);
    // Library code gets no other library icon, not even from its own file; other code stays within
    // its file, for which `variable` is numbered.
    if (inLibrary ? target != context : target.file() != context.file()) return std::nullopt;
    return IconVariable{target, variable};
}

}  // namespace

std::optional<IconVariable> resolveIconOperand(IconId context, VariableId variable, const Value& operand) {
    return operand.isText() ? byTitle(context, variable, operand.text())
                            : byId(context, variable, valueToIcon(operand));
}

}  // namespace loom
