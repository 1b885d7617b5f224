// The help commands and the help engine with the program's help file.
#include "ShellFixture.h"

#include "platform/Help.h"
#include "platform/testing/Script.h"
#include "store/RecordFile.h"

#include <QApplication>
#include <QTextBrowser>
#include <QWidget>

#include <fstream>
#include <string>

using platform::testing::HelpLog;

namespace {

// Finds the window by its object name among the top-level widgets and gives null when there is
// none, which is how the tests tell that help has been closed.
QWidget* HelpWindow()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("NurvelHelp"))
            return widget;
    return nullptr;
}

// Without a window or a browser in it the result is an empty string, so a test fails on its
// comparison instead of on a null pointer.
std::string HelpText()
{
    QWidget* window = HelpWindow();
    const QTextBrowser* browser = window ? window->findChild<QTextBrowser*>() : nullptr;
    return browser ? browser->toPlainText().toStdString() : std::string();
}

}  // namespace

using HelpTest = ShellFixture;

TEST_F(HelpTest, CommandsAskTheHelpEngineForTheirTopics)
{
    struct Case {
        int id;
        unsigned command;
        unsigned long data;
    };
    // Pairs each command with the request it must make. For example 182 asks for context 101, the
    // topic "Getting Started", and 106 for 119, "Windows Color Setup". The index and the help on
    // help carry no context, so their data is 0.
    const Case cases[] = {
        {106, platform::HELP_CONTEXT, 119}, {170, platform::HELP_INDEX, 0},
        {171, platform::HELP_HELPONHELP, 0}, {172, platform::HELP_CONTEXT, 131},
        {173, platform::HELP_CONTEXT, 170}, {174, platform::HELP_CONTEXT, 141},
        {175, platform::HELP_CONTEXT, 151}, {176, platform::HELP_CONTEXT, 161},
        {177, platform::HELP_CONTEXT, 110}, {178, platform::HELP_CONTEXT, 111},
        {179, platform::HELP_CONTEXT, 112}, {180, platform::HELP_CONTEXT, 121},
        {181, platform::HELP_CONTEXT, 171}, {182, platform::HELP_CONTEXT, 101},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Each command must make exactly one request, so the earlier ones are dropped.
        HelpLog().clear();
        frame().OnCommand(c.id);
        ASSERT_EQ(HelpLog().size(), 1u);
        EXPECT_EQ(HelpLog()[0].file, "nurvel.hlp");
        EXPECT_EQ(HelpLog()[0].command, c.command);
        EXPECT_EQ(HelpLog()[0].data, c.data);
        EXPECT_NE(HelpWindow(), nullptr);
    }
    // Cleared again so that the single entry below is the one made by stopping the frame, which
    // also closes the help window.
    HelpLog().clear();
    Stop();
    ASSERT_EQ(HelpLog().size(), 1u);
    EXPECT_EQ(HelpLog()[0].command, platform::HELP_QUIT);
    EXPECT_EQ(HelpWindow(), nullptr);
}

TEST_F(HelpTest, HelpFileHasATopicForEveryContextAndForNurvelFiles)
{
    // Calls the engine directly without starting the frame. Context 190 is listed although no
    // command in the table above asks for it.
    const std::pair<unsigned long, const char*> topics[] = {
        {101, "Getting Started"}, {110, "Allergies"},      {111, "Identifying Marks"},
        {112, "History"},         {119, "Windows Color Setup"}, {121, "Fingerprints"},
        {131, "Portraits"},       {141, "Immunizations"},  {151, "Medical Tests"},
        {161, "Growth Records"},  {170, "Contact Addresses"}, {171, "Contact Details"},
        {190, "Nurvel Files"},
    };
    for (const auto& [context, title] : topics) {
        SCOPED_TRACE(context);
        EXPECT_TRUE(platform::WinHelp(nullptr, HelpFile, platform::HELP_CONTEXT, context));
        // A search limited to position 0 that finds the title there: the page must begin with it,
        // not merely contain it.
        EXPECT_EQ(HelpText().rfind(title, 0), 0u) << HelpText();
    }
    EXPECT_TRUE(platform::WinHelp(nullptr, HelpFile, platform::HELP_INDEX, 0));
    for (const auto& [context, title] : topics)
        EXPECT_NE(HelpText().find(title), std::string::npos) << title;
    // Closes the window, which would otherwise stay open for the next test in the same process.
    platform::WinHelp(nullptr, HelpFile, platform::HELP_QUIT, 0);
}

TEST_F(HelpTest, MissingTopicOrFileIsSaidInTheWindow)
{
    // The call reports failure by its result and still shows a page, so both are checked.
    EXPECT_FALSE(platform::WinHelp(nullptr, HelpFile, platform::HELP_CONTEXT, 4242));
    EXPECT_NE(HelpText().find("no topic with the context number 4242"), std::string::npos);
    EXPECT_FALSE(platform::WinHelp(nullptr, "absent.hlp", platform::HELP_INDEX, 0));
    EXPECT_NE(HelpText().find("\"absent.hlp\" was not found"), std::string::npos);
    // Using Help needs no file.
    EXPECT_TRUE(platform::WinHelp(nullptr, "absent.hlp", platform::HELP_HELPONHELP, 0));
    // The file is absent here too, yet the call succeeds, since this page does not come from a
    // help file.
    EXPECT_EQ(HelpText().rfind("Using Help", 0), 0u);
    platform::WinHelp(nullptr, HelpFile, platform::HELP_QUIT, 0);
    EXPECT_EQ(HelpWindow(), nullptr);
}

TEST_F(HelpTest, HelpFileInTheCurrentFolderComesFirst)
{
    {
        // The block closes the stream, so the file is complete on disk before the engine reads it.
        // Its contents list names 7 before 5, against the order of the topics.
        std::ofstream out("nurvel.hlp");
        out << "# a local file\r\n@contents\r\n7\r\n5\r\n\r\n@topic 5 Five\r\nFirst line\r\nsame paragraph.\r\n\r\n"
               "Second paragraph.\r\n@topic 7 Seven\r\nText.\r\n";
    }
    EXPECT_TRUE(platform::WinHelp(nullptr, HelpFile, platform::HELP_CONTEXT, 5));
    // The two adjoining lines are joined with a space into one paragraph, and the blank line
    // starts the second.
    EXPECT_EQ(HelpText(), "Five\nFirst line same paragraph.\nSecond paragraph.");
    // Context 101 is in the program's own help file, but the local file takes its place as a
    // whole: topics it lacks are not looked up elsewhere.
    EXPECT_FALSE(platform::WinHelp(nullptr, HelpFile, platform::HELP_CONTEXT, 101));
    EXPECT_TRUE(platform::WinHelp(nullptr, HelpFile, platform::HELP_INDEX, 0));
    // Follows the contents list, so Seven stands before Five.
    EXPECT_EQ(HelpText(), "Contents\nSeven\nFive");
    platform::WinHelp(nullptr, HelpFile, platform::HELP_QUIT, 0);
}
