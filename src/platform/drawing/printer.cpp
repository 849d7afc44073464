#include "platform/drawing/printer.h"

#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <optional>

#include "platform/qt/application.h"
#include "platform/qt/drawing_conversions.h"
#include "platform/qt/window_hosting.h"

namespace loom {
namespace {

constexpr double kScreenDotsPerInch = 96;

std::optional<std::string> printerFile;

/// A desktop with a single printer often names no default.
QPrinterInfo defaultPrinter() {
    if (printerFile) return {};
    const QPrinterInfo chosen = QPrinterInfo::defaultPrinter();
    if (!chosen.isNull()) return chosen;
    const QStringList names = QPrinterInfo::availablePrinterNames();
    return names.size() == 1 ? QPrinterInfo::printerInfo(names.front()) : QPrinterInfo();
}

/// Centred at the top of the page.
QRectF placeOn(const QPrinter& printer, QSizeF picture) {
    const QSizeF page(printer.width(), printer.height());
    picture *= printer.resolution() / kScreenDotsPerInch;
    picture.scale(picture.boundedTo(page), Qt::KeepAspectRatio);
    return {QPointF((page.width() - picture.width()) / 2, 0), picture};
}

}  // namespace

bool printSetup() {
    ensureQtApplication();
    return printerFile ? !printerFile->empty() : !defaultPrinter().isNull();
}

bool printPicture(const Bitmap& picture, std::string_view title) {
    if (!picture || !printSetup()) return false;
    QPrinter printer(defaultPrinter(), QPrinter::HighResolution);
    if (printerFile) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(*printerFile));
    }
    printer.setDocName(toQString(title));
    printer.setPageOrientation(picture.width() > picture.height() ? QPageLayout::Landscape
                                                                  : QPageLayout::Portrait);

    QPainter painter;
    if (!painter.begin(&printer)) return false;
    const QImage image = toQImage(picture);
    painter.drawImage(placeOn(printer, image.size()), image);
    return painter.end() && printer.printerState() != QPrinter::Error;
}

void setPrinterFile(std::string hostPath) { printerFile = std::move(hostPath); }

}  // namespace loom
