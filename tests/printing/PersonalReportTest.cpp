// The personal information sheet and the portrait sheet.
#include "PrintFixture.h"

#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr int Width = 4800;  // adjust 3 with a yardstick of 300

// Words enough to fill several lines of a half-page column.
std::string LongText(const char* word, int words)
{
    std::string text;
    for (int i = 0; i < words; ++i)
        text += std::string(i ? " " : "") + word;
    return text;
}

}  // namespace

class KidInfoSheetTest : public ReportFixture {
protected:
    struct Layout {
        int h40;
        int yinc;
        int c0y;  // the top of the notes
    };

    static Layout Expected()
    {
        const int h40 = LineHeight(Scaled(hKidFont40, 3));
        const int yinc = LineHeight(Scaled(hKidFont30, 3));
        const int phoneY = h40 + 3 * yinc;
        return {h40, yinc, phoneY + 2 * yinc + 5 * yinc};
    }
};

TEST_F(KidInfoSheetTest, HeadingAddressAndFeatures)
{
    SetField(KidInfo->Street, "12 Elm Road");
    SetField(KidInfo->City, "Springfield");
    SetField(KidInfo->St, "Ohio");
    SetField(KidInfo->Age, "7 years");
    SetField(KidInfo->Weight, "52 lb");
    TestPrinter printer(Width, 6000, 300);
    const auto calls = Record(printer, &TKidFrame::PrintKidInfo);
    const Layout l = Expected();
    const platform::LogFont font40 = Scaled(hKidFont40, 3);
    const platform::LogFont font30 = Scaled(hKidFont30, 3);

    // The logo sits 100 a left of its centred place, the title under it.
    const int logoX = Width / 3 - (215 * 3) / 2;
    const DrawCall title = TextCall(calls, "Description");
    EXPECT_EQ(std::tie(title.x, title.y),
              std::make_tuple(logoX - Extent(font40, "Description").cx / 2, 90 * 3));
    const DrawCall name = TextCall(calls, "Anna Example");
    const int nameLeft = 2 * (Width / 3) - Extent(font40, "Anna Example").cx / 2;
    EXPECT_EQ(std::tie(name.x, name.y), std::make_tuple(nameLeft, 0));

    const DrawCall street = TextCall(calls, "12 Elm Road");
    EXPECT_EQ(std::tie(street.x, street.y), std::make_tuple(nameLeft + 30, l.h40));
    const DrawCall city = TextCall(calls, "Springfield, Ohio");
    EXPECT_EQ(std::tie(city.x, city.y), std::make_tuple(nameLeft + 30, l.h40 + l.yinc));

    // A value stands a blank further right than 1.05 widths of the label.
    const int y0 = l.h40 + 5 * l.yinc;
    const int blank = Extent(font30, " ").cx;
    ASSERT_GT(blank, 0);
    const DrawCall age = TextCall(calls, "7 years");
    EXPECT_EQ(std::tie(age.x, age.y),
              std::make_tuple(300 + static_cast<int>(Extent(font30, "Race:").cx * 1.05L) + blank, y0));
    EXPECT_EQ(TextCall(calls, "Born:").y, y0 + 3 * l.yinc);
    const DrawCall weight = TextCall(calls, "52 lb");
    EXPECT_EQ(std::tie(weight.x, weight.y),
              std::make_tuple(Width / 2 + static_cast<int>(Extent(font30, "Weight:").cx * 1.05L) + blank,
                              y0 + l.yinc));
}

// An address too long for the room right of the name moves left, as far as
// the title under the logo, and wraps there within the page.
TEST_F(KidInfoSheetTest, LongAddressStaysWithinThePage)
{
    SetField(KidInfo->City, "Rancho Santa Margarita Heights");
    SetField(KidInfo->St, "South Carolina");
    TestPrinter printer(Width, 6000, 300);
    const auto calls = Record(printer, &TKidFrame::PrintKidInfo);
    const platform::LogFont font40 = Scaled(hKidFont40, 3);
    const DrawCall title = TextCall(calls, "Description");
    const int titleRight = title.x + Extent(font40, "Description").cx;
    const int nameLeft = 2 * (Width / 3) - Extent(font40, "Anna Example").cx / 2;

    std::string city;
    int x = -1;
    for (const DrawCall& call : TextCalls(calls)) {
        if (call.font != Scaled(hKidFont30, 3) || call.y < LineHeight(font40) ||
            call.y >= LineHeight(font40) + 4 * Expected().yinc)
            continue;
        EXPECT_LE(call.x + Extent(call.font, call.text).cx, Width) << call.text;
        EXPECT_GT(call.x, titleRight) << call.text;
        if (x < 0)
            x = call.x;
        EXPECT_EQ(call.x, x) << call.text;
        city += (city.empty() ? "" : " ") + call.text;
    }
    EXPECT_LT(x, nameLeft);
    EXPECT_EQ(city, "Rancho Santa Margarita Heights, South Carolina");
}

