// nurvel --print REPORT FILE.kid [--pdf OUT.pdf], run as a program, its
// PDFs read back with pdfinfo and pdftotext.
#include "PrintFixture.h"

#include "medical/GrowthChart.h"
#include "medical/TableKind.h"
#include "store/Dump.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QDateTime>
#include <QLocale>
#include <QTimeZone>

#include <filesystem>
#include <initializer_list>
#include <sstream>

namespace {

// The same path goes to the program under test and to LoadIntoStore, so the printed page and the
// expected texts come from one record file.
const std::string Example = std::string(NURVEL_DATA_DIR) + "/ex16clr.kid";

// Each text appears whole after the one before it in a text without
// blanks.
void ExpectInOrder(const std::string& text, const std::vector<std::string>& expected)
{
    // Offset just past the last match. Searching from here makes a repeated text, such as the
    // second PERCENTILE of the growth chart, appear a second time instead of matching the first
    // one again.
    std::size_t at = 0;
    for (const std::string& whole : expected) {
        // Blanks are taken out of the expected side here, but not out of the text searched: the
        // caller has to pass it stripped already, as the identification sheet test does with
        // WithoutBlanks.
        const std::string word = WithoutBlanks(whole);
        // An empty field puts nothing on paper to look for, so it is passed over and the offset
        // stays where it was.
        if (word.empty())
            continue;
        const std::size_t found = text.find(word, at);
        // A fatal assertion returns from this helper and not from the test calling it. It has to
        // stop here, as an offset built on npos would make the later searches meaningless.
        ASSERT_NE(found, std::string::npos) << '"' << word << "\" not found after offset " << at;
        at = found + word.size();
    }
}

// Appends the texts row by row, with the fields of a row in the order given, as a table is read:
// two rows of fields A and B give A0, B0, A1, B1. A count of zero adds nothing.
void AddRows(std::vector<std::string>& texts, int count, std::initializer_list<FieldAccess> fields)
{
    for (int i = 0; i < count; ++i)
        for (const FieldAccess field : fields)
            texts.emplace_back(medical::TextOf(field(i)));
}

// What the medical document shows, in order, for the record file in the
// store.
std::vector<std::string> MedicalTexts()
{
    // Everything below is read from the store's globals, so a record file must have been loaded or
    // built first; KidInfo is dereferenced without a check. The order of the three tables also
    // fixes the order of the pages.
    std::vector<std::string> texts;
    const std::string name(FieldText(KidInfo->Name));
    texts.insert(texts.end(), {"Immunizations", name, "VACCINE", "TYPE", "DATE APPLIED", "REACTION",
                               "DOCTOR"});
    AddRows(texts, NumImmunize,
                           {RecordField<Immunizations, &Immunization::Vaccine>,
                            RecordField<Immunizations, &Immunization::Type>,
                            RecordField<Immunizations, &Immunization::Applied>,
                            RecordField<Immunizations, &Immunization::Reaction>,
                            RecordField<Immunizations, &Immunization::Doctor>});
    texts.insert(texts.end(), {"Medical Tests", name, "TEST", "DATE APPLIED", "REACTION", "DOCTOR"});
    AddRows(texts, NumMedical,
                          {RecordField<MedicalTests, &MedicalTest::Name>,
                           RecordField<MedicalTests, &MedicalTest::Applied>,
                           RecordField<MedicalTests, &MedicalTest::Reaction>,
                           RecordField<MedicalTests, &MedicalTest::Doctor>});
    texts.insert(texts.end(), {"Growth Record", name, "DATE", "AGE", "HEIGHT", "WEIGHT"});
    AddRows(texts, NumGrowth,
                           {RecordField<GrowthRecords, &GrowthRecord::Date>,
                            RecordField<GrowthRecords, &GrowthRecord::Age>,
                            RecordField<GrowthRecords, &GrowthRecord::Height>,
                            RecordField<GrowthRecords, &GrowthRecord::Weight>});
    return texts;
}

void LoadIntoStore(const std::string& path)
{
    // Collects what the loader reports, so that a failed load explains itself in the assertion's
    // output.
    std::ostringstream messages;
    ASSERT_EQ(LoadRecordFile(path, messages), 0) << messages.str();
}

// Prints a report of the example into a PDF without a word, on one page
// under the document's title, and loads the example into the store to
// tell what the page must show.
std::string PrintExample(const char* report, const char* title)
{
    const std::string pdf = Scratch(std::string(report) + ".pdf");
    // The checks on this run are EXPECT and not ASSERT because the function returns a string, and
    // gtest's fatal assertions need a function returning void. A failed run therefore still goes
    // on to the load below.
    const Finished run = RunNurvel({"--print", report, Example, "--pdf", pdf});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(PdfInfo(pdf, "Title"), title);
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "1");
    // The program ran as a process of its own and left this process's store alone, so the example
    // is loaded here as well. Callers must not read the counts or records before PrintExample
    // returns.
    LoadIntoStore(Example);
    return pdf;
}

}  // namespace

