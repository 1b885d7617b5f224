// The fingerprint cards: the window under the child's name and the commands
// 140 to 143, reached as the menu reaches them.
#include "PictureFixture.h"

#include "pictures/PhotoPath.h"
#include "pictures/PrintWindow.h"
#include "platform/MessageBox.h"
#include "platform/Win1252.h"
#include "shell/Registry.h"
#include "store/Store.h"
#include "store/Text.h"

#include <filesystem>

using platform::IDCANCEL;
using platform::IDOK;
using platform::RGB;
using platform::testing::DialogDriver;
using platform::testing::RecordPaint;
using platform::testing::Script;

namespace {

constexpr platform::COLORREF kBlue = RGB(0, 0, 255);

// Cards, count, selection and window live in the globals Prints, NumPrint, SelPrint and PPrntWin,
// which the commands change directly. Tests about what was stored therefore call Reload() before
// they look at the cards again.
class PrintCommandsTest : public PictureCommandFixture {
protected:
    // The index counts from zero while the made-up titles count from one: Title(13) is "P14".
    // Prints[index] is dereferenced unchecked, so the card must exist.
    static std::string Title(int index) { return std::string(FieldText(Prints[index]->Title)); }
};

TEST_F(PrintCommandsTest, OpeningWithoutCardsShowsTheEmptyWindowUnderTheChildsName)
{
    // Made before the command, because the message it has to record is shown while the command
    // runs.
    Script script;
    Command(140);

    ASSERT_NE(PPrntWin, nullptr);
    EXPECT_EQ(frame().GetMenuName(), "FPrintMenu");
    const auto messages = script.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].text, "Use 'Updates' To Add Fingerprint");
    EXPECT_EQ(messages[0].caption, "No Fingerprints Found");
    // The message belongs to the new window, not the frame, so the window is already open when it
    // appears.
    EXPECT_EQ(messages[0].owner, PPrntWin);
    EXPECT_EQ(DialogsShown(script, "PrintDlg"), 0);

    const auto calls = RecordPaint(*PPrntWin);
    const DrawCall* title = FindText(calls, "Prints");
    ASSERT_NE(title, nullptr);
    // Text is centred on x 450 by stepping back half its width: a width of 81 gives 450 - 40 =
    // 410, as the half is rounded down.
    EXPECT_EQ(title->x, 450 - TextWidth(hKidFont40, "Prints") / 2);
    EXPECT_EQ(title->y, 0);
    const DrawCall* name = FindText(calls, "Anna Example");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->x, 450 - TextWidth(hKidFont30, "Anna Example") / 2);
    EXPECT_EQ(name->y, 35);
    EXPECT_EQ(name->textColor, kBlue);
    // Heading and name are the only texts; a third would be something drawn for a card that does
    // not exist.
    EXPECT_EQ(CallsOf(calls, DrawCall::Op::Text).size(), 2u);
    EXPECT_EQ(CallsOf(calls, DrawCall::Op::BitBlt).size(), 1u);  // the logo alone
    EXPECT_FALSE(FileWritten());
}

TEST_F(PrintCommandsTest, ChangeAndDeleteWithoutCardsOnlySaySo)
{
    for (int id : {142, 143}) {
        // A new script for each command, so that the log count below starts from nothing for 143
        // as well.
        Script script;
        Command(id);
        // The log holds dialogs as well as messages, so one entry also proves that no selection
        // list was offered.
        ASSERT_EQ(script.Log().size(), 1u) << id;
        EXPECT_EQ(script.Log()[0].text, "Use 'Updates' To Add Fingerprint") << id;
        EXPECT_EQ(script.Log()[0].caption, "No Fingerprints Found") << id;
        // Unlike 140, these commands open no window when there are no cards, which leaves the
        // frame as owner.
        EXPECT_EQ(script.Log()[0].owner, &frame()) << id;
        EXPECT_EQ(PPrntWin, nullptr) << id;
    }
    EXPECT_FALSE(FileWritten());
}

