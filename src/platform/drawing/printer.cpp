/*
 * Opens a Qt printer from remembered settings and paints on it, either one picture fitted to the
 * page or a job of several pages. Both ways, and the dialogs too, get their printer from
 * `openPrinter`, which reads the shared state. An accepted dialog writes its choices back there,
 * so they count from the next printer that is opened. In a job, `page` hands out a context over a
 * bitmap and collects the texts, `endPage` paints both on the printer, and `finish` has to come
 * last, because a job destroyed without it is aborted.
 */
#include "platform/drawing/printer.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <optional>
#include <vector>

#include "platform/controls/modal_scope.h"
#include "platform/drawing/dc_target.h"
#include "platform/drawing/shapes.h"
#include "platform/qt/application.h"
#include "platform/qt/drawing_conversions.h"
#include "platform/qt/window_hosting.h"
#include "platform/windows/window.h"

namespace loom {
namespace {

constexpr double kScreenDotsPerInch = 96;

// What is remembered between printers. `dialogAnswer` has two layers: while the outer one is unset
// the dialog is shown, an outer one without an inner value means cancelled, and an inner value is
// the PDF file chosen.
struct PrinterState {
    std::optional<std::string> printerFile;
    PageSetup setup;
    /// The printer that the author last chose in the print dialog.
    std::optional<QPrinterInfo> chosen;
    /// The PDF file that the author last chose there in place of a printer.
    QString chosenFile;
    int copies = 1;
    /// The answer that a test gives in place of the print dialog, when it has given one.
    std::optional<std::optional<std::string>> dialogAnswer;
};

PrinterState& state() {
    static PrinterState printer;
    return printer;
}

/// A desktop with a single printer often names no default.
QPrinterInfo defaultPrinter() {
    // While a printer file is set the desktop is not asked; the file takes the place of a printer.
    if (state().printerFile) return {};
    if (state().chosen && !state().chosen->isNull()) return *state().chosen;
    const QPrinterInfo chosen = QPrinterInfo::defaultPrinter();
    if (!chosen.isNull()) return chosen;
    const QStringList names = QPrinterInfo::availablePrinterNames();
    return names.size() == 1 ? QPrinterInfo::printerInfo(names.front()) : QPrinterInfo();
}

QPageSize pageSizeNamed(const std::string& name) {
    // Case is ignored, so "a4" finds A4, and a name that matches no size in the loop falls back to
    // Letter.
    for (int id = 0; id < QPageSize::LastPageSize; ++id) {
        const auto size = QPageSize::PageSizeId(id);
        if (QPageSize::name(size).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0)
            return QPageSize(size);
    }
    return QPageSize(QPageSize::Letter);
}

QPageLayout layoutOf(const PageSetup& setup) {
    const double margin = setup.marginMillimetres;
    return {pageSizeNamed(setup.paper), setup.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
            QMarginsF(margin, margin, margin, margin), QPageLayout::Millimeter};
}

enum class PrinterUse { Printing, Dialog };

void printIntoFile(QPrinter& printer, const QString& file) {
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
}

/// A printer with the page setup, ready to be painted on, or to be shown in a dialog.
std::unique_ptr<QPrinter> openPrinter(std::string_view title, PrinterUse use = PrinterUse::Printing) {
    // A dialog may open on a desktop without a printer, because a PDF file can be chosen in it.
    // Printing needs a destination already.
    if (!(use == PrinterUse::Dialog ? printCanChoose() : printSetup())) return nullptr;
    auto printer = std::make_unique<QPrinter>(defaultPrinter(), QPrinter::HighResolution);
    // The file from `setPrinterFile` goes before a PDF file chosen in the dialog, and either goes
    // before a printer.
    if (state().printerFile) {
        printIntoFile(*printer, QString::fromStdString(*state().printerFile));
    } else if (!state().chosenFile.isEmpty()) {
        printIntoFile(*printer, state().chosenFile);
    }
    printer->setCopyCount(state().copies);
    printer->setDocName(toQString(title));
    printer->setPageLayout(layoutOf(state().setup));
    return printer;
}

void readBack(const QPageLayout& layout) {
    PageSetup& setup = state().setup;
    setup.landscape = layout.orientation() == QPageLayout::Landscape;
    setup.paper = layout.pageSize().name().toStdString();
    // Rounds to whole millimetres, so 12.7 becomes 13. The setup has a single margin, so the left
    // one is read and `layoutOf` later gives it to all four sides.
    setup.marginMillimetres = int(layout.margins(QPageLayout::Millimeter).left() + 0.5);
}

/// Centred at the top of the page.
QRectF placeOn(const QPrinter& printer, QSizeF picture) {
    const QSizeF page(printer.width(), printer.height());
    // From screen pixels to printer dots: at 600 dots per inch the factor is 6.25, and 800 pixels
    // become 5000 dots.
    picture *= printer.resolution() / kScreenDotsPerInch;
    // A picture that fits keeps its size. One of 5000 by 2000 dots on a page of 4000 by 6000 is
    // bounded to 4000 by 2000 and, keeping its shape, ends as 4000 by 1600.
    picture.scale(picture.boundedTo(page), Qt::KeepAspectRatio);
    return {QPointF((page.width() - picture.width()) / 2, 0), picture};
}

/// A text that was drawn on a page, to go to the printer as text.
struct PrintedText {
    Point baseline;
    std::string text;
    Font font;
    Color color;
};

class QtPrintJob final : public PrintJob {
public:
    QtPrintJob(std::unique_ptr<QPrinter> printer, int pageWidth) : printer_(std::move(printer)) {
        const QRect printable = printer_->pageLayout().paintRectPixels(printer_->resolution());
        scale_ = printer_->resolution() / kScreenDotsPerInch;
        size_ = {int(printable.width() / scale_), int(printable.height() / scale_)};
        // A wider page gets a smaller scale, and the height is worked out again to fill the paper.
        // With 4500 by 6000 printable dots at 600 per inch the page is 720 by 960 pixels at scale
        // 6.25; a `pageWidth` of 960 makes the scale 4.6875 and the page 960 by 1280.
        if (pageWidth > size_.width) {
            scale_ *= double(size_.width) / pageWidth;
            size_ = {pageWidth, int(printable.height() / scale_)};
        }
        ok_ = painter_.begin(printer_.get());
    }

