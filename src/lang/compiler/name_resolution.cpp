/*
 * Resolves icon titles and variable names to ids, answering with an error code when that fails.
 * For a variable, user variables are tried first where they apply, then the icon qualifier is
 * settled, and the name is looked up in that icon or in the file's holder.
 */
#include "lang/compiler/name_resolution.h"

#include "lang/host.h"
#include "lang/variables/system_variables.h"
#include "lang/variables/user_variables.h"
#include "storage/icons/icon_info.h"
#include "storage/icons/icon_titles.h"
#include "storage/icons/icon_tree.h"

namespace loom {

bool exprIconIsInLibrary(IconId icon) { return iconIsWithin(icon, libraryRoot(icon.file())); }

Result<IconId, ExprError> exprResolveIconTitle(FileIndex file, std::string_view title) {
    if (title.empty() || titleIsReserved(title)) return ExprError::ReservedTitle;
    // Several matches are an error, so no icon is picked arbitrarily.
    const TitleMatch match = iconMatchTitle(file, title);
    if (!match.icon) return ExprError::NoSuchIcon;
    if (!match.unique) return ExprError::AmbiguousTitle;
    return match.icon;
}

Result<VariableRef, ExprError> exprResolveVariable(IconId icon, const QualifiedName& name, IconId qualifier) {
    if (name.name.size() > kMaxScriptName) return ExprError::NameTooLong;
    // An empty title still counts as qualified but not as titled; with no icon given, that leaves
    // the icon to be found at run time.
    const bool qualified = name.title || qualifier;
    const bool titled = name.title && !name.title->empty();
    const bool inLibrary = exprIconIsInLibrary(icon);
    const bool running = calculationHost().presentationState().running;

    // User variables are skipped for library icons and while the presentation runs.
    if (!name.name.empty() && !inLibrary && !running) {
        if (const VariableId id = variableStore().exVarFindByName(name.name); id != VariableId::None) {
            if (qualified) return ExprError::UserVariableTakesNoIcon;
            return VariableRef{id};
        }
    }

    if (titled) {
        const Result<IconId, ExprError> found = exprResolveIconTitle(icon.file(), *name.title);
        if (!found) return found.error();
        qualifier = *found;
        // Resolving has a side effect here: the named icon is marked, but only while running.
        if (running) iconSetInfo(qualifier, sel::kNamedInExpression, true);
    }

    const IconId holder = qualifier ? qualifier : fileHolder(icon.file());
    // An empty name stands for the icon itself.
    const VariableId id = name.name.empty() ? variableId(SysVar::IconItself) : varLookup(holder, name.name);
    const SysVarDescriptor* system = sysvarDescriptor(id);
    if (qualified && system && system->qualifier == SysVarQualifier::None)
        return ExprError::VariableTakesNoIcon;
    // Within a library a title may lead only to the icon that holds the code.
    if (titled && inLibrary && qualifier != icon) return ExprError::IconReferenceInLibrary;
    if (id == VariableId::None) return ExprError::UndefinedVariable;
    // The flag tells ExpressionParser::variable to read the icon from the tokens that follow.
    return VariableRef{id, qualified && !qualifier, qualifier.number()};
}

bool exprVariableIsAssignable(VariableRef variable) {
    const VariableKind kind = varKind(variable.id);
    return kind == VariableKind::User || kind == VariableKind::Runtime || sysvarIsAssignable(variable.id);
}

}  // namespace loom
