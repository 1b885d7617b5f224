// What a screen reader reads of the record windows: Qt's own accessibility
// interfaces, walked from each window down, on the example record file
// opened through the menus as a person opens it.
#include "medical/GrowthChart.h"
#include "medical/GrowthWindow.h"
#include "medical/HistoryWindow.h"
#include "medical/ImmunizeWindow.h"
#include "medical/MedicalWindow.h"
#include "medical/TableWindow.h"
#include "pictures/ContactWindow.h"
#include "pictures/ContactsWindow.h"
#include "pictures/PortraitWindow.h"
#include "pictures/PrintWindow.h"
#include "platform/Dialog.h"
#include "platform/qt/QtCommon.h"
#include "platform/testing/RecordingSurface.h"
#include "platform/testing/Script.h"
#include "resources/Resources.h"
#include "shell/KidFrame.h"
#include "shell/Registry.h"
#include "shell/WelcomeWindow.h"
#include "store/Store.h"
#include "store/Text.h"
#include "tests/app/AccessibleWalk.h"
#include "tests/support/Records.h"

#include <QAccessible>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTextEdit>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::testing::DialogDriver;
using platform::testing::Script;

namespace {


struct Heard {
    QAccessible::Event type;
    QAccessible::Role role;
    QString name;
};

std::vector<Heard>& Events()
{
    static std::vector<Heard> events;
    return events;
}

void Hear(QAccessibleEvent* event)
{
    QAccessibleInterface* part = event->accessibleInterface();
    Events().push_back({event->type(), part ? part->role() : QAccessible::NoRole,
                        part ? part->text(QAccessible::Name) : QString()});
}

// A whitespace run is one blank, as speech has it.
QString Spoken(QString text) { return text.simplified(); }

QAccessibleInterface* WindowInterface(platform::Window& window)
{
    QWidget* client = platform::qt::WidgetOf(&window);
    return client ? QAccessible::queryAccessibleInterface(client->parentWidget()) : nullptr;
}

// What the screen reader can say under the window: names, values and the
// text of text boxes, of the parts that are shown.
QStringList Readable(platform::Window& window)
{
    QStringList texts;
    QAccessibleInterface* top = WindowInterface(window);
    if (!top)
        return texts;
    Walk(top, [&texts](QAccessibleInterface* part) {
        if (part->state().invisible)
            return;
        for (const QAccessible::Text t : {QAccessible::Name, QAccessible::Value})
            if (!part->text(t).isEmpty())
                texts << Spoken(part->text(t));
        if (QAccessibleTextInterface* text = part->textInterface())
            texts << Spoken(text->text(0, text->characterCount()));
    });
    return texts;
}

// The texts that Paint draws; the blanks that leave room for another text
// drawn over them part it.
QStringList Painted(platform::Window& window)
{
    QStringList texts;
    for (const platform::testing::DrawCall& call : platform::testing::RecordPaint(window)) {
        if (call.op != platform::testing::DrawCall::Op::Text && call.op != platform::testing::DrawCall::Op::DrawText)
            continue;
        for (const QString& piece : platform::qt::FromUtf8(call.text).split(QRegularExpression("  +")))
            if (!Spoken(piece).isEmpty())
                texts << Spoken(piece);
    }
    return texts;
}

QAccessibleInterface* FindRole(platform::Window& window, QAccessible::Role role)
{
    QAccessibleInterface* found = nullptr;
    Walk(WindowInterface(window), [&](QAccessibleInterface* part) {
        if (!found && part->role() == role)
            found = part;
    });
    return found;
}

class AccessibilityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (const auto& entry : fs::directory_iterator("."))
            fs::remove_all(entry.path());
        for (const auto& entry : fs::directory_iterator(NURVEL_DATA_DIR))
            fs::copy(entry.path(), entry.path().filename(), fs::copy_options::recursive);
        RegisterResources();
        EmptyStore();
        m_fallback = std::make_unique<Script>();
        static int argc = 1;
        static char name[] = "nurvel_app_tests";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<TKidApp>("NURVEL", argc, argv);
        ASSERT_TRUE(m_app->InitInstance());
        Events().clear();
        platform::qt::AccessibleEventSpy() = Hear;
    }
    void TearDown() override
    {
        platform::qt::AccessibleEventSpy() = nullptr;
        m_app.reset();
        EmptyStore();
        m_fallback.reset();
    }

    TKidFrame& frame() { return *Frame(); }

    void OpenExample() { ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Examples", "&16 Colors"})); }

    // Every text the window paints is read under it.
    static void ExpectReadsAllPainted(platform::Window& window)
    {
        const QStringList readable = Readable(window);
        const QString all = readable.join('\n');
        const QStringList painted = Painted(window);
        EXPECT_FALSE(painted.isEmpty()) << window.Title();
        for (const QString& text : painted)
            EXPECT_TRUE(all.contains(text)) << window.Title() << ": \"" << text.toStdString() << "\" not in\n"
                                            << all.toStdString();
    }

    static bool Heard(QAccessible::Event type, const QString& name)
    {
        for (const ::Heard& event : Events())
            if (event.type == type && event.name == name)
                return true;
        return false;
    }

private:
    std::unique_ptr<Script> m_fallback;
    std::unique_ptr<TKidApp> m_app;
};

}  // namespace