    ~QtPrintJob() override {
        // The painter is inactive after `finish`, or when it could not begin, and then there is
        // nothing to abort.
        if (!painter_.isActive()) return;
        (void)printer_->abort();
        painter_.end();
    }

    bool started() const { return ok_; }
    Size pageSize() const override { return size_; }
    int pagesPrinted() const override { return pages_; }

    Dc page() override {
        // Repeated calls give the same context until `endPage` clears it, so drawing can go on in
        // several steps.
        if (dc_.get()) return dc_;
        image_ = Bitmap(size_);
        texts_.clear();
        DcTarget target{.image = image_};
        // The callback keeps a pointer to this job, so the job must stay in place while the
        // context is in use. The text is copied because a view does not own its characters.
        target.onText = [this](Point baseline, std::string_view text, Font font, Color color) {
            texts_.push_back({baseline, std::string(text), font, color});
        };
        dc_ = OwnedDc(dcCreate(std::move(target)));
        fillRect(dc_, Rect::at({}, size_), kWhite);
        return dc_;
    }

    void endPage() override {
        // Without a page begun nothing happens, so `finish` may follow an explicit `endPage`
        // without adding a blank page.
        if (!dc_.get()) return;
        // Beginning to paint already opened the first page, so a new one is asked for from the
        // second on. A failure is kept in `ok_` until `finish` reports it.
        if (pages_ > 0 && !printer_->newPage()) ok_ = false;
        painter_.save();
        painter_.scale(scale_, scale_);
        painter_.drawImage(QPointF(0, 0), toQImage(image_));
        // The texts go on after the image, under the same scale, so their baselines stay in page
        // pixels.
        for (const PrintedText& text : texts_) {
            painter_.setFont(toQFont(text.font));
            painter_.setPen(toQColor(text.color));
            painter_.drawText(QPointF(text.baseline.x, text.baseline.y), toQString(text.text));
        }
        // Undoes the scale, which would otherwise multiply with that of the next page.
        painter_.restore();
        dc_ = OwnedDc();
        ++pages_;
    }

