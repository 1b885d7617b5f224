// nurvel --vaccines and --vaccine-doses, run as a program, their CSV read back.
#include "tests/support/RunProgram.h"
#include "tests/support/Csv.h"

#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The eight columns of --vaccines; the tests below address them by index, 1 being the status and 2
// the dose.
const Row kGroupHeader = {"group", "status", "dose", "earliest", "recommended", "past_due", "latest", "note"};
// The seven columns of --vaccine-doses, with the status at index 5 and the reason at index 6.
const Row kDoseHeader = {"record", "applied", "vaccine", "cvx", "antigen", "status", "reason"};
// The group at index i is expected in CSV row i + 1, since row 0 is the header. With twelve groups
// the output has 13 rows.
const std::vector<std::string> kGroupOrder = {"DTaP/Tdap/Td", "Polio", "Hib", "HepB", "HepA", "MMR", "Varicella",
                                              "Pneumococcal", "Rotavirus", "HPV", "Meningococcal", "Meningococcal B"};

// Writes record files into a folder of its own and runs the program on them as a separate process,
// so the exit code and both output streams are tested as a caller sees them.
class VaccineCommandTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_folder); }
    void TearDown() override
    {
        // The store is global, and what one test leaves in it would reach the next.
        EmptyStore();
        std::filesystem::remove_all(m_folder);
    }

    // A record file of a child with these immunizations (vaccine, type, applied).
    std::string RecordFile(const char* born, const char* gender,
                           const std::vector<std::array<const char*, 3>>& records)
    {
        // A test may call this more than once, and each file must hold just the records passed
        // this time.
        EmptyStore();
        EXPECT_TRUE(MakeEmptyKidInfo());
        SetField(KidInfo->Name, "Test Child");
        SetField(KidInfo->BirthDate, born);
        SetField(KidInfo->Gender, gender);
        for (const auto& record : records) {
            EXPECT_TRUE(MakeEmptyImmunize());
            // SelImmunize is the index of the record MakeEmptyImmunize has just added.
            Immunization& r = *Immunizations[SelImmunize];
            SetField(r.Vaccine, record[0]);
            SetField(r.Type, record[1]);
            SetField(r.Applied, record[2]);
        }
        // The same name each time: a second call in one test overwrites the first file, so the
        // program must have been run on that one before.
        const std::string path = (m_folder / "child.kid").string();
        SetField(FileName, path);
        EXPECT_TRUE(WriteNurvel());
        return path;
    }

    // The display variables are passed empty, so the options are tested without a display and
    // without the platform chosen for the test binary.
    static Finished Nurvel(const std::vector<std::string>& arguments)
    {
        return RunProgram(NURVEL_PROGRAM, arguments, {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="});
    }

    // The process number keeps test binaries that run at the same time out of each other's files.
    std::filesystem::path m_folder = std::filesystem::current_path() / ("vaccine_cli_" + std::to_string(getpid()));
};

// A baby of four months with the doses of two months: every group in its
// order, the two-month groups due again, the ones of later ages ahead.
TEST_F(VaccineCommandTest, GroupsInOrderWithTheirNextDose)
{
    // The record holds dates as month/day/year, while --on takes year-month-day; both forms are
    // used here on purpose of the two readers.
    const std::string path = RecordFile("01/15/2024", "Female",
                                        {{"Pediarix", "", "03/15/2024"},
                                         {"ActHIB", "", "03/15/2024"},
                                         {"Prevnar 20", "", "03/15/2024"},
                                         {"RotaTeq", "", "03/15/2024"},
                                         {"HepB", "birth dose", "01/16/2024"}});
    const Finished run = Nurvel({"--vaccines", path, "--on", "2024-05-20"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Row> rows = ReadCsv(run.out);
    // Checked with ASSERT because the rows are indexed below.
    ASSERT_EQ(rows.size(), 13u) << run.out;
    EXPECT_EQ(rows[0], kGroupHeader);
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_EQ(rows[i][0], kGroupOrder[i - 1]);
    // DTaP dose 2: 4 weeks after dose 1, recommended at 4 months, late from
    // 5 months + 4 weeks.
    EXPECT_EQ(rows[1], (Row{"DTaP/Tdap/Td", "Not Complete", "2", "2024-04-12", "2024-05-15", "2024-07-12", "", ""}));
    // Row 3 is Hib: the one ActHIB dose counts, so the second is next.
    EXPECT_EQ(rows[3][1], "Not Complete");
    EXPECT_EQ(rows[3][2], "2");
    // HepB: the birth dose and Pediarix at two months make dose 3 next.
    EXPECT_EQ(rows[4][2], "3");
    // MMR waits for the first birthday; late from 16 months + 4 weeks.
    EXPECT_EQ(rows[6], (Row{"MMR", "Not Complete", "1", "2025-01-15", "2025-01-15", "2025-06-11", "", ""}));
}

// Every record and antigen it counts for; the records not counted with
// their reasons; exit 1 when a name or a date was not understood.
TEST_F(VaccineCommandTest, DosesWithTheirStatusAndTheRecordsNotCounted)
{
    // One record for each outcome: too young, a name not understood, a date not understood, a date
    // before birth, a valid dose, and a second name not understood after a good record.
    const std::string path = RecordFile("2024-01-15", "F",
                                        {{"DTaP", "", "02/20/2024"},
                                         {"Shot 2", "", "03/15/2024"},
                                         {"MMR", "", "sometime"},
                                         {"IPV", "", "01/01/2023"},
                                         {"CVX 10", "", "03/15/2024"},
                                         {"Flu", "", "03/15/2024"}});
    const Finished run = Nurvel({"--vaccine-doses", path, "--on", "2024-05-20"});
    // The valid dose in the file does not change this: one record that was not understood is
    // enough for exit code 1.
    EXPECT_EQ(run.exitCode, 1) << run.err;
    // At five weeks DTaP is too young, and no DTaP vaccine is allowed before 6 weeks - 4 days.
    const std::string kTooYoung = "Age: Too Young; Vaccine: Not Preferable or Allowable";
    // Born on January 15, the child reaches 6 weeks on February 26, and 4 days less is February
    // 22. The dose of February 20 comes before that, so it fails for its age and for the vaccine,
    // once for each of the three antigens.
    const std::vector<Row> rows = ReadCsv(run.out);
    EXPECT_EQ(rows, (std::vector<Row>{
                        kDoseHeader,
                        {"1", "2024-02-20", "DTaP, unspecified formulation", "107", "Diphtheria", "Not Valid", kTooYoung},
                        {"1", "2024-02-20", "DTaP, unspecified formulation", "107", "Pertussis", "Not Valid", kTooYoung},
                        {"1", "2024-02-20", "DTaP, unspecified formulation", "107", "Tetanus", "Not Valid", kTooYoung},
                        {"2", "", "", "", "", "", "vaccine \"Shot 2\" not understood"},
                        {"3", "", "", "", "", "", "date \"sometime\" not understood"},
                        {"4", "", "", "", "", "", "before the birth date"},
                        {"5", "2024-03-15", "IPV", "10", "Polio", "Valid", ""},
                        {"6", "", "", "", "", "", "vaccine \"Flu\" not understood"},
                    }))
        << run.out;

    // Two doses a day apart: the second is too early by the child's age and by the interval, and
    // both reasons must be listed. Both records can be read, so the exit code is 0 although a dose
    // is not valid.
    const std::string understood = RecordFile("2024-01-15", "F", {{"IPV", "", "03/15/2024"}, {"IPV", "", "03/16/2024"}});
    const Finished valid = Nurvel({"--vaccine-doses", understood, "--on", "2024-05-20"});
    EXPECT_EQ(valid.exitCode, 0) << valid.err;
    // Index 2 is the second record's line, after the header and the line of the first.
    EXPECT_EQ(ReadCsv(valid.out)[2],
              (Row{"2", "2024-03-16", "IPV", "10", "Polio", "Not Valid", "Age: Too Young; Interval: Too Soon"}));
}

// No birth date: every group says so and none is assessed.
TEST_F(VaccineCommandTest, NoBirthDateIsSaid)
{
    const std::string path = RecordFile("", "F", {{"IPV", "", "03/15/2024"}});
    const Finished run = Nurvel({"--vaccines", path, "--on", "2024-05-20"});
    // A missing birth date is told in the note column and is no failure of the run.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Row> rows = ReadCsv(run.out);
    ASSERT_EQ(rows.size(), 13u);
    // The group's name and the note are filled and the six columns between them stay empty.
    EXPECT_EQ(rows[1], (Row{"DTaP/Tdap/Td", "", "", "", "", "", "", "no birth date: write it in the personal information"}));
}

// Anything that keeps the program from assessing the file gives exit code 2, apart from the 1 for
// records not understood. For a missing file or a wrong date, standard output must stay empty so
// that no caller reads half a table.
TEST_F(VaccineCommandTest, WrongCommandLineOrUnreadableFileExitsWith2)
{
    const std::string path = RecordFile("2024-01-15", "F", {});
    for (const char* option : {"--vaccines", "--vaccine-doses"}) {
        SCOPED_TRACE(option);
        const Finished missing = Nurvel({option, (m_folder / "missing.kid").string()});
        EXPECT_EQ(missing.exitCode, 2);
        EXPECT_EQ(missing.out, "");
        EXPECT_NE(missing.err, "");
        // The message has to name the option that lacks its file.
        const Finished none = Nurvel({option});
        EXPECT_EQ(none.exitCode, 2);
        EXPECT_NE(none.err.find(option), std::string::npos) << none.err;
        // An --on with no date after it is refused, and so is an option the program does not know.
        EXPECT_EQ(Nurvel({option, path, "--on"}).exitCode, 2);
        EXPECT_EQ(Nurvel({option, path, "--at", "2024-05-20"}).exitCode, 2);
        // Another order of the fields, a day February does not have, a month without its leading
        // zero, and a word.
        for (const char* date : {"05/20/2024", "2024-02-30", "2024-5-20", "tomorrow"}) {
            const Finished wrong = Nurvel({option, path, "--on", date});
            EXPECT_EQ(wrong.exitCode, 2) << date;
            EXPECT_EQ(wrong.out, "") << date;
        }
        // The date may be left out; this also shows that the file itself was not the cause of the
        // refusals above.
        EXPECT_EQ(Nurvel({option, path}).exitCode, 0);
    }
}

// The two examples: every record understood. The brother's are counted;
// the sister's were copied from his and lie before her birth.
TEST_F(VaccineCommandTest, ExamplesAreUnderstood)
{
    for (const char* example : {"ex16clr.kid", "ex256clr.kid"}) {
        SCOPED_TRACE(example);
        const std::string file = std::string(NURVEL_DATA_DIR) + "/" + example;
        // A fixed date keeps the result the same whenever the test runs.
        const Finished groups = Nurvel({"--vaccines", file, "--on", "2026-12-18"});
        EXPECT_EQ(groups.exitCode, 0) << groups.err;
        const std::vector<Row> rows = ReadCsv(groups.out);
        ASSERT_EQ(rows.size(), 13u);
        for (std::size_t i = 1; i < rows.size(); ++i)
            EXPECT_NE(rows[i][1], "") << rows[i][0];
        const Finished doses = Nurvel({"--vaccine-doses", file, "--on", "2026-12-18"});
        EXPECT_EQ(doses.exitCode, 0) << doses.out;
        const std::vector<Row> lines = ReadCsv(doses.out);
        // Without this a table with no records would pass, since the loop below would have nothing
        // to check.
        ASSERT_GT(lines.size(), 5u);
        for (std::size_t i = 1; i < lines.size(); ++i) {
            // Every line of the first example must be a valid dose. In the second the status is
            // empty and the reason column carries the text.
            if (std::string(example) == "ex16clr.kid")
                EXPECT_EQ(lines[i][5], "Valid") << doses.out;
            else
                EXPECT_EQ(lines[i][6], "before the birth date") << doses.out;
        }
    }
}

// The report on paper through --print: the groups, the source and the
// records not counted, on the report page.
TEST_F(VaccineCommandTest, ReportImmunizationsDueAsPdf)
{
    // The second record lacks both a known vaccine and a date; the report must give the vaccine as
    // the reason, which is looked at first.
    const std::string path = RecordFile("01/15/2024", "Female", {{"Pediarix", "", "03/15/2024"}, {"Shot 2", "", ""}});
    const std::string pdf = (m_folder / "due.pdf").string();
    const Finished run = Nurvel({"--print", "vaccines-due", path, "--pdf", pdf});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The last argument sends the text to standard output, and -layout keeps the words of a line
    // together so that whole phrases can be searched for.
    const Finished text = RunProgram("/usr/bin/pdftotext", {"-layout", pdf, "-"});
    ASSERT_EQ(text.exitCode, 0) << text.err;
    for (const char* shown : {"Immunizations Due", "Test Child", "LATE: Not Complete", "Meningococcal B",
                              "Source: ACIP schedule, CDC CDSi supporting data 4.64.",
                              "The child's doctor decides which doses to give.",
                              "Record 2 (Shot 2): not counted, vaccine \"Shot 2\" not understood"})
        EXPECT_NE(text.out.find(shown), std::string::npos) << shown << "\n" << text.out;
}

}  // namespace
