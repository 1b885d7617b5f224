// Printers: the default printer's profile entry, the printer's page set-up,
// and the device context of a print job, on the print system (CUPS) or in a
// PDF file.
#pragma once

#include "platform/Gdi.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class Window;

// The profile's device entry of the print system's default printer,
// "NAME,cups,URI" (URI the queue's device, empty when the print system
// gives none), or ",,," when there is no default printer.
std::string GetDefaultPrinterEntry();

// Whether the print system has a printer of that name.
bool PrinterExists(std::string_view device);

// The device context of one document. Measuring works from its creation;
// drawing between StartDoc and EndDoc. Device units are the device's pixels
// with the origin at the top left of the printable area. Texts and paths
// are UTF-8.
class PrinterDC : public Surface {
public:
    // STARTDOC: begins the document under its name, which names the job in
    // the print queue and titles a PDF. False when it cannot begin.
    virtual bool StartDoc(std::string_view docName) = 0;
    // ENDDOC: ends the document and hands it over. False when the print
    // system refused it or the file could not be written.
    virtual bool EndDoc() = 0;
    // Why StartDoc or EndDoc failed.
    virtual std::string Error() const = 0;
};

enum class Paper { A4, Letter, Legal };

// A page chosen for one job, over the one of the last page set-up, which
// stays as the user left it: each part that is given replaces the set-up's.
struct PageChoice {
    std::optional<Paper> paper;
    std::optional<bool> landscape;
};

// CreateDC on the named printer with the settings of its last page set-up;
// nullptr when the print system has no such printer. The print system knows
// a printer by its name alone.
std::unique_ptr<PrinterDC> CreateDC(std::string_view device, const PageChoice& page = {});
// A device context that writes a PDF file at 1200 dots per inch, with the
// settings of the last page set-up made without a printer, and margins of
// at least 11 mm, which a home printer keeps when it prints the file at its
// actual size. The file is made or replaced only when the whole document
// was written.
std::unique_ptr<PrinterDC> CreatePdfDC(const std::string& path, const PageChoice& page = {});

// The printer's page set-up dialog (paper, orientation, margins) on the
// named printer, or on the PDF page when device is empty; the PDF page's
// margins are at least 11 mm. Settings accepted
// there are kept for later jobs, across runs. False when the printer is
// unknown to the print system or the dialog was cancelled.
bool PrinterSetup(Window* owner, std::string_view device);

}  // namespace platform
