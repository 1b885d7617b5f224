// The ruled two-page tables: layout, paging and page buttons.
#include "MedicalFixture.h"

#include "medical/ImmunizeWindow.h"
#include "medical/MedicalWindow.h"
#include "platform/testing/Script.h"
#include "shell/Registry.h"
#include "store/Store.h"

#include <algorithm>
#include <utility>

using platform::testing::RecordPaint;

namespace {

constexpr platform::COLORREF Blue = platform::RGB(0, 0, 255);

// Equality compares all four numbers, so a line drawn from its other end counts as different.
struct Segment {
    int x, y, x2, y2;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// Keeps the order of drawing and any repeated line, so a comparison with Grid() checks both.
std::vector<Segment> Segments(const std::vector<DrawCall>& calls)
{
    std::vector<Segment> segments;
    for (const DrawCall& line : LineCalls(calls))
        segments.push_back({line.x, line.y, line.x2, line.y2});
    return segments;
}

// The grid every table draws: top edge, 17 row rules with the last drawn
// twice, the column rules and the right edge.
std::vector<Segment> Grid(std::vector<int> columnRules, int right)
{
    std::vector<Segment> grid{{10, 71, right, 71}};
    // From 135 to 391 in steps of 16 there are 17 rules, which enclose 16 rows. The space from 71
    // to 135 holds the headings.
    for (int y = 135; y <= 391; y += 16)
        grid.push_back({10, y, right, y});
    grid.push_back({10, 391, right, 391});
    // The left edge at 10 is not added here, so callers pass it as the first column rule.
    for (int x : columnRules)
        grid.push_back({x, 71, x, 391});
    grid.push_back({right, 71, right, 391});
    return grid;
}

// The row texts drawn, as (text, x, y).
std::vector<std::tuple<std::string, int, int>> RowTexts(const std::vector<DrawCall>& calls)
{
    std::vector<std::tuple<std::string, int, int>> rows;
    for (const DrawCall& call : TextCalls(calls)) {
        // Rows start at 135, 151 and so on up to 375. The limits leave out the headings at 103 and
        // the page label at 405.
        if (call.y >= 135 && call.y < 391)
            rows.emplace_back(call.text, call.x, call.y);
    }
    return rows;
}

// False for a button that does not exist as well as for a hidden one.
bool Visible(platform::Window& window, int id)
{
    const platform::Control* button = window.ChildWithId(id);
    return button && button->IsVisible();
}

}  // namespace

class TableWindowTest : public MedicalFixture {
protected:
    TImmunizeWindow& OpenImmunizations()
    {
        frame().ShowImmunizationWindow();
        // An ASSERT macro returns without a value and cannot be used in a function that returns a
        // reference, so this only records the failure.
        EXPECT_NE(PImmWin, nullptr);
        return *PImmWin;
    }
};

TEST_F(TableWindowTest, EmptyTableDrawsHeadingsGridAndOnePage)
{
    TImmunizeWindow& window = OpenImmunizations();
    const auto calls = RecordPaint(window);

    EXPECT_TRUE(DrawsBanner(calls, 10, 0));
    // Compares the whole list, so a missing line, an extra one or another order fails.
    EXPECT_EQ(Segments(calls), Grid({10, 132, 254, 391, 498}, 620));

    const std::pair<const char*, int> headings[] = {
        {"VACCINE", 71}, {"TYPE", 183}, {"DATE APPLIED", 330}, {"REACTION", 452}, {"DOCTOR", 559}};
    const DrawCall* vaccine = FindText(calls, "VACCINE");
    ASSERT_NE(vaccine, nullptr);
    for (const auto& [heading, centre] : headings) {
        const DrawCall* call = FindText(calls, heading);
        ASSERT_NE(call, nullptr) << heading;
        EXPECT_EQ(call->y, 103) << heading;
        // Texts are placed by their left end, half their width before the centre, rounded down: a
        // heading 41 wide around 71 would start at 51.
        EXPECT_EQ(call->x, centre - TextWidth(nullptr, heading) / 2) << heading;
        // No font is spelled out for the headings; they only have to share the one used for the
        // first.
        EXPECT_EQ(call->font, vaccine->font) << heading;
    }

    const DrawCall* title = FindText(calls, "Immunizations");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->y, 0);
    EXPECT_EQ(title->x, 426 - TextWidth(hKidFont40, "Immunizations") / 2);
    EXPECT_EQ(title->font.height, 40);
    const DrawCall* name = FindText(calls, "Anna Example");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->y, 35);
    EXPECT_EQ(name->x, 426 - TextWidth(hKidFont30, "Anna Example") / 2);
    EXPECT_EQ(name->textColor, Blue);

    const DrawCall* label = FindText(calls, "Page 1 of 1");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::pair(label->x, label->y), std::pair(510, 405));
    EXPECT_TRUE(RowTexts(calls).empty());
    // Button 1503 goes one page back and 1504 one page forward. With a single page neither is
    // shown.
    EXPECT_FALSE(Visible(window, 1503));
    EXPECT_FALSE(Visible(window, 1504));
}

