// Start-up, menu switching and the record-file commands of the frame.
#include "ShellFixture.h"

#include "medical/ImmunizeWindow.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtCommon.h"
#include "platform/testing/Script.h"
#include "shell/Registry.h"
#include "shell/WelcomeWindow.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"

#include <QDialog>
#include <QCoreApplication>
#include <QIcon>
#include <QLabel>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using platform::testing::ChooseMenu;
using platform::testing::Script;
using platform::testing::Shown;

namespace {

// A null window, or one without an impl sub-window, gives false, so EXPECT_TRUE(IsMaximized(...))
// fails as a plain expectation instead of crashing on a null pointer.
bool IsMaximized(const platform::Window* window)
{
    return window && window->impl().sub && window->impl().sub->isMaximized();
}

// Dereferences KidInfo without a check, so a record must exist in the store when it is called. The
// text is copied into a string, which stays valid after the store is emptied or loaded again.
std::string Kid() { return std::string(FieldText(KidInfo->Name)); }

// Every file of the folder with its size and time of last change.
std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> Folder()
{
    // Keyed by file name, so two listings compare equal whatever order the directory is walked in.
    // The time of last change is kept beside the size to catch a file rewritten at the same
    // length.
    std::map<std::string, std::pair<std::uintmax_t, std::filesystem::file_time_type>> files;
    // Looks at the current folder and does not go down into subfolders. Record files and the
    // system file are given by bare names in these tests, so they land here.
    for (const auto& entry : std::filesystem::directory_iterator(".")) {
        // The lock file comes and goes with the chosen record file.
        if (!entry.path().filename().string().starts_with(".~lock."))
            files[entry.path().filename().string()] = {entry.file_size(), entry.last_write_time()};
    }
    return files;
}

}  // namespace

using FrameTest = ShellFixture;

TEST_F(FrameTest, FirstStartShowsTheWelcomeWindowMaximized)
{
    Start();
    // ASSERT rather than EXPECT: the lines below are about this window and mean nothing without
    // it.
    ASSERT_NE(PWelcomeWin, nullptr);
    EXPECT_EQ(frame().Children(), 1);
    EXPECT_EQ(frame().ActiveChild(), PWelcomeWin);
    EXPECT_TRUE(IsMaximized(PWelcomeWin));
    EXPECT_EQ(frame().GetMenuName(), "WelcomeMenu");
    EXPECT_EQ(frame().MenuBarName(), "WelcomeMenu");
    // "NONE" is what FileName holds while no record file is chosen; the main menu command is
    // refused in that state.
    EXPECT_STREQ(FileName, "NONE");
    // An empty personal record exists even with no file chosen. It is asserted first because Kid()
    // reads through the pointer.
    ASSERT_NE(KidInfo, nullptr);
    EXPECT_EQ(Kid(), "");
}

TEST_F(FrameTest, StartUpMakesTheSharedFonts)
{
    Start();
    struct Case {
        const platform::Font* font;
        int height;
        bool fixed;
    };
    // The fixed font takes its height from the stock font, so the expected value is asked of the
    // platform instead of written as a number.
    const platform::LogFont fixedStock = platform::GetStockLogFont(platform::StockFont::AnsiFixed);
    for (const Case& c : {Case{hKidFont20, 20, false}, Case{hKidFont30, 30, false},
                          Case{hKidFont40, 40, false}, Case{hKidFixed, fixedStock.height, true}}) {
        // The font is dereferenced next, so a missing one must end the test here.
        ASSERT_NE(c.font, nullptr);
        EXPECT_EQ(c.font->Description().height, c.height);
        EXPECT_EQ(c.font->Description().weight, platform::FW_BOLD);
        EXPECT_EQ(c.font->Description().fixedPitch, c.fixed);
    }
}

TEST_F(FrameTest, StartWithARecordFileWithoutPortraitsShowsTheMainMenu)
{
    // The last argument is the number of immunizations put in the file: 2 here comes back as
    // NumImmunize 2. Both files have to be there before Start, which reads the system file to
    // learn which record file to open.
    MakeRecordFile("anna.kid", "Anna", 2);
    WriteSystemFile("anna.kid");
    Start();
    EXPECT_EQ(frame().Children(), 0);
    EXPECT_EQ(PWelcomeWin, nullptr);
    EXPECT_EQ(frame().MenuBarName(), "MainMenu");
    EXPECT_STREQ(FileName, "anna.kid");
    EXPECT_EQ(Kid(), "Anna");
    EXPECT_EQ(NumImmunize, 2);
}