TEST_F(AccessibilityTest, TheWelcomeWindowReadsItsTexts)
{
    ASSERT_NE(PWelcomeWin, nullptr);
    ExpectReadsAllPainted(*PWelcomeWin);
    EXPECT_TRUE(Readable(*PWelcomeWin).contains("Select 'Begin' from menu to start using Nurvel."));
}

// Each window of the example, opened by its menu item; the windows that
// ask for a record take the first line of their list.
TEST_F(AccessibilityTest, EveryWindowReadsWhatItPaints)
{
    OpenExample();
    struct Case {
        std::vector<std::string> menu;
        std::function<platform::Window*()> window;
        bool choosesRecord;
    };
    const Case cases[] = {
        {{"&Portraits", "&Current"}, [] { return PPortWin; }, false},
        {{"Fi&ngerprints"}, [] { return PPrntWin; }, true},
        {{"&Contacts", "&Details"}, [] { return PCntcWin; }, true},
        {{"&Contacts", "&Addresses"}, [] { return PContWin; }, false},
        {{"&Medical", "&Immunizations"}, [] { return PImmWin; }, false},
        {{"&Medical", "&Medical Tests"}, [] { return PMedWin; }, false},
        {{"&Medical", "&Growth Record"}, [] { return PGrowthWin; }, false},
        {{"&Medical", "&History/Notes"}, [] { return PHistWin; }, false},
    };
    for (const Case& c : cases) {
        Script script;
        if (c.choosesRecord)
            script.AnswerDialog([](DialogDriver& dialog) {
                dialog.Select(1000, 0);
                dialog.Press(platform::IDOK);
            });
        ASSERT_TRUE(platform::testing::ChooseMenu(frame(), c.menu)) << c.menu.back();
        platform::Window* window = c.window();
        ASSERT_NE(window, nullptr) << c.menu.back();
        ExpectReadsAllPainted(*window);
    }
}

TEST_F(AccessibilityTest, APortraitReadsItsPictureAndFeaturesThenItsNarrative)
{
    OpenExample();
    ASSERT_NE(PPortWin, nullptr);
    const Portrait& shown = *Portraits[SelPortrait];
    ASSERT_NE(FindRole(*PPortWin, QAccessible::Graphic), nullptr);
    EXPECT_EQ(FindRole(*PPortWin, QAccessible::Graphic)->text(QAccessible::Name), platform::qt::FromUtf8(FieldText(shown.Title)));
    EXPECT_EQ(FindRole(*PPortWin, QAccessible::Heading)->text(QAccessible::Name), "Portrait");

    // The example shows the narrative first; the features are one click away.
    ASSERT_TRUE(platform::testing::ClickButton(*PPortWin, 1500));
    EXPECT_TRUE(Heard(QAccessible::ObjectCreated, QStringLiteral("Age: %1").arg(platform::qt::FromUtf8(FieldText(shown.Age)))));
    EXPECT_TRUE(Readable(*PPortWin).contains(QStringLiteral("Age: %1").arg(platform::qt::FromUtf8(FieldText(shown.Age)))));
    ExpectReadsAllPainted(*PPortWin);
}

TEST_F(AccessibilityTest, ChoosingAnotherPortraitIsHeard)
{
    OpenExample();
    ASSERT_NE(PPortWin, nullptr);
    ASSERT_GT(NumPortrait, 1);
    const QString before = platform::qt::FromUtf8(FieldText(Portraits[SelPortrait]->Title));
    Events().clear();
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1009, 0);
        dialog.Press(platform::IDOK);
    });
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Portraits", "&Album"}));
    const QString after = platform::qt::FromUtf8(FieldText(Portraits[SelPortrait]->Title));
    ASSERT_NE(before, after);
    EXPECT_TRUE(Heard(QAccessible::NameChanged, after));
    EXPECT_TRUE(Readable(*PPortWin).contains(after));
    EXPECT_FALSE(Readable(*PPortWin).contains(before));
}

