// Frames, child windows, dialogs from templates and the test script.
#include "platform/Application.h"
#include "platform/Dialog.h"
#include "platform/MessageBox.h"
#include "platform/Resources.h"
#include "platform/qt/QtCommon.h"
#include "platform/testing/Script.h"
#include "tests/platform/ScriptNames.h"

#include <QCoreApplication>
#include <QDialog>
#include <QImage>
#include <QInputMethodEvent>
#include <QAccessible>
#include <QApplication>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

using namespace platform;
using platform::testing::DialogDriver;
using platform::testing::Script;

namespace {

// One log for the windows and dialogs of a test, in the order things happened. SetUp clears it, so
// a test sees no entries of an earlier one.
std::vector<std::string> g_events;

class Child : public Window {
public:
    Child(Window* parent, const char* title) : Window(parent, title) {}
    // Title() still works here because the Window part is destroyed after this body has run.
    ~Child() override { g_events.push_back("destroyed " + Title()); }
    void SetupWindow() override { g_events.push_back("setup " + Title()); }
    void WMMDIActivate(bool activated) override
    {
        g_events.push_back((activated ? "activate " : "deactivate ") + Title());
    }
    void OnControl(int id, int code) override
    {
        g_events.push_back("control " + std::to_string(id) + "/" + std::to_string(code));
    }
};

class Frame : public MDIFrame {
public:
    Frame() : MDIFrame("Frame", "TestMenu") {}
    void OnCommand(int id) override { g_events.push_back("command " + std::to_string(id)); }
};

class App : public Application {
public:
    App() : Application("TEST", s_argc, nullptr) {}
    void InitMainWindow() override { SetMainWindow(std::make_unique<Frame>()); }

private:
    // Static because the base class is constructed before the members of App; an ordinary member
    // would be handed over before its initialization.
    static inline int s_argc = 0;
};

void RegisterTestResources()
{
    // The fixture runs this before each test, so the same names are registered repeatedly in one
    // process.
    RegisterMenu({"TestMenu", {MenuItem::Popup("&File", {MenuItem::Item(1, "&One")})}});
    RegisterMenu({"OtherMenu", {MenuItem::Popup("&File", {MenuItem::Item(2, "&Two")})}});
    RegisterDialogTemplate(
        {"TestDlg",
         "Test Dialog",
         0,
         0,
         150,
         100,
         DS_SYSMENU,
         {{ControlKind::LeftText, -1, "Name:", 5, 5, 30, 8, 0},
          {ControlKind::Edit, 10, "", 40, 5, 100, 12, WS_BORDER | WS_TABSTOP},
          {ControlKind::Edit, 11, "", 5, 20, 100, 40, ES_MULTILINE | ES_WANTRETURN | WS_BORDER},
          {ControlKind::ListBox, 12, "", 5, 62, 100, 20, LBS_NOTIFY},
          {ControlKind::CheckBox, 13, "Photo", 110, 62, 40, 10, WS_TABSTOP},
          {ControlKind::DefPushButton, IDOK, "OK", 20, 85, 30, 14, WS_TABSTOP},
          {ControlKind::PushButton, IDCANCEL, "Cancel", 80, 85, 30, 14, WS_TABSTOP}}});
}

class Probe : public Dialog {
public:
    // The bound is one more than the characters admitted: 26 lets 25 in, just as 11 leaves
    // ShortNarrative ten.
    explicit Probe(Window* parent) : Dialog(parent, "TestDlg") { BindEdit(10, 26); }
    void SetupWindow() override { GetListBox(12)->AddString("first"); }
    void OnControl(int id, int code) override
    {
        g_events.push_back("dialog " + std::to_string(id) + "/" + std::to_string(code));
    }
    void Ok() override
    {
        // The tests pass a new Probe straight to ExecDialog and keep no pointer to it, so the
        // texts go to static members, and before Dialog::Ok ends the dialog. A cancelled run
        // leaves the values of the last OK in place.
        name = GetEdit(10)->GetText(25);
        narrative = GetEdit(11)->GetTextWithSoftBreaks(599);
        Dialog::Ok();
    }
    static inline std::string name;
    static inline std::string narrative;
};

class PlatformWindows : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The frame asks for "TestMenu" by name, so the resources have to be registered before
        // InitInstance brings up the main window.
        RegisterTestResources();
        g_events.clear();
        ASSERT_TRUE(app.InitInstance());
    }
    // Valid only once InitInstance has succeeded, since it dereferences the main window.
    MDIFrame& frame() { return *app.MainWindow(); }
    App app;
};

}  // namespace

