// A record file filled to every limit, every field at its full width, each
// report of it printed by the command line into a PDF on A4, Letter and A4
// landscape, read back with pdftotext: every page ending with the foot that
// names the document, the page and the child, every field whole and in order,
// every word inside the page less 10 mm, no word over another.
#include "PrintFixture.h"

#include "printing/PrintJob.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QRegularExpression>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <initializer_list>
#include <map>

namespace {

// A text of width - 1 characters (the field's room before its NUL): the tag,
// then words of wide letters; every field gets its own tag.
template <std::size_t N>
std::string Fill(Text<N>& field, const std::string& tag)
{
    std::string text = tag;
    static constexpr char Word[] = " MWMWMWM";
    // Repeats the eight characters of Word, without its NUL, until the field is full. With N = 10
    // and the tag "Nm" the result is the nine characters "Nm MWMWMW".
    for (std::size_t i = 0; text.size() < N - 1; ++i)
        text += Word[i % (sizeof Word - 1)];
    // Cuts a tag that is itself longer than the field. The returned text is therefore exactly what
    // the field holds.
    text.resize(N - 1);
    SetField(field, text);
    return text;
}

// Each report's texts in the order they are drawn.
using Texts = std::vector<std::string>;

// What the test needs after the store is emptied: the child's name for the page feet, and the
// expected texts under the name each report has on the command line.
struct FullRecord {
    std::string name;
    std::map<std::string, Texts> reports;
};

std::string Tag(char kind, int n) { return kind + std::to_string(n); }

// Fills the store record by record, collects the texts each report must show, and writes the store
// to path. It returns a value, so it checks with EXPECT; ASSERT would need a void function.
FullRecord MakeFullRecord(const std::string& path)
{
    FullRecord full;
    EXPECT_TRUE(MakeEmptyKidInfo());
    Personal& kid = *KidInfo;
    const std::string name = Fill(kid.Name, "Nm");
    full.name = name;
    // Street, then city and state as one text, zip and phone. Other lists take them by position,
    // so the order matters beyond this block.
    Texts address = {Fill(kid.Street, "St")};
    const std::string city = Fill(kid.City, "Ci");
    address.push_back(city + ", " + Fill(kid.St, "Sa"));
    address.push_back(Fill(kid.Zip, "Zp"));
    address.push_back(Fill(kid.Phone, "Ph"));
    const std::string age = Fill(kid.Age, "Ag"), height = Fill(kid.Height, "Ht");
    const std::string race = Fill(kid.Race, "Ra"), weight = Fill(kid.Weight, "Wt");
    const std::string sex = Fill(kid.Gender, "Sx"), hair = Fill(kid.Hair, "Hr");
    const std::string born = Fill(kid.BirthDate, "Bd"), eyes = Fill(kid.Eyes, "Ey");
    const std::string allergies = Fill(AllergyTxt, "Al"), marks = Fill(MarkTxt, "Mk");
    const std::string history = Fill(HistTxt, "Hi");

    // Later reports add entries to the map, but std::map does not move its elements, so this
    // reference and those below stay valid.
    Texts& kidinfo = full.reports["kidinfo"];
    kidinfo = {"Description", name};
    kidinfo.insert(kidinfo.end(), address.begin(), address.end());
    kidinfo.insert(kidinfo.end(),
                   {"Age:", age, "Height:", height, "Race:", race, "Weight:", weight, "Sex:", sex,
                    "Hair:", hair, "Born:", born, "Eyes:", eyes, "Allergies:", allergies,
                    "Identifying Marks:", marks, "History:", history});

    // Here the zip, address[2], shares the line with city and state. Both headings come before
    // both texts, unlike in the kidinfo report.
    full.reports["id-sheet"] = {"Child Identification", name, age, born, sex, race, height, weight, hair, eyes,
                                address[0], city + ", " + FieldText(kid.St).data() + " " + address[2], address[3],
                                "Allergies:", "Identifying Marks:", allergies, marks};

    Texts& immunizations = full.reports["immunizations"];
    immunizations = {"Immunizations", name, "VACCINE", "TYPE", "DATE APPLIED", "REACTION", "DOCTOR"};
    for (int n = 0; n < 32; ++n) {
        EXPECT_TRUE(MakeEmptyImmunize());
        Immunization& r = *Immunizations[SelImmunize];
        // The elements of a braced list are evaluated from left to right. Fill writes each field
        // and returns its text, so the record is filled and its row is listed in column order in
        // one step.
        immunizations.insert(immunizations.end(),
                             {Fill(r.Vaccine, Tag('V', n)), Fill(r.Type, Tag('T', n)),
                              Fill(r.Applied, Tag('A', n)), Fill(r.Reaction, Tag('R', n)),
                              Fill(r.Doctor, Tag('D', n))});
    }
    Texts& medical = full.reports["medical-tests"];
    medical = {"Medical Tests", name, "TEST", "DATE APPLIED", "REACTION", "DOCTOR"};
    for (int n = 0; n < 32; ++n) {
        EXPECT_TRUE(MakeEmptyMedical());
        MedicalTest& r = *MedicalTests[SelMedical];
        medical.insert(medical.end(), {Fill(r.Name, Tag('N', n)), Fill(r.Applied, Tag('A', n)),
                                       Fill(r.Reaction, Tag('R', n)), Fill(r.Doctor, Tag('D', n))});
    }
    Texts& growth = full.reports["growth"];
    growth = {"Growth Record", name, "DATE", "AGE", "HEIGHT", "WEIGHT"};
    for (int n = 0; n < 32; ++n) {
        EXPECT_TRUE(MakeEmptyGrowth());
        GrowthRecord& r = *GrowthRecords[SelGrowth];
        growth.insert(growth.end(), {Fill(r.Date, Tag('D', n)), Fill(r.Age, Tag('A', n)),
                                     Fill(r.Height, Tag('H', n)), Fill(r.Weight, Tag('W', n))});
    }
    // Texts that read as no date, age or measure: every record is listed
    // as not plotted, each with the whole text it could not read.
    Texts& chart = full.reports["growth-chart"];
    chart = {"Growth Chart", name};
    // Only the dates are listed. The search in the test allows other text between two values, so
    // the rest of each entry does not disturb it.
    for (int n = 0; n < 32; ++n)
        chart.emplace_back(FieldText(GrowthRecords[n]->Date));
    // Joins three lists, so it has to come after they are complete.
    Texts& all = full.reports["all-medical"];
    for (const char* report : {"immunizations", "medical-tests", "growth"})
        all.insert(all.end(), full.reports[report].begin(), full.reports[report].end());

    // Rows are gathered while the records are filled and used twice, for the single index and for
    // the combined one.
    Texts portraitRows, contactRows, printRows;
    Texts& portrait = full.reports["portrait"];
    for (int n = 0; n < 19; ++n) {
        EXPECT_TRUE(MakeEmptyPortrait());
        Portrait& r = *Portraits[SelPortrait];
        const std::string title = Fill(r.Title, Tag('T', n)), date = Fill(r.Date, Tag('D', n));
        portraitRows.insert(portraitRows.end(), {title, date, Fill(r.File, Tag('F', n))});
        // Assigned anew for each portrait, so the report is expected to show the last of the 19.
        // The lower-case tags keep its details apart from the title, date and file; hair has c
        // because h is the height.
        portrait = {"Portrait", Fill(r.Name, Tag('N', n)), title, date,
                    "Age:",     Fill(r.Age, Tag('a', n)),   "Race:", Fill(r.Race, Tag('r', n)),
                    "Sex:",     Fill(r.Gender, Tag('s', n)), "Height:", Fill(r.Height, Tag('h', n)),
                    "Weight:",  Fill(r.Weight, Tag('w', n)), "Hair:", Fill(r.Hair, Tag('c', n)),
                    "Eyes:",    Fill(r.Eyes, Tag('e', n)),   "Born:", Fill(r.BirthDate, Tag('b', n))};
    }
    Texts& contacts = full.reports["contacts"];
    contacts = {"Contacts", name};
    contacts.insert(contacts.end(), address.begin(), address.end());
    for (int n = 0; n < 10; ++n) {
        EXPECT_TRUE(MakeEmptyContact());
        Contact& r = *Contacts[SelContact];
        // Kept for the index rows below, which begin with the same text.
        const std::string relationship = Fill(r.Relationship, Tag('R', n));
        contacts.insert(contacts.end(), {relationship, Fill(r.Name, Tag('N', n)),
                                         Fill(r.Street, Tag('S', n))});
        const std::string contactCity = Fill(r.City, Tag('C', n));
        contacts.insert(contacts.end(), {contactCity + ", " + Fill(r.St, Tag('T', n)),
                                         Fill(r.Zip, Tag('Z', n)), Fill(r.Phone, Tag('P', n))});
        contactRows.insert(contactRows.end(),
                           {relationship, Fill(r.Date, Tag('D', n)), Fill(r.File, Tag('F', n))});
    }
    for (int n = 0; n < 14; ++n) {
        EXPECT_TRUE(MakeEmptyPrint());
        Print& r = *Prints[SelPrint];
        printRows.insert(printRows.end(), {Fill(r.Title, Tag('T', n)), Fill(r.Date, Tag('D', n)),
                                           Fill(r.File, Tag('F', n))});
    }
    // Takes its texts by value and returns the extended copy, so allIndexes can be passed back in
    // to gain one section after another.
    const auto index = [](Texts texts, std::initializer_list<const char*> headers, const Texts& rows) {
        texts.insert(texts.end(), headers.begin(), headers.end());
        texts.insert(texts.end(), rows.begin(), rows.end());
        return texts;
    };
    full.reports["portrait-index"] = index({"Portrait Index", name},
                                           {"Portrait Title", "Date of Photo", "Bitmap File"}, portraitRows);
    full.reports["contact-index"] = index({"Contacts Index", name},
                                          {"Relationship", "Date of Photo", "Bitmap File"}, contactRows);
    full.reports["print-index"] = index({"Fingerprint Index", name},
                                        {"Print Title", "Date of Photo", "Bitmap File"}, printRows);
    Texts allIndexes = index({"All Indexes", name},
                             {"Portrait Index", "Portrait Title", "Date of Photo", "Bitmap File"}, portraitRows);
    allIndexes = index(allIndexes, {"Contact Index", "Relationship", "Date of Photo", "Bitmap File"}, contactRows);
    full.reports["all-index"] =
        index(allIndexes, {"Fingerprint Index", "Print Title", "Date of Photo", "Bitmap File"}, printRows);

    // WriteNurvel takes no path; it is given the file through FileName.
    SetField(FileName, path);
    EXPECT_TRUE(WriteNurvel());
    return full;
}

// A word's rectangle in points, with y counted downwards from the top of the page, as pdftotext
// gives it.
struct Box {
    double xMin, yMin, xMax, yMax;
    std::string word;
};

struct Page {
    double width = 0, height = 0;
    std::vector<Box> words;
};

std::vector<Page> WordBoxes(const std::string& pdf)
{
    const QString html = QString::fromStdString(RunProgram("pdftotext", {"-bbox", pdf, "-"}).out);
    std::vector<Page> pages;
    // One pattern with two alternatives: groups 1 and 2 are filled for a page, groups 3 to 7 for a
    // word.
    static const char Pattern[] = R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.]+)" )re"
                                  R"re(yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re";
    static const QRegularExpression element(QString::fromLatin1(Pattern));
    // Matches come in the order of the output, so a word belongs to the page pushed last.
    for (auto match = element.globalMatch(html); match.hasNext();) {
        const QRegularExpressionMatch m = match.next();
        if (!m.captured(1).isEmpty())
            pages.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(), {}});
        else if (!pages.empty())
            pages.back().words.push_back({m.captured(3).toDouble(), m.captured(4).toDouble(),
                                          m.captured(5).toDouble(), m.captured(6).toDouble(),
                                          m.captured(7).toStdString()});
    }
    return pages;
}

