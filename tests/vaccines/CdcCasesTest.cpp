// The CDC's healthy-childhood test cases (data/test-cases.csv, from the CDSi
// test case workbook 4.45): each case written as a record file with its doses
// as "CVX nnn" and run through --vaccine-doses and --vaccines on its
// assessment date, compared dose by dose and for its vaccine group.
#include "tests/support/RunProgram.h"
#include "tests/support/Csv.h"

#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <string_view>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// One administered dose of a case, kept as the text of the sheet. The date and the code go into
// the record file, while the status and the reason are what the program's answer is compared with.
// LoadCases fills it by position, so the order of the fields must match the braces there.
struct Dose {
    std::string date, name, cvx, status, reason;
};

// One row of the sheet, with its doses gathered from the numbered columns. The forecast dates stay
// text and are compared as text with the program's CSV, so both must write a date the same way.
struct Case {
    std::string id, name, birth, gender, group, assessment;
    std::vector<Dose> doses;
    std::string status, forecastDose, earliest, recommended, pastDue;
};

// The workbook's group codes and the names the supporting data gives them.
const std::map<std::string, std::string> kGroupNames = {
    {"DTAP", "DTaP/Tdap/Td"}, {"POL", "Polio"},     {"HIB", "Hib"},          {"HepB", "HepB"},
    {"HepA", "HepA"},         {"MMR", "MMR"},       {"VAR", "Varicella"},    {"PCV", "Pneumococcal"},
    {"ROTA", "Rotavirus"},    {"HPV", "HPV"},       {"MCV", "Meningococcal"}, {"MENB", "Meningococcal B"},
};

// The antigens of each group, which the dose lines name.
const std::map<std::string, std::vector<std::string>> kAntigens = {
    {"DTaP/Tdap/Td", {"Diphtheria", "Tetanus", "Pertussis"}}, {"MMR", {"Measles", "Mumps", "Rubella"}},
    {"Polio", {"Polio"}}, {"Hib", {"Hib"}}, {"HepB", {"HepB"}}, {"HepA", {"HepA"}}, {"Varicella", {"Varicella"}},
    {"Pneumococcal", {"Pneumococcal"}}, {"Rotavirus", {"Rotavirus"}}, {"HPV", {"HPV"}},
    {"Meningococcal", {"Meningococcal"}}, {"Meningococcal B", {"Meningococcal B"}},
};

// Where the supporting data 4.64 gives another result than the workbook 4.45
// expects, the case, its dose, the result of the data and why.
struct Difference {
    std::string_view id;
    // Counted from 1; LoadCases takes 1 off it to index the doses.
    std::size_t dose;
    // Takes the place of the reason the sheet gives for that dose.
    std::string_view reason;
    std::string_view why;
};
constexpr Difference kDifferences[] = {
    {"2018-0022", 1, "Vaccine: Not Preferable or Allowable",
     "the HepB data 4.64 has no inadvertent vaccine; Hep B, adjuvanted (CVX 189) is allowable from "
     "18 years - 4 days, so at 18 years - 5 days it is neither preferable nor allowable"},
};

// Reads the sheet into one Case per row below the header. A sheet without rows gives no cases; a
// missing column, a row that is too short or a vaccine group absent from kGroupNames throws out of
// at() instead of testing empty text.
std::vector<Case> LoadCases()
{
    std::ifstream file(std::string(NURVEL_VACCINES_TEST_DATA) + "/test-cases.csv", std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const std::vector<Row> rows = ReadCsv(text.str());
    std::vector<Case> cases;
    if (rows.empty())
        return cases;
    // Columns are found by their header, so their order in the sheet does not matter.
    std::map<std::string, std::size_t> column;
    for (std::size_t i = 0; i < rows[0].size(); ++i)
        column[rows[0][i]] = i;
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const Row& row = rows[r];
        const auto at = [&](const std::string& name) { return row.at(column.at(name)); };
        Case one;
        one.id = at("CDC_Test_ID");
        one.name = at("Test_Case_Name");
        one.birth = at("DOB");
        one.gender = at("gender");
        one.group = kGroupNames.at(at("Vaccine_Group"));
        one.assessment = at("Assessment_Date");
        // A dose whose CVX column is empty is left out and the later ones move up, so the index in
        // doses plus 1 is the record number the program will print.
        for (int n = 1; n <= 7; ++n) {
            const std::string suffix = "_" + std::to_string(n);
            if (!at("CVX" + suffix).empty())
                one.doses.push_back({at("Date_Administered" + suffix), at("Vaccine_Name" + suffix), at("CVX" + suffix),
                                     at("Evaluation_Status" + suffix), at("Evaluation_Reason" + suffix)});
        }
        one.status = at("Series_Status");
        one.forecastDose = at("Forecast_#");
        one.earliest = at("Earliest_Date");
        one.recommended = at("Recommended_Date");
        one.pastDue = at("Past_Due_Date");
        // For 2018-0022 the first dose, index 0, gets the reason of the newer data before any test
        // sees the case. An entry naming a dose the case does not have throws.
        for (const Difference& difference : kDifferences)
            if (difference.id == one.id)
                one.doses.at(difference.dose - 1).reason = difference.reason;
        cases.push_back(one);
    }
    return cases;
}