TEST_F(PlatformWindows, ChildrenAreSetUpActivatedAndDestroyedOnClose)
{
    // Children are created with new and not deleted by the tests: closing one destroys it, as the
    // "destroyed second" entry shows. The pointer second must not be used after CloseWindow.
    auto* first = new Child(&frame(), "first");
    ASSERT_TRUE(first->Create());
    auto* second = new Child(&frame(), "second");
    ASSERT_TRUE(second->Create());
    EXPECT_EQ(frame().ActiveChild(), second);

    second->CloseWindow();
    EXPECT_EQ(frame().Children(), std::vector<Window*>{first});
    EXPECT_EQ(frame().ActiveChild(), first);
    // On a switch the old child is deactivated before the new one is activated. A closed child
    // gets no deactivation: it is destroyed first, and then its neighbour becomes active.
    EXPECT_EQ(g_events, (std::vector<std::string>{"setup first", "activate first", "setup second",
                                                  "deactivate first", "activate second",
                                                  "destroyed second", "activate first"}));
}

// A child that tells each paint.
class PaintedChild : public Child {
public:
    using Child::Child;
    void Paint(Surface&) override { g_events.push_back("paint " + Title()); }
};

bool Seen(const std::string& event)
{
    return std::find(g_events.begin(), g_events.end(), event) != g_events.end();
}

// Work a start can do without waits for the first paint and then runs once,
// from the message loop; later paints do not run it again.
TEST_F(PlatformWindows, WorkAfterFirstPaintRunsOnceAfterThatPaint)
{
    AfterFirstPaint([] { g_events.push_back("work"); });
    auto* child = new PaintedChild(&frame(), "painted");
    ASSERT_TRUE(child->Create());
    // Creating the child must not run the work by itself; it takes the event loop, which qWaitFor
    // turns until the condition holds or its time is up.
    EXPECT_FALSE(Seen("work"));
    ASSERT_TRUE(QTest::qWaitFor([] { return Seen("work"); }));
    const auto painted = std::find(g_events.begin(), g_events.end(), "paint painted");
    const auto worked = std::find(g_events.begin(), g_events.end(), "work");
    // Both iterators point into the same log, so comparing them compares the order of events. Had
    // no paint been logged, painted would be the end and the check would fail.
    EXPECT_LT(painted, worked);

    child->Invalidate(true);
    ASSERT_TRUE(QTest::qWaitFor([] { return std::count(g_events.begin(), g_events.end(), "paint painted") > 1; }));
    // Gives a wrongly queued second run the chance to happen before the count is taken.
    QCoreApplication::processEvents();
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "work"), 1);
}

TEST_F(PlatformWindows, CloseChildrenDestroysEveryChild)
{
    (new Child(&frame(), "a"))->Create();
    (new Child(&frame(), "b"))->Create();
    frame().CloseChildren();
    EXPECT_TRUE(frame().Children().empty());
    // The active child has to become null rather than go on pointing at a destroyed window.
    EXPECT_EQ(frame().ActiveChild(), nullptr);
}

TEST_F(PlatformWindows, MenuBarIsSwitchedByName)
{
    EXPECT_EQ(frame().MenuBarName(), "TestMenu");
    EXPECT_TRUE(frame().SetMenuBar("OtherMenu", 0));
    EXPECT_EQ(frame().MenuBarName(), "OtherMenu");
    // An unknown name is reported by false and leaves the present menu bar and its name as they
    // were.
    EXPECT_FALSE(frame().SetMenuBar("NoSuchMenu", 0));
    EXPECT_EQ(frame().MenuBarName(), "OtherMenu");
}

TEST_F(PlatformWindows, ChildButtonsNotifyTheirWindow)
{
    auto* child = new Child(&frame(), "c");
    child->Create();
    Button* button = child->CreateButton(1503, "Show Page One", 246, 400, 120, 28);
    ASSERT_NE(button, nullptr);
    // The lookup by id yields the very object that CreateButton returned.
    EXPECT_EQ(child->ChildWithId(1503), button);
    button->Show(false);
    EXPECT_FALSE(button->IsVisible());
}

TEST_F(PlatformWindows, DialogRunsOnItsTemplateThroughTheScript)
{
    Script script;
    // The function is queued here and runs later, while ExecDialog below holds the dialog open.
    // Queued after that call, it would come too late.
    script.AnswerDialog([](DialogDriver& driver) {
        EXPECT_EQ(driver.Caption(), "Test Dialog");
        EXPECT_EQ(driver.Lines(12), std::vector<std::string>{"first"});
        // Thirty letters go into a field that admits 25; the rest must be dropped without
        // disturbing the dialog.
        driver.Type(10, std::string(30, 'n'));
        driver.Select(12, 0);
        driver.Press(IDOK);
    });
    EXPECT_EQ(ExecDialog(new Probe(&frame())), IDOK);
    EXPECT_EQ(Probe::name, std::string(25, 'n'));
    // The one report is the selection in list 12, with code 1, LBN_SELCHANGE. Neither filling the
    // list nor typing into the edit reached OnControl.
    EXPECT_EQ(g_events, std::vector<std::string>{"dialog 12/1"});
    ASSERT_EQ(script.Log().size(), 1u);
    // For a dialog the log keeps the template's name, while the driver's Caption() gives the title
    // on the screen.
    EXPECT_EQ(script.Log()[0].caption, "TestDlg");
}

TEST_F(PlatformWindows, UnansweredDialogIsCancelledAndMissingTemplateCannotRun)
{
    Script script;
    // With a Script in place but no answer queued, the dialog ends as cancelled instead of waiting
    // for a user.
    EXPECT_EQ(ExecDialog(new Probe(&frame())), IDCANCEL);
    // A result of -1 tells a dialog that could not run from one that was closed with a button.
    EXPECT_EQ(ExecDialog(new Dialog(&frame(), "NoSuchDlg")), -1);
}

namespace {

// The probe with a narrative of at most 10 characters.
class ShortNarrative : public Probe {
public:
    using Probe::Probe;
    void SetupWindow() override
    {
        Probe::SetupWindow();
        // Comes after the base setup and narrows the narrative for this dialog alone: the bound 11
        // admits ten characters.
        BindEdit(11, 11);
    }
};

std::string Repeat(const std::string& text, int times)
{
    std::string result;
    for (int i = 0; i < times; ++i)
        result += text;
    return result;
}

}  // namespace

// Typed key by key or pasted with Ctrl+V, a name in any script is kept as
// written and read back through the control as UTF-8.
TEST_F(PlatformWindows, NamesInEveryScriptAreKeptTypedOrPasted)
{
    for (const bool paste : {false, true}) {
        for (const ScriptName& entry : kScriptNames) {
            const char* const script = entry.script;
            const std::string name = entry.text;
            std::string narrative;
            Script shown;
            shown.AnswerDialog([&](DialogDriver& driver) {
                for (const int id : {10, 11}) {
                    if (paste)
                        driver.Paste(id, name);
                    else
                        driver.Type(id, name);
                }
                // Taken from the control and not from Probe::narrative, because the latter marks
                // the places where a long name wraps.
                narrative = driver.Text(11);
                driver.Press(IDOK);
            });
            EXPECT_EQ(ExecDialog(new Probe(&frame())), IDOK);
            EXPECT_EQ(Probe::name, name) << script << paste;
            EXPECT_EQ(narrative, name) << script << paste;
            EXPECT_TRUE(shown.Messages().empty()) << script;
        }
    }
}

// The limit counts characters, however many bytes of UTF-8 or units of
// UTF-16 each takes: a field fills to its width and takes no more, and is
// never cut inside a character.
TEST_F(PlatformWindows, LimitCountsCharactersOfAnyWidth)
{
    struct Case {
        const char* character;
        std::size_t bytes;
    };
    // Characters of two, three and four UTF-8 bytes; the last also takes two UTF-16 units.
    // Counting bytes or units instead of characters would fill the field too early.
    for (const Case c : {Case{"\u00E9", 2}, Case{"\u738B", 3}, Case{"\U0001F600", 4}}) {
        for (const bool paste : {false, true}) {
            std::string line[2];
            std::string narrative[2];
            // A value the test does not expect, so a function that was not run, or failed before
            // setting it, shows up.
            std::size_t left = 99;
            Script script;
            script.AnswerDialog([&](DialogDriver& driver) {
                const auto enter = [&](int id, const std::string& text) {
                    paste ? driver.Paste(id, text) : driver.Type(id, text);
                };
                enter(10, Repeat(c.character, 25));
                enter(11, Repeat(c.character, 8));
                // Eight of ten characters are in, so two are left; the next two fill the field
                // exactly.
                left = driver.dialog().GetEdit(11)->CharactersLeft();
                enter(11, Repeat(c.character, 2));
                line[0] = driver.Text(10);
                narrative[0] = driver.Text(11);
                enter(10, c.character);
                // The field is full, so neither character may enter. The plain "a" would show up
                // if a short character could still slip in.
                enter(11, std::string("a") + c.character);
                line[1] = driver.Text(10);
                narrative[1] = driver.Text(11);
                driver.Press(IDOK);
            });
            EXPECT_EQ(ExecDialog(new ShortNarrative(&frame())), IDOK);
            const std::string full = Repeat(c.character, 25);
            EXPECT_EQ(line[0], full) << c.character << paste;
            EXPECT_EQ(line[1], full) << c.character << paste;
            // The size is in bytes, which shows that the limit is not: 25 emoji take 100 bytes and
            // still fit.
            EXPECT_EQ(line[1].size(), 25 * c.bytes);
            EXPECT_EQ(Probe::name, full);
            EXPECT_EQ(left, 2u) << c.character << paste;
            EXPECT_EQ(narrative[0], Repeat(c.character, 10)) << c.character << paste;
            EXPECT_EQ(narrative[1], Repeat(c.character, 10)) << c.character << paste;
            EXPECT_EQ(Probe::narrative, Repeat(c.character, 10));
        }
    }
}

// A letter and its combining accent, typed as two keys or pasted, are kept
// as the one character of normalization form C; control characters are
// left out, a narrative's line breaks kept.
TEST_F(PlatformWindows, TextIsKeptInFormCWithoutControlCharacters)
{
    struct Case {
        const char* entered;
        const char* line;
        const char* narrative;
        bool typed;  // a line break typed is Enter, which closes the dialog
    };
    // The accents combine in one step (e with U+0301), in two (e, circumflex, tilde) and from
    // three Hangul parts into one syllable. The literal after \x01 is split because the c would
    // otherwise be read as another hex digit.
    const Case cases[] = {
        {"e\u0301te\u0301", "\u00E9t\u00E9", "\u00E9t\u00E9", true},
        {"Nguye\u0302\u0303n", "Nguy\u1EC5n", "Nguy\u1EC5n", true},
        {"\u1100\u1161\u11A8", "\uAC01", "\uAC01", true},
        {"a\tb\x01" "c\x7F", "abc", "abc", true},
        {"one\ntwo", "onetwo", "one\r\ntwo", false},
    };
    for (const Case& c : cases) {
        for (const bool paste : {false, true}) {
            if (!paste && !c.typed)
                continue;
            std::string line;
            std::string narrative;
            Script script;
            script.AnswerDialog([&](DialogDriver& driver) {
                for (const int id : {10, 11})
                    paste ? driver.Paste(id, c.entered) : driver.Type(id, c.entered);
                // No button is pressed that would make Probe copy its texts, so they are read
                // while the dialog is open.
                line = driver.Text(10);
                narrative = driver.Text(11);
            });
            ExecDialog(new Probe(&frame()));
            EXPECT_EQ(line, c.line) << c.entered << paste;
            EXPECT_EQ(narrative, c.narrative) << c.entered << paste;
        }
    }
}

// An input method (IBus, Fcitx) commits what it composed; both kinds of
// edit take it, within their limits.
TEST_F(PlatformWindows, InputMethodCommitsAreTaken)
{
    const QString committed = QString::fromUtf8("\u738B\u5C0F\u660E\U0001F600");
    std::string line;
    std::string narrative;
    Script script;
    script.AnswerDialog([&](DialogDriver& driver) {
        for (const int id : {10, 11}) {
            QWidget* edit = driver.dialog().GetControl(id)->impl().widget;
            QTest::mouseClick(edit, Qt::LeftButton);
            // A control may pass its focus on to an inner widget; the events have to go to the one
            // that takes the input.
            QWidget* target = edit->focusProxy() ? edit->focusProxy() : edit;
            for (int i = 0; i < 3; ++i) {
                // This is text still being composed. It is shown to the user but is not content,
                // so "wang" must be missing from both results.
                QInputMethodEvent composing(QStringLiteral("wang"), {});
                QApplication::sendEvent(target, &composing);
                QInputMethodEvent commit;
                commit.setCommitString(committed);
                QApplication::sendEvent(target, &commit);
            }
        }
        line = driver.Text(10);
        narrative = driver.Text(11);
    });
    ExecDialog(new ShortNarrative(&frame()));
    EXPECT_EQ(line, Repeat("\u738B\u5C0F\u660E\U0001F600", 3));
    // Three commits of four characters make twelve. The line of 25 takes them whole; the narrative
    // of ten takes 4 + 4 + 2, so the last commit is cut between characters, not refused.
    EXPECT_EQ(narrative, Repeat("\u738B\u5C0F\u660E\U0001F600", 2) + "\u738B\u5C0F");
}

// What the program gives a window, a dialog or a control in any script is
// what the screen shows and a screen reader says, and what it reads back.
TEST_F(PlatformWindows, TextsInEveryScriptReachTheScreenAndComeBack)
{
    const std::string caption = "\u0141ucja \u738B\u5C0F\u660E";
    const std::string label = "\u0418\u043C\u044F:";
    const std::string name = "\u05E9\u05DD";
    RegisterDialogTemplate({"ScriptsDlg",
                            caption,
                            0,
                            0,
                            150,
                            100,
                            DS_SYSMENU,
                            {{ControlKind::LeftText, -1, label, 5, 5, 30, 8, 0},
                             {ControlKind::Edit, 10, "", 40, 5, 100, 12, WS_BORDER | WS_TABSTOP},
                             {ControlKind::ListBox, 12, "", 5, 20, 140, 60, LBS_NOTIFY | WS_TABSTOP},
                             {ControlKind::PushButton, IDOK, "\u0915\u0930\u0947\u0902", 20, 85, 30, 14,
                              WS_TABSTOP}}});
    class Lines : public Dialog {
    public:
        Lines(Window* parent, std::string name) : Dialog(parent, "ScriptsDlg"), m_name(std::move(name)) {}
        void SetupWindow() override
        {
            for (const auto& [script, text] : kScriptNames)
                GetListBox(12)->AddString(text);
            // The last entry is the one that mixes scripts of both directions.
            GetEdit(10)->SetText(kScriptNames.back().text);
            // Sets the name a screen reader announces, which the list does not display; it is read
            // back below through QAccessible.
            GetControl(12)->SetName(m_name);
        }

    private:
        std::string m_name;
    };
    auto* child = new Child(&frame(), "\u0418\u0432\u0430\u043D");
    ASSERT_TRUE(child->Create());
    QWidget* sub = qt::WidgetOf(child);
    // The title belongs to the MDI subwindow around the child's own widget, so the search climbs
    // the parents and ends with null if there is none.
    while (sub && !qobject_cast<QMdiSubWindow*>(sub))
        sub = sub->parentWidget();
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->windowTitle().toStdString(), "\u0418\u0432\u0430\u043D");

    std::vector<std::string> lines;
    std::string said;
    std::string edit;
    std::string button;
    std::string shownCaption;
    Script script;
    script.AnswerDialog([&](DialogDriver& driver) {
        shownCaption = driver.Caption();
        lines = driver.Lines(12);
        edit = driver.Text(10);
        button = driver.dialog().GetControl(IDOK)->GetText(10);
        QAccessibleInterface* list =
            QAccessible::queryAccessibleInterface(driver.dialog().GetControl(12)->impl().widget.data());
        // Without an accessible interface the result is an empty string, so the comparison below
        // fails instead of the test crashing.
        said = list ? list->text(QAccessible::Name).toStdString() : std::string();
        driver.Select(12, 7);
        driver.Press(IDOK);
    });
    EXPECT_EQ(ExecDialog(new Lines(&frame(), name)), IDOK);
    EXPECT_EQ(shownCaption, caption);
    std::vector<std::string> written;
    for (const auto& [script, text] : kScriptNames)
        written.push_back(text);
    EXPECT_EQ(lines, written);
    EXPECT_EQ(edit, kScriptNames.back().text);
    EXPECT_EQ(button, "\u0915\u0930\u0947\u0902");
    EXPECT_EQ(said, name);
}

// A wrapping narrative marks each wrap with CR CR LF in any script, also
// in one written without spaces, and never between the halves of a
// character beyond the Basic Multilingual Plane.
TEST_F(PlatformWindows, SoftLineBreaksAreMarkedWithTwoCarriageReturns)
{
    const std::string emoji = "\U0001F600";
    // Each text is meant to be wider than the narrative, with breaks at blanks in some and between
    // characters in others.
    const std::string lines[] = {
        "the quick brown fox jumps over the lazy dog",
        Repeat("\u738B\u5C0F\u660E", 12),
        Repeat("\u0E2A\u0E21\u0E0A\u0E32\u0E22 ", 8),
        Repeat("\u0645\u062D\u0645\u062F ", 10),
        Repeat(emoji, 30),
    };
    for (const std::string& line : lines) {
        Script script;
        script.AnswerDialog([&line](DialogDriver& driver) {
            // The \r is typed as Enter. Edit 11 has ES_WANTRETURN, so it becomes a line break
            // there and does not press OK.
            driver.Type(11, line + "\rend");
            driver.Press(IDOK);
        });
        ExecDialog(new Probe(&frame()));
        const std::string& text = Probe::narrative;
        ASSERT_NE(text.find("\r\nend"), std::string::npos) << text;
        EXPECT_NE(text.find("\r\r\n"), std::string::npos) << text;
        std::string joined = text;
        // Taking out the wrap marks must give back what was typed: "ab\r\r\ncd\r\nend" becomes
        // "abcd\r\nend". The typed break has a single CR and survives. Each pass shortens the
        // text, so the loop ends.
        for (std::size_t at; (at = joined.find("\r\r\n")) != std::string::npos;)
            joined.erase(at, 3);
        EXPECT_EQ(joined, line + "\r\nend");
    }
}

