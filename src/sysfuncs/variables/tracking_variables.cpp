// What is reported to a tracking provider, and what it knows of the learner. No provider can be loaded, so
// a calculation that asks one is told so, gets an empty answer and goes on.

#include "engine/kernel/run_settings.h"
#include "lang/interpreter/interpreter.h"
#include "lang/values/conversion.h"
#include "sysfuncs/tracking/tracking.h"
#include "sysfuncs/variables/variable_values.h"

namespace loom {
namespace {

/// True tells the provider that something has happened; false tells it nothing.
constexpr SysVar kAnnouncements[] = {SysVar::CMICompleted, SysVar::CMILoggedOut, SysVar::CMIReadComplete,
                                     SysVar::CMIStarted, SysVar::CMITimedOut};

/// The provider cannot be asked for these.
constexpr SysVar kWriteOnly[] = {SysVar::CMILoggedOut, SysVar::CMIReadComplete, SysVar::CMITimedOut};

/// A window that only lists the values stays quiet.
void providerMissing() {
    if (exprCurrentIcon()) cmiProviderMissing();
}

void bindToMissingProvider(const SysVarDescriptor& variable) {
    const bool asks = std::ranges::count(kWriteOnly, variable.id) == 0;
    const bool announces = std::ranges::count(kAnnouncements, variable.id) > 0;
    sysvarBind(
        variable.id,
        [asks, type = variable.type](IconId) {
            if (asks) providerMissing();
            return valueConvert(Value(), type);
        },
        [announces](IconId, const Value& value) {
            if (!announces || valueIsTrue(value)) providerMissing();
        });
}

}  // namespace

void bindTrackingVariables() {
    sysvarBindPlain(SysVar::CMITrackAllInteractions, exIsTrackingAll,
                    [](IconId, const Value& on) { exSetTrackingAll(on.integer() != 0); });
    sysvarBind(
        SysVar::CMITrackInteraction, [](IconId icon) { return runEntryOrOptions(icon).tracked; },
        [](IconId icon, const Value& on) { exRunEntry(icon).tracked = on.integer() != 0; });

    for (const SysVarDescriptor& variable : sysvarTable()) {
        if (variable.category == SysVarCategory::Cmi && !sysvarIsBound(variable.id))
            bindToMissingProvider(variable);
    }
}

}  // namespace loom