struct PaperCase {
    // Becomes part of the PDF's file name, so the papers do not overwrite one another's output.
    const char* name;
    std::vector<std::string> options;
};

const PaperCase Papers[] = {
    {"a4", {"--paper", "a4"}},
    {"letter", {"--paper", "letter"}},
    {"a4-landscape", {"--paper", "a4", "--landscape"}},
};

// 10 mm in points.
constexpr double Margin = 72 / 2.54;

}  // namespace

class FullRecordPrintTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // The folder has to exist before MakeFullRecord writes the record file into it.
        std::filesystem::create_directories(Folder());
        s_full = new FullRecord(MakeFullRecord(Folder() + "/full.kid"));
        // The reports are printed by separate runs of the program that read the file, and s_full
        // holds its own copies of the texts, so the store is no longer needed.
        EmptyStore();
    }
    static void TearDownTestSuite()
    {
        delete s_full;
        s_full = nullptr;
    }
    static std::string Folder() { return Scratch("full-record"); }
    static FullRecord* s_full;
};

FullRecord* FullRecordPrintTest::s_full = nullptr;

TEST_F(FullRecordPrintTest, EveryReportOnEveryPaperShowsEveryValueWithinTheMargins)
{
    for (const PaperCase& paper : Papers) {
        for (const auto& [report, texts] : s_full->reports) {
            SCOPED_TRACE(std::string(report) + " on " + paper.name);
            const std::string pdf = Folder() + '/' + report + '-' + paper.name + ".pdf";
            std::vector<std::string> arguments = {"--print", report, Folder() + "/full.kid", "--pdf", pdf};
            arguments.insert(arguments.end(), paper.options.begin(), paper.options.end());
            const Finished run = RunNurvel(arguments);
            // Without a PDF nothing below can be checked, so a failed run stops the test here.
            ASSERT_EQ(run.exitCode, 0) << run.err;

            // Every page ends with its foot: the document, its page number
            // and the child's name. The values are read without the feet.
            const std::vector<std::string> pages = PdfDrawnPages(pdf);
            ASSERT_FALSE(pages.empty());
            // Page texts are joined without their feet, so a value that runs over a page break is
            // still found whole.
            std::string raw;
            for (std::size_t n = 0; n < pages.size(); ++n) {
                // For the second of three pages this is the document name, a middle dot in UTF-8,
                // "Page2of3" and the child's name. Blanks are taken out, so spacing and line
                // breaks do not count.
                const std::string foot = WithoutBlanks(std::string(FindPrintCommand(report)->docName) +
                                                       "\xC2\xB7Page" + std::to_string(n + 1) + "of" +
                                                       std::to_string(pages.size()) + s_full->name);
                // Guards the subtraction in the next lines, which would wrap round for a page
                // shorter than its foot.
                ASSERT_GE(pages[n].size(), foot.size()) << "page " << n + 1;
                EXPECT_EQ(pages[n].substr(pages[n].size() - foot.size()), foot) << "page " << n + 1;
                raw += pages[n].substr(0, pages[n].size() - foot.size());
            }
            std::size_t at = 0;
            for (const std::string& text : texts) {
                // Each search starts behind the previous value, which proves the order and makes a
                // repeated label such as "Date of Photo" appear once for each time it is listed.
                const std::size_t found = raw.find(WithoutBlanks(text), at);
                ASSERT_NE(found, std::string::npos) << '"' << text << "\" not found whole after " << at;
                at = found + WithoutBlanks(text).size();
            }

            for (const Page& page : WordBoxes(pdf)) {
                ASSERT_FALSE(page.words.empty());
                for (std::size_t i = 0; i < page.words.size(); ++i) {
                    const Box& w = page.words[i];
                    EXPECT_GE(w.xMin, Margin - 0.01) << w.word;
                    EXPECT_GE(w.yMin, Margin - 0.01) << w.word;
                    // On upright A4, 595.28 points wide, a word may reach 566.93 points plus the
                    // slack of a hundredth.
                    EXPECT_LE(w.xMax, page.width - Margin + 0.01) << w.word;
                    EXPECT_LE(w.yMax, page.height - Margin + 0.01) << w.word;
                    // Type of at least 7 points: the box is the font's
                    // ascent and descent, 1.164 times its size.
                    EXPECT_GE((w.yMax - w.yMin) / 1.164, 7.0 - 0.01) << w.word;
                    // Lines follow at the height of the font's cell in whole
                    // device pixels, a twentieth of a point below the box
                    // pdftotext gives its glyphs.
                    for (std::size_t j = i + 1; j < page.words.size(); ++j) {
                        const Box& v = page.words[j];
                        // The shared width, negative when the words stand apart. Spans of 10 to 50
                        // and 45 to 80 share 50 - 45 = 5 points.
                        const double across = std::min(w.xMax, v.xMax) - std::max(w.xMin, v.xMin);
                        const double down = std::min(w.yMax, v.yMax) - std::max(w.yMin, v.yMin);
                        // Both must exceed the slack: words on one line share their height and
                        // words in one column share their width, and neither alone is an overlap.
                        EXPECT_FALSE(across > 0.05 && down > 0.05)
                            << '"' << w.word << "\" overlaps \"" << v.word << '"';
                    }
                }
            }
        }
    }
}