TEST_F(PlatformWindows, MessageBoxesAreRecordedWithTheirOwner)
{
    Script script;
    // One answer for two boxes: the first consumes it, and the second, having only an OK button,
    // returns IDOK without one.
    script.AnswerMessage(IDCANCEL);
    EXPECT_EQ(MessageBox(&frame(), "Delete This Portrait?", "Confirm Delete", MB_OKCANCEL),
              IDCANCEL);
    EXPECT_EQ(MessageBox(nullptr, "text", "caption", MB_OK | MB_SYSTEMMODAL), IDOK);
    const auto shown = script.Messages();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].owner, &frame());
    EXPECT_EQ(shown[0].text, "Delete This Portrait?");
    EXPECT_EQ(shown[0].caption, "Confirm Delete");
    // The style is recorded whole, with the modality flag as well as the buttons.
    EXPECT_EQ(shown[1].style, MB_OK | MB_SYSTEMMODAL);
}

TEST_F(PlatformWindows, FileDialogsAnswerFromTheScript)
{
    Script script;
    // Answers are used in the order they are queued: the first file dialog gets the path, the
    // second is cancelled.
    script.ChooseFile("/tmp/anna.kid").CancelFile();
    std::string path;
    EXPECT_EQ(RunFileDialog(&frame(), FileDialogKind::Save, "*.kid", "Enter New Nurvel File Name",
                            path),
              IDOK);
    EXPECT_EQ(path, "/tmp/anna.kid");
    EXPECT_EQ(RunFileDialog(&frame(), FileDialogKind::Open, "*.kid", "Select Nurvel File", path),
              IDCANCEL);
    // For a file dialog the logged caption is the title passed in, as there is no template to
    // name.
    EXPECT_EQ(script.Log()[0].caption, "Enter New Nurvel File Name");
}

namespace {

class Page : public Child {
public:
    using Child::Child;
    void Paint(Surface& dc) override
    {
        // Pen and brush share one colour, so the corner pixel at 300, 100 is as red as the inside.
        // The place is fixed in page coordinates; Paint takes no account of scrolling.
        dc.SelectPen({RGB(255, 0, 0), 1, false});
        dc.SelectBrush({RGB(255, 0, 0), false});
        dc.Rectangle(300, 100, 310, 110);
    }
};

}  // namespace

TEST_F(PlatformWindows, ScrollerMovesThePaintedPageByItsUnits)
{
    auto* page = new Page(&frame(), "page");
    ASSERT_TRUE(page->Create());
    page->ShowMaximized();
    QWidget* client = qt::WidgetOf(page);
    // A known size keeps the square within the client area, whatever the maximized window came to.
    client->resize(640, 480);
    const auto red = [client](int x, int y) {
        // grab() renders the widget on request, so there is no need to wait for a paint event
        // after scrolling.
        return client->grab().toImage().pixelColor(x, y) == QColor(255, 0, 0);
    };
    EXPECT_TRUE(red(300, 100));

    // A step is 100 pixels across and 20 down, with at most 2 and 20 steps.
    page->SetScroller(100, 20, 2, 20);
    EXPECT_EQ(page->ScrollPosition(), (Size{0, 0}));
    page->ScrollTo(1, 3);
    EXPECT_EQ(page->ScrollPosition(), (Size{1, 3}));
    // One step across and three down move the page by 100 and 60 pixels, so the square goes from
    // 300, 100 to 200, 40 and its old place is blank.
    EXPECT_TRUE(red(200, 40));
    EXPECT_FALSE(red(300, 100));

    page->ScrollTo(5, 50);  // beyond the range
    EXPECT_EQ(page->ScrollPosition(), (Size{2, 20}));
    page->SetScroller(100, 20, 2, 20);  // a new scroller is back at the top left
    EXPECT_EQ(page->ScrollPosition(), (Size{0, 0}));
}