// The table as a screen reader's table commands see it: headers, then the
// rows of the page shown, and again after the page button, reached with
// Tab and pressed with the space bar.
TEST_F(AccessibilityTest, TheImmunizationTableReadsBothPages)
{
    OpenExample();
    AddImmunizations(14);
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Medical", "&Immunizations"}));
    ASSERT_NE(PImmWin, nullptr);
    ASSERT_EQ(NumImmunize, 19);
    const TableKind& kind = PImmWin->Kind();
    const auto expectPage = [&](int first, int last) {
        QAccessibleInterface* table = FindRole(*PImmWin, QAccessible::Table);
        ASSERT_NE(table, nullptr);
        QAccessibleTableInterface* cells = table->tableInterface();
        ASSERT_NE(cells, nullptr);
        ASSERT_EQ(cells->columnCount(), static_cast<int>(kind.columns.size()));
        ASSERT_EQ(cells->rowCount(), last - first);
        for (int column = 0; column < cells->columnCount(); ++column) {
            const QString heading = kind.columns[column].heading;
            EXPECT_EQ(cells->columnDescription(column), heading);
            for (int row = 0; row < cells->rowCount(); ++row) {
                QAccessibleInterface* cell = cells->cellAt(row, column);
                ASSERT_NE(cell, nullptr);
                EXPECT_EQ(cell->text(QAccessible::Name),
                          platform::qt::FromUtf8(medical::TextOf(kind.columns[column].field(first + row))));
                const QList<QAccessibleInterface*> headers = cell->tableCellInterface()->columnHeaderCells();
                ASSERT_EQ(headers.size(), 1);
                EXPECT_EQ(headers[0]->role(), QAccessible::ColumnHeader);
                EXPECT_EQ(headers[0]->text(QAccessible::Name), heading);
            }
        }
    };
    expectPage(0, 16);
    EXPECT_TRUE(Readable(*PImmWin).contains("Page 1 of 2"));

    // The first paint shows the one page button that applies.
    ASSERT_TRUE(QTest::qWaitFor([] { return !PImmWin->ChildWithId(TTableWindow::PageOneId)->IsVisible(); }));
    QWidget* client = platform::qt::WidgetOf(PImmWin);
    client->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(client->hasFocus());
    QTest::keyClick(client, Qt::Key_Tab);
    auto* button = qobject_cast<QPushButton*>(QApplication::focusWidget());
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), "Show Page Two");
    Events().clear();
    QTest::keyClick(button, Qt::Key_Space);
    expectPage(16, NumImmunize);
    EXPECT_TRUE(Heard(QAccessible::NameChanged, "Page 2 of 2"));
    const bool tableChanged = std::any_of(Events().begin(), Events().end(), [](const ::Heard& event) {
        return event.type == QAccessible::TableModelChanged && event.role == QAccessible::Table;
    });
    EXPECT_TRUE(tableChanged);
    ExpectReadsAllPainted(*PImmWin);
}

// All blocks of the address list are read whatever part is in view; a
// scroll moves them on the screen, and a screen reader hears it.
TEST_F(AccessibilityTest, ScrollingTheAddressListMovesItsBlocks)
{
    OpenExample();
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Contacts", "&Addresses"}));
    ASSERT_NE(PContWin, nullptr);
    QWidget* client = platform::qt::WidgetOf(PContWin);
    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(client);
    QAccessibleInterface* first = pane->child(2);
    ASSERT_EQ(first->text(QAccessible::Name).section('\n', 0, 0), platform::qt::FromUtf8(FieldText(Contacts[0]->Relationship)));
    const QRect before = first->rect();
    Events().clear();
    // Three notches of the wheel down: three steps of the scroller.
    QWheelEvent wheel(QPointF(100, 100), client->mapToGlobal(QPointF(100, 100)), {}, {0, -360}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(client, &wheel);
    EXPECT_EQ(first->rect(), before.translated(0, -3 * 20));
    EXPECT_TRUE(Heard(QAccessible::LocationChanged, first->text(QAccessible::Name)));
    ExpectReadsAllPainted(*PContWin);
}

// A keyboard-only reader: focus into the window lands on its first item,
// the arrow keys step through the items.
TEST_F(AccessibilityTest, TheKeyboardStepsThroughTheItems)
{
    OpenExample();
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Medical", "&History/Notes"}));
    ASSERT_NE(PHistWin, nullptr);
    QWidget* client = platform::qt::WidgetOf(PHistWin);
    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(client);
    Events().clear();
    client->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([] { return !Events().empty() && Events().back().role == QAccessible::Heading; }));
    EXPECT_EQ(Events().back().name, "History/Notes");
    EXPECT_EQ(pane->focusChild()->text(QAccessible::Name), "History/Notes");

    QTest::keyClick(client, Qt::Key_Down);
    EXPECT_EQ(Events().back().type, QAccessible::Focus);
    EXPECT_EQ(Events().back().name, pane->child(1)->text(QAccessible::Name));
    EXPECT_TRUE(pane->child(1)->state().focused);
    QTest::keyClick(client, Qt::Key_End);
    EXPECT_EQ(pane->focusChild(), pane->child(7));
    EXPECT_EQ(pane->focusChild()->role(), QAccessible::StaticText);
}

