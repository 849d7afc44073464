#pragma once

// Printing on a printer that the desktop knows, or into a PDF file, with the page setup that the author
// chose.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/drawing/bitmap.h"
#include "platform/drawing/dc.h"
#include "platform/windows/window_handle.h"

namespace loom {

/// How the pages are laid out. The caller keeps it between runs.
struct PageSetup {
    bool landscape = false;
    int marginMillimetres = 15;
    std::string paper = "Letter";  ///< A name that the print system knows, such as "A4"

    friend bool operator==(const PageSetup&, const PageSetup&) = default;
};

void setPageSetup(const PageSetup& setup);
const PageSetup& pageSetup();

/// Whether there is a printer to print on now: the one chosen in the print dialog, a file that was chosen
/// there, or the desktop's default printer.
bool printSetup();
/// Whether the print dialog can be shown: it can always print into a PDF file, also on a desktop without a
/// printer.
bool printCanChoose();

/// The print system's page setup dialog, over the owner; false when the author cancelled it or there is no
/// printer. With a test's printer file nothing is asked.
bool printPageSetupDialog(Window owner);

/// The print dialog, in which the author picks the printer or a PDF file, and the copies. The jobs that
/// follow print there. False when cancelled. With a test's printer file nothing is asked.
bool printChoosePrinter(Window owner);

/// Prints one page, turned to suit the picture, which is as large as on the screen unless it must shrink to
/// fit. The title names the job. False when the printer does not take it.
[[nodiscard]] bool printPicture(const Bitmap& picture, std::string_view title);

/// A job of one or more pages on the chosen printer. A page is drawn with an ordinary context, in screen
/// pixels of 96 to the inch; its texts reach the printer as text, its other drawing as a picture.
class PrintJob {
public:
    /// Null when there is no printer or it refuses the job. `pageWidth`, when larger than the printable
    /// width, is the width of the pages in pixels; everything is then printed smaller to fit.
    static std::unique_ptr<PrintJob> start(std::string_view title, int pageWidth = 0);
    virtual ~PrintJob() = default;

    /// The printable part of a page, from (0, 0).
    virtual Size pageSize() const = 0;
    /// The context of the page being drawn, white at first; a page is begun when there is none.
    virtual Dc page() = 0;
    /// Puts the page on paper; the next call of `page` begins another.
    virtual void endPage() = 0;
    virtual int pagesPrinted() const = 0;
    /// Ends the job. False when the printer failed at any point.
    [[nodiscard]] virtual bool finish() = 0;
};

/// For tests: from now on the printer is this PDF file, named in the host's form. With an empty name there is
/// no printer; with none the desktop's printers are used.
void setPrinterFile(std::optional<std::string> hostPath);
/// The file of the last call, if there was one.
std::optional<std::string> printerFile();
/// For tests: the print dialog is not shown; the author is taken to have chosen to print into this PDF file,
/// named in the host's form, or with none to have cancelled. What the dialog chose before is forgotten.
void setPrintDialogAnswer(std::optional<std::string> pdfHostPath);

}  // namespace loom
