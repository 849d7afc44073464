#pragma once

// Playing the user of a dialog.

#include <gtest/gtest.h>

#include <deque>
#include <fstream>

#include "platform/controls/dialog.h"
#include "platform/drawing/image_codec.h"
#include "platform/windows/accelerators.h"
#include "platform/windows/automation.h"
#include "platform/windows/message_queue.h"
#include "platform/windows/placement.h"

namespace loom {

inline LayoutNode layoutFrom(std::string_view text) {
    const ParsedLayout layout = parseDialogLayout(text);
    EXPECT_TRUE(layout) << layout.error();
    return layout.valueOr({});
}

/// The main loop of a program with one modeless dialog, until nothing waits.
inline void pumpDialog(Window dialog) {
    while (const std::optional<Message> message = takeMessage()) {
        if (handleDialogKey(dialog, *message)) continue;
        translateMessage(*message);
        dispatchMessage(*message);
    }
}

inline void injectKeys(std::initializer_list<std::string_view> names) {
    for (std::string_view name : names) injectKeyStroke(parseKeyStroke(name).value());
}

inline void injectClickOn(Window window) { injectClick(windowRect(window).center()); }

/// While it lives, takes one step each time that a modal loop waits. A loop that outlasts them is ended.
class ModalSteps {
public:
    ModalSteps(std::initializer_list<std::function<void()>> steps) : steps_(steps) {
        setIdleHandler([this](IdleKind kind) { return kind == IdleKind::Waiting && step(); });
    }
    ~ModalSteps() {
        setIdleHandler({});
        EXPECT_TRUE(steps_.empty()) << "the loop ended early";
    }

private:
    bool step() {
        if (steps_.empty()) throw std::runtime_error("a modal loop is still waiting");
        const std::function<void()> next = std::move(steps_.front());
        steps_.pop_front();
        next();
        return true;
    }

    std::deque<std::function<void()>> steps_;
};

/// Saves a picture when DIALOG_SHOTS names a folder.
inline void leavePicture(const std::string& name, const Bitmap& picture) {
    const char* folder = std::getenv("DIALOG_SHOTS");
    if (!folder) return;
    std::ofstream(std::string(folder) + '/' + name + ".png") << asText(encodeImage(picture));
}

inline void leaveShot(const std::string& name) { leavePicture(name, captureScreen()); }

}  // namespace loom
