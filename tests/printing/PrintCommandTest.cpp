// The print commands of the frame on a machine without a printer: each
// offers to save its report as a PDF. The printer set-up command shows the
// page set-up of that PDF.
#include "PrintFixture.h"

#include "platform/testing/Script.h"
#include "printing/PrintJob.h"
#include "printing/Printer.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"


#include <filesystem>

using platform::testing::Script;
using platform::testing::Shown;

// Two immunizations and one portrait give the reports something to show, yet little enough that
// each still fits on one page.
class PrintCommandTest : public FrameFixture {
protected:
    void SetUp() override
    {
        // The base runs first: it empties the folder, starts the frame and makes the personal
        // record, and the records below are added to that store.
        FrameFixture::SetUp();
        AddImmunizations(2);
        AddPortraits(1);
        // Index 0 is the portrait just added. With -1 the portrait sheet command shows a message
        // and prints nothing.
        SelPortrait = 0;
    }
};

// The tests below rest on this: an empty device name is what sends a print command to the file
// dialog.
TEST_F(PrintCommandTest, NoPrinterWasFound) { EXPECT_EQ(Device, ""); }

TEST_F(PrintCommandTest, WithoutAPrinterTheReportIsOfferedAsAPdf)
{
    Script script;
    const std::string pdf = Scratch("immunizations.pdf");
    // The answer is queued before the command runs, because the dialog opens and closes inside
    // OnCommand.
    script.ChooseFile(pdf);
    frame().OnCommand(1107);

    // A failed size check must end the test, as the next line reads entry 0. A size of 1 also
    // shows that no message followed the dialog.
    ASSERT_EQ(script.Log().size(), 1u);
    const Shown& dialog = script.Log()[0];
    EXPECT_EQ(dialog.kind, Shown::Kind::FileDialog);
    EXPECT_EQ(dialog.caption, "Save Report as PDF");
    EXPECT_EQ(dialog.text, "*.pdf");
    EXPECT_EQ(dialog.style, static_cast<unsigned>(platform::FileDialogKind::Save));
    EXPECT_EQ(dialog.owner, &frame());
    EXPECT_EQ(PdfInfo(pdf, "Title"), "Nurvel Immunizations");
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
    const std::string text = PdfText(pdf);
    EXPECT_LT(text.find("Immunizations"), text.find("V1"));
    EXPECT_LT(text.find("V1"), text.find("V2"));
}

// A name typed without ".pdf" gets it; one that ends so, in any case, is
// kept as it is.
TEST_F(PrintCommandTest, SavedPdfIsNamedWithItsExtension)
{
    Script script;
    // The answers are used up in order, one for each command below.
    script.ChooseFile(Scratch("for the doctor")).ChooseFile(Scratch("Shots.PDF"));
    frame().OnCommand(1107);
    frame().OnCommand(1107);
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(PdfInfo(Scratch("for the doctor.pdf"), "Title"), "Nurvel Immunizations");
    // Only the name with the extension may exist; a file under the typed name would mean the PDF
    // went to the wrong place.
    EXPECT_FALSE(std::filesystem::exists(Scratch("for the doctor")));
    EXPECT_EQ(PdfInfo(Scratch("Shots.PDF"), "Title"), "Nurvel Immunizations");
    EXPECT_FALSE(std::filesystem::exists(Scratch("Shots.PDF.pdf")));
}

TEST_F(PrintCommandTest, CancelledSaveDoesNothing)
{
    Script script;
    script.CancelFile();
    frame().OnCommand(1102);
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(script.Log().size(), 1u);
    // The current folder is the scratch folder, emptied in SetUp, so a file found here would come
    // from the cancelled command.
    EXPECT_TRUE(std::filesystem::is_empty("."));
}

TEST_F(PrintCommandTest, PdfThatCannotBeWrittenIsToldWithTheReason)
{
    Script script;
    // The folder "missing" does not exist, so the file cannot be created in it.
    const std::string pdf = Scratch("missing/growth.pdf");
    script.ChooseFile(pdf);
    frame().OnCommand(1109);

    const auto messages = script.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, "Not Saved");
    // The wording of the reason is left open: the text must begin with this sentence and be longer
    // than it.
    const std::string start = "Nurvel Growth Records was not saved as " + pdf + ": ";
    EXPECT_EQ(messages[0].text.substr(0, start.size()), start);
    EXPECT_GT(messages[0].text.size(), start.size());
    EXPECT_EQ(messages[0].owner, &frame());
    EXPECT_FALSE(std::filesystem::exists("missing"));
}

