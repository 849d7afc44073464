#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/windows/message.h"

namespace loom {

enum class MessageIcon { None, Information, Warning, Error, Question };

struct MessageBoxButton {
    std::string caption;  ///< '&' marks the mnemonic.
    int result = 0;       ///< Positive, and different for each button.
};

struct MessageBoxSpec {
    Window owner;  ///< The active window when none, and when that is a modal dialog.
    std::string caption;
    std::string text;  ///< Wrapped as needed; line ends of any kind are kept.
    MessageIcon icon = MessageIcon::None;
    std::vector<MessageBoxButton> buttons;  ///< From left to right.
    int defaultResult = 1;
    /// What Esc and the close button answer; without it they do nothing.
    std::optional<int> escapeResult;
    /// Sees the dialog's messages, as for `runDialog`.
    ChainedProc proc;
};

/// Shows a modal dialog, as large as its text and buttons need, and returns the pressed button's result.
/// Needs the window system. A request to quit answers as Esc does, or else with the default.
int showMessageBox(const MessageBoxSpec& spec);

/// For tests: is asked before each message box, which is shown only when it answers nothing. Returns the
/// previous responder.
using MessageBoxResponder = std::function<std::optional<int>(const MessageBoxSpec&)>;
MessageBoxResponder setMessageBoxResponder(MessageBoxResponder responder);

}  // namespace loom