TEST_F(PrintCommandsTest, TheCardShowsItsTitleDateAndNarrativeUnderTheChildsName)
{
    AddPrints(2);
    // Index 1 is the card titled P2, the last one added and the one the window shows.
    SetField(Prints[1]->Narrative, "Taken at the fair");
    Script script;
    Command(140);
    ASSERT_NE(PPrntWin, nullptr);
    // 30 is the width of photo.bmp, the file AddPrints gives a card unless told otherwise. Later
    // tests use widths in the same way, to tell which file was loaded.
    EXPECT_EQ(PPrntWin->PixelWidth, 30);

    const auto calls = RecordPaint(*PPrntWin);
    const DrawCall* name = FindText(calls, "Anna Example");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(name->y, 35);
    const DrawCall* title = FindText(calls, "P2");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->x, 450 - TextWidth(hKidFont30, "P2") / 2);
    EXPECT_EQ(title->y, 70);
    EXPECT_EQ(title->textColor, kBlue);
    const DrawCall* date = FindText(calls, "D2");
    ASSERT_NE(date, nullptr);
    // The date is centred in a strip 240 wide that starts at x 25: a text 40 wide begins at 25 +
    // 100 = 125.
    EXPECT_EQ(date->x, 25 + (240 - TextWidth(hKidFont30, "D2")) / 2);
    EXPECT_EQ(date->y, 387);
    // Narrative only: no description, no buttons to switch views.
    EXPECT_EQ(FindText(calls, "Age:"), nullptr);
    EXPECT_EQ(PPrntWin->ChildWithId(1500), nullptr);
    EXPECT_EQ(PPrntWin->ChildWithId(1501), nullptr);
    ASSERT_NE(PPrntWin->NarrBuff, nullptr);
    EXPECT_TRUE(PPrntWin->NarrBuff->IsVisible());
    EXPECT_EQ(PPrntWin->NarrBuff->GetText(600), "Taken at the fair");
}

TEST_F(PrintCommandsTest, AddingAtFourteenAsksForTheFileThenRefuses)
{
    AddPrints(14);
    // A card in the middle, so that a selection left alone can be told from one moved to the last
    // card, index 13.
    SelPrint = 3;
    Script script;
    script.ChooseFile("photo.bmp");
    Command(141);

    // The limit is looked at only after a file has been chosen: the file dialog is entry 0, the
    // refusal entry 1, and no description dialog follows.
    ASSERT_EQ(script.Log().size(), 2u);
    EXPECT_EQ(script.Log()[0].kind, Shown::Kind::FileDialog);
    EXPECT_EQ(script.Log()[0].text, "*.bmp;;Photos (*.jpg *.jpeg *.png)");
    EXPECT_EQ(script.Log()[0].caption, "Select Print Photo");
    const Shown& refusal = script.Log()[1];
    EXPECT_EQ(refusal.text, "Too Many Prints");
    EXPECT_EQ(refusal.caption, "Delete One And Try Again");
    EXPECT_EQ(refusal.owner, PPrntWin);
    EXPECT_EQ(NumPrint, 14);
    EXPECT_EQ(SelPrint, 3);
    EXPECT_EQ(Title(13), "P14");
    EXPECT_FALSE(FileWritten());
}

TEST_F(PrintCommandsTest, AddStoresTheFileAndBothDialogs)
{
    Script script;
    // A full path is chosen here, yet the bare name is stored: the folder is dropped for a file
    // that lies beside the record file.
    script.ChooseFile((std::filesystem::current_path() / "photo.bmp").string());
    // Answers are queued in the order the command asks: description first, then narrative.
    // Swapping the two would put each answer in front of the wrong dialog.
    script.AnswerDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Caption(), "Print Description");
        EXPECT_EQ(dialog.Text(1005), "");
        // Longer than a title can be: of the 30 characters typed, 24 are stored.
        dialog.Type(1005, std::string(30, 't'));
        dialog.Type(1006, "1996-05-04");
        dialog.Press(1);
    });
    script.AnswerDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Caption(), "Print Narrative");
        // The single \r is the Enter key; the narrative stores that line break as \r\n.
        dialog.Type(1004, "Both hands\rinked at school");
        dialog.Press(1);
    });
    Command(141);

    EXPECT_TRUE(script.Messages().empty());
    ASSERT_NE(PPrntWin, nullptr);
    EXPECT_EQ(PPrntWin->PixelWidth, 30);
    EXPECT_EQ(frame().GetMenuName(), "FPrintMenu");
    Reload();
    ASSERT_EQ(NumPrint, 1);
    EXPECT_EQ(FieldText(Prints[0]->File), "photo.bmp");
    EXPECT_EQ(Title(0), std::string(24, 't'));
    EXPECT_EQ(FieldText(Prints[0]->Date), "1996-05-04");
    EXPECT_EQ(FieldText(Prints[0]->Narrative), "Both hands\r\ninked at school");
}

