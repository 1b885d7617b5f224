// nurvel --growth FILE.kid, run as a program, its CSV read back.
#include "tests/support/RunProgram.h"

#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"
#include "tests/support/Csv.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The CSV a run wrote, its last line ended as every other.
std::vector<Row> CsvOf(const std::string& out)
{
    // Only noted, so the rows are still read and compared. Empty output passes, as a run that
    // fails prints no CSV.
    EXPECT_TRUE(out.empty() || out.back() == '\n') << "the last line has no line end";
    return ReadCsv(out);
}

// The tests pick cells by these positions: 0 the date as written, 1 the age, 3 the value, 5 the z,
// 6 the percentile, 7 the note.
const Row kHeader = {"date", "age_days", "measure", "value", "unit", "z", "percentile", "note"};

// Writes record files through the program's own store, then runs the program on them as a separate
// process. The store is global to this process, so it is emptied before each file is built and
// after each test.
class GrowthCommandTest : public ::testing::Test {
protected:
    void SetUp() override { std::filesystem::create_directories(m_folder); }
    void TearDown() override
    {
        EmptyStore();
        std::filesystem::remove_all(m_folder);
    }

    // A record file of a child with these growth records (date, age, height, weight).
    std::string RecordFile(const std::string& name, const char* born, const char* gender,
                           const std::vector<std::array<const char*, 4>>& records)
    {
        // Two tests build a second file; without this the records of the first child would be
        // carried into it.
        EmptyStore();
        // Has to come before the fields are set, as they are written through KidInfo.
        EXPECT_TRUE(MakeEmptyKidInfo());
        SetField(KidInfo->Name, "Test Child");
        SetField(KidInfo->BirthDate, born);
        SetField(KidInfo->Gender, gender);
        for (const auto& record : records) {
            EXPECT_TRUE(MakeEmptyGrowth());
            // SelGrowth is relied on to point at the record just made, so nothing that changes the
            // selection may come between these lines.
            GrowthRecord& r = *GrowthRecords[SelGrowth];
            SetField(r.Date, record[0]);
            SetField(r.Age, record[1]);
            SetField(r.Height, record[2]);
            SetField(r.Weight, record[3]);
        }
        const std::string path = (m_folder / name).string();
        // WriteNurvel takes no path and gets it from FileName, which must therefore be set first.
        SetField(FileName, path);
        EXPECT_TRUE(WriteNurvel());
        return path;
    }

    // The option comes first, then the arguments as given; an empty list runs the option without a
    // file.
    Finished Growth(const std::vector<std::string>& arguments)
    {
        std::vector<std::string> command = {"--growth"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        // The display variables are passed empty: the command has to work where there is no
        // screen.
        return RunProgram(NURVEL_PROGRAM, command, {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="});
    }

    // In the scratch folder of this test's process: tests run side by side.
    std::filesystem::path m_folder = std::filesystem::current_path() / "growth_cli";
};

// The WHO's published values, as the program prints them.
TEST_F(GrowthCommandTest, PrintsTheWhoValues)
{
    // From 2020-01-01 four years are 1461 days, and 03/02/2024 lies 61 days further, which makes
    // 1522. With no height the record gives a single line, weight-for-age.
    const std::string girl = RecordFile("girl.kid", "2020-01-01", "Female", {{"03/02/2024", "", "", "17 kg"}});
    Finished run = Growth({girl});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(CsvOf(run.out),
              (std::vector<Row>{kHeader, {"03/02/2024", "1522", "weight-for-age", "17.00", "kg", "0.24", "59.5", ""}}));

    // The second record has no date: its age comes from "Birth" and its date cell stays empty.
    const std::string boy = RecordFile("boy.kid", "01/01/2020", "M",
                                       {{"01/01/2020", "Birth", "", "2.507 kg"}, {"", "Birth", "", "4.35 kg"}});
    run = Growth({boy});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(CsvOf(run.out),
              (std::vector<Row>{kHeader,
                                {"01/01/2020", "0", "weight-for-age", "2.51", "kg", "-1.88", "3.0", ""},
                                {"", "0", "weight-for-age", "4.35", "kg", "1.88", "97.0", ""}}));
}

// Every measure of a record in inches and pounds, in cm, kg and kg/m².
TEST_F(GrowthCommandTest, OneLinePerRecordAndMeasure)
{
    // At day 371 a record with height and weight has four measures. At eight years
    // weight-for-height no longer applies, which leaves three: seven lines and the header.
    const std::string path = RecordFile("sam.kid", "03/14/2017", "Boy",
                                        {{"March 20, 2018", "1 year", "30 in", "22 lb"},
                                         {"03/14/2025", "8 years", "4 ft 2 in", "55 lb"}});
    const Finished run = Growth({path});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    const std::vector<Row> rows = CsvOf(run.out);
    // Asserted, because the arrays below have seven entries and are read by row number.
    ASSERT_EQ(rows.size(), 8u) << run.out;
    const std::string measures[] = {"weight-for-age", "height-for-age", "bmi-for-age", "weight-for-height",
                                    "weight-for-age", "height-for-age", "bmi-for-age"};
    const std::string units[] = {"kg", "cm", "kg/m2", "kg", "kg", "cm", "kg/m2"};
    // 30 in are 76.20 cm and 22 lb are 9.98 kg, so the BMI is 9.979 / 0.762² = 17.19. 4 ft 2 in
    // are 50 in or 127.00 cm, and 55 lb are 24.95 kg, which gives 15.47.
    const std::string values[] = {"9.98", "76.20", "17.19", "9.98", "24.95", "127.00", "15.47"};
    // Row 0 is the header, so row i belongs to entry i - 1; rows 1 to 4 are the first record.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(rows[i].size(), 8u);
        EXPECT_EQ(rows[i][0], i <= 4 ? "March 20, 2018" : "03/14/2025");
        EXPECT_EQ(rows[i][1], i <= 4 ? "371" : "2922");
        EXPECT_EQ(rows[i][2], measures[i - 1]);
        EXPECT_EQ(rows[i][3], values[i - 1]);
        EXPECT_EQ(rows[i][4], units[i - 1]);
        // Only their presence counts here; the numbers themselves are checked in the test above.
        EXPECT_FALSE(rows[i][5].empty());
        EXPECT_FALSE(rows[i][6].empty());
        EXPECT_EQ(rows[i][7], "");
    }
}

// A record not plotted keeps its line with the reason, and the exit is 1;
// a flagged one is plotted, marked.
TEST_F(GrowthCommandTest, RecordsNotPlottedSayWhy)
{
    // Each record has a height or a weight but not both, so each gives one line and row i belongs
    // to record i.
    const std::string path = RecordFile("why.kid", "03/14/2017", "Male",
                                        {{"03/20/2018", "", "about 3 ft", ""},
                                         {"", "", "", "22 lb"},
                                         {"01/01/2016", "", "", "7 lb"},
                                         {"", "6 months", "", "2 kg"}});
    const Finished run = Growth({path});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    const std::vector<Row> rows = CsvOf(run.out);
    ASSERT_EQ(rows.size(), 5u) << run.out;
    // The age is known but the height is not: the value is empty while the unit is still printed.
    EXPECT_EQ(rows[1], (Row{"03/20/2018", "371", "height-for-age", "", "cm", "", "", "height \"about 3 ft\" not understood"}));
    // The reverse: 22 lb are converted and printed although there is no age to plot them at.
    EXPECT_EQ(rows[2], (Row{"", "", "weight-for-age", "9.98", "kg", "", "", "no date or age"}));
    EXPECT_EQ(rows[3], (Row{"01/01/2016", "", "weight-for-age", "3.18", "kg", "", "", "before the birth date"}));
    ASSERT_EQ(rows[4].size(), 8u);
    EXPECT_EQ(rows[4][1], "183");
    EXPECT_EQ(rows[4][7], "flagged");
    // Below -6 is the range in which weight-for-age is flagged; the z is printed all the same.
    EXPECT_LT(std::stod(rows[4][5]), -6);

    // The flagged record again, alone, since the other three already force exit 1 above. A flag by
    // itself leaves the exit at 0.
    const std::string flaggedOnly = RecordFile("flagged.kid", "03/14/2017", "Male", {{"", "6 months", "", "2 kg"}});
    EXPECT_EQ(Growth({flaggedOnly}).exitCode, 0);
}

TEST_F(GrowthCommandTest, WrongCommandLineOrUnreadableFileExitsWith2)
{
    // The folder exists but this file was never written. Nothing may reach the output, so that a
    // reader of the CSV does not take it for a child without records; the message goes to the
    // error stream.
    const Finished missing = Growth({(m_folder / "missing.kid").string()});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_EQ(missing.out, "");
    EXPECT_NE(missing.err, "");
    const Finished none = Growth({});
    EXPECT_EQ(none.exitCode, 2);
    EXPECT_NE(none.err.find("--growth"), std::string::npos) << none.err;
    // One file is taken at a time.
    EXPECT_EQ(Growth({"a.kid", "b.kid"}).exitCode, 2);
}

// The two examples: the brother in inches and pounds, the sister in cm and
// kg; every record plotted.
TEST_F(GrowthCommandTest, ExamplesArePlotted)
{
    for (const char* example : {"ex16clr.kid", "ex256clr.kid"}) {
        SCOPED_TRACE(example);
        const Finished run = Growth({std::string(NURVEL_DATA_DIR) + "/" + example});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        const std::vector<Row> rows = CsvOf(run.out);
        // Asserted before rows are picked by number; it also keeps the loop below from passing on
        // a nearly empty file.
        ASSERT_GT(rows.size(), 20u);
        EXPECT_EQ(rows[0], kHeader);
        EXPECT_EQ(rows[1][1], "0");
        // An empty note rules out flagged records too, not just those left unplotted.
        for (std::size_t i = 1; i < rows.size(); ++i) {
            ASSERT_EQ(rows[i].size(), 8u);
            EXPECT_NE(rows[i][5], "") << i;
            EXPECT_EQ(rows[i][7], "") << i;
        }
    }
}

}  // namespace
