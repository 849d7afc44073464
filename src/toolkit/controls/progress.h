#pragma once

// The one progress dialog of long operations. Its owner is disabled while it is open. Without an open
// dialog the functions do nothing and answer false.

#include <functional>
#include <string_view>

#include "platform/windows/window_handle.h"

namespace loom {

enum class ProgressLayout {
    Standard = 227,  ///< "Cancel"
    PlugIn = 230,    ///< "Stop", and more room for the second line
};

/// The string of a progress title while a file is imported: "Importing File: %s".
inline constexpr int kImportingFileTitle = 6988;

/// False when one is open already, or it cannot be made.
bool thermOpen(std::string_view text, int minimum, int maximum, bool showCancel = true,
               ProgressLayout layout = ProgressLayout::Standard);
/// Waits until the dialog has been there long enough to be seen.
void thermClose();
/// None while it is closed.
Window thermWindow();

/// Dispatches the waiting messages. True, once, when the user has asked to cancel.
bool thermPump();
/// For the dialog open now, whose opener may return and leave it open: a Cancel that reaches it while no
/// pump runs closes it at once, and the next pump still answers true.
void thermCloseOnUnheardStop();
/// For the program's own loop, where no opener runs: such a dialog that was left open without its Cancel
/// shows it now, since the owner takes no input while the dialog is up and nothing else could end it.
void thermOfferUnheardStop();

void thermSetRange(int minimum, int maximum);
void thermSetPos(int position);
void thermAdvance(int steps = 1);
/// Runs the bar up to its end.
void thermFill();
/// The second line, of at most 128 characters.
void thermSetText(std::string_view text);
void thermSetTitle(std::string_view title);
/// Also the close box.
void thermEnableCancel(bool enable);
void thermShowCancel(bool show);

/// Told once, of the next dialog that opens, once it shows; for those who stand in for the user.
void thermWhenNextOpened(std::function<void(Window)> told);

/// Keeps the dialog open for a scope. Inside another one it leaves the outer dialog open at its end.
class [[nodiscard]] ProgressScope {
public:
    ProgressScope(std::string_view text, int minimum, int maximum, bool showCancel = true)
        : opened_(thermOpen(text, minimum, maximum, showCancel)) {}
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;
    ~ProgressScope() {
        if (opened_) thermClose();
    }

private:
    bool opened_;
};

}  // namespace loom