TEST_F(FrameTest, StartWithPortraitsOpensThePortraitWindowOnTheLastOne)
{
    // The record file is built through the store itself: empty it, add a personal record and three
    // portraits, write, and empty it again so that what Start shows can only come from the file.
    EmptyStore();
    ASSERT_TRUE(MakeEmptyKidInfo());
    for (const char* title : {"One", "Two", "Three"}) {
        ASSERT_TRUE(MakeEmptyPortrait());
        // Relies on MakeEmptyPortrait leaving SelPortrait on the portrait it has just added;
        // otherwise the titles would go to the wrong entries.
        SetField(Portraits[SelPortrait]->Title, title);
    }
    // WriteNurvel takes no path and writes to the file named in FileName, so the name must be set
    // before the call.
    SetField(FileName, "three.kid");
    ASSERT_TRUE(WriteNurvel());
    EmptyStore();
    WriteSystemFile("three.kid");

    Start();
    EXPECT_EQ(PWelcomeWin, nullptr);
    EXPECT_EQ(NumPortrait, 3);
    // SelPortrait counts from zero: with three portraits the last one is 2.
    EXPECT_EQ(SelPortrait, 2);
    const platform::Window* portraits = RegisteredWindow(PPortWin);
    ASSERT_NE(portraits, nullptr);
    EXPECT_EQ(frame().Children(), 1);
    EXPECT_TRUE(IsMaximized(portraits));
    EXPECT_EQ(frame().MenuBarName(), "PortMenu");
}

TEST_F(FrameTest, ExampleWithPortraitsReplacesTheWelcomeWindowByThePortraitWindow)
{
    // No system file is written in this test, so Start comes up with the welcome window although
    // the example file is in the folder.
    EmptyStore();
    ASSERT_TRUE(MakeEmptyKidInfo());
    ASSERT_TRUE(MakeEmptyPortrait());
    ASSERT_TRUE(MakeEmptyPortrait());
    SetField(FileName, "ex256clr.kid");
    ASSERT_TRUE(WriteNurvel());
    EmptyStore();

    Start();
    // Checked before the command, so that the null pointer after it shows the window was closed by
    // the switch and not absent from the beginning.
    ASSERT_NE(PWelcomeWin, nullptr);
    frame().OnCommand(109);
    EXPECT_EQ(PWelcomeWin, nullptr);
    // Two portraits were written, so the last one has index 1.
    EXPECT_EQ(SelPortrait, 1);
    ASSERT_NE(RegisteredWindow(PPortWin), nullptr);
    EXPECT_EQ(frame().Children(), 1);
    EXPECT_EQ(frame().MenuBarName(), "PortMenu");
}

// A record file that does not open is not chosen: its empty store would
// be written over it at the next change.
TEST_F(FrameTest, StartWithARecordFileThatNoLongerOpensShowsTheWelcomeWindow)
{
    // The system file names a record file that was never made.
    WriteSystemFile("gone.kid");
    // The script has to exist before Start, because the message box comes up during start-up
    // itself.
    Script script;
    Start();
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].caption, "Error Opening gone.kid Nurvel File");
    EXPECT_EQ(script.Messages()[0].text, "See Help on 'Nurvel Files'");
    EXPECT_EQ(script.Messages()[0].owner, Frame());
    EXPECT_NE(RegisteredWindow(PWelcomeWin), nullptr);
    EXPECT_STREQ(FileName, "NONE");

    // Drops the start-up message, so that the count of one below belongs to the menu command
    // alone.
    script.ClearLog();
    // The refusal shows from the user's side that no record file counts as chosen after the failed
    // opening.
    ASSERT_TRUE(ChooseMenu(frame(), {"&File", "&Main Menu"}));
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "You Must 'Begin' or 'Setup New Kid'");
    // Neither the failed opening nor the refused command may leave a new file of that name behind.
    EXPECT_FALSE(std::filesystem::exists("gone.kid"));
}

