/*
 * Builds the preferences dialog and returns while it is still open, so everything its handlers
 * need is captured by value. The choices gather in one shared style: colours as each is picked,
 * typeface and size only on OK. Accepting writes the style to the settings file and then calls
 * back; cancelling drops it and leaves the file as it was.
 */
#include "style_dialog.h"

#include <QColorDialog>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <memory>

#include "editor_style.h"

namespace calc_editor {
namespace {

constexpr int kSmallestSize = 6;
constexpr int kLargestSize = 72;
constexpr int kSwatchWidth = 64;

void paintSwatch(QPushButton* button, const QColor& color) {
    button->setStyleSheet(QString("background-color: %1; min-width: %2px;").arg(color.name()).arg(kSwatchWidth));
}

}  // namespace

void openStyleDialog(QWidget* owner, const QString& settingsPath, std::function<void()> accepted) {
    auto* dialog = new QDialog(owner);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setWindowModality(Qt::ApplicationModal);
    // The dialog deletes itself on closing, and its child widgets and the handlers' shares of the
    // style go with it.
    dialog->setWindowTitle("Calculation Preferences");
    // The colours that are being chosen live with the dialog.
    auto style = std::make_shared<EditorStyle>(EditorStyle::read(settingsPath));
    auto* form = new QFormLayout(dialog);

    auto* face = new QFontComboBox(dialog);
    face->setFontFilters(QFontComboBox::MonospacedFonts);
    face->setCurrentFont(style->font);
    form->addRow("&Typeface:", face);
    auto* size = new QSpinBox(dialog);
    size->setRange(kSmallestSize, kLargestSize);
    // The spin box holds values to 6 to 72, so a size outside that shows as the nearest limit. A
    // font sized in pixels reports -1 and shows as 6.
    size->setValue(style->font.pointSize());
    form->addRow("&Size:", size);

    for (size_t kind = 0; kind < kWordKinds; ++kind) {
        auto* swatch = new QPushButton(dialog);
        paintSwatch(swatch, style->colors[kind]);
        // The swatch and kind are copied for each button, since the loop has moved on by the time
        // one is clicked.
        QObject::connect(swatch, &QPushButton::clicked, dialog, [dialog, style, swatch, kind] {
            const QColor chosen =
                QColorDialog::getColor(style->colors[kind], dialog, wordKindLabel(WordKind(kind)));
            // Cancelling the colour dialog returns an invalid colour, and the earlier choice
            // stays.
            if (!chosen.isValid()) return;
            style->colors[kind] = chosen;
            paintSwatch(swatch, chosen);
        });
        form->addRow(wordKindLabel(WordKind(kind)) + ":", swatch);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    QObject::connect(dialog, &QDialog::accepted, dialog, [=] {
        style->font = face->currentFont();
        // Set after the typeface, because assigning currentFont replaces the whole font, its size
        // included.
        style->font.setPointSize(size->value());
        // Written before the callback, so that a caller who reads the settings file there finds
        // the new style.
        style->write(settingsPath);
        accepted();
    });
    form->addRow(buttons);
    dialog->open();
}

}  // namespace calc_editor