namespace {

// A field or list of a dialog and the name of the label shown beside or
// above it, with its limit where it has one.
struct NamedField {
    int id;
    QString name;
    int limit;  // 0: none
};

// The limit of a field of that width, its NUL left out.
constexpr int Limit(std::size_t width) { return static_cast<int>(width) - 1; }

std::map<std::string, std::vector<NamedField>> FieldsOfEveryDialog()
{
    const std::vector<NamedField> features = {
        {1524, "Born", Limit(decltype(Personal::BirthDate)::kWidth)}, {1517, "Age", Limit(decltype(Personal::Age)::kWidth)},
        {1518, "Race", Limit(decltype(Personal::Race)::kWidth)},      {1519, "Sex", Limit(decltype(Personal::Gender)::kWidth)},
        {1520, "Height", Limit(decltype(Personal::Height)::kWidth)},  {1521, "Weight", Limit(decltype(Personal::Weight)::kWidth)},
        {1522, "Hair", Limit(decltype(Personal::Hair)::kWidth)},      {1523, "Eyes", Limit(decltype(Personal::Eyes)::kWidth)}};
    std::vector<NamedField> kidInfo = {
        {1510, "Name", Limit(decltype(Personal::Name)::kWidth)}, {1512, "Street", Limit(decltype(Personal::Street)::kWidth)},
        {1513, "City", Limit(decltype(Personal::City)::kWidth)}, {1514, "State", Limit(decltype(Personal::St)::kWidth)},
        {1515, "ZIP", Limit(decltype(Personal::Zip)::kWidth)},   {1516, "Phone", Limit(decltype(Personal::Phone)::kWidth)}};
    kidInfo.insert(kidInfo.end(), features.begin(), features.end());
    std::vector<NamedField> contact = {
        {1511, "Relationship", Limit(decltype(Contact::Relationship)::kWidth)},
        {1510, "Name", Limit(decltype(Contact::Name)::kWidth)},
        {1512, "Street", Limit(decltype(Contact::Street)::kWidth)},
        {1513, "City", Limit(decltype(Contact::City)::kWidth)},
        {1514, "State", Limit(decltype(Contact::St)::kWidth)},
        {1515, "ZIP", Limit(decltype(Contact::Zip)::kWidth)},
        {1516, "Phone", Limit(decltype(Contact::Phone)::kWidth)},
        {1525, "Portrait Date", Limit(decltype(Contact::Date)::kWidth)}};
    contact.insert(contact.end(), features.begin(), features.end());
    std::vector<NamedField> portrait = {{1510, "Name", Limit(decltype(Portrait::Name)::kWidth)},
                                        {1511, "Portrait Title", Limit(decltype(Portrait::Title)::kWidth)},
                                        {1525, "Portrait Date", Limit(decltype(Portrait::Date)::kWidth)}};
    portrait.insert(portrait.end(), features.begin(), features.end());
    const int narrative = Limit(decltype(Portrait::Narrative)::kWidth);
    return {
        {"KidInfo", kidInfo},
        {"ImmunizeDlg",
         {{2001, "Vaccine", Limit(decltype(Immunization::Vaccine)::kWidth)},
          {2002, "Type", Limit(decltype(Immunization::Type)::kWidth)},
          {2005, "Date Applied", Limit(decltype(Immunization::Applied)::kWidth)},
          {2003, "Reaction", Limit(decltype(Immunization::Reaction)::kWidth)},
          {2004, "Doctor", Limit(decltype(Immunization::Doctor)::kWidth)}}},
        {"MedicalTestDlg",
         {{2002, "Test", Limit(decltype(MedicalTest::Name)::kWidth)},
          {2005, "Date Applied", Limit(decltype(MedicalTest::Applied)::kWidth)},
          {2003, "Reaction", Limit(decltype(MedicalTest::Reaction)::kWidth)},
          {2004, "Doctor", Limit(decltype(MedicalTest::Doctor)::kWidth)}}},
        {"GrowthDlg",
         {{1525, "Date", Limit(decltype(GrowthRecord::Date)::kWidth)},
          {1517, "Age", Limit(decltype(GrowthRecord::Age)::kWidth)},
          {1520, "Height", Limit(decltype(GrowthRecord::Height)::kWidth)},
          {1521, "Weight", Limit(decltype(GrowthRecord::Weight)::kWidth)}}},
        {"MedicalDlg", {{2000, "Select One of The Following", 0}}},
        {"AllergyDlg", {{2006, "Allergy Update", Limit(decltype(AllergyTxt)::kWidth)}}},
        {"MarksDlg", {{2007, "Identifying Marks Update", Limit(decltype(MarkTxt)::kWidth)}}},
        {"HistoryDlg", {{2008, "History Update", Limit(decltype(HistTxt)::kWidth)}}},
        {"AlbumDlg", {{1009, "Select Desired Portrait", 0}}},
        {"PortChangeDlg", {{1010, "Select Portrait", 0}}},
        {"PortDescDlg", portrait},
        {"PortNoteDlg", {{1526, "Portrait Narrative", narrative}}},
        {"PrintDlg", {{1000, "Select Desired Print", 0}}},
        {"PrntChangeDlg", {{1000, "Select Print", 0}}},
        {"PrntDescDlg", {{1005, "Print Title", Limit(decltype(Print::Title)::kWidth)}, {1006, "Print Date", Limit(decltype(Print::Date)::kWidth)}}},
        {"PrntNoteDlg", {{1004, "Print Narrative", narrative}}},
        {"ContactDlg", {{1000, "Select Contact", 0}}},
        {"CntcChangeDlg", {{1010, "Select Contact", 0}}},
        {"ContactInfo", contact},
        {"CntcNoteDlg", {{1526, "Contact Narrative", narrative}}},
    };
}

}  // namespace

