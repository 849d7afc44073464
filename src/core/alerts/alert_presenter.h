#pragma once

// How a finished alert reaches the user, and the seam through which tests and the driver see and answer
// it in the user's place (see support/alert_recorder.h).

#include <functional>
#include <string>
#include <vector>

#include "core/alerts/alerts.h"

namespace loom {

/// Chooses the icon and the beep.
enum class AlertKind : uint8_t { Information, Exclamation, Error, Question };

struct AlertButton {
    AlertAnswer answer = AlertAnswer::First;
    std::string caption;  ///< With "&" before its access key.
};

struct AlertBox {
    Alert alert{};  ///< 0 for the report of an internal error.
    AlertKind kind = AlertKind::Information;
    std::string title;
    std::string text;
    std::vector<AlertButton> buttons;  ///< From left to right; never empty.

    bool hasButton(AlertAnswer answer) const;
    /// What Enter chooses: the button with the lowest number.
    AlertAnswer defaultAnswer() const;
    /// The button with that caption, whatever its case and access key.
    std::optional<AlertAnswer> answerOf(std::string_view caption) const;
};

using AlertPresenter = std::function<AlertAnswer(const AlertBox&)>;

/// Sets who presents alerts in the place of `runAlertDialog`, and returns the previous presenter.
AlertPresenter setAlertPresenter(AlertPresenter presenter);

/// Hands the box to the presenter.
AlertAnswer presentAlert(const AlertBox& box);

/// The real modal dialog. While no window system runs, the text goes to standard error and the answer is
/// the default one.
AlertAnswer runAlertDialog(const AlertBox& box);

}  // namespace loom
