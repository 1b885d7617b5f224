// The printer identity and the print job's steps.
#include "PrintFixture.h"

#include "platform/testing/Script.h"
#include "printing/PrintJob.h"
#include "printing/Printer.h"

// An entry holds device, driver and port in that order, and the identity lists the expected parts
// in the same order.
struct EntryCase {
    const char* entry;
    PrinterIdentity identity;
};

void PrintTo(const EntryCase& c, std::ostream* os) { *os << '"' << c.entry << '"'; }

class ProfileEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(ProfileEntryTest, SplitsAtTheFirstCommaThenAtCommaOrBlank)
{
    EXPECT_EQ(SplitProfileEntry(GetParam().entry), GetParam().identity);
}

// Two separators split the entry and the rest is the port, with its commas. In ",,," the first
// comma ends an empty device, the second an empty driver, and "," is left as the port.
INSTANTIATE_TEST_SUITE_P(
    Entries, ProfileEntryTest,
    ::testing::Values(
        // No default printer.
        EntryCase{",,,", {"", "", ","}},
        EntryCase{"Office,cups,ipp://printhost/queue", {"Office", "cups", "ipp://printhost/queue"}},
        // Without a comma all is the device.
        EntryCase{"Office", {"Office", "", ""}},
        EntryCase{"Office,", {"Office", "", ""}},
        // A blank ends the driver; the port is the rest.
        EntryCase{"Office,cups file:/dev/null", {"Office", "cups", "file:/dev/null"}},
        // A blank after the second comma stays in the port.
        EntryCase{"Office,cups, LPT1:", {"Office", "cups", " LPT1:"}},
        // Blanks in the device name stay; nothing is trimmed.
        EntryCase{"HP LaserJet ,cups,", {"HP LaserJet ", "cups", ""}},
        // Names are kept whole, however long.
        EntryCase{"A-printer-whose-queue-name-is-longer-than-forty-characters,cups,"
                  "file:///var/spool/a/device/path/longer/than/fourteen",
                  {"A-printer-whose-queue-name-is-longer-than-forty-characters", "cups",
                   "file:///var/spool/a/device/path/longer/than/fourteen"}}));

// A queue whose name holds commas keeps its whole name where the print
// system knows a printer by it; the first comma still ends any other name.
TEST(ProfileEntryCommaTest, QueueNameWithCommasIsKeptWhole)
{
    // Plays the print system's part: it knows two printers, one of them with a comma in its name.
    const auto isPrinter = [](std::string_view name) { return name == "Lab, 2nd floor" || name == "Office"; };
    // Split at the first comma, the device would be "Lab", which is no known printer; the longer
    // name up to the second comma is one.
    EXPECT_EQ(SplitProfileEntry("Lab, 2nd floor,cups,ipp://host/q", isPrinter),
              (PrinterIdentity{"Lab, 2nd floor", "cups", "ipp://host/q"}));
    // The comma in the port does not lengthen the device name, as "Office" alone is already known.
    EXPECT_EQ(SplitProfileEntry("Office,cups,ipp://host/a,b", isPrinter),
              (PrinterIdentity{"Office", "cups", "ipp://host/a,b"}));
    // No printer of this name is known, so the plain rule applies and the entry is still split.
    EXPECT_EQ(SplitProfileEntry("Gone,cups,ipp://host/g", isPrinter),
              (PrinterIdentity{"Gone", "cups", "ipp://host/g"}));
    EXPECT_EQ(SplitProfileEntry(",,,", isPrinter), (PrinterIdentity{"", "", ","}));
}

// Without a print system there is no default printer.
TEST(PrinterIdentityTest, NoPrintSystemLeavesNoDevice)
{
    // Fills the globals Device, Driver and Port and needs no running frame. The values are those
    // that the entry ",,," splits into.
    TKidFrame::IdPrinter();
    EXPECT_EQ(Device, "");
    EXPECT_EQ(Driver, "");
    EXPECT_EQ(Port, ",");
}

// One run of a print job: how wide the date yardstick measures, which step the device refuses, and
// the result and steps that must follow.
struct JobCase {
    const char* name;
    int yardstick;
    bool startFails;
    bool endFails;
    JobResult result;
    std::vector<std::string> steps;
};

void PrintTo(const JobCase& c, std::ostream* os) { *os << c.name; }

// The report fixture supplies the fonts and the named child that the printed report draws with.
class PrintDocumentTest : public ReportFixture, public ::testing::WithParamInterface<JobCase> {};

// STARTDOC, the report, NEWFRAME for its last page, ENDDOC; a device that
// measures no text starts nothing.
TEST_P(PrintDocumentTest, StepsInOrder)
{
    const JobCase& c = GetParam();
    TestPrinter printer(2400, 3000, c.yardstick);
    printer.startFails = c.startFails;
    printer.endFails = c.endFails;
    EXPECT_EQ(PrintDocument(printer, *FindPrintCommand(1107)), c.result);
    // The whole list is compared, so a step too many fails as well: after a refused start there
    // may be no NewFrame and no EndDoc.
    EXPECT_EQ(printer.steps, c.steps);
    const bool drawn = !printer.Calls().empty();
    // Drawing may begin only once the document has started. The unusable printer has 0 steps and
    // the refused start 1, so both must leave no calls; the other cases have 3 steps and must
    // leave some.
    EXPECT_EQ(drawn, c.steps.size() > 1);
}