TEST_F(PrintCommandsTest, AddWithBothDialogsCancelledKeepsTheCard)
{
    AddPrints(1);
    Script script;
    script.ChooseFile("photo.bmp");
    // Cancelling does not undo the add. The narrative dialog still follows the cancelled
    // description, and the card is written with its file and an empty title.
    script.AnswerDialog(IDCANCEL);
    script.AnswerDialog(IDCANCEL);
    Command(141);
    EXPECT_EQ(DialogsShown(script, "PrntDescDlg"), 1);
    EXPECT_EQ(DialogsShown(script, "PrntNoteDlg"), 1);
    EXPECT_EQ(SelPrint, 1);
    Reload();
    ASSERT_EQ(NumPrint, 2);
    EXPECT_EQ(Title(1), "");
    EXPECT_EQ(FieldText(Prints[1]->File), "photo.bmp");
}

TEST_F(PrintCommandsTest, AddRefusesAPathThatDoesNotFit)
{
    Script script;
    script.ChooseFile(std::string(46, 'p') + ".bmp");  // 50 characters beside the record file
    Command(141);
    const auto messages = script.Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, PhotoPathTooLongCaption);
    EXPECT_EQ(messages[0].owner, PPrntWin);
    // The path is refused before a card is counted or a description asked for, so neither memory
    // nor the record file changes.
    EXPECT_EQ(NumPrint, 0);
    EXPECT_FALSE(FileWritten());
}

// A record file made under DOS names its cards by drive and folder.
TEST_F(PrintCommandsTest, ACardNamedByADosPathIsFoundBesideTheRecordFile)
{
    AddPrints(1, "C:\\KIDS\\PHOTO.BMP");
    Script script;
    script.AnswerDialog(IDCANCEL);
    Command(140);
    ASSERT_NE(PPrntWin, nullptr);
    // The width of photo.bmp shows that the drive, the folder and the upper case in the stored
    // name did not keep the file from being found.
    EXPECT_EQ(PPrntWin->PixelWidth, 30);
    EXPECT_TRUE(script.Messages().empty());
}

// Cancel takes the click back: the window goes on showing one card, its
// texts and its picture.
TEST_F(PrintCommandsTest, ClickThenCancelKeepsTheCardShown)
{
    AddPrints(3);
    // 11 wide against the 30 of photo.bmp, so PixelWidth alone tells whether the picture of the
    // first card was loaded.
    WritePhoto("small.bmp", 11, 12);
    SetField(Prints[0]->File, "small.bmp");
    Script script;
    // Cancelling the list does not keep the window from opening; it comes up with the card already
    // selected, the last.
    script.AnswerDialog(IDCANCEL);
    Command(140);
    ASSERT_NE(PPrntWin, nullptr);
    EXPECT_EQ(PPrntWin->PixelWidth, 30);

    script.AnswerDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Caption(), "Finger Prints");
        EXPECT_EQ(dialog.Lines(1000), (std::vector<std::string>{"D1 - P1", "D2 - P2", "D3 - P3"}));
        // Rows follow the order of the cards, so row 2 is P3, the card on show.
        EXPECT_EQ(dialog.Selection(1000), 2);
        dialog.Select(1000, 0);
        // Button 2 is Cancel and button 1 is OK. Row 0 has been clicked by now, and that click
        // must leave no trace in the selection, the picture or the texts.
        dialog.Press(2);
    });
    Command(140);
    EXPECT_EQ(SelPrint, 2);
    EXPECT_EQ(PPrntWin->PixelWidth, 30);
    const auto calls = RecordPaint(*PPrntWin);
    EXPECT_NE(FindText(calls, "P3"), nullptr);
    EXPECT_EQ(FindText(calls, "P1"), nullptr);
    EXPECT_FALSE(FileWritten());
}