// Every dialog with a field or a list, opened through its menu item: each
// field and list is named by its label, and says its limit.
TEST_F(AccessibilityTest, EveryFieldOfEveryDialogIsNamedByItsLabel)
{
    OpenExample();
    const auto expected = FieldsOfEveryDialog();
    std::set<std::string> checked;
    const auto check = [&](DialogDriver& dialog) {
        const auto found = expected.find(dialog.TemplateName());
        ASSERT_NE(found, expected.end()) << dialog.TemplateName();
        checked.insert(dialog.TemplateName());
        for (const NamedField& field : found->second) {
            SCOPED_TRACE(dialog.TemplateName() + " " + std::to_string(field.id));
            const platform::Control* control = dialog.dialog().GetControl(field.id);
            ASSERT_NE(control, nullptr);
            QAccessibleInterface* part = QAccessible::queryAccessibleInterface(control->impl().widget.data());
            ASSERT_NE(part, nullptr);
            EXPECT_EQ(part->text(QAccessible::Name), field.name);
            EXPECT_EQ(part->text(QAccessible::Description),
                      field.limit > 0 ? QStringLiteral("up to %1 characters").arg(field.limit) : QString());
        }
    };
    // A change list goes on to the description and the narrative.
    const auto changeBoth = [&](int list) {
        return [&, list](DialogDriver& dialog) {
            check(dialog);
            dialog.Check(list + 2);
            dialog.Check(list + 3);
            dialog.Press(platform::IDOK);
        };
    };
    // A selection list opens its window on the first record.
    const auto choose = [&](int list) {
        return [&, list](DialogDriver& dialog) {
            check(dialog);
            dialog.Select(list, 0);
            dialog.Press(platform::IDOK);
        };
    };
    // Each update is chosen from the menu of the window it works on, opened
    // first, as a person goes to a record before changing it.
    struct Case {
        std::vector<std::string> window;
        std::vector<std::string> menu;
        std::vector<std::function<void(DialogDriver&)>> dialogs;
    };
    const std::vector<Case> cases = {
        {{}, {"&KidInfo"}, {check}},
        {{"&Medical", "&Immunizations"}, {"&Updates", "&Add Immunization"}, {check}},
        {{}, {"&Updates", "&Change Immunization"}, {check}},
        {{"&Medical", "&Medical Tests"}, {"&Updates", "&Add Medical Test"}, {check}},
        {{"&Medical", "&Growth Record"}, {"&Updates", "&Add Growth Record"}, {check}},
        {{"&Medical", "&History/Notes"}, {"&Updates", "&Allergies"}, {check}},
        {{}, {"&Updates", "&Identifying Marks"}, {check}},
        {{}, {"&Updates", "&History"}, {check}},
        {{"&Portraits", "&Current"}, {"&Portraits", "&Album"}, {check}},
        {{}, {"&Updates", "&Change Portrait"}, {changeBoth(1010), check, check}},
        {{}, {"Fi&ngerprints"}, {choose(1000)}},
        {{}, {"&Updates", "&Change Fingerprint"}, {changeBoth(1000), check, check}},
        {{}, {"&Contacts", "&Details"}, {choose(1000)}},
        {{}, {"&Updates", "&Change Contact"}, {changeBoth(1010), check, check}},
    };
    for (const Case& c : cases) {
        if (!c.window.empty()) {
            ASSERT_TRUE(platform::testing::ChooseMenu(frame(), c.window)) << c.window.back();
        }
        Script script;
        for (const auto& answer : c.dialogs)
            script.AnswerDialog(answer);
        ASSERT_TRUE(platform::testing::ChooseMenu(frame(), c.menu)) << c.menu.back();
        EXPECT_EQ(script.Pending(), 0u) << c.menu.back();
    }
    for (const auto& [name, fields] : expected)
        EXPECT_TRUE(checked.contains(name)) << name << " was not opened";
}