TEST_F(TableWindowTest, RowFieldsStandInTheirColumns)
{
    AddImmunizations(1);
    const auto calls = RecordPaint(OpenImmunizations());
    // Each text starts 5 to the right of its column rule: 10 gives 15, 132 gives 137, and so on up
    // to 498, which gives 503. The date stands third here, not last as in the selection list.
    const std::vector<std::tuple<std::string, int, int>> expected = {
        {"V1", 15, 135}, {"T1", 137, 135}, {"A1", 259, 135}, {"R1", 396, 135}, {"D1", 503, 135}};
    EXPECT_EQ(RowTexts(calls), expected);
    for (const DrawCall& call : TextCalls(calls)) {
        if (call.y == 135) {
            EXPECT_EQ(call.textColor, Blue) << call.text;
        }
    }
}

TEST_F(TableWindowTest, SixteenRecordsFillPageOneWithoutButtons)
{
    AddImmunizations(16);
    TImmunizeWindow& window = OpenImmunizations();
    const auto calls = RecordPaint(window);
    const auto rows = RowTexts(calls);
    ASSERT_EQ(rows.size(), 16u * 5);
    EXPECT_EQ(rows.front(), std::make_tuple(std::string("V1"), 15, 135));
    // The sixteenth row lies at 135 + 15 * 16 = 375, and the doctor is the last column drawn in a
    // row.
    EXPECT_EQ(rows.back(), std::make_tuple(std::string("D16"), 503, 375));
    EXPECT_NE(FindText(calls, "Page 1 of 1"), nullptr);
    EXPECT_FALSE(Visible(window, 1503));
    EXPECT_FALSE(Visible(window, 1504));
}

TEST_F(TableWindowTest, SeventeenRecordsPageBothWays)
{
    AddImmunizations(17);
    TImmunizeWindow& window = OpenImmunizations();

    auto calls = RecordPaint(window);
    auto rows = RowTexts(calls);
    ASSERT_EQ(rows.size(), 16u * 5);
    EXPECT_EQ(std::get<0>(rows.back()), "D16");
    EXPECT_NE(FindText(calls, "Page 1 of 2"), nullptr);
    EXPECT_FALSE(Visible(window, 1503));
    EXPECT_TRUE(Visible(window, 1504));

    ASSERT_TRUE(platform::testing::ClickButton(window, 1504));
    EXPECT_EQ(window.PageNo, 2);
    calls = RecordPaint(window);
    rows = RowTexts(calls);
    // Page two starts again in the first row, so record 17 stands at y 135.
    const std::vector<std::tuple<std::string, int, int>> seventeen = {
        {"V17", 15, 135}, {"T17", 137, 135}, {"A17", 259, 135}, {"R17", 396, 135}, {"D17", 503, 135}};
    EXPECT_EQ(rows, seventeen);
    EXPECT_NE(FindText(calls, "Page 2 of 2"), nullptr);
    EXPECT_TRUE(Visible(window, 1503));
    EXPECT_FALSE(Visible(window, 1504));

    // The button of the page shown is out of reach.
    EXPECT_FALSE(platform::testing::ClickButton(window, 1504));
    EXPECT_EQ(window.PageNo, 2);

    ASSERT_TRUE(platform::testing::ClickButton(window, 1503));
    EXPECT_EQ(window.PageNo, 1);
    calls = RecordPaint(window);
    EXPECT_EQ(std::get<0>(RowTexts(calls).front()), "V1");
    EXPECT_NE(FindText(calls, "Page 1 of 2"), nullptr);
}

