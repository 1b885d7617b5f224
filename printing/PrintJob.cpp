/*
 * Turns a print command into one finished document, on a printer or in a PDF file. The frame's
 * menu handlers look up a row of Commands by id and hand it to RunPrintCommand, which tries the
 * printer and falls back to SaveAsPdf, or to SaveAsPdf directly; PrintRecordFile does the work for
 * the command line. These paths meet in PrintDocument, which runs the reports twice, first to
 * count the pages and then to draw them. Device has to be known before a printer is opened, and a
 * portrait selected before its sheet is drawn.
 */
#include "printing/PrintJob.h"

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/Printer.h"
#include "printing/Printer.h"
#include "printing/ReportFrame.h"
#include "shell/KidFrame.h"
#include "store/Dump.h"
#include "store/Store.h"
#include "store/Text.h"

namespace {

// Report is a plain function pointer, so the routines listed here have to be static members. The
// arrays last as long as the program, because the rows of Commands only point at them.
constexpr Report KidInfoReport[] = {&TKidFrame::PrintKidInfo};
constexpr Report ContactsReport[] = {&TKidFrame::PrintContacts};
// Three reports share one document: each starts at the y the one before it returned, so their
// order here is their order on paper.
constexpr Report AllMedicalReports[] = {&TKidFrame::PrintImmunize, &TKidFrame::PrintMedical,
                                        &TKidFrame::PrintGrowth};
constexpr Report PortIndxReport[] = {&TKidFrame::PrintPortIndx};
constexpr Report ContIndxReport[] = {&TKidFrame::PrintContIndx};
constexpr Report PrntIndxReport[] = {&TKidFrame::PrintPrntIndx};
constexpr Report AllIndxReport[] = {&TKidFrame::PrintAllIndx};
constexpr Report ImmunizeReport[] = {&TKidFrame::PrintImmunize};
constexpr Report MedicalReport[] = {&TKidFrame::PrintMedical};
constexpr Report GrowthReport[] = {&TKidFrame::PrintGrowth};
constexpr Report PortraitReport[] = {&TKidFrame::PrintPortrait};
constexpr Report IdSheetReport[] = {&TKidFrame::PrintIdSheet};
constexpr Report GrowthChartReport[] = {&TKidFrame::PrintGrowthChart};
constexpr Report ImmunizationsDueReport[] = {&TKidFrame::PrintImmunizationsDue};

constexpr int PortraitSheet = 1114;

// The handlers at the end of the file use what FindPrintCommand returns as it comes, so each id
// they pass needs its row here. docName also serves as the suggested PDF file name. The first
// match wins, so ids and names have to be unique.
constexpr PrintCommand Commands[] = {
    {1100, "Nurvel Personal Information", KidInfoReport, "kidinfo"},
    {1101, "Nurvel Contact Addresses", ContactsReport, "contacts"},
    {1102, "Nurvel All Medical", AllMedicalReports, "all-medical"},
    {1103, "Nurvel Portrait Index", PortIndxReport, "portrait-index"},
    {1104, "Nurvel Contact Index", ContIndxReport, "contact-index"},
    {1105, "Nurvel Print Index", PrntIndxReport, "print-index"},
    {1106, "Nurvel Print All Index", AllIndxReport, "all-index"},
    {1107, "Nurvel Immunizations", ImmunizeReport, "immunizations"},
    {1108, "Nurvel Medical Tests", MedicalReport, "medical-tests"},
    {1109, "Nurvel Growth Records", GrowthReport, "growth"},
    {PortraitSheet, "Nurvel Portrait", PortraitReport, "portrait"},
    {CM_PrintIdSheet, "Nurvel Child Identification", IdSheetReport, "id-sheet"},
    {CM_PrintGrowthChart, "Nurvel Growth Chart", GrowthChartReport, "growth-chart"},
    {CM_PrintImmunizationsDue, "Nurvel Immunizations Due", ImmunizationsDueReport, "vaccines-due"},
};

// The portrait sheet prints the selected portrait; with none it prints
// nothing and says so.
bool HasSubject(const platform::Window* owner, const PrintCommand& command)
{
    // PrintPortrait makes the same range test and returns without drawing, which would still
    // produce a page bearing only its foot. With NumPortrait 3, selections 0 to 2 pass, while -1
    // or 3 is refused here before a job starts.
    if (command.id != PortraitSheet || (SelPortrait >= 0 && SelPortrait < NumPortrait))
        return true;
    platform::MessageBox(owner, "Choose a portrait before printing its sheet.",
                         "No Portrait Selected", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return false;
}

// The reports drawn straight through, and the last page ended.
void DrawReports(report::Pages& pages, const PrintCommand& command)
{
    int ypos = 0;
    // A report leaves its last page open so that the next one can go on below it. The NewFrame
    // after the loop closes that page and, through Pages, counts it or draws its foot.
    for (const Report report : command.reports)
        ypos = report(pages, ypos);
    pages.NewFrame();
}

}  // namespace

const PrintCommand* FindPrintCommand(int id)
{
    for (const PrintCommand& command : Commands)
        if (command.id == id)
            return &command;
    return nullptr;
}

const PrintCommand* FindPrintCommand(std::string_view name)
{
    // The characters are compared, not the pointers, and the whole name has to match, upper and
    // lower case included.
    for (const PrintCommand& command : Commands)
        if (command.name == name)
            return &command;
    return nullptr;
}

std::span<const PrintCommand> PrintCommands() { return Commands; }

void TellPrintResult(const platform::Window* owner, const PrintCommand& command, JobResult result,
                     const platform::PrinterDC& hDC, const std::string* pdfPath)
{
    const std::string docName = command.docName;
    switch (result) {
    case JobResult::Printed:
        return;
    case JobResult::Unusable:
        platform::MessageBox(owner, "The printer measures no text, so " + docName +
                                        " cannot be laid out.",
                             "Printer Unusable", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    // RunPrintCommand answers a printer job that did not start with the save dialog, so for a
    // printer that result is told here only on behalf of PrintRecordFile. The reason is read from
    // hDC now, so the device context has to outlive the job.
    case JobResult::NotStarted:
    case JobResult::Failed:
        if (pdfPath)
            platform::MessageBox(owner, docName + " was not saved as " + *pdfPath + ": " + hDC.Error(),
                                 "Not Saved", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        else
            platform::MessageBox(owner, docName + " was not printed: " + hDC.Error(), "Not Printed",
                                 platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
}

// No abort procedure lets other commands run while a document is drawn: one
// of them could delete the records a report is reading. A document takes
// milliseconds.
JobResult PrintDocument(platform::PrinterDC& hDC, const PrintCommand& command)
{
    // A yardstick of width 0 would give each Frame a scale of 0, and with it logos and fonts of no
    // size. The test comes before StartDoc, so no job is left open.
    if (report::YardstickWidth(hDC) == 0)
        return JobResult::Unusable;
    // A page count of 0 makes Pages measure and count without drawing. A document that ends three
    // frames here lets the second pass write "Page 1 of 3" on its first foot.
    report::Pages counted(hDC, command.docName, 0);
    DrawReports(counted, command);
    // The counting is over before StartDoc, so a refusal here has drawn nothing and
    // RunPrintCommand can still offer a PDF.
    if (!hDC.StartDoc(command.docName))
        return JobResult::NotStarted;
    // Both passes have to break pages at the same places, or the total on the foot is wrong. A
    // report must therefore not change records or settings that its own layout depends on.
    report::Pages pages(hDC, command.docName, counted.Ended());
    DrawReports(pages, command);
    return hDC.EndDoc() ? JobResult::Printed : JobResult::Failed;
}

std::string SuggestedPdfPath(std::string_view recordFile, std::string_view docName)
{
    // The slash stays with the folder: "/home/a/kid.dat" and "Nurvel Portrait" give
    // "/home/a/Nurvel Portrait.pdf". A record file without a slash gives the bare document name.
    const std::size_t slash = recordFile.rfind('/');
    const std::string_view folder =
        slash == std::string_view::npos ? std::string_view() : recordFile.substr(0, slash + 1);
    return std::string(folder) + std::string(docName) + ".pdf";
}

std::string WithPdfExtension(std::string path)
{
    const std::string_view end = path.size() >= 4 ? std::string_view(path).substr(path.size() - 4) : "";
    // Setting bit 0x20 turns an ASCII capital into its small letter, so "Sheet.PDF" is kept while
    // "Sheet.txt" becomes "Sheet.txt.pdf". end looks into path's own buffer and must not be used
    // once path has grown.
    const bool hasExtension = end.size() == 4 && end[0] == '.' && (end[1] | 0x20) == 'p' &&
                              (end[2] | 0x20) == 'd' && (end[3] | 0x20) == 'f';
    if (!hasExtension)
        path += ".pdf";
    return path;
}

void RunPrintCommand(platform::Window* owner, const PrintCommand& command)
{
    if (!HasSubject(owner, command))
        return;
    // Device may still be empty while the question to the print system is under way; this waits
    // for the answer.
    TKidFrame::KnowPrinter();
    if (const auto hDC = platform::CreateDC(Device)) {
        const JobResult result = PrintDocument(*hDC, command);
        // Only a job that never started goes on to the save dialog. A job that failed at its end,
        // or a printer that measures no text, is told to the user and ends the command.
        if (result != JobResult::NotStarted) {
            TellPrintResult(owner, command, result, *hDC, nullptr);
            return;
        }
    }
    SaveAsPdf(owner, command);
}

// No portrait is checked for here: RunPrintCommand has done so already, and the handlers that come
// directly save documents other than the portrait sheet.
void SaveAsPdf(platform::Window* owner, const PrintCommand& command)
{
    // path carries the suggestion into the dialog and the user's choice out of it.
    std::string path = SuggestedPdfPath(FieldText(FileName), command.docName);
    if (platform::RunFileDialog(owner, platform::FileDialogKind::Save, "*.pdf", "Save Report as PDF",
                                path) != platform::IDOK)
        return;
    path = WithPdfExtension(std::move(path));
    const auto pdf = platform::CreatePdfDC(path);
    // The job has run to its end before TellPrintResult is entered, so the error text it reads
    // from pdf is that of the finished job.
    TellPrintResult(owner, command, PrintDocument(*pdf, command), *pdf, &path);
}

int PrintRecordFile(const PrintCommand& command, const std::string& path,
                    const std::optional<std::string>& pdf, const platform::PageChoice& page,
                    std::ostream& err)
{
    const KidFonts fonts = MakeKidFonts();
    // This asks the print system and waits, so Device is settled before it is tested below.
    TKidFrame::IdPrinter();
    // A report of what could not be loaded would pass for the child's
    // record: nothing is printed, and no file is left.
    if (LoadRecordFile(path, err) != 0)
        return 1;
    // The portrait window shows the last portrait after loading.
    SelPortrait = static_cast<std::int16_t>(NumPortrait - 1);

    std::unique_ptr<platform::PrinterDC> hDC;
    std::string pdfPath;
    // A named PDF file goes before any printer. Unlike RunPrintCommand, a missing printer ends the
    // run with a message, as there is nobody to answer a save dialog.
    if (pdf) {
        pdfPath = *pdf;
        hDC = platform::CreatePdfDC(pdfPath, page);
    } else if (Device.empty()) {
        err << "nurvel: there is no default printer; print into a file with --pdf OUT.pdf\n";
        return 1;
    } else if (!(hDC = platform::CreateDC(Device, page))) {
        err << "nurvel: the print system does not know the printer "
            << Device << '\n';
        return 1;
    }

    int shown = 0;
    // Message boxes become lines on err, and each one counts towards the exit code. The handler
    // refers to locals of this function, so the previous one has to be back before it returns.
    const auto previous = platform::SetMessageBoxHandler([&](const platform::MessageBoxRequest& request) {
        WriteMessageLine(err, request.caption, request.text);
        ++shown;
        return platform::IDOK;
    });
    // A record file without portraits leaves SelPortrait at -1, so the portrait sheet is refused
    // here with a message and the run returns 1.
    if (HasSubject(nullptr, command))
        TellPrintResult(nullptr, command, PrintDocument(*hDC, command), *hDC, pdf ? &pdfPath : nullptr);
    platform::SetMessageBoxHandler(previous);
    return shown == 0 ? 0 : 1;
}

void TKidFrame::CMPrintKidInfo() { RunPrintCommand(this, *FindPrintCommand(1100)); }
void TKidFrame::CMPrintContacts() { RunPrintCommand(this, *FindPrintCommand(1101)); }
void TKidFrame::CMPrintAllMedical() { RunPrintCommand(this, *FindPrintCommand(1102)); }
void TKidFrame::CMPrintPortIndx() { RunPrintCommand(this, *FindPrintCommand(1103)); }
void TKidFrame::CMPrintContIndx() { RunPrintCommand(this, *FindPrintCommand(1104)); }
void TKidFrame::CMPrintPrntIndx() { RunPrintCommand(this, *FindPrintCommand(1105)); }
void TKidFrame::CMPrintAllIndx() { RunPrintCommand(this, *FindPrintCommand(1106)); }
void TKidFrame::CMPrintImmunize() { RunPrintCommand(this, *FindPrintCommand(1107)); }
void TKidFrame::CMPrintMedical() { RunPrintCommand(this, *FindPrintCommand(1108)); }
void TKidFrame::CMPrintGrowth() { RunPrintCommand(this, *FindPrintCommand(1109)); }
void TKidFrame::CMPrintPortrait() { RunPrintCommand(this, *FindPrintCommand(PortraitSheet)); }
void TKidFrame::CMPrintIdSheet() { RunPrintCommand(this, *FindPrintCommand(CM_PrintIdSheet)); }
// The save handlers go straight to the dialog, even when there is a printer.
void TKidFrame::CMSaveIdSheet() { SaveAsPdf(this, *FindPrintCommand(CM_PrintIdSheet)); }
void TKidFrame::CMPrintGrowthChart() { RunPrintCommand(this, *FindPrintCommand(CM_PrintGrowthChart)); }
void TKidFrame::CMSaveGrowthChart() { SaveAsPdf(this, *FindPrintCommand(CM_PrintGrowthChart)); }
void TKidFrame::CMPrintImmunizationsDue()
{
    RunPrintCommand(this, *FindPrintCommand(CM_PrintImmunizationsDue));
}
void TKidFrame::CMSaveImmunizationsDue() { SaveAsPdf(this, *FindPrintCommand(CM_PrintImmunizationsDue)); }