class CommandLineTest : public ::testing::Test {
protected:
    // Deletes everything in the current directory, subdirectories included, so the tests must be
    // run in a directory kept for them. A PDF left by an earlier test would otherwise spoil the
    // checks that no file was written.
    void SetUp() override
    {
        for (const auto& entry : std::filesystem::directory_iterator("."))
            std::filesystem::remove_all(entry.path());
    }
    // The store is global to the test process; emptying it keeps one test's records out of the
    // next test's expected texts.
    void TearDown() override { EmptyStore(); }
};

TEST_F(CommandLineTest, AllMedicalOfTheExampleAsPdf)
{
    const std::string pdf = PrintExample("all-medical", "Nurvel All Medical");
    // Without rows the headings alone would satisfy the search below, so the example must hold at
    // least one.
    ASSERT_GT(NumImmunize, 0);
    ExpectInOrder(PdfDrawnText(pdf), MedicalTexts());
}

TEST_F(CommandLineTest, AllIndexesOfTheExampleAsPdf)
{
    const std::string pdf = PrintExample("all-index", "Nurvel Print All Index");
    ASSERT_GT(NumPortrait, 0);
    std::vector<std::string> texts{"All Indexes", std::string(FieldText(KidInfo->Name)),
                                   "Portrait Index", "Portrait Title", "Date of Photo", "Bitmap File"};
    for (int i = 0; i < NumPortrait; ++i)
        texts.insert(texts.end(), {std::string(FieldText(Portraits[i]->Title)),
                                   std::string(FieldText(Portraits[i]->Date)),
                                   std::string(FieldText(Portraits[i]->File))});
    texts.insert(texts.end(), {"Contact Index", "Relationship", "Date of Photo", "Bitmap File"});
    for (int i = 0; i < NumContact; ++i)
        texts.insert(texts.end(), {std::string(FieldText(Contacts[i]->Relationship)),
                                   std::string(FieldText(Contacts[i]->Date))});
    // The fingerprint section comes last, and its headings are all that is looked for there.
    texts.insert(texts.end(), {"Fingerprint Index", "Print Title"});
    ExpectInOrder(PdfDrawnText(pdf), texts);
}

