// The functions that serve command tools: bracketing their modal work and starting further tools.

#include "components/tools/command_bank.h"
#include "components/tools/plugin_menus.h"
#include "lang/functions/binding.h"
#include "media/host.h"
#include "media/knowledge/ko_bank.h"
#include "media/tools/tool_launch.h"
#include "media/tools/tool_session.h"
#include "platform/base/not_built.h"
#include "sysfuncs/target/target_functions.h"
#include "sysfuncs/target/target_support.h"

namespace loom {
namespace {

int setTargetModal(int window, int enter) {
    const std::optional<ToolWindow> tool = toolFindWindow(uint32_t(window));
    const LinkStatus status = tool ? toolModalState(*tool, enter != 0) : LinkStatus::NotACommand;
    return sfSetEvalStatus(ExprError(status));
}

Error launchCommand(int window, std::string_view file, std::string_view arguments) {
    const std::optional<ToolWindow> tool = toolFindWindow(uint32_t(window));
    if (!tool) return kNoToolWindowStatus;
    if (file.empty()) return kBadParameterStatus;
    const Result<FileRef> program = sfFileArgument(file);
    if (!program) return program.error();
    // A command of the Commands folder by that name is known by its menu command, so that launching one
    // that runs, whether the menu or a tool started it, only brings it forward.
    const int command = cmdBankFindByName(fileRefGetBaseName(*program));
    // The tool that asks gives up the input first, so that the new one can take it.
    (void)toolModalState(*tool, false);
    return toolLaunch(toolLinkHooks().contextIcon(), fileRefGetPath(*program), command, arguments);
}

}  // namespace

void bindToolFunctions() {
    sysfnBind(SysFn::LaunchCommand, reportingIoStatus(launchCommand));
    sysfnBind(SysFn::SetTargetModal, setTargetModal);
    sysfnBind(SysFn::CommandRefresh, [] { return menuRebuildCommands(); });
    sysfnBind(SysFn::KORefresh, koBankRefresh);
}

}  // namespace loom
