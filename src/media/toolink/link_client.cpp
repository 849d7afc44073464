// The side of a program that serves another: registering with it, and calling its system functions.

#include <map>

#include "core/alerts/alerts.h"
#include "media/host.h"
#include "media/toolink/link_block.h"
#include "media/toolink/wizard_link.h"
#include "platform/system/clock.h"
#include "platform/windows/placement.h"
#include "toolkit/windows/registry.h"

namespace loom {
namespace {

/// How long a registration may wait for the target's answer.
constexpr uint32_t kRegisterTimeoutMs = 10000;
/// Between two tries of a call that the target answered `Busy`.
constexpr uint32_t kBusyPauseMs = 50;

/// A call that waits for its reply. Its three words are what the reply must bring back.
struct PendingCall {
    LinkPeer peer = LinkPeer::None;
    bool answered = false;
    uint32_t status = 0;
    std::array<Value, kReplyValueCount> results;
};

struct {
    std::map<RequesterWords, PendingCall> pending;
    uint32_t lastCall = 0;
    uint32_t key = 0;
} calls;

RequesterWords newWords() {
    if (calls.key == 0) calls.key = randomSeed() | 1;
    const uint32_t serial = ++calls.lastCall;
    return {serial, calls.key, serial ^ calls.key ^ uint32_t(LinkMessage::Reply)};
}

/// The connection to the target, made when first needed.
LinkPeer targetPeer() {
    WizardLink& link = wizardLink();
    if (linkPeerAlive(link.targetPeer)) return link.targetPeer;
    const Result<LinkPeer> peer = linkConnect(std::to_string(link.target.window), wizFrameHandler());
    link.targetPeer = peer ? *peer : LinkPeer::None;
    return link.targetPeer;
}

WizardQuitsMessage refusalReason(uint32_t flags) {
    const auto has = [flags](EditorState state) { return (flags & uint32_t(state)) != 0; };
    if (flags == 0 || has(EditorState::NoCourse)) return WizardQuitsMessage::TargetMissing;
    if (has(EditorState::Running)) return WizardQuitsMessage::TargetRunning;
    if (has(EditorState::ToolboxOpen)) return WizardQuitsMessage::ToolboxInUse;
    return WizardQuitsMessage::ModalDialog;
}

}  // namespace

LinkStatus wizHandleReply(ByteView bytes, LinkPeer from) {
    // Checked whole before anything is kept.
    const Result<LinkBlock, LinkStatus> reply = unpackLinkBlock(bytes, toolLinkHooks().contextIcon());
    if (!reply) return reply.error();
    if (reply->values.size() != kReplyValueCount) return LinkStatus::BadBlock;
    const auto call = calls.pending.find(reply->words);
    if (call == calls.pending.end() || call->second.peer != from || call->second.answered)
        return LinkStatus::BadBlock;
    call->second.status = reply->code;
    std::ranges::copy(reply->values, call->second.results.begin());
    call->second.answered = true;
    return LinkStatus::Success;
}

uint32_t wizRegisterWithTarget(Window presentation, bool registering) {
    if (!wizIsClient() || !presentation) return 0;
    // A target that is not there is told nothing; its functions then answer that it cannot be found.
    const LinkPeer peer = targetPeer();
    if (peer == LinkPeer::None) return 0;
    const Result<uint32_t> answer =
        linkSend(peer, {uint32_t(LinkMessage::Register), presentation.bits(), registering ? 1u : 0u, {}},
                 kRegisterTimeoutMs);
    if (!registering) return answer ? *answer : 0;
    if (!answer || *answer != uint32_t(EditorState::Ready)) {
        alertShow(Alert::WizardQuits, refusalReason(answer ? *answer : 0));
        toolLinkHooks().quitPiece();
        return answer ? *answer : 0;
    }
    return *answer;
}

LinkStatus wizCallTarget(SysFn function, std::span<const Value> arguments, std::array<Value, 3>& results) {
    // Started for no icon of the target, this program has nothing there to work on.
    if (!wizIsClient() || wizTarget().icon == 0) return LinkStatus::NoTargetFile;
    const Window presentation = toolLinkHooks().presentationWindow();
    if (!presentation) return LinkStatus::BadBlock;
    const LinkPeer peer = targetPeer();
    if (peer == LinkPeer::None) return LinkStatus::NoTargetFile;

    const RequesterWords words = newWords();
    const Result<Bytes, LinkStatus> request =
        packLinkBlock({uint32_t(function), words, {arguments.begin(), arguments.end()}});
    if (!request) return request.error();
    PendingCall& call = calls.pending[words];
    call.peer = peer;
    const LinkFrame frame{uint32_t(LinkMessage::Call), presentation.bits(), 0, *request};

    LinkStatus status = LinkStatus::BadBlock;
    for (;;) {
        const Result<uint32_t> sent = linkSend(peer, frame);
        if (!sent) break;
        if (call.answered) {
            status = LinkStatus(call.status);
            std::ranges::move(call.results, results.begin());
            break;
        }
        // A target busy in another loop is asked again after a pause, for as long as it is there.
        if (LinkStatus(*sent) == LinkStatus::Busy && linkPeerAlive(peer)) {
            clockSleep(kBusyPauseMs);
            continue;
        }
        // Sent, but no reply came: that is a lost reply, not a success.
        status = *sent == 0 ? LinkStatus::BadBlock : LinkStatus(*sent);
        break;
    }
    calls.pending.erase(words);
    // The language keeps a code in 16 bits; a target's status that does not fit there is none that it knows,
    // and cut down it could read as another code, or as success.
    if (const auto code = int32_t(status); code != int16_t(code)) status = LinkStatus::BadBlock;
    // The target may have come to the front to serve; the author goes on in this program.
    if (const Window main = wndMainWindow()) bringWindowToTop(main);
    return status;
}

}  // namespace loom
