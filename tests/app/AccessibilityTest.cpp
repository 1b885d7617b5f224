// What a screen reader reads of the record windows: Qt's own accessibility
// interfaces, walked from each window down, on the example record file
// opened through the menus as a person opens it.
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
#include "tests/support/Records.h"

#include <QAccessible>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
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

// Every interface under this one, depth first, in the order of the children.
void Walk(QAccessibleInterface* part, const std::function<void(QAccessibleInterface*)>& visit)
{
    visit(part);
    for (int i = 0; i < part->childCount(); ++i)
        if (QAccessibleInterface* child = part->child(i))
            Walk(child, visit);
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
        for (const QString& piece : platform::qt::FromWin1252(call.text).split(QRegularExpression("  +")))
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
    EXPECT_EQ(FindRole(*PPortWin, QAccessible::Graphic)->text(QAccessible::Name), QString(shown.Title));
    EXPECT_EQ(FindRole(*PPortWin, QAccessible::Heading)->text(QAccessible::Name), "Portrait");

    // The example shows the narrative first; the features are one click away.
    ASSERT_TRUE(platform::testing::ClickButton(*PPortWin, 1500));
    EXPECT_TRUE(Heard(QAccessible::ObjectCreated, QStringLiteral("Age: %1").arg(shown.Age)));
    EXPECT_TRUE(Readable(*PPortWin).contains(QStringLiteral("Age: %1").arg(shown.Age)));
    ExpectReadsAllPainted(*PPortWin);
}

TEST_F(AccessibilityTest, ChoosingAnotherPortraitIsHeard)
{
    OpenExample();
    ASSERT_NE(PPortWin, nullptr);
    ASSERT_GT(NumPortrait, 1);
    const QString before = Portraits[SelPortrait]->Title;
    Events().clear();
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1009, 0);
        dialog.Press(platform::IDOK);
    });
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Portraits", "&Album"}));
    const QString after = Portraits[SelPortrait]->Title;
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
                          platform::qt::FromWin1252(medical::TextOf(kind.columns[column].field(first + row))));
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
    ASSERT_EQ(first->text(QAccessible::Name).section('\n', 0, 0), QString(Contacts[0]->Relationship));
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