// An item whose role changes is another object to a screen reader: it is
// made anew, and the one it had before is gone. A contact without a name
// has its texts and picture one place up.
TEST_F(AccessibilityTest, AnItemThatChangesItsRoleIsANewObject)
{
    OpenExample();
    const auto chooseContact = [this](int line) {
        Script script;
        script.AnswerDialog([line](DialogDriver& dialog) {
            dialog.Select(1000, line);
            dialog.Press(platform::IDOK);
        });
        return platform::testing::ChooseMenu(frame(), {"&Contacts", "&Details"});
    };
    ASSERT_TRUE(chooseContact(0));
    ASSERT_NE(PCntcWin, nullptr);
    AddContacts(1);
    SetField(Contacts[NumContact - 1]->Name, "");
    SetField(Contacts[NumContact - 1]->File, "NONE");
    SelContact = 0;
    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(platform::qt::WidgetOf(PCntcWin));
    // The window's own items come first and have no widget; its controls follow.
    const auto items = [pane] {
        std::vector<QAccessibleInterface*> found;
        for (int i = 0; i < pane->childCount() && !pane->child(i)->object(); ++i)
            found.push_back(pane->child(i));
        return found;
    };
    std::vector<std::pair<QAccessible::Id, QAccessible::Role>> before;
    for (QAccessibleInterface* item : items())
        before.emplace_back(QAccessible::uniqueId(item), item->role());
    Events().clear();
    ASSERT_TRUE(chooseContact(NumContact - 1));
    ASSERT_EQ(SelContact, NumContact - 1);
    const std::vector<QAccessibleInterface*> after = items();
    int renewed = 0;
    for (std::size_t i = 0; i < before.size() && i < after.size(); ++i) {
        if (after[i]->role() == before[i].second) {
            EXPECT_EQ(QAccessible::uniqueId(after[i]), before[i].first) << i;
            continue;
        }
        ++renewed;
        EXPECT_NE(QAccessible::uniqueId(after[i]), before[i].first) << i;
        EXPECT_EQ(QAccessible::accessibleInterface(before[i].first), nullptr) << i;
        EXPECT_TRUE(Heard(QAccessible::ObjectCreated, after[i]->text(QAccessible::Name))) << i;
    }
    EXPECT_GT(renewed, 0);
}