TEST_F(FrameTest, CommandLineFileIsOpenedAndRecorded)
{
    MakeRecordFile("ben.kid", "Ben");
    Start("ben.kid");
    EXPECT_EQ(PWelcomeWin, nullptr);
    EXPECT_EQ(frame().Children(), 0);
    EXPECT_STREQ(FileName, "ben.kid");
    EXPECT_EQ(Kid(), "Ben");
    // No system file existed before; its name now being ben.kid shows that a file given on the
    // command line is remembered for the next start.
    EXPECT_EQ(SystemFileName(), "ben.kid");
}

// A command-line path that cannot name a record file is told of in a
// message box, and start-up goes on as without it.
TEST_F(FrameTest, UnusableCommandLinePathStartsAsWithoutIt)
{
    struct Case {
        std::string path;  // as the command line gives it, UTF-8
        const char* caption;
    };
    // The first path is 76 + 4 = 80 characters long. In the second, \xFF is a byte that never
    // occurs in UTF-8, and the full stop after it ends the hex escape. Both are refused under the
    // same caption.
    const Case cases[] = {
        {std::string(76, 'x') + ".kid", "File Name Too Long"},
        {"bad\xFF.kid", "File Name Too Long"},  // not UTF-8: no name of a record file
    };
    for (const Case& c : cases) {
        // Each path is tried without and with a system file, four starts in all, because going on
        // "as without it" means the welcome window in one case and Anna's records in the other.
        for (const bool withSystemFile : {false, true}) {
            SCOPED_TRACE(c.caption + std::string(withSystemFile ? ", with system file" : ""));
            // The folder is kept between rounds, so a system file from the round before would
            // still be there. Removing a file that is missing is no error.
            std::filesystem::remove(SysFile);
            if (withSystemFile) {
                MakeRecordFile("anna.kid", "Anna", 1);
                WriteSystemFile("anna.kid");
            }
            // A new script for each round keeps the message count at one.
            Script script;
            Start(c.path);
            ASSERT_EQ(script.Messages().size(), 1u);
            EXPECT_EQ(script.Messages()[0].caption, c.caption);
            EXPECT_EQ(script.Messages()[0].owner, Frame());
            EXPECT_STREQ(FileName, withSystemFile ? "anna.kid" : "NONE");
            EXPECT_EQ(Kid(), withSystemFile ? "Anna" : "");
            EXPECT_EQ(NumImmunize, withSystemFile ? 1 : 0);
            EXPECT_EQ(PWelcomeWin != nullptr, !withSystemFile);
            // The refused path must not reach the system file: an existing one keeps its name, and
            // none is made where there was none.
            EXPECT_EQ(SystemFileName(),
                      withSystemFile ? std::optional<std::string>("anna.kid") : std::nullopt);
            // The frame is stopped before the store is emptied, so that no window is still open on
            // records that go away. The next round then starts with neither.
            Stop();
            EmptyStore();
        }
    }
}

TEST_F(FrameTest, MenuFollowsTheActiveChildAndComesBackWithTheLastOneGone)
{
    MakeRecordFile("anna.kid", "Anna", 1);
    WriteSystemFile("anna.kid");
    Start();
    ASSERT_EQ(frame().MenuBarName(), "MainMenu");

    // Command 120 opens the immunization window and 102 the welcome window; the one opened last is
    // active, so its menu is shown.
    frame().OnCommand(120);
    ASSERT_NE(PImmWin, nullptr);
    EXPECT_EQ(frame().MenuBarName(), "ImmunizeMenu");
    frame().OnCommand(102);
    ASSERT_NE(PWelcomeWin, nullptr);
    EXPECT_EQ(frame().Children(), 2);
    EXPECT_EQ(frame().MenuBarName(), "WelcomeMenu");

    // Closing one of two: the one left becomes active and brings its menu.
    PWelcomeWin->CloseWindow();
    EXPECT_EQ(PWelcomeWin, nullptr);
    EXPECT_EQ(frame().Children(), 1);
    EXPECT_EQ(frame().MenuBarName(), "ImmunizeMenu");

    static_cast<platform::Window*>(PImmWin)->CloseWindow();
    EXPECT_EQ(PImmWin, nullptr);
    EXPECT_EQ(frame().Children(), 0);
    // With no child left the frame goes back to its own menu, which is MainMenu here because a
    // record file is chosen.
    EXPECT_EQ(frame().MenuBarName(), "MainMenu");
}

