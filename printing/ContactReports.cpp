// The contact addresses report and the indexes of the picture records: the
// portrait, contact and fingerprint index, one design told apart by a row
// of differences, and all three as sections of one report.
#include "medical/TableKind.h"
#include "printing/ReportFrame.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace {

// The index columns: Title (or Relationship), Date and File of each record,
// each column 26 digits of the scaled 20 font wide and a little more.
constexpr char ColumnYardstick[] = "12345678901234567890123456";

struct IndexReport {
    const char* title;         // of the index printed alone
    const char* sectionTitle;  // of its section in All Indexes
    const std::int16_t* count;
    const char* headers[3];
    FieldAccess fields[3];
    bool extraLine;  // a blank line above the headers when printed alone
};

template <auto Member>
constexpr FieldAccess PortraitField = RecordField<Portraits, Member>;
template <auto Member>
constexpr FieldAccess ContactField = RecordField<Contacts, Member>;
template <auto Member>
constexpr FieldAccess PrintField = RecordField<Prints, Member>;

const IndexReport PortraitIndex = {
    .title = "Portrait Index",
    .sectionTitle = "Portrait Index",
    .count = &NumPortrait,
    .headers = {"Portrait Title", "Date of Photo", "Bitmap File"},
    .fields = {PortraitField<&Portrait::Title>, PortraitField<&Portrait::Date>,
               PortraitField<&Portrait::File>},
    .extraLine = false,
};
const IndexReport ContactIndex = {
    .title = "Contacts Index",
    .sectionTitle = "Contact Index",
    .count = &NumContact,
    .headers = {"Relationship", "Date of Photo", "Bitmap File"},
    .fields = {ContactField<&Contact::Relationship>, ContactField<&Contact::Date>,
               ContactField<&Contact::File>},
    .extraLine = true,
};
const IndexReport PrintIndex = {
    .title = "Fingerprint Index",
    .sectionTitle = "Fingerprint Index",
    .count = &NumPrint,
    .headers = {"Print Title", "Date of Photo", "Bitmap File"},
    .fields = {PrintField<&Print::Title>, PrintField<&Print::Date>, PrintField<&Print::File>},
    .extraLine = true,
};

struct Columns {
    int c0x;
    int xinc;
    int yinc;
    int width;  // of the first two columns; the third reaches the page's edge
};

// The column headers in the scaled 30 font at y, then, a line lower, one
// row per record in the scaled 20 font, its fields wrapped within their
// columns. A row that would fall below the page starts the next one under
// the headers again. Returns the last record's last line, or the line under
// the headers when there is none.
int IndexColumns(report::Frame& frame, platform::Surface& hDC, const IndexReport& index,
                 const Columns& columns, int y)
{
    const auto headers = [&](int top) {
        frame.Select(hKidFont30);
        for (int k = 0; k < 3; ++k)
            hDC.TextOut(columns.c0x + k * columns.xinc, top, index.headers[k]);
        frame.Select(hKidFont20);
        return top + columns.yinc;
    };
    y = headers(y);
    for (int i = 0; i < *index.count; ++i) {
        std::vector<std::string> cells[3];
        std::size_t lines = 1;
        for (int k = 0; k < 3; ++k) {
            const int width = k < 2 ? columns.width : frame.MaxX() - columns.c0x - 2 * columns.xinc;
            cells[k] = frame.Wrap(medical::TextOf(index.fields[k](i)), width);
            lines = std::max(lines, cells[k].size());
        }
        int top = y + columns.yinc;
        if (!frame.Fits(top, static_cast<int>(lines) * columns.yinc)) {
            frame.NewPage(top);
            top = headers(top) + columns.yinc;
        }
        for (int k = 0; k < 3; ++k)
            for (std::size_t j = 0; j < cells[k].size(); ++j)
                hDC.TextOut(columns.c0x + k * columns.xinc,
                            top + static_cast<int>(j) * columns.yinc, cells[k][j]);
        y = top + static_cast<int>(lines - 1) * columns.yinc;
    }
    return y;
}

int PrintIndexReport(platform::Surface& hDC, int ypos, const IndexReport& index)
{
    report::Frame frame(hDC);
    // From the heading down to the bottom of the last record's line.
    frame.Continue(ypos, 2 * frame.LineHeight(hKidFont40) +
                             (index.extraLine + 2 + *index.count) * frame.LineHeight(hKidFont20));
    const int a = frame.adjust();
    const int h40 = frame.CentredHeading(index.title, ypos);
    int y = ypos + 2 * h40;
    frame.Select(hKidFont20);
    const platform::Size yardstick = hDC.GetTextExtent(ColumnYardstick);
    const Columns columns{10 * a, yardstick.cx + 30 * a, yardstick.cy, yardstick.cx};
    if (index.extraLine)
        y += columns.yinc;
    return IndexColumns(frame, hDC, index, columns, y);
}

}  // namespace

