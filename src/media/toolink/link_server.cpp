// Serving the requests of tools: which sender may call what, and the reply.

#include <set>

#include "lang/functions/function_table.h"
#include "lang/interpreter/interpreter.h"
#include "lang/variables/system_variable_access.h"
#include "lang/variables/system_variable_ids.h"
#include "media/host.h"
#include "media/toolink/link_block.h"
#include "media/toolink/wizard_link.h"
#include "media/tools/tool_session.h"

namespace loom {
namespace {

constexpr uint32_t kFirstSystemFunction = uint32_t(SysFn::ABS);
constexpr uint32_t kLastSystemFunction = uint32_t(SysFn::SystemMessageBox);
/// The server reads only the low half of a request's first word.
constexpr uint32_t kFunctionMask = 0xFFFF;

struct {
    LinkPeer requesting = LinkPeer::None;
    /// The tools whose requests are being served, the replies included.
    std::set<LinkPeer> inRequest;
} serving;

/// Who may ask now. A wizard is served only inside the modal wait that its launch began.
LinkStatus senderRefusal(ToolWindow sender, SysFn function) {
    if (toolIsCommandTool(sender)) return toolCheckRequest(sender, function);
    if (!wizIsToolWindow(sender)) return LinkStatus::BadBlock;
    if (const LinkStatus refused = wizStateRefusal(toolLinkHooks().editorState());
        refused != LinkStatus::Success)
        return refused;
    // A wizard that calls right after registering waits for the wait to begin.
    if (!wizardLink().waiting) return wizardLink().waitPosted ? LinkStatus::Busy : LinkStatus::BadBlock;
    return wizardLink().busy ? LinkStatus::Busy : LinkStatus::Success;
}

Result<const SysFuncEntry*, LinkStatus> callableFunction(uint32_t code, uint32_t count) {
    const uint32_t id = code & kFunctionMask;
    if (id < kFirstSystemFunction || id > kLastSystemFunction) return LinkStatus::UnknownFunction;
    const SysFuncEntry* entry = sysfnEntry(FunctionId(id));
    if (!entry) return LinkStatus::UnknownFunction;
    if (!entry->flags.has(SysFnFlag::Remote)) return LinkStatus::NotOnTarget;
    if (int64_t(count) < entry->minArgs()) return LinkStatus::NotEnoughArguments;
    if (int64_t(count) > entry->maxArgs()) return LinkStatus::TooManyArguments;
    return entry;
}

/// The status, result, message and I/O status of a call, as the reply carries them.
LinkBlock replyOf(const SysFuncEntry& function, const LinkBlock& request, IconId context) {
    std::vector<Value> arguments = request.values;
    Evaluation call = exprCallFunction(context, function.id, arguments, Assignments::Allowed);
    LinkBlock reply{uint32_t(call.error), request.words, {std::move(call.value), Value(), Value()}};
    if (!failed(call.error) && function.flags.has(SysFnFlag::SetsEvalStatus)) {
        const Value status = sysvarGet(context, variableId(SysVar::EvalStatus));
        reply.code = status.isInteger() ? uint32_t(status.integer()) : uint32_t(LinkStatus::BadBlock);
        reply.values[1] = sysvarGet(context, variableId(SysVar::EvalMessage));
    }
    if (function.flags.has(SysFnFlag::SetsIoStatus)) {
        reply.values[2] = sysvarGet(context, variableId(SysVar::IOStatus));
        if (reply.code == 0 && !reply.values[2].isInteger()) reply.code = uint32_t(LinkStatus::BadBlock);
    }
    return reply;
}

}  // namespace

LinkPeer wizRequestingPeer() { return serving.requesting; }

LinkStatus wizStateRefusal(uint32_t editorState) {
    const auto flags = Flags<EditorState>::fromBits(editorState);
    if (editorState == uint32_t(EditorState::Ready)) return LinkStatus::Success;
    if (flags.has(EditorState::NoCourse)) return LinkStatus::NoTargetFile;
    if (flags.has(EditorState::Running)) return LinkStatus::TargetRunning;
    if (flags.has(EditorState::BlockingDialog)) return LinkStatus::ModalDialog;
    if (flags.has(EditorState::ToolboxOpen)) return LinkStatus::ToolboxOpen;
    return LinkStatus::Success;
}

LinkStatus wizHandleRequest(ByteView request, ToolWindow sender) {
    const std::optional<uint32_t> count = linkBlockValueCount(request);
    if (!count) return LinkStatus::BadBlock;
    const uint32_t code = ByteReader(request).u32();
    if (const LinkStatus refused = senderRefusal(sender, SysFn(code & kFunctionMask));
        refused != LinkStatus::Success)
        return refused;
    const Result<const SysFuncEntry*, LinkStatus> function = callableFunction(code, *count);
    if (!function) return function.error();
    // A tool waits for the result of its call, and can call again meanwhile only from inside what the
    // program sends it, such as the reply. Served, a tool that keeps calling so would nest the program's
    // calls without end; it waits for its first call to end.
    if (serving.inRequest.contains(sender.peer)) return LinkStatus::Busy;
    const IconId context = toolLinkHooks().contextIcon();
    const Result<LinkBlock, LinkStatus> block = unpackLinkBlock(request, context);
    if (!block) return block.error();
    struct Serving {
        LinkPeer peer;
        explicit Serving(LinkPeer peer) : peer(peer) { serving.inRequest.insert(peer); }
        ~Serving() { serving.inRequest.erase(peer); }
    } inRequest(sender.peer);

    const LinkPeer outer = std::exchange(serving.requesting, sender.peer);
    const LinkBlock answer = replyOf(**function, *block, context);
    serving.requesting = outer;
    const Result<Bytes, LinkStatus> reply = packLinkBlock(answer);
    if (!reply) return reply.error();
    const Result<uint32_t> delivered =
        linkSend(sender.peer, {uint32_t(LinkMessage::Reply), wizMainWindowNumber(), 0, *reply});
    if (delivered) return LinkStatus(*delivered);
    // The tool went away; the wait ends by itself once none is left.
    wizardLink().tools.erase(sender);
    toolForgetWindow(sender);
    return LinkStatus::BadBlock;
}

}  // namespace loom