TEST_F(FrameTest, WelcomeCommandNeverMakesASecondWindow)
{
    Start();
    // Keeps the pointer from start-up, to tell the same window brought forward from a new one. The
    // child count below also rules out a second window beside it.
    TWelcomeWindow* first = PWelcomeWin;
    frame().OnCommand(102);
    EXPECT_EQ(PWelcomeWin, first);
    EXPECT_EQ(frame().Children(), 1);
    EXPECT_TRUE(IsMaximized(PWelcomeWin));
}

TEST_F(FrameTest, SwitchingRecordFilesClosesEveryChildWindow)
{
    // The example file lies in the folder but no system file names it, so it is loaded by command
    // 108 and not by Start.
    MakeRecordFile("ex16clr.kid", "Example");
    Start();
    frame().OnCommand(120);
    frame().OnCommand(102);
    // Two open windows are the precondition: without them the zero children below would prove
    // nothing.
    ASSERT_EQ(frame().Children(), 2);

    frame().OnCommand(108);
    EXPECT_EQ(PImmWin, nullptr);
    EXPECT_EQ(PWelcomeWin, nullptr);
    EXPECT_EQ(frame().Children(), 0);
    EXPECT_EQ(frame().MenuBarName(), "MainMenu");
    EXPECT_EQ(Kid(), "Example");
}

TEST_F(FrameTest, StoreMessagesBelongToTheKindsWindowWhileItIsOpen)
{
    Start();
    // With the immunization window closed, messages of its kind fall back to the frame.
    EXPECT_EQ(MessageOwner(RecordKind::Immunization), Frame());
    frame().OnCommand(120);
    ASSERT_NE(PImmWin, nullptr);
    EXPECT_EQ(MessageOwner(RecordKind::Immunization), static_cast<platform::Window*>(PImmWin));
    // The open window takes over messages of its own kind only; the other kinds stay with the
    // frame.
    EXPECT_EQ(MessageOwner(RecordKind::MedicalTest), Frame());
    EXPECT_EQ(MessageOwner(RecordKind::Personal), Frame());
}

TEST_F(FrameTest, NewRecordFileWritesTheSystemFileOnlyWhenAccepted)
{
    struct Case {
        const char* name;
        int button;
        bool written;
    };
    // In both rounds the same name is typed; only the button differs. After cancelling, FileName
    // is already new.kid while the system file still says old.kid and no new file exists.
    for (const Case& c : {Case{"accepted", platform::IDOK, true}, Case{"cancelled", platform::IDCANCEL, false}}) {
        SCOPED_TRACE(c.name);
        // The accepted round leaves new.kid behind, which would spoil the check in the cancelled
        // round that no such file is written.
        std::filesystem::remove("new.kid");
        MakeRecordFile("old.kid", "Old");
        WriteSystemFile("old.kid");
        Start();
        Script script;
        // Answers are queued in the order they are needed: first the file dialog, then the
        // personal information dialog, where 1510 is the name field. The handler runs inside
        // OnCommand, so its reference to the loop's case is still valid.
        script.ChooseFile("new.kid").AnswerDialog([&](platform::testing::DialogDriver& dialog) {
            dialog.Type(1510, "Cleo");
            dialog.Press(c.button);
        });
        frame().OnCommand(100);

        EXPECT_STREQ(FileName, "new.kid");
        // A cancelled dialog drops the typed "Cleo", and the kid's name is empty instead of "Old":
        // the store was emptied for the new file before the dialog came up.
        EXPECT_EQ(Kid(), c.written ? "Cleo" : "");
        EXPECT_EQ(Exists("new.kid"), c.written);
        EXPECT_EQ(SystemFileName(), c.written ? "new.kid" : "old.kid");
        // Guards the access to the first log entry.
        ASSERT_FALSE(script.Log().empty());
        EXPECT_EQ(script.Log()[0].kind, Shown::Kind::FileDialog);
        EXPECT_EQ(script.Log()[0].caption, "Enter New Nurvel File Name");
        EXPECT_EQ(script.Log()[0].text, "*.kid");
        EXPECT_EQ(script.Log()[0].style, static_cast<unsigned>(platform::FileDialogKind::Save));
        // Adding the first portrait follows, accepted or not: its photo is
        // asked for in the portrait window.
        ASSERT_GE(script.Log().size(), 3u);
        EXPECT_EQ(script.Log()[1].caption, "KidInfo");
        // The second file dialog is the one for the photo. It has no answer queued in the script,
        // yet it is logged like the others.
        EXPECT_EQ(script.Log()[2].kind, Shown::Kind::FileDialog);
        EXPECT_NE(RegisteredWindow(PPortWin), nullptr);
        Stop();
        EmptyStore();
    }
}