TEST_F(PrintCommandsTest, ClickThenOkShowsTheChosenCard)
{
    AddPrints(3);
    WritePhoto("small.bmp", 11, 12);
    SetField(Prints[0]->File, "small.bmp");
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1000, 0);
        dialog.Press(1);
    });
    Command(140);
    EXPECT_EQ(SelPrint, 0);
    ASSERT_NE(PPrntWin, nullptr);
    // The picture has to follow the selection: 11 is the width of small.bmp, the file of card 0.
    EXPECT_EQ(PPrntWin->PixelWidth, 11);
    EXPECT_NE(FindText(RecordPaint(*PPrntWin), "P1"), nullptr);
}

// Leaving the window for another and coming back are two activation
// changes; the card's file is read at each.
TEST_F(PrintCommandsTest, ActivationChangesReadTheCardsFileAgain)
{
    AddPrints(1);
    Script script;
    script.AnswerDialog(IDCANCEL);
    Command(140);
    ASSERT_NE(PPrntWin, nullptr);
    EXPECT_EQ(PPrntWin->PixelWidth, 30);

    // The file is replaced while its window is open. Each version has its own width, 30, 50 and
    // then 70, so a picture kept from an earlier read cannot pass.
    WritePhoto("photo.bmp", 50, 60);
    Command(113);
    ASSERT_NE(PContWin, nullptr);
    // Opening the contact window is enough to cause a read: the width has changed before the print
    // window is active again.
    EXPECT_EQ(PPrntWin->PixelWidth, 50);

    WritePhoto("photo.bmp", 70, 20);
    // Command 140 offers the list whenever there are cards, also when the window is already open,
    // so each call needs its own answer.
    script.AnswerDialog(IDCANCEL);
    Command(140);
    EXPECT_EQ(PPrntWin->PixelWidth, 70);
    EXPECT_EQ(frame().GetMenuName(), "FPrintMenu");
    EXPECT_TRUE(script.Messages().empty());
}

// Opening the window is one activation change, leaving it and coming back
// are two more: one message each, and no picture.
TEST_F(PrintCommandsTest, AFailingFileIsReportedOnceAtEveryActivationChange)
{
    AddPrints(1, "gone.bmp");
    Script script;
    script.AnswerDialog(IDCANCEL);
    Command(140);
    ASSERT_NE(PPrntWin, nullptr);
    EXPECT_EQ(MessagesWith(script, "Cannot open bitmap file").size(), 1u);

    Command(113);
    script.AnswerDialog(IDCANCEL);
    Command(140);

    const auto failures = MessagesWith(script, "Cannot open bitmap file");
    ASSERT_EQ(failures.size(), 3u);
    for (const Shown& failure : failures) {
        EXPECT_EQ(failure.caption, "gone.bmp");
        // The print window owns the message even when it is the one being left.
        EXPECT_EQ(failure.owner, PPrntWin);
    }
    EXPECT_EQ(PPrntWin->BitmapHandle, nullptr);
    // The one blit is the logo, as in the window without cards; a card's picture would make it
    // two.
    EXPECT_EQ(CallsOf(RecordPaint(*PPrntWin), DrawCall::Op::BitBlt).size(), 1u);
}

// A picture shown before goes when the card's file no longer loads.
TEST_F(PrintCommandsTest, ACardWhoseFileWentShowsNoPictureAfterAnActivationChange)
{
    AddPrints(1);
    Script script;
    script.AnswerDialog(IDCANCEL);
    Command(140);
    ASSERT_NE(PPrntWin, nullptr);
    // Without this the null handle at the end would prove nothing, since the picture might never
    // have loaded.
    ASSERT_NE(PPrntWin->BitmapHandle, nullptr);

    std::filesystem::remove("photo.bmp");
    Command(113);
    EXPECT_EQ(MessagesWith(script, "Cannot open bitmap file").size(), 1u);
    EXPECT_EQ(PPrntWin->BitmapHandle, nullptr);
}

