// The contact addresses report and the indexes.
#include "PrintFixture.h"

#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <tuple>

namespace {

constexpr int Width = 4800;  // adjust 3 with a yardstick of 300
// The expected scale factor: fonts go through Scaled with it and device offsets are multiples of
// it, so 10 * A is 30 units. It depends on Width and the 300 passed to TestPrinter, so the three
// change together.
constexpr int A = 3;

}  // namespace

class ContactsReportTest : public ReportFixture, public ::testing::WithParamInterface<int> {};

// Two blocks to a row, even contacts at x 30 and odd ones at the middle of
// the page, both of a row on one line; each block is 7 lines and 10 a high.
TEST_P(ContactsReportTest, BlocksTwoToARow)
{
    const int count = GetParam();
    AddContacts(count);
    // A text that no contact carries, so the address block above the contacts can be found by its
    // phone line.
    SetField(KidInfo->Phone, "555-0118");
    TestPrinter printer(Width, 20000, 300);
    int next = 0;
    const auto calls = Record(printer, &TKidFrame::PrintContacts, 0, &next);
    const int h40 = LineHeight(Scaled(hKidFont40, A));
    const int yinc = LineHeight(Scaled(hKidFont30, A));
    // The last line of a block starts at 10 * A + 5 * yinc and ends one yinc further down, which
    // leaves one blank line before the next row.
    const int block = 7 * yinc + 10 * A;

    const int phoneY = h40 + 3 * yinc;
    EXPECT_EQ(TextCall(calls, "555-0118").y, phoneY);

    // The loop keeps y at the top of the row after the last block. With three contacts the first
    // block moves it down, the second takes it back to share the row, and the third starts the
    // second row, so it ends two blocks down. With none it stays here.
    int y = phoneY + 3 * yinc;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i + 1);
        const int x = i % 2 == 0 ? 30 : Width / 2;
        if (i % 2 == 1)
            y -= block;
        const DrawCall relationship = TextCall(calls, "R" + n);
        EXPECT_EQ(std::tie(relationship.x, relationship.y), std::tie(x, y)) << n;
        EXPECT_EQ(relationship.font, Scaled(hKidFont40, A)) << n;
        // The number is the line within the block. These texts stand 10 * A right of the
        // relationship, at 60 or 2430, and city and state are drawn as one text.
        const std::tuple<std::string, int> lines[] = {
            {"N" + n, 1}, {"S" + n, 2}, {"C" + n + ", T" + n, 3}, {"Z" + n, 4}, {"P" + n, 5}};
        for (const auto& [text, line] : lines) {
            const DrawCall call = TextCall(calls, text);
            EXPECT_EQ(std::tie(call.x, call.y),
                      std::make_tuple(x + 10 * A, y + 10 * A + line * yinc))
                << text;
        }
        y += block;
    }
    // The end position lies under the whole last row, even when a single block stands in it.
    EXPECT_EQ(next, y);
    // With an odd count the last row's right half stays empty.
    if (count % 2 == 1) {
        const int lastRow = TextCall(calls, "R" + std::to_string(count)).y;
        for (const DrawCall& call : TextCalls(calls)) {
            if (call.y >= lastRow) {
                EXPECT_LT(call.x, Width / 2) << call.text;
            }
        }
    }
}

// No contacts leaves just the address block to check, 3 gives a half-filled last row, and 10 fills
// five rows.
INSTANTIATE_TEST_SUITE_P(Counts, ContactsReportTest, ::testing::Values(0, 3, 10));

// On a page that holds two rows of blocks under the heading, the third row
// starts the next page at its top; nothing is drawn below a page.
class ContactsPageTest : public ReportFixture {};