// The growth chart of the example: both charts in the units the records
// are written in, then each measurement with its percentiles.
TEST_F(CommandLineTest, GrowthChartOfTheExampleAsPdf)
{
    const std::string pdf = PrintExample("growth-chart", "Nurvel Growth Chart");
    ASSERT_GT(NumGrowth, 0);
    // The percentile labels are expected from the highest curve down, after both chart titles and
    // before the table's captions.
    std::vector<std::string> texts{"Growth Chart", std::string(FieldText(KidInfo->Name)),
                                   "Weight-for-age (lb), boys", "Length/height-for-age (in), boys",
                                   "WHO Child Growth Standards", "97th", "85th", "50th", "15th", "3rd",
                                   "DATE", "AGE", "WEIGHT", "PERCENTILE", "HEIGHT", "PERCENTILE"};
    // The expected percentiles come from calling the analysis here, so the test checks that the
    // sheet shows its results, not that the arithmetic behind them is right.
    const growth::Analysis analysis = medical::AnalyseGrowth();
    // Gives the percentile of the first point with this measure that has one, as an ordinal. When
    // there is none the result is empty, and ExpectInOrder skips it.
    const auto percentile = [](const growth::RecordResult& record, growth::Measure measure) {
        for (const growth::Point& point : record.points)
            if (point.measure == measure && point.percentile)
                return medical::PercentileOrdinal(*point.percentile);
        return std::string();
    };
    for (const growth::RecordResult& record : analysis.records) {
        // The analysis refers back to its source by index, so the record is looked up through that
        // and not through the position in the loop.
        const GrowthRecord& r = *GrowthRecords[record.index];
        texts.insert(texts.end(), {std::string(FieldText(r.Date)), std::string(FieldText(r.Age)),
                                   std::string(FieldText(r.Weight)),
                                   percentile(record, growth::Measure::WeightForAge),
                                   std::string(FieldText(r.Height)),
                                   percentile(record, growth::Measure::HeightForAge)});
    }
    ExpectInOrder(PdfDrawnText(pdf), texts);
}

// Three full tables on A4 at 1200 dpi: each on a page of its own, every row
// on paper.
TEST_F(CommandLineTest, FullTablesKeepEveryRow)
{
    // KidInfo has to exist before its fields can be set.
    ASSERT_TRUE(MakeEmptyKidInfo());
    SetField(KidInfo->Name, "Anna Example");
    AddImmunizations(32);
    AddMedicalTests(32);
    AddGrowthRecords(32);
    // WriteNurvel takes its target from the global FileName, so this must be set before the call;
    // the run below opens the same path.
    SetField(FileName, Scratch("full.kid"));
    ASSERT_TRUE(WriteNurvel());
    // Taken from the records in memory, while the program reads them back from the file. A row
    // lost in saving, loading or printing fails the test alike.
    const std::vector<std::string> expected = MedicalTexts();

    const std::string pdf = Scratch("full.pdf");
    const Finished run = RunNurvel({"--print", "all-medical", Scratch("full.kid"), "--pdf", pdf});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "3");
    ExpectInOrder(PdfDrawnText(pdf), expected);
}

TEST_F(CommandLineTest, PortraitSheetOfAFileWithoutPortraitsSaysSo)
{
    ASSERT_TRUE(MakeEmptyKidInfo());
    SetField(FileName, Scratch("none.kid"));
    ASSERT_TRUE(WriteNurvel());
    const Finished run =
        RunNurvel({"--print", "portrait", Scratch("none.kid"), "--pdf", Scratch("p.pdf")});
    EXPECT_EQ(run.exitCode, 1);
    // Compared whole, with the line end, so any further output on the error stream fails too.
    EXPECT_EQ(run.err, "No Portrait Selected: Choose a portrait before printing its sheet.\n");
    EXPECT_FALSE(std::filesystem::exists("p.pdf"));
}