TEST_F(PrintCommandsTest, ChangeStoresTheDescriptionOfTheCardChosen)
{
    AddPrints(3);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Caption(), "Print Modification Selection");
        EXPECT_EQ(dialog.Lines(1000), (std::vector<std::string>{"D1 - P1", "D2 - P2", "D3 - P3"}));
        dialog.Select(1000, 1);
        // The boxes decide which dialogs follow: 1001 asks for the photo, 1002 for the description
        // and 1003 for the narrative. With only 1002 checked, the other two must stay away.
        dialog.Check(1002);
        dialog.Press(1);
    });
    script.AnswerDialog([](DialogDriver& dialog) {
        EXPECT_EQ(dialog.Text(1005), "P2");
        EXPECT_EQ(dialog.Text(1006), "D2");
        // The box opens with the card's present title, so it is emptied before the new one is
        // typed.
        dialog.Clear(1005);
        dialog.Type(1005, "Left hand");
        dialog.Press(1);
    });
    Command(142);

    EXPECT_EQ(SelPrint, 1);
    EXPECT_EQ(DialogsShown(script, "PrntNoteDlg"), 0);
    EXPECT_EQ(FileDialogsShown(script), 0);
    Reload();
    // Only the card at the chosen row may change; its neighbour P3 is checked next to it.
    EXPECT_EQ(Title(1), "Left hand");
    EXPECT_EQ(Title(2), "P3");
}

TEST_F(PrintCommandsTest, ChangePhotoAndNarrativeWriteEach)
{
    AddPrints(2);
    WritePhoto("new.bmp", 40, 50);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1000, 0);
        dialog.Check(1001);
        dialog.Check(1003);
        dialog.Press(1);
    });
    // With both boxes checked the file is asked for before the narrative.
    script.ChooseFile("new.bmp");
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Type(1004, "Ink smudged");
        dialog.Press(1);
    });
    Command(142);

    ASSERT_NE(PPrntWin, nullptr);
    EXPECT_EQ(PPrntWin->PixelWidth, 40);
    // Entry 0 is the selection dialog, so the file dialog is entry 1.
    EXPECT_EQ(script.Log()[1].caption, "Select Print Photo");
    Reload();
    EXPECT_EQ(FieldText(Prints[0]->File), "new.bmp");
    EXPECT_EQ(FieldText(Prints[0]->Narrative), "Ink smudged");
    EXPECT_EQ(FieldText(Prints[1]->File), "photo.bmp");
}

TEST_F(PrintCommandsTest, DeletingTheOnlyCardClosesTheWindowAndWrites)
{
    AddPrints(1);
    Script script;
    // OK without picking a row takes the card already selected, which is the only one here.
    script.AnswerDialog(IDOK);
    script.AnswerMessage(IDOK);
    Command(143);

    const auto messages = script.Messages();
    ASSERT_EQ(messages.size(), 1u);
    // Title before date, the other way round from the rows of the list, which read "D1 - P1".
    EXPECT_EQ(messages[0].text, "Delete This Print?\n\nP1, D1");
    EXPECT_EQ(messages[0].caption, "Confirm Delete");
    // The style also carries bits for the icon and the default button; the mask leaves only the
    // set of buttons.
    EXPECT_EQ(messages[0].style & platform::MB_TYPEMASK, platform::MB_OKCANCEL);
    // The owner can only be named by what it is not: PPrntWin is null again by now, so there is
    // nothing left to compare it with.
    EXPECT_NE(messages[0].owner, nullptr);
    EXPECT_NE(messages[0].owner, &frame());
    EXPECT_EQ(PPrntWin, nullptr);
    EXPECT_EQ(NumPrint, 0);
    // -1 stands for no card selected, the state that goes with a count of zero.
    EXPECT_EQ(SelPrint, -1);
    EXPECT_EQ(frame().GetMenuName(), "MainMenu");
    ASSERT_TRUE(FileWritten());
    Reload();
    EXPECT_EQ(NumPrint, 0);
}