TEST_F(ContactsPageTest, RowThatWouldNotFitStartsTheNextPage)
{
    AddContacts(6);
    const int h40 = LineHeight(Scaled(hKidFont40, A));
    const int yinc = LineHeight(Scaled(hKidFont30, A));
    const int block = 7 * yinc + 10 * A;
    // The same place as in the test above: the phone at h40 + 3 * yinc and three more lines under
    // it.
    const int firstRow = h40 + 6 * yinc;
    // Half a block is left under the second row. That is less than the third row's text needs, so
    // contacts 5 and 6 have to move on.
    const int height = firstRow + 2 * block + block / 2;
    TestPrinter printer(Width, height, 300);
    const auto calls = Record(printer, &TKidFrame::PrintContacts);
    int pages = 0;
    for (const DrawCall& call : calls) {
        // Calls are walked in the order they were drawn, so the count at a text is the index of
        // its page, with 0 for the first.
        pages += call.op == DrawCall::Op::NewFrame;
        if (call.op == DrawCall::Op::Text) {
            EXPECT_LE(call.y + LineHeight(call.font), height) << call.text;
            if (call.text == "R5" || call.text == "R6") {
                EXPECT_EQ(pages, 1) << call.text;
                EXPECT_EQ(call.y, 0) << call.text;
            }
        }
    }
    // The fifth and sixth contacts share a row, so the sixth must not bring about a second break.
    EXPECT_EQ(pages, 1);
}

struct IndexCase {
    int (*report)(platform::Surface&, int);
    const char* title;
    const char* headers[3];
    void (*add)(int);
    // Joined with the record number to give the expected text, so 'R' becomes "R1" for the first
    // contact.
    char firstField;  // the letter of the first column's texts
    // Set where the headers stand one line of the scaled 20 font lower than twice the heading's
    // height.
    bool extraLine;
};

// GoogleTest finds this overload through the type's namespace and uses it to name the parameter in
// messages; without it the struct would be shown as raw bytes.
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.title; }

struct IndexMetrics {
    int h40;
    int yinc;  // of the scaled 20 font
    int xinc;  // the column step
};

// The column step is 26 digits of the scaled 20 font and xincExtra more.
IndexMetrics ExpectedIndex(int xincExtra)
{
    const platform::LogFont font20 = Scaled(hKidFont20, A);
    return {LineHeight(Scaled(hKidFont40, A)), LineHeight(font20),
            Extent(font20, "12345678901234567890123456").cx + xincExtra};
}

class IndexReportTest : public ReportFixture, public ::testing::WithParamInterface<IndexCase> {};

TEST_P(IndexReportTest, EmptyIndexPrintsHeadingAndHeaders)
{
    const IndexCase& c = GetParam();
    TestPrinter printer(Width, 20000, 300);
    int next = 0;
    const auto calls = Record(printer, c.report, 0, &next);
    const IndexMetrics m = ExpectedIndex(30 * A);
    const int headerY = 2 * m.h40 + (c.extraLine ? m.yinc : 0);
    EXPECT_EQ(TextCall(calls, c.title).y, 0);
    for (int k = 0; k < 3; ++k) {
        const DrawCall header = TextCall(calls, c.headers[k]);
        EXPECT_EQ(std::tie(header.x, header.y), std::make_tuple(10 * A + k * m.xinc, headerY));
        EXPECT_EQ(header.font, Scaled(hKidFont30, A));
    }
    // The title, the three headers and one further text. A row drawn for a record that does not
    // exist would raise the count.
    EXPECT_EQ(TextCalls(calls).size(), 5u);
    EXPECT_EQ(next, headerY + m.yinc);
}

TEST_P(IndexReportTest, ALineForEachRecordInTableOrder)
{
    const IndexCase& c = GetParam();
    c.add(2);
    TestPrinter printer(Width, 20000, 300);
    int next = 0;
    const auto calls = Record(printer, c.report, 0, &next);
    const IndexMetrics m = ExpectedIndex(30 * A);
    const int headerY = 2 * m.h40 + (c.extraLine ? m.yinc : 0);
    for (int n = 1; n <= 2; ++n) {
        const std::string number = std::to_string(n);
        // One line stays free under the headers: record 1 stands two lines below them and record 2
        // three.
        const int y = headerY + (n + 1) * m.yinc;
        const std::string texts[] = {c.firstField + number, "D" + number, "F" + number};
        for (int k = 0; k < 3; ++k) {
            const DrawCall call = TextCall(calls, texts[k]);
            EXPECT_EQ(std::tie(call.x, call.y), std::make_tuple(10 * A + k * m.xinc, y)) << texts[k];
            EXPECT_EQ(call.font, Scaled(hKidFont20, A));
        }
    }
    // The end is (records + 1) lines under the headers, one line for an empty index and three
    // here, which is the y of the last record itself.
    EXPECT_EQ(next, headerY + 3 * m.yinc);
}