// What a failing case prints of itself.
void PrintTo(const Case& one, std::ostream* out)
{
    *out << one.id << " " << one.name;
}

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Gives each case a folder for its record file and leaves the store, which is global to the
// process, empty for the next one.
class CdcCaseTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { std::filesystem::create_directories(m_folder); }
    void TearDown() override
    {
        EmptyStore();
        std::filesystem::remove_all(m_folder);
    }

    // Builds the child in the global store and writes it out, returning the path. It checks with
    // EXPECT because GoogleTest's ASSERT macros can stand only in functions that return void.
    std::string RecordFile(const Case& one)
    {
        // Without this the doses of the case before would be written into this file too.
        EmptyStore();
        EXPECT_TRUE(MakeEmptyKidInfo());
        SetField(KidInfo->Name, "Test Child");
        SetField(KidInfo->BirthDate, one.birth);
        SetField(KidInfo->Gender, one.gender);
        for (const Dose& dose : one.doses) {
            EXPECT_TRUE(MakeEmptyImmunize());
            // MakeEmptyImmunize leaves SelImmunize at the record it has just made.
            Immunization& record = *Immunizations[SelImmunize];
            // The code is written instead of the vaccine's name, so the case tests the schedule
            // and not the reading of names.
            SetField(record.Vaccine, "CVX " + dose.cvx);
            SetField(record.Applied, dose.date);
        }
        const std::string path = (m_folder / (one.id + ".kid")).string();
        // Set before WriteNurvel, which takes no path of its own.
        SetField(FileName, path);
        EXPECT_TRUE(WriteNurvel());
        return path;
    }

    // In the scratch folder of this test's process: tests run side by side.
    std::filesystem::path m_folder = std::filesystem::current_path() / ("cdc_cases_" + std::to_string(getpid()));
};

// The display variables are passed empty so that the run does not take over the platform the test
// binary has chosen; the options have to work without a display.
Finished RunNurvel(const std::string& option, const std::string& path, const std::string& on)
{
    return RunProgram(NURVEL_PROGRAM, {option, path, "--on", on},
                      {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="});
}

TEST_P(CdcCaseTest, EvaluatesAndForecastsAsTheCdcExpects)
{
    const Case& one = GetParam();
    SCOPED_TRACE(one.id + " " + one.name);
    const std::string path = RecordFile(one);

    // Exit code 0 also says that each name and date of the file was understood.
    const Finished doses = RunNurvel("--vaccine-doses", path, one.assessment);
    EXPECT_EQ(doses.exitCode, 0) << doses.err;
    const std::vector<Row> doseRows = ReadCsv(doses.out);
    const std::vector<std::string>& antigens = kAntigens.at(one.group);
    for (std::size_t n = 0; n < one.doses.size(); ++n) {
        const Dose& expected = one.doses[n];
        for (const Row& row : doseRows) {
            // The header falls out here because its first field is no number. A combination
            // vaccine also has lines for antigens of other groups, such as Hep B in a DTaP case,
            // and those are passed over.
            if (row.size() != 7 || row[0] != std::to_string(n + 1) ||
                std::ranges::find(antigens, row[4]) == antigens.end())
                continue;
            EXPECT_EQ(Lower(row[5]), Lower(expected.status)) << "dose " << n + 1 << " " << row[4];
            // The program gives every reason a dose is not valid; the case names one.
            const std::string reasons = "; " + Lower(row[6]) + ";";
            // An expected empty reason means the program may give none. Otherwise the separators
            // on both sides make a whole reason match: "; age: too young; interval: too soon;"
            // holds "; interval: too soon;", but a part such as "too soon" would not be found.
            if (expected.reason.empty())
                EXPECT_EQ(row[6], "") << "dose " << n + 1 << " " << row[4];
            else
                EXPECT_NE(reasons.find("; " + Lower(expected.reason) + ";"), std::string::npos)
                    << "dose " << n + 1 << " " << row[4] << ": " << row[6] << " has no " << expected.reason;
        }
    }

    const Finished groups = RunNurvel("--vaccines", path, one.assessment);
    EXPECT_EQ(groups.exitCode, 0) << groups.err;
    const std::vector<Row> groupRows = ReadCsv(groups.out);
    const auto row = std::ranges::find_if(groupRows, [&](const Row& r) { return !r.empty() && r[0] == one.group; });
    // An ASSERT, because the row is dereferenced below.
    ASSERT_NE(row, groupRows.end()) << groups.out;
    ASSERT_EQ(row->size(), 8u);
    EXPECT_EQ(Lower((*row)[1]), Lower(one.status));
    // The sheet's dose number and dates are compared just for a group that still has a dose to
    // come.
    if (Lower(one.status) == "not complete") {
        EXPECT_EQ((*row)[2], one.forecastDose);
        EXPECT_EQ((*row)[3], one.earliest);
        EXPECT_EQ((*row)[4], one.recommended);
        EXPECT_EQ((*row)[5], one.pastDue);
    }
}

INSTANTIATE_TEST_SUITE_P(Cdc, CdcCaseTest, ::testing::ValuesIn(LoadCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest takes letters, digits and underscores in these names, so
                             // the hyphen has to go: 2018-0022 becomes Case20180022.
                             std::string name = "Case" + info.param.id;
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