struct NotesCase {
    const char* name;
    std::string allergies;
    std::string marks;
    int allergyLines;  // Many: more than one
    int markLines;
};

void PrintTo(const NotesCase& c, std::ostream* os) { *os << c.name; }

constexpr int Many = -1;

class NotesTest : public KidInfoSheetTest, public ::testing::WithParamInterface<NotesCase> {};

// The lines drawn from x in the font of a note's text and the history's
// label, from the first one at or under top on, and the page ends after it.
std::vector<DrawCall> NoteLines(const std::vector<DrawCall>& calls, int x, int top)
{
    std::vector<DrawCall> lines;
    for (const DrawCall& call : calls) {
        if (call.op == DrawCall::Op::NewFrame && !lines.empty()) {
            lines.push_back(call);
            top = 0;
        }
        if (call.op == DrawCall::Op::Text && call.x == x && call.y >= top &&
            (call.font == Scaled(hKidFont30, 3) || call.text == "History:"))
            lines.push_back(call);
    }
    return lines;
}

// Allergies and marks stand side by side, each wrapped in its column;
// history follows two lines under whichever of their texts ends lower, and
// goes on at the top of the next page where it reaches the foot.
TEST_P(NotesTest, HistoryFollowsTheLongerNote)
{
    const NotesCase& c = GetParam();
    SetField(AllergyTxt, c.allergies);
    SetField(MarkTxt, c.marks);
    const std::string historyText = LongText("history", 74);
    SetField(HistTxt, historyText);
    TestPrinter printer(Width, 1900, 300);
    int next = 0;
    const auto calls = Record(printer, &TKidFrame::PrintKidInfo, 0, &next);
    const Layout l = Expected();

    const DrawCall allergyLabel = TextCall(calls, "Allergies:");
    EXPECT_EQ(std::tie(allergyLabel.x, allergyLabel.y), std::make_tuple(300, l.c0y));
    const DrawCall marksLabel = TextCall(calls, "Identifying Marks:");
    EXPECT_EQ(std::tie(marksLabel.x, marksLabel.y), std::make_tuple(Width / 2, l.c0y));

    const int top = l.c0y + l.h40;
    int bottom = top;
    const auto note = [&](int x, int right, int expected) {
        std::vector<DrawCall> lines;
        for (const DrawCall& call : NoteLines(calls, x, top)) {
            if (call.text == "History:" || call.op == DrawCall::Op::NewFrame)
                break;
            lines.push_back(call);
        }
        for (std::size_t j = 0; j < lines.size(); ++j) {
            EXPECT_EQ(lines[j].y, top + static_cast<int>(j) * l.yinc) << lines[j].text;
            EXPECT_LE(x + Extent(lines[j].font, lines[j].text).cx, right) << lines[j].text;
        }
        if (expected == Many)
            EXPECT_GT(lines.size(), 1u);
        else
            EXPECT_EQ(lines.size(), static_cast<std::size_t>(expected));
        bottom = std::max(bottom, top + static_cast<int>(lines.size()) * l.yinc);
    };
    note(300, Width / 2 - 150, c.allergyLines);
    note(Width / 2, Width - 150, c.markLines);

    const int historyY = bottom + 2 * l.yinc;
    EXPECT_EQ(TextCall(calls, "History:").y, historyY);
    std::string history;
    int y = historyY + l.h40;
    int pages = 0;
    for (const DrawCall& call : NoteLines(calls, 300, historyY + l.h40)) {
        if (call.text == "History:")
            continue;
        if (call.op == DrawCall::Op::NewFrame) {
            ++pages;
            y = 0;
            continue;
        }
        EXPECT_EQ(call.y, y) << call.text;
        EXPECT_LE(call.y + l.yinc, 1900) << call.text;
        EXPECT_LE(300 + Extent(call.font, call.text).cx, Width - 150) << call.text;
        history += (history.empty() ? "" : " ") + call.text;
        y += l.yinc;
    }
    EXPECT_EQ(history, historyText);
    EXPECT_EQ(pages, 1);
    EXPECT_EQ(next, y);
}

