/*
 * Settles which icon a system variable speaks of, and binds the system variables to their getters
 * and setters. A variable used without a named icon gets one from the context or from what is
 * running; a named icon is checked against the kind that the variable is about. Both ways first
 * let a linked course icon stand in for a library icon, and both give an empty id when nothing
 * fits. The resolver is bound first, then each group of variables, and at the end whatever is
 * still unbound gets plain storage.
 */
#include "sysfuncs/variables/variable_values.h"

#include "displayedit/session/session.h"
#include "engine/kernel/branch_records.h"
#include "engine/kernel/kernel.h"
#include "engine/variables/variables.h"
#include "mapwin/map/place.h"
#include "mapwin/map/preview.h"
#include "storage/icons/icon_tree.h"
#include "storage/records/file_indexes.h"

namespace loom {
namespace {

IconId ifOfType(IconId icon, IconType type) { return iconType(icon) == type ? icon : IconId(); }

/// An icon of a library speaks for the course's icon that is linked to it.
IconId actingFor(IconId icon) {
    return exTriggerContext() && iconIsInLibrary(icon) ? exTriggerContext() : icon;
}

IconId namedIcon(SysVarQualifier about, IconId icon) {
    switch (about) {
    case SysVarQualifier::Interaction: return ifOfType(icon, IconType::Interaction);
    case SysVarQualifier::Decision: return ifOfType(icon, IconType::Decision);
    case SysVarQualifier::Framework: return ifOfType(icon, IconType::Framework);
    case SysVarQualifier::KnowledgeObject: return ifOfType(icon, IconType::KnowledgeObject);
    case SysVarQualifier::Response:
        // Naming the interaction means its last response, while naming a response means that
        // response. Any other icon gives an empty id. Decisions and their paths follow the same
        // pattern below.
        if (ifOfType(icon, IconType::Interaction)) return exLastResponse(icon);
        return iconIsResponse(icon) ? icon : IconId();
    case SysVarQualifier::DecisionPath:
        if (ifOfType(icon, IconType::Decision)) return exLastResponse(icon);
        return iconIsDecisionPath(icon) ? icon : IconId();
    default: return icon;
    }
}

// The first that is set wins: the icon open in the display editor, then the one previewed on the
// map, then the one running. The context counts only when all three are empty.
IconId executingIcon(IconId context) {
    for (const IconId icon : {dispEditCurrentIcon(), mapPreviewIcon(), exCurrentIcon()}) {
        if (icon) return icon;
    }
    return context;
}

IconId impliedIcon(const SysVarDescriptor& variable, IconId context) {
    // These two ask which response was matched, so even inside a response's own icon they take the
    // last response of the current interaction. Other response variables speak of the response
    // they are used in.
    const bool isAboutTheMatch =
        variable.id == SysVar::ChoiceNumber || variable.id == SysVar::MatchedIconTitle;
    switch (variable.qualifier) {
    case SysVarQualifier::AnyIcon: return context;
    case SysVarQualifier::Interaction: return exCurrentInteraction();
    case SysVarQualifier::Decision: return exCurrentDecision();
    case SysVarQualifier::Framework: return exCurrentFramework();
    case SysVarQualifier::Response:
        return iconIsResponse(context) && !isAboutTheMatch ? context : exLastResponse(exCurrentInteraction());
    case SysVarQualifier::DecisionPath: return exLastResponse(exCurrentDecision());
    case SysVarQualifier::ExecutingIcon: return executingIcon(context);
    case SysVarQualifier::KnowledgeObject: return ifOfType(context, IconType::KnowledgeObject);
    default: return {};
    }
}

}  // namespace

IconId sysvarResolveIcon(const SysVarDescriptor& variable, IconId context, IconId qualifier) {
    if (!qualifier) return impliedIcon(variable, actingFor(context));
    // A named icon that is no longer valid ends here with an empty id; it doesn't fall back on the
    // implied icon.
    return iconIsValid(qualifier) ? namedIcon(variable.qualifier, actingFor(qualifier)) : IconId();
}

IconRunEntry runEntryOrOptions(IconId icon) {
    return icon.file() == kCourseFile ? exRunEntry(icon) : exInitialRunEntry(icon);
}

void bindSystemVariables() {
    sysvarBindIconResolver(sysvarResolveIcon);
    bindInteractionVariables();
    bindFlowVariables();
    bindDisplayVariables();
    bindInputVariables();
    bindTimeVariables();
    bindEnvironmentVariables();
    bindTrackingVariables();

    // Has to stay after the binders. Run earlier, it would find their variables unbound and give
    // them plain storage.
    for (const SysVarDescriptor& variable : sysvarTable()) {
        if (!sysvarIsBound(variable.id)) sysvarBindStored(variable.id);
    }
}

}  // namespace loom
