#pragma once

// The state of the tool link that the modal wait shares with the serving side.

#include <optional>
#include <set>

#include "media/toolink/tool_link.h"
#include "platform/system/process.h"

namespace loom {

struct WizardLink {
    LinkTarget target;
    LinkPeer targetPeer = LinkPeer::None;
    /// Clear only while the modal wait looks at its queue: requests that arrive in any other loop (an
    /// alert's, a dialog's) are answered `Busy`.
    bool busy = true;
    bool waiting = false;        ///< a tool owns the input
    bool waitPosted = false;     ///< a registration has asked for the wait, which has not begun yet
    bool startTimeout = false;   ///< the wait ends with an alert when no tool window comes in time
    uint64_t startDeadline = 0;  ///< that time, on the millisecond clock, from the last tool's start
    bool alertUp = false;        ///< that alert is on screen
    Window alertBox;             ///< its box, once it shows
    std::set<ToolWindow> tools;  ///< the registered windows of wizards
    uint32_t launchFlags = 0;    ///< `LaunchFlag` bits
    IconId launchIcon;
    /// The desktop's opener of a wizard that is a document, while the wait for the wizard looks at how it
    /// ends: only that tells that there is no program for the document.
    std::optional<ProcessId> opener;
    bool openerFailed = false;  ///< it ended so, and the wait ended without a word
};

WizardLink& wizardLink();

/// The alert that a wait for a tool gave up with ends, as a tool registers after all. Another alert or
/// dialog that has opened over it stays.
void wizEndSilentAlert();
/// An alert box has opened: while the wait's alert is coming up, this is its box.
void wizAlertBoxOpened(Window box);

/// Called by the link when a registration asks for the wait to begin (1) or end (0).
void wizToolRunning(bool running);

/// What answers the frames of every connection, on either side.
LinkHandler wizFrameHandler();
/// A reply to one of this program's calls; `BadBlock` unless it is whole and matches a call that waits
/// for it from that peer.
LinkStatus wizHandleReply(ByteView reply, LinkPeer from);

}  // namespace loom
