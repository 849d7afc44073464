#pragma once

#include <deque>
#include <vector>

#include "core/alerts/alert_presenter.h"

namespace loom {

/// Takes the user's place while it lives: notes every alert and gives it the next waiting answer, or
/// its default button.
class AlertRecorder {
public:
    AlertRecorder() : previous_(setAlertPresenter([this](const AlertBox& box) { return present(box); })) {}
    AlertRecorder(const AlertRecorder&) = delete;
    AlertRecorder& operator=(const AlertRecorder&) = delete;
    ~AlertRecorder() { setAlertPresenter(previous_); }

    void answerNext(AlertAnswer answer) { answers_.push_back(answer); }

    const std::vector<AlertBox>& shown() const { return shown_; }
    std::string lastText() const { return shown_.empty() ? "" : shown_.back().text; }

    /// The alerts shown since the last call.
    std::vector<Alert> take() {
        std::vector<Alert> alerts;
        for (const AlertBox& box : shown_) alerts.push_back(box.alert);
        shown_.clear();
        return alerts;
    }

private:
    AlertAnswer present(const AlertBox& box) {
        shown_.push_back(box);
        if (answers_.empty()) return box.defaultAnswer();
        const AlertAnswer answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

    AlertPresenter previous_;
    std::deque<AlertAnswer> answers_;
    std::vector<AlertBox> shown_;
};

}  // namespace loom