namespace {

// A selection dialog as the record kinds have them: the list first, OK the
// default button.
void RegisterListDialog()
{
    // The place 10, 12 is not zero because DialogSitsAtItsTemplatePlaceBelowTheMenuBar computes
    // the expected position from it.
    RegisterDialogTemplate({"ListDlg",
                            "List",
                            10,
                            12,
                            120,
                            90,
                            DS_SYSMENU,
                            {{ControlKind::ListBox, 20, "", 5, 5, 110, 60,
                              LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP},
                             {ControlKind::DefPushButton, IDOK, "OK", 20, 70, 30, 14, WS_TABSTOP},
                             {ControlKind::PushButton, IDCANCEL, "Cancel", 70, 70, 30, 14,
                              WS_TABSTOP}}});
}

// Notes the selection the list holds when it reports a change.
class Picker : public Dialog {
public:
    explicit Picker(Window* parent) : Dialog(parent, "ListDlg") {}
    void SetupWindow() override
    {
        for (const char* line : {"zero", "one", "two", "three"})
            GetListBox(20)->AddString(line);
    }
    void OnControl(int id, int code) override
    {
        // Asking the list during the report, not afterwards, shows that the new line is already
        // selected when the dialog hears of it.
        if (id == 20 && code == LBN_SELCHANGE)
            reported.push_back(GetListBox(20)->GetSelIndex());
    }
    // Static so that it outlives the dialog. It also outlives the test, so each test that reads it
    // clears it first.
    static inline std::vector<int> reported;
};

// Tabs until the control has the focus.
void TabTo(DialogDriver& driver, int id)
{
    // Gives up after eight tabs instead of looping on a control that cannot take the focus, so the
    // caller has to check where the focus ended.
    for (int i = 0; i < 8 && driver.FocusId() != id; ++i)
        driver.PressKey(platform::testing::Key::Tab);
}

}  // namespace

TEST_F(PlatformWindows, ListReportsEachChangeOfTheUserWithTheNewLineSelected)
{
    RegisterListDialog();
    Picker::reported.clear();
    std::vector<int> atOpen;
    int focusAtOpen = 0;
    Script script;
    script.AnswerDialog([&](DialogDriver& driver) {
        // A copy, because the selections that follow add to the same vector.
        atOpen = Picker::reported;
        focusAtOpen = driver.FocusId();
        driver.Select(20, 1);
        driver.Select(20, 3);
        driver.Select(20, 3);  // the line already selected
        driver.PressKey(platform::testing::Key::Up);
        driver.Press(IDOK);
    });
    EXPECT_EQ(ExecDialog(new Picker(&frame())), IDOK);
    // Opening the dialog gave the list the focus and selected nothing.
    EXPECT_EQ(focusAtOpen, 20);
    EXPECT_TRUE(atOpen.empty());
    EXPECT_EQ(Picker::reported, (std::vector<int>{1, 3, 2}));
}

TEST_F(PlatformWindows, KeysAloneChooseALine)
{
    RegisterListDialog();
    Picker::reported.clear();
    int chosen = -1;
    Script script;
    script.AnswerDialog([&](DialogDriver& driver) {
        driver.PressKey(platform::testing::Key::Space);
        driver.PressKey(platform::testing::Key::Down);
        driver.PressKey(platform::testing::Key::End);
        chosen = driver.Selection(20);
        driver.PressKey(platform::testing::Key::Enter);
    });
    EXPECT_EQ(ExecDialog(new Picker(&frame())), IDOK);
    EXPECT_EQ(Picker::reported, (std::vector<int>{0, 1, 3}));
    EXPECT_EQ(chosen, 3);
}