TEST_F(PrintCommandTest, PortraitSheetWithoutASelectedPortraitSaysSo)
{
    Script script;
    SelPortrait = -1;
    frame().OnCommand(1114);
    // The single entry is the message, so the missing selection is noticed before a file dialog is
    // opened.
    ASSERT_EQ(script.Log().size(), 1u);
    EXPECT_EQ(script.Log()[0].kind, Shown::Kind::Message);
    EXPECT_EQ(script.Log()[0].caption, "No Portrait Selected");
    EXPECT_TRUE(std::filesystem::is_empty("."));
}

// GoogleTest finds this by argument type and shows the document name in place of the raw bytes of
// the struct.
void PrintTo(const PrintCommand& command, std::ostream* os) { *os << command.docName; }

class EveryPrintCommandTest : public PrintCommandTest,
                              public ::testing::WithParamInterface<PrintCommand> {};

TEST_P(EveryPrintCommandTest, PrintsItsDocument)
{
    const PrintCommand& command = GetParam();
    Script script;
    const std::string pdf = Scratch(std::string(command.name) + ".pdf");
    script.ChooseFile(pdf);
    frame().OnCommand(command.id);
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(PdfInfo(pdf, "Title"), command.docName);
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
}

// The cases come from PrintCommands() itself, so a command added there is tested here too. It must
// print one page from the fixture's records.
INSTANTIATE_TEST_SUITE_P(Commands, EveryPrintCommandTest, ::testing::ValuesIn(PrintCommands()),
                         [](const auto& info) {
                             std::string name = info.param.name;
                             // GoogleTest does not accept a dash in a test name, so "a-b" becomes
                             // "ab". Two command names that differ only in dashes would clash.
                             std::erase(name, '-');
                             return name;
                         });

// Settings accepted in the page set-up are the PDF's from then on, also
// after a restart; a cancelled set-up changes nothing.
TEST_F(PrintCommandTest, PageSetupTurnsTheNextPdfToLandscape)
{
    {
        // The answer must exist before the command: the set-up dialog blocks inside OnCommand, and
        // the answer's timer clicks in it from there.
        const PageSetupAnswer answer("landscape", QDialogButtonBox::Cancel);
        frame().OnCommand(1123);
        EXPECT_TRUE(answer.Answered());
    }
    Script script;
    script.ChooseFile(Scratch("portrait.pdf")).ChooseFile(Scratch("landscape.pdf"));
    frame().OnCommand(1107);
    {
        const PageSetupAnswer answer("landscape", QDialogButtonBox::Ok);
        frame().OnCommand(1123);
        EXPECT_TRUE(answer.Answered());
    }
    frame().OnCommand(1107);

    // Reads a value such as "612 x 792 pts (letter)". The first stod stops at the blank after 612;
    // " x " is found at 3, so the second starts at 6 and reads 792.
    const auto size = [](const std::string& pdf) {
        const std::string info = PdfInfo(pdf, "Page size");
        const double width = std::stod(info);
        const double height = std::stod(info.substr(info.find(" x ") + 3));
        return std::make_pair(width, height);
    };
    const auto [portraitWidth, portraitHeight] = size(Scratch("portrait.pdf"));
    // This PDF was made after the cancelled set-up, so its upright page shows that the clicked
    // landscape was dropped.
    EXPECT_LT(portraitWidth, portraitHeight);
    const auto [landscapeWidth, landscapeHeight] = size(Scratch("landscape.pdf"));
    EXPECT_EQ(landscapeWidth, portraitHeight);
    EXPECT_EQ(landscapeHeight, portraitWidth);

    // The record is written to anna.kid first, because the program started next opens it from
    // disk.
    ASSERT_TRUE(frame().WriteNurvel());
    // A separate process shares no memory with this one, so it can know of the landscape page only
    // from stored settings.
    const Finished restarted =
        RunNurvel({"--print", "immunizations", Scratch("anna.kid"), "--pdf", Scratch("again.pdf")});
    EXPECT_EQ(restarted.exitCode, 0) << restarted.err;
    EXPECT_EQ(size(Scratch("again.pdf")), std::make_pair(landscapeWidth, landscapeHeight));

    // A page chosen on the command line holds for that run only.
    const Finished letter = RunNurvel({"--print", "immunizations", Scratch("anna.kid"), "--pdf",
                                       Scratch("letter.pdf"), "--paper", "letter"});
    EXPECT_EQ(letter.exitCode, 0) << letter.err;
    // Letter paper is 8.5 x 11 inches at 72 points an inch: 612 x 792. The page stands upright
    // although landscape is stored.
    EXPECT_EQ(size(Scratch("letter.pdf")), std::make_pair(612.0, 792.0));
    const Finished after =
        RunNurvel({"--print", "immunizations", Scratch("anna.kid"), "--pdf", Scratch("after.pdf")});
    EXPECT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(size(Scratch("after.pdf")), std::make_pair(landscapeWidth, landscapeHeight));
}
