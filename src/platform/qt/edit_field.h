#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "platform/controls/control_spec.h"
#include "platform/controls/edit.h"

class QWidget;

namespace loom {

/// Qt's single-line and multi-line editors behind one face. Positions count Qt's characters, and a line
/// end is one '\n'.
class EditField {
public:
    virtual ~EditField() = default;

    /// Whoever takes the widget must keep it for as long as the field is used.
    virtual QWidget* widget() = 0;
    /// Is called after every change of the text, from inside Qt.
    virtual void onChange(std::function<void()> changed) = 0;

    virtual QString text() const = 0;
    virtual void setText(const QString& text) = 0;
    /// From the anchor to the caret.
    virtual EditRange selection() const = 0;
    virtual void select(EditRange range) = 0;
    virtual void replaceSelection(const QString& text) = 0;
    virtual void setReadOnly(bool readOnly) = 0;
    virtual bool canUndo() const = 0;
    virtual void undo() = 0;
    /// Whether a point of the widget lies over the text and not over a scroll bar.
    virtual bool isOverText(Point point) const = 0;
};

std::unique_ptr<EditField> makeEditField(const ControlSpec& spec);

}  // namespace loom