TEST_F(PrintCommandsTest, DeletingOneOfThreeSelectsTheLastAndLeavesTheWindowClosed)
{
    AddPrints(3);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1000, 1);
        dialog.Press(1);
    });
    script.AnswerMessage(IDOK);
    Command(143);

    ASSERT_EQ(NumPrint, 2);
    EXPECT_EQ(Title(0), "P1");
    // The cards behind the deleted one move down: P3 goes from index 2 to index 1, leaving no gap.
    EXPECT_EQ(Title(1), "P3");
    // The last card is selected, NumPrint - 1 = 1.
    EXPECT_EQ(SelPrint, 1);
    EXPECT_EQ(PPrntWin, nullptr);
    Reload();
    EXPECT_EQ(NumPrint, 2);
}

TEST_F(PrintCommandsTest, DeleteNotConfirmedKeepsEverything)
{
    AddPrints(2);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Select(1000, 0);
        dialog.Press(1);
    });
    script.AnswerMessage(IDCANCEL);
    Command(143);
    EXPECT_EQ(NumPrint, 2);
    // Refusing the deletion keeps the cards but not the old selection: OK in the list had already
    // moved it from 1 to 0.
    EXPECT_EQ(SelPrint, 0);
    EXPECT_NE(PPrntWin, nullptr);
    EXPECT_FALSE(FileWritten());
}

}  // namespace

// Characters of any script, typed or pasted into a narrative or a one-line
// field, are kept as they were written.
struct ForeignCase {
    const char* name;
    bool paste;
    int checkBox;  // what the change dialog is asked to change
    // Must be a box in the dialog that checkBox brings up: 1004 goes with 1003, and 1005 with
    // 1002.
    int edit;
    // Called after Reload(), so it reads what came back from the record file.
    std::string (*stored)();
};

// Shorter than a title.
constexpr char kWritten[] = "\u041f\u0440\u0438\u0432\u0435\u0442 \U0001F600 caf\u00e9. Ok \U0001F600";

class ForeignTextTest : public PrintCommandsTest, public ::testing::WithParamInterface<ForeignCase> {};

TEST_P(ForeignTextTest, KeepsEveryCharacter)
{
    AddPrints(1);
    Script script;
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Check(GetParam().checkBox);
        dialog.Press(1);
    });
    script.AnswerDialog([](DialogDriver& dialog) {
        dialog.Clear(GetParam().edit);
        // The two pieces join to kWritten, so the second has to land right behind the first. The
        // Cyrillic letters and the emoji have no place in Windows-1252, and the emoji takes two
        // UTF-16 units, which must not be parted.
        for (const char* text : {"\u041f\u0440\u0438\u0432\u0435\u0442 \U0001F600 caf\u00e9.", " Ok \U0001F600"}) {
            if (GetParam().paste)
                dialog.Paste(GetParam().edit, text);
            else
                dialog.Type(GetParam().edit, text);
        }
        EXPECT_EQ(dialog.Text(GetParam().edit), kWritten);
        dialog.Press(1);
    });
    ASSERT_TRUE(platform::testing::ChooseMenu(frame(), {"&Updates", "&Fingerprints", "&Change"}));

    Reload();
    EXPECT_EQ(GetParam().stored(), kWritten);
}

// Without the marks of the box's own wraps.
std::string StoredNarrative()
{
    std::string narrative(FieldText(Prints[0]->Narrative));
    // Each pass removes one wrap and searches again from the start: "ab\r\r\ncd" becomes "abcd". A
    // plain \r\n typed by the user does not match and stays.
    for (std::size_t wrap; (wrap = narrative.find("\r\r\n")) != std::string::npos;)
        narrative.erase(wrap, 3);
    return narrative;
}
std::string StoredTitle() { return std::string(FieldText(Prints[0]->Title)); }

// Both ways of input are crossed with both kinds of field. The names become part of the test
// names, so they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Input, ForeignTextTest,
                         ::testing::Values(ForeignCase{"TypedNarrative", false, 1003, 1004, StoredNarrative},
                                           ForeignCase{"PastedNarrative", true, 1003, 1004, StoredNarrative},
                                           ForeignCase{"TypedTitle", false, 1002, 1005, StoredTitle},
                                           ForeignCase{"PastedTitle", true, 1002, 1005, StoredTitle}),
                         [](const auto& info) { return std::string(info.param.name); });