int TKidFrame::PrintPortIndx(platform::Surface& hDC, int ypos)
{
    return PrintIndexReport(hDC, ypos, PortraitIndex);
}

int TKidFrame::PrintContIndx(platform::Surface& hDC, int ypos)
{
    return PrintIndexReport(hDC, ypos, ContactIndex);
}

int TKidFrame::PrintPrntIndx(platform::Surface& hDC, int ypos)
{
    return PrintIndexReport(hDC, ypos, PrintIndex);
}

// The three indexes as sections, each under its title in the scaled 40
// font; here the column step grows by 30 device units, not 30 scaled ones.
int TKidFrame::PrintAllIndx(platform::Surface& hDC, int ypos)
{
    const IndexReport* sections[] = {&PortraitIndex, &ContactIndex, &PrintIndex};
    report::Frame frame(hDC);
    // The heading, three section titles and the gaps between the sections,
    // down to the bottom of the last line.
    frame.Continue(ypos, 6 * frame.LineHeight(hKidFont40) +
                             (NumPrint + NumPortrait + NumContact + 10) * frame.LineHeight(hKidFont20));
    const int a = frame.adjust();
    const int h40 = frame.CentredHeading("All Indexes", ypos);
    Columns columns{10 * a, 0, 0, 0};
    int y = ypos + 3 * h40;
    for (const IndexReport* section : sections) {
        if (section != sections[0]) {
            frame.Select(hKidFont40);
            y += 3 * columns.yinc;
            // A section title stands over its headers and first record.
            if (!frame.Fits(y, h40 + 4 * columns.yinc))
                frame.NewPage(y);
        }
        const int width = hDC.GetTextExtent(section->sectionTitle).cx;
        hDC.TextOut(frame.MaxX() / 2 - width / 2 - 100 * a, y, section->sectionTitle);
        y += h40;
        if (section == sections[0]) {
            frame.Select(hKidFont20);
            const platform::Size yardstick = hDC.GetTextExtent(ColumnYardstick);
            columns.xinc = yardstick.cx + 30;
            columns.yinc = yardstick.cy;
            columns.width = yardstick.cx;
        }
        y = IndexColumns(frame, hDC, *section, columns, y);
    }
    return y;
}

// The child's address under the name, then the contacts' address blocks,
// two to a row, both of a row on one line: even ones at the left, odd ones
// at the middle of the page, each wrapped within its half. A row that would
// fall below the page starts the next one.
int TKidFrame::PrintContacts(platform::Surface& hDC, int ypos)
{
    report::Frame frame(hDC);
    const int a = frame.adjust();
    const report::Frame::Shifted heading = frame.ShiftedHeading("Contacts", ypos);
    constexpr int c0x = 30;
    const int horizsize = frame.MaxX() / 2;
    const report::Frame::Address address = frame.AddressBlock(heading, ypos);
    const int yinc = address.yinc;
    const int h40 = frame.LineHeight(hKidFont40);
    int y = address.phoneY + 3 * yinc;

    struct Block {
        std::vector<std::string> relationship;  // in the scaled 40 font
        std::vector<std::string> lines;         // in the scaled 30 font
        int height = 0;
    };
    const auto layout = [&](const Contact& contact, int x, int right) {
        Block block;
        frame.Select(hKidFont40);
        block.relationship = frame.Wrap(FieldText(contact.Relationship), right - x);
        frame.Select(hKidFont30);
        for (const std::string& text :
             {std::string(FieldText(contact.Name)), std::string(FieldText(contact.Street)),
              report::CityAndState(FieldText(contact.City), FieldText(contact.St)),
              std::string(FieldText(contact.Zip)), std::string(FieldText(contact.Phone))})
            for (std::string& line : frame.Wrap(text, right - x - 10 * a))
                block.lines.push_back(std::move(line));
        block.height = static_cast<int>(block.relationship.size()) * h40 - h40 + yinc + 10 * a +
                       static_cast<int>(block.lines.size() + 1) * yinc;
        return block;
    };
    const auto draw = [&](const Block& block, int x, int top) {
        frame.Select(hKidFont40);
        for (const std::string& line : block.relationship) {
            hDC.TextOut(x, top, line);
            top += h40;
        }
        top += yinc + 10 * a - h40;
        frame.Select(hKidFont30);
        for (const std::string& line : block.lines) {
            hDC.TextOut(x + 10 * a, top, line);
            top += yinc;
        }
    };

    const int pad = frame.Padding();
    for (int i = 0; i < NumContact; i += 2) {
        const Block left = layout(*Contacts[i], c0x, horizsize - pad);
        const bool pair = i + 1 < NumContact;
        const Block right = pair ? layout(*Contacts[i + 1], horizsize, frame.MaxX()) : Block{};
        const int height = std::max(left.height, right.height);
        if (!frame.Fits(y, height - yinc))
            frame.NewPage(y);
        draw(left, c0x, y);
        if (pair)
            draw(right, horizsize, y);
        y += height;
    }
    return y;
}
