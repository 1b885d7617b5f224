// What is due in the immunization window: shown by "Show Due", read back
// from the drawing calls and as a screen reader reads it, and following a
// record added through the real dialog.
#include "MedicalFixture.h"

#include "medical/ImmunizeWindow.h"
#include "platform/qt/QtCommon.h"
#include "platform/testing/Script.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"
#include "vaccines/StoreAssessment.h"

#include <QAccessible>
#include <QWidget>

#include <cstdio>
#include <functional>

using platform::testing::ClickButton;
using platform::testing::DialogDriver;
using platform::testing::RecordPaint;
using platform::testing::Script;

namespace {

// Pads month and day to two digits, as the records in these tests are written: 5 March 2024 gives
// 03/05/2024. That is ten characters and the terminator, within the 16 of the buffer.
std::string UsDate(const vaccines::Date& date)
{
    char text[16];
    std::snprintf(text, sizeof text, "%02d/%02d/%04d", date.month, date.day, date.year);
    return text;
}

// Visits a part before its children, depth first, and passes over children for which the interface
// returns null.
void Walk(QAccessibleInterface* part, const std::function<void(QAccessibleInterface*)>& visit)
{
    visit(part);
    for (int i = 0; i < part->childCount(); ++i)
        if (QAccessibleInterface* child = part->child(i))
            Walk(child, visit);
}

// The table as a screen reader reads it: the headings, then each row.
std::vector<std::vector<std::string>> ReadTable(platform::Window& window)
{
    QAccessibleInterface* table = nullptr;
    // The walk does not stop at a match, so the test on table keeps the first one found.
    Walk(QAccessible::queryAccessibleInterface(platform::qt::WidgetOf(&window)), [&](QAccessibleInterface* part) {
        if (!table && part->role() == QAccessible::Table)
            table = part;
    });
    std::vector<std::vector<std::string>> read;
    if (!table || !table->tableInterface()) {
        ADD_FAILURE() << "no table";
        return read;
    }
    QAccessibleTableInterface* cells = table->tableInterface();
    // The reference is valid only until the next emplace_back, which may move the rows. The
    // headings are therefore filled completely before the first row is added, and they make row 0
    // of the result.
    std::vector<std::string>& headings = read.emplace_back();
    for (int column = 0; column < cells->columnCount(); ++column)
        headings.push_back(cells->columnDescription(column).toStdString());
    for (int row = 0; row < cells->rowCount(); ++row) {
        std::vector<std::string>& line = read.emplace_back();
        for (int column = 0; column < cells->columnCount(); ++column)
            line.push_back(cells->cellAt(row, column)->text(QAccessible::Name).toStdString());
    }
    return read;
}

// Matches the first cell exactly and returns an empty row when the group is absent, which the
// callers' size or equality checks then report.
std::vector<std::string> RowOf(const std::vector<std::vector<std::string>>& table, const std::string& group)
{
    for (const std::vector<std::string>& row : table)
        if (!row.empty() && row[0] == group)
            return row;
    return {};
}

}  // namespace

class ImmunizeDueTest : public MedicalFixture {};