// A record file that does not load is not printed: no file is left.
TEST_F(CommandLineTest, RecordFileThatDoesNotLoadLeavesNoPdf)
{
    // SetUp has emptied the directory and nothing creates missing.kid, so the load must fail.
    const Finished run =
        RunNurvel({"--print", "kidinfo", Scratch("missing.kid"), "--pdf", Scratch("kid.pdf")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err, "");
    EXPECT_FALSE(std::filesystem::exists(Scratch("kid.pdf")));
}

// One page setup: the options are spliced into the command line, and the size is compared as the
// beginning of pdfinfo's answer, so a paper name after it may be left out, as for legal.
struct PageCase {
    std::vector<std::string> options;
    const char* size;  // as pdfinfo gives it
};

// gtest finds this overload by argument-dependent lookup and uses it to show the parameter of a
// case. It must stay in the namespace of PageCase, or the output falls back to a dump of bytes.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.size; }

class CommandLinePageTest : public CommandLineTest, public ::testing::WithParamInterface<PageCase> {};

// --paper and --landscape set the page of the run, in either order; --paper
// alone prints upright.
TEST_P(CommandLinePageTest, PrintsOnThePageGiven)
{
    std::vector<std::string> arguments = {"--print", "growth", Example, "--pdf", Scratch("page.pdf")};
    // Position 3 is just after the record file, so the case for a4 becomes --print growth FILE
    // --paper a4 --pdf page.pdf.
    arguments.insert(arguments.begin() + 3, GetParam().options.begin(), GetParam().options.end());
    const Finished run = RunNurvel(arguments);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Cut to the length of the expected text, which makes this a comparison of beginnings.
    EXPECT_EQ(PdfInfo(Scratch("page.pdf"), "Page size").substr(0, std::string(GetParam().size).size()),
              GetParam().size);
}

// Sizes are in points, 72 to the inch: letter is 8.5 by 11 inches, so 612 x 792, and legal is 14
// inches long, so 1008. Landscape swaps the two numbers.
INSTANTIATE_TEST_SUITE_P(
    Pages, CommandLinePageTest,
    ::testing::Values(PageCase{{"--paper", "a4"}, "595 x 842 pts (A4)"},
                      PageCase{{"--paper", "letter"}, "612 x 792 pts (letter)"},
                      PageCase{{"--paper", "legal"}, "612 x 1008 pts"},
                      PageCase{{"--landscape", "--paper", "a4"}, "842 x 595 pts (A4)"},
                      PageCase{{"--paper", "letter", "--landscape"}, "792 x 612 pts (letter)"}));

TEST_F(CommandLineTest, WithoutPrinterOrPdfNothingIsPrinted)
{
    // Passes where the run sees no default printer, which is what the expected message reports.
    const Finished run = RunNurvel({"--print", "growth", Example});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.err.find("no default printer"), std::string::npos) << run.err;
}

TEST_F(CommandLineTest, PdfThatCannotBeWrittenIsReported)
{
    // The subdirectory named missing is never created, so the PDF has nowhere to go.
    const Finished run =
        RunNurvel({"--print", "kidinfo", Example, "--pdf", Scratch("missing/kid.pdf")});
    EXPECT_EQ(run.exitCode, 1);
    // Searching backwards from position 0 can match at the very start alone, so this asks whether
    // the message begins with the text. The path that follows is left open.
    EXPECT_EQ(run.err.rfind("Not Saved: Nurvel Personal Information was not saved as ", 0), 0u)
        << run.err;
}

// Needs neither the cleared directory nor the store, so it does not build on CommandLineTest.
class WrongCommandLineTest : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(WrongCommandLineTest, ShowsTheUsage)
{
    std::vector<std::string> arguments = GetParam();
    // Puts a real record file in place of the word FILE, so that a refusal is due to the arguments
    // and not to a file that cannot be opened.
    for (std::string& argument : arguments)
        if (argument == "FILE")
            argument = Example;
    const Finished run = RunNurvel(arguments);
    // Wrong arguments end with 2, while the runs above that fail after their arguments were
    // accepted end with 1.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.err.find("--print REPORT FILE [--pdf OUT.pdf]"), std::string::npos) << run.err;
    // None of the cases passes this report name, so it can come from the usage's own list of
    // reports.
    EXPECT_NE(run.err.find("all-medical"), std::string::npos);
}

