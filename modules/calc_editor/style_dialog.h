#pragma once

#include <QWidget>
#include <functional>

namespace calc_editor {

/// Opens the preferences over the owner without waiting: typeface, size and the colour of each kind of
/// word. When the author accepts them they are written to the settings file and `accepted` is called.
void openStyleDialog(QWidget* owner, const QString& settingsPath, std::function<void()> accepted);

}  // namespace calc_editor