// A girl of 20 months with two HepB doses: HepB is late and listed among
// the late groups first; a third HepB added today through the dialog
// completes it.
TEST_F(ImmunizeDueTest, RecordAddedMovesAGroupFromLateToComplete)
{
    // The dates are counted from today, so the child is 20 months old and her third dose late on
    // whatever day the test runs.
    const vaccines::Date today = vaccines::Today();
    const vaccines::Date born = vaccines::Add(today, {0, -20, 0});
    SetField(KidInfo->BirthDate, UsDate(born));
    SetField(KidInfo->Gender, "Female");
    for (const vaccines::Date& given : {born, vaccines::Add(born, {0, 1, 0})}) {
        ASSERT_TRUE(MakeEmptyImmunize());
        // Spelled with a space, while the table names the group HepB: the record's wording is
        // matched to a group, not compared with its name.
        SetField(Immunizations[NumImmunize - 1]->Vaccine, "Hep B");
        SetField(Immunizations[NumImmunize - 1]->Applied, UsDate(given));
    }
    frame().ShowImmunizationWindow();
    ASSERT_NE(PImmWin, nullptr);
    TImmunizeWindow& window = *PImmWin;
    ASSERT_TRUE(ClickButton(window, TImmunizeWindow::ShowDueId));

    const std::vector<DrawCall> calls = RecordPaint(window);
    EXPECT_NE(FindText(calls, "Immunizations Due"), nullptr);
    EXPECT_NE(FindText(calls, "As of " + UsDate(today)), nullptr);
    EXPECT_NE(FindText(calls, "Source: ACIP schedule, CDC CDSi supporting data 4.64."), nullptr);
    EXPECT_NE(FindText(calls, "The child's doctor decides which doses to give."), nullptr);

    std::vector<std::vector<std::string>> table = ReadTable(window);
    // The heading row and twelve groups.
    ASSERT_EQ(table.size(), 13u);
    EXPECT_EQ(table[0], (std::vector<std::string>{"Group", "Status", "Dose", "Earliest", "Due", "Late From"}));
    const std::vector<std::string> late = RowOf(table, "HepB");
    ASSERT_EQ(late.size(), 6u);
    EXPECT_EQ(late[1], "LATE: Not Complete");
    // The doses at birth and at one month both count, so the third is the next.
    EXPECT_EQ(late[2], "3");
    // Late ones first.
    std::size_t lastLate = 0;
    // Finds the last late row, then requires the rows before it to be late too. With late rows at
    // 1, 2 and 4, row 3 would fail. Both loops start at 1 to pass over the headings.
    for (std::size_t i = 1; i < table.size(); ++i)
        if (table[i][1].starts_with("LATE: "))
            lastLate = i;
    for (std::size_t i = 1; i < lastLate; ++i)
        EXPECT_TRUE(table[i][1].starts_with("LATE: ")) << table[i][0];

    Script script;
    script.AnswerDialog([&](DialogDriver& dialog) {
        // A brand name typed this time, which must count towards the same group as the two "Hep B"
        // records.
        dialog.Type(2001, "Engerix-B");
        dialog.Type(2005, UsDate(today));
        dialog.Press(platform::IDOK);
    });
    // A second dialog follows the accepted one and is cancelled, so exactly one record is added
    // and the count becomes 3.
    script.AnswerDialog(platform::IDCANCEL);
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Updates", "&Add Immunization"}));
    ASSERT_EQ(NumImmunize, 3);

    RecordPaint(window);
    table = ReadTable(window);
    // A complete group keeps its row, with the dose and the three dates left blank.
    EXPECT_EQ(RowOf(table, "HepB"), (std::vector<std::string>{"HepB", "Complete", "", "", "", ""}));
}

// "Show Page One" goes back to the table; a record that names nothing is
// listed with its reason under the groups.
TEST_F(ImmunizeDueTest, RecordsNotCountedAreListedAndThePageButtonGoesBack)
{
    SetField(KidInfo->BirthDate, "01/15/2024");
    SetField(KidInfo->Gender, "Female");
    ASSERT_TRUE(MakeEmptyImmunize());
    SetField(Immunizations[0]->Vaccine, "Shot 2");
    SetField(Immunizations[0]->Applied, "03/15/2024");
    frame().ShowImmunizationWindow();
    ASSERT_NE(PImmWin, nullptr);
    TImmunizeWindow& window = *PImmWin;
    ASSERT_TRUE(ClickButton(window, TImmunizeWindow::ShowDueId));
    RecordPaint(window);
    // The list numbers records from 1, so Immunizations[0] is Record 1. The whole text is
    // compared, so no other record or reason may appear in it.
    EXPECT_EQ(window.DueList->GetText(8192),
              "Record 1 (Shot 2, 03/15/2024): not counted, vaccine \"Shot 2\" not understood\r\n");
    // The button is hidden while its own page is shown and comes back with the first page.
    EXPECT_FALSE(window.ShowDue->IsVisible());

    ASSERT_TRUE(ClickButton(window, TTableWindow::PageOneId));
    const std::vector<DrawCall> calls = RecordPaint(window);
    EXPECT_NE(FindText(calls, "VACCINE"), nullptr);
    EXPECT_EQ(FindText(calls, "Immunizations Due"), nullptr);
    EXPECT_TRUE(window.ShowDue->IsVisible());
    // The accessible table must change with the page as the drawing does: its first heading was
    // "Group" on the due page.
    EXPECT_EQ(ReadTable(window)[0][0], "VACCINE");
}