// Covers arguments that are absent, unknown, misspelt or left over, and options without their
// value. A repeated option is refused too, even when both say the same, as with a4 given twice.
INSTANTIATE_TEST_SUITE_P(
    Arguments, WrongCommandLineTest,
    ::testing::Values(std::vector<std::string>{"--print"},
                      std::vector<std::string>{"--print", "growth"},
                      std::vector<std::string>{"--print", "heights", "FILE"},
                      std::vector<std::string>{"--print", "growth", "FILE", "--pdf"},
                      std::vector<std::string>{"--print", "growth", "FILE", "--pfd", "out.pdf"},
                      std::vector<std::string>{"--print", "growth", "FILE", "out.pdf"},
                      std::vector<std::string>{"--print", "growth", "FILE", "--paper", "a5"},
                      std::vector<std::string>{"--print", "growth", "FILE", "--paper"},
                      std::vector<std::string>{"--print", "growth", "FILE", "--landscape", "--landscape"},
                      std::vector<std::string>{"--print", "growth", "FILE", "--paper", "a4", "--paper", "a4"}));

// The sheet's foot gives the date where it is printed: east of the date
// line the day has begun before it has in Greenwich, west of it it ends
// later, so at any hour one of the two zones differs from Greenwich's date.
TEST_F(CommandLineTest, IdentificationSheetIsDatedInTheLocalZone)
{
    ASSERT_TRUE(MakeEmptyKidInfo());
    SetField(FileName, Scratch("dated.kid"));
    ASSERT_TRUE(WriteNurvel());
    // The signs in these names run the other way round: Etc/GMT-14 is 14 hours ahead of Greenwich
    // and Etc/GMT+12 is 12 hours behind. The first has another date from 10:00 UTC on, the second
    // until 12:00 UTC, so together they cover the whole day.
    for (const char* zone : {"Etc/GMT-14", "Etc/GMT+12"}) {
        const std::string pdf = Scratch("dated.pdf");
        // The zone is set for the run and not for the test process, which is why the expected date
        // is converted explicitly below.
        const Finished run = RunNurvel({"--print", "id-sheet", Scratch("dated.kid"), "--pdf", pdf},
                                       {std::string("TZ=") + zone});
        ASSERT_EQ(run.exitCode, 0) << zone << ": " << run.err;
        const QTimeZone timeZone(zone);
        // Without the zone's data on the machine the expected date would mean nothing, so the test
        // stops here.
        ASSERT_TRUE(timeZone.isValid()) << zone;
        // The C locale gives English month names whatever the language of the machine.
        const QString today =
            QLocale::c().toString(QDateTime::currentDateTimeUtc().toTimeZone(timeZone).date(), "MMMM d, yyyy");
        EXPECT_NE(PdfText(pdf).find("Printed " + today.toStdString()), std::string::npos)
            << zone << '\n' << PdfText(pdf);
    }
}

// A child with no portrait, no card and no contact still gets the sheet:
// the empty photo box says so, and the logo is its only picture.
TEST_F(CommandLineTest, IdentificationSheetOfAChildWithoutPortrait)
{
    ASSERT_TRUE(MakeEmptyKidInfo());
    SetField(KidInfo->Name, "Sam Example");
    SetField(KidInfo->Eyes, "Brown");
    SetField(FileName, Scratch("none.kid"));
    ASSERT_TRUE(WriteNurvel());
    const std::string pdf = Scratch("sheet.pdf");
    const Finished run = RunNurvel({"--print", "id-sheet", Scratch("none.kid"), "--pdf", pdf});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(PdfInfo(pdf, "Title"), "Nurvel Child Identification");
    const std::string text = PdfText(pdf);
    ExpectInOrder(WithoutBlanks(text), {"Child Identification", "Sam Example", "Allergies:", "Contacts:", "Printed"});
    // Looked for apart from the ordered list, as the place of these texts in the extracted text is
    // not fixed here. The blanks are kept in this copy.
    EXPECT_NE(text.find("No portrait"), std::string::npos) << text;
    EXPECT_NE(text.find("Brown"), std::string::npos) << text;
    // pdfimages lists one row per picture with its type. The first and last find of the type image
    // agree unless there is a second such row; masks are listed under other types and do not
    // count.
    const Finished images = RunProgram("pdfimages", {"-list", pdf});
    EXPECT_EQ(images.out.find(" image "), images.out.rfind(" image ")) << images.out;
}