    bool finish() override {
        endPage();
        // Ends the painter even after an earlier failure, and before the printer's state is read,
        // so that an error on ending counts too.
        const bool ended = painter_.end();
        return ok_ && ended && printer_->printerState() != QPrinter::Error;
    }

private:
    // Declared before the painter, and so destroyed after it: a paint device must outlive the
    // painter that is active on it.
    std::unique_ptr<QPrinter> printer_;
    QPainter painter_;
    double scale_ = 1;
    Size size_;
    bool ok_ = false;
    int pages_ = 0;
    Bitmap image_;
    OwnedDc dc_;
    std::vector<PrintedText> texts_;
};

}  // namespace

void setPageSetup(const PageSetup& setup) { state().setup = setup; }
const PageSetup& pageSetup() { return state().setup; }

bool printSetup() {
    ensureQtApplication();
    const std::optional<std::string>& file = state().printerFile;
    // When a printer file is set it decides alone, and an empty name means no printer.
    return file ? !file->empty() : !state().chosenFile.isEmpty() || !defaultPrinter().isNull();
}

bool printCanChoose() {
    const std::optional<std::string>& file = state().printerFile;
    return !file || !file->empty();
}

bool printPageSetupDialog(Window owner) {
    std::unique_ptr<QPrinter> printer = openPrinter({}, PrinterUse::Dialog);
    if (!printer) return false;
    if (state().printerFile) return true;
    ModalScope modal;
    QPageSetupDialog dialog(printer.get(), windowWidget(topLevelWindow(owner)));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    modal.enableWindows();
    if (accepted) readBack(printer->pageLayout());
    return accepted;
}

/// What the author chose in the print dialog is where the following jobs print.
void rememberChoice(const QPrinter& printer) {
    const bool intoFile =
        printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
    // A chosen file blanks the printer and a chosen printer blanks the file; a leftover file would
    // still win in `openPrinter`.
    state().chosenFile = intoFile ? printer.outputFileName() : QString();
    state().chosen = intoFile ? QPrinterInfo() : QPrinterInfo::printerInfo(printer.printerName());
    state().copies = std::max(1, printer.copyCount());
    readBack(printer.pageLayout());
}

bool printChoosePrinter(Window owner) {
    std::unique_ptr<QPrinter> printer = openPrinter({}, PrinterUse::Dialog);
    if (!printer) return false;
    if (state().printerFile) return true;
    if (state().dialogAnswer) {
        if (!*state().dialogAnswer) return false;
        printIntoFile(*printer, QString::fromStdString(**state().dialogAnswer));
        rememberChoice(*printer);
        return true;
    }
    ModalScope modal;
    QPrintDialog dialog(printer.get(), windowWidget(topLevelWindow(owner)));
    const bool accepted = dialog.exec() == QDialog::Accepted;
    modal.enableWindows();
    if (!accepted) return false;
    rememberChoice(*printer);
    return true;
}

bool printPicture(const Bitmap& picture, std::string_view title) {
    if (!picture) return false;
    std::unique_ptr<QPrinter> printer = openPrinter(title);
    if (!printer) return false;
    // Replaces the orientation of the page setup for this printer only; a square picture is
    // printed upright. It comes before `placeOn`, which measures the turned page.
    printer->setPageOrientation(picture.width() > picture.height() ? QPageLayout::Landscape
                                                                   : QPageLayout::Portrait);
    QPainter painter;
    if (!painter.begin(printer.get())) return false;
    const QImage image = toQImage(picture);
    painter.drawImage(placeOn(*printer, image.size()), image);
    return painter.end() && printer->printerState() != QPrinter::Error;
}

std::unique_ptr<PrintJob> PrintJob::start(std::string_view title, int pageWidth) {
    std::unique_ptr<QPrinter> printer = openPrinter(title);
    if (!printer) return nullptr;
    auto job = std::make_unique<QtPrintJob>(std::move(printer), pageWidth);
    if (!job->started()) return nullptr;
    return job;
}

// Leaves the choice made in the dialog alone, so that choice counts again once the file is taken
// away.
void setPrinterFile(std::optional<std::string> hostPath) { state().printerFile = std::move(hostPath); }
std::optional<std::string> printerFile() { return state().printerFile; }

void setPrintDialogAnswer(std::optional<std::string> pdfHostPath) {
    // The argument becomes the inner layer, so even an empty one sets the outer layer and
    // `printChoosePrinter` then returns false without a dialog.
    state().dialogAnswer = std::move(pdfHostPath);
    state().chosen.reset();
    state().chosenFile.clear();
    state().copies = 1;
}

}  // namespace loom