// The "*.kid" filter would hide a new file named without its extension:
// it is added, and a file of that name already there is replaced only when
// the user says so.
TEST_F(FrameTest, ANewFileNameTypedWithoutKidIsGivenIt)
{
    struct Case {
        const char* name;
        const char* typed;
        bool fileThere;
        int replace;  // the answer to the question, when one is asked
        const char* chosen;
        const char* kidInFile;
    };
    // An extension that is already there counts in either case, so emma.KID stays as typed, while
    // emma.txt is extended to emma.txt.kid and not changed to emma.kid. In the last row the answer
    // is no: anna.kid stays chosen and emma.kid keeps its old record.
    const Case cases[] = {
        {"Bare", "emma", false, 0, "emma.kid", "Cleo"},
        {"WithKid", "emma.KID", false, 0, "emma.KID", "Cleo"},
        {"OtherExtension", "emma.txt", false, 0, "emma.txt.kid", "Cleo"},
        {"ThereAndReplaced", "emma", true, platform::IDYES, "emma.kid", "Cleo"},
        {"ThereAndKept", "emma", true, platform::IDNO, "anna.kid", "Emma"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears each name that an earlier round may have written, since a leftover emma.kid would
        // bring up the question where the case expects none.
        for (const char* path : {"emma", "emma.kid", "emma.KID", "emma.txt.kid"})
            std::filesystem::remove(path);
        if (c.fileThere)
            MakeRecordFile("emma.kid", "Emma");
        MakeRecordFile("anna.kid", "Anna");
        WriteSystemFile("anna.kid");
        Start();
        Script script;
        script.ChooseFile(c.typed);
        // Zero means that no question is expected, so no answer is queued; the message count below
        // checks the same.
        if (c.replace)
            script.AnswerMessage(c.replace);
        // Accepts with the Enter key instead of pressing the button.
        script.AnswerDialog([](platform::testing::DialogDriver& dialog) {
            dialog.Type(1510, "Cleo");
            dialog.PressKey(platform::testing::Key::Enter);
        });
        // Goes through the menu captions instead of a command number, so the menu entry is tested
        // along with the command.
        ASSERT_TRUE(ChooseMenu(frame(), {"&File", "Setup &New Kid"}));
        EXPECT_STREQ(FileName, c.chosen);
        EXPECT_EQ(SystemFileName(), c.chosen);
        // The bare name must not be used for a file beside the one with the extension.
        EXPECT_FALSE(Exists("emma"));
        EXPECT_EQ(script.Messages().size(), c.replace ? 1u : 0u);
        if (c.replace) {
            EXPECT_EQ(script.Messages()[0].text, "emma.kid already exists.\n\nReplace it?");
        }
        Stop();
        EmptyStore();
        // Picks the file to read back. When the old file was kept, the chosen one is anna.kid, but
        // the file that must be unharmed is emma.kid; in the other rows it is the chosen file
        // itself.
        const std::string written = c.chosen == std::string("anna.kid") ? "emma.kid" : c.chosen;
        // LoadInitialData reads the file named in FileName, so the name is put there by hand after
        // the store was emptied. Kid() then shows what is on disk and not what was left in memory.
        std::strcpy(FileName, written.c_str());
        LoadInitialData();
        EXPECT_EQ(Kid(), c.kidInFile);
        // Leaves no loaded records for the next round's start.
        EmptyStore();
    }
}

TEST_F(FrameTest, CancelledFileDialogsChangeNothing)
{
    MakeRecordFile("anna.kid", "Anna");
    WriteSystemFile("anna.kid");
    Start();
    // 100 sets up a new kid and 101 selects another; both ask for a file first, and cancelling
    // must leave the name, the records and the system file as they were.
    for (int command : {100, 101}) {
        Script script;
        script.CancelFile();
        frame().OnCommand(command);
        EXPECT_STREQ(FileName, "anna.kid");
        EXPECT_EQ(Kid(), "Anna");
        EXPECT_EQ(SystemFileName(), "anna.kid");
    }
}

// Missing, without write permission (which holds also for an
// administrator), or a folder: not chosen, and the file chosen before
// stays with its records.
TEST_F(FrameTest, FileThatCannotBeOpenedIsNotChosen)
{
    // The counts differ on purpose: 3 immunizations here against 1 in locked.kid, so a partial
    // load of the locked file would show in NumImmunize.
    MakeRecordFile("ben.kid", "Ben", 3);
    MakeRecordFile("locked.kid", "Lock", 1);
    // Takes all permission bits away after the file has been written with its contents.
    std::filesystem::permissions("locked.kid", std::filesystem::perms::none);
    std::filesystem::create_directory("folder.kid");
    Start();
    Script script;
    // The first choice succeeds and gives the loop below a chosen file to lose.
    script.ChooseFile("ben.kid");
    ASSERT_TRUE(ChooseMenu(frame(), {"&File", "&Select Another Kid"}));
    EXPECT_EQ(script.Log()[0].caption, "Select Nurvel File");
    EXPECT_EQ(script.Log()[0].style, static_cast<unsigned>(platform::FileDialogKind::Open));
    EXPECT_EQ(PWelcomeWin, nullptr);

    for (const char* name : {"missing.kid", "locked.kid", "folder.kid"}) {
        // Each name must bring exactly one message, so the log of the previous choice is dropped
        // first.
        script.ClearLog();
        script.ChooseFile(name);
        ASSERT_TRUE(ChooseMenu(frame(), {"&File", "&Select Another Kid"})) << name;
        ASSERT_EQ(script.Messages().size(), 1u) << name;
        EXPECT_EQ(script.Messages()[0].caption, std::string("Error Opening ") + name + " Nurvel File");
        // The refused name must not get into the system file either, or the next start would try
        // to open it.
        EXPECT_EQ(SystemFileName(), "ben.kid") << name;
        EXPECT_STREQ(FileName, "ben.kid") << name;
        EXPECT_EQ(Kid(), "Ben") << name;
        EXPECT_EQ(NumImmunize, 3) << name;
    }
    EXPECT_FALSE(std::filesystem::exists("missing.kid"));
    // A refused file is left without a backup copy beside it.
    EXPECT_FALSE(std::filesystem::exists("locked.kid.bak"));
}

TEST_F(FrameTest, ExamplesNeverWriteTheSystemFile)
{
    // Both examples are made once, outside the loops: the rounds only read them. Different names
    // and counts show which of the two was loaded.
    MakeRecordFile("ex16clr.kid", "Sixteen", 1);
    MakeRecordFile("ex256clr.kid", "TwoFiftySix", 2);
    struct Case {
        int command;
        const char* file;
        const char* kid;
        std::int16_t immunizations;
    };
    // Without a system file none may appear, and with one it must go on naming anna.kid, although
    // FileName has moved to the example.
    for (const bool withSystemFile : {false, true}) {
        for (const Case& c : {Case{108, "ex16clr.kid", "Sixteen", 1}, Case{109, "ex256clr.kid", "TwoFiftySix", 2}}) {
            SCOPED_TRACE(c.file);
            // Removes the file left by the round before, so that the case without one really has
            // none.
            std::filesystem::remove(SysFile);
            if (withSystemFile) {
                MakeRecordFile("anna.kid", "Anna");
                WriteSystemFile("anna.kid");
            }
            Start();
            frame().OnCommand(c.command);
            EXPECT_STREQ(FileName, c.file);
            EXPECT_EQ(Kid(), c.kid);
            EXPECT_EQ(NumImmunize, c.immunizations);
            EXPECT_EQ(SystemFileName(), withSystemFile ? std::optional<std::string>("anna.kid") : std::nullopt);
            Stop();
            EmptyStore();
        }
    }
}

TEST_F(FrameTest, OverLongPathIsRefusedAndNothingIsLost)
{
    MakeRecordFile("anna.kid", "Anna", 1);
    WriteSystemFile("anna.kid");
    Start();
    // 76 + 4 = 80 characters, the same length that is refused on the command line.
    const std::string longPath = std::string(76, 'x') + ".kid";
    for (int command : {100, 101}) {
        // One script per command, so that each command is held to a single message of its own.
        Script script;
        script.ChooseFile(longPath);
        frame().OnCommand(command);
        ASSERT_EQ(script.Messages().size(), 1u);
        EXPECT_EQ(script.Messages()[0].caption, "File Name Too Long");
        EXPECT_STREQ(FileName, "anna.kid");
        EXPECT_EQ(Kid(), "Anna");
        // The path must be refused before the store is emptied: Anna's name and her one
        // immunization are still loaded.
        EXPECT_EQ(NumImmunize, 1);
        EXPECT_EQ(SystemFileName(), "anna.kid");
    }
}

TEST_F(FrameTest, MainMenuNeedsAChosenRecordFile)
{
    Start();
    {
        // The block ends this script before the second one below is made, so the two logs stay
        // apart.
        Script script;
        frame().OnCommand(165);
        ASSERT_EQ(script.Messages().size(), 1u);
        EXPECT_EQ(script.Messages()[0].text, "You Must 'Begin' or 'Setup New Kid'");
        EXPECT_EQ(script.Messages()[0].caption, "No Kid Selected");
        EXPECT_EQ(script.Messages()[0].owner, Frame());
        EXPECT_NE(PWelcomeWin, nullptr);
    }
    MakeRecordFile("anna.kid", "Anna");
    // The running frame does not take this up; the system file is read at start-up, hence the Stop
    // and Start that follow.
    WriteSystemFile("anna.kid");
    Stop();
    Start();
    // Opens the welcome window by hand, since a start with a chosen file does not show it and the
    // main menu command needs a window to close.
    frame().OnCommand(102);
    ASSERT_NE(PWelcomeWin, nullptr);
    Script script;
    frame().OnCommand(165);
    EXPECT_TRUE(script.Log().empty());
    EXPECT_EQ(PWelcomeWin, nullptr);
    EXPECT_EQ(frame().MenuBarName(), "MainMenu");
}

TEST_F(FrameTest, AlbumWithoutPortraitsSaysHowToAddOne)
{
    // Started without a record file, so the store has no portraits.
    Start();
    Script script;
    frame().OnCommand(112);
    ASSERT_EQ(script.Messages().size(), 1u);
    EXPECT_EQ(script.Messages()[0].text, "Use 'Updates' To Add Portrait");
    EXPECT_EQ(script.Messages()[0].caption, "No Portraits Found");
    EXPECT_EQ(script.Messages()[0].owner, Frame());
}

TEST_F(FrameTest, AboutRunsTheAboutDialogWithTheProgramsVersionAndLicense)
{
    Start();
    Script script;
    std::string caption;
    std::vector<std::string> lines;
    // The texts are copied out while the dialog is running, because the labels belong to it.
    script.AnswerDialog([&](platform::testing::DialogDriver& dialog) {
        caption = dialog.Caption();
        QList<QLabel*> labels = dialog.dialog().impl().dialog->findChildren<QLabel*>();
        // Sorted by their vertical position, since the order of the children need not be the order
        // on the screen. The indexes below therefore count lines from the top.
        std::sort(labels.begin(), labels.end(), [](QLabel* a, QLabel* b) { return a->y() < b->y(); });
        for (const QLabel* label : labels)
            lines.push_back(label->text().toStdString());
        dialog.Press(platform::IDOK);
    });
    frame().OnCommand(188);
    ASSERT_EQ(script.Log().size(), 1u);
    // The log names the dialog as AboutDialog, while the title the user sees is the other caption.
    EXPECT_EQ(script.Log()[0].caption, "AboutDialog");
    EXPECT_EQ(caption, "About Nurvel");
    // No answer is left over, so the handler did run and the captured texts are filled in.
    EXPECT_EQ(script.Pending(), 0u);
    // Fixes the size before single lines are taken: 0 to 3 are compared as a group, 7 is the
    // license and 8, the last, the version. The version line is tested by its beginning only,
    // since more text follows the comma.
    ASSERT_EQ(lines.size(), 9u);
    const std::vector<std::string> fixed = {"Thanks For Viewing", "Nurvel", "Distributed By", "Halvergo"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), fixed);
    EXPECT_EQ(lines[7], "License: GPL-3.0-or-later");
    // The same version as nurvel --version, from the build's project version.
    EXPECT_EQ(lines.back().rfind("Version " NURVEL_PROJECT_VERSION ", ", 0), 0u) << lines.back();
}

TEST_F(FrameTest, WindowsShowTheProgramsIconInEveryDesktopSize)
{
    Start();
    // Goes up from the frame's own widget to the top-level window that holds it, which is the one
    // whose icon the desktop shows.
    const QWidget* frameWindow = platform::qt::WidgetOf(Frame())->window();
    // No icon is set on this widget, so Qt answers with the application's icon. That is how
    // windows without an icon of their own get the program's.
    QWidget dialog;  // any other window of the program, a dialog or the help
    // The cast gives both entries one type, which the braced list needs.
    for (const QWidget* window : {frameWindow, static_cast<const QWidget*>(&dialog)}) {
        QList<int> sides;
        for (const QSize size : window->windowIcon().availableSizes()) {
            EXPECT_EQ(size.width(), size.height());
            sides.push_back(size.width());
        }
        // The order of the sizes is not part of the test, but the list is compared as a whole: a
        // missing, extra or doubled side fails.
        std::sort(sides.begin(), sides.end());
        EXPECT_EQ(sides, QList<int>({16, 32, 48, 64, 128, 256})) << window->metaObject()->className();
    }
}

TEST_F(FrameTest, CommandWithoutMenuItemDoesNothing)
{
    MakeRecordFile("anna.kid", "Anna");
    WriteSystemFile("anna.kid");
    Start();
    // Opens a window first, so that the checks below can also notice a closed child or a changed
    // menu.
    frame().OnCommand(102);
    // Taken after the window is open and just before the command, so a difference can only come
    // from command 104.
    const auto before = Folder();
    Script script;
    frame().OnCommand(104);
    EXPECT_TRUE(script.Log().empty());
    EXPECT_EQ(Folder(), before);
    EXPECT_EQ(frame().Children(), 1);
    EXPECT_EQ(frame().MenuBarName(), "WelcomeMenu");
    EXPECT_STREQ(FileName, "anna.kid");
}

TEST_F(FrameTest, ExitEndsTheMessageLoopAndWritesNothing)
{
    MakeRecordFile("anna.kid", "Anna");
    WriteSystemFile("anna.kid");
    Start();
    // Taken while the program is running; the comparison after Stop thus covers both the exit
    // command and the shutdown.
    const auto before = Folder();

    // Queued before the loop starts, because exec() does not return until something ends it; the
    // command then runs from inside the loop.
    QTimer::singleShot(0, [this] { frame().OnCommand(103); });
    // Only a loop that the command failed to end meets this; it goes with
    // the test, so that it cannot end a later test's loop.
    QTimer stuck;
    // After ten seconds a loop that is still running ends with 99. The comparison with 0 then
    // fails, where the test would otherwise hang.
    stuck.setSingleShot(true);
    QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    stuck.start(10000);
    // The application's own loop, as the program runs it: a quit asked for
    // inside any other loop would stay pending for every loop after it.
    EXPECT_EQ(QCoreApplication::exec(), 0);

    Stop();
    EXPECT_EQ(Folder(), before);
    ASSERT_FALSE(platform::testing::HelpLog().empty());
    // Shutting down ends with the help engine being told to quit, so that is the last entry in its
    // log.
    EXPECT_EQ(platform::testing::HelpLog().back().command, platform::HELP_QUIT);
}