// The read-only boxes beside the pictures and the chart are named, and
// their caret moves line by line and to the end, so that a screen reader
// reads each line.
TEST_F(AccessibilityTest, ReadOnlyBoxesAreNamedAndTheirCaretMoves)
{
    OpenExample();
    SetField(Portraits[SelPortrait]->Narrative, "We went to the park.\r\nThe kite flew high.\r\nThen it rained.");
    struct Case {
        std::vector<std::string> menu;
        std::function<platform::Window*()> window;
        int showButton;  // clicked first to show the box; 0 for none
        int box;
        QString name;
    };
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1009, SelPortrait);
        dialog.Press(platform::IDOK);
    });
    const Case cases[] = {
        {{"&Portraits", "&Album"}, [] { return PPortWin; }, 0, 1502, "Narrative"},
        {{"&Medical", "&Growth Record"}, [] { return PGrowthWin; }, TGrowthWindow::ShowChartId,
         TGrowthWindow::ChartListId, "Points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        ASSERT_TRUE(platform::testing::ChooseMenu(frame(), c.menu));
        platform::Window* window = c.window();
        ASSERT_NE(window, nullptr);
        if (c.showButton) {
            ASSERT_TRUE(platform::testing::ClickButton(*window, c.showButton));
        }
        ASSERT_NE(window->ChildWithId(c.box), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window->ChildWithId(c.box)->IsVisible(); }));
        auto* box = qobject_cast<QTextEdit*>(window->ChildWithId(c.box)->impl().widget.data());
        ASSERT_NE(box, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([box] { return box->isVisible(); }));
        QAccessibleInterface* part = QAccessible::queryAccessibleInterface(box);
        EXPECT_EQ(part->text(QAccessible::Name), c.name);
        EXPECT_EQ(part->text(QAccessible::Description), QString());
        QAccessibleTextInterface* text = part->textInterface();
        ASSERT_NE(text, nullptr);
        const QString all = text->text(0, text->characterCount());
        const qsizetype firstBreak = all.indexOf(u'\n');
        ASSERT_GT(firstBreak, 0) << all.toStdString();

        // The window manager gives the frame back its activation after a dialog.
        box->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(box->window()));
        QTest::mouseClick(box->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        ASSERT_TRUE(box->hasFocus());
        QTest::keyClick(box, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(text->cursorPosition(), 0);
        QTest::keyClick(box, Qt::Key_Down);
        EXPECT_GT(text->cursorPosition(), 0);
        EXPECT_LE(text->cursorPosition(), firstBreak + 1);
        QTest::keyClick(box, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(text->cursorPosition(), text->characterCount());
        // Keys move the caret and change nothing.
        QTest::keyClicks(box, "x");
        EXPECT_EQ(text->text(0, text->characterCount()), all);
    }
}

// In chart mode the growth window describes the chart, not the table it
// stands in for: the chart's name, its axes and every point with its
// percentile, as the list beside it shows them.
TEST_F(AccessibilityTest, TheGrowthChartIsDescribed)
{
    OpenExample();
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Medical", "&Growth Record"}));
    ASSERT_NE(PGrowthWin, nullptr);
    ASSERT_NE(FindRole(*PGrowthWin, QAccessible::Table), nullptr);
    Events().clear();
    ASSERT_TRUE(platform::testing::ClickButton(*PGrowthWin, TGrowthWindow::ShowChartId));
    EXPECT_EQ(FindRole(*PGrowthWin, QAccessible::Table), nullptr);
    const QStringList readable = Readable(*PGrowthWin);
    const growth::Analysis analysis = medical::AnalyseGrowth();
    const std::vector<std::string> points = medical::PointLines(PGrowthWin->Chart, analysis);
    ASSERT_FALSE(points.empty());
    const QString name = platform::qt::FromUtf8(medical::ChartName(PGrowthWin->Chart, analysis));
    EXPECT_TRUE(readable.contains(name)) << readable.join('\n').toStdString();
    EXPECT_TRUE(Heard(QAccessible::ObjectCreated, name));
    for (const std::string& point : points)
        EXPECT_TRUE(readable.contains(platform::qt::FromUtf8(point))) << point;

    // Each chart, as Next Chart shows it in turn, is read with its axes:
    // what each stands for, with its unit, from the label at one end to the
    // label at the other, as the chart draws them.
    struct ChartAxes {
        const char* name;
        const char* said;
        std::vector<std::string> drawn;  // the axes' titles and end labels
    };
    const ChartAxes charts[] = {
        {"Weight-for-age", "Across: Age, 0 years to 5 years. Up: Weight, 0 to 60 lb.",
         {"Age (years and months)", "0", "5y", "60"}},
        {"Length/height-for-age", "Across: Age, 0 years to 5 years. Up: Length/height, 15 to 50 in.",
         {"Age (years and months)", "0", "5y", "15", "50"}},
        {"BMI-for-age", "Across: Age, 0 years to 5 years. Up: BMI, 10 to 22 kg/m\u00B2.",
         {"Age (years and months)", "0", "5y", "10", "22"}},
        {"Weight-for-length/height", "Across: Length/height, 20 to 45 in. Up: Weight, 0 to 60 lb.",
         {"Length/height (in)", "20", "45", "0", "60"}},
    };
    for (std::size_t i = 0; i < std::size(charts); ++i) {
        const ChartAxes& chart = charts[i];
        if (i > 0) {
            ASSERT_TRUE(QTest::qWaitFor([] { return PGrowthWin->NextChart->IsVisible(); }));
            ASSERT_TRUE(platform::testing::ClickButton(*PGrowthWin, TGrowthWindow::NextChartId));
        }
        const QStringList said = Readable(*PGrowthWin);
        EXPECT_TRUE(said.contains(chart.name)) << chart.name << ": " << said.join('\n').toStdString();
        EXPECT_TRUE(said.contains(QString::fromUtf8(chart.said))) << said.join('\n').toStdString();
        const std::vector<platform::testing::DrawCall> calls = platform::testing::RecordPaint(*PGrowthWin);
        for (const std::string& text : chart.drawn)
            EXPECT_NE(FindText(calls, text), nullptr) << chart.name << ": " << text;
    }
}

// With no window left the focus is on the frame, which says which record
// file is open; after an add it is on the new record's window, read from
// its heading.
TEST_F(AccessibilityTest, FocusGoesToTheFrameAndToTheNewRecord)
{
    OpenExample();
    ASSERT_NE(PPortWin, nullptr);
    ASSERT_TRUE(platform::testing::ClickButton(*PPortWin, 1500));
    {
        Script script;
        script.ChooseFile("kite16.bmp");
        script.AnswerDialog([](DialogDriver& dialog) {
            dialog.Type(1511, "Sledding");
            dialog.PressKey(platform::testing::Key::Enter);
        });
        script.AnswerDialog([](DialogDriver& dialog) { dialog.Press(platform::IDOK); });
        ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Updates", "&Add Portrait"}));
        EXPECT_EQ(script.Pending(), 0u);
    }
    ASSERT_EQ(std::string(FieldText(Portraits[SelPortrait]->Title)), "Sledding");
    QWidget* client = platform::qt::WidgetOf(PPortWin);
    QWidget* main = client->window();
    EXPECT_EQ(main->focusWidget(), client);
    // The window manager gives the frame back its activation.
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    EXPECT_EQ(QApplication::focusWidget(), client);
    QAccessibleInterface* pane = QAccessible::queryAccessibleInterface(client);
    ASSERT_TRUE(QTest::qWaitFor([pane] { return pane->focusChild() && pane->focusChild()->role() == QAccessible::Heading; }));
    EXPECT_EQ(pane->focusChild()->text(QAccessible::Name), "Portrait");

    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&File", "&Close All Windows"}));
    ASSERT_TRUE(frame().platform::MDIFrame::Children().empty());
    QWidget* focus = main->focusWidget();
    ASSERT_NE(focus, nullptr);
    QAccessibleInterface* said = QAccessible::queryAccessibleInterface(focus);
    EXPECT_TRUE(said->text(QAccessible::Name).contains("Record file ex16clr.kid"))
        << said->text(QAccessible::Name).toStdString();
}

// The Menu key opens a record window's menu on its first item, the one a
// screen reader is told has the focus; the right button opens it with none.
TEST_F(AccessibilityTest, TheMenuKeyOpensTheMenuOnItsFirstItem)
{
    OpenExample();
    ASSERT_NE(PPortWin, nullptr);
    const std::vector<platform::ContextItem> items = PPortWin->ContextMenu();
    ASSERT_FALSE(items.empty());
    const QString first = platform::qt::FromUtf8(items.front().text).remove('&');
    QWidget* client = platform::qt::WidgetOf(PPortWin);
    QWidget* main = client->window();
    main->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    client->setFocus(Qt::OtherFocusReason);
    const auto openMenu = [](const std::function<void()>& open) -> QMenu* {
        QMenu* menu = nullptr;
        open();
        if (!QTest::qWaitFor([&menu] {
                menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                return menu && menu->isVisible();
            }))
            return nullptr;
        return menu;
    };

    Events().clear();
    // The X11 platform turns the Menu key into a keyboard context-menu event
    // at the window; the offscreen one used here passes the key on only.
    QMenu* menu = openMenu([client] {
        QTest::keyClick(client, Qt::Key_Menu);
        QContextMenuEvent fromKey(QContextMenuEvent::Keyboard, client->rect().center(),
                                  client->mapToGlobal(client->rect().center()));
        QApplication::sendEvent(client, &fromKey);
    });
    ASSERT_NE(menu, nullptr);
    ASSERT_FALSE(menu->actions().isEmpty());
    EXPECT_EQ(menu->activeAction(), menu->actions().front());
    QAccessibleInterface* said = QAccessible::queryAccessibleInterface(menu);
    ASSERT_NE(said, nullptr);
    ASSERT_GT(said->childCount(), 0);
    EXPECT_TRUE(said->child(0)->state().focused);
    EXPECT_EQ(said->child(0)->text(QAccessible::Name).remove('&'), first);
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activePopupWidget() == nullptr; }));

    menu = openMenu([client] { QTest::mouseClick(client, Qt::RightButton, Qt::NoModifier, client->rect().center()); });
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->activeAction(), nullptr);
    menu->close();
}

