/*
 * Keeps a table of the registered tool plug-ins, one for each display name, in name order.
 * `zorbToolStartup` fills it, the menu then assigns command identifiers by index, and only after
 * that can a tool be asked or run by its identifier. No tool object is kept: each question or run
 * creates one from the registration and lets it go afterwards.
 */
#include "components/tools/plugin_tools.h"

#include <algorithm>

#include "components/core/kov_core.h"
#include "components/host/host_calls.h"
#include "components/registry/registrations.h"
#include "components/registry/registry.h"
#include "core/text/strings.h"
#include "platform/text/code_page.h"

namespace loom {
namespace {

constexpr size_t kLongestName = 31;  // Of "displayNameString", without its terminator.
constexpr std::string_view kAlwaysEnabled = "alwaysEnabled";

struct Tool {
    PluginTool shown;
    KovPtr<KovDictionary> reg;
};

// The identifiers are set in `shown` alone; the copies inside `tools` keep 0. Lookups find the
// index in one list and use it in the other, so neither may be reordered or shortened alone.
struct ToolTable {
    std::vector<PluginTool> shown;
    std::vector<Tool> tools;  ///< In the same order.
} table;

KovDictionary* registrationOf(int commandId) {
    // 0 marks a tool without a menu item, and several may have it, so it matches none.
    for (size_t index = 0; index < table.tools.size(); ++index)
        if (table.shown[index].commandId == commandId && commandId != 0) return table.tools[index].reg.get();
    return nullptr;
}

const PluginTool* toolOf(int commandId) {
    for (const PluginTool& tool : table.shown)
        if (tool.commandId == commandId && commandId != 0) return &tool;
    return nullptr;
}

KovPtr<KovTool> createTool(KovDictionary* reg) {
    KovPtr<KovTool> tool;
    if (reg) (void)kovRegCreateInstance(reg, &IID_KovTool, tool.out());
    // A tool whose method table cannot be read up to its last routine is none: it is shown disabled, and
    // invoking it does nothing.
    if (tool && !KOV_MODULE_METHOD(tool.get(), KovToolVtbl, IsEnabled)) tool.reset();
    return tool;
}

}  // namespace

void zorbToolStartup() {
    // Starting again replaces the table instead of adding to it.
    zorbToolEnd();
    for (const Registration& reg : kovRegistrationsOf(IID_KovTool)) {
        std::optional<std::string> name = kovRegText(reg.reg, regkey::kDisplayName);
        if (!name || name->empty()) continue;
        // Cut before the comparison, so two names that differ only after 31 bytes count as the
        // same tool, and the first registered is kept.
        name->resize(strFitBytes(*name, kLongestName));
        const bool known = std::any_of(table.tools.begin(), table.tools.end(), [&](const Tool& tool) {
            return textToUpper(tool.shown.name) == textToUpper(*name);
        });
        if (known) continue;
        Tool tool{.shown = {.name = *name,
                            .category = kovRegMenuCategory(reg.reg),
                            .alwaysEnabled = kovRegInt(reg.reg, kAlwaysEnabled).value_or(0) != 0},
                  .reg = KovPtr<KovDictionary>::share(reg.reg)};
        table.tools.push_back(std::move(tool));
    }
    std::stable_sort(table.tools.begin(), table.tools.end(), [](const Tool& a, const Tool& b) {
        return textToUpper(a.shown.name) < textToUpper(b.shown.name);
    });
    // Copied only after sorting, which gives both lists the same order.
    for (const Tool& tool : table.tools) table.shown.push_back(tool.shown);
}

// Ends every span that `zorbTools` handed out, and the identifiers set by the menu go with it.
void zorbToolEnd() { table = {}; }

std::span<const PluginTool> zorbTools() { return table.shown; }

void zorbToolSetMenuItem(size_t index, int commandId) {
    if (index < table.shown.size()) table.shown[index].commandId = commandId;
}

bool zorbToolEnabled(int commandId) {
    const PluginTool* shown = toolOf(commandId);
    if (!shown) return false;
    // Answered without creating the plug-in's object.
    if (shown->alwaysEnabled) return true;
    KovPtr<KovTool> tool = createTool(registrationOf(commandId));
    if (!tool) return false;
    int32_t enabled = 0;
    // A tool whose call fails is shown disabled, whatever it wrote to `enabled`.
    if (kovCallPlugin([&] { return tool->IsEnabled(tool.get(), &enabled); }) != KOV_OK) return false;
    return enabled != 0;
}

void zorbToolInvoke(int commandId) {
    KovPtr<KovTool> tool = createTool(registrationOf(commandId));
    if (tool) kovCallPlugin([&] { return tool->Invoke(tool.get()); });
}

}  // namespace loom
