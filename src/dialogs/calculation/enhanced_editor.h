// The enhanced calculation editor: a module of the module folder that the calculation window uses in place of
// its plain edit when it is there and offers every one of its entry points.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/ids.h"
#include "platform/base/error.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// Loads the module of the module folder; a missing or unusable one leaves the editor inactive. Always true.
bool enhCalcStartup();
void enhCalcShutdown();
/// Loads it with its own folder current, which is current again afterwards. `Error::FileNotFound` when the
/// folder cannot be made current or it does not load, `Error::MissingEntryPoint` when it lacks one of its
/// entry points; it is then unloaded again.
Error enhCalcLoad(std::string_view path);
bool enhCalcActive();

/// File > Preferences > Calculations: opens the editor's own preferences. Whether they are shown.
bool enhCalcShowPrefs();

/// One editor of the module, over a window that it fills; it goes with the window.
class EnhancedEditor {
public:
    /// None when the module refuses.
    static std::optional<EnhancedEditor> create(Window dialog, IconId icon, std::string_view text,
                                                std::string_view title);

    Window window() const { return window_; }
    /// None when the module could not copy its text out.
    std::optional<std::string> text() const;
    void setText(std::string_view text);
    bool modified() const;
    void setModified(bool modified);
    /// Byte positions from 0, the end exclusive.
    void select(int start, int end);
    bool hasSelection() const;
    bool canUndo() const;
    bool canPaste() const;
    void undo();
    void cut();
    void copy();
    void clear();
    void paste();
    void focus();
    /// After the window was resized.
    void fit();
    void destroy();

private:
    EnhancedEditor(Window window, IconId icon) : window_(window), key_(icon.bits()) {}

    Window window_;
    uint32_t key_;
};

}  // namespace loom
