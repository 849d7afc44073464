#pragma once

// What stands behind the window of a standard control.

#include <QPixmap>
#include <deque>
#include <memory>

#include "platform/controls/control.h"
#include "platform/qt/window_hosting.h"
#include "platform/windows/window.h"

class QLabel;

namespace loom {

class StandardControl : public std::enable_shared_from_this<StandardControl> {
public:
    StandardControl(Window window, ControlSpec spec) : window_(window), spec_(std::move(spec)) {}
    virtual ~StandardControl() = default;

    /// Null for a control that draws on its window.
    virtual QWidget* createWidget() = 0;
    /// Called once the widget is hosted.
    virtual void start() { setText(spec_.text); }
    virtual Answer handle(const Message& message);

    virtual std::string text() const { return spec_.text; }
    virtual void setText(const std::string& text) { spec_.text = text; }
    virtual DialogCodes dialogCodes(VirtualKey) const { return {}; }

    Window window() const { return window_; }
    const ControlSpec& spec() const { return spec_; }
    bool has(ControlStyle style) const { return spec_.style.has(style); }
    Font font() const { return font_; }

    /// Keeps a message for the parent until no Qt code is running: its handler may do anything, such as
    /// destroy the control.
    void report(Message message);
    void report(ControlNote note);
    /// Sends what was reported. The widget may be gone afterwards.
    void sendReports();

protected:
    /// Asks the parent to draw.
    void drawThroughParent(ItemDrawing drawing) const;
    /// For a control without a widget: answers `Msg::Paint`.
    void paintThroughParent(bool pressed) const;

    Window window_;
    ControlSpec spec_;

private:
    Font font_;
    std::deque<Message> reports_;
};

using StandardControlPtr = std::shared_ptr<StandardControl>;

/// Null when the window is no control of that type.
template <typename T>
std::shared_ptr<T> controlAs(Window window) {
    const StandardControlPtr* control = windowData<StandardControlPtr>(window);
    return control ? std::dynamic_pointer_cast<T>(*control) : nullptr;
}

StandardControlPtr makeStaticControl(Window window, const ControlSpec& spec);
StandardControlPtr makeButtonControl(Window window, const ControlSpec& spec);
StandardControlPtr makeEditControl(Window window, const ControlSpec& spec);
StandardControlPtr makeListControl(Window window, const ControlSpec& spec);
StandardControlPtr makeScrollBarControl(Window window, const ControlSpec& spec);
StandardControlPtr makeTabControl(Window window, const ControlSpec& spec);

/// A label that underlines its mnemonic without making it one of Qt's shortcuts.
QLabel* createLabelWidget(Flags<ControlStyle> style);
Qt::Alignment horizontalAlignment(Flags<ControlStyle> style);
/// A copy; null for no bitmap.
QPixmap toQPixmap(const Bitmap& bitmap);

}  // namespace loom