TEST_F(PlatformWindows, EnterPressesTheFocusedButtonElseTheDefaultElseOk)
{
    // Neither button here is a default one, so Enter in the edit has to fall back on OK. "ListDlg"
    // covers the dialog that does have a default.
    RegisterDialogTemplate({"PlainDlg",
                            "Plain",
                            0,
                            0,
                            100,
                            60,
                            0,
                            {{ControlKind::Edit, 10, "", 5, 5, 80, 12, WS_BORDER | WS_TABSTOP},
                             {ControlKind::PushButton, IDOK, "OK", 5, 40, 30, 14, WS_TABSTOP},
                             {ControlKind::PushButton, IDCANCEL, "Cancel", 50, 40, 30, 14,
                              WS_TABSTOP}}});
    RegisterListDialog();
    struct Case {
        const char* name;
        int focus;  // the control tabbed to before Enter
        platform::testing::Key key;
        int result;
    };
    const Case cases[] = {
        {"PlainDlg", 10, platform::testing::Key::Enter, IDOK},
        {"PlainDlg", IDCANCEL, platform::testing::Key::Enter, IDCANCEL},
        {"PlainDlg", IDOK, platform::testing::Key::Enter, IDOK},
        {"ListDlg", 20, platform::testing::Key::Enter, IDOK},
        {"ListDlg", IDCANCEL, platform::testing::Key::Enter, IDCANCEL},
        {"PlainDlg", 10, platform::testing::Key::Escape, IDCANCEL},
        {"ListDlg", IDOK, platform::testing::Key::Escape, IDCANCEL},
    };
    for (const Case& c : cases) {
        Script script;
        int focus = -1;
        script.AnswerDialog([&](DialogDriver& driver) {
            TabTo(driver, c.focus);
            // Noted before the key closes the dialog and compared below, since TabTo may stop
            // without reaching the control.
            focus = driver.FocusId();
            driver.PressKey(c.key);
        });
        EXPECT_EQ(ExecDialog(new Dialog(&frame(), c.name)), c.result) << c.name << " " << c.focus;
        EXPECT_EQ(focus, c.focus) << c.name;
        // Nothing was left for the script to close.
        EXPECT_EQ(script.Pending(), 0u);
    }
}

// The bytes that Windows-1252 leaves undefined come to a control as the C1
// characters of their numbers; typing does not take them out.
TEST_F(PlatformWindows, UndefinedBytesComeBackUnchangedBesideWhatIsTyped)
{
    const std::string undefined = "\u0081\u008D\u008F\u0090\u009D";
    class Holder : public Probe {
    public:
        using Probe::Probe;
        // Does not call Probe's setup, so the list stays empty. What the program sets keeps its
        // control characters, unlike what is typed or pasted.
        void SetupWindow() override { GetEdit(10)->SetText(held); }
        std::string held;
    };
    for (const bool typeForeign : {false, true}) {
        Script script;
        script.AnswerDialog([typeForeign](DialogDriver& driver) {
            if (typeForeign)
                driver.Type(10, "\u0416");
            driver.Press(IDOK);
        });
        auto* holder = new Holder(&frame());
        // Has to be set before ExecDialog, because SetupWindow reads it when the dialog opens.
        holder->held = undefined;
        EXPECT_EQ(ExecDialog(holder), IDOK);
        EXPECT_EQ(Probe::name, undefined + (typeForeign ? "\u0416" : "")) << typeForeign;
    }
}

TEST_F(PlatformWindows, DialogSitsAtItsTemplatePlaceBelowTheMenuBar)
{
    RegisterListDialog();
    QMainWindow* main = qobject_cast<QMainWindow*>(qt::WidgetOf(&frame()));
    ASSERT_NE(main, nullptr);
    QPoint shownAt;
    Script script;
    // The position is noted while the dialog is open, as the test has no access to it once
    // ExecDialog returns.
    script.AnswerDialog([&](DialogDriver& driver) { shownAt = driver.dialog().impl().dialog->pos(); });
    ExecDialog(new Picker(&frame()));
    const QPoint clientOrigin = main->mapToGlobal(QPoint(0, main->menuBar()->height()));
    // With a menu bar of no height, the comparison below could not show that the dialog is placed
    // beneath it.
    EXPECT_GT(main->menuBar()->height(), 0);
    // The template's place is in dialog units and is converted to pixels before it is added to the
    // corner below the menu bar.
    EXPECT_EQ(shownAt, clientOrigin + QPoint(DialogUnitsToPixels(10), DialogUnitsToPixels(12)));
}

TEST_F(PlatformWindows, CtrlF4ClosesTheActiveChild)
{
    auto* first = new Child(&frame(), "first");
    first->Create();
    (new Child(&frame(), "second"))->Create();
    QWidget* main = qt::WidgetOf(&frame());
    main->activateWindow();
    // The key is sent to the main window, which first has to be the active one for its shortcuts
    // to respond.
    ASSERT_TRUE(QTest::qWaitForWindowActive(main));
    QTest::keyClick(main, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_EQ(frame().Children(), std::vector<Window*>{first});
    // Closing the second child made the first active, so the same key now closes that one; first
    // must not be used after this.
    QTest::keyClick(main, Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(frame().Children().empty());
}
