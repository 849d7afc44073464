#pragma once

#include <QRect>
#include <map>

#include "platform/controls/file_chooser.h"
#include "platform/controls/layout_source.h"

class QWidget;

namespace loom {

/// The half of a file chooser that keeps its extra controls. They are plain widgets, since Qt runs the
/// chooser's input itself.
class ChooserWithExtras : public FileChooser {
public:
    void click(int item) override;
    bool isChecked(int item) const override;
    void setChecked(int item, bool checked) override;
    void setEnabled(int item, bool enabled) override;
    void setVisible(int item, bool visible) override;
    std::string text(int item) const override;
    void setText(int item, std::string_view text) override;
    Size itemSize(int item) const override;
    void setPicture(int item, const Bitmap& picture) override;
    void setEntries(int item, const std::vector<std::string>& entries) override;
    std::vector<int> selectedEntries(int item) const override;

protected:
    /// The panel of the controls, for the chooser's widget to own.
    QWidget* createExtras(const LayoutNode& layout);

    /// Called from inside Qt.
    virtual void noteCommand(int item) = 0;
    /// Passes on what was noted.
    virtual void runNoted() = 0;
    /// A panel beside the files keeps room only for the controls that show; it became this much wider, or
    /// narrower.
    virtual void panelWidened(int /*change*/) {}

private:
    QWidget* createWidget(const ControlSpec& spec);
    void fitPanel();
    void closeEmptyRows();

    template <typename Widget>
    Widget* widgetOf(int item) const;

    QWidget* panel_ = nullptr;
    /// Beside the files, in a column whose width the layout gave to every control.
    bool beside_ = false;
    std::map<int, QWidget*> widgets_;
    /// Where the layout put each control, before rows that hide gave up their room.
    std::map<int, QRect> places_;
};

}  // namespace loom