// A line break the edit box made (CR CR LF) is one break, as is a typed one.
INSTANTIATE_TEST_SUITE_P(
    Notes, NotesTest,
    ::testing::Values(NotesCase{"Empty", "", "", 0, 0},
                      NotesCase{"LongAllergies", LongText("penicillin", 12), "Mole", Many, 1},
                      NotesCase{"LongMarks", "None", LongText("birthmark", 16), 1, Many},
                      NotesCase{"WrappedInTheEditBox", "Mild\r\r\nhay fever", "Mole\r\non the arm", 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

class PortraitSheetTest : public ReportFixture {};

// The portrait sheet is scaled like every report: its fonts and places are
// adjust times the frame's, its title lines move with ypos and the features
// stand under them. The photo area stays blank: no picture is drawn at all.
TEST_F(PortraitSheetTest, PrintsTheSelectedPortraitsTexts)
{
    AddPortraits(2);
    SelPortrait = 0;
    Portrait& portrait = *Portraits[0];
    SetField(portrait.Name, "Anna at the beach");
    SetField(portrait.Date, "September 30, 2017");
    SetField(portrait.Weight, "40 lb");
    SetField(portrait.BirthDate, "03/14/2017");
    TestPrinter printer(Width, 3000, 300);
    const platform::Font* before = printer.CurrentFont();
    int next = 0;
    const auto calls = Record(printer, &TKidFrame::PrintPortrait, 50, &next);
    const platform::LogFont font40 = Scaled(hKidFont40, 3);
    const platform::LogFont font30 = Scaled(hKidFont30, 3);
    const int titlex = 2 * (Width / 3);
    const int h40 = LineHeight(font40);
    const int h30 = LineHeight(font30);

    const std::tuple<const char*, int> centred[] = {
        {"Portrait", 50}, {"Anna at the beach", 50 + h40}, {"T1", 50 + 2 * h40}};
    for (const auto& [text, y] : centred) {
        const DrawCall call = TextCall(calls, text);
        EXPECT_EQ(std::tie(call.x, call.y), std::make_tuple(titlex - Extent(font40, text).cx / 2, y))
            << text;
        EXPECT_EQ(call.font, font40) << text;
    }
    const std::string date = "September 30, 2017";
    const DrawCall dateCall = TextCall(calls, date);
    EXPECT_EQ(std::tie(dateCall.x, dateCall.y),
              std::make_tuple(std::max(0, 3 * 25 + 3 * 240 / 2 - Extent(font30, date).cx / 2), 50 + 3 * 387));

    const int labelX = Width / 2 - 3 * 30;
    const int valueX =
        labelX + static_cast<int>(Extent(font30, "Weight:").cx * 1.05L) + Extent(font30, " ").cx;
    const int rowY = std::max(50 + 3 * 110, 50 + 3 * h40 + h30);
    const DrawCall age = TextCall(calls, "Age:");
    EXPECT_EQ(std::tie(age.x, age.y), std::make_tuple(labelX, rowY));
    EXPECT_GE(age.y, TextCall(calls, "T1").y + h40);
    const DrawCall weight = TextCall(calls, "40 lb");
    EXPECT_EQ(std::tie(weight.x, weight.y), std::make_tuple(valueX, rowY + 4 * h30));
    const DrawCall born = TextCall(calls, "03/14/2017");
    EXPECT_EQ(std::tie(born.x, born.y), std::make_tuple(valueX, rowY + 7 * h30));
    EXPECT_EQ(next, rowY + 7 * h30);

    for (const DrawCall& call : calls) {
        EXPECT_NE(call.op, DrawCall::Op::BitBlt);
        EXPECT_NE(call.op, DrawCall::Op::StretchBlt);
    }
    EXPECT_EQ(FindText(calls, "T2"), nullptr);
    EXPECT_EQ(printer.CurrentFont(), before);
}

TEST_F(PortraitSheetTest, NothingWithoutASelectedPortrait)
{
    AddPortraits(1);
    SelPortrait = -1;
    TestPrinter printer(2400, 3000, 300);
    int next = 0;
    EXPECT_TRUE(Record(printer, &TKidFrame::PrintPortrait, 0, &next).empty());
    EXPECT_EQ(next, 0);
}
