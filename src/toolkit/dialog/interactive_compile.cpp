#include "toolkit/dialog/interactive_compile.h"

#include "core/alerts/alerts.h"
#include "lang/compiler/name_resolution.h"
#include "lang/compiler/names.h"
#include "lang/variables/user_variables.h"
#include "toolkit/dialog/host.h"

namespace loom {
namespace {

enum class Remedy { Mended, Declined, None };

/// May replace the error by one about the title after the name.
Remedy offerNewVariable(FileIndex file, std::string_view fromFault, CompileError& error) {
    const QualifiedName reference = exprSplitAtReference(fromFault.substr(0, exprReferenceLength(fromFault)));
    IconId holder = fileHolder(file);
    if (reference.title) {
        const auto icon = exprResolveIconTitle(file, *reference.title);
        if (!icon) {
            error.code = icon.error();
            return Remedy::None;
        }
        holder = *icon;
    }
    const Result<VariableId> variable = varCreate(holder, reference.name.substr(0, kMaxScriptName));
    if (!variable) return Remedy::None;
    return dialogHooks().varNewDialog(holder, *variable) ? Remedy::Mended : Remedy::Declined;
}

Remedy offerRemedy(FileIndex file, std::string_view source, CompileError& error) {
    const std::string_view fromFault = source.substr(std::min(error.range.position, source.size()));
    if (error.code == ExprError::UndefinedVariable) return offerNewVariable(file, fromFault, error);
    if (error.code == ExprError::UndefinedFunction && dialogHooks().locateFunction) {
        const std::string_view name = fromFault.substr(0, exprNameLength(fromFault));
        return dialogHooks().locateFunction(file, name) ? Remedy::Mended : Remedy::Declined;
    }
    return Remedy::None;
}

}  // namespace

Result<CompiledCode, CompileError> compileExpressionInteractive(IconId icon, std::string_view source,
                                                                const CompileOptions& options,
                                                                const SourceHighlighter& highlight) {
    const auto select = [&](SourceRange range) {
        if (highlight) highlight(range);
    };
    for (;;) {
        auto code = exprCompile(icon, source, options);
        if (code) return code;
        CompileError error = code.error();
        select(error.range);
        const Remedy remedy = offerRemedy(icon.file(), source, error);
        if (remedy == Remedy::Mended) {
            select({});
            continue;
        }
        if (remedy == Remedy::None) alertShow(Alert::BadExpression, exprErrorText(error, source));
        select(error.range);
        return error;
    }
}

}  // namespace loom