// A yardstick of 0 stops the job before StartDoc. A refused EndDoc leaves the same steps as a
// printed job, so only the result tells the two apart.
INSTANTIATE_TEST_SUITE_P(
    Jobs, PrintDocumentTest,
    ::testing::Values(
        JobCase{"Printed", 300, false, false, JobResult::Printed,
                {"StartDoc Nurvel Immunizations", "NewFrame", "EndDoc"}},
        JobCase{"Unusable", 0, false, false, JobResult::Unusable, {}},
        JobCase{"NotStarted", 300, true, false, JobResult::NotStarted,
                {"StartDoc Nurvel Immunizations"}},
        JobCase{"Refused", 300, false, true, JobResult::Failed,
                {"StartDoc Nurvel Immunizations", "NewFrame", "EndDoc"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A record file and the path offered for its PDF.
struct PdfPathCase {
    const char* recordFile;
    const char* path;
};

void PrintTo(const PdfPathCase& c, std::ostream* os) { *os << c.recordFile; }

class SuggestedPdfPathTest : public ::testing::TestWithParam<PdfPathCase> {};

TEST_P(SuggestedPdfPathTest, TheDocumentNameInTheRecordFilesFolder)
{
    EXPECT_EQ(SuggestedPdfPath(GetParam().recordFile, "Nurvel Immunizations"), GetParam().path);
}

// What follows the last slash is replaced by the document name and ".pdf", and the slash stays,
// even when the folder is the root. A name without a slash, "NONE" among them, gives the bare file
// name.
INSTANTIATE_TEST_SUITE_P(
    Paths, SuggestedPdfPathTest,
    ::testing::Values(PdfPathCase{"/home/anna/kids/sam.kid", "/home/anna/kids/Nurvel Immunizations.pdf"},
                      PdfPathCase{"kids/sam.kid", "kids/Nurvel Immunizations.pdf"},
                      PdfPathCase{"sam.kid", "Nurvel Immunizations.pdf"},
                      PdfPathCase{"NONE", "Nurvel Immunizations.pdf"},
                      PdfPathCase{"/sam.kid", "/Nurvel Immunizations.pdf"}));

// A result, where the document was going, and the messages expected for it; an empty list means
// that nothing may be shown.
struct TellCase {
    JobResult result;
    bool toPdf;
    std::vector<std::pair<std::string, std::string>> messages;  // caption, text
};

void PrintTo(const TellCase& c, std::ostream* os)
{
    *os << static_cast<int>(c.result) << (c.toPdf ? " into a PDF" : " on a printer");
}

class TellPrintResultTest : public ::testing::TestWithParam<TellCase> {};

// A failure names the document and the reason; a printed one says nothing.
TEST_P(TellPrintResultTest, NamesTheDocumentAndTheReason)
{
    const TellCase& c = GetParam();
    platform::testing::Script script;
    // Nothing is printed here: the printer only supplies the reason, "out of paper", through
    // Error().
    TestPrinter printer(2400, 3000, 300);
    const std::string pdf = "/kids/Nurvel Growth Records.pdf";
    // The path decides the wording: with a path the message says "Not Saved" and names the file,
    // with null it says "Not Printed".
    TellPrintResult(nullptr, *FindPrintCommand(1109), c.result, printer, c.toPdf ? &pdf : nullptr);
    // Reduced to caption and text so that the whole list can be compared at once, which also
    // catches a message too many.
    std::vector<std::pair<std::string, std::string>> shown;
    for (const auto& message : script.Messages())
        shown.emplace_back(message.caption, message.text);
    EXPECT_EQ(shown, c.messages);
}

// On a printer, a refused start and a later failure read the same to the user. The unusable
// printer has its own caption and gives its own reason, not the text of Error().
INSTANTIATE_TEST_SUITE_P(
    Results, TellPrintResultTest,
    ::testing::Values(
        TellCase{JobResult::Printed, false, {}},
        TellCase{JobResult::Printed, true, {}},
        TellCase{JobResult::Unusable, false,
                 {{"Printer Unusable",
                   "The printer measures no text, so Nurvel Growth Records cannot be laid out."}}},
        TellCase{JobResult::Failed, false,
                 {{"Not Printed", "Nurvel Growth Records was not printed: out of paper"}}},
        TellCase{JobResult::NotStarted, false,
                 {{"Not Printed", "Nurvel Growth Records was not printed: out of paper"}}},
        TellCase{JobResult::Failed, true,
                 {{"Not Saved", "Nurvel Growth Records was not saved as "
                                "/kids/Nurvel Growth Records.pdf: out of paper"}}}));
