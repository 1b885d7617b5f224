// The print job: one document of one or more reports, on the default
// printer or, when there is none or the job cannot start, in a PDF file.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>

namespace platform {
struct PageChoice;
class PrinterDC;
class Surface;
class Window;
}  // namespace platform

// A report routine: draws from ypos (0: the top of a fresh page) and
// returns the y at which a following report of the document may start.
using Report = int (*)(platform::Surface& hDC, int ypos);

struct PrintCommand {
    int id;
    const char* docName;
    // Chained through ypos, starting at 0, in one document.
    std::span<const Report> reports;
    // The report's name on the command line.
    const char* name;
};

// The command of a command id or of a command-line name; nullptr for none.
const PrintCommand* FindPrintCommand(int id);
const PrintCommand* FindPrintCommand(std::string_view name);
// The command-line names, in command order.
std::span<const PrintCommand> PrintCommands();

enum class JobResult {
    Printed,
    Unusable,    // the device measures no text: nothing was started
    NotStarted,  // STARTDOC failed
    Failed,      // ENDDOC failed: refused by the print system, or the file not written
};

// The job's steps on a device context made for it: its pages counted,
// STARTDOC under the command's document name, its reports drawn straight
// through with the foot of every page, NEWFRAME to end the last page, ENDDOC.
JobResult PrintDocument(platform::PrinterDC& hDC, const PrintCommand& command);

// Tells in a message box owned by owner what went wrong in a job, if
// anything; pdfPath names the file of a PDF document, nullptr for a printer.
void TellPrintResult(const platform::Window* owner, const PrintCommand& command, JobResult result,
                     const platform::PrinterDC& hDC, const std::string* pdfPath);

// Runs a print command of the frame: prints on the default printer, or
// offers to save the document as a PDF when there is no printer or the job
// cannot start. Failures are told in a message box owned by owner.
void RunPrintCommand(platform::Window* owner, const PrintCommand& command);
// Saves the command's document as a PDF in the file the save dialog gives.
void SaveAsPdf(platform::Window* owner, const PrintCommand& command);

// Where the save dialog suggests a PDF of the document: its name in the
// folder of the record file.
std::string SuggestedPdfPath(std::string_view recordFile, std::string_view docName);

// The name a PDF is saved under: the one given, with ".pdf" added when it
// does not end so.
std::string WithPdfExtension(std::string path);

// The command line's printing: loads the record file (UTF-8) as the dump
// does, then prints the report of that name on the default printer, or
// into the PDF file pdf (UTF-8), on the page chosen for this run. Messages
// go to err as "CAPTION: TEXT". A record file that does not load is not
// printed. Returns 0 when printed without a message, 1 otherwise.
int PrintRecordFile(const PrintCommand& command, const std::string& path,
                    const std::optional<std::string>& pdf, const platform::PageChoice& page,
                    std::ostream& err);