TEST_F(TableWindowTest, DeletingRecordSeventeenOnPageTwoReturnsToOnePage)
{
    AddImmunizations(17);
    TImmunizeWindow& window = OpenImmunizations();
    RecordPaint(window);
    ASSERT_TRUE(platform::testing::ClickButton(window, 1504));

    platform::testing::Script script;
    script.AnswerDialog([](platform::testing::DialogDriver& dialog) {
        dialog.Select(2000, 16);
        dialog.Press(1);
    });
    frame().CMDelImmunize();

    EXPECT_EQ(NumImmunize, 16);
    // Now one past the last valid index, which is 15.
    EXPECT_EQ(SelImmunize, 16);
    EXPECT_TRUE(FileWritten());
    const auto calls = RecordPaint(window);
    // Checked after the repaint, so the test says nothing about the page number between the
    // deletion and the next paint.
    EXPECT_EQ(window.PageNo, 1);
    EXPECT_NE(FindText(calls, "Page 1 of 1"), nullptr);
    EXPECT_EQ(std::get<0>(RowTexts(calls).back()), "D16");
    EXPECT_FALSE(Visible(window, 1503));
    EXPECT_FALSE(Visible(window, 1504));
}

// Seventeen records bring up a second page, so the test also shows that the full grid is drawn
// there around a single row.
TEST_F(TableWindowTest, FourColumnTableEndsAt607)
{
    AddMedicalTests(17);
    frame().ShowMedicalTestWindow();
    ASSERT_NE(PMedWin, nullptr);
    RecordPaint(*PMedWin);
    ASSERT_TRUE(platform::testing::ClickButton(*PMedWin, 1504));
    const auto calls = RecordPaint(*PMedWin);

    EXPECT_EQ(Segments(calls), Grid({10, 159, 308, 457}, 607));
    const std::pair<const char*, int> headings[] = {
        {"TEST", 84}, {"DATE APPLIED", 233}, {"REACTION", 382}, {"DOCTOR", 531}};
    for (const auto& [heading, centre] : headings) {
        const DrawCall* call = FindText(calls, heading);
        ASSERT_NE(call, nullptr) << heading;
        EXPECT_EQ(call->x, centre - TextWidth(nullptr, heading) / 2) << heading;
    }
    // As in the wider table, each text starts 5 to the right of its rule: 159 gives 164, 308 gives
    // 313 and 457 gives 462.
    const std::vector<std::tuple<std::string, int, int>> seventeen = {
        {"N17", 15, 135}, {"A17", 164, 135}, {"R17", 313, 135}, {"D17", 462, 135}};
    EXPECT_EQ(RowTexts(calls), seventeen);
    EXPECT_NE(FindText(calls, "Medical Tests"), nullptr);
}

TEST_F(TableWindowTest, ActivationPutsTheKindsMenuOnTheFrame)
{
    // Starts from another menu, so the names checked below must come from showing the windows.
    frame().SetMenu("MainMenu", 0);
    frame().ShowMedicalTestWindow();
    ASSERT_NE(PMedWin, nullptr);
    EXPECT_EQ(frame().GetMenuName(), "MedicalMenu");
    frame().ShowImmunizationWindow();
    EXPECT_EQ(frame().GetMenuName(), "ImmunizeMenu");
    // Closing the window sets PImmWin to null, so a pointer or reference taken earlier must not be
    // used after this.
    PImmWin->CloseWindow();
    EXPECT_EQ(PImmWin, nullptr);
}