// The first four letters of the title name each instance, giving Port, Cont and Fing. A whole
// title would not do, because test names may not hold blanks.
INSTANTIATE_TEST_SUITE_P(
    Indexes, IndexReportTest,
    ::testing::Values(
        IndexCase{&TKidFrame::PrintPortIndx, "Portrait Index",
                  {"Portrait Title", "Date of Photo", "Bitmap File"}, &AddPortraits, 'T', false},
        IndexCase{&TKidFrame::PrintContIndx, "Contacts Index",
                  {"Relationship", "Date of Photo", "Bitmap File"}, &AddContacts, 'R', true},
        IndexCase{&TKidFrame::PrintPrntIndx, "Fingerprint Index",
                  {"Print Title", "Date of Photo", "Bitmap File"}, &AddPrints, 'T', true}),
    [](const auto& info) { return std::string(info.param.title).substr(0, 4); });

struct AllIndexesCase {
    // Also the instance's name, so it must be unique and made of letters and digits.
    const char* name;
    int portraits;
    int contacts;
    int prints;
};

void PrintTo(const AllIndexesCase& c, std::ostream* os) { *os << c.name; }

class AllIndexesTest : public ReportFixture, public ::testing::WithParamInterface<AllIndexesCase> {};

// Three sections under their titles; each title stands 3 lines of the
// scaled 20 font under the section before, also under an empty one. Here
// the column step grows by 30 device units, not 30 scaled ones.
TEST_P(AllIndexesTest, SectionsFollowEachOther)
{
    const AllIndexesCase& c = GetParam();
    AddPortraits(c.portraits);
    AddContacts(c.contacts);
    AddPrints(c.prints);
    TestPrinter printer(Width, 20000, 300);
    int next = 0;
    const auto calls = Record(printer, &TKidFrame::PrintAllIndx, 0, &next);
    const IndexMetrics m = ExpectedIndex(30);
    const platform::LogFont font40 = Scaled(hKidFont40, A);

    EXPECT_EQ(TextCall(calls, "All Indexes").y, 0);
    // The contacts section is titled "Contact Index" here but "Contacts Index" when printed alone.
    // Just the first header of each section is listed, since the other two read the same in all
    // three.
    const std::tuple<const char*, const char*, int> sections[] = {
        {"Portrait Index", "Portrait Title", c.portraits},
        {"Contact Index", "Relationship", c.contacts},
        {"Fingerprint Index", "Print Title", c.prints}};
    // For the EmptyMiddle case the sections take h40 plus 7, 4 and 2 lines, gaps included, so the
    // report ends at 6 * h40 + 13 * yinc.
    int y = 3 * m.h40;
    for (const auto& [title, firstHeader, records] : sections) {
        const DrawCall titleCall = TextCall(calls, title);
        // The title is centred on the page and then moved 100 * A, 300 units, to the left.
        EXPECT_EQ(std::tie(titleCall.x, titleCall.y),
                  std::make_tuple(Width / 2 - Extent(font40, title).cx / 2 - 100 * A, y))
            << title;
        EXPECT_EQ(titleCall.font, font40);
        const DrawCall header = TextCall(calls, firstHeader);
        EXPECT_EQ(std::tie(header.x, header.y), std::make_tuple(10 * A, y + m.h40)) << title;
        y += m.h40 + (records + 1) * m.yinc;
        // This compares pointers, not letters. It works because title refers to the tuple in this
        // same array; the last section has no gap after it.
        if (title != std::get<0>(sections[2]))
            y += 3 * m.yinc;
    }
    // The second column has the same x in each section, so it does not matter which of the three
    // equal headers is found.
    EXPECT_EQ(TextCall(calls, "Date of Photo").x, 10 * A + m.xinc);
    EXPECT_EQ(next, y);
}

INSTANTIATE_TEST_SUITE_P(Tables, AllIndexesTest,
                         ::testing::Values(AllIndexesCase{"AllEmpty", 0, 0, 0},
                                           AllIndexesCase{"ContactsOnly", 0, 2, 0},
                                           AllIndexesCase{"EmptyMiddle", 3, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });
