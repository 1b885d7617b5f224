// The portrait commands and the album: what they ask, show and write.
#include "PictureFixture.h"

#include "pictures/PhotoPath.h"
#include "pictures/PortraitWindow.h"
#include "platform/MessageBox.h"
#include "platform/qt/QtCommon.h"
#include "shell/Registry.h"
#include "store/RecordFile.h"
#include "store/Store.h"
#include "store/Text.h"
#include "tests/pictures/BmpBuilder.h"
#include "tests/support/RecordFileOnDisk.h"

#include <cstddef>
#include <filesystem>
#include <map>

#include <QAccessible>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QTextEdit>
#include <QScrollBar>

using platform::IDCANCEL;
using platform::IDOK;
using platform::testing::DialogDriver;
using platform::testing::Script;

namespace {

// Runs the commands on the frame with their dialogs answered by a Script. Title returns a copy, so
// it can be compared after the store has changed; the index is not checked.
class PortraitCommandsTest : public PictureCommandFixture {
protected:
    static std::string Title(int index) { return std::string(FieldText(Portraits[index]->Title)); }
};

// Goes through four commands by member pointer. Each round has its own Script, so the log holds
// just the one message of that command.
TEST_F(PortraitCommandsTest, CommandsNeedingAPortraitOnlySaySoWithoutOne)
{
    for (void (TKidFrame::*command)() :
         {&TKidFrame::CMPortraitWin, &TKidFrame::CMModPortrait, &TKidFrame::CMDelPortrait, &TKidFrame::CMAlbumWin}) {
        Script script;
        (frame().*command)();
        ASSERT_EQ(script.Log().size(), 1u);
        EXPECT_EQ(script.Log()[0].kind, Shown::Kind::Message);
        EXPECT_EQ(script.Log()[0].text, "Use 'Updates' To Add Portrait");
        EXPECT_EQ(script.Log()[0].caption, "No Portraits Found");
        EXPECT_EQ(script.Log()[0].owner, &frame());
        EXPECT_EQ(PPortWin, nullptr);
    }
    EXPECT_FALSE(FileWritten());
}

TEST_F(PortraitCommandsTest, CurrentShowsTheNewestPortrait)
{
    AddPortraits(3);
    // AddPortraits leaves the newest selected; moving to the first shows that the command itself
    // goes to the newest.
    SelPortrait = 0;
    frame().CMPortraitWin();
    ASSERT_NE(PPortWin, nullptr);
    EXPECT_EQ(SelPortrait, 2);
    EXPECT_NE(FindText(platform::testing::RecordPaint(*PPortWin), "T3"), nullptr);
    EXPECT_FALSE(FileWritten());
}

// Choosing the photo is what adds the portrait. Cancelling the two dialogs after it only leaves
// their fields as they were, and the record still reaches the file.
TEST_F(PortraitCommandsTest, AddWithBothDialogsCancelledStillAddsAndWrites)
{
    Script script;
    // The answers are queued before the command runs, because the command shows its dialogs one
    // after another and takes them in this order: file, description, narrative.
    script.ChooseFile((std::filesystem::current_path() / "photo.bmp").string());
    script.AnswerDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Caption(), "Portrait Description");
        // The child's description as it stands; the portrait's own fields empty.
        EXPECT_EQ(dialog.Text(1510), "Anna Example");
        EXPECT_EQ(dialog.Text(1518), "Human");
        EXPECT_EQ(dialog.Text(1519), "Girl");
        EXPECT_EQ(dialog.Text(1522), "Brown");
        EXPECT_EQ(dialog.Text(1523), "Green");
        EXPECT_EQ(dialog.Text(1524), "1990-02-03");
        for (int empty : {1511, 1525, 1517, 1520, 1521})
            EXPECT_EQ(dialog.Text(empty), "") << empty;
        // Typed and then cancelled, so the title must still be empty after the Reload below.
        dialog.Type(1511, "Never stored");
        dialog.Press(2);
    });
    script.AnswerDialog(IDCANCEL);
    frame().CMAddPortrait();

    EXPECT_EQ(DialogsShown(script, "PortDescDlg"), 1);
    EXPECT_EQ(DialogsShown(script, "PortNoteDlg"), 1);
    EXPECT_TRUE(script.Messages().empty());
    ASSERT_EQ(NumPortrait, 1);
    EXPECT_EQ(SelPortrait, 0);
    ASSERT_NE(PPortWin, nullptr);
    EXPECT_EQ(PPortWin->PixelWidth, 30);
    EXPECT_EQ(frame().GetMenuName(), "PortMenu");

    // From here on the checks are against what was written, not what is in memory.
    Reload();
    ASSERT_EQ(NumPortrait, 1);
    // Beside the record file, the photo is stored by its name alone.
    EXPECT_EQ(FieldText(Portraits[0]->File), "photo.bmp");
    EXPECT_EQ(FieldText(Portraits[0]->Name), "Anna Example");
    EXPECT_EQ(FieldText(Portraits[0]->Title), "");
}

// Thirty characters typed as the weight come back as 17, the most that field keeps, and the
// carriage return typed in the narrative comes back as CR LF.
TEST_F(PortraitCommandsTest, AddStoresBothDialogs)
{
    Script script;
    script.ChooseFile("photo.bmp");
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Type(1511, "Birthday");
        dialog.Type(1525, "1995-02-03");
        dialog.Type(1521, std::string(30, 'w'));
        dialog.Press(1);
    });
    script.AnswerDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Caption(), "Portrait Narrative");
        dialog.Type(1526, "Cake\rand candles");
        dialog.Press(1);
    });
    frame().CMAddPortrait();

    Reload();
    ASSERT_EQ(NumPortrait, 1);
    EXPECT_EQ(FieldText(Portraits[0]->Title), "Birthday");
    EXPECT_EQ(FieldText(Portraits[0]->Date), "1995-02-03");
    EXPECT_EQ(FieldText(Portraits[0]->Weight), std::string(17, 'w'));
    EXPECT_EQ(FieldText(Portraits[0]->Narrative), "Cake\r\nand candles");
}

// Takes out the CR CR LF that marks an automatic wrap and leaves the CR LF of a typed break:
// "ab\r\r\ncd\r\ne" becomes "abcd\r\ne". The search goes on at the same place after an erase, so
// wraps in a row are all removed.
std::string WithoutWraps(std::string text)
{
    for (auto at = text.find("\r\r\n"); at != std::string::npos; at = text.find("\r\r\n", at))
        text.erase(at, 3);
    return text;
}

// The words are numbered, so text lost or doubled in the middle would show up in a comparison. The
// result is cut to the exact length: 12 gives "word0 word1 ".
std::string Paragraph(std::size_t length)
{
    std::string text;
    for (int i = 0; text.size() < length; ++i)
        text += "word" + std::to_string(i) + " ";
    return text.substr(0, length);
}

// 200 characters need more than one line, so the stored text must hold both kinds of break. Taking
// out the wraps has to give back just what was typed, with the one typed break as CR LF.
TEST_F(PortraitCommandsTest, NarrativeStoresWrapsAsCrCrLfAndTypedBreaksAsCrLf)
{
    const std::string paragraph = Paragraph(200);
    Script script;
    script.ChooseFile("photo.bmp");
    script.AnswerDialog(IDCANCEL);
    script.AnswerDialog([&](DialogDriver& dialog) {
        dialog.Type(1526, paragraph + "\rThe end");
        dialog.Press(1);
    });
    frame().CMAddPortrait();

    const std::string stored(FieldText(Portraits[0]->Narrative));
    EXPECT_NE(stored.find("\r\r\n"), std::string::npos) << "the paragraph fits no line of the box";
    EXPECT_EQ(WithoutWraps(stored), paragraph + "\r\nThe end");
}

// How far the window's narrative box would have to scroll sideways to show
// its longest line.
int SidewaysOverflow(TPortraitWindow& window)
{
    // Painting comes first so that the box holds the current narrative; the pending events then
    // let Qt lay it out and update the scroll range.
    platform::testing::RecordPaint(window);
    auto* box = qobject_cast<QTextEdit*>(window.NarrBuff->impl().widget.data());
    QCoreApplication::processEvents();
    // Without a text box the result is -1, which satisfies neither of the checks made with it.
    return box ? box->horizontalScrollBar()->maximum() : -1;
}

// How far the widest line of the window's narrative box, without the blank
// it may end in, reaches past the box's text area.
double VisibleOverflow(TPortraitWindow& window)
{
    platform::testing::RecordPaint(window);
    const auto* box = qobject_cast<QTextEdit*>(window.NarrBuff->impl().widget.data());
    // A missing or hidden box counts as a huge overflow, so a check for "at most 0" cannot pass by
    // accident.
    if (!box || !box->isVisible())
        return 1e9;
    const QFontMetricsF metrics(box->font());
    double widest = 0;
    for (QString line : box->toPlainText().split(u'\n')) {
        // Blanks at the end of a line may hang past the edge without anything visible being cut.
        while (line.endsWith(u' '))
            line.chop(1);
        widest = std::max(widest, metrics.horizontalAdvance(line));
    }
    // The text area is the viewport less the document's margin on the left and on the right. A
    // result of zero or less means that the widest line fits.
    return widest - (box->viewport()->width() - 2 * box->document()->documentMargin());
}

// Wide letters bring out any difference between the dialog's wrap width and that of the window's
// box: a line the dialog thinks full must not need sideways scrolling in the window.
TEST_F(PortraitCommandsTest, LinesTheDialogWrapsFitTheWindowsBox)
{
    Script script;
    script.ChooseFile("photo.bmp");
    script.AnswerDialog(IDCANCEL);
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Type(1526, "Wide words: Mmmmmmm WWWWW mmmmmmmmm WWWWWWWW mmmm WWWWW mmmmmmm WWWW mmmmm WWWWWWW");
        dialog.Press(1);
    });
    frame().CMAddPortrait();
    ASSERT_NE(PPortWin, nullptr);
    platform::testing::RecordPaint(*PPortWin);
    // The narrative is brought up with its button before the box is measured.
    ASSERT_TRUE(platform::testing::ClickButton(*PPortWin, NarrativeBtnId));
    EXPECT_EQ(SidewaysOverflow(*PPortWin), 0);

    // The same text without its wraps does not fit.
    SetField(Portraits[0]->Narrative, WithoutWraps(std::string(FieldText(Portraits[0]->Narrative))));
    // Shows that the box does not wrap by itself, so the zero above really comes from the stored
    // wraps. SidewaysOverflow paints again and so picks up the changed field.
    EXPECT_GT(SidewaysOverflow(*PPortWin), 0);
}

// The wraps count towards the 599 characters, so fewer than 599 of the typed ones are kept.
TEST_F(PortraitCommandsTest, ChangedNarrativeStopsAt599AndShows)
{
    const std::string paragraph = Paragraph(700);
    AddPortraits(2);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1010, 0);
        dialog.Check(1013);
        dialog.Press(1);
    });
    script.AnswerDialog([&](DialogDriver& dialog) {
        dialog.Type(1526, paragraph);
        dialog.Press(1);
    });
    frame().CMModPortrait();

    const std::string stored(FieldText(Portraits[0]->Narrative));
    EXPECT_EQ(stored.size(), 599u);
    // Found at position 0 means that the kept text is an unbroken beginning of what was typed.
    EXPECT_EQ(paragraph.find(WithoutWraps(stored)), 0u);
    EXPECT_EQ(SelPortrait, 0);
    EXPECT_EQ(PPortWin->ShowFeatures, 0);
    Reload();
    EXPECT_EQ(FieldText(Portraits[0]->Narrative), stored);
}

// Nineteen is the most the table takes. The photo is asked for before the limit is checked, so the
// log holds the file dialog first and the refusal second.
TEST_F(PortraitCommandsTest, AddToNineteenAsksForThePhotoThenRefuses)
{
    AddPortraits(19);
    SelPortrait = 4;
    Script script;
    script.ChooseFile("photo.bmp");
    frame().CMAddPortrait();

    ASSERT_EQ(script.Log().size(), 2u);
    EXPECT_EQ(script.Log()[0].kind, Shown::Kind::FileDialog);
    EXPECT_EQ(script.Log()[0].text, "*.bmp;;Photos (*.jpg *.jpeg *.png)");
    const Shown& refusal = script.Log()[1];
    EXPECT_EQ(refusal.text, "Too Many Portraits");
    EXPECT_EQ(refusal.caption, "Delete One And Try Again");
    EXPECT_EQ(refusal.owner, PPortWin);
    EXPECT_EQ(NumPortrait, 19);
    // The refusal leaves the selection where it was, not on the last portrait.
    EXPECT_EQ(SelPortrait, 4);
    EXPECT_EQ(Title(18), "T19");
    EXPECT_FALSE(FileWritten());
}

// Cancelling at the first step ends the command: the file dialog is the only entry in the log.
TEST_F(PortraitCommandsTest, AddWithTheFileDialogCancelledChangesNothing)
{
    Script script;
    script.CancelFile();
    frame().CMAddPortrait();
    EXPECT_EQ(FileDialogsShown(script), 1);
    EXPECT_EQ(script.Log().size(), 1u);
    EXPECT_EQ(NumPortrait, 0);
    EXPECT_FALSE(FileWritten());
}

TEST_F(PortraitCommandsTest, AddRefusesAPathThatDoesNotFitBeforeMakingThePortrait)
{
    // 46 letters and ".bmp" are 50 characters, one more than fits. The record file's name has no
    // folder part, so a bare photo name counts as lying beside it.
    const std::string tooLong = std::string(46, 'p') + ".bmp";  // 50 characters beside the record file
    Script script;
    script.ChooseFile(tooLong);
    frame().CMAddPortrait();

    const auto messages = script.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, PhotoPathTooLongCaption);
    EXPECT_EQ(messages[0].text, PhotoPathTooLongText);
    EXPECT_EQ(messages[0].owner, PPortWin);
    // The check comes before the record is made, so there is no half-filled portrait to take back.
    EXPECT_EQ(NumPortrait, 0);
    EXPECT_EQ(DialogsShown(script, "PortDescDlg"), 0);
    EXPECT_FALSE(FileWritten());
}

// An absolute choice below the record file's folder is cut to the part after that folder. The
// width of 7 shows that the shortened path is found again from kids, not from the current folder.
TEST_F(PortraitCommandsTest, AddKeepsAPhotoBelowTheRecordFileRelative)
{
    std::filesystem::create_directories("kids/photos");
    WritePhoto("kids/photos/anna.bmp", 7, 8);
    SetField(FileName, "kids/anna.kid");
    Script script;
    script.ChooseFile((std::filesystem::current_path() / "kids/photos/anna.bmp").string());
    frame().CMAddPortrait();
    ASSERT_EQ(NumPortrait, 1);
    EXPECT_EQ(FieldText(Portraits[0]->File), "photos/anna.bmp");
    EXPECT_EQ(PPortWin->PixelWidth, 7);
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_TRUE(std::filesystem::exists("kids/anna.kid"));
}

// The record file kids/anna.kid and photos of the same name in two folders
// outside it, as a camera's folders hold them.
class PhotoFromElsewhereTest : public PortraitCommandsTest {
protected:
    // 23 characters; with "anna pictures/" in front and " (2)" added it is 41 and still fits, so
    // no name is shortened in these tests.
    static constexpr char Name[] = "IMG_20240712_153012.bmp";

    // The two photos differ in size, which tells by PixelWidth which one is shown and makes their
    // bytes differ. FileName is changed last, because the base SetUp sets it to KidFile;
    // FileWritten therefore says nothing about kids/anna.kid.
    void SetUp() override
    {
        PortraitCommandsTest::SetUp();
        std::filesystem::create_directories("kids");
        std::filesystem::create_directories("Pictures/2024/summer");
        std::filesystem::create_directories("Pictures/2024/autumn");
        WritePhoto(std::string("Pictures/2024/summer/") + Name, 7, 8);
        WritePhoto(std::string("Pictures/2024/autumn/") + Name, 9, 10);
        SetField(FileName, "kids/anna.kid");
    }

    // Absolute, as a file dialog returns it.
    static std::string Chosen(const std::string& path) { return (std::filesystem::current_path() / path).string(); }

    // Adds a portrait with that photo, both dialogs after the photo cancelled.
    void AddWith(Script& script, const std::string& photo)
    {
        // Queued in the order in which the command asks: the photo, the description, the
        // narrative.
        script.ChooseFile(Chosen(photo));
        script.AnswerDialog(IDCANCEL);
        script.AnswerDialog(IDCANCEL);
        frame().CMAddPortrait();
    }

    // Changes the shown portrait's photo through the modification dialog.
    void ChangePhotoTo(Script& script, const std::string& photo)
    {
        // No line is selected in the list, so the change applies to the portrait already selected.
        // Box 1011 asks for a new photo.
        script.AnswerDialog([](DialogDriver& dialog) {
            dialog.Check(1011);
            dialog.Press(1);
        });
        script.ChooseFile(Chosen(photo));
        frame().CMModPortrait();
    }
};

// Both photos want the same name in "anna pictures", so the second must be numbered and must not
// replace the first.
TEST_F(PhotoFromElsewhereTest, IsCopiedBesideTheRecordFileAndASecondOfTheSameNameMadeUnique)
{
    const std::string summer = std::string("Pictures/2024/summer/") + Name;
    const std::string autumn = std::string("Pictures/2024/autumn/") + Name;
    Script script;
    AddWith(script, summer);
    ASSERT_EQ(NumPortrait, 1);
    EXPECT_EQ(PPortWin->PixelWidth, 7);
    AddWith(script, autumn);
    ASSERT_EQ(NumPortrait, 2);
    EXPECT_EQ(PPortWin->PixelWidth, 9);
    EXPECT_TRUE(script.Messages().empty());

    Reload();
    ASSERT_EQ(NumPortrait, 2);
    EXPECT_EQ(FieldText(Portraits[0]->File), "anna pictures/IMG_20240712_153012.bmp");
    EXPECT_EQ(FieldText(Portraits[1]->File), "anna pictures/IMG_20240712_153012 (2).bmp");
    // Comparing the bytes with both originals shows that neither copy was overwritten or mixed up
    // with the other.
    EXPECT_EQ(ReadFileBytes("kids/anna pictures/IMG_20240712_153012.bmp"), ReadFileBytes(summer));
    EXPECT_EQ(ReadFileBytes("kids/anna pictures/IMG_20240712_153012 (2).bmp"), ReadFileBytes(autumn));
    // The originals stay where they were.
    EXPECT_TRUE(std::filesystem::exists(summer));
    EXPECT_TRUE(std::filesystem::exists(autumn));
}

// The portrait starts out with "photo.bmp"; the change must store the path of the copy, not the
// path that was chosen.
TEST_F(PhotoFromElsewhereTest, ChangingThePhotoCopiesTheNewOne)
{
    AddPortraits(1);
    Script script;
    ChangePhotoTo(script, std::string("Pictures/2024/autumn/") + Name);
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(PPortWin->PixelWidth, 9);
    Reload();
    EXPECT_EQ(FieldText(Portraits[0]->File), "anna pictures/IMG_20240712_153012.bmp");
    EXPECT_EQ(ReadFileBytes("kids/anna pictures/IMG_20240712_153012.bmp"),
              ReadFileBytes(std::string("Pictures/2024/autumn/") + Name));
}

// A photo below the record file's folder can be stored as it is, so neither a copy nor the
// pictures folder may appear.
TEST_F(PhotoFromElsewhereTest, APhotoInTheRecordFilesFolderIsNotCopied)
{
    std::filesystem::create_directories("kids/photos");
    WritePhoto("kids/photos/anna.bmp", 7, 8);
    Script script;
    AddWith(script, "kids/photos/anna.bmp");
    EXPECT_TRUE(script.Messages().empty());
    Reload();
    ASSERT_EQ(NumPortrait, 1);
    EXPECT_EQ(FieldText(Portraits[0]->File), "photos/anna.bmp");
    EXPECT_FALSE(std::filesystem::exists("kids/anna pictures"));
}

// A copy that cannot be made: a file in the way of the pictures folder, and
// a photo gone between the file dialog and the copy, after the folder was made.
struct CopyFailure {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    std::string photo;
    // Puts a plain file where the pictures folder should go. It also says whether something of
    // that name must exist afterwards.
    bool fileInTheWay;
    std::string reason;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class CopyFailureTest : public PhotoFromElsewhereTest, public ::testing::WithParamInterface<CopyFailure> {};

TEST_P(CopyFailureTest, IsToldAndKeepsNothing)
{
    const CopyFailure& c = GetParam();
    if (c.fileInTheWay) {
        ASSERT_TRUE(WriteFileBytes("kids/anna pictures", {'x'}));
    }
    AddPortraits(1);
    // Written beforehand, so that there is a file whose bytes can be compared after the failed
    // change.
    ASSERT_TRUE(WriteNurvel());
    const auto before = ReadFileBytes("kids/anna.kid");

    Script script;
    ChangePhotoTo(script, c.photo);
    const auto messages = script.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, PhotoNotCopiedCaption);
    EXPECT_EQ(messages[0].text, "The photo could not be copied into the folder \"anna pictures\" beside the "
                                "record file, so it is not kept: " + c.reason + ".");
    EXPECT_EQ(messages[0].owner, PPortWin);
    // The portrait's old photo, 30 pixels wide, must still be the one shown.
    EXPECT_EQ(PPortWin->PixelWidth, 30);
    EXPECT_EQ(ReadFileBytes("kids/anna.kid"), before);
    // The file in the way must stay, while a folder made for a copy that then failed must be gone
    // again. exists() is true for a file as well as for a folder.
    EXPECT_EQ(std::filesystem::exists("kids/anna pictures"), c.fileInTheWay);
    Reload();
    EXPECT_EQ(FieldText(Portraits[0]->File), "photo.bmp");
}

// The reasons are the system's own texts for the two errors, so they hold on Linux with English
// messages.
INSTANTIATE_TEST_SUITE_P(
    Causes, CopyFailureTest,
    ::testing::Values(CopyFailure{"FolderCannotBeMade", "Pictures/2024/summer/IMG_20240712_153012.bmp", true,
                                  "File exists"},
                      CopyFailure{"PhotoGone", "Pictures/2024/gone.bmp", false, "No such file or directory"}),
    [](const auto& info) { return std::string(info.param.name); });

// The dialog is left after a line and a box have been chosen, so both must be dropped: the
// selection stays at 2 and ModFeature at 0.
TEST_F(PortraitCommandsTest, ChangeCancelledChangesNothing)
{
    AddPortraits(3);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Caption(), "Portrait Modification Selection");
        // Each line is the date, " - " and the title, in the order of the table.
        EXPECT_EQ(dialog.Lines(1010), (std::vector<std::string>{"D1 - T1", "D2 - T2", "D3 - T3"}));
        dialog.Select(1010, 0);
        dialog.Check(1012);
        dialog.Press(2);
    });
    frame().CMModPortrait();
    EXPECT_EQ(SelPortrait, 2);
    EXPECT_EQ(ModFeature, 0);
    EXPECT_EQ(script.Log().size(), 1u);
    EXPECT_FALSE(FileWritten());
}

TEST_F(PortraitCommandsTest, ChangeWithNoLineChosenWorksOnThePortraitShown)
{
    AddPortraits(3);
    // The middle one of three, so that neither falling back to the first portrait nor to the
    // newest would pass.
    SelPortrait = 1;
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Check(1012);
        dialog.Press(1);
    });
    script.AnswerDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Text(1511), "T2");
        // Type adds to what the field holds, so the old title has to be cleared first.
        dialog.Clear(1511);
        dialog.Type(1511, "Renamed");
        dialog.Press(1);
    });
    frame().CMModPortrait();

    EXPECT_EQ(SelPortrait, 1);
    // A changed description leaves ShowFeatures at 1, a changed narrative at 0.
    EXPECT_EQ(PPortWin->ShowFeatures, 1);
    Reload();
    EXPECT_EQ(Title(1), "Renamed");
    EXPECT_EQ(Title(2), "T3");
}

// The two sizes tell the photos apart. With only box 1011 checked the description dialog must not
// appear, and the other portrait keeps its photo.
TEST_F(PortraitCommandsTest, ChangePhotoLoadsAndWritesTheNewOne)
{
    AddPortraits(2);
    WritePhoto("new.bmp", 50, 60);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1010, 0);
        dialog.Check(1011);
        dialog.Press(1);
    });
    script.ChooseFile("new.bmp");
    frame().CMModPortrait();

    EXPECT_EQ(PPortWin->PixelWidth, 50);
    EXPECT_EQ(PPortWin->PixelHeight, 60);
    EXPECT_EQ(DialogsShown(script, "PortDescDlg"), 0);
    Reload();
    EXPECT_EQ(FieldText(Portraits[0]->File), "new.bmp");
    EXPECT_EQ(FieldText(Portraits[1]->File), "photo.bmp");
}

// A name beside the record file needs no copy, so it is stored even though the file is missing;
// only the loading fails. A missing photo from elsewhere is refused instead, because it would have
// to be copied.
TEST_F(PortraitCommandsTest, ChangePhotoToAMissingFileKeepsThePathAndTheShownPicture)
{
    AddPortraits(1);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Check(1011);
        dialog.Press(1);
    });
    script.ChooseFile("gone.bmp");
    frame().CMModPortrait();

    const auto messages = script.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Cannot open bitmap file");
    EXPECT_EQ(messages[0].caption, "gone.bmp");
    EXPECT_EQ(PPortWin->PixelWidth, 30);
    Reload();
    EXPECT_EQ(FieldText(Portraits[0]->File), "gone.bmp");
}

// Two changes are asked for at once. Refusing the photo ends only that part, and since the
// description is then cancelled, nothing is written.
TEST_F(PortraitCommandsTest, ChangePhotoWithAPathThatDoesNotFitLeavesTheRecord)
{
    AddPortraits(1);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Check(1011);
        dialog.Check(1012);
        dialog.Press(1);
    });
    script.ChooseFile(std::string(46, 'p') + ".bmp");  // 50 characters beside the record file
    script.AnswerDialog(IDCANCEL);
    frame().CMModPortrait();

    const auto messages = script.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, PhotoPathTooLongCaption);
    EXPECT_EQ(FieldText(Portraits[0]->File), "photo.bmp");
    // The change goes on with the description.
    EXPECT_EQ(DialogsShown(script, "PortDescDlg"), 1);
    EXPECT_FALSE(FileWritten());
}

TEST_F(PortraitCommandsTest, DeletingTheOnlyPortraitClosesTheWindow)
{
    AddPortraits(1);
    Script script;
    // OK without a click takes the portrait already selected, here the only one.
    script.AnswerDialog(IDOK);
    script.AnswerMessage(IDOK);
    frame().CMDelPortrait();

    const auto messages = script.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Delete This Portrait?\n\nT1, D1");
    EXPECT_EQ(messages[0].caption, "Confirm Delete");
    // The mask leaves just the button choice, so an icon added to the style does not matter.
    EXPECT_EQ(messages[0].style & platform::MB_TYPEMASK, platform::MB_OKCANCEL);
    // The question belongs to a window of its own, neither the frame nor nothing; PPortWin is gone
    // by now and cannot be compared.
    EXPECT_NE(messages[0].owner, nullptr);
    EXPECT_NE(messages[0].owner, &frame());
    EXPECT_EQ(PPortWin, nullptr);
    EXPECT_EQ(NumPortrait, 0);
    // With no portrait left the selection is -1, the window is closed and the frame is back to its
    // main menu.
    EXPECT_EQ(SelPortrait, -1);
    EXPECT_EQ(frame().GetMenuName(), "MainMenu");
    ASSERT_TRUE(FileWritten());
    Reload();
    EXPECT_EQ(NumPortrait, 0);
}

// Deleting index 1 moves T3 from index 2 to 1, so the table has no gap and the last index, 1,
// becomes the selection.
TEST_F(PortraitCommandsTest, DeletingOneOfThreeReopensOnTheLast)
{
    AddPortraits(3);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1009, 1);
        dialog.Press(1);
    });
    script.AnswerMessage(IDOK);
    frame().CMDelPortrait();

    ASSERT_EQ(NumPortrait, 2);
    EXPECT_EQ(Title(0), "T1");
    EXPECT_EQ(Title(1), "T3");
    EXPECT_EQ(SelPortrait, 1);
    ASSERT_NE(PPortWin, nullptr);
    EXPECT_NE(FindText(platform::testing::RecordPaint(*PPortWin), "T3"), nullptr);
    Reload();
    EXPECT_EQ(NumPortrait, 2);
    EXPECT_EQ(Title(1), "T3");
}

// OK in the list is not yet a deletion: cancelling the question after it must leave both the table
// and the file alone.
TEST_F(PortraitCommandsTest, DeleteNotConfirmedKeepsEverything)
{
    AddPortraits(3);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1009, 0);
        dialog.Press(1);
    });
    script.AnswerMessage(IDCANCEL);
    frame().CMDelPortrait();
    EXPECT_EQ(NumPortrait, 3);
    EXPECT_EQ(SelPortrait, 0);  // shown, so that the user saw what was asked about
    EXPECT_NE(PPortWin, nullptr);
    EXPECT_FALSE(FileWritten());
}

// A portrait without a title still gets its line, ending in the separator. The selection of 2 is
// the newest portrait, the one selected when the album opens.
TEST_F(PortraitCommandsTest, AlbumListsDateAndTitleInTableOrder)
{
    AddPortraits(3);
    const char* dates[] = {"1990", "1992", "1995"};
    const char* titles[] = {"Baby", "School", ""};
    for (int i = 0; i < 3; ++i) {
        SetField(Portraits[i]->Date, dates[i]);
        SetField(Portraits[i]->Title, titles[i]);
    }
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Caption(), "Portrait Album");
        EXPECT_EQ(dialog.Lines(1009), (std::vector<std::string>{"1990 - Baby", "1992 - School", "1995 - "}));
        EXPECT_EQ(dialog.Selection(1009), 2);
        dialog.Press(2);
    });
    frame().CMAlbumWin();
    EXPECT_EQ(DialogsShown(script, "AlbumDlg"), 1);
}

TEST_F(PortraitCommandsTest, AlbumOkWithoutAClickShowsThePortraitSelectedBefore)
{
    AddPortraits(3);
    // Not the newest, which sets the album apart from CMPortraitWin: that command would go to the
    // last portrait.
    SelPortrait = 1;
    Script script;
    script.AnswerDialog(IDOK);
    frame().CMAlbumWin();
    EXPECT_EQ(SelPortrait, 1);
    ASSERT_NE(PPortWin, nullptr);
    EXPECT_NE(FindText(platform::testing::RecordPaint(*PPortWin), "T2"), nullptr);
    EXPECT_FALSE(FileWritten());
}

// Cancel takes the click back: the window's texts stay those of its picture.
TEST_F(PortraitCommandsTest, AlbumClickThenCancelKeepsThePortraitShown)
{
    AddPortraits(3);
    // A reload of the second portrait would report its missing photo.
    SetField(Portraits[1]->File, "gone.bmp");
    // Opens the window on the third portrait, so there is a shown picture that the cancelled click
    // could disturb.
    frame().CMPortraitWin();
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1009, 1);
        dialog.Press(2);
    });
    frame().CMAlbumWin();
    EXPECT_EQ(SelPortrait, 2);
    EXPECT_TRUE(script.Messages().empty());
    EXPECT_EQ(PPortWin->PixelWidth, 30);
    EXPECT_NE(FindText(platform::testing::RecordPaint(*PPortWin), "T3"), nullptr);
}

// Only the first portrait names the 11 pixel wide photo, so the width shows that OK loaded its
// picture and did not just move the selection.
TEST_F(PortraitCommandsTest, AlbumClickThenOkShowsTheChosenPortrait)
{
    AddPortraits(3);
    SetField(Portraits[0]->File, "small.bmp");
    WritePhoto("small.bmp", 11, 12);
    frame().CMPortraitWin();
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1009, 0);
        dialog.Press(1);
    });
    frame().CMAlbumWin();
    EXPECT_EQ(SelPortrait, 0);
    EXPECT_EQ(PPortWin->PixelWidth, 11);
}

// On the user's path: the menus chosen with the mouse, the record file
// read back from the disk.

TEST_F(PortraitCommandsTest, PortraitAddedThroughTheMenuReachesTheFile)
{
    // The same path as AddStoresBothDialogs, but starting from the menu and using the keyboard,
    // and checked in the file without Reload.
    Script script;
    script.ChooseFile("photo.bmp");
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Type(1511, "Birthday");
        dialog.Type(1525, "1995-02-03");
        dialog.PressKey(platform::testing::Key::Enter);  // the default button
    });
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Type(1526, "Cake");
        dialog.PressKey(platform::testing::Key::Enter);  // a line break here
        dialog.Type(1526, "and candles");
        dialog.Press(IDOK);
    });
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Updates", "&Portraits", "&Add"}));

    const RecordFileOnDisk file(KidFile);
    ASSERT_EQ(file.Count(RecordFileOnDisk::Portraits), 1);
    // Reads a field of the first portrait by its offset in layout::Portrait, so the check does not
    // depend on the store's own loading code.
    const auto field = [&file](std::size_t offset, std::size_t width) {
        return file.Field(RecordFileOnDisk::Portraits, 0, offset, width);
    };
    EXPECT_EQ(field(offsetof(layout::Portrait, Name), decltype(Portrait::Name)::kWidth), "Anna Example");
    EXPECT_EQ(field(offsetof(layout::Portrait, Title), decltype(Portrait::Title)::kWidth), "Birthday");
    EXPECT_EQ(field(offsetof(layout::Portrait, Date), decltype(Portrait::Date)::kWidth), "1995-02-03");
    EXPECT_EQ(field(offsetof(layout::Portrait, File), decltype(Portrait::File)::kWidth), "photo.bmp");
    EXPECT_EQ(field(offsetof(layout::Portrait, Narrative), decltype(Portrait::Narrative)::kWidth), "Cake\r\nand candles");
}

// Each click in a list acts on the line clicked, not on the one before.
TEST_F(PortraitCommandsTest, AlbumShowsTheLineClickedLast)
{
    AddPortraits(3);
    SelPortrait = 0;
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1009, 1);
        dialog.Select(1009, 2);
        dialog.Select(1009, 1);
        dialog.Press(IDOK);
    });
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Portraits", "&Album"}));
    EXPECT_EQ(SelPortrait, 1);
    ASSERT_NE(PPortWin, nullptr);
    EXPECT_NE(FindText(platform::testing::RecordPaint(*PPortWin), "T2"), nullptr);
}

// The first click is on T3 and the second on T1. Acting on the earlier click would rename T3,
// which the last check rules out.
TEST_F(PortraitCommandsTest, ChangeActsOnTheLineClickedLast)
{
    AddPortraits(3);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1010, 2);
        dialog.Select(1010, 0);
        dialog.Check(1012);
        dialog.Press(IDOK);
    });
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Clear(1511);
        dialog.Type(1511, "Renamed");
        dialog.Press(IDOK);
    });
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Updates", "&Portraits", "&Change"}));
    const RecordFileOnDisk file(KidFile);
    const auto title = [&file](int i) {
        return file.Field(RecordFileOnDisk::Portraits, i, offsetof(layout::Portrait, Title), decltype(Portrait::Title)::kWidth);
    };
    EXPECT_EQ(title(0), "Renamed");
    EXPECT_EQ(title(2), "T3");
}

// A narrative long enough for the dialog's scroll bar keeps the lines the
// dialog showed, and the window's box shows each of them whole.
TEST_F(PortraitCommandsTest, LongNarrativeKeepsTheLinesTheDialogShowed)
{
    // Words longer than a line are broken anywhere: narrow letters fill each
    // line to within a few pixels of the wrap width.
    std::string paragraph;
    // Each round adds 77 characters, so the loop stops after seven rounds at 539. That is below
    // 599, but the wraps count as well.
    while (paragraph.size() < 520)
        paragraph += "Mississippi " + std::string(60, 'i') + " mmm ";
    std::vector<std::string> shown;
    bool scrolled = false;
    Script script;
    script.ChooseFile("photo.bmp");
    script.AnswerDialog(IDCANCEL);
    script.AnswerDialog([&](DialogDriver& dialog) {
        dialog.Type(1526, paragraph);
        // Taken while the dialog is open, because its lines cannot be asked for once the command
        // has returned.
        shown = dialog.ShownLines(1526);
        scrolled = dialog.ShowsScrollBar(1526);
        dialog.Press(IDOK);
    });
    frame().CMAddPortrait();

    EXPECT_TRUE(scrolled);
    EXPECT_GT(shown.size(), 20u);
    // What the dialog showed, line by line, up to the field's 599 characters.
    std::string showed;
    // No breaks were typed, so each line end is a wrap and the lines are joined again with CR CR
    // LF.
    for (const std::string& line : shown)
        showed += (showed.empty() ? "" : "\r\r\n") + line;
    EXPECT_EQ(std::string(FieldText(Portraits[0]->Narrative)), showed.substr(0, 599));
    ASSERT_NE(PPortWin, nullptr);
    platform::testing::RecordPaint(*PPortWin);
    ASSERT_TRUE(platform::testing::ClickButton(*PPortWin, NarrativeBtnId));
    // Lines filled this closely to the wrap width would stick out at the slightest difference
    // between the dialog's box and the window's.
    EXPECT_LE(VisibleOverflow(*PPortWin), 0);
}

// The narrative dialog takes no more than the field keeps, its wraps counted
// as the CR CR LF they are stored as, and says how much more it takes; OK
// keeps what it showed, and the window's box scrolls only a narrative longer
// than it, at the width the dialog wrapped for.
struct NarrativeLengthCase {
    const char* name;
    // The number of characters typed, not the number kept.
    std::size_t typed;
    bool scrolls;
};

// Combines the command fixture with a parameter without a second ::testing::Test base.
class NarrativeLengthTest : public PortraitCommandsTest,
                            public ::testing::WithParamInterface<NarrativeLengthCase> {};

// Follows one text through the dialog, the file and the window. What the dialog shows is rebuilt
// with its wraps as CR CR LF, and that string must match the count of characters left, the stored
// field after a Reload, and the beginning of the typed text.
TEST_P(NarrativeLengthTest, DialogTakesWhatIsKeptAndTheWindowScrollsIt)
{
    const std::string paragraph = Paragraph(GetParam().typed);
    std::string leftBefore, leftAfter, showed;
    Script script;
    script.ChooseFile("photo.bmp");
    script.AnswerDialog(IDCANCEL);
    script.AnswerDialog([&](DialogDriver& dialog) {
        leftBefore = dialog.Text(CharsLeftId);
        dialog.Type(1526, paragraph);
        leftAfter = dialog.Text(CharsLeftId);
        for (const std::string& line : dialog.ShownLines(1526))
            showed += (showed.empty() ? "" : "\r\r\n") + line;
        dialog.Press(IDOK);
    });
    frame().CMAddPortrait();

    // An empty box offers the whole field.
    EXPECT_EQ(leftBefore, "599 characters left");
    // Has to stop the test, as 599 - showed.size() is unsigned and would wrap round to a huge
    // number.
    ASSERT_LE(showed.size(), 599u);
    EXPECT_EQ(leftAfter, std::to_string(599 - showed.size()) + " characters left");
    EXPECT_EQ(paragraph.find(WithoutWraps(showed)), 0u);
    Reload();
    const std::string stored(FieldText(Portraits[0]->Narrative));
    EXPECT_EQ(stored, showed);
    // The limit must not cut through a wrap and leave a lone CR at the end.
    EXPECT_FALSE(stored.ends_with("\r"));

    ASSERT_NE(PPortWin, nullptr);
    platform::testing::RecordPaint(*PPortWin);
    ASSERT_TRUE(platform::testing::ClickButton(*PPortWin, NarrativeBtnId));
    EXPECT_LE(VisibleOverflow(*PPortWin), 0);
    const auto* box = qobject_cast<QTextEdit*>(PPortWin->NarrBuff->impl().widget.data());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->verticalScrollBar()->isVisible(), GetParam().scrolls);
    // Without a visible scroll bar its width goes to the viewport; with one the viewport is just
    // NarrWidth. In both cases the text has at least the width the dialog wrapped it for.
    const int bar = GetParam().scrolls ? 0 : box->verticalScrollBar()->sizeHint().width();
    EXPECT_EQ(box->viewport()->width(), bmptxt::NarrWidth + bar);
}

// 60 characters stay well below the limit, while 800 run into it, so the dialog must stop taking
// them and the window needs its scroll bar.
INSTANTIATE_TEST_SUITE_P(Typed, NarrativeLengthTest,
                         ::testing::Values(NarrativeLengthCase{"Short", 60, false},
                                           NarrativeLengthCase{"PastTheField", 800, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The count under the narrative box is said as it reaches 10 and 0, as the
// typed-into box's description; above 10 the box says its limit.
TEST_F(PortraitCommandsTest, TheCharactersLeftAreSaidAtTenAndZero)
{
    // Sorted by the count, which the search for the first count of 10 or fewer relies on.
    std::map<std::size_t, QString> said;  // characters left -> the box's description
    Script script;
    script.ChooseFile("photo.bmp");
    script.AnswerDialog(IDCANCEL);
    script.AnswerDialog([&](DialogDriver& dialog) {
        QWidget* box = dialog.dialog().GetControl(1526)->impl().widget;
        QAccessibleInterface* part = QAccessible::queryAccessibleInterface(box);
        // stoul reads the leading digits and stops at the blank, so "599 characters left" gives
        // 599.
        const auto left = [&] { return static_cast<std::size_t>(std::stoul(dialog.Text(CharsLeftId))); };
        const auto note = [&] { said[left()] = part->text(QAccessible::Description); };
        note();
        dialog.Type(1526, std::string(40, 'x'));
        note();
        // One character at a time, so that the counts near the end are seen. A new wrap costs
        // three more, so a step can go from 12 to 8 and never show 10.
        while (left() > 0) {
            dialog.Type(1526, "x");
            note();
        }
        // Back above 10: the limit again.
        dialog.Clear(1526);
        dialog.Type(1526, "x");
        note();
        dialog.Press(IDOK);
    });
    frame().CMAddPortrait();

    // Both ends must have been seen: 0 from the filled box, and 598 from the single character
    // typed after clearing it.
    ASSERT_TRUE(said.contains(0));
    ASSERT_TRUE(said.contains(598));
    // The first count of 10 or fewer typed down to: wraps take three at a time.
    const auto few = said.upper_bound(10);
    // Makes sure that there is an entry before `few`; std::prev on the beginning of the map is
    // undefined.
    ASSERT_NE(few, said.begin());
    const std::size_t first = std::prev(few)->first;
    // The two announcements can be told apart only if the first one came before the count reached
    // 0.
    ASSERT_GT(first, 0u);
    // Between the two announcements the description stays as it was: if the first count was 9, it
    // still says "9 characters left" at 5, and changes again only at 0.
    for (const auto& [left, description] : said) {
        SCOPED_TRACE(left);
        if (left > 10)
            EXPECT_EQ(description, "up to 599 characters");
        else if (left == 0)
            EXPECT_EQ(description, "0 characters left");
        else
            EXPECT_EQ(description, QStringLiteral("%1 characters left").arg(first));
    }
}

}  // namespace