// A selection list that opens on a line already selected says that line
// when it gets the focus, after the list itself.
TEST_F(AccessibilityTest, ASelectionListSaysItsSelectedLineOnFocus)
{
    OpenExample();
    ASSERT_GT(NumImmunize, 2);
    const std::vector<std::string> commands = {"&Change", "&Delete"};
    for (const std::string& command : commands) {
        SCOPED_TRACE(command);
        SelImmunize = 2;
        Events().clear();
        Script script;
        script.AnswerDialog([](DialogDriver& dialog) {
            ASSERT_EQ(dialog.Selection(2000), 2);
            ASSERT_EQ(dialog.FocusId(), 2000);
            // The window manager activates the dialog, and the focus lands in its list.
            QWidget* window = dialog.dialog().GetControl(2000)->impl().widget->window();
            window->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(window));
            const QString line = platform::qt::FromUtf8(dialog.Lines(2000)[2]);
            const auto lastFocus = [] {
                const auto focus = std::find_if(Events().rbegin(), Events().rend(),
                                                [](const ::Heard& event) { return event.type == QAccessible::Focus; });
                return focus == Events().rend() ? ::Heard{} : *focus;
            };
            EXPECT_TRUE(QTest::qWaitFor([&] { return lastFocus().role == QAccessible::ListItem; }));
            EXPECT_EQ(lastFocus().name, line);
            dialog.PressKey(platform::testing::Key::Escape);
        });
        ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Updates", "&More Updates...", "&Immunizations", command}));
        EXPECT_EQ(script.Pending(), 0u);
    }
}
