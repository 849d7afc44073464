#pragma once

// Inside this folder only: what the window of a framework dialog carries.

#include "toolkit/dialog/dialogs.h"

namespace loom {

struct DlgInstance {
    enum class Stage { Opening, Open, Ending, Ended };

    std::shared_ptr<DlgHandler> handler;
    Stage stage = Stage::Opening;
    /// While it ends with Cancel.
    bool cancelling = false;
    /// Set while the handler hears of a move, a size or the size limits.
    bool notifyGuard = false;
    std::vector<Window> disabledBelow;

    static void introduce(DlgHandler& handler, DialogId id, DlgOpening opening) {
        handler.id_ = id;
        handler.opening_ = std::move(opening);
    }
    static void attach(Window dialog, const std::shared_ptr<DlgHandler>& handler) {
        handler->dialog_ = dialog;
        attachWindowData(dialog, DlgInstance{handler});
    }
};

/// The procedure of a framework dialog, from the moment its window carries an instance.
Answer dlgWindowProc(const Message& message, const WindowProc& next);

/// Passes on a command that the handler may first refuse.
void dlgSendValidated(DlgHandler& handler, const DlgCommand& command);

/// Null for a class without one.
const DlgCommandTranslator* dlgCommandTranslatorOf(Window control);
void dlgNoteActivation(Window dialog, bool active);

}  // namespace loom
