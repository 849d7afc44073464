#pragma once

// Channels between programs of the same user on this machine, which carry the tool link. Each program
// that serves opens one endpoint in the user's link folder; a peer connects to it by the endpoint's
// name. Both sides check that the other runs as the same user, so no other account can reach a program.
//
// A frame is a message with two words and some bytes. Sending one waits for the peer's answer, a 32-bit
// result, and serves the frames that the peer sends meanwhile, as a synchronous message would.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/base/bytes.h"
#include "platform/base/error.h"

namespace loom {

struct LinkFrame {
    uint32_t message = 0;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
    Bytes data;
};

/// One connection, on either side. Numbers are not used again while the program runs.
enum class LinkPeer : uint32_t { None = 0 };

/// Answers a frame that a peer sent, with the result that its sender waits for.
using LinkHandler = std::function<uint32_t(LinkPeer from, const LinkFrame& frame)>;

/// Waits without end, or until the peer is gone.
inline constexpr uint32_t kLinkNoTimeout = 0x7FFFFFFF;
/// The most bytes that one frame may carry; a peer that announces more is cut off.
inline constexpr uint32_t kMaxLinkFrameData = 16u << 20;

/// The folder of the user's endpoints, made when missing: "courseloom" in the runtime folder, else one
/// in the temporary folder named for the user. `AccessDenied` unless it is a folder, not a symbolic
/// link, that the user owns with no access for anyone else.
Result<std::string> linkFolder();

/// Opens this program's endpoint. Frames from peers reach the handler while the program looks at its
/// message queue. A second call replaces the first endpoint.
Error linkListen(std::string_view name, LinkHandler handler);
/// Closes the endpoint and every connection.
void linkShutDown();

/// Connects to another program's endpoint. `FileNotFound` when nobody serves it, `AccessDenied` when
/// the peer is another user's.
Result<LinkPeer> linkConnect(std::string_view name, LinkHandler handler);
void linkDisconnect(LinkPeer peer);
bool linkPeerAlive(LinkPeer peer);

/// Sends and waits, sleeping, for the answer. `Failed` when the peer went away or the time ran out.
Result<uint32_t> linkSend(LinkPeer peer, const LinkFrame& frame, uint32_t timeoutMs = kLinkNoTimeout);

/// For a test that plays another user: whose connections the program accepts.
void linkSetAcceptedUser(uint32_t userId);

}  // namespace loom
