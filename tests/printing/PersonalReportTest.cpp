// The personal information sheet and the portrait sheet.
#include "PrintFixture.h"

#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <algorithm>
#include <tuple>

namespace {

constexpr int Width = 4800;  // adjust 3 with a yardstick of 300

// The DrawText calls that measured the notes' texts, in order.
std::vector<DrawCall> Measured(const std::vector<DrawCall>& calls)
{
    std::vector<DrawCall> measured;
    for (const DrawCall& call : calls)
        if (call.op == DrawCall::Op::DrawText && (call.format & platform::DT_CALCRECT)) {
            EXPECT_EQ(call.format, platform::DT_CALCRECT | platform::DT_WORDBREAK);
            measured.push_back(call);
        }
    return measured;
}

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

    const int y0 = l.h40 + 5 * l.yinc;
    const DrawCall age = TextCall(calls, "7 years");
    EXPECT_EQ(std::tie(age.x, age.y),
              std::make_tuple(300 + static_cast<int>(Extent(font30, "Race:").cx * 1.05L), y0));
    EXPECT_EQ(TextCall(calls, "Born:").y, y0 + 3 * l.yinc);
    const DrawCall weight = TextCall(calls, "52 lb");
    EXPECT_EQ(std::tie(weight.x, weight.y),
              std::make_tuple(Width / 2 + static_cast<int>(Extent(font30, "Weight:").cx * 1.05L),
                              y0 + l.yinc));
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

// Allergies and marks stand side by side, each wrapped in its column;
// history follows two lines under whichever of their texts ends lower, and
// runs on past the page rather than onto a second one.
TEST_P(NotesTest, HistoryFollowsTheLongerNote)
{
    const NotesCase& c = GetParam();
    SetField(AllergyTxt, c.allergies);
    SetField(MarkTxt, c.marks);
    SetField(HistTxt, LongText("history", 80));
    TestPrinter printer(Width, 1500, 300);
    int next = 0;
    const auto calls = Record(printer, &TKidFrame::PrintKidInfo, 0, &next);
    const Layout l = Expected();

    const DrawCall allergyLabel = TextCall(calls, "Allergies:");
    EXPECT_EQ(std::tie(allergyLabel.x, allergyLabel.y), std::make_tuple(300, l.c0y));
    const DrawCall marksLabel = TextCall(calls, "Identifying Marks:");
    EXPECT_EQ(std::tie(marksLabel.x, marksLabel.y), std::make_tuple(Width / 2, l.c0y));

    const int top = l.c0y + l.h40;
    const auto measured = Measured(calls);
    ASSERT_EQ(measured.size(), 3u);
    const DrawCall& allergy = measured[0];
    const DrawCall& marks = measured[1];
    const DrawCall& history = measured[2];
    EXPECT_EQ(std::tie(allergy.x, allergy.y, allergy.x2), std::make_tuple(300, top, Width / 2 - 150));
    EXPECT_EQ(std::tie(marks.x, marks.y, marks.x2), std::make_tuple(Width / 2, top, Width - 150));
    const auto lines = [&](const DrawCall& note, int expected) {
        const int height = note.y2 - note.y;
        EXPECT_EQ(height % l.yinc, 0);
        if (expected == Many)
            EXPECT_GT(height, l.yinc);
        else
            EXPECT_EQ(height, expected * l.yinc);
    };
    lines(allergy, c.allergyLines);
    lines(marks, c.markLines);

    const int historyY = std::max(allergy.y2, marks.y2) + 2 * l.yinc;
    EXPECT_EQ(TextCall(calls, "History:").y, historyY);
    EXPECT_EQ(std::tie(history.x, history.y, history.x2),
              std::make_tuple(300, historyY + l.h40, Width - 150));
    EXPECT_GT(history.y2, printer.GetDeviceCaps(platform::VERTRES));
    EXPECT_EQ(next, historyY + l.h40);
    for (const DrawCall& call : calls)
        EXPECT_NE(call.op, DrawCall::Op::NewFrame);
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

// The portrait sheet keeps the unscaled frame fonts and fixed places; only
// its title lines move with ypos. The photo area stays blank: no picture is
// drawn at all.
TEST_F(PortraitSheetTest, PrintsTheSelectedPortraitsTexts)
{
    AddPortraits(2);
    SelPortrait = 0;
    Portrait& portrait = *Portraits[0];
    SetField(portrait.Name, "Anna at the beach");
    SetField(portrait.Date, "September 30, 2017");
    SetField(portrait.Weight, "40 lb");
    SetField(portrait.BirthDate, "03/14/2017");
    TestPrinter printer(2400, 3000, 300);
    const platform::Font* before = printer.CurrentFont();
    int next = 0;
    const auto calls = Record(printer, &TKidFrame::PrintPortrait, 50, &next);
    const platform::LogFont font40 = hKidFont40->Description();
    const platform::LogFont font30 = hKidFont30->Description();
    const int titlex = 2 * (2400 / 3);
    const int h40 = LineHeight(font40);
    const int h30 = LineHeight(font30);

    const std::tuple<const char*, int> centred[] = {
        {"Portrait", 50}, {"Anna at the beach", 85}, {"T1", 85 + h40}};
    for (const auto& [text, y] : centred) {
        const DrawCall call = TextCall(calls, text);
        EXPECT_EQ(std::tie(call.x, call.y), std::make_tuple(titlex - Extent(font40, text).cx / 2, y))
            << text;
        EXPECT_EQ(call.font, font40) << text;
    }
    const std::string date = "September 30, 2017";
    const DrawCall dateCall = TextCall(calls, date);
    EXPECT_EQ(std::tie(dateCall.x, dateCall.y),
              std::make_tuple(25 + (240 - Extent(font40, date).cx) / 2, 387));
    EXPECT_LT(dateCall.x, 25);

    const int labelX = 2400 / 2 - 30;
    const int valueX = labelX + static_cast<int>(Extent(font30, "Weight:").cx * 1.05L);
    const DrawCall age = TextCall(calls, "Age:");
    EXPECT_EQ(std::tie(age.x, age.y), std::make_tuple(labelX, 110));
    const DrawCall weight = TextCall(calls, "40 lb");
    EXPECT_EQ(std::tie(weight.x, weight.y), std::make_tuple(valueX, 110 + 4 * h30));
    const DrawCall born = TextCall(calls, "03/14/2017");
    EXPECT_EQ(std::tie(born.x, born.y), std::make_tuple(valueX, 110 + 7 * h30));
    EXPECT_EQ(next, 110 + 7 * h30);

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
